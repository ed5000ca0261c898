/*
 * Moves the camera continuously while at least one owner holds a motion. beginMotion and endMotion
 * edit a table of intensities per owner, and the timer runs only while that table has a nonzero
 * value. Each tick sums the table over its owners and hands the totals to the camera, scaled by
 * elapsed time.
 */
#include "Classes/3D/View/CameraMoveManager.h"

#include "Classes/3D/View/CameraClock.h"
#include "Classes/Base/TimerUtils.h"
#include "Classes/Model/CameraRep.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"

#include <algorithm>

namespace {
void setupCameraMoveManager(fw::Class& c)
{
    c.addMethod("handleTimer:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<CameraMoveManager*>(o)->handleTimer(a.empty() ? nullptr : a[0].as<fw::Timer>());
        return fw::Value();
    });
}
}  // namespace
FW_DEFINE_CLASS_WITH(CameraMoveManager, ICameraMoveManager, fw::NotArchivable, setupCameraMoveManager)

bool CMMDirections::allZero() const
{
    // Exact comparison is enough, because endMotion stores a literal 0.
    return std::all_of(intensities.begin(), intensities.end(), [](float v) { return v == 0; });
}

float CameraMoveManager::motionFactor(CameraMotion motion)
{
    switch (motion) {
    case CameraMotion::RotateX_pos: case CameraMotion::RotateX_neg:
    case CameraMotion::RotateY_pos: case CameraMotion::RotateY_neg:
        return 4;
    default:
        return 12;
    }
}

CameraMoveManager::CameraMoveManager() = default;
CameraMoveManager::~CameraMoveManager() = default;

CameraMoveManager* CameraMoveManager::initWithCameraRep(CameraRep* camera, IModelDocument* document)
{
    const char* name = "-[CameraMoveManager initWithCameraRep:document:]";
    if (!camera)
        fw::logf("%s - %@ == NULL", name, "_cameraRep");
    if (!document)
        fw::logf("%s - %@ == NULL", name, "_document");
    _cameraRep = camera;
    _document = document;
    return this;
}

// The pointer refers into the vector, so adding or erasing an entry can invalidate it; use it at
// once.
CameraMoveManager::Entry* CameraMoveManager::_entryForOwner(const fw::Object* owner, bool create)
{
    for (Entry& e : _directions)
        if (e.owner == owner)
            return &e;
    if (!create)
        return nullptr;
    _directions.push_back(Entry{owner, {}});
    return &_directions.back();
}

void CameraMoveManager::_flushDirWithOwner(const fw::Object* owner)
{
    const auto it = std::find_if(_directions.begin(), _directions.end(), [&](const Entry& e) { return e.owner == owner; });
    if (it == _directions.end()) {
        fw::logf("%s - %@ == NULL ( %@ )", "-[CameraMoveManager(Entries) _flushDirWithOwner:]", "wrap",
                 owner ? owner->className() : QStringLiteral("nil"));
        return;
    }
    _directions.erase(it);
}

void CameraMoveManager::beginMotion(CameraMotion motion, float intensity, fw::Object* owner, AccessorServices*)
{
    const double s = fw::UserDefaults::standardUserDefaults().floatForKey(QStringLiteral("cameraSensitivity"));
    // Overwrites the owner's earlier value, so repeated key-downs don't add up. With a sensitivity
    // of 0.5, a strafe of intensity 1 is stored as 0.5 * 12 = 6, a rotation as 2.
    _entryForOwner(owner, true)->directions.intensities[size_t(motion)] = float(s * double(motionFactor(motion)) * double(intensity));
    _tryToSetupTimer();
}

void CameraMoveManager::endMotion(CameraMotion motion, fw::Object* owner, AccessorServices*)
{
    if (Entry* e = _entryForOwner(owner, false)) {
        e->directions.intensities[size_t(motion)] = 0;
        // The entry goes only when its last motion ends; e must not be used after the flush.
        if (e->directions.allZero())
            _flushDirWithOwner(owner);
    }
    // An owner that moves nothing ends nothing, and the others keep moving: the arrow keys end
    // every direction not held, begun or not, at each key up and selection change.
    _tryToReleaseTimer();
}

float CameraMoveManager::intensity(fw::Object* owner, CameraMotion motion) const
{
    for (const Entry& e : _directions)
        if (e.owner == owner)
            return e.directions.intensities[size_t(motion)];
    return 0;
}

void CameraMoveManager::documentWillClose(AccessorServices*)
{
    if (_timer)
        _releaseTimer();
}

void CameraMoveManager::appWillResignActive(AccessorServices*)
{
    // Flushing comes first, because the timer is released only when nothing in the table moves.
    _flushAllDirs();
    _tryToReleaseTimer();
}

void CameraMoveManager::_tryToSetupTimer()
{
    // A motion begun with intensity 0 gets an entry but starts no timer.
    const bool moving = std::any_of(_directions.begin(), _directions.end(), [](const Entry& e) { return !e.directions.allZero(); });
    if (moving && !_timer)
        _setupTimer();
}

void CameraMoveManager::_tryToReleaseTimer()
{
    // Also true for an empty table, which is how the timer stops after the last owner is flushed.
    const bool still = std::all_of(_directions.begin(), _directions.end(), [](const Entry& e) { return e.directions.allZero(); });
    if (still && _timer)
        _releaseTimer();
}

void CameraMoveManager::_setupTimer()
{
    _timeInterval = -1;
    _timer = TimerUtils::retainedTimerWithInterval(25, this, className());
}

void CameraMoveManager::_releaseTimer()
{
    _timeInterval = -1;
    TimerUtils::releaseTimer(&_timer, className());
}

void CameraMoveManager::handleTimer(fw::Timer*)
{
    if (!_timer)
        return;
    const double now = CameraClock::now();
    // Scales the motion to the time passed: 0.04 s gives 1 and a late tick after 0.08 s gives 2,
    // so speed doesn't depend on timer accuracy. The first tick counts as one full interval.
    const float f = _timeInterval == -1 ? 1.0f : float((now - _timeInterval) * 25.0);
    _timeInterval = now;
    if (_directions.empty() || !_cameraRep)
        return;
    float sums[7] = {};
    // Neighbouring enum values 2k and 2k + 1 share a sum, so this relies on the order of
    // CameraMotion. Signs are taken as stored, with none flipped for a _neg motion: 6 and -6
    // cancel out, and the axis is then skipped below.
    for (const Entry& e : _directions)
        for (int i = 0; i < kCameraMotionCount; ++i)
            sums[i / 2] += e.directions.intensities[size_t(i)];
    // In this order: X, Y, Z strafe, X and Y rotation, X and Z axis moves.
    static constexpr CameraMotion axis[7] = {CameraMotion::StraveX_pos, CameraMotion::StraveY_pos, CameraMotion::StraveZ_pos,
                                             CameraMotion::RotateX_pos, CameraMotion::RotateY_pos,
                                             CameraMotion::MoveAlongXAxis_pos, CameraMotion::MoveAlongZAxis_pos};
    for (int i = 0; i < 7; ++i)
        if (sums[i] != 0)
            _cameraRep->applyMotion(axis[i], sums[i] * f);
}
