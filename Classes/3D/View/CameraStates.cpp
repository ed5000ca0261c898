/*
 * Turns drag and zoom input into a camera transform that orbits the scene's objects. Input only
 * changes two angles and a zoom factor; at render time applyForSize_context passes the state's
 * node to the subclass, which supplies centre and distance, and orbitTransform and _applyTransform
 * carry the result to a camera node or the scene graph. The edit state reads the scene's box in
 * reset, so setScene has to come before reset; the focus state reads it at each render. A
 * description object saves and restores the three numbers.
 */
#include "Classes/3D/View/CameraStates.h"

#include "Classes/3D/Containers/Scene.h"
#include "Classes/3D/Scene/CameraNode.h"
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"

#include <algorithm>
#include <cmath>

FW_DEFINE_CLASS(CameraStateDesc, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(CameraState, PreviewCameraState, fw::NotArchivable)
FW_DEFINE_CLASS(EditCameraState, CameraState, fw::NotArchivable)
FW_DEFINE_CLASS(FocusCameraState, CameraState, fw::NotArchivable)

CameraStateDesc* CameraStateDesc::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[CameraStateDesc init]", className());
    return this;
}

CameraStateDesc* CameraStateDesc::initWithHorizontal(float horizontal, float vertical, float zoom)
{
    _horizontal = horizontal;
    _vertical = vertical;
    _zoom = zoom;
    return this;
}

bool CameraStateDesc::isValid() const
{
    // The limits match those kept by the rotate and zoom methods. A NaN fails the comparisons and
    // so counts as invalid.
    return _horizontal >= -180 && _horizontal <= 180 && _vertical >= -90 && _vertical <= 90 && _zoom >= 0.4f && _zoom <= 4;
}

QString CameraStateDesc::debugString() const { return fw::format("h=%1.2f, v=%1.2f, z=%1.2f", _horizontal, _vertical, _zoom); }

CameraState* CameraState::initWithCameraNode(CameraNode* camera)
{
    _cameraNode = camera;
    // Zoom 0 lies outside the valid range and would put the eye at the centre; reset or a restored
    // description has to set it before rendering.
    _horizontal = _vertical = _zoom = 0;
    return this;
}

void CameraState::rotateHorizontal(float d)
{
    // One correction by a full turn keeps the angle within -180 to 180 for steps of up to 360
    // degrees: 170 plus 20 gives 190, stored as -170.
    _horizontal += d;
    if (_horizontal < -180)
        _horizontal += 360;
    if (_horizontal > 180)
        _horizontal -= 360;
}

// Input counts half, so 20 turns the view by 10 degrees; the stop at 90 keeps the orbit from
// tipping over the top.
void CameraState::rotateVertical(float d) { _vertical = std::clamp(_vertical + d * 0.5f, -90.0f, 90.0f); }

// The factor multiplies the eye distance, so a positive d moves closer: 50 takes the zoom from 1
// to 0.5.
void CameraState::zoom(float d) { _zoom = std::clamp(_zoom + d * -0.01f, 0.4f, 4.0f); }

void CameraState::applyForSize_context(float& size, ObjectNodeReadContext& context)
{
    applyForSize_cameraNode_context(size, _cameraNode, context);
}

void CameraState::applyForSize_cameraNode_context(float&, ObjectNode*, ObjectNodeReadContext&)
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[CameraState applyForSize:cameraNode:context:]", className());
}

void CameraState::reset()
{
    _horizontal = 0;
    _vertical = 0;
    _zoom = 1;
}

fw::Ref<fw::Object> CameraState::cameraStateDesc()
{
    auto d = fw::make<CameraStateDesc>();
    d->initWithHorizontal(_horizontal, _vertical, _zoom);
    return d;
}

void CameraState::applyCameraStateDesc(fw::Object* desc)
{
    // Null or an object of another class leaves the state as it is.
    if (auto* d = dynamic_cast<CameraStateDesc*>(desc)) {
        _horizontal = d->horizontal();
        _vertical = d->vertical();
        _zoom = d->zoom();
    }
}

pilTransform3D<float> CameraState::orbitTransform(float horizontal, float vertical, const pilVector3D<float>& c, float d)
{
    // Vertical is negated so that a positive angle lifts the eye: at vertical 90 and distance 100
    // it stands 100 above the centre. At horizontal 90 and vertical 0 it stands 100 towards
    // negative x.
    const float psi = horizontal * float(M_PI / 180.0), theta = -vertical * float(M_PI / 180.0);
    const float cp = std::cos(psi), sp = std::sin(psi), ct = std::cos(theta), st = std::sin(theta);
    pilTransform3D<float> t;
    t.xAxis = {cp, 0, sp};
    t.yAxis = {-st * sp, ct, st * cp};
    t.zAxis = {-sp * ct, -st, cp * ct};
    t.translation = {c.x + t.zAxis.x * d, c.y + t.zAxis.y * d, c.z + t.zAxis.z * d};
    return t;
}

float CameraState::fittedDistance(const AABB& b)
{
    // Half the box's diagonal is the radius of the sphere around it, so the fit holds from
    // whatever side the orbit looks. A cube of edge 100 has radius 86.6, and 86.6 / sin 32.5°
    // gives about 161.
    const float hx = (b.maxX - b.minX) / 2, hy = (b.maxY - b.minY) / 2, hz = (b.maxZ - b.minZ) / 2;
    return std::sqrt(hx * hx + hy * hy + hz * hz) / std::sin(32.5f * float(M_PI / 180.0));
}

