#pragma once
// The modifier keys as the plan last saw them (Shift, Option, Command), what each means while
// editing, and the notice to the snapping managers and the tool when one of them changed.
// Command is Ctrl and Option is Alt on this platform; Control (Meta) is no editing modifier.

#include "Classes/Base/CursorDesc.h"
#include "Classes/FloorPlan/Manager.h"

struct GVEvent;

class IModifierManager {
public:
    virtual ~IModifierManager() = default;
    virtual void updateFlagsFromEvent(const GVEvent& event, AccessorDoc& accessor) = 0;
    virtual void toggleModifierLockdown(const GVEvent& event, AccessorDoc& accessor) = 0;
    virtual bool modifierIsActive(unsigned mask) const = 0;
    virtual bool snappingIsActive() const = 0;
    virtual bool resizeInStepsModifier() const = 0;
    virtual bool rotateModifier() const = 0;
    virtual bool dragHorizontalModifier() const = 0;
    virtual bool dragVerticalModifier() const = 0;
    virtual bool alternateZoomModifier() const = 0;
    virtual bool moveFasterModifier() const = 0;
};

class ModifierManager : public Manager, public IModifierManager {
    FW_OBJECT(ModifierManager, Manager)
public:
    void updateFlagsFromEvent(const GVEvent& event, AccessorDoc& accessor) override;
    void toggleModifierLockdown(const GVEvent&, AccessorDoc&) override {}
    bool modifierIsActive(unsigned mask) const override;
    bool snappingIsActive() const override { return !_shiftModifier; }
    bool resizeInStepsModifier() const override { return _cmdModifier; }
    bool rotateModifier() const override { return _altModifier; }
    bool dragHorizontalModifier() const override { return _cmdModifier; }
    bool dragVerticalModifier() const override { return _altModifier; }
    bool alternateZoomModifier() const override { return _altModifier; }
    bool moveFasterModifier() const override { return _altModifier; }
    void itemWillBeDeleted(fw::Object*, AccessorDoc&) override {}

private:
    void _makeOtherManagersPerformFlagsChanged(const GVEvent& event, AccessorDoc& accessor);

    bool _shiftModifier = false;
    bool _altModifier = false;
    bool _cmdModifier = false;
};



// The cursor the plan shows, set as the document cursor of the view's scroll view.
class CursorManager : public Manager {
    FW_OBJECT(CursorManager, Manager)
public:
    Manager* initWithAccessor(AccessorDoc& accessor) override;
    void setCursorDesc(const fw::Ref<ICursorDesc>& cursorDesc);
    ICursorDesc* cursorDesc() const { return _cursorDesc.get(); }
    void itemWillBeDeleted(fw::Object*, AccessorDoc&) override {}

private:
    fw::Ref<ICursorDesc> _cursorDesc;
};
