#pragma once
// The document's one camera as an item of the plan: a box shown as a camera icon at a fixed screen
// size, holding the eye's plan position, heading, tilt and eye height as ordinary properties (so
// undo, the inspector and archiving treat them as any other). Every 3D navigation moves it; its
// target manager carries each change into the scene. It owns its move, animation and target
// managers, made at the first load through ICameraServices.

#include "Classes/Model/CameraManagers.h"
#include "Classes/Model/SelectableBox.h"
#include "Platform/Graphics/AffineTransform.h"

#include <memory>

struct CameraRepRefs {
    fw::Ref<ICameraMoveManager> moveManager;
    fw::Ref<ICameraAnimationManager> animationManager;
    fw::Ref<ICameraTargetManager> targetManager;
    bool syncWithTargetImmediately = true;
    bool didLoadFirstTime = false;
};

class CameraRep : public SelectableBox {
    FW_OBJECT(CameraRep, SelectableBox)
public:
    static constexpr float kMinHeight = 10, kMaxHeight = 2500;
    static constexpr float kMinRotationX = -90, kMaxRotationX = 90;

    bool standsForOtherItems() const override { return true; }

    CameraRep();
    ~CameraRep() override;

    // Made by the building: the layer is the building; the accessor's transaction takes the camera
    // (see AccessorServices::CameraRepWasRecreated) before the first values are set.
    CameraRep* initWithAccessor(AccessorServices* accessor);
    bool initWithCoder(fw::KeyedUnarchiver& coder) override;
    void addStandardProperties() override;
    // The icon size at zoom 1: the pixel size of the image "Camera".
    static fw::Size cameraImageSize();

    void documentDidLoadFirstTime_AccessorDoc(AccessorServices* accessor);
    void documentDidLoadFirstTime(AccessorServices* accessor) override;
    void documentDidLoadFromDisk(AccessorServices* accessor) override;
    void afterDecodingSetDocumentAndBuildingFromDocument(AccessorServices* accessor) override;
    void afterDecodingAddToScene(IDocumentScene*, AccessorServices*) override {}
    void removeFromDocument(AccessorServices*) override {}
    void prepareDelete() override {}
    void documentWillClose(AccessorServices* accessor);
    void appWillResignActive(AccessorServices* accessor);
    void stopMovingCamera(AccessorServices* accessor);

    CameraRepRefs* cameraRepRefs() const { return _cameraRepRefs.get(); }
    ICameraTargetManager* targetManager() const { return _cameraRepRefs ? _cameraRepRefs->targetManager.get() : nullptr; }
    ICameraMoveManager* moveManager() const { return _cameraRepRefs ? _cameraRepRefs->moveManager.get() : nullptr; }
    ICameraAnimationManager* animationManager() const
    {
        return _cameraRepRefs ? _cameraRepRefs->animationManager.get() : nullptr;
    }
    void applyCameraRepToScene();
    void beginSyncWithTargetImmediately();
    void endSyncWithTargetImmediately();
    bool syncWithTargetImmediately() const { return _cameraRepRefs && _cameraRepRefs->syncWithTargetImmediately; }
    QString unique() override { return QStringLiteral("CameraRep"); }
    bool isActive();

    // Camera values.
    fw::Size cameraSize();  // the stored size divided by the plan's zoom factor
    void setSize(fw::Size size);
    float cameraRotation() { return floatForPropertyKey("rotation"); }
    float rotationX() { return floatForPropertyKey("rotationX"); }
    float height() { return floatForPropertyKey("height"); }
    void setRotation(float degrees);
    void setRotationX(float degrees);
    void setHeight(float height);
    fw::Value valueForKeyPath(const QString& keyPath) override;
    void setValueForKeyPath(const fw::Value& value, const QString& keyPath) override;

    // Motion primitives (the move manager's ticks, the scroll wheel of walk and fly).
    void straveX(float d);
    void straveY(float d);
    void straveZ(float d);
    void moveAlongXAxis(float d);
    void moveAlongZAxis(float d);
    void rotateY(float d);
    void rotateX(float d);
    void applyMotion(CameraMotion motion, float d);

