#pragma once
// Scrolls the plan towards the pointer while a drag (or a tool that wants it on moves) goes past
// the edge of the visible area, 15 ticks a second, and feeds the tools a synthetic event after
// every step so that what is under the pointer follows.

#include "Classes/FloorPlan/Manager.h"
#include "Classes/Model/GraphicsView.h"

#include "Platform/Core/Timer.h"

#include <optional>

class AutoscrollManager : public Manager {
    FW_OBJECT(AutoscrollManager, Manager)
public:
    ~AutoscrollManager() override;
    void resetAutoscrollTargetWithEvent(const GVEvent& event);
    void handleTimer(fw::Timer* timer);
    void documentWillClose(AccessorDoc& accessor) override;
    void itemWillBeDeleted(fw::Object*, AccessorDoc&) override {}

    bool isRunning() const { return bool(_timer); }
    std::optional<fw::Rect> targetRect() const { return _targetRect; }
    // Seconds since the reference date; tests set a clock of their own.
    static void setClockForTesting(double (*clock)());

private:
    friend struct FloorViewManagerTestPeer;  // the tests read the visible rectangle directly
    // The visible rectangle in floor-view coordinates.
    fw::Rect _curRect() const;
    std::optional<fw::Rect> _findNewTarget(const GVEvent& event) const;
    void _shutdownTimer();
    fw::Point _move(double stepFactor);
    void _perform(fw::Point movement);
    bool _autoscrollIsWanted();

    fw::Ref<fw::Timer> _timer;
    double _timeInterval = 0;
    std::optional<GVEvent> _gvEventTemplate;
    std::optional<fw::Rect> _targetRect;
    fw::Point _currentLocalCor;
};
