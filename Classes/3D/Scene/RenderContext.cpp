/*
 * Carries the state of one drawing through a walk of the scene graph and turns it into
 * fixed-function OpenGL calls. ApplyCamera derives the matrices and the culling frustum from the
 * camera and the viewport, so the viewport has to be set first. Nodes then push materials, buffers
 * and viewports, draw, and pop again, each pop putting back what lay below. Light 0 is held twice,
 * as requested and as applied, so its setters may be called at any time while GL is touched only
 * between BeginGLAccess and EndGLAccess. The destructor pops the room state, unbinds the array
 * buffer and asks for another frame if the use of reflection planes changed meanwhile.
 */
#include "Classes/3D/Scene/RenderContext.h"

#include "Classes/3D/Resources/LightMapManager.h"

#include "Classes/3D/Resources/BufferObject.h"
#include "Classes/3D/Resources/GLStateCache.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/3D/Resources/SharedTextureContainer.h"
#include "Classes/3D/Scene/CameraNode.h"
#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/ObjectRootNode.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Platform/Core/Log.h"
#include "Platform/GL/GL.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

// --- CachedGLState -------------------------------------------------------------------------

void CachedGLState::ActiveTexture(int unit)
{
    // The cache is looked up on every call, here and in the methods below, so nothing is carried
    // over from one GL context to another. While a cache is current, changes have to go through
    // it, or its record would drift from what GL holds.
    if (GLStateCache* c = OpenGL::CurrentStateCache())
        c->SetActiveTexture(unit);
    else
        plain.ActiveTexture(unit);
}

void CachedGLState::SetTexture2D(int unit, bool enabled)
{
    if (GLStateCache* c = OpenGL::CurrentStateCache())
        c->SetTexture2DEnabled(unit, enabled);
    else
        plain.SetTexture2D(unit, enabled);
}

void CachedGLState::BindTexture2D(int unit, unsigned int id)
{
    if (GLStateCache* c = OpenGL::CurrentStateCache())
        c->BindTexture(unit, id);
    else
        plain.BindTexture2D(unit, id);
}

void CachedGLState::SetEnabled(unsigned int capability, bool enabled)
{
    GLStateCache* c = OpenGL::CurrentStateCache();
    if (!c) {
        plain.SetEnabled(capability, enabled);
        return;
    }
    // Only these five capabilities have a setter on the cache. Any other goes to plain even while
    // a cache is current, so the cache keeps no record of it through this path.
    switch (capability) {
    case GL_CULL_FACE:
        c->SetCullFaceEnabled(enabled);
        break;
    case GL_CLIP_PLANE0:
        c->SetClipPlane0Enabled(enabled);
        break;
    case GL_LIGHTING:
        c->SetLightingEnabled(enabled);
        break;
    case GL_STENCIL_TEST:
        c->SetStencilTestEnabled(enabled);
        break;
    case GL_BLEND:
        c->SetBlendEnabled(enabled);
        break;
    default:
        plain.SetEnabled(capability, enabled);
    }
}

void CachedGLState::BlendFunc(unsigned int s, unsigned int d)
{
    if (GLStateCache* c = OpenGL::CurrentStateCache())
        c->SetBlendFunc(GLint(s), GLint(d));
    else
        plain.BlendFunc(s, d);
}

void CachedGLState::DepthFunc(unsigned int f)
{
    if (GLStateCache* c = OpenGL::CurrentStateCache())
        c->SetDepthFunc(GLint(f));
    else
        plain.DepthFunc(f);
}

void CachedGLState::CullFace(unsigned int mode)
{
    if (GLStateCache* c = OpenGL::CurrentStateCache())
        c->SetCullFace(GLint(mode));
    else
        plain.CullFace(mode);
}

// --- construction ----------------------------------------------------------------------------

