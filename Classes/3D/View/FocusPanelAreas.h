#pragma once
// The focus panel's areas: the move cross (its horizontal bar orbits sideways, its vertical bar
// up and down, its third bar zooms), stepped by a 25-per-second timer while pressed and while
// its arrows fade out; and the auto-rotation toggle, which keeps the camera circling on a
// 30-per-second timer. Both drive the panel's focus controller, never the camera directly. An
// inactive area draws at a quarter of its opacity and moves nothing.

#include "Classes/3D/View/INavPanelControllers.h"
#include "Classes/3D/View/NavigationPanel.h"
#include "Platform/Core/Timer.h"

#include <memory>

struct InspDirectionIntensity {
    float up = 0, down = 0, left = 0, right = 0, zoomIn = 0, zoomOut = 0;
};

class GCFocusMove : public GCNavArea {
    FW_OBJECT(GCFocusMove, GCNavArea)
public:
    GCFocusMove();
    ~GCFocusMove() override;
    GCFocusMove* initWithFocusController(INavPanelFocusController* controller);
    static constexpr fw::Rect kHorizontalBar{0, 32, 90, 25};
    static constexpr fw::Rect kVerticalBar{30, 0, 25, 88};
    static constexpr fw::Rect kZoomBar{55, 12, 22, 61};
    // 1 horizontal, 2 vertical, 3 zoom, 0 none (a point relative to the area's origin).
    static int barAt(fw::Point local);

    void mouseDown(fw::Point p, AccessorDoc& accessor) override;
    void mouseDragged(fw::Point p, AccessorDoc& accessor) override;
    void mouseUp(fw::Point p, AccessorDoc& accessor) override;
    void doResign(AccessorDoc& accessor) override;
    void unprepare() override;
    fw::Rect doGetDesiredFrame() override { return fw::Rect(12, 13, 93, 101); }
    void doDraw(RenderContext& context) override;
    void doDrawNavAreaImages(RenderContext& context) override;
    bool doGetPtInShape(fw::Point p) override;
    void doConstructTooltips() override;
    void doDestructTooltips() override;

    void handleTimer(fw::Timer* timer);
    void _handleTimer(AccessorDoc& accessor);
    void _setupTimer();
    void _releaseTimer();

    bool hasTimer() const { return bool(_timer); }
    int highlightedPart() const { return _highlightedPart; }
    const InspDirectionIntensity& intensity() const { return _intensity; }
    int slidingMode() const { return _slidingMode; }
    // A press shorter than this many timer steps acts as this many when released: a click moves.
    static constexpr int kClickSteps = 10;

private:
    bool _slidingModeDidChange();
    // The camera moved by the cursor's place on its bar, times steps.
    void _act(float steps, AccessorDoc& accessor);
    int _pressSteps = 0;  // the timer steps that acted since the mouse went down
    INavPanelFocusController* fetched() const { return _focusControllerRef ? _focusControllerRef->Fetch() : nullptr; }

    std::unique_ptr<INavPanelFocusControllerRef> _focusControllerRef;
    fw::Ref<fw::Timer> _timer;
    int _highlightedPart = 0;
    InspDirectionIntensity _intensity;
    bool _slidingMove = false;
    bool _slidingZoom = false;
    int _slidingMode = 0;
    fw::Point _cursorPos;
    bool _mouseIsDown = false;
    qint64 _horizontalTooltipTag = -1;
    QString _horizontalTooltipString;
    qint64 _verticalTooltipTag1 = -1, _verticalTooltipTag2 = -1;
    QString _verticalTooltipString;
    qint64 _zoomTooltipTag1 = -1, _zoomTooltipTag2 = -1;
    QString _zoomTooltipString;
};

class GCFocusAutoRotate : public GCNavArea {
    FW_OBJECT(GCFocusAutoRotate, GCNavArea)
public:
    GCFocusAutoRotate();
    ~GCFocusAutoRotate() override;
    GCFocusAutoRotate* initWithFocusController(INavPanelFocusController* controller);

    void mouseDown(fw::Point p, AccessorDoc& accessor) override;
    void mouseDragged(fw::Point p, AccessorDoc& accessor) override;
    void mouseUp(fw::Point p, AccessorDoc& accessor) override;
    void setActive(bool active) override;
    void unprepare() override;
    fw::Rect doGetDesiredFrame() override { return fw::Rect(110, 40, 43, 80); }
    void doDraw(RenderContext& context) override;
    void doDrawNavAreaImages(RenderContext& context) override;
    bool doGetPtInShape(fw::Point p) override;
    void doConstructTooltips() override;
    void doDestructTooltips() override;

    void handleTimer(fw::Timer* timer);
    void _handleTimer(AccessorDoc& accessor);
    void _tryToReleaseTimer();

    bool autoRotateActive() const { return _autoRotateActive; }
    bool hasTimer() const { return bool(_timer); }
    // The picture drawn now: the highlight while switched on (and not held) or held inside.
    bool showsHighlight() const;

private:
    void _tryToSetupOrReleaseTimer();
    INavPanelFocusController* fetched() const { return _focusControllerRef ? _focusControllerRef->Fetch() : nullptr; }

    std::unique_ptr<INavPanelFocusControllerRef> _focusControllerRef;
    bool _autoRotateActive = false;
    bool _sliding = false;
    bool _inside = false;
    fw::Ref<fw::Timer> _timer;
    double _timeInterval = -1.0;
    qint64 _tooltipTag = -1;
    QString _tooltipString;
};
