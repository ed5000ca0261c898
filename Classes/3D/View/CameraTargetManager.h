#pragma once
// Carries the document's camera into its scene: the scene shows a position a step behind the
// camera representation and glides towards it 50 times a second, each tick a fifth of the
// remaining way per nominal tick, component by component (centre, heading the short way round,
// tilt, height). The only road by which the camera reaches the scene graph.

#include "Classes/Base/pilTransform3D.h"
#include "Classes/Model/CameraManagers.h"
#include "Platform/Core/Timer.h"

#include <memory>

class IModelDocument;

struct CameraPosition {
    fw::Point center;
    float rotation = 0;   // heading, degrees
    float rotationX = 0;  // tilt, degrees
    float height = 0;
    CameraPosition() = default;
    explicit CameraPosition(CameraRep* camera);
};

// The camera node's transform for a plan centre, eye height, heading and tilt: it stands at
// (x, height, y) and looks along its −Z axis; a positive tilt looks up.
pilTransform3D<float> CameraTransformFor(fw::Point center, float height, float heading, float tilt);

class ICameraTarget {
public:
    virtual ~ICameraTarget() = default;
    virtual void resetWithCameraRep(CameraRep* camera) = 0;
    // One step of the position's component; true when it has arrived.
    virtual bool applyToPositionDidFinish(CameraPosition& position, float durationFactor) = 0;
};

class CameraTargetManager : public ICameraTargetManager {
    FW_OBJECT(CameraTargetManager, ICameraTargetManager)
public:
    CameraTargetManager();
    ~CameraTargetManager() override;
    CameraTargetManager* initWithCameraRep(CameraRep* camera, IModelDocument* document);

    void cameraRepDidChange() override;
    void syncWithCameraRepImmediately() override;
    void applyAndRefreshGLView(bool) override { syncWithCameraRepImmediately(); }
    void documentWillClose(AccessorServices* accessor) override;
    void progressCamera();
    void handleTimer(fw::Timer* timer);

    const CameraPosition& cameraPosition() const { return *_cameraPosition; }
    bool isGliding() const { return _timer != nullptr; }
    bool hasTargets() const { return _centerTarget || _rotationYTarget || _rotationXTarget || _heightTarget; }

private:
    void _setupTimer();
    void _releaseTimer();
    void _applyPositionToScene();
    IModelDocument* _document = nullptr;  // not retained
    CameraRep* _cameraRep = nullptr;       // not retained: the camera owns the manager
    std::unique_ptr<CameraPosition> _cameraPosition;
    std::unique_ptr<ICameraTarget> _centerTarget, _rotationYTarget, _rotationXTarget, _heightTarget;
    fw::Ref<fw::Timer> _timer;
    double _timeInterval = -1;
};
