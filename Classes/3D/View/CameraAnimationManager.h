#pragma once
// The camera commands that place the camera at once somewhere meaningful: the bird's-eye and
// human perspectives, the start view of a plan, aiming at items (look-at of their box) and one
// flight around them on a 50-per-second timer. The glide into the scene is the target manager's.

#include "Classes/Model/CameraManagers.h"
#include "Platform/Core/Timer.h"

class IModelDocument;

// An axis-aligned box in scene coordinates (x, height, plan y).
struct CameraBox {
    float minX, minY, minZ, maxX, maxY, maxZ;
};

struct CameraLookAt {
    CameraVector position;  // (plan x, eye height, plan y)
    float heading = 0;
    float tilt = 0;
};

class CameraAnimationManager : public ICameraAnimationManager {
    FW_OBJECT(CameraAnimationManager, ICameraAnimationManager)
public:
    CameraAnimationManager();
    ~CameraAnimationManager() override;
    CameraAnimationManager* initWithCameraRep(CameraRep* camera, IModelDocument* document);

    bool isAnimating() override { return _timer != nullptr; }
    void animateTo_rotateTo(CameraVector position, CameraVector rotation) override;
    void animateToHeight_angle(float height, float tilt) override;
    void animateToBirdPerspective() override;
    void animateToHumanPerspective() override;
    void animateToHumanPerspective_HeightOnly() override;
    void animateToCenterOnScreen() override;
    void focusSingleSelection(AccessorServices* accessor) override;
    void focusSelectable(Selectable* item, AccessorServices* accessor) override;
    void focusSelectedItems(const std::vector<fw::Ref<GraphicsBaseObject>>& items, AccessorServices* accessor) override;
    void focusPoint_rotation_rotationX(CameraVector position, float heading, float tilt) override;
    void flyAroundSelection(AccessorServices* accessor) override;
    void flyAroundSelectable(Selectable* item, AccessorServices* accessor) override;
    void cancelActiveAnimations_endSuspend(AccessorServices* accessor, bool endSuspend) override;
    void documentWillClose(AccessorServices* accessor) override;
    void handleTimer(fw::Timer* timer);

    // The direction angle of (x, z) in degrees, in [0, 360), x kept 0.00001 away from 0.
    static float directionAngle(float x, float z);
    // The point at the angle start + delta (degrees, into [0, 360)) and distance from the centre,
    // and the heading that looks back at the centre.
    static void getCameraRepCenter(fw::Point* center, float* heading, fw::Point startCenter, float startAngle,
                                   float angleDelta, float distance);
    // The eye place that looks at the box from the camera's side: eye distance from the box's
    // plan diagonal (120 to 1200), eye between 10 and 200 above the floor starting at floorBase.
    static bool cameraLookAtForAABB(const CameraBox& box, fw::Point eye, float eyeHeight, float floorBase, CameraLookAt* out);
    // The start view's heading for an eye height: the height range 10 to 2500 onto 0 to −90 degrees.
    static float cameraHeightToHeadingDegrees(float height);

    float currentAnimationAngle() const { return _currentAnimationAngle; }
    fw::Point startAnimationCenter() const { return _startAnimationCenter; }

private:
    float _selectedFloorBase();
    void _flyAroundPt(fw::Point center, AccessorServices* accessor);
    void _setupTimer(AccessorServices* accessor);
    void _releaseTimer(AccessorServices* accessor);
    void _handleTimer(AccessorServices* accessor);
    void _beginAnimationSuspend();
    void _endAnimationSuspend(AccessorServices* accessor);
    void _setCamera(const CameraLookAt& l);
    IModelDocument* _document = nullptr;  // not retained
    CameraRep* _cameraRep = nullptr;       // not retained
    fw::Point _startAnimationCenter;
    float _startAnimationAngle = 0;
    float _currentAnimationAngle = -1;
    fw::Ref<fw::Timer> _timer;
    double _timeInterval = -1;
};

// The scene box of a plan item: furniture and stairs measure their own; other items stand from
// their floor's base up a storey over their close bounds.
CameraBox CameraBoxForItem(Selectable* item, AccessorServices* accessor);
