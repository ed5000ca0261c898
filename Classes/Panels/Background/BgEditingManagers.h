#pragma once
// The background canvas's helpers: its own clipboard (never the plan's), the arrow-key moves, the
// modifier keys, the drags of the selection (never snapped), and the angle snapping and dial of a
// turn by the rotate handle.

#include "Classes/FloorPlan/KeyMoveManagers.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Timer.h"
#include "Platform/Graphics/Geometry.h"

#include <optional>

class AccessorBG;
class AccessorDoc;
class BgContainer;
class BgItem;
class BgPreview;
class IModelDocument;
struct GVEvent;
struct SnappingSettings;

// An angle in degrees brought into [0, 360).
inline double bgNormalisedDegrees(double a)
{
    while (a >= 360.0)
        a -= 360.0;
    while (a < 0.0)
        a += 360.0;
    return a;
}

class BgModifierManager : public fw::Object {
    FW_OBJECT(BgModifierManager, fw::Object)
public:
    void updateFlagsFromEvent(const GVEvent& event);
    void setFlags(quint64 modifierFlags);
    bool snappingIsActive() const { return !_shift; }
    bool rotateModifier() const { return _alt; }
    bool moveFasterModifier() const { return _alt; }

private:
    bool _shift = false, _alt = false, _cmd = false;
};

// Dragged images follow the pointer: the selection is always draggable and never snapped, whatever
// the plan's snapping switches say.
class BgMultiSelectionSnapManager : public fw::Object {
    FW_OBJECT(BgMultiSelectionSnapManager, fw::Object)
public:
    bool selectionIsDraggable() const { return true; }
    void beginDragOrigin(fw::Point, fw::Object*, AccessorBG&) {}
    void endDragOrigin(fw::Point, fw::Object*) {}
    void flagsChanged(AccessorBG&) {}
    // No suggestion: the origin proposed by the pointer stands.
    std::optional<fw::Point> snapOrigin(fw::Point, AccessorBG&) const { return std::nullopt; }
};

class BgRotateManager : public fw::Object {
    FW_OBJECT(BgRotateManager, fw::Object)
public:
    void initWithPreview(BgPreview* preview, const SnappingSettings* settings);
    void beginRotateBgItem(BgItem* item, const fw::Array* selectedItems);
    void endRotateBgItem(BgItem* item);
    bool inRotating() const { return _bgItem != nullptr; }
    bool isActive() const;
    // The angle to use in [0, 360): snapped while active, else only normalised.
    float snapRotation(float degrees) const;
    void flagsChanged();
    void drawRect(fw::Rect rect, AccessorDoc& accessor);
    void contextMenuWillPopup() { _bgItem = nullptr; }

private:
    BgPreview* _preview = nullptr;              // not retained
    const SnappingSettings* _settings = nullptr;  // the plan view's, or the defaults below
    BgItem* _bgItem = nullptr;                  // not retained
};

// Cut, copy, paste, delete and duplicate of the selected images, with a clipboard that belongs to
// the one canvas: the plan's clipboard and the system's pasteboard are never touched.
class BgCopyPasteManager : public fw::Object {
    FW_OBJECT(BgCopyPasteManager, fw::Object)
public:
    void initWithDocument(IModelDocument* document, BgContainer* container, BgPreview* preview);
    bool canCut(AccessorBG& accessor) { return canCopy(accessor) && canDelete(accessor); }
    bool canCopy(AccessorBG& accessor);
    bool canPaste(AccessorBG&) { return _pasteboard->count() > 0; }
    bool canDelete(AccessorBG& accessor);
    bool canDuplicate(AccessorBG& accessor) { return canCopy(accessor); }
    void cutSelection(AccessorBG& accessor);
    void copySelection(AccessorBG& accessor);
    void pasteSelection(AccessorBG& accessor);
    void deleteSelection(AccessorBG& accessor);
    void duplicateSelection(AccessorBG& accessor);
    qint64 clipboardCount() const { return _pasteboard->count(); }

private:
    void _copy(AccessorBG& accessor);
    void _paste(AccessorBG& accessor);

    IModelDocument* _document = nullptr;  // not retained
    BgContainer* _bgContainer = nullptr;  // not retained
    BgPreview* _bgPreview = nullptr;      // not retained
    fw::Ref<fw::Array> _pasteboard = fw::make<fw::Array>();
};

// The arrow keys: one step per press, a glide from the first key repeat (80 cm a second, 250 with
// option), one undo step for the whole move when the last arrow is released.
class BgKeyMoveManager : public fw::Object {
    FW_OBJECT(BgKeyMoveManager, fw::Object)
public:
    ~BgKeyMoveManager() override;
    void initWithPreview(BgPreview* preview) { _preview = preview; }
    bool keyDown(unsigned short keyCode, bool isRepeat, AccessorBG& accessor);
    bool keyUp(unsigned short keyCode, AccessorBG& accessor);
    void doResign(AccessorBG& accessor);
    void handleTimer();
    bool inMoving() const { return _inMoving; }
    bool hasTimer() const { return bool(_timer); }

private:
    void _beginMoving(AccessorBG& accessor);
    void _endMoving(AccessorBG& accessor);
    void _moveWithStepSideLength(float step);

    BgPreview* _preview = nullptr;  // not retained
    fw::Ref<fw::Array> _movingItems = fw::make<fw::Array>();
    KeyDownCounterSet _keys;
    bool _inMoving = false;
    fw::Point _firstItemOriginAtBegin;
    fw::Ref<fw::Timer> _timer;
    double _timeInterval = -1.0;
};
