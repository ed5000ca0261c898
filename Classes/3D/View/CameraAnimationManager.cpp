/*
 * Computes camera places and writes them straight to the camera rep, and runs a timed flight
 * around a point. Perspective and focus commands derive a position, heading and tilt and apply
 * them in one go. A flight first stores its centre and starting angle, then each timer tick
 * advances the angle until it reaches 360. The floor view's resize freeze begins with the flight
 * and ends when the circle is complete, or on a cancel that asks for it. Heights are measured from
 * the selected floor's base, or from 0 without one.
 */
#include "Classes/3D/View/CameraAnimationManager.h"

#include "Classes/3D/View/CameraClock.h"
#include "Classes/Base/GeometryFunctions.h"
#include "Classes/Base/TimerUtils.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/ModelSeams.h"
#include "Classes/Model/GraphicsView.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/SFMarker.h"
#include "Platform/Core/Log.h"

#include <cmath>
#include <limits>

namespace {
// Registers the tick handler by name on the class. An empty argument list becomes a null timer,
// which is harmless because handleTimer doesn't read its argument.
void setupCameraAnimationManager(fw::Class& c)
{
    c.addMethod("handleTimer:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<CameraAnimationManager*>(o)->handleTimer(a.empty() ? nullptr : a[0].as<fw::Timer>());
        return fw::Value();
    });
}

// Multiplying by this turns radians into degrees; dividing by it turns degrees back into radians.
constexpr double kAnimDeg = 180.0 / M_PI;

// Brings an angle into one turn by repeated steps, so -90 becomes 270 and 720 becomes 0.
float animWrap360(float a)
{
    while (a >= 360)
        a -= 360;
    while (a < 0)
        a += 360;
    return a;
}

// Returns the vector's angle to the horizontal plane in degrees, negative when it points down and
// 0 when y is 0.
float pitchAngleOfVector(float x, float y, float z)
{
    // The length is never negative, so the else branch serves the vertical vector: for (0, -100,
    // 0) the quotient is hugely negative, atan gives about -90, adding 180 gives 90, and the sign
    // of y makes it -90.
    const float l = std::sqrt(x * x + z * z);
    double a;
    if (l > 0)
        a = std::atan(std::fabs(y) / std::max(l, 0.00001f)) * kAnimDeg;
    else
        a = std::atan(std::fabs(y) / std::min(l, -0.00001f)) * kAnimDeg + 180.0;
    const float w = animWrap360(float(a));
    const float m = std::min(w, animWrap360(-w));
    return y > 0 ? m : y < 0 ? -m : 0.0f;
}

Floor* selectedFloorOf(IModelDocument* document)
{
    Building* b = document ? document->building() : nullptr;
    return b ? b->selectedFloor() : nullptr;
}
}  // namespace
FW_DEFINE_CLASS_WITH(CameraAnimationManager, ICameraAnimationManager, fw::NotArchivable, setupCameraAnimationManager)

CameraBox CameraBoxForItem(Selectable* item, AccessorServices* accessor)
{
    // A null item gives a zero-size box at the origin, which cameraLookAtForAABB would accept as
    // valid, so callers rule out null first.
    if (!item)
        return CameraBox{0, 0, 0, 0, 0, 0};
    if (auto* furniture = dynamic_cast<Furniture*>(item)) {
        const AABB b = furniture->calculateAABB(accessor);
        return CameraBox{b.minX, b.minY, b.minZ, b.maxX, b.maxY, b.maxZ};
    }
    const fw::Rect r = item->closeBounds();
    Floor* floor = item->floor();
    const float base = floor ? floor->stackHeightStart() : 0;
    // An item without a floor stands from 0 to 250. On a floor starting at 300 with size 280 the
    // box runs from 300 to 580.
    const float top = base + (floor ? floor->stackHeightSize() : 250);
    return CameraBox{float(r.origin.x), base, float(r.origin.y), float(r.origin.x + r.size.width), top,
                     float(r.origin.y + r.size.height)};
}

