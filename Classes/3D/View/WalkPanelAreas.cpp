/*
 * Translates mouse presses on the walk panel into camera motions and one-shot camera animations,
 * and draws the matching highlights. In the eye area and the sideways bar, a press starts a slide,
 * each drag restates the motion with the current slide as its speed, and doResign ends it, whether
 * it is reached from mouse up or because the controls are told to resign. The button row works
 * differently: it records the pressed button on mouse down and acts only if the mouse is released
 * over that same button. The flags set by the mouse methods are also what the drawing methods
 * read, so each change is followed by a request to redraw.
 */
#include "Classes/3D/View/WalkPanelAreas.h"

#include "Classes/3D/View/GCGLView.h"
#include "Classes/3D/View/INavPanelControllers.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Transactions/AccessorDoc.h"

#include <algorithm>

FW_DEFINE_CLASS(GCWalkEyeArea, GCNavSlidingArea, fw::NotArchivable)
FW_DEFINE_CLASS(GCWalkMoveArea, GCNavCircleArea, fw::NotArchivable)
FW_DEFINE_CLASS(GCWalkStraveArea, GCNavSlidingArea, fw::NotArchivable)
FW_DEFINE_CLASS(GCWalkButtons, GCNavArea, fw::NotArchivable)


// ---------------------------------------------------------------------------
// Eye height and the human perspective

GCWalkEyeArea* GCWalkEyeArea::initWithModeController(INavPanelModeController* controller)
{
    initWithModeController_picture(controller, "WalkEyeArea");
    _eyeTooltipString = navHint("STR_HINTWALK_EYE");
    _centerTooltipString = navHint("STR_HINTWALK_CENTER");
    return this;
}

bool GCWalkEyeArea::doGetPtInShape(fw::Point p)
{
    // The shape is the upright bar, x 4 to 31, plus the button's bulge, x 31 to 53. It does not
    // line up with the zones that pick the action: the point (30, 50) lies in the bar's rectangle
    // here but belongs to kButton, which starts at x 29.
    return inZone(p, fw::Rect(4, 6, 27, 87)) || inZone(p, fw::Rect(31, 36, 22, 30));
}

void GCWalkEyeArea::mouseDown(fw::Point p, AccessorDoc& accessor)
{
    // Both flags must be set before mouseDragged is called below, because it chooses its branch by
    // them.
    _inHumanPerspectiveAtMouseDown = inZone(p, kButton);
    _sliding = inZone(p, kSlider);
    if (_sliding)
        modeController().beginGLNavigationDragging(accessor);
    // Handling the press as a first drag makes the camera respond at once, without waiting for the
    // mouse to move.
    mouseDragged(p, accessor);
}

void GCWalkEyeArea::mouseDragged(fw::Point p, AccessorDoc& accessor)
{
    if (_sliding) {
        verticalSlide(p);
    } else {
        // Tracks whether the pointer is still over the button, so that sliding off it cancels the
        // press and sliding back restores it.
        _inHumanPerspectiveAtMouseDragged = inZone(p, kButton);
    }
    // A press that began on the button never tilts the camera, even when it is dragged onto the
    // slider. Otherwise the motion is restated on each drag, after verticalSlide has run, with
    // _areaPos.y as the speed.
    if (!_inHumanPerspectiveAtMouseDown)
        beginMotion(CameraMotion::RotateX_pos, float(_areaPos.y), accessor);
    setNeedsDisplay();
}

void GCWalkEyeArea::mouseUp(fw::Point p, AccessorDoc& accessor)
{
    // The release point has to be recorded first, since doResign decides by it. Pressing at (40,
    // 50) and releasing there starts the animation; releasing at (10, 50) does not.
    _inHumanPerspectiveAtMouseDragged = inZone(p, kButton);
    doResign(accessor);
}