namespace {
// Numbers start at 1, so no context gets 0. The counter is atomic, so contexts made on different
// threads still get different numbers.
uint64_t nextFrameNumber()
{
    static std::atomic<uint64_t> next{1};
    return next++;
}
}  // namespace

// The unnamed string parameter is not used. pushedRoomState becomes true only where a state was
// really pushed: mode 1 without an accessor, or an unknown mode, logs and leaves the room set as
// it was, and the destructor then pops nothing.
RenderContext::RenderContext(int roomSetMode, DocumentHandle* doc, AccessorDoc* acc, SceneNode* scn, const char*,
                             float scale)
    : document(doc), accessor(acc), backingScaleFactor(scale), frameNumber(nextFrameNumber()), sceneNode(scn),
      appliedMaterial(Material::GetDefaultMaterial())
{
    if (roomSetMode == 0) {
        acceptedRoomSet.PushState();
        pushedRoomState = true;
    } else if (roomSetMode == 1) {
        if (!accessor) {
            fw::logf("%s - %@ == NULL", "RenderContext", QString("this->accessor"));
        } else {
            acceptedRoomSet.PushState_RenderScene(accessor);
            pushedRoomState = true;
        }
    } else {
        fw::logf("%s - unhandled case : %i", "RenderContext", roomSetMode);
    }
    // Which reflection planes are in use is noted before drawing, for the destructor to compare
    // with. Without a scene node there is nothing to compare and no redraw is requested.
    if (sceneNode) {
        const std::vector<bool> states = sceneNode->GetReflectionPlaneUseStates();
        reflectionPlaneStates = states;
        reflectionPlaneCount = uint32_t(states.size());
    }
}

// Needs the GL context still current when a mesh has bound a buffer object, because it then calls
// GL.
RenderContext::~RenderContext()
{
    // The buffer stays bound from mesh to mesh; other GL code after the frame hands client arrays.
    if (usedArrayBuffers)
        GLStateCache::BindArrayBuffer(0);
    if (pushedRoomState)
        acceptedRoomSet.PopState();
    if (sceneNode) {
        const std::vector<bool> now = sceneNode->GetReflectionPlaneUseStates();
        bool redraw = false;
        // The sizes are compared first because the loop below indexes both lists with one counter.
        // With equal sizes a single differing entry is enough: {true, false} before and {true,
        // true} now asks for a redraw, since this frame was drawn with the older set.
        if (now.size() != reflectionPlaneCount) {
            fw::logf("%s - %@", "~RenderContext", QString("reflection plane count did change during rendering"));
            redraw = true;
        } else {
            for (size_t i = 0; i < now.size(); ++i)
                redraw = redraw || now[i] != reflectionPlaneStates[i];
        }
        if (redraw)
            sceneNode->RequestRedraw();
    }
}

bool RenderContext::RenderStateHasCameraCeilingGroup() const
{
    const ARSState* top = acceptedRoomSet.Top();
    // With no room state on the stack the answer is false.
    return top && top->cameraGroup;
}

unsigned int RenderContext::SharedOpaqueGlassTexture()
{
    SharedTextureContainer* shared = SharedTextureContainer::Shared();
    return shared ? shared->glass : kNoTexture;
}

// --- buffers and arrays ------------------------------------------------------------------------

bool RenderContext::PushBufferObject(BufferObject* buffer)
{
    // A null buffer or a failed Bind leaves the stack untouched, so the caller pops only after a
    // true result. An extra pop would unbind the buffer of an outer mesh.
    if (!buffer || !buffer->Bind())
        return false;
    boundBufferObject.push_back(buffer);
    return true;
}

void RenderContext::PopBufferObject()
{
    if (boundBufferObject.empty())
        return;
    // The top is unbound before the one below is bound again, so the outer mesh finds its own
    // buffer in place when the inner one is done. Popping an empty stack does nothing.
    boundBufferObject.back()->Unbind();
    boundBufferObject.pop_back();
    if (!boundBufferObject.empty())
        boundBufferObject.back()->Rebind();
}