CameraAnimationManager::CameraAnimationManager() = default;
CameraAnimationManager::~CameraAnimationManager() = default;

CameraAnimationManager* CameraAnimationManager::initWithCameraRep(CameraRep* camera, IModelDocument* document)
{
    _cameraRep = camera;
    _document = document;
    return this;
}

// The position's x and z become the plan point and its y the height. The rotation's y is the
// heading and its x the tilt; its z is not used.
void CameraAnimationManager::animateTo_rotateTo(CameraVector position, CameraVector rotation)
{
    if (!_cameraRep)
        return;
    _cameraRep->setCenter(fw::Point(position.x, position.z));
    _cameraRep->setHeight(position.y);
    _cameraRep->setRotation(rotation.y);
    _cameraRep->setRotationX(rotation.x);
}

// Changes height and tilt only, by passing the current centre and heading back in.
void CameraAnimationManager::animateToHeight_angle(float height, float tilt)
{
    if (!_cameraRep)
        return;
    const fw::Point c = _cameraRep->centerPoint();
    animateTo_rotateTo(CameraVector{float(c.x), height, float(c.y)}, CameraVector{tilt, _cameraRep->cameraRotation(), 0});
}

float CameraAnimationManager::_selectedFloorBase()
{
    Floor* f = selectedFloorOf(_document);
    return f ? f->stackHeightStart() : 0;
}

// With a floor base of 300 the eye goes to 1100, tilted 75 degrees down.
void CameraAnimationManager::animateToBirdPerspective() { animateToHeight_angle(_selectedFloorBase() + 800, -75); }
void CameraAnimationManager::animateToHumanPerspective() { animateToHeight_angle(_selectedFloorBase() + 150, -8); }
void CameraAnimationManager::animateToHumanPerspective_HeightOnly()
{
    // The test is needed here although the callee has one, because rotationX() is read before the
    // call is made.
    if (_cameraRep)
        animateToHeight_angle(_selectedFloorBase() + 150, _cameraRep->rotationX());
}

// Linear and not clamped: 150 gives 140 / 2490 * -90, about -5.1 degrees, and heights above 2500
// go beyond -90.
float CameraAnimationManager::cameraHeightToHeadingDegrees(float height)
{
    return float((height - 10.0f) / 2490.0f * (-M_PI / 2) * kAnimDeg);
}

void CameraAnimationManager::animateToCenterOnScreen()
{
    auto* view = _document ? _document->floorView() : nullptr;
    const fw::Point c = view ? view->cameraOverviewCenter() : fw::Point();
    const float h = _selectedFloorBase() + 150;
    animateTo_rotateTo(CameraVector{float(c.x), h, float(c.y)}, CameraVector{-8, cameraHeightToHeadingDegrees(h), 0});
}