void GCWalkEyeArea::doResign(AccessorDoc& accessor)
{
    // Ends the navigation drag only when mouseDown began one, which keeps the begin and end calls
    // paired.
    if (_sliding) {
        resetSlidingParameters();
        endMotion(CameraMotion::RotateX_pos, accessor);
        modeController().endGLNavigationDragging(accessor);
    }
    if (_inHumanPerspectiveAtMouseDown && _inHumanPerspectiveAtMouseDragged)
        if (CameraRep* camera = cameraOf(accessor))
            camera->animateToHumanPerspective();
    // The flags are cleared only after the tests above have read them. With all three false, a
    // second call does no more than ask for a redraw.
    _sliding = false;
    _inHumanPerspectiveAtMouseDown = false;
    _inHumanPerspectiveAtMouseDragged = false;
    setNeedsDisplay();
}

void GCWalkEyeArea::doDrawNavAreaImages(RenderContext& context)
{
    const SharedOverlayImage image = navImage("WalkEyeArea_Highlight");
    // The rectangles go in the order up, down, left, right; the empty ones stand for directions
    // this slider does not have.
    drawDirectionHighlights(context, image, fw::Rect(6, 70, 23, 18), fw::Rect(6, 11, 23, 18), fw::Rect(), fw::Rect());
    // The same condition triggers the animation in doResign, so the highlight shows what a release
    // at this point would do.
    if (_inHumanPerspectiveAtMouseDown && _inHumanPerspectiveAtMouseDragged)
        drawSubRect(context, image, fw::Rect(29, 41, 22, 18), _fraction);
}

void GCWalkEyeArea::doConstructTooltips()
{
    if (!tooltipHostOrLog("-[GCWalkEyeArea doConstructTooltips]"))
        return;
    // The tag member is handed over with the text so that doDestructTooltips can later remove
    // exactly this tooltip.
    addTooltip(kSlider, _eyeTooltipString, _eyeTooltipTag);
    addTooltip(kButton, _centerTooltipString, _centerTooltipTag);
}

void GCWalkEyeArea::doDestructTooltips()
{
    if (!tooltipHostOrLog("-[GCWalkEyeArea doDestructTooltips]"))
        return;
    removeTooltip(_eyeTooltipTag);
    removeTooltip(_centerTooltipTag);
}

// ---------------------------------------------------------------------------
// The walking circle

GCWalkMoveArea* GCWalkMoveArea::initWithModeController(INavPanelModeController* controller)
{
    // This class has no mouse code of its own. GCNavCircleArea is given the two pictures, the hint
    // key and the motions to drive, turning about Y and moving along Z.
    initWithModeController_picture_highlight_tooltip_motions(controller, "WalkMoveArea", "WalkMoveArea_Highlight",
                                                             "STR_HINTWALK_WALK",
                                                             {CameraMotion::RotateY_pos, CameraMotion::StraveZ_pos, -1.0f});
    return this;
}

// ---------------------------------------------------------------------------
// The sideways bar

GCWalkStraveArea* GCWalkStraveArea::initWithModeController(INavPanelModeController* controller)
{
    initWithModeController_picture(controller, "WalkStrave");
    _tooltipString = navHint("STR_HINTWALK_STRAVE");
    return this;
}

bool GCWalkStraveArea::doGetPtInShape(fw::Point p)
{
    // Insets are taken from the current bounds. At the desired size of 100 by 35 the shape runs
    // from x 6 to 94 and from y 8 to 35.
    return inZone(p, fw::Rect(6, 8, _bounds.size.width - 12, _bounds.size.height - 8));
}

void GCWalkStraveArea::mouseDown(fw::Point p, AccessorDoc& accessor)
{
    if (doGetPtInShape(p))
        beginSliding(p, accessor);
}

void GCWalkStraveArea::mouseDragged(fw::Point p, AccessorDoc& accessor)
{
    if (!_sliding)
        return;
    // horizontalSlide both follows the pointer and returns the value used as the sideways speed.
    beginMotion(CameraMotion::StraveX_pos, float(horizontalSlide(p)), accessor);
}

