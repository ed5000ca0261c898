#pragma once
// The three managers a document's camera owns, as the camera sees them, and the services of the
// 3D view the camera needs (the plan view's zoom and drawing, the storey of an eye height). The
// managers and the services live with the 3D view, above the plan objects; the camera reaches
// them only through these interfaces (ICameraServices, installed at the composition root).

#include "Platform/Core/Object.h"
#include "Platform/Core/Seam.h"
#include "Platform/Graphics/Geometry.h"

#include <vector>

class AccessorServices;
class CameraRep;
class GraphicsBaseObject;
class Selectable;

// The fourteen continuous motions; "_pos" and "_neg" are separate slots of one axis.
enum class CameraMotion : int {
    StraveX_pos, StraveX_neg, StraveY_pos, StraveY_neg, StraveZ_pos, StraveZ_neg,
    RotateX_pos, RotateX_neg, RotateY_pos, RotateY_neg,
    MoveAlongXAxis_pos, MoveAlongXAxis_neg, MoveAlongZAxis_pos, MoveAlongZAxis_neg,
};
constexpr int kCameraMotionCount = 14;

// A camera position and rotation as the animation commands take them: position (plan x, eye
// height, plan y), rotation (tilt, heading, unused).
struct CameraVector {
    float x = 0, y = 0, z = 0;
};

class ICameraMoveManager : public fw::Object {
    FW_OBJECT(ICameraMoveManager, fw::Object)
public:
    virtual void beginMotion(CameraMotion motion, float intensity, fw::Object* owner, AccessorServices* accessor) = 0;
    virtual void endMotion(CameraMotion motion, fw::Object* owner, AccessorServices* accessor) = 0;
    virtual void documentWillClose(AccessorServices* accessor) = 0;
    virtual void appWillResignActive(AccessorServices* accessor) = 0;
};

class ICameraAnimationManager : public fw::Object {
    FW_OBJECT(ICameraAnimationManager, fw::Object)
public:
    virtual bool isAnimating() = 0;
    virtual void animateTo_rotateTo(CameraVector position, CameraVector rotation) = 0;
    virtual void animateToHeight_angle(float height, float tilt) = 0;
    virtual void animateToBirdPerspective() = 0;
    virtual void animateToHumanPerspective() = 0;
    virtual void animateToHumanPerspective_HeightOnly() = 0;
    virtual void animateToCenterOnScreen() = 0;
    virtual void focusSingleSelection(AccessorServices* accessor) = 0;
    virtual void focusSelectable(Selectable* item, AccessorServices* accessor) = 0;
    virtual void focusSelectedItems(const std::vector<fw::Ref<GraphicsBaseObject>>& items, AccessorServices* accessor) = 0;
    virtual void focusPoint_rotation_rotationX(CameraVector position, float heading, float tilt) = 0;
    virtual void flyAroundSelection(AccessorServices* accessor) = 0;
    virtual void flyAroundSelectable(Selectable* item, AccessorServices* accessor) = 0;
    virtual void cancelActiveAnimations_endSuspend(AccessorServices* accessor, bool endSuspend) = 0;
    virtual void documentWillClose(AccessorServices* accessor) = 0;
};

class ICameraTargetManager : public fw::Object {
    FW_OBJECT(ICameraTargetManager, fw::Object)
public:
    virtual void cameraRepDidChange() = 0;
    virtual void syncWithCameraRepImmediately() = 0;
    virtual void applyAndRefreshGLView(bool refresh) = 0;
    virtual void documentWillClose(AccessorServices* accessor) = 0;
};

struct ICameraServices {
    virtual ~ICameraServices() = default;
    // The managers of a camera for the accessor's document; null when they cannot be made.
    virtual fw::Ref<ICameraMoveManager> makeMoveManager(CameraRep* camera, AccessorServices* accessor) = 0;
    virtual fw::Ref<ICameraAnimationManager> makeAnimationManager(CameraRep* camera, AccessorServices* accessor) = 0;
    virtual fw::Ref<ICameraTargetManager> makeTargetManager(CameraRep* camera, AccessorServices* accessor) = 0;
    // The document's plan view: its zoom factor (1 without one) and the redraw of a plan area.
    virtual float planZoomFactor(CameraRep* camera) = 0;
    virtual void invalidatePlanRect(CameraRep* camera, fw::Rect rect) = 0;
    // The plan's drag modifiers widen the camera's redraw margin (0 none, 1 horizontal, 2 vertical).
    virtual int planDragModifier(CameraRep* camera) = 0;
    // Selects the storey that holds the eye height, when it is another one.
    virtual void selectFloorForCameraHeight(CameraRep* camera, float height) = 0;
    // Marks the camera's plan geometry changed in the current (or a temporary) accessor.
    virtual void cameraGeometryDidChange(CameraRep* camera) = 0;
    // False while the 3D view navigates in its focus mode.
    virtual bool cameraIsActive(CameraRep* camera) = 0;
    // The plan's key-driven camera moves stop.
    virtual void stopKeyMovingCamera(CameraRep* camera, AccessorServices* accessor) = 0;
    virtual void markDocumentChanged(CameraRep* camera) = 0;
    static ICameraServices& absent();
};