// Keeps the eye on the side of the box where it already is, and turns it towards the box's centre.
// On failure it returns false and leaves out untouched, so callers apply the result only on true.
bool CameraAnimationManager::cameraLookAtForAABB(const CameraBox& box, fw::Point eye, float eyeHeight, float floorBase,
                                                 CameraLookAt* out)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Catches the inverted infinite box that unitedBox returns when nothing was merged into it.
    if (box.minX >= inf || box.maxX <= -inf || box.minY >= inf || box.maxY <= -inf || box.minZ >= inf || box.maxZ <= -inf) {
        fw::logf("%s - %@", "_cameraLookAt_GetForAABB", "invalid aabb");
        return false;
    }
    const float cx = (box.minX + box.maxX) / 2, cy = (box.minY + box.maxY) / 2, cz = (box.minZ + box.maxZ) / 2;
    const float vx = float(eye.x) - cx, vy = eyeHeight - cy, vz = float(eye.y) - cz;
    const float len2 = vx * vx + vy * vy + vz * vz;
    float dx = 0, dz = 0;
    // A squared length of 1 means the vector is already normalized. At 0 the eye sits exactly at
    // the box's centre, so the direction stays zero and the new eye place is directly above or
    // below that centre.
    if (len2 == 1) {
        dx = vx;
        dz = vz;
    } else if (len2 != 0) {
        const float len = std::sqrt(len2);
        // Divides by the full 3D length, so a higher eye ends up closer in plan: with an offset of
        // (300, 400, 0), dx is 0.6 and a radius of 500 moves the eye 300 sideways.
        dx = vx / len;
        dz = vz / len;
    }
    const float wx = box.maxX - box.minX, wz = box.maxZ - box.minZ;
    // A 300 by 400 footprint gives 500; one of 30 by 40 gives 50, raised to 120.
    const float r = std::clamp(std::sqrt(wx * wx + wz * wz), 120.0f, 1200.0f);
    const float nx = cx + dx * r, nz = cz + dz * r;
    // For a floor base of 300, an eye at 250 is raised to 310, one at 400 stays, and one at 900
    // drops to 500.
    const float h = eyeHeight < floorBase + 10 ? floorBase + 10 : std::min(eyeHeight, floorBase + 200);
    const float ux = cx - nx, uy = cy - h, uz = cz - nz;
    out->position = CameraVector{nx, h, nz};
    // The 90 converts a direction angle into the camera's heading. An eye on the positive x side
    // looks along (-500, 0), direction 180, heading 270, the same heading getCameraRepCenter gives
    // for angle 0.
    out->heading = animWrap360(directionAngle(ux, uz) + 90);
    out->tilt = pitchAngleOfVector(ux, uy, uz);
    return true;
}

// Acts only when exactly one object is selected. If that object is not a Selectable, the cast
// yields null and focusSelectable logs it.
void CameraAnimationManager::focusSingleSelection(AccessorServices* accessor)
{
    const auto selection = accessor ? accessor->newSelection() : std::vector<fw::Ref<GraphicsBaseObject>>();
    if (selection.size() == 1)
        focusSelectable(dynamic_cast<Selectable*>(selection.front().get()), accessor);
}

void CameraAnimationManager::focusSelectable(Selectable* item, AccessorServices* accessor)
{
    const char* name = "-[CameraAnimationManager focusSelectable:accessor:]";
    if (!item) {
        fw::logf("%s - %@ == NULL", name, "pSelectable");
        return;
    }
    if (!_cameraRep)
        return;
    CameraLookAt l;
    if (cameraLookAtForAABB(CameraBoxForItem(item, accessor), _cameraRep->centerPoint(), _cameraRep->height(),
                            _selectedFloorBase(), &l))
        focusPoint_rotation_rotationX(l.position, l.heading, l.tilt);
    else
        fw::logf("%s - %@ : %@", name, "unable to focus selectable", item->className());
}

namespace {
// Starts inverted, with minima at +infinity and maxima at -infinity, so the first box replaces all
// six values. Objects that are not Selectable are skipped.
CameraBox unitedBox(const std::vector<fw::Ref<GraphicsBaseObject>>& items, AccessorServices* accessor)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    CameraBox u{inf, inf, inf, -inf, -inf, -inf};
    for (const auto& i : items)
        if (auto* s = dynamic_cast<Selectable*>(i.get())) {
            const CameraBox b = CameraBoxForItem(s, accessor);
            u = CameraBox{std::min(u.minX, b.minX), std::min(u.minY, b.minY), std::min(u.minZ, b.minZ),
                          std::max(u.maxX, b.maxX), std::max(u.maxY, b.maxY), std::max(u.maxZ, b.maxZ)};
        }
    return u;
}
}  // namespace

void CameraAnimationManager::focusSelectedItems(const std::vector<fw::Ref<GraphicsBaseObject>>& items,
                                                AccessorServices* accessor)
{
    if (items.empty() || !_cameraRep)
        return;
    CameraLookAt l;
    if (cameraLookAtForAABB(unitedBox(items, accessor), _cameraRep->centerPoint(), _cameraRep->height(),
                            _selectedFloorBase(), &l))
        focusPoint_rotation_rotationX(l.position, l.heading, l.tilt);
    else
        fw::logf("%s - %@", "-[CameraAnimationManager focusSelectedItems:accessor:]", "unable to focus selectables");
}

