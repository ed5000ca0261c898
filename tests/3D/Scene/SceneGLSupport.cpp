#include "SceneGLSupport.h"

#include "Classes/3D/Resources/BufferObject.h"
#include "Classes/3D/Resources/MeshCreator.h"
#include "Classes/3D/Resources/SharedTextureContainer.h"
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Classes/3D/Scene/Octrees/TriangleOctree.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/GL/GL.h"
#include "Platform/GL/GLContext.h"

#include <cmath>
#include <cstring>
#include <vector>
#include <limits>

pilTransform3D<float> LookAt(const pilVector3D<float>& eye, const pilVector3D<float>& target)
{
    const pilVector3D<float> back = (eye - target).Normalized();
    const pilVector3D<float> right = pilVector3D<float>(0, 1, 0).Cross(back).Normalized();
    const pilVector3D<float> up = back.Cross(right);
    pilTransform3D<float> t;
    t.xAxis = right;
    t.yAxis = up;
    t.zAxis = back;
    t.translation = eye;
    return t;
}

ObjectRootNode* MakeBox(const pilVector3D<float>& centre, const pilVector3D<float>& size, float r, float g, float b,
                        int pickId, MeshNode** meshOut, MaterialNode** materialOut)
{
    MeshCreator builder;
    builder.AddCube({0, 0, 0}, size, nullptr, nullptr, nullptr);
    MeshNode* mesh = MeshNode::Create(1, builder, 0, pickId);
    auto* material = MaterialNode::CreateInstance(MaterialNodeResource::DVT);
    material->SetMaterial(SmartPointer<Material>(new Material(nullptr, r, g, b)));
    material->AddSubNode(mesh, false);
    ObjectRootNode* root = ObjectRootNode::Create();
    root->SetRootFlag(true);
    root->SetTransform(pilTransform3D<float>::Translation(centre));
    root->AddSubNode(material, false);
    if (meshOut)
        *meshOut = mesh;
    if (materialOut)
        *materialOut = material;
    return root;
}

// --- brute-force ray tests -------------------------------------------------------------------

float BruteForceMeshRays::nearest(TriangleOctree& octree, const Vertex3f& o, const Vertex3f& d)
{
    float best = std::numeric_limits<float>::infinity();
    for (MeshNodeResource* r : resources) {
        if (r->GetTriangleOctree() != &octree)
            continue;
        const auto* p = static_cast<const float*>(r->GetRenderBuffer()->GetArray(r->GetDescriptor().verticesIndex));
        for (uint32_t t = 0; 3 * t + 2 < r->GetDescriptor().vertexCount; ++t) {
            const Vertex3f a{p[9 * t], p[9 * t + 1], p[9 * t + 2]};
            const Vertex3f e1 = Vertex3f{p[9 * t + 3], p[9 * t + 4], p[9 * t + 5]} - a;
            const Vertex3f e2 = Vertex3f{p[9 * t + 6], p[9 * t + 7], p[9 * t + 8]} - a;
            const Vertex3f h = d.Cross(e2);
            const float det = e1.Dot(h);
            if (std::fabs(det) < 1e-9f)
                continue;
            const Vertex3f s = o - a;
            const float u = s.Dot(h) / det;
            const Vertex3f q = s.Cross(e1);
            const float v = d.Dot(q) / det;
            const float dist = e2.Dot(q) / det;
            if (u >= 0 && v >= 0 && u + v <= 1 && dist > 0)
                best = std::min(best, dist);
        }
    }
    return best;
}

bool BruteForceMeshRays::TraceInverseRay(TriangleOctree& octree, const Ray& ray, int, RayQuery*, float maxDistance)
{
    return nearest(octree, ray.origin, ray.direction) < maxDistance;
}

bool BruteForceMeshRays::TraceClosest(TriangleOctree& octree, const Ray& ray, int, RayHitRecord& hit, float maxDistance)
{
    const float t = nearest(octree, ray.origin, ray.direction);
    if (!(t < maxDistance) || !(t < hit.distance))
        return false;
    hit.distance = t;
    hit.distanceSquared = t * t;
    return true;
}

