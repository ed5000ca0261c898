// The reflection pass of a frame: every mirror plane whose capture was shown since it was last
// drawn gets the scene drawn again into its capture, mirrored in the plane, before the frame.

#include "Classes/3D/Resources/FramebufferObject.h"
#include "Classes/3D/Resources/GLStateCache.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/3D/Scene/CameraNode.h"
#include "Classes/3D/Scene/EnvironmentNode.h"
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Classes/3D/Scene/ObjectRootNode.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/3D/Scene/SceneNode.h"

#include "Platform/GL/GL.h"

#include <cmath>
#include <memory>

namespace {
pilVector3D<float> mirrored(const pilVector3D<float>& a, const pilVector3D<float>& n) { return a - n * (2 * n.Dot(a)); }

// The plane in world space, its normal of unit length; false for a plane without a normal.
bool worldPlane(ReflectionPlaneNode& node, pilVector3D<float>& normal, float& d)
{
    const pilPlane<float>& local = node.GetPlane();
    const float length = std::sqrt(local.normal.Dot(local.normal));
    if (!(length > 0))
        return false;
    const pilVector3D<float> n = local.normal * (1 / length);
    const pilVector3D<float> onPlane = n * (local.d / length);
    const pilTransform3D<float> world = node.GetWorldTransform();
    normal = world.TransformVector(n);
    const float l = std::sqrt(normal.Dot(normal));
    if (!(l > 0))
        return false;
    normal = normal * (1 / l);
    d = normal.Dot(world.TransformPoint(onPlane));
    return true;
}

void setCullFaceState(GLint face)
{
    if (GLStateCache* c = OpenGL::CurrentStateCache())
        c->SetCullFace(face);
    else
        glCullFace(GLenum(face));
}

GLint currentCullFace()
{
    if (GLStateCache* c = OpenGL::CurrentStateCache())
        return c->cullFace;
    GLint face = GL_BACK;
    glGetIntegerv(GL_CULL_FACE_MODE, &face);
    return face;
}
}  // namespace

void SceneNode::RenderReflections(RenderContext& context, ObjectNodeReadContext& readContext)
{
    if (!OpenGL::SupportsFramebufferObject() || context.reflectionDepth >= 1 || !context.reflectionEnabled)
        return;
    std::vector<ReflectionPlaneNode*> planes;
    for (ReflectionPlaneNode* p : GetReflectionPlanes())
        if (p != context.reflectionPlaneNode && p->GetUseCount() > 0)
            planes.push_back(p);
    if (planes.empty())
        return;

    ++context.reflectionDepth;
    CameraNode* const camera = context.camera;
    const pilTransform3D<float> eye = context.cameraTransform;
    const pilTransform3D<float> view = context.cameraViewTransform;
    const GLint face = currentCullFace();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // A mirrored camera turns every triangle's winding round.
    RenderContext::ToggleCullFace();
    glEnable(GL_CLIP_PLANE0);
    GLint previousFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    const float scale = context.backingScaleFactor;
    const uint32_t width = uint32_t(std::lround(float(context.viewport.width) * scale));
    const uint32_t height = uint32_t(std::lround(float(context.viewport.height) * scale));

    for (ReflectionPlaneNode* plane : planes) {
        plane->ResetUseCount();
        pilVector3D<float> n;
        float d = 0;
        if (!camera || width == 0 || height == 0 || !worldPlane(*plane, n, d))
            continue;
        if (!(n.Dot(eye.translation) - d > 0))
            continue;  // seen from behind the mirror
        FramebufferObjectHandle& capture = plane->GetCapture();
        if (!capture)
            capture.Create(width, height, false);
        FramebufferObject* target = capture.get();
        if (!target)
            continue;
        if (target->GetWidth() != width || target->GetHeight() != height)
            target->SetSize(width, height);
        target->EnsureSize(width, height, width, height);

        pilTransform3D<float> image = eye;
        image.xAxis = mirrored(eye.xAxis, n);
        image.yAxis = mirrored(eye.yAxis, n);
        image.zAxis = mirrored(eye.zAxis, n);
        image.translation = eye.translation - n * (2 * (n.Dot(eye.translation) - d));
        // Given under the frame's own view: drawn through the mirrored view it keeps what stands
        // in front of the mirror and cuts away what lies behind it.
        glLoadMatrixf(view.Data());
        const GLdouble clip[4] = {-n.x, -n.y, -n.z, double(d) - 0.0001};
        glClipPlane(GL_CLIP_PLANE0, clip);

        // The eye in the mirror sees with the frame camera's own projection, which the overlay
        // maps the capture back with.
        const IFOVConfig* fov = camera->GetFOVConfig();
        std::unique_ptr<IFOVConfig> config(fov ? fov->Clone() : new FOVConfig_3D(-1, 1, 10000));
        CameraNode* mirror = CameraNode::CreateInstance(config.release(), false);
        if (!mirror)
            continue;
        mirror->SetTransform(image);
        context.camera = mirror;
        if (target->Begin()) {
            glClearColor(0, 0, 0, 0);
            glClear(GL_DEPTH_BUFFER_BIT);
            ReflectionPlaneNode* outer = context.reflectionPlaneNode;
            context.reflectionPlaneNode = plane;
            RenderReflectionScene(context, readContext);
            context.reflectionPlaneNode = outer;
            target->End(GLuint(previousFramebuffer));
        }
        context.camera = camera;
        mirror->Delete();
    }

    glDisable(GL_CLIP_PLANE0);
    context.camera = camera;
    context.ApplyCamera();
    setCullFaceState(face);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    --context.reflectionDepth;
}
