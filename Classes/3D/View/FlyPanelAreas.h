#pragma once
// The fly panel's areas: the look circle, the flying circle and the height slider with the
// bird's-eye and human-perspective buttons (the row of buttons is the walk panel's).

#include "Classes/3D/View/NavigationPanel.h"

// The look circle: sideways turns, up and down pitches.
class GCFlyEyeArea : public GCNavCircleArea {
    FW_OBJECT(GCFlyEyeArea, GCNavCircleArea)
public:
    GCFlyEyeArea* initWithModeController(INavPanelModeController* controller);
    fw::Rect doGetDesiredFrame() override { return fw::Rect(101, 102, 90, 90); }
};

// The flying circle: sideways steps aside, up and down flies forward and back.
class GCFlyMoveArea : public GCNavCircleArea {
    FW_OBJECT(GCFlyMoveArea, GCNavCircleArea)
public:
    GCFlyMoveArea* initWithModeController(INavPanelModeController* controller);
    fw::Rect doGetDesiredFrame() override { return fw::Rect(3, 102, 90, 90); }
};

class GCFlyHeightArea : public GCNavSlidingArea {
    FW_OBJECT(GCFlyHeightArea, GCNavSlidingArea)
public:
    GCFlyHeightArea* initWithModeController(INavPanelModeController* controller);
    static constexpr fw::Rect kSlider{0, 0, 29, 95};
    static constexpr fw::Rect kBirdButton{29, 50, 22, 31};
    static constexpr fw::Rect kHumanButton{29, 19, 22, 31};

    void mouseDown(fw::Point p, AccessorDoc& accessor) override;
    void mouseDragged(fw::Point p, AccessorDoc& accessor) override;
    void mouseUp(fw::Point p, AccessorDoc& accessor) override;
    void doResign(AccessorDoc& accessor) override;
    fw::Rect doGetDesiredFrame() override { return fw::Rect(125, 6, 60, 95); }
    void doDrawNavAreaImages(RenderContext& context) override;
    bool doGetPtInShape(fw::Point p) override;
    void doConstructTooltips() override;
    void doDestructTooltips() override;

private:
    bool _inBirdPerspectiveAtMouseDown = false;
    bool _inHumanPerspectiveAtMouseDown = false;
    bool _inBirdPerspectiveAtMouseDragged = false;
    bool _inHumanPerspectiveAtMouseDragged = false;
    qint64 _heightTooltipTag = -1;
    QString _heightTooltipString;
    qint64 _birdTooltipTag = -1;
    QString _birdTooltipString;
    qint64 _humanTooltipTag = -1;
    QString _humanTooltipString;
};