// Must run before the gl...Pointer call that uses its result, because GL records the
// GL_ARRAY_BUFFER binding at the moment of that call. The callers below get this order by passing
// the call as an argument.
const void* RenderContext::arrayAddress(BufferObject* buffer, int index)
{
    if (!buffer)
        return nullptr;
    // The GL copy where the context has buffer objects; the pointer is then an offset in it.
    if (OpenGL::BufferObjectsInUse()) {
        // A name of 0 means the buffer has no GL copy, and the client array below is used instead.
        if (const unsigned int name = buffer->GLArrayBuffer()) {
            GLStateCache::BindArrayBuffer(name);
            usedArrayBuffers = true;
            ++bufferObjectArrays;
            return reinterpret_cast<const void*>(buffer->GetArrayOffset(index));
        }
    }
    // With a buffer object still bound, GL would take the client address for an offset into it, so
    // the binding is cleared first.
    GLStateCache::BindArrayBuffer(0);
    return buffer->GetArray(index);
}

void RenderContext::BindVertexArray(BufferObject* buffer, int index)
{
    // Without a buffer the vertex array is neither enabled nor pointed elsewhere; GL keeps the
    // setting it had.
    if (!buffer) {
        fw::logf("%s - %@ == NULL", "BindVertexArray", QString("boundBufferObject"));
        return;
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, arrayAddress(buffer, index));
}

void RenderContext::BindNormalArray(BufferObject* buffer, int index)
{
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, arrayAddress(buffer, index));
}

void RenderContext::BindColorArray(BufferObject* buffer, int index)
{
    glEnableClientState(GL_COLOR_ARRAY);
    // Three bytes a vertex, tightly packed: stride 0 means the next colour starts 3 bytes on, and
    // there is no alpha.
    glColorPointer(3, GL_UNSIGNED_BYTE, 0, arrayAddress(buffer, index));
    OpenGL::ForgetColor();  // drawing with it leaves the current colour undefined
}

void RenderContext::BindTexCoordArray(int unit, BufferObject* buffer, int index)
{
    // The client texture unit selects which texture coordinate array the next two calls change. It
    // is put back to unit 0 at the end, so code that sets coordinates without choosing a unit
    // works on unit 0.
    glClientActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, arrayAddress(buffer, index));
    glClientActiveTexture(GL_TEXTURE0);
}

void RenderContext::DisableClientArray(ClientArray kind, int unit)
{
    switch (kind) {
    case VertexArray:
        glDisableClientState(GL_VERTEX_ARRAY);
        break;
    case NormalArray:
        glDisableClientState(GL_NORMAL_ARRAY);
        break;
    case ColorArray:
        glDisableClientState(GL_COLOR_ARRAY);
        break;
    case TexCoordArray:
        // The same select and restore as in BindTexCoordArray; unit matters for this kind alone.
        glClientActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glClientActiveTexture(GL_TEXTURE0);
        break;
    }
}

void RenderContext::DrawArrays(uint32_t n) { DrawArrays(0, n); }

void RenderContext::DrawArrays(uint32_t first, uint32_t count)
{
    // Counted even when count is 0, as the GL call is still made.
    ++drawCalls;
    glDrawArrays(GL_TRIANGLES, GLint(first), GLsizei(count));
}

void RenderContext::MultiDrawArrays(const int* firsts, const int* counts, size_t ranges)
{
    // A single range takes the ordinary call, and no range makes no call and counts none. With 5
    // ranges drawCalls grows by 1 where glMultiDrawArrays exists and by 5 in the loop, so the
    // counter shows calls made and not ranges drawn.
    if (ranges == 1) {
        DrawArrays(uint32_t(firsts[0]), uint32_t(counts[0]));
        return;
    }
    if (ranges == 0)
        return;
    if (!OpenGL::SupportsMultiDrawArrays()) {
        for (size_t i = 0; i < ranges; ++i)
            DrawArrays(uint32_t(firsts[i]), uint32_t(counts[i]));
        return;
    }
    ++drawCalls;
    glMultiDrawArrays(GL_TRIANGLES, firsts, counts, GLsizei(ranges));
}

