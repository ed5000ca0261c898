#include "Classes/Model/FurnitureCellsListener.h"

#include <QtCore/QHash>

#include <algorithm>
#include <vector>

namespace {
QHash<Furniture*, std::vector<IFurnitureCellsListener*>>& listeners()
{
    static QHash<Furniture*, std::vector<IFurnitureCellsListener*>> table;
    return table;
}

bool listed(Furniture* furniture, IFurnitureCellsListener* listener)
{
    const auto it = listeners().constFind(furniture);
    return it != listeners().constEnd() && std::find(it->begin(), it->end(), listener) != it->end();
}
}  // namespace

void FurnitureCells::addListener(Furniture* furniture, IFurnitureCellsListener* listener)
{
    if (furniture && listener && !listed(furniture, listener))
        listeners()[furniture].push_back(listener);
}

void FurnitureCells::removeListener(Furniture* furniture, IFurnitureCellsListener* listener)
{
    auto it = listeners().find(furniture);
    if (it == listeners().end())
        return;
    it->erase(std::remove(it->begin(), it->end(), listener), it->end());
    if (it->empty())
        listeners().erase(it);
}

void FurnitureCells::announce(Furniture* furniture)
{
    const auto it = listeners().constFind(furniture);
    if (it == listeners().constEnd())
        return;
    // A listener's rebuild may let go of itself or of another.
    const std::vector<IFurnitureCellsListener*> copy = *it;
    for (IFurnitureCellsListener* l : copy)
        if (listed(furniture, l))
            l->furnitureCellsDidChange(furniture);
}
