#include "Classes/Model/SelectionRectItemMap.h"

#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Model/GraphicsView.h"
#include "Platform/Core/Log.h"

#include <algorithm>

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
    if (!accessor || !view)
        return this;
    const auto staged = accessor->newSelection();
    for (auto& item : view->doGetItemsInCurrentLayer_Drag(accessor)) {
        const bool selected = std::any_of(staged.begin(), staged.end(), [&](const auto& s) { return s == item; });
        _items.push_back(std::move(item));
        _selectionStates.push_back(selected);
    }
    return this;
}

bool SelectionRectItemMap::itemIsSelected(GraphicsBaseObject* item) const
{
    if (!item || isRepresentation(item))
        return false;
    for (size_t i = 0; i < _items.size(); ++i)
        if (_items[i].get() == item)
            return _selectionStates[i];
    fw::logf("%s - %@ : %@", "-[SelectionRectItemMap itemIsSelected:]", "fallback used", item->className());
    return false;
}
