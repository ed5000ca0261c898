/*
 * Records which items of the current layer were selected when a drag began, and answers lookups
 * from that record without asking the live selection again.
 */
#include "Classes/Model/SelectionRectItemMap.h"

#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Model/GraphicsView.h"
#include "Platform/Core/Log.h"

#include <unordered_set>

FW_DEFINE_CLASS(SelectionRectItemMap, fw::Object, fw::NotArchivable)

namespace {
// The camera and the plan editor's multi-selection stand for other items.
bool isRepresentation(const GraphicsBaseObject* item) { return item->standsForOtherItems(); }
}  // namespace

SelectionRectItemMap* SelectionRectItemMap::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[SelectionRectItemMap init]", className());
    return this;
}

SelectionRectItemMap* SelectionRectItemMap::initWithAccessor(AccessorServices* accessor, GraphicsView* view)
{
    _items.clear();
    _selectionStates.clear();
    _places.clear();
    if (!accessor || !view)
        return this;
    std::unordered_set<const GraphicsBaseObject*> staged;
    for (const auto& s : accessor->newSelection())
        staged.insert(s.get());
    for (auto& item : view->doGetItemsInCurrentLayer_Drag(accessor)) {
        // Item, state and place share one index, so the place is taken before the pushes, and the
        // pointer is read before the move empties it. A repeated item keeps its first place.
        _places.emplace(item.get(), _items.size());
        _selectionStates.push_back(staged.count(item.get()) != 0);
        _items.push_back(std::move(item));
    }
    return this;
}

bool SelectionRectItemMap::itemIsSelected(GraphicsBaseObject* item) const
{
    if (!item || isRepresentation(item))
        return false;
    if (const auto it = _places.find(item); it != _places.end())
        return _selectionStates[it->second];
    // An item that joined the layer after the drag began, or a map built without accessor or view,
    // ends here and counts as unselected.
    fw::logf("%s - %@ : %@", "-[SelectionRectItemMap itemIsSelected:]", "fallback used", item->className());
    return false;
}