void CameraAnimationManager::focusPoint_rotation_rotationX(CameraVector position, float heading, float tilt)
{
    animateTo_rotateTo(position, CameraVector{tilt, heading, 0});
}

// Uses the camera without a null test, so callers must check _cameraRep first.
void CameraAnimationManager::_setCamera(const CameraLookAt& l)
{
    _cameraRep->setCenter(fw::Point(l.position.x, l.position.z));
    _cameraRep->setHeight(l.position.y);
    _cameraRep->setRotation(l.heading);
    _cameraRep->setRotationX(l.tilt);
}

void CameraAnimationManager::flyAroundSelection(AccessorServices* accessor)
{
    if (!_cameraRep || !accessor)
        return;
    const auto selection = accessor->newSelection();
    CameraLookAt l;
    if (cameraLookAtForAABB(unitedBox(selection, accessor), _cameraRep->centerPoint(), _cameraRep->height(),
                            _selectedFloorBase(), &l))
        _setCamera(l);
    else
        fw::logf("%s - %@", "-[CameraAnimationManager flyAroundSelection:]", "unable to focus selectables");
    // Must follow _setCamera, since the flight takes its starting angle from the camera's place.
    // If no view could be computed, it starts from where the camera already is.
    _flyAroundPt(fw::Seam<IPlanFloors>::get().closeBoundsCenterForItems(selection), accessor);
}

void CameraAnimationManager::flyAroundSelectable(Selectable* item, AccessorServices* accessor)
{
    if (!_cameraRep || !item)
        return;
    CameraLookAt l;
    if (cameraLookAtForAABB(CameraBoxForItem(item, accessor), _cameraRep->centerPoint(), _cameraRep->height(),
                            _selectedFloorBase(), &l))
        _setCamera(l);
    else
        fw::logf("%s - %@ : %@", "-[CameraAnimationManager flyAroundSelectable:accessor:]", "unable to focus selectable",
                 item->className());
    _flyAroundPt(item->centerPoint(), accessor);
}

// Needs a non-null camera. Calling it during a flight restarts the circle around the new centre
// but keeps the running timer and its last tick time.
void CameraAnimationManager::_flyAroundPt(fw::Point center, AccessorServices* accessor)
{
    _startAnimationCenter = center;
    const fw::Point c = _cameraRep->centerPoint();
    _startAnimationAngle = directionAngle(float(c.x - center.x), float(c.y - center.y));
    // Zero or more marks a flight in progress; -1 means none.
    _currentAnimationAngle = 0;
    _beginAnimationSuspend();
    if (!_timer)
        _setupTimer(accessor);
}

// Handles the quadrants that atan alone can't tell apart. For x = 0 the else branch applies: z = 5
// gives -90 + 180 = 90, and z = -5 gives 90 - 180 = -90, wrapped to 270.
float CameraAnimationManager::directionAngle(float x, float z)
{
    double a;
    if (x > 0)
        a = std::atan(z / std::max(x, 0.00001f)) * kAnimDeg;
    else
        a = std::atan(z / std::min(x, -0.00001f)) * kAnimDeg + (z >= 0 ? 180.0 : -180.0);
    return animWrap360(float(a));
}

void CameraAnimationManager::getCameraRepCenter(fw::Point* center, float* heading, fw::Point startCenter,
                                                float startAngle, float angleDelta, float distance)
{
    // Starting at 0 with a delta of 90 and a distance of 100, the point lies 100 further along
    // plan y and the heading is 0.
    const float f = animWrap360(startAngle + angleDelta);
    const double r = f / kAnimDeg;
    *center = fw::Point(startCenter.x + distance * std::cos(r), startCenter.y + distance * std::sin(r));
    *heading = animWrap360(f - 90);
}