void GCWalkStraveArea::doResign(AccessorDoc& accessor)
{
    // Without this test, a resign while nothing is being dragged would end a navigation drag that
    // this bar had not begun.
    if (!_sliding)
        return;
    modeController().endGLNavigationDragging(accessor);
    resetSlidingParameters();
    endMotion(CameraMotion::StraveX_pos, accessor);
}

void GCWalkStraveArea::doDrawNavAreaImages(RenderContext& context)
{
    drawDirectionHighlights(context, navImage("WalkStrave_Highlight"), fw::Rect(), fw::Rect(), fw::Rect(9, 5, 28, 28),
                            fw::Rect(62, 5, 28, 28));
}

void GCWalkStraveArea::doConstructTooltips()
{
    // The tooltip covers the whole area, including the margins that doGetPtInShape leaves out.
    if (tooltipHostOrLog("-[GCWalkStraveArea doConstructTooltips]"))
        addTooltip(fw::Rect(fw::Point(), _bounds.size), _tooltipString, _tooltipTag);
}

void GCWalkStraveArea::doDestructTooltips()
{
    if (tooltipHostOrLog("-[GCWalkStraveArea doDestructTooltips]"))
        removeTooltip(_tooltipTag);
}

// ---------------------------------------------------------------------------
// Centre, rotate and focus

GCWalkButtons* GCWalkButtons::initWithModeController(INavPanelModeController* controller)
{
    const SharedOverlayImage image = navImage("WalkButtons");
    initWithTextureId_size(image.texture, fw::Size(image.size[0], image.size[1]));
    _modeController = controller;
    _centerTooltipString = navHint("STR_HINTBUTTONS_CENTER");
    _rotateTooltipString = navHint("STR_HINTBUTTONS_ROTATE");
    _focusTooltipString = navHint("STR_HINTBUTTONS_FOCUS");
    return this;
}

void GCWalkButtons::prepareWithGLView(GCGLView* view, AccessorDoc* accessor)
{
    // The button states start out enabled, so once the base class is prepared they are brought in
    // line with the selection that already exists.
    GCNavArea::prepareWithGLView(view, accessor);
    if (accessor)
        selectionDidChange(*accessor);
}

void GCWalkButtons::selectionDidChange(AccessorDoc& accessor)
{
    const fw::Array* selection = accessor.newSelection.get();
    const qint64 n = selection ? selection->count() : 0;
    // The camera is recognised by identity, and only as the sole selected object. An empty
    // selection or the camera alone disables rotate and focus; the camera plus one other object
    // gives n = 2 and enables them.
    const bool cameraAlone = n == 1 && accessor.newCameraRep && selection->objectAtIndex(0).toObject() == accessor.newCameraRep;
    const bool enabled = n > 0 && !cameraAlone;
    // Has to be worked out before the fields are overwritten. It spares a redraw when the new
    // selection leaves the buttons as they were.
    const bool changed = _rotateEnabled != enabled || _focusEnabled != enabled || !_centerEnabled;
    _centerEnabled = true;
    _rotateEnabled = enabled;
    _focusEnabled = enabled;
    if (changed)
        setNeedsDisplay();
}

bool GCWalkButtons::doGetPtInShape(fw::Point p)
{
    // The circles are tighter than the zones: (2, 2) is inside kCenter but about 21.9 from the
    // centre (17.5, 17.5), beyond the radius of 16.
    return withinRadius(p, 17.5, 17.5, 16) || withinRadius(p, 50.5, 17.5, 16) || withinRadius(p, 82.5, 17.5, 16);
}

void GCWalkButtons::mouseDown(fw::Point p, AccessorDoc&)
{
    // The pressed flag stays with the button where the press began, while the in flag follows the
    // pointer. A disabled button gets neither.
    _centerPressed = _inCenter = _centerEnabled && inZone(p, kCenter);
    _rotatePressed = _inRotate = _rotateEnabled && inZone(p, kRotate);
    _focusPressed = _inFocus = _focusEnabled && inZone(p, kFocus);
    setNeedsDisplay();
}

