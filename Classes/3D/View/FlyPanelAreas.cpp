/*
 * Sets up the two circles with their pictures and motions, and runs the height control, which is a
 * slider and two push buttons in one area. A press is assigned to one zone in mouseDown, and that
 * choice holds until doResign. The slider drives a continuous vertical motion while held, whereas
 * a button acts only on release, and only if the pointer is still over it. mouseUp and an outside
 * resign both finish through doResign.
 */
#include "Classes/3D/View/FlyPanelAreas.h"

#include "Classes/3D/View/INavPanelControllers.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Transactions/AccessorDoc.h"

#include <algorithm>

FW_DEFINE_CLASS(GCFlyEyeArea, GCNavCircleArea, fw::NotArchivable)
FW_DEFINE_CLASS(GCFlyMoveArea, GCNavCircleArea, fw::NotArchivable)
FW_DEFINE_CLASS(GCFlyHeightArea, GCNavSlidingArea, fw::NotArchivable)


GCFlyEyeArea* GCFlyEyeArea::initWithModeController(INavPanelModeController* controller)
{
    initWithModeController_picture_highlight_tooltip_motions(controller, "FlyEyeArea", "FlyEyeArea_Highlight", "STR_HINTFLY_EYE",
                                                             {CameraMotion::RotateY_pos, CameraMotion::RotateX_pos, 1.0f});
    return this;
}

GCFlyMoveArea* GCFlyMoveArea::initWithModeController(INavPanelModeController* controller)
{
    // The last value is -1 here and 1 for the look circle, so the same drag drives its motions
    // with the opposite sign.
    initWithModeController_picture_highlight_tooltip_motions(controller, "FlyMoveArea", "FlyMoveArea_Highlight", "STR_HINTFLY_FLY",
                                                             {CameraMotion::StraveX_pos, CameraMotion::StraveZ_pos, -1.0f});
    return this;
}

// ---------------------------------------------------------------------------
// Height, bird's-eye and human perspective

GCFlyHeightArea* GCFlyHeightArea::initWithModeController(INavPanelModeController* controller)
{
    initWithModeController_picture(controller, "FlyHeight");
    _heightTooltipString = navHint("STR_HINTFLY_HEIGHT");
    _birdTooltipString = navHint("STR_HINTFLY_BIRD_PERSPECTIVE");
    _humanTooltipString = navHint("STR_HINTFLY_HUMAN_PERSPECTIVE");
    return this;
}

bool GCFlyHeightArea::doGetPtInShape(fw::Point p)
{
    // The shape is smaller than the frame: (40, 10) lies inside the 60 by 95 frame but in neither
    // rectangle, so it does not count as a hit.
    return inZone(p, fw::Rect(4, 6, 27, 87)) || inZone(p, fw::Rect(31, 18, 21, 63));
}

void GCFlyHeightArea::mouseDown(fw::Point p, AccessorDoc& accessor)
{
    _inBirdPerspectiveAtMouseDown = inZone(p, kBirdButton);
    _inHumanPerspectiveAtMouseDown = inZone(p, kHumanButton);
    _sliding = inZone(p, kSlider);
    if (_sliding)
        modeController().beginGLNavigationDragging(accessor);
    // Runs the drag step at once, so a press without any movement already starts the slide or
    // lights the button.
    mouseDragged(p, accessor);
}

void GCFlyHeightArea::mouseDragged(fw::Point p, AccessorDoc& accessor)
{
    // The slide comes first because the motion below takes its strength from _areaPos.
    if (_sliding)
        verticalSlide(p);
    _inBirdPerspectiveAtMouseDragged = inZone(p, kBirdButton);
    _inHumanPerspectiveAtMouseDragged = inZone(p, kHumanButton);
    if (_sliding)
        beginMotion(CameraMotion::StraveY_pos, float(_areaPos.y), accessor);
    setNeedsDisplay();
}

void GCFlyHeightArea::mouseUp(fw::Point p, AccessorDoc& accessor)
{
    // Tests the release point itself, so leaving a button cancels it. Pressing at (40, 60) and
    // releasing at (40, 30) starts on one button and ends on the other, and neither acts.
    _inBirdPerspectiveAtMouseDragged = inZone(p, kBirdButton);
    _inHumanPerspectiveAtMouseDragged = inZone(p, kHumanButton);
    doResign(accessor);
}

void GCFlyHeightArea::doResign(AccessorDoc& accessor)
{
    // Balances the begin calls made by mouseDown and mouseDragged, which were made only for a
    // slide.
    if (_sliding) {
        resetSlidingParameters();
        endMotion(CameraMotion::StraveY_pos, accessor);
        modeController().endGLNavigationDragging(accessor);
    }
    if (CameraRep* camera = cameraOf(accessor)) {
        if (_inBirdPerspectiveAtMouseDown && _inBirdPerspectiveAtMouseDragged)
            camera->animateToBirdPerspective();
        if (_inHumanPerspectiveAtMouseDown && _inHumanPerspectiveAtMouseDragged)
            camera->animateToHumanPerspective();
    }
    // Cleared only after the tests above have read them, and before the redraw, so no highlight
    // stays lit.
    _sliding = false;
    _inBirdPerspectiveAtMouseDown = _inHumanPerspectiveAtMouseDown = false;
    _inBirdPerspectiveAtMouseDragged = _inHumanPerspectiveAtMouseDragged = false;
    setNeedsDisplay();
}

void GCFlyHeightArea::doDrawNavAreaImages(RenderContext& context)
{
    const SharedOverlayImage image = navImage("FlyHeight_Highlight");
    drawDirectionHighlights(context, image, fw::Rect(6, 62, 22, 26), fw::Rect(6, 11, 22, 26), fw::Rect(), fw::Rect());
    // The same pair of flags that doResign tests, so a button is lit exactly while letting go
    // would trigger it.
    if (_inBirdPerspectiveAtMouseDown && _inBirdPerspectiveAtMouseDragged)
        drawSubRect(context, image, fw::Rect(29, 51, 22, 24), _fraction);
    if (_inHumanPerspectiveAtMouseDown && _inHumanPerspectiveAtMouseDragged)
        drawSubRect(context, image, fw::Rect(29, 23, 22, 24), _fraction);
}

void GCFlyHeightArea::doConstructTooltips()
{
    if (!tooltipHostOrLog("-[GCFlyHeightArea doConstructTooltips]"))
        return;
    // The tags kept here are the ones doDestructTooltips later uses for removal.
    addTooltip(kSlider, _heightTooltipString, _heightTooltipTag);
    addTooltip(kBirdButton, _birdTooltipString, _birdTooltipTag);
    addTooltip(kHumanButton, _humanTooltipString, _humanTooltipTag);
}

void GCFlyHeightArea::doDestructTooltips()
{
    if (!tooltipHostOrLog("-[GCFlyHeightArea doDestructTooltips]"))
        return;
    removeTooltip(_heightTooltipTag);
    removeTooltip(_birdTooltipTag);
    removeTooltip(_humanTooltipTag);
}