// Stops the ticks before lifting the freeze. With endSuspend false the view stays frozen, leaving
// the caller to end it.
void CameraAnimationManager::cancelActiveAnimations_endSuspend(AccessorServices* accessor, bool endSuspend)
{
    if (_timer)
        _releaseTimer(accessor);
    if (endSuspend)
        _endAnimationSuspend(accessor);
}

void CameraAnimationManager::documentWillClose(AccessorServices* accessor)
{
    if (_timer)
        _releaseTimer(accessor);
}

void CameraAnimationManager::handleTimer(fw::Timer*)
{
    // A tick that arrives after the timer was released does nothing.
    if (!_timer)
        return;
    // Uses the current accessor if there is one; otherwise it makes one that lives only for this
    // tick.
    if (AccessorServices* current = AccessorServices::GetCurrentAccessor()) {
        _handleTimer(current);
        return;
    }
    std::unique_ptr<AccessorServices> own =
        AccessorServices::makeDocumentAccessor(_document ? _document->myDocument() : nullptr, 36, true);
    _handleTimer(own.get());
}

void CameraAnimationManager::_handleTimer(AccessorServices* accessor)
{
    const double now = CameraClock::now();
    // The first tick has no earlier time and takes a fixed 1.8 degrees. Later steps follow elapsed
    // time, 0.02 s giving 1.8 and 0.1 s giving 9, so a full circle takes about four seconds even
    // when ticks are late.
    const float step = _timeInterval == -1 ? 1.8f : float((now - _timeInterval) * 50.0 * 1.8);
    _timeInterval = now;
    if (_currentAnimationAngle >= 0) {
        _currentAnimationAngle += step;
        // Capping makes the end test below exact: 358 plus 9 becomes 360.
        if (_currentAnimationAngle > 360)
            _currentAnimationAngle = 360;
    }
    if (!_cameraRep)
        return;
    const fw::Point c = _cameraRep->centerPoint();
    // Measured afresh at each tick, so if other code changes the camera's distance during the
    // flight, the circle continues at the new radius.
    const float distance = float(std::hypot(c.x - _startAnimationCenter.x, c.y - _startAnimationCenter.y));
    fw::Point p;
    float heading = 0;
    getCameraRepCenter(&p, &heading, _startAnimationCenter, _startAnimationAngle, _currentAnimationAngle, distance);
    // The tick that reaches 360 writes no position and goes on to the teardown.
    if (_currentAnimationAngle < 360) {
        _cameraRep->setCenter(p);
        _cameraRep->setRotation(heading);
        return;
    }
    if (_timer)
        _releaseTimer(accessor);
    _startAnimationCenter = fw::Point();
    _startAnimationAngle = 0;
    _currentAnimationAngle = -1;
    _endAnimationSuspend(accessor);
}

void CameraAnimationManager::_setupTimer(AccessorServices* accessor)
{
    // Forgets the last tick time, so a new flight doesn't count the pause since the previous one
    // as one huge step.
    _timeInterval = -1;
    _timer = TimerUtils::retainedTimerWithInterval(50, this, className());
    if (AccessorDoc* t = accessor ? accessor->transaction() : nullptr)
        t->GetSFMarker()->SetExteriorWallMaterialDidChange(false);
}

void CameraAnimationManager::_releaseTimer(AccessorServices* accessor)
{
    _timeInterval = -1;
    TimerUtils::releaseTimer(&_timer, className());
    if (AccessorDoc* t = accessor ? accessor->transaction() : nullptr)
        t->GetSFMarker()->SetExteriorWallMaterialDidChange(false);
}

void CameraAnimationManager::_beginAnimationSuspend()
{
    if (auto* view = _document ? _document->floorView() : nullptr)
        view->beginFreezeResizeFlag_Everything();
}

void CameraAnimationManager::_endAnimationSuspend(AccessorServices* accessor)
{
    if (auto* view = _document ? _document->floorView() : nullptr)
        view->endFreezeResizeFlag(accessor, true);
}
