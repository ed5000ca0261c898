#pragma once
// A level's row in the floor sheet's list: its height, which the open and close animation moves
// (key "rowHeight") while the sheet holds the list's layout until it ends.

#include "Classes/GUIUtilities/IAUAnimatable.h"

#include "Platform/Core/Object.h"

class EditingFloorStub;
class FloorPropertiesController;

class FPLevelRow : public fw::Object, public IAUAnimatable {
    FW_OBJECT(FPLevelRow, fw::Object)
public:
    static constexpr float CollapsedHeight = 40;
    static constexpr float ExpandedHeight = 270;

    FPLevelRow* initWithLevel(EditingFloorStub* level, bool isOpen);
    float height() const { return _height; }
    void setHeight(float height) { _height = height; }

    void animationDidBegin(const QString& key) override;
    void animationDidProgress(const fw::Value& value, const QString& key) override;
    void animationDidEnd(const QString& key) override;

private:
    // The animation holds the row, which may outlive its level (a row still opening when Apply
    // makes the levels anew): the level is not retained, the sheet outlives both.
    fw::WeakRef<EditingFloorStub> _level;
    FloorPropertiesController* _controller = nullptr;
    float _height = CollapsedHeight;
};
