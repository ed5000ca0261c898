#pragma once
// The selection states of the current layer's items when a rubber-band drag began, which the
// rectangle compares against while the user drags it.

#include "Platform/Core/Object.h"

#include <unordered_map>
#include <vector>

class AccessorServices;
class GraphicsBaseObject;
class GraphicsView;

class SelectionRectItemMap : public fw::Object {
    FW_OBJECT(SelectionRectItemMap, fw::Object)
public:
    SelectionRectItemMap() = default;
    SelectionRectItemMap* init();  // not to be used: logs and answers the object
    SelectionRectItemMap* initWithAccessor(AccessorServices* accessor, GraphicsView* graphicsView);

    // The camera and multi-selection representations never count as selected before: they
    // stand for other items, whose own states decide.
    bool itemIsSelected(GraphicsBaseObject* item) const;

private:
    std::vector<fw::Ref<GraphicsBaseObject>> _items;
    std::vector<bool> _selectionStates;
    // Each item's first place in _items: the rectangle asks for every item it draws at every step.
    std::unordered_map<const GraphicsBaseObject*, size_t> _places;
};