    // Continuous motions, handed to the move manager unchanged (plain entry points for the plan's
    // key moves and the navigation panels).
    void beginMotion(CameraMotion motion, float intensity, fw::Object* owner, AccessorServices* accessor);
    void endMotion(CameraMotion motion, fw::Object* owner, AccessorServices* accessor);
#define CAMERA_REP_MOTION(name)                                                                    \
    void begin##name(float v, fw::Object* owner, AccessorServices* a) { beginMotion(CameraMotion::name, v, owner, a); } \
    void end##name(fw::Object* owner, AccessorServices* a) { endMotion(CameraMotion::name, owner, a); }
    CAMERA_REP_MOTION(StraveX_pos) CAMERA_REP_MOTION(StraveX_neg) CAMERA_REP_MOTION(StraveY_pos)
    CAMERA_REP_MOTION(StraveY_neg) CAMERA_REP_MOTION(StraveZ_pos) CAMERA_REP_MOTION(StraveZ_neg)
    CAMERA_REP_MOTION(RotateX_pos) CAMERA_REP_MOTION(RotateX_neg) CAMERA_REP_MOTION(RotateY_pos)
    CAMERA_REP_MOTION(RotateY_neg) CAMERA_REP_MOTION(MoveAlongXAxis_pos) CAMERA_REP_MOTION(MoveAlongXAxis_neg)
    CAMERA_REP_MOTION(MoveAlongZAxis_pos) CAMERA_REP_MOTION(MoveAlongZAxis_neg)
#undef CAMERA_REP_MOTION

    // Animations, handed to the animation manager unchanged.
    bool isAnimating();
    void animateTo_rotateTo(CameraVector position, CameraVector rotation);
    void animateToHeight_angle(float height, float tilt);
    void animateToBirdPerspective();
    void animateToHumanPerspective();
    void animateToHumanPerspective_HeightOnly();
    void animateToCenterOnScreen();
    void focusSingleSelection(AccessorServices* accessor);
    void focusSelectable(Selectable* item, AccessorServices* accessor);
    void focusSelectedItems(const std::vector<fw::Ref<GraphicsBaseObject>>& items, AccessorServices* accessor);
    void focusPoint_rotation_rotationX(CameraVector position, float heading, float tilt);
    void flyAroundSelection(AccessorServices* accessor);
    void flyAroundSelectable(Selectable* item, AccessorServices* accessor);
    void cancelActiveAnimations_endSuspend(AccessorServices* accessor, bool endSuspend);

    // Plan geometry and editing.
    fw::Point centerPoint() override;
    fw::AffineTransform affineTransform(float zoomFactor);
    fw::Rect bounds(float zoomFactor) override;
    fw::Rect closeBounds() override;
    fw::Rect highlightBounds(float zoomFactor) override;
    ViewRegion boundsForViewFrameCheck(float zoomFactor) override;
    bool checkPointInObject(fw::Point point) override;
    bool checkObjectInRect(fw::Rect) override { return false; }
    std::vector<fw::Point> resizeHandlePositions(float) override { return {}; }
    std::vector<fw::Point> rotateHandlePositions(float zoomFactor) override;
    bool isBeingResized() const override { return false; }
    bool doGetWantsToBeProportional(int) override { return false; }
    SBRatio doGetDesiredRatio(int baseAxis) override;
    void translateAbout(fw::Point vector) override;
    void calculateSortLevel(AccessorServices* accessor) override;
    SortLevelInputs sortLevelInputs() const override { return SortLevelInputs::Class; }
    void beginMoveObject(AccessorServices* accessor) override;
    bool moveObjectTo(fw::Point newOrigin, fw::Point localCor, AccessorServices* accessor) override;
    void endMoveObject(AccessorServices* accessor) override;
    void beginRotateObject(AccessorServices* accessor) override;
    void endRotateObject(AccessorServices*) override {}
    void editDidBeginForKey(const QString& key, AccessorServices* accessor) override;
    fw::Size minimumFrameSize() override { return fw::Size(0, 0); }
    fw::Size maximumFrameSize() override { return fw::Size(10000, 10000); }
    SBDimension minimumBoxSize() override { return SBDimension{0, 0, 0}; }
    SBDimension maximumBoxSize() override { return SBDimension{10000, 10000, 10000}; }

    // The camera stays out of the 3D model.
    bool isWNCSelectable() override { return false; }
    bool selectableHasMeshes() override { return false; }
    bool hasObjects3D() override { return false; }
    void* firstObject3D() override { return nullptr; }
    std::vector<void*> allObjects3D() override { return {}; }
    bool keyPathHasEffectOnTransform3D(const QString&) override { return false; }
    bool keyPathHasEffectOnModel3D(const QString&) override { return false; }
    int configIDUseCount(const QString&) override { return 0; }
    std::vector<fw::Ref<Selectable>> influencedGaps() override { return {}; }
    std::vector<fw::Ref<Selectable>> dependenciesForDragging() override;
    fw::Ref<fw::Array> undoPropertiesDescsForKey(const QString&, AccessorServices*) override;

    // Inspector.
    fw::Ref<fw::Dictionary> uiPropertiesForKey(const QString& key) override;
    QStringList uiPropertiesSortOrder() override;
    void fieAdjustToChangeForKeyPath(const QString& keyPath, const fw::Value& value, fw::Object* target,
                                     AccessorServices* accessor);

private:
    void _cameraPreInit();
    void _putFloat(const QString& keyPath, float value);
    void _putPoint(fw::Point value);
    float _planMargin();
    std::unique_ptr<CameraRepRefs> _cameraRepRefs;
};
