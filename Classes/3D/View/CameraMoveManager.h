#pragma once
// Moves the document's camera continuously while keys are held or navigation areas pressed: each
// owner that begins a motion keeps its own intensity per motion, and a timer applies the sum of
// every owner's intensities to the camera 25 times a second, scaled by the time that passed.
// Owners are told apart by identity, so one owner's begin or end never stops another's motion.

#include "Classes/Model/CameraManagers.h"
#include "Platform/Core/Timer.h"

#include <array>
#include <vector>

class IModelDocument;

struct CMMDirections {
    std::array<float, kCameraMotionCount> intensities{};
    bool allZero() const;
};

class CameraMoveManager : public ICameraMoveManager {
    FW_OBJECT(CameraMoveManager, ICameraMoveManager)
public:
    // The factor of each motion: strafes and axis moves 12 (cm per tick), rotations 4 (degrees).
    static float motionFactor(CameraMotion motion);

    CameraMoveManager();
    ~CameraMoveManager() override;
    CameraMoveManager* initWithCameraRep(CameraRep* camera, IModelDocument* document);

    void beginMotion(CameraMotion motion, float intensity, fw::Object* owner, AccessorServices* accessor) override;
    void endMotion(CameraMotion motion, fw::Object* owner, AccessorServices* accessor) override;
    void documentWillClose(AccessorServices* accessor) override;
    void appWillResignActive(AccessorServices* accessor) override;
    void handleTimer(fw::Timer* timer);

    bool isMoving() const { return _timer != nullptr; }
    size_t ownerCount() const { return _directions.size(); }
    // The owner's intensity of a motion (0 without an entry).
    float intensity(fw::Object* owner, CameraMotion motion) const;

private:
    struct Entry {
        const fw::Object* owner;  // identity only, never dereferenced
        CMMDirections directions;
    };
    Entry* _entryForOwner(const fw::Object* owner, bool create);
    void _flushAllDirs() { _directions.clear(); }
    void _flushDirWithOwner(const fw::Object* owner);
    void _tryToSetupTimer();
    void _tryToReleaseTimer();
    void _setupTimer();
    void _releaseTimer();
    IModelDocument* _document = nullptr;  // not retained
    CameraRep* _cameraRep = nullptr;       // not retained
    std::vector<Entry> _directions;
    fw::Ref<fw::Timer> _timer;
    double _timeInterval = -1;
};
