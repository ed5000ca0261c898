/*
 * Declares areas that each answer the same set of calls: a desired frame, a shape test, the mouse
 * methods, drawing, and the adding and removing of tooltips. Mouse methods write the private
 * flags, and drawing reads them back. The sliding areas lean on their base class for the slide
 * itself and override doResign to end their motion, while the button row keeps separate pressed,
 * in and enabled flags for each button. Tooltip tags are stored between doConstructTooltips and
 * doDestructTooltips, so those two need to cover the same tooltips.
 */
#pragma once
// The walk panel's areas: the eye-height slider with the human-perspective button, the walking
// circle, the sideways bar, and the row of centre, rotate and focus buttons that the fly panel
// shows too. Frames are in points, y up; zones and picture parts are relative to the area.

#include "Classes/3D/View/NavigationPanel.h"

class GCWalkEyeArea : public GCNavSlidingArea {
    FW_OBJECT(GCWalkEyeArea, GCNavSlidingArea)
public:
    GCWalkEyeArea* initWithModeController(INavPanelModeController* controller);
    // The slider and button zones meet at x 29 and decide what a press does; doGetPtInShape uses
    // rectangles of its own.
    static constexpr fw::Rect kSlider{0, 0, 29, 95};
    static constexpr fw::Rect kButton{29, 35, 22, 31};

    void mouseDown(fw::Point p, AccessorDoc& accessor) override;
    void mouseDragged(fw::Point p, AccessorDoc& accessor) override;
    void mouseUp(fw::Point p, AccessorDoc& accessor) override;
    // Finishes a press on either part: it ends a slide, or starts the animation if the button was
    // pressed and the pointer is still over it.
    void doResign(AccessorDoc& accessor) override;
    // Starts at x 98, to the right of the walking circle, whose frame ends at x 90.
    fw::Rect doGetDesiredFrame() override { return fw::Rect(98, 95, 60, 95); }
    void doDrawNavAreaImages(RenderContext& context) override;
    bool doGetPtInShape(fw::Point p) override;
    void doConstructTooltips() override;
    void doDestructTooltips() override;

    bool inHumanPerspectiveAtMouseDown() const { return _inHumanPerspectiveAtMouseDown; }

private:
    // Both flags must be true for the button to act: the press began on it, and the last known
    // pointer position is on it too.
    bool _inHumanPerspectiveAtMouseDown = false;
    bool _inHumanPerspectiveAtMouseDragged = false;
    qint64 _eyeTooltipTag = -1;
    QString _eyeTooltipString;
    qint64 _centerTooltipTag = -1;
    QString _centerTooltipString;
};

// The walking circle: sideways turns, up and down walks forward and back.
class GCWalkMoveArea : public GCNavCircleArea {
    FW_OBJECT(GCWalkMoveArea, GCNavCircleArea)
public:
    GCWalkMoveArea* initWithModeController(INavPanelModeController* controller);
    fw::Rect doGetDesiredFrame() override { return fw::Rect(0, 102, 90, 90); }
};

// Moves the camera sideways for as long as the bar is held, at a speed taken from the slide.
// Presses outside its shape are ignored.
class GCWalkStraveArea : public GCNavSlidingArea {
    FW_OBJECT(GCWalkStraveArea, GCNavSlidingArea)
public:
    GCWalkStraveArea* initWithModeController(INavPanelModeController* controller);
    void mouseDown(fw::Point p, AccessorDoc& accessor) override;
    void mouseDragged(fw::Point p, AccessorDoc& accessor) override;
    // The release point does not matter here; letting go anywhere ends the motion.
    void mouseUp(fw::Point p, AccessorDoc& accessor) override { (void)p; doResign(accessor); }
    void doResign(AccessorDoc& accessor) override;
    fw::Rect doGetDesiredFrame() override { return fw::Rect(-3, 54, 100, 35); }
    void doDrawNavAreaImages(RenderContext& context) override;
    bool doGetPtInShape(fw::Point p) override;
    void doConstructTooltips() override;
    void doDestructTooltips() override;

private:
    qint64 _tooltipTag = -1;
    QString _tooltipString;
};

class GCWalkButtons : public GCNavArea {
    FW_OBJECT(GCWalkButtons, GCNavArea)
public:
    GCWalkButtons* initWithModeController(INavPanelModeController* controller);
    // The three zones adjoin, each 34 wide, and end at x 102 within the 105 wide frame. Mouse
    // handling and tooltips share them.
    static constexpr fw::Rect kCenter{0, 0, 34, 35};
    static constexpr fw::Rect kRotate{34, 0, 34, 35};
    static constexpr fw::Rect kFocus{68, 0, 34, 35};

    // The rotate and focus buttons need a selection other than the camera alone.
    void selectionDidChange(AccessorDoc& accessor) override;

    // Also applies the current selection when an accessor is given; with null the enabled flags
    // stay as they are.
    void prepareWithGLView(GCGLView* view, AccessorDoc* accessor) override;
    void mouseDown(fw::Point p, AccessorDoc& accessor) override;
    void mouseDragged(fw::Point p, AccessorDoc& accessor) override;
    void mouseUp(fw::Point p, AccessorDoc& accessor) override;
    // Spans y 11 to 46, just below the sideways bar, which starts at y 54.
    fw::Rect doGetDesiredFrame() override { return fw::Rect(-8, 11, 105, 35); }
    void doDraw(RenderContext& context) override;
    void doDrawNavAreaImages(RenderContext& context) override;
    bool doGetPtInShape(fw::Point p) override;
    void doConstructTooltips() override;
    void doDestructTooltips() override;

    bool centerEnabled() const { return _centerEnabled; }
    bool rotateEnabled() const { return _rotateEnabled; }
    bool focusEnabled() const { return _focusEnabled; }
    bool centerPressed() const { return _centerPressed; }

private:
    INavPanelModeController* _modeController = nullptr;  // not retained
    // Set on mouse down and cleared on mouse up, so they name the button where the press began,
    // wherever the pointer is now.
    bool _centerPressed = false, _rotatePressed = false, _focusPressed = false;
    bool _inCenter = false, _inRotate = false, _inFocus = false;
    // The centre button stays enabled whatever is selected; the other two always change together.
    bool _centerEnabled = true, _rotateEnabled = true, _focusEnabled = true;
    qint64 _centerTooltipTag = -1;
    QString _centerTooltipString;
    qint64 _rotateTooltipTag = -1;
    QString _rotateTooltipString;
    qint64 _focusTooltipTag = -1;
    QString _focusTooltipString;
};