void GCWalkButtons::mouseDragged(fw::Point p, AccessorDoc&)
{
    // The pressed flags are left alone. After a press on centre, dragging to rotate clears
    // _inCenter but does not press rotate, so a release there does nothing.
    _inCenter = _centerEnabled && inZone(p, kCenter);
    _inRotate = _rotateEnabled && inZone(p, kRotate);
    _inFocus = _focusEnabled && inZone(p, kFocus);
    setNeedsDisplay();
}

void GCWalkButtons::mouseUp(fw::Point p, AccessorDoc& accessor)
{
    CameraRep* camera = cameraOf(accessor);
    // The enabled flag is tested again because the selection may have changed since the press.
    if (camera && _focusPressed && _focusEnabled && inZone(p, kFocus)) {
        std::vector<fw::Ref<GraphicsBaseObject>> items;
        if (accessor.newSelection)
            for (qint64 i = 0; i < accessor.newSelection->count(); ++i)
                if (auto* item = accessor.newSelection->objectAtIndex(i).as<GraphicsBaseObject>())
                    items.emplace_back(item);
        camera->focusSelectedItems(items, accessor.services.get());
    }
    if (camera && _centerPressed && _centerEnabled && inZone(p, kCenter))
        camera->animateToCenterOnScreen();
    if (camera && _rotatePressed && _rotateEnabled && inZone(p, kRotate))
        camera->flyAroundSelection(accessor.services.get());
    // The in flags can keep their values, because drawing looks at them only together with a
    // pressed flag.
    _centerPressed = _rotatePressed = _focusPressed = false;
    setNeedsDisplay();
}

void GCWalkButtons::doDraw(RenderContext& context)
{
    if (_fraction > 0)
        doDrawNavAreaImages(context);
}

void GCWalkButtons::doDrawNavAreaImages(RenderContext& context)
{
    const SharedOverlayImage normal = navImage("WalkButtons");
    const SharedOverlayImage pressed = navImage("WalkButtons_Highlight");
    const SharedOverlayImage disabled = navImage("WalkButtons_Disabled");
    const struct {
        // The parts are cut at x 1, 37 and 73 of the picture, unlike the hit zones at 0, 34 and
        // 68, so a change to one set does not carry over to the other.
        bool pressed, in, enabled;
        fw::Rect part;
    } buttons[3] = {{_centerPressed, _inCenter, _centerEnabled, fw::Rect(1, 0, 36, 35)},
                    {_rotatePressed, _inRotate, _rotateEnabled, fw::Rect(37, 0, 35, 35)},
                    {_focusPressed, _inFocus, _focusEnabled, fw::Rect(73, 0, 35, 35)}};
    for (const auto& b : buttons) {
        // The pressed picture wins only while the pointer is over the pressed button; dragging off
        // brings the normal one back.
        const SharedOverlayImage& image = b.pressed && b.in ? pressed : (b.enabled ? normal : disabled);
        drawSubRect(context, image, b.part, _fraction);
    }
}

void GCWalkButtons::doConstructTooltips()
{
    if (!tooltipHostOrLog("-[GCWalkButtons doConstructTooltips]"))
        return;
    addTooltip(kCenter, _centerTooltipString, _centerTooltipTag);
    addTooltip(kRotate, _rotateTooltipString, _rotateTooltipTag);
    addTooltip(kFocus, _focusTooltipString, _focusTooltipTag);
}

void GCWalkButtons::doDestructTooltips()
{
    if (!tooltipHostOrLog("-[GCWalkButtons doDestructTooltips]"))
        return;
    removeTooltip(_centerTooltipTag);
    removeTooltip(_rotateTooltipTag);
    removeTooltip(_focusTooltipTag);
}
