/*
 * Moves a displayed camera position towards the real camera in timed steps and writes it to the
 * scene graph. cameraRepDidChange compares the two and creates or redirects a target for a
 * component that differs, then starts the timer; progressCamera lets the targets step the position
 * and drops those that have arrived. The first tick that finds no target stops the timer.
 * syncWithCameraRepImmediately skips the glide. initWithCameraRep must run first, because it
 * creates the position that the other methods use.
 */
#include "Classes/3D/View/CameraTargetManager.h"

#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/View/CameraClock.h"
#include "Classes/Base/TimerUtils.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Model/IDocumentScene.h"
#include "Classes/Model/IModelDocument.h"
#include "Platform/Core/Log.h"

#include <cmath>

namespace {
void setupCameraTargetManager(fw::Class& c)
{
    // Makes handleTimer callable by its selector name; a call without arguments passes null, which
    // is harmless because the timer argument is not read.
    c.addMethod("handleTimer:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<CameraTargetManager*>(o)->handleTimer(a.empty() ? nullptr : a[0].as<fw::Timer>());
        return fw::Value();
    });
}
}  // namespace
FW_DEFINE_CLASS_WITH(CameraTargetManager, ICameraTargetManager, fw::NotArchivable, setupCameraTargetManager)

CameraPosition::CameraPosition(CameraRep* camera)
{
    // Without a camera the fields keep their zero defaults, so the manager can still be set up.
    if (!camera) {
        fw::logf("%s - %@ == NULL", "CameraPosition", "fpCameraRep");
        return;
    }
    center = camera->centerPoint();
    rotation = camera->cameraRotation();
    rotationX = camera->rotationX();
    height = camera->height();
}

pilTransform3D<float> CameraTransformFor(fw::Point center, float height, float heading, float tilt)
{
    // The plan's y becomes the scene's z. At heading 0 the camera looks towards negative z, at
    // heading 90 towards positive x, since the view runs along the negative zAxis.
    const float psi = heading * float(M_PI / 180.0), theta = tilt * float(M_PI / 180.0);
    const float cp = std::cos(psi), sp = std::sin(psi), ct = std::cos(theta), st = std::sin(theta);
    pilTransform3D<float> t;
    t.xAxis = {cp, 0, sp};
    t.yAxis = {-st * sp, ct, st * cp};
    t.zAxis = {-sp * ct, -st, cp * ct};
    t.translation = {float(center.x), height, float(center.y)};
    return t;
}

namespace {
// The step shared by the four targets: arrive below 0.01 or when the step covers the distance.
bool targetStep(float distance, float factor, float* step)
{
    // Written as a negation so that a NaN distance also counts as arrived and cannot keep the
    // timer running.
    if (!(distance >= 0.01f))
        return true;
    *step = 0.2f * distance * factor;
    // At factor 1 a distance of 100 gives a step of 20. A late tick with a factor above 5 would
    // overshoot, so it counts as arrival instead.
    return distance <= *step;
}

class CameraCenterTarget final : public ICameraTarget {
public:
    // The camera must not be null here; cameraRepDidChange checks it before creating a target.
    explicit CameraCenterTarget(CameraRep* c) { resetWithCameraRep(c); }
    void resetWithCameraRep(CameraRep* c) override { _targetCenter = c->centerPoint(); }
    bool applyToPositionDidFinish(CameraPosition& p, float f) override
    {
        const double dx = _targetCenter.x - p.center.x, dy = _targetCenter.y - p.center.y;
        const float d = float(std::sqrt(dx * dx + dy * dy));
        float s = 0;
        // Arrival copies the exact target, so the next comparison with the camera finds no
        // difference left from rounding.
        if (targetStep(d, f, &s)) {
            p.center = _targetCenter;
            return true;
        }
        // Both coordinates move along the straight line: from (0, 0) to (30, 40) the distance is
        // 50 and the step 10, giving (6, 8). The distance is at least 0.01 here, so the division
        // is sound.
        p.center = fw::Point(p.center.x + dx / d * s, p.center.y + dy / d * s);
        return false;
    }

private:
    fw::Point _targetCenter;
};

// Height and tilt: a straight distance.
class CameraLinearTarget final : public ICameraTarget {
public:
    // The member pointers choose the position's field and the camera's getter, which lets one
    // class serve height and tilt. They are set before the reset, which already reads through
    // _read.
    CameraLinearTarget(CameraRep* c, float CameraPosition::*field, float (CameraRep::*read)())
        : _field(field), _read(read)
    {
        resetWithCameraRep(c);
    }
    void resetWithCameraRep(CameraRep* c) override { _target = (c->*_read)(); }
    bool applyToPositionDidFinish(CameraPosition& p, float f) override
    {
        float& v = p.*_field;
        const float d = std::fabs(_target - v);
        float s = 0;
        if (targetStep(d, f, &s)) {
            v = _target;
            return true;
        }
        v += _target > v ? s : -s;
        return false;
    }

private:
    float CameraPosition::*_field;
    float (CameraRep::*_read)();
    float _target = 0;
};

float wrap360(float r)
{
    // fmod keeps the sign of its argument, so a negative remainder needs a full turn added: -30
    // becomes 330.
    r = std::fmod(r, 360.0f);
    return r < 0 ? r + 360.0f : r;
}

// The heading: the shorter way round the circle, not wrapped until it arrives.
class CameraRotationYTarget final : public ICameraTarget {
public:
    explicit CameraRotationYTarget(CameraRep* c) { resetWithCameraRep(c); }
    void resetWithCameraRep(CameraRep* c) override { _targetRotationY = c->cameraRotation(); }
    bool applyToPositionDidFinish(CameraPosition& p, float f) override
    {
        // From 350 to 10 the way down is 340 and the way up 20, so the heading climbs by 4 to 354.
        // It may pass 360 on the way, which the wrapping here and the sine and cosine tolerate. At
        // exactly 180 it turns down.
        const float down = wrap360(p.rotation - _targetRotationY), up = wrap360(_targetRotationY - p.rotation);
        const float d = std::min(down, up);
        float s = 0;
        if (targetStep(d, f, &s)) {
            p.rotation = _targetRotationY;
            return true;
        }
        p.rotation += down > 180 ? s : -s;
        return false;
    }

private:
    float _targetRotationY = 0;
};

// Exact comparison is enough, because an arriving target copies the camera's value unchanged.
bool differs(float a, float b) { return !(a == b); }
}  // namespace