void CameraState::_applyTransform(const pilTransform3D<float>& t, ObjectNode* camera, const char* operation)
{
    // An explicit node wins over the state's own; the scene graph's camera is set only when there
    // is neither.
    if (ObjectNode* node = camera ? camera : _cameraNode) {
        ObjectNodeWriteContext write(nullptr);
        write.SetTransform(node, t);
        return;
    }
    if (SceneNode* graph = _scene ? _scene->sceneNode() : nullptr)
        graph->SetCameraTransform(t);
    else
        fw::logf("%s - %@ == NULL", operation, "sceneNode");
}

namespace {
bool boxIsEmpty(const AABB& b)
{
    // One unbounded axis is enough to make the box unusable for a centre or a size.
    constexpr float inf = std::numeric_limits<float>::infinity();
    return b.minX >= inf || b.minY >= inf || b.minZ >= inf || b.maxX <= -inf || b.maxY <= -inf || b.maxZ <= -inf;
}
}  // namespace

void EditCameraState::reset()
{
    CameraState::reset();
    if (!_scene)
        return;
    ObjectNodeReadContext context(nullptr);
    AABB b = _scene->objectAABB(context);
    // An empty scene still needs a finite orbit, so the eye circles the origin at 100.
    if (boxIsEmpty(b)) {
        _center = {0, 0, 0};
        _cameraDistance = 100;
        return;
    }
    const float e = std::max({b.maxX - b.minX, b.maxY - b.minY, b.maxZ - b.minZ});
    // Widens an axis to the longest edge about its middle, so the centre stays put. In a box of
    // 200 × 100 × 50, a y range of 0 to 100 becomes -50 to 150.
    auto cube = [e](float& lo, float& hi) {
        const float mid = (lo + hi) / 2;
        if (hi - lo > 0) {
            lo = mid - e / 2;
            hi = mid + e / 2;
        } else {
            lo -= e / 2;
            hi += e / 2;
        }
    };
    cube(b.minX, b.maxX);
    cube(b.minY, b.maxY);
    cube(b.minZ, b.maxZ);
    _center = {(b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2, (b.minZ + b.maxZ) / 2};
    _cameraDistance = fittedDistance(b);
}

void EditCameraState::applyForSize_cameraNode_context(float&, ObjectNode* camera, ObjectNodeReadContext&)
{
    const char* name = "-[EditCameraState applyForSize:cameraNode:context:]";
    if (!_scene)
        fw::logf("%s - %@ == NULL", name, "_scene");
    _applyTransform(orbitTransform(_horizontal, _vertical, _center, _cameraDistance * _zoom), camera, name);
}

void FocusCameraState::applyForSize_cameraNode_context(float& size, ObjectNode* camera, ObjectNodeReadContext& context)
{
    const char* name = "-[FocusCameraState applyForSize:cameraNode:context:]";
    if (!camera)
        fw::logf("%s - %@ == NULL", name, "pCameraNode");
    if (!_scene)
        fw::logf("%s - %@ == NULL", name, "_scene");
    AABB b = _scene ? _scene->objectAABB(context) : AABB{0, 0, 0, 0, 0, 0};
    // A low box grows upwards to 40, which also keeps e below from being 0. An empty box stays
    // recognisable, because its infinite minY is not touched.
    if (b.maxY - b.minY < 40)
        b.maxY = b.minY + 40;
    if (b.maxX < b.minX)
        b.minX = b.maxX = (b.minX + b.maxX) / 2;
    if (b.maxZ < b.minZ)
        b.minZ = b.maxZ = (b.minZ + b.maxZ) / 2;
    {
        // Another thread may drop the cache, so the box is stored and copied back under the lock
        // and the rest works on the copy. The mutex must be recursive: invalidateAABB locks it
        // again from inside this block.
        std::lock_guard<std::recursive_mutex> lock(_lc);
        if (!_aabb)
            _aabb = std::make_unique<AABB>();
        *_aabb = b;
        if (boxIsEmpty(*_aabb)) {
            invalidateAABB();
            return;
        }
        b = *_aabb;
    }
    const float e = std::max({b.maxX - b.minX, b.maxY - b.minY, b.maxZ - b.minZ});
    // size comes in as the view's size and leaves as the scale to the longest edge: 400 over an
    // edge of 200 gives 2. With an empty box it is left unchanged.
    const float answer = size != 0 ? size / e : 1;
    const pilVector3D<float> c{(b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2, (b.minZ + b.maxZ) / 2};
    _applyTransform(orbitTransform(_horizontal, _vertical, c, fittedDistance(b) * _zoom), camera, name);
    size = answer;
}

void FocusCameraState::invalidateAABB()
{
    std::lock_guard<std::recursive_mutex> lock(_lc);
    _aabb.reset();
}

bool FocusCameraState::hasCachedAABB()
{
    std::lock_guard<std::recursive_mutex> lock(_lc);
    return _aabb != nullptr;
}

namespace {
struct PreviewCameraStatesProvider final : IPreviewCameraStates {
    fw::Ref<PreviewCameraState> makeEditCameraState(CameraNode* camera) override
    {
        // A new state has no scene yet; the caller supplies it through setScene.
        auto s = fw::make<EditCameraState>();
        s->initWithCameraNode(camera);
        return s;
    }
    fw::Ref<PreviewCameraState> makeFocusCameraState(CameraNode* camera) override
    {
        auto s = fw::make<FocusCameraState>();
        s->initWithCameraNode(camera);
        return s;
    }
};
}  // namespace

IPreviewCameraStates& previewCameraStatesProvider()
{
    static PreviewCameraStatesProvider p;
    return p;
}