void RenderContext::DrawElements(const std::vector<int>& indices)
{
    ++drawCalls;
    // The indices are read from client memory, so no GL_ELEMENT_ARRAY_BUFFER may be bound here.
    // They are signed in the vector but read as unsigned, so none may be negative.
    glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_INT, indices.data());
}

// --- light 0 -------------------------------------------------------------------------------------

namespace {
// Compares bytes, not values: 0.0 and -0.0 count as different, which costs at most one needless GL
// write. Light positions, also four floats, are compared with it too.
bool sameColour(const float a[4], const float b[4]) { return std::memcmp(a, b, 4 * sizeof(float)) == 0; }
}  // namespace

void RenderContext::BeginGLAccess()
{
    // The count is raised before the setters run, because they write to GL only when it is not 0.
    // Nested calls just count: after two Begins, one End leaves access open.
    if (glAccessCount++ != 0)
        return;
    // The outermost access writes what was requested meanwhile.
    const RCLightState r = requestedLightState;
    // The setters get their values from the copy r, since each of them copies its argument into
    // requestedLightState, and source and target would otherwise be the same memory. Each writes
    // only what differs from the applied state.
    SetLightEnabled(r.enabled);
    SetLightPosition(r.position, r.space);
    SetLightDiffuse(r.diffuse);
    SetLightAmbient(r.ambient);
    SetLightSpecular(r.specular);
}

void RenderContext::EndGLAccess()
{
    // A surplus End is ignored; the count is unsigned and would otherwise wrap to a huge value and
    // leave access open.
    if (glAccessCount > 0)
        --glAccessCount;
}

void RenderContext::SetLightEnabled(bool enabled)
{
    // The request is recorded before the early return, so a call made while access is closed takes
    // effect at the next outermost Begin.
    requestedLightState.enabled = enabled;
    if (glAccessCount == 0 || appliedLightState.enabled == enabled)
        return;
    if (enabled)
        glEnable(GL_LIGHT0);
    else
        glDisable(GL_LIGHT0);
    appliedLightState.enabled = enabled;
}

void RenderContext::SetLightPosition(const float position[4], int space)
{
    std::memcpy(requestedLightState.position, position, sizeof requestedLightState.position);
    requestedLightState.space = space;
    if (glAccessCount == 0)
        return;
    // The space is part of the comparison, because the same four numbers mean another place in
    // world space than in eye space.
    if (sameColour(appliedLightState.position, position) && appliedLightState.space == space)
        return;
    writeLightPosition();
}

// GL multiplies a light position by the modelview matrix current at the call and keeps the result
// in eye space. An eye position therefore needs the identity, and a world position needs the
// camera's view matrix. In the two cases not handled below, the matrix on top is used as it
// stands. The matrix mode must be GL_MODELVIEW, as ApplyCamera leaves it, for the push, load and
// pop to hit the right stack.
void RenderContext::writeLightPosition()
{
    glPushMatrix();
    if (requestedLightState.space == 1 && isCameraTransformApplied)
        glLoadIdentity();
    else if (requestedLightState.space == 0 && !isCameraTransformApplied)
        glLoadMatrixf(cameraViewTransform.Data());
    glLightfv(GL_LIGHT0, GL_POSITION, requestedLightState.position);
    glPopMatrix();
    std::memcpy(appliedLightState.position, requestedLightState.position, sizeof appliedLightState.position);
    appliedLightState.space = requestedLightState.space;
}

