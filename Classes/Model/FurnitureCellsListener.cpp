/*
 * Keeps one process-wide table from a furniture to its listeners and calls them when its composite
 * cells got new models. An entry exists just while it has listeners.
 */
#include "Classes/Model/FurnitureCellsListener.h"

#include "Classes/Base/ListenerList.h"

#include <QtCore/QHash>

namespace {
QHash<Furniture*, ListenerList<IFurnitureCellsListener>>& listeners()
{
    static QHash<Furniture*, ListenerList<IFurnitureCellsListener>> table;
    return table;
}
}  // namespace

void FurnitureCells::addListener(Furniture* furniture, IFurnitureCellsListener* listener)
{
    if (furniture && listener)
        listeners()[furniture].add(listener);
}

void FurnitureCells::removeListener(Furniture* furniture, IFurnitureCellsListener* listener)
{
    auto it = listeners().find(furniture);
    if (it == listeners().end())
        return;
    it->remove(listener);
    // The last listener takes the entry with it, so no key of a furniture without listeners stays
    // behind.
    if (it->empty())
        listeners().erase(it);
}

void FurnitureCells::announce(Furniture* furniture)
{
    const auto it = listeners().constFind(furniture);
    if (it == listeners().constEnd())
        return;
    // A copy: a listener's rebuild may empty the furniture's entry.
    const ListenerList<IFurnitureCellsListener> list = *it;
    // The live table is asked again before each call, so a listener removed by an earlier one in
    // this round is skipped.
    list.notify([&](IFurnitureCellsListener* l) {
        const auto now = listeners().constFind(furniture);
        if (now != listeners().constEnd() && now->contains(l))
            l->furnitureCellsDidChange(furniture);
    });
}
