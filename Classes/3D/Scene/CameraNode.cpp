/*
 * Turns camera nodes into the matrices and rays that drawing and picking work with. The node's
 * world transform places the eye, and its IFOVConfig supplies the field of view and the near and
 * far distances, from which PerspectiveTransform builds the projection. CreatePickRay joins that
 * projection with the RigidInverse of the world transform to carry a view point back into the
 * scene. Nodes live in a pool, own their configuration and register with the scene they are added
 * to.
 */
#include "Classes/3D/Scene/CameraNode.h"

#include "Classes/3D/Resources/LightSourceNode.h"
#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Platform/GL/GL.h"

#include <cmath>

float FOVConfig_3D::GetFieldOfView(float width, float height) const
{
    if (fov != -1)
        return fov;
    // With a height of zero the width itself serves as the aspect: 800 by 0 ends at the lower
    // limit of 20.
    const float aspect = height > 0 ? width / height : width;
    // 65 degrees for a square view, less for a wider one: 1024 by 768 has aspect 1.33 and gives
    // about 59.2.
    const float value = 65 - 17.5f * (aspect - 1);
    return value < 20 ? 20 : (value > 85 ? 85 : value);
}

QString FOVConfig_3D::Describe() const
{
    return QString::asprintf("FOVConfig_3D, fov=%1.3f, near=%1.3f, far=%1.3f", double(fov), double(nearDistance),
                             double(farDistance));
}

QString FOVConfig_2D::Describe() const
{
    return QString::asprintf("FOVConfig_2D, near=%1.3f, far=%1.3f", double(nearDistance), double(farDistance));
}

pilTransform3D<float> PerspectiveTransform(float fov, float aspect, float n, float f)
{
    // Degrees times pi / 360 is the half angle in radians, so t is half the near plane's height:
    // 90 degrees gives t = n and e[5] = 1.
    const float t = float(std::tan(double(fov) * M_PI / 360.0)) * n;
    const float right = t * aspect;
    pilTransform3D<float> m;
    float* e = m.Data();
    for (int i = 0; i < 16; ++i)
        e[i] = 0;
    e[0] = 2 * n / (2 * right);
    e[5] = 2 * n / (2 * t);
    e[10] = -(f + n) / (f - n);
    // In column-major order this puts -z into w, so the divide shrinks things with their distance
    // in front of the eye.
    e[11] = -1;
    e[14] = -2 * f * n / (f - n);
    return m;
}

// Holds for a rotation with a translation only: with scale in the axes the transpose is not the
// inverse.
pilTransform3D<float> RigidInverse(const pilTransform3D<float>& m)
{
    pilTransform3D<float> r;
    r.xAxis = {m.xAxis.x, m.yAxis.x, m.zAxis.x};
    r.yAxis = {m.xAxis.y, m.yAxis.y, m.zAxis.y};
    r.zAxis = {m.xAxis.z, m.yAxis.z, m.zAxis.z};
    const pilVector3D<float>& t = m.translation;
    r.translation = {-m.xAxis.Dot(t), -m.yAxis.Dot(t), -m.zAxis.Dot(t)};
    return r;
}

pilVector3D<float> EyePointForBox(const pilVector3D<float>& lo, const pilVector3D<float>& hi,
                                  const pilVector3D<float>& direction, float fovDegrees)
{
    const pilVector3D<float> centre = (lo + hi) * 0.5f;
    const float lengthSquared = direction.Dot(direction);
    if (lengthSquared == 0)
        return centre;
    const pilVector3D<float> d = lengthSquared == 1 ? direction : direction.Normalized();
    const float radius = (hi - lo).Length() * 0.5f;
    // Sine, not tangent, because the view's edges touch the sphere: radius 2 at 60 degrees gives 2
    // / sin 30 = 4.
    const float distance = radius / float(std::sin(double(fovDegrees) * M_PI / 360.0));
    return centre + d * distance;
}

MemoryPool<CameraNode>& CameraNode::Pool()
{
    static auto* pool = new MemoryPool<CameraNode>;
    return *pool;
}

CameraNode* CameraNode::CreateInstance(IFOVConfig* config, bool light)
{
    void* slot = Pool().Alloc();
    if (!slot) {
        // Ownership passed with the call, so the configuration goes even when no node is made.
        delete config;
        return nullptr;
    }
    return new (slot) CameraNode(config, light);
}

CameraNode* CameraNode::CreateCopy(const CameraNode& other)
{
    void* slot = Pool().Alloc();
    return slot ? new (slot) CameraNode(other) : nullptr;
}

CameraNode::CameraNode(IFOVConfig* config, bool light) : fovConfig(config), hasLight(light)
{
    SetProperty(QString("roomIdForRendering1"), -3);
    if (hasLight)
        makeLight();
}

// The base starts afresh: only the transform, the configuration and the light flag come across.
// The configuration is cloned because both destructors delete theirs.
CameraNode::CameraNode(const CameraNode& other)
    : ObjectNode(), fovConfig(other.fovConfig ? other.fovConfig->Clone() : nullptr), hasLight(other.hasLight)
{
    SetProperty(QString("roomIdForRendering1"), -3);
    SetTransform(other.GetTransform());
    if (hasLight)
        makeLight();
}

void CameraNode::makeLight()
{
    // A white omni light that moves with the eye; a copied camera gets one of its own.
    if (OmniLightSourceNode* light = OmniLightSourceNode::Create(pilColorRGB<float>{1, 1, 1}, 50))
        ObjectNodeWriteContext(nullptr).InsertSubNode(this, light);
}

CameraNode::~CameraNode()
{
    delete fovConfig;
    fovConfig = nullptr;
}

void CameraNode::Delete() { DeleteInto(this, Pool()); }

void CameraNode::OnAddedToScene(SceneNode* scene, bool notify)
{
    ObjectNode::OnAddedToScene(scene, notify);
    if (scene)
        scene->RegisterCamera(this);
}

void CameraNode::OnRemovedFromScene(SceneNode* scene, bool notify)
{
    ObjectNode::OnRemovedFromScene(scene, notify);
    if (scene)
        scene->UnregisterCamera(this);
}

pilTransform3D<float> CameraNode::GetProjectionTransform(const pilRectangle<int>& viewport) const
{
    const float w = float(viewport.width), h = float(viewport.height);
    return PerspectiveTransform(fovConfig->GetFieldOfView(w, h), w / h, fovConfig->GetNear(), fovConfig->GetFar());
}

Ray CameraNode::CreatePickRay(CameraNode& camera, float x, float y, const pilRectangle<int>& viewport)
{
    const pilTransform3D<float> p = camera.GetProjectionTransform(viewport);
    const pilTransform3D<float> v = RigidInverse(camera.GetWorldTransform());
    double proj[16], model[16];
    for (int i = 0; i < 16; ++i)
        proj[i] = double(p.Data()[i]), model[i] = double(v.Data()[i]);
    const GLint vp[4] = {viewport.x, viewport.y, viewport.width, viewport.height};
    double nx = 0, ny = 0, nz = 0, fx = 0, fy = 0, fz = 0;
    // Window depth 0 lies on the near plane and 1 on the far one; with the view matrix as model,
    // both points come out in world space.
    gluUnProject(double(x), double(y), 0.0, model, proj, vp, &nx, &ny, &nz);
    gluUnProject(double(x), double(y), 1.0, model, proj, vp, &fx, &fy, &fz);
    const pilVector3D<float> nearPoint{float(nx), float(ny), float(nz)};
    const pilVector3D<float> farPoint{float(fx), float(fy), float(fz)};
    return Ray(nearPoint, farPoint - nearPoint);
}