// Makes one setter for each light colour, with the same steps as SetLightEnabled: record the
// request, return if access is closed or GL has the colour already, then write and remember it. A
// colour that is written also goes to OpenGL::Color4fv, so a caller should not count on the
// current colour staying as it was.
#define DOMOVIA_LIGHT_COLOUR_SETTER(Name, field, pname)                      \
    void RenderContext::Name(const float colour[4])                           \
    {                                                                         \
        std::memcpy(requestedLightState.field, colour, 4 * sizeof(float));    \
        if (glAccessCount == 0 || sameColour(appliedLightState.field, colour)) \
            return;                                                           \
        glLightfv(GL_LIGHT0, pname, colour);                                  \
        OpenGL::Color4fv(colour);                                                   \
        std::memcpy(appliedLightState.field, colour, 4 * sizeof(float));      \
    }
DOMOVIA_LIGHT_COLOUR_SETTER(SetLightDiffuse, diffuse, GL_DIFFUSE)
DOMOVIA_LIGHT_COLOUR_SETTER(SetLightAmbient, ambient, GL_AMBIENT)
DOMOVIA_LIGHT_COLOUR_SETTER(SetLightSpecular, specular, GL_SPECULAR)
#undef DOMOVIA_LIGHT_COLOUR_SETTER

// --- camera and viewports ------------------------------------------------------------------

void RenderContext::SetViewportSize(int width, int height) { viewport = {0, 0, width, height}; }

// A point is inside when its clip coordinates satisfy -w < x < w, and likewise for y and z. Each
// of these six conditions is a sum or difference of the last matrix row and another row. For the
// identity the left plane is r3 + r0 = (1, 0, 0, 1), that is x + 1 > 0, so x > -1. The planes lie
// in the space the matrix maps from.
void RenderContext::FrustumPlanes(const pilTransform3D<float>& m, pilFrustum<float>& out)
{
    auto row = [&](int r, float v[4]) {
        for (int c = 0; c < 4; ++c)
            v[c] = m.At(r, c);
    };
    float r0[4], r1[4], r2[4], r3[4];
    row(0, r0), row(1, r1), row(2, r2), row(3, r3);
    // Pairs with other below: left adds row 0 and right subtracts it, top subtracts row 1 and
    // bottom adds it, near adds row 2 and far subtracts it.
    const float sign[6] = {1, -1, -1, 1, 1, -1};
    const float* other[6] = {r0, r0, r1, r1, r2, r2};
    for (int i = 0; i < 6; ++i) {
        float p[4];
        for (int k = 0; k < 4; ++k)
            p[k] = r3[k] + sign[i] * other[i][k];
        const float lengthSquared = p[0] * p[0] + p[1] * p[1] + p[2] * p[2];
        // A zero normal cannot be scaled and a unit one need not be. All four numbers are divided,
        // so the plane stays where it is: (0, 0, 2, 6) has length 2 and becomes (0, 0, 1, 3).
        if (lengthSquared != 0 && lengthSquared != 1) {
            const float l = std::sqrt(lengthSquared);
            for (float& v : p)
                v /= l;
        }
        out.planes[i] = pilPlane<float>({p[0], p[1], p[2]}, p[3]);
    }
}

namespace {
// Some plane has all eight corners of the box on or behind it (inside is n . p + d > 0).
bool outsideSomePlane(const pilFrustum<float>& frustum, const AABB& box)
{
    // A true result proves the box is outside, but a false one does not prove it visible: a box
    // beyond an edge of the frustum can have corners on the inner side of every plane. Such a box
    // is drawn, which costs time but leaves no gap in the picture.
    for (const pilPlane<float>& plane : frustum.planes) {
        bool allOutside = true;
        for (int corner = 0; corner < 8 && allOutside; ++corner) {
            // The three bits of corner choose max or min on x, y and z: corner 5 is binary 101 and
            // gives maxX, minY, maxZ.
            const pilVector3D<float> p{(corner & 1) ? box.maxX : box.minX, (corner & 2) ? box.maxY : box.minY,
                                       (corner & 4) ? box.maxZ : box.minZ};
            allOutside = plane.normal.Dot(p) + plane.d <= 0;
        }
        if (allOutside)
            return true;
    }
    return false;
}
}  // namespace