bool BruteForceMeshRays::TraceSecondaryRay(TriangleOctree& octree, const Vertex3f& from, const Vertex3f& to, int,
                                           float)
{
    const Vertex3f d = to - from;
    const float length = d.Length();
    return length > 0 && nearest(octree, from, d * (1 / length)) < length;
}

// --- fixture -------------------------------------------------------------------------------

void SceneGL::SetUp()
{
    OpenGL::InitializeMutexes();
    OpenGL::InitializeStateCacheMutex();
    global = fw::GLContext::globalGLContext();
    ASSERT_NE(global, nullptr) << "no GL context from Qt";
    OpenGL::MakeCurrentContext(global);
    ASSERT_NE(OpenGL::CurrentStateCache(), nullptr);
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    fbo = std::make_unique<QOpenGLFramebufferObject>(kWidth, kHeight, format);
    ASSERT_TRUE(fbo->isValid());
    SharedTextureContainer* shared = SharedTextureContainer::Retain();
    ASSERT_NE(shared, nullptr);
    shared->RetainSkyboxTextures(0);
    while (glGetError() != GL_NO_ERROR) {
    }
    scene = SceneNode::CreateInstance(nullptr, false, nullptr);
    scene->SetRedrawDelegate(nullptr, fw::Selector());
    settle();
    ASSERT_NE(activeCamera(), nullptr);
}

void SceneGL::TearDown()
{
    if (scene)
        scene->Delete();
    scene = nullptr;
    SharedTextureContainer::Shared()->ReleaseSkyboxTextures(0);
    SharedTextureContainer::Release();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    fbo.reset();
}

void SceneGL::settle()
{
    fw::RunLoop::main().runFor(5, [&] {
        MessageQueue<SceneMessage>& q = scene->GetModificationQueue();
        std::lock_guard<std::mutex> g(q.mutex);
        return q.messages.IsEmpty() && scene->GetLightingLockCount() == 0;
    });
    scene->GetLock().ReserveWriteLock();
    scene->GetLock().ReleaseWriteLockReservation();
    fw::RunLoop::main().runFor(0.01);
}

void SceneGL::insert(ObjectNode* node)
{
    scene->InsertSubNode(scene, node);
    settle();
}

void SceneGL::placeCamera(const pilVector3D<float>& eye, const pilVector3D<float>& target)
{
    scene->SetNodeTransform(activeCamera(), LookAt(eye, target));
    settle();
}

void SceneGL::setSun(RenderContext& context) const
{
    const pilVector3D<float> d = sunDirection.Normalized();
    const float position[4] = {d.x, d.y, d.z, 0};
    const float diffuse[4] = {0.9f, 0.9f, 0.9f, 1};
    const float ambient[4] = {0.25f, 0.25f, 0.25f, 1};
    const float specular[4] = {0, 0, 0, 1};
    context.SetLightEnabled(true);
    context.SetLightPosition(position, 0);
    context.SetLightDiffuse(diffuse);
    context.SetLightAmbient(ambient);
    context.SetLightSpecular(specular);
}

QImage SceneGL::render(CameraNode* camera, int backgroundMode, bool owner)
{
    fbo->bind();
    glViewport(0, 0, kWidth, kHeight);
    {
        RenderContext context(0, nullptr, nullptr, scene, "SceneGL::render()", 1);
        context.backgroundMode = backgroundMode;
        context.isSceneNodeOwner = owner;
        setSun(context);
        scene->RenderScene(context, camera, kWidth, kHeight, nullptr);
    }
    glFinish();
    // The bytes as GL wrote them (no alpha division), rows top first.
    QImage image(kWidth, kHeight, QImage::Format_RGBA8888);
    std::vector<uint8_t> rows(size_t(kWidth) * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    for (int y = 0; y < kHeight; ++y)
        std::memcpy(image.scanLine(kHeight - 1 - y), rows.data() + size_t(y) * kWidth * 4, size_t(kWidth) * 4);
    fbo->release();
    return image;
}
