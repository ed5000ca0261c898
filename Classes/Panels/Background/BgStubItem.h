#pragma once
// A hint item: one plan object of the selected floor (a wall, node, ceiling, ceiling group, door,
// window or furniture item) in the editor's hint list. It answers the object's unique and bounds,
// and is never hit, dragged, given a cursor or copied.

#include "Classes/Model/GraphicsBaseObject.h"
#include "Classes/Model/SelectableProtocols.h"

#include "Platform/Core/Object.h"

class AccessorBG;
class BgLayer;
class Selectable;

class BgStubItem : public GraphicsBaseObject, public ICPDescribable {
    FW_OBJECT(BgStubItem, GraphicsBaseObject)
public:
    BgStubItem* initWithLayer(BgLayer* layer, Selectable* source);

    BgLayer* layer() const { return _layer; }
    fw::Ref<Selectable> source() const { return _source.lock(); }
    QString unique();

    fw::Rect bounds(float zoomFactor) override;
    ViewRegion boundsForViewFrameCheck(float zoomFactor) override;
    bool checkPointInObject(fw::Point) override { return false; }
    bool checkObjectInRect(fw::Rect) override { return false; }
    bool isBackgroundObject() const override { return true; }
    void invalidateBgStubItemInViews();

    // ICPDescribable: refused, hint items are never copied.
    fw::Ref<fw::Object> cpdesc() override;
    fw::Ref<fw::Object> cpdesc(AccessorServices* accessor) override;

    // The current layer's hint list made anew from the selected floor by "bgHintMode": 0 the
    // walls, nodes, ceilings and ceiling groups, 1 also the doors, windows, stairs and furniture,
    // any other value none. Refused (logged) while hint items are not enabled.
    static void rebuildBgStubItems(AccessorBG& accessor);

private:
    BgLayer* _layer = nullptr;          // not retained: the layer's list holds the item
    fw::WeakRef<Selectable> _source;    // the plan's
};