// The box must be in world space, as the planes ApplyCamera makes are. Without a valid frustum, or
// for an empty box, nothing is culled, and the test against the visible region is skipped as well.
bool RenderContext::IsCulled(const AABB& box) const
{
    if (!frustumValid || box.IsEmpty())
        return false;
    if (outsideSomePlane(frustum, box)) {
        ++culledCount;
        return true;
    }
    // The boxes are apart as soon as they are apart on one axis; boxes that just touch count as
    // meeting. With no portals all_of answers true, so everything outside the region is culled.
    // With portals, one that may show the box is enough to keep it.
    if (visibleRegionValid &&
        (box.maxX < visibleRegion.minX || box.minX > visibleRegion.maxX || box.maxY < visibleRegion.minY ||
         box.minY > visibleRegion.maxY || box.maxZ < visibleRegion.minZ || box.minZ > visibleRegion.maxZ) &&
        std::all_of(visiblePortals.begin(), visiblePortals.end(),
                    [&](const pilFrustum<float>& portal) { return outsideSomePlane(portal, box); })) {
        ++culledCount;
        return true;
    }
    return false;
}

void RenderContext::ApplyCamera()
{
    // Without a camera or a viewport height the matrices and the frustum of the last call stay in
    // force. The height check also keeps the aspect ratio below from dividing by zero.
    if (!camera || viewport.height <= 0)
        return;
    const IFOVConfig* config = camera->GetFOVConfig();
    const float fov = config->GetFieldOfView(float(viewport.width), float(viewport.height));
    projectionTransform = PerspectiveTransform(fov, float(viewport.width) / float(viewport.height),
                                               config->GetNear(), config->GetFar());
    cameraTransform = camera->GetWorldTransform();
    cameraViewTransform = RigidInverse(cameraTransform);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projectionTransform.Data());
    glMatrixMode(GL_MODELVIEW);
    // transform starts again at the identity while the GL matrix holds the view alone.
    transform = pilTransform3D<float>::Identity();
    glLoadMatrixf(cameraViewTransform.Data());
    isCameraTransformApplied = true;
    // The view is applied first and the projection after it, so the product takes world points to
    // clip space and the planes drawn from it are in world space.
    worldToScreenTransform = projectionTransform * cameraViewTransform;
    FrustumPlanes(worldToScreenTransform, frustum);
    // With culling switched off the planes are still computed, but IsCulled answers false for
    // every box.
    frustumValid = cullsByFrustum;
}

void RenderContext::applyViewport(const pilRectangle<float>& r)
{
    // The fraction is cut off before scaling, so GL gets the scaled form of the very numbers kept
    // in viewport. At scale 1.5 a width of 100.7 becomes 100 and then 150, not 151. viewport
    // itself stays unscaled.
    viewport = {int(r.x), int(r.y), int(r.width), int(r.height)};
    const float s = backingScaleFactor;
    glViewport(GLint(float(int(r.x)) * s), GLint(float(int(r.y)) * s), GLsizei(float(int(r.width)) * s),
               GLsizei(float(int(r.height)) * s));
}

void RenderContext::PushViewport(const pilRectangle<float>& r)
{
    viewportStack.push_back(r);
    applyViewport(r);
}

void RenderContext::PopViewport()
{
    if (!viewportStack.empty())
        viewportStack.pop_back();
    // Once the last entry is gone only the field is reset; GL keeps the viewport it had until
    // another one is pushed.
    if (viewportStack.empty()) {
        viewport = {};
        return;
    }
    applyViewport(viewportStack.back());
}

// --- materials -----------------------------------------------------------------------------

