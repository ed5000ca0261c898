// Offscreen pictures of a node: the sketch seen from above (outlines over a fill) and the
// perspective thumbnail, drawn into a render target and read back.

#include "Classes/3D/Resources/FramebufferObject.h"
#include "Classes/3D/Resources/GLStateCache.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/3D/Scene/CameraNode.h"
#include "Classes/3D/Scene/NodeImage.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Platform/GL/GL.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {
// Goes through the state cache when one is current, so that the cache's record of culling keeps
// matching what GL really has set; only without a cache is GL called directly.
void imageCullFace(GLenum face)
{
    if (GLStateCache* c = OpenGL::CurrentStateCache()) {
        c->SetCullFaceEnabled(true);
        c->SetCullFace(GLint(face));
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(face);
    }
}

void imageLighting(bool on)
{
    if (GLStateCache* c = OpenGL::CurrentStateCache())
        c->SetLightingEnabled(on);
    else
        on ? glEnable(GL_LIGHTING) : glDisable(GL_LIGHTING);
}

// Looks straight down on the node's box and draws it in three runs of Render: thick outlines, the
// opaque fill, then the see-through parts. The callers' camera, viewport and render pass are put
// back at the end.
void drawTopView(ObjectNode& node, RenderContext& context, const NodeImageRequest& request, const AABB& b, int w,
                 int h)
{
    context.disableReflectionCapture = true;
    const float height = b.maxY - b.minY;
    CameraNode* camera = CameraNode::CreateInstance(new FOVConfig_2D(-1, height + 1), false);
    CameraNode* previous = context.camera;
    context.camera = camera;
    glMatrixMode(GL_PROJECTION);
    // After the swap below, height becomes the eye's z, from 0 at the lowest point to the box's
    // height. With near at -(height + 1) and far at 1 the visible range is -1 to height + 1, one
    // unit to spare at either end. Bottom is maxZ, so the first row read back shows the largest z.
    glOrtho(b.minX, b.maxX, b.maxZ, b.minZ, -(height + 1), 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Exchanges y and z. That is a mirroring, and the reversed bottom and top of glOrtho is a
    // second one, so the faces keep their usual winding and GL_BACK culls the far sides in the
    // fill.
    const GLfloat swapYZ[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    glMultMatrixf(swapYZ);
    glTranslatef(2.0f / float(w) * (b.maxX - b.minX), -b.minY, 2.0f / float(h) * (b.maxZ - b.minZ));
    glScalef(float(w - 4) / float(w), 1, float(h - 4) / float(h));
    glMultMatrixf(RigidInverse(node.GetWorldTransform()).Data());
    context.transform = pilTransform3D<float>::Identity();
    imageLighting(false);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    context.PushViewport({0, 0, float(w), float(h)});
    const uint32_t pass = context.renderPass;

    // Outlines: the back faces' edges, in black.
    context.renderPass = RenderContext::OutlineStep;
    context.renderPassFunction = RenderContext::PassFunction::GeometryOnly;
    context.skipMaterialNodes = true;
    context.BeginGLAccess();
    // Back faces lie below the front faces seen from above, so the fill that follows covers their
    // lines except where these reach past the shape's edge. That remainder is the outline.
    imageCullFace(GL_FRONT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    OpenGL::Color4f(0, 0, 0, 1);
    glLineWidth(2 * context.backingScaleFactor);
    node.Render(context);
    imageCullFace(GL_BACK);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glLineWidth(context.backingScaleFactor);
    context.EndGLAccess();
    glDepthFunc(GL_LEQUAL);

    // Fill, white when asked or highlighted.
    context.renderPass = 0;
    context.skipMaterialNodes = false;
    const bool white = request.sketchMode == 2 || request.highlightColor;
    // Material nodes are skipped as well, or they would replace the pushed white with their own.
    // The PopMaterial below hangs on the same test, so push and pop stay paired.
    if (white) {
        context.PushMaterial(Material::GetSharedColorMaterial(1, 1, 1));
        context.skipMaterialNodes = true;
    }
    context.renderPassFunction = RenderContext::PassFunction::Default;
    imageLighting(false);
    context.BeginGLAccess();
    node.Render(context);
    // See-through last.
    context.renderPass = RenderContext::TransparentPass;
    if (GLStateCache* c = OpenGL::CurrentStateCache()) {
        c->SetBlendEnabled(true);
        c->SetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    // Blending mixes with the colour already in the buffer, so the opaque run has to come before
    // this one.
    node.Render(context);
    context.EndGLAccess();

    // Put back before the temporary camera is deleted, so the context does not point at a dead
    // node.
    context.camera = previous;
    camera->Delete();
    if (white)
        context.PopMaterial();
    context.PopViewport();
    context.renderPass = pass;
}

void drawPerspective(ObjectNode& node, RenderContext& context, const NodeImageRequest& request, const AABB& b, int w,
                     int h)
{
    CameraNode* camera = CameraNode::CreateInstance(new FOVConfig_3D(25, 1, 10000), false);
    CameraNode* previous = context.camera;
    context.camera = camera;
    context.SetViewportSize(w, h);
    const float extent = std::max({b.maxX - b.minX, b.maxY - b.minY, b.maxZ - b.minZ});
    // The 25 is the one given to FOVConfig_3D above; the two belong together, and changing one
    // alone would make the box fit the picture differently.
    const pilVector3D<float> eye = EyePointForBox(b.Min(), b.Max(), request.viewDirection, 25);
    auto unit = [](const pilVector3D<float>& v) {
        const float l = v.Length();
        return l == 0 || l == 1 ? v : v * (1 / l);
    };
    const pilVector3D<float> d = unit(request.viewDirection);
    // Near the vertical, (0, 1, 0) would be almost parallel to the view and its cross product
    // would shrink towards zero, so z serves as the hint there.
    const bool steep = (d.y > 0.9f && d.y < 1.1f) || (d.y > -1.1f && d.y < -0.9f);
    const pilVector3D<float> hint = steep ? pilVector3D<float>(0, 0, 1) : pilVector3D<float>(0, 1, 0);
    const pilVector3D<float> r = unit(hint.Cross(d));
    // Crossing r with d, not d with r, turns the vertical axis over: a direction of (0, 0, 1)
    // gives r = (1, 0, 0) and u = (0, -1, 0). The rows are read back bottom first, so the two
    // reversals cancel and the thumbnail stands upright.
    const pilVector3D<float> u = unit(r.Cross(d));
    pilTransform3D<float> t;
    t.xAxis = r;
    t.yAxis = u;
    t.zAxis = d;
    t.translation = eye;
    camera->SetTransform(t);

    const float radius = std::max({b.maxX, b.maxY, b.maxZ});
    const pilVector3D<float> centre = (b.Min() + b.Max()) * 0.5f;
    pilVector3D<float> light{1.7f * radius, 2.75f * radius, 3 * radius};
    // Moves the light outwards by a fiftieth of the longest side. For a box from 0 to 10 on each
    // axis it starts at (17, 27.5, 30) and moves 0.2 away from (5, 5, 5).
    light += unit(light - centre) * (2 * extent / 100);
    const float position[4] = {light.x, light.y, light.z, 1};
    const float diffuse[4] = {0.55f, 0.495f, 0.44f, 1};
    const float ambient[4] = {0.2f, 0.2f, 0.2f, 1};
    const float specular[4] = {0.08f, 0.072f, 0.064f, 1};
    context.SetLightEnabled(true);
    context.SetLightPosition(position, 0);
    context.SetLightDiffuse(diffuse);
    context.SetLightAmbient(ambient);
    context.SetLightSpecular(specular);
    glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 1);
    glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0);
    glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 0);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    imageLighting(true);
    // The camera's vertical axis is the mirror of the usual one: its front faces wind the other way.
    imageCullFace(GL_FRONT);
    OpenGL::Color4f(1, 1, 1, 1);

    context.ApplyCamera();
    context.BeginGLAccess();
    const uint32_t pass = context.renderPass;
    context.renderPass = 0;
    node.Render(context);
    context.renderPass = RenderContext::TransparentPass;
    if (GLStateCache* c = OpenGL::CurrentStateCache()) {
        c->SetBlendEnabled(true);
        c->SetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    node.Render(context);
    context.EndGLAccess();
    context.renderPass = pass;
    if (GLStateCache* c = OpenGL::CurrentStateCache())
        c->SetBlendEnabled(false);
    glDisable(GL_COLOR_MATERIAL);
    imageCullFace(GL_BACK);
    context.camera = previous;
    camera->Delete();
}
}  // namespace

// Answers a null image for no node or a target without area, before the target is locked. The
// inner block ends the render context before the target is unlocked.
QImage ObjectNode::GetImage(ObjectNode* node, const NodeImageRequest& request, FramebufferObject& target)
{
    if (!node)
        return {};
    const int w = int(target.GetWidth()), h = int(target.GetHeight());
    if (w <= 0 || h <= 0)
        return {};
    target.Lock();
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4, 0);
    {
        RenderContext context(0, request.document, nullptr, nullptr, "ObjectNode::GetImage()", 1);
        context.renderPassFunction = RenderContext::PassFunction::Default;
        context.highlightInfos = request.highlightInfos;
        context.highlightColor = request.highlightColor;
        AABB box;
        node->AddToAABB_Recursive(box, node->GetInverseWorldTransform());
        GLint previous = 0;
        // Remembered so that End can bind the framebuffer that was in use before.
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        if (!box.IsEmpty() && target.Begin()) {
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            // The picture's camera must not stay behind in the context it borrows.
            glMatrixMode(GL_MODELVIEW);
            glPushMatrix();
            glMatrixMode(GL_PROJECTION);
            glPushMatrix();
            // glOrtho multiplies into the current matrix, so the top view needs the identity here.
            glLoadIdentity();
            GLStateAccess& state = context.StateCache();
            for (int unit = 1; unit < 4; ++unit)
                state.SetTexture2D(unit, false);
            state.ActiveTexture(1);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
            state.SetTexture2D(0, false);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            if (request.topView)
                drawTopView(*node, context, request, box, w, h);
            else
                drawPerspective(*node, context, request, box, w, h);
            glMatrixMode(GL_PROJECTION);
            glPopMatrix();
            glMatrixMode(GL_MODELVIEW);
            glPopMatrix();
            target.End(GLuint(previous));
        }
        target.ReadRGBA(rgba.data(), uint32_t(w), uint32_t(h));
    }
    target.Unlock();
    // Rows as read, bottom first: the picture is not flipped.
    QImage image(w, h, QImage::Format_RGBA8888);
    for (int y = 0; y < h; ++y)
        std::memcpy(image.scanLine(y), rgba.data() + size_t(y) * size_t(w) * 4, size_t(w) * 4);
    return image;
}