CameraTargetManager::CameraTargetManager() = default;
CameraTargetManager::~CameraTargetManager() = default;

CameraTargetManager* CameraTargetManager::initWithCameraRep(CameraRep* camera, IModelDocument* document)
{
    const char* name = "-[CameraTargetManager initWithCameraRep:document:]";
    if (!document)
        fw::logf("%s - %@ == NULL", name, "_document");
    if (!camera)
        fw::logf("%s - %@ == NULL", name, "_cameraRep");
    _document = document;
    _cameraRep = camera;
    // Starting from the camera's own values means there is nothing to glide to until the camera
    // changes.
    _cameraPosition = std::make_unique<CameraPosition>(camera);
    return this;
}

void CameraTargetManager::cameraRepDidChange()
{
    if (!_cameraRep)
        return;
    CameraPosition& p = *_cameraPosition;
    const fw::Point c = _cameraRep->centerPoint();
    // A target already under way is redirected, not restarted: the displayed position carries on
    // from where it is. The other three components follow the same pattern.
    if (!(c == p.center)) {
        if (_centerTarget)
            _centerTarget->resetWithCameraRep(_cameraRep);
        else
            _centerTarget = std::make_unique<CameraCenterTarget>(_cameraRep);
    }
    if (differs(_cameraRep->height(), p.height)) {
        if (_heightTarget)
            _heightTarget->resetWithCameraRep(_cameraRep);
        else
            _heightTarget = std::make_unique<CameraLinearTarget>(_cameraRep, &CameraPosition::height, &CameraRep::height);
    }
    if (differs(_cameraRep->cameraRotation(), p.rotation)) {
        if (_rotationYTarget)
            _rotationYTarget->resetWithCameraRep(_cameraRep);
        else
            _rotationYTarget = std::make_unique<CameraRotationYTarget>(_cameraRep);
    }
    if (differs(_cameraRep->rotationX(), p.rotationX)) {
        if (_rotationXTarget)
            _rotationXTarget->resetWithCameraRep(_cameraRep);
        else
            _rotationXTarget =
                std::make_unique<CameraLinearTarget>(_cameraRep, &CameraPosition::rotationX, &CameraRep::rotationX);
    }
    // A running timer is left alone, because a restart would forget the time of the last tick.
    if (hasTargets() && !_timer)
        _setupTimer();
}

void CameraTargetManager::syncWithCameraRepImmediately()
{
    // The timer stops first and the targets go last, so nothing remains that could pull the
    // position away from the camera again.
    if (_timer)
        _releaseTimer();
    if (_cameraRep)
        *_cameraPosition = CameraPosition(_cameraRep);
    _applyPositionToScene();
    _centerTarget.reset();
    _rotationYTarget.reset();
    _rotationXTarget.reset();
    _heightTarget.reset();
}

void CameraTargetManager::progressCamera()
{
    const double now = CameraClock::now();
    // The first tick has no predecessor and counts as one nominal step. After that 0.02 s gives 1
    // and 0.04 s gives 2, so a delayed tick covers 40 percent of the way instead of 20.
    const float f = _timeInterval == -1 ? 1.0f : float((now - _timeInterval) * 50.0);
    _timeInterval = now;
    if (!hasTargets()) {
        if (_timer)
            _releaseTimer();
        return;
    }
    // Each target changes its own component, so their order does not matter and one may finish
    // while others continue.
    for (auto* target : {&_centerTarget, &_rotationYTarget, &_rotationXTarget, &_heightTarget})
        if (*target && (*target)->applyToPositionDidFinish(*_cameraPosition, f))
            target->reset();
    _applyPositionToScene();
}

void CameraTargetManager::handleTimer(fw::Timer*)
{
    // A tick that still comes in after the release must not move the camera.
    if (_timer)
        progressCamera();
}

void CameraTargetManager::documentWillClose(AccessorServices*)
{
    // Only the ticking ends; the position and any unfinished targets are kept.
    if (_timer)
        _releaseTimer();
}

void CameraTargetManager::_setupTimer()
{
    // -1 marks that no tick has happened yet, so the idle time before this glide does not enter
    // the first step.
    _timeInterval = -1;
    _timer = TimerUtils::retainedTimerWithInterval(50, this, className());
}

void CameraTargetManager::_releaseTimer()
{
    _timeInterval = -1;
    // The field's address is handed over because a null _timer is what the other methods read as
    // no glide running.
    TimerUtils::releaseTimer(&_timer, className());
}

void CameraTargetManager::_applyPositionToScene()
{
    // The scene is looked up at each call, not stored. While it or its graph is missing, the
    // position still advances and is simply not shown.
    IDocumentScene* scene = _document ? _document->scene() : nullptr;
    SceneNode* graph = scene ? scene->sceneNode() : nullptr;
    if (!graph)
        return;
    const CameraPosition& p = *_cameraPosition;
    graph->SetCameraTransform(CameraTransformFor(p.center, p.height, p.rotation, p.rotationX));
}
