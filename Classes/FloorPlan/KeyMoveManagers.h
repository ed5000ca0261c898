#pragma once
// The arrow keys on the plan: the items manager moves the selection one step per press and
// continuously (80 cm a second, 250 with the move-faster modifier) from the first key repeat
// until the last arrow is released, as one undo step; the camera manager starts and stops the
// camera representation's own axis moves while arrows are held.

#include "Classes/FloorPlan/PendingManagers.h"
#include "Classes/FloorPlan/PlanEditUndo.h"

#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Seam.h"
#include "Platform/Core/Timer.h"

class AccessorServices;

// The four arrows held: up, down, left, right.
struct KeyDownCounterSet {
    bool up = false, down = false, left = false, right = false;
    bool any() const { return up || down || left || right; }
};

// The arrow's flag for a platform key code (123 left, 124 right, 125 down, 126 up); null for
// other keys.
bool* KeyDownCounterFlagForKeyCode(KeyDownCounterSet& keys, unsigned short keyCode);
// The move of one step s in plan units (y down the screen): up wins over down, right over left.
fw::Point KeyMoveVectorForKeys(const KeyDownCounterSet& keys, float s);
// One key press's step in centimetres: the preferences' "kmStepIndex" (0.1, 0.5, 1, 2, 20 cm;
// factory 2), by 1.27 when the display units are not metric.
float KeyMoveStepSideLength();

class KeyMoveItemsManager : public PendingKeyMoveManager {
    FW_OBJECT(KeyMoveItemsManager, PendingKeyMoveManager)
public:
    ~KeyMoveItemsManager() override;
    Manager* initWithAccessor(AccessorDoc& accessor) override;
    bool keyDown(fw::Event* event, AccessorFloor& accessor) override;
    bool keyUp(fw::Event* event, AccessorFloor& accessor) override;
    void flagsChanged(fw::Event* event, AccessorDoc& accessor) override { doResign(accessor); }
    void floorViewWillResignFirstResponder(AccessorDoc& accessor) override { doResign(accessor); }
    bool blocksSelectionChange() override { return _keyDownCounterSet.any(); }
    bool blocksDeleting() const { return _keyDownCounterSet.any(); }
    void appWillResignActive(AccessorDoc& accessor) { doResign(accessor); }
    void mainWindowWillMiniaturize(AccessorDoc& accessor) { doResign(accessor); }
    void doResign(AccessorDoc& accessor);
    void documentWillClose(AccessorDoc& accessor) override;
    void itemWillBeDeleted(fw::Object*, AccessorDoc&) override {}
    void handleTimer(fw::Timer* timer);

    bool inMoving() const { return _inMoving; }
    bool timerIsRunning() const { return bool(_timer); }
    const KeyDownCounterSet& keys() const { return _keyDownCounterSet; }
    // Seconds since the reference date; tests set a clock of their own (null: the system's).
    static void setClockForTesting(double (*clock)());

    void _handleTimer(AccessorDoc& accessor);

private:
    friend struct KeyMoveTestPeer;  // the tests take a single step directly
    void _moveWithStepSideLength(AccessorDoc& accessor, float s);
    void _beginMoving(AccessorDoc& accessor);
    void _endMoving(AccessorDoc& accessor);
    void _tryToSetupTimer();
    void _tryToReleaseTimer();

    fw::Ref<fw::Array> _movingItems = fw::make<fw::Array>();
    fw::Ref<fw::Array> _dependantItems = fw::make<fw::Array>();
    KeyDownCounterSet _keyDownCounterSet;
    bool _inMoving = false;
    fw::Object* _firstItem = nullptr;  // not retained
    fw::Point _firstItemOriginAtBegin;
    fw::Ref<fw::Dictionary> _influencedGapPositions;
    fw::Ref<fw::Dictionary> _keptRoomPlaneDescs;
    fw::Ref<fw::Timer> _timer;
    double _timeInterval = -1;
};

// The camera representation's moves along the 3D axes, started and ended by the arrow keys
// (the 3D view's camera representation implements it; how it moves is its own business).
class ICameraRepKeyMoves {
public:
    virtual bool isBeingDragged() const = 0;
    virtual void beginMoveAlongZAxis_neg(fw::Object* owner, AccessorDoc& accessor) = 0;
    virtual void beginMoveAlongZAxis_pos(fw::Object* owner, AccessorDoc& accessor) = 0;
    virtual void beginMoveAlongXAxis_neg(fw::Object* owner, AccessorDoc& accessor) = 0;
    virtual void beginMoveAlongXAxis_pos(fw::Object* owner, AccessorDoc& accessor) = 0;
    virtual void endMoveAlongZAxis_neg(AccessorDoc& accessor) = 0;
    virtual void endMoveAlongZAxis_pos(AccessorDoc& accessor) = 0;
    virtual void endMoveAlongXAxis_neg(AccessorDoc& accessor) = 0;
    virtual void endMoveAlongXAxis_pos(AccessorDoc& accessor) = 0;

protected:
    ~ICameraRepKeyMoves() = default;
};

class KeyMoveCamManager : public PendingKeyMoveManager {
    FW_OBJECT(KeyMoveCamManager, PendingKeyMoveManager)
public:
    bool keyDown(fw::Event* event, AccessorFloor& accessor) override;
    bool keyUp(fw::Event* event, AccessorFloor& accessor) override;
    void flagsChanged(fw::Event*, AccessorDoc& accessor) override { stopMovingCamera(accessor); }
    void floorViewWillResignFirstResponder(AccessorDoc& accessor) override { stopMovingCamera(accessor); }
    bool blocksSelectionChange() override { return _up || _down || _left || _right; }
    void appWillResignActive(AccessorDoc& accessor) { stopMovingCamera(accessor); }
    void doResign(AccessorDoc& accessor) { stopMovingCamera(accessor); }
    void selectionDidChange(AccessorDoc& accessor);
    void stopMovingCamera(AccessorDoc& accessor);
    void itemWillBeDeleted(fw::Object*, AccessorDoc&) override {}

private:
    void _endReleasedDirections(ICameraRepKeyMoves& camera, AccessorDoc& accessor);
    bool _up = false, _down = false, _left = false, _right = false;
};
