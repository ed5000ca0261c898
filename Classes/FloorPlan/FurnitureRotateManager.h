#pragma once
// Turning an item by its rotation handle: the angle snaps to whole degrees, to right angles
// within 5 degrees, or to 5-degree steps while the rotate modifier is held; a dial at the item's
// centre shows the angle, and the other managers' drag-snapping hints stay quiet meanwhile.

#include "Classes/FloorPlan/PendingManagers.h"

class FloorView;
class Selectable;
struct SnappingSettings;

class FurnitureRotateManager : public PendingSnapManager {
    FW_OBJECT(FurnitureRotateManager, PendingSnapManager)
public:
    Manager* initWithAccessor(AccessorDoc& accessor) override;

    void beginRotateFurniture(Selectable* item, const fw::Array& selectedItems);
    void endRotateFurniture(Selectable* item);
    bool inRotating() const { return _furniture != nullptr; }
    bool inRotatingItem(const Selectable* item) const { return item && item == _furniture; }
    Selectable* rotatingItem() const { return _furniture; }
    bool isActive() const;
    float snapRotation(float degrees) const;
    static float snapRotation(float degrees, FloorView* floorView, const SnappingSettings* settings);
    void flagsChanged(AccessorDoc& accessor) override;
    void contextMenuWillPopup();
    void itemWillBeDeleted(fw::Object* item, AccessorDoc& accessor) override;
    void drawRect(fw::Rect rect, AccessorDoc& accessor) override;
    static void highlightRotation(Selectable* item, AccessorDoc& accessor);
    // The dial's label for an angle: at most one decimal and the degree sign.
    static QString angleLabel(float degrees);

private:
    void _stopRotating();

    const SnappingSettings* _settings = nullptr;  // the floor view's
    Selectable* _furniture = nullptr;             // not retained
};