void RenderContext::applyMaterial(const SmartPointer<Material>& m, const float* opacity)
{
    // An empty pointer changes nothing: GL and appliedMaterial keep the material before it.
    // PushMaterial still puts it on the stack, so pushes and pops stay paired.
    if (!m)
        return;
    if (opacity)
        m->ApplyWithOpacity(*this, highlightColor, *opacity);
    else
        m->Apply(*this, highlightColor);
    appliedMaterial = m;
}

void RenderContext::PushMaterial(const SmartPointer<Material>& m)
{
    materialStack.push_back(m);
    applyMaterial(m, nullptr);
}

void RenderContext::PushMaterial(const SmartPointer<Material>& m, float opacity)
{
    materialStack.push_back(m);
    applyMaterial(m, &opacity);
}

void RenderContext::PopMaterial()
{
    if (!materialStack.empty())
        materialStack.pop_back();
    // The stack holds materials without their opacities, so the one uncovered is applied by plain
    // Apply even if it was pushed with an opacity. Under the last entry lies the default material.
    const SmartPointer<Material> next = materialStack.empty() ? Material::GetDefaultMaterial() : materialStack.back();
    if (!next && materialStack.empty())
        fw::logf("%s - %@ == NULL", "SmartPointer", QString("fpPointer"));
    applyMaterial(next, nullptr);
}

void RenderContext::ReplaceTopMaterial(const SmartPointer<Material>& m, const std::optional<float>& opacity)
{
    // On an empty stack this pushes, so the depth goes from 0 to 1 and stays there through further
    // calls. A run of draws thus needs a single PopMaterial at its end.
    if (materialStack.empty()) {
        opacity ? PushMaterial(m, *opacity) : PushMaterial(m);
        return;
    }
    materialStack.back() = m;
    applyMaterial(m, opacity ? &*opacity : nullptr);
}

SmartPointer<Material> RenderContext::TopMaterial() const
{
    return materialStack.empty() ? SmartPointer<Material>() : materialStack.back();
}

void RenderContext::PushColorMaterial(float r, float g, float b, float a)
{
    // The opacity of 1 selects ApplyWithOpacity; the transparency asked for is already in the
    // shared material through a.
    PushMaterial(Material::GetSharedColorMaterialWithOpacity(r, g, b, a), 1.0f);
}

void RenderContext::PushColorMaterial(float r, float g, float b)
{
    PushMaterial(Material::GetSharedColorMaterial(r, g, b), 1.0f);
}

void RenderContext::PushAlphaWhiteMaterial(float alpha)
{
    PushMaterial(Material::GetSharedColorMaterialWithOpacity(1, 1, 1, alpha));
    // Set after the push, so this blend function holds whatever applying the material did to it.
    // PopMaterial does not restore the earlier one by itself.
    glState.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void RenderContext::PushBlendedColorMaterial(float r, float g, float b, float a)
{
    PushColorMaterial(r, g, b, a);
    glState.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// --- passes --------------------------------------------------------------------------------

void RenderContext::CallRenderPass(ObjectNode& node)
{
    // There is no default case: a new PassFunction value draws nothing until it gets a case here.
    switch (renderPassFunction) {
    case PassFunction::Default:
        node.RenderPass_Default(*this);
        break;
    case PassFunction::NoHighlight:
        node.RenderPass_NoHighlight(*this);
        break;
    case PassFunction::GeometryOnly:
        node.RenderPass_GeometryOnly(*this);
        break;
    case PassFunction::Flare:
        node.RenderPass_Flare(*this);
        break;
    }
}

void RenderContext::ToggleCullFace()
{
    GLStateCache* c = OpenGL::CurrentStateCache();
    // With a cache the face comes from its record, which spares a query to GL. GL_FRONT_AND_BACK
    // has no opposite and ends in the log line below.
    GLint face = c ? c->cullFace : 0;
    if (!c)
        glGetIntegerv(GL_CULL_FACE_MODE, &face);
    if (face == GL_BACK || face == GL_FRONT) {
        const GLint other = face == GL_BACK ? GL_FRONT : GL_BACK;
        if (c)
            c->SetCullFace(other);
        else
            glCullFace(GLenum(other));
        return;
    }
    fw::logf("%s - unhandled case : %i", "ToggleCullFace", int(face));
}

// --- description ---------------------------------------------------------------------------

namespace {
QString rcYesNo(bool b) { return b ? QStringLiteral("YES") : QStringLiteral("NO"); }
QString rcVectorText(const pilVector3D<float>& v) { return QString::asprintf("%f;%f;%f", v.x, v.y, v.z); }
// The four vectors are put in by one call of arg, which fills all the places in a single pass. The
// vector (1, 0, 0.5) reads 1.000000;0.000000;0.500000.
QString rcTransformText(const pilTransform3D<float>& t)
{
    return QStringLiteral("{x=%1}{y=%2}{z=%3}{p%4}")
               .arg(rcVectorText(t.xAxis), rcVectorText(t.yAxis), rcVectorText(t.zAxis), rcVectorText(t.translation)) +
           QString::asprintf("{wx=%f}{wy=%f}{wz=%f}{wp=%f}", t.xw, t.yw, t.zw, t.tw);
}
}  // namespace

QString RenderContext::Describe() const
{
    QString s;
    // Every line ends with a carriage return, the last one included, so code that splits the text
    // gets an empty piece at the end.
    auto line = [&](const QString& l) { s += l + QLatin1Char('\r'); };
    line("useColorBuffer = " + rcYesNo(useColorBuffer));
    line(QString::asprintf("objectRootNode = %p", static_cast<const void*>(objectRootNode)));
    line(QString::asprintf("dayLightSource = %p", static_cast<const void*>(dayLightSource)));
    line("frustumValid = " + rcYesNo(frustumValid));
    line(QString::asprintf("camera = %p", static_cast<const void*>(camera)));
    line(QString::asprintf("reflectionDepth = %i", reflectionDepth));
    line(QString::asprintf("reflectionPlaneNode___ = %p", static_cast<const void*>(reflectionPlaneNode)));
    line("reflectionEnabled = " + rcYesNo(reflectionEnabled));
    line(QString::asprintf("scene = %p", static_cast<const void*>(scene)));
    line(QString::asprintf("sceneNode = %p", static_cast<const void*>(sceneNode)));
    line("isSceneNodeOwner = " + rcYesNo(isSceneNodeOwner));
    line("transform = " + rcTransformText(transform));
    line(QString::asprintf("renderPass = %i", int(renderPass)));
    line("skipMaterialNodes = " + rcYesNo(skipMaterialNodes));
    line("skipGeometryNodes = " + rcYesNo(skipGeometryNodes));
    line("projectionTransform = " + rcTransformText(projectionTransform));
    line("cameraTransform = " + rcTransformText(cameraTransform));
    line("cameraViewTransform = " + rcTransformText(cameraViewTransform));
    line("worldToScreenTransform = " + rcTransformText(worldToScreenTransform));
    line("isCameraTransformApplied = " + rcYesNo(isCameraTransformApplied));
    line(QString::asprintf("lightingMode = %i", int(lightingMode)));
    return s;
}

bool RenderContext::IsValidLightMapContainer(LightMapContainer* tile)
{
    // The manager is asked only when both it and the tile exist; lightMapManager starts as null
    // and has to be set from outside.
    return tile && lightMapManager && lightMapManager->IsValidContainer(tile);
}

// A missing tile gives kNoTexture, here and in SpecularMapID, so callers may pass null. Neither
// method checks the tile with the manager; that is left to IsValidLightMapContainer.
unsigned int RenderContext::LightMapID(LightMapContainer* tile) { return tile ? tile->GetLightMapID() : kNoTexture; }

unsigned int RenderContext::SpecularMapID(LightMapContainer* tile)
{
    return tile ? tile->GetSpecularMapID() : kNoTexture;
}
