/*
 * Works out how much direct and soft light a lamp adds to a row of lumels or to a single vertex,
 * and also sets lamps up as GL lights and draws their flares. PrepareLighting freezes the node's
 * world transform, and the row and vertex methods then read that copy through GetLightFrame, so it
 * belongs before any lighting on other threads. A typical light measures distance and angle to the
 * point, asks isShadowed for a ray test, and adds its share to the caller's direct and soft sums.
 * Values derived from the properties (scaledColor, the spots' cone cosines) are stored, so
 * whatever changes a property must refresh them too.
 */
#include "Classes/3D/Resources/LightSourceNode.h"

#include "Classes/3D/Resources/LightingComputation.h"
#include "Classes/3D/Resources/Material.h"
#include "Classes/3D/Resources/RTTree.h"
#include "Classes/3D/Resources/GLStateCache.h"
#include "Classes/3D/Resources/SharedTextureContainer.h"
#include "Classes/3D/Scene/CameraNode.h"
#include "Classes/3D/Scene/Ray.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Platform/Core/Log.h"
#include "Platform/GL/GL.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr float kLightInf = std::numeric_limits<float>::infinity();
// Multiplied by 32, as the sun uses it, this comes to about 0.251. On its own it is the least
// direct light for which a circular spot casts a shadow ray along a row.
constexpr float kOneOver127 = 0.007843138f;

template <class T>
T* lightCreateIn(MemoryPool<T>& pool)
{
    void* slot = pool.Alloc();
    return slot ? new (slot) T() : nullptr;
}

// A zero vector comes back as zero instead of dividing by zero, so dot products taken with it are
// 0 rather than NaN.
pilVector3D<float> lightNormalized(const pilVector3D<float>& v)
{
    const float l = std::sqrt(v.Dot(v));
    return l > 0 ? v * (1.0f / l) : pilVector3D<float>{};
}

// Adds to what is already there, which lets several lights share one buffer. The sums must
// therefore start from cleared memory.
void addColor(float* out, const pilColorRGB<float>& c, float s)
{
    out[0] += c.r * s;
    out[1] += c.g * s;
    out[2] += c.b * s;
}
}  // namespace

// Gives a light class its own pool and a Delete that returns the node to it. The pool is allocated
// once and never destroyed, so nodes deleted during program exit still find it. A derived class
// needs its own line: WindowLightSourceNode holds more fields than OmniLightSourceNode and could
// not use slots of that size.
#define DOMOVIA_LIGHT_POOL(Kind)                  \
    MemoryPool<Kind>& Kind::Pool()                \
    {                                             \
        static auto* pool = new MemoryPool<Kind>; \
        return *pool;                             \
    }                                             \
    void Kind::Delete() { DeleteInto(this, Pool()); }
DOMOVIA_LIGHT_POOL(OmniLightSourceNode)
DOMOVIA_LIGHT_POOL(WindowLightSourceNode)
DOMOVIA_LIGHT_POOL(CircularSpotLightSourceNode)
DOMOVIA_LIGHT_POOL(RectangularSpotLightSourceNode)
DOMOVIA_LIGHT_POOL(DirectionalLightSourceNode)
DOMOVIA_LIGHT_POOL(RoomConnectorLightSourceNode)

// --- base -------------------------------------------------------------------------------------

LightSourceNode::LightSourceNode() { updateScaledColor(); }

LightSourceNode::LightSourceNode(const pilColorRGB<float>& c, float l) : luminance(l), color(c)
{
    updateScaledColor();
}

LightSourceNode::~LightSourceNode() = default;

// Must follow every change of color or luminance, since the lighting code reads the stored
// product. For example, luminance 2 and red 0.5 give a scaled red of 0.1.
void LightSourceNode::updateScaledColor()
{
    const float s = luminance * 0.1f;
    scaledColor = {color.r * s, color.g * s, color.b * s};
}

// Returns the frozen frame once prepareFrame has published it, otherwise the live world transform.
// The const_cast is needed because GetWorldTransform is not const.
pilTransform3D<float> LightSourceNode::GetLightFrame() const
{
    // This acquire pairs with the release store in prepareFrame: a thread that sees the flag set
    // also sees the whole transform written before it.
    if (frameValid.load(std::memory_order_acquire))
        return preparedFrame;
    return const_cast<LightSourceNode*>(this)->GetWorldTransform();
}

void LightSourceNode::prepareFrame()
{
    // The frame is written before the flag is raised; in the other order a reader could pick up a
    // half-written transform. Nothing locks preparedFrame, so this must not run while other
    // threads are still lighting with it.
    preparedFrame = GetWorldTransform();
    frameValid.store(true, std::memory_order_release);
}

// The box is unbounded because a light reaches beyond its own node, so a test against this box
// does not reject it.
AABB LightSourceNode::ComputeAABB_Recursive()
{
    return {-kLightInf, -kLightInf, -kLightInf, kLightInf, kLightInf, kLightInf};
}

// Lumel i counts from the start of the tile row, while start belongs to row.first: with first 10,
// i 12 and stepX 0.5 the point lies 1.0 along x from start. Multiplying instead of adding step by
// step keeps rounding errors from piling up. i must not be below row.first, as the unsigned
// difference would wrap.
pilVector3D<float> LightSourceNode::rowPoint(const LumelRow& row, uint32_t i)
{
    const float k = float(i - row.first);
    return {row.start->x + k * row.stepX, row.start->y + k * row.stepY, row.start->z + k * row.stepZ};
}

// A bell curve over distance with a spread of 400 units on a constant base of 0.1. It gives about
// 0.998 at the light, 0.644 at 400 units, and tends to 0.1 far away, so soft light never dies out
// completely. Neither the surface's angle nor shadows play a part.
float LightSourceNode::softFactor(const pilVector3D<float>& p) const
{
    const pilVector3D<float> d = p - GetLightPosition();
    return 2.25f * std::pow(2.7182817f, -0.5f * d.Dot(d) * 0.01f * 0.000625f) / 2.5066283f + 0.1f;
}

// Tests whether something blocks the ray from `from` within `reach`. Callers pass a reach that
// ends short of the lit point, to keep the surface being lit from shadowing itself.
bool LightSourceNode::isShadowed(UpdateLightingWork* item, const pilVector3D<float>& from,
                                 const pilVector3D<float>& direction, float reach, bool* passedStencil) const
{
    // Without a work item or context there is nothing to test against, and the point counts as
    // lit. passedStencil is not written on this path, so the caller must initialise it.
    if (!item || !item->context)
        return false;
    const Ray ray = LightingRay(from, direction);
    RayQuery q;
    // The query only borrows the excluded ids; the work item keeps owning them for the length of
    // the call.
    q.excludedPickIds = item->pickIds.get();
    q.ray = &ray;
    q.maxDistance = reach;
    q.maxDistanceSquared = reach == kLightInf ? kLightInf : reach * reach;
    q.meshTestMode = false;
    q.skipTransparent = false;
    q.skipSeeThrough = true;
    q.passedStencil = false;
    const bool shadowed = item->context->IsOccluded(q, q.maxDistanceSquared);
    // Reported whether or not the ray was blocked, since the sun needs both answers from a single
    // cast.
    if (passedStencil)
        *passedStencil = q.passedStencil;
    return shadowed;
}

// Sorts a surface by how the light may reach it: 1 same room and in front of the plane, 2 same
// room but behind or exactly on it, 3 in a room joined to the light's, 0 otherwise. For a floor
// with normal (0, 1, 0) and d 0, a light at height 250 gives 1 and one at height 0 gives 2.
int LightSourceNode::GetPotentialIlluminationClassification(const LightPlane& plane, int surfaceRoomId,
                                                            int lightRoomId, const LightingUpdateContext* context) const
{
    if (surfaceRoomId == lightRoomId)
        return plane.normal.Dot(GetLightPosition()) + plane.d > 0 ? 1 : 2;
    const std::vector<int>* joined = context ? context->JoinedRooms(lightRoomId) : nullptr;
    // No context or no list of joined rooms means that light does not leave its own room.
    if (!joined)
        return 0;
    return std::find(joined->begin(), joined->end(), surfaceRoomId) != joined->end() ? 3 : 0;
}

// The base light has no direct part; kinds that cast direct light override this.
void LightSourceNode::GetLightRow(const LumelRow& row, const LumelRowTarget& target) const
{
    GetSoftLightRow(row, target);
}

void LightSourceNode::GetSoftLightRow(const LumelRow& row, const LumelRowTarget& target) const
{
    // row.last is included, and the target is indexed by the absolute lumel number i, not by the
    // distance from row.first.
    for (uint32_t i = row.first; i <= row.last; ++i)
        addColor(target.soft + 3 * i, scaledColor, softFactor(rowPoint(row, i)));
}

void LightSourceNode::GetLightVertex(UpdateLightingWork* item, const pilVector3D<float>& normal,
                                     const pilVector3D<float>& point, float direct[3], float soft[3]) const
{
    GetSoftLightVertex(item, normal, point, direct, soft);
}

void LightSourceNode::GetSoftLightVertex(UpdateLightingWork*, const pilVector3D<float>&,
                                         const pilVector3D<float>& point, float*, float soft[3]) const
{
    addColor(soft, scaledColor, softFactor(point));
}

void LightSourceNode::Render(RenderContext& context)
{
    // The pushed material must be popped again after the node is drawn, or whatever is drawn next
    // would take on the light's colour.
    context.PushMaterial(Material::GetSharedColorMaterial(color.r, color.g, color.b));
    ObjectNode::Render(context);
    context.PopMaterial();
}

// Draws a textured square at the light unless something stands between it and the eye. A light at
// the very position of the eye skips the ray test, as there is no direction to cast along.
void LightSourceNode::RenderPass_Flare(RenderContext& context)
{
    if (context.renderPass == RenderContext::TransparentPass || !HasFlare() || !context.camera)
        return;
    const pilTransform3D<float> eye = context.camera->GetWorldTransform();
    const pilVector3D<float> toLight = GetLightPosition() - eye.translation;
    const float d = std::sqrt(toLight.Dot(toLight));
    if (SceneNode* scene = GetSceneNode(); scene && d > 0) {
        scene->UpdateMeshOctree(0);
        const Ray ray(eye.translation, toLight);
        RayQuery query;
        query.ray = &ray;
        // The ray ends at the light, so objects behind it do not hide the flare.
        query.maxDistance = d;
        query.maxDistanceSquared = d * d;
        query.skipSeeThrough = true;
        if (scene->CastRay(query, 0))
            return;  // hidden from the eye
    }
    SharedTextureContainer* shared = SharedTextureContainer::Shared();
    const GLuint texture = shared ? shared->flare : 0;
    // With a state cache, the changes go through it so that its record keeps matching GL; direct
    // GL calls are made only when there is none.
    if (GLStateCache* cache = OpenGL::CurrentStateCache()) {
        cache->SetActiveTexture(0);
        cache->SetTexture2DEnabled(0, true);
        if (texture)
            cache->BindTexture(0, texture);
    } else {
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    OpenGL::Color4f(color.r, color.g, color.b, 0.5f);
    // Turned with the camera, the square faces the eye.
    pilTransform3D<float> facing = eye;
    // Only the camera's rotation is wanted. Dropping its translation leaves the square, 50 units
    // on a side, centred on the origin of the current matrix.
    facing.translation = {0, 0, 0};
    glPushMatrix();
    glMultMatrixf(facing.Data());
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex3f(-25, -25, 0);
    glTexCoord2f(1, 0), glVertex3f(25, -25, 0);
    glTexCoord2f(1, 1), glVertex3f(25, 25, 0);
    glTexCoord2f(0, 1), glVertex3f(-25, 25, 0);
    glEnd();
    glPopMatrix();
}

// Clearing the flag makes GetLightFrame fall back to the live transform until PrepareLighting runs
// again, so a moved light is not lit from its old place.
void LightSourceNode::InvalidateTransform()
{
    frameValid.store(false);
    if (SceneNode* scene = GetSceneNode())
        scene->OnLightMoved();
    ObjectNode::InvalidateTransform();
}

bool LightSourceNode::SetProperty(const QString& name, bool value)
{
    if (name == "hasFlare") {
        hasFlare = value;
        if (SceneNode* scene = GetSceneNode())
            scene->OnLightFlareChanged();
        // Answers false although the name was handled, unlike luminance and color: a flare changes
        // nothing in the computed light, and the scene has already been told.
        return false;
    }
    return ObjectNode::SetProperty(name, value);
}

bool LightSourceNode::SetProperty(const QString& name, float value)
{
    if (name == "luminance") {
        luminance = value;
        updateScaledColor();
        return true;
    }
    return ObjectNode::SetProperty(name, value);
}

bool LightSourceNode::SetProperty(const QString& name, const pilColorRGB<float>& value)
{
    if (name == "color") {
        color = value;
        updateScaledColor();
        return true;
    }
    return ObjectNode::SetProperty(name, value);
}

float LightSourceNode::GetProperty(const QString& name, float defaultValue) const
{
    if (name == "luminance")
        return luminance;
    return ObjectNode::GetProperty(name, defaultValue);
}

void LightSourceNode::OnAddedToScene(SceneNode* scene, bool notify)
{
    if (scene)
        scene->AddLightSource(this);
    ObjectNode::OnAddedToScene(scene, notify);
}

void LightSourceNode::OnRemovedFromScene(SceneNode* scene, bool notify)
{
    if (scene)
        scene->RemoveLightSource(this);
    ObjectNode::OnRemovedFromScene(scene, notify);
}

// Describes the light for GL from its colour alone; luminance is not included. The ambient part is
// a tenth of the colour and specular is zero.
RCLightState LightSourceNode::GLLightState() const
{
    RCLightState state;
    state.enabled = true;
    // The other branch casts to DirectionalLightSourceNode, so any new class that is not
    // positional must derive from it.
    if (IsPositional()) {
        const pilVector3D<float> l = GetLightPosition();
        state.position[0] = l.x, state.position[1] = l.y, state.position[2] = l.z, state.position[3] = 1;
    } else {
        // A light at infinity: a positional GL light at the node's origin would light the scene
        // from the wrong place.
        const pilVector3D<float> d = lightNormalized(static_cast<const DirectionalLightSourceNode*>(this)->direction);
        // A fourth component of 0 tells GL that this is a direction, pointing towards the light,
        // hence the minus signs: a sun shining along (0, -1, 0) gives (0, 1, 0, 0).
        state.position[0] = -d.x, state.position[1] = -d.y, state.position[2] = -d.z, state.position[3] = 0;
    }
    const float diffuse[4] = {color.r, color.g, color.b, 1};
    const float ambient[4] = {color.r * 0.1f, color.g * 0.1f, color.b * 0.1f, 1};
    std::copy(diffuse, diffuse + 4, state.diffuse);
    std::copy(ambient, ambient + 4, state.ambient);
    std::fill(state.specular, state.specular + 4, 0.0f);
    return state;
}

// GL transforms the position by the modelview matrix current at this call, so the view must be
// loaded first. n is an offset from GL_LIGHT0 and must stay below GL's light limit. The current
// colour is changed too and ends as the specular value, all zeros.
void LightSourceNode::SetupGLLight(int n) const
{
    const GLenum light = GLenum(GL_LIGHT0 + n);
    const RCLightState state = GLLightState();
    glEnable(light);
    glLightfv(light, GL_POSITION, state.position);
    glLightfv(light, GL_DIFFUSE, state.diffuse);
    OpenGL::Color4fv(state.diffuse);
    glLightfv(light, GL_AMBIENT, state.ambient);
    OpenGL::Color4fv(state.ambient);
    glLightfv(light, GL_SPECULAR, state.specular);
    OpenGL::Color4fv(state.specular);
}

// Emits four vertices only, so the caller must already be between glBegin(GL_QUADS) and glEnd,
// with the texture bound. size times scale is half a side: size 10 at scale 2 makes a square 40
// wide. The z of p is ignored.
void LightSourceNode::DrawFlareQuad(const pilVector3D<float>& p, float size, float scale) const
{
    const float a = size * scale;
    OpenGL::Color4f(color.r, color.g, color.b, 0.8f);
    glTexCoord2f(0, 0), glVertex2f(p.x - a, p.y - a);
    glTexCoord2f(1, 0), glVertex2f(p.x + a, p.y - a);
    glTexCoord2f(1, 1), glVertex2f(p.x + a, p.y + a);
    glTexCoord2f(0, 1), glVertex2f(p.x - a, p.y + a);
}

// --- omni and window --------------------------------------------------------------------------

OmniLightSourceNode::OmniLightSourceNode() = default;

OmniLightSourceNode::OmniLightSourceNode(const pilColorRGB<float>& c, float l) : LightSourceNode(c, l) {}

// The light owns its ray tree; deleting null is harmless when none was ever built.
OmniLightSourceNode::~OmniLightSourceNode() { delete rayTree; }

// Returns null when the pool has no slot to give. The node lives in pool memory, so it must go
// back through Delete and not through a plain delete.
OmniLightSourceNode* OmniLightSourceNode::Create(const pilColorRGB<float>& c, float l)
{
    void* slot = Pool().Alloc();
    return slot ? new (slot) OmniLightSourceNode(c, l) : nullptr;
}

// The tree object is made on the first call and filled again on later ones. The returned pointer
// stays the light's property, and the next build changes what it shows.
const RTTree* OmniLightSourceNode::BuildRTTree(ObjectNode* scene)
{
    if (!rayTree)
        rayTree = new RTOmniTree;
    RTOmniTree::Build(rayTree, scene, GetLightRoomId(), GetLightPosition());
    return rayTree;
}

const RTTree* OmniLightSourceNode::GetRTTree() const { return rayTree; }

void OmniLightSourceNode::PrepareLighting(ObjectNode*) { prepareFrame(); }

// Falls off with distance but stays finite at the light: at luminance 1 and head-on it gives 5 at
// distance 0, 2.5 at 100 and 1 at 400.
float OmniLightSourceNode::directFactor(float d, float cosTheta) const
{
    return cosTheta * luminance * 5 * 100 / (d + 100);
}

// Shared by rows and vertices, which differ in `reach`, the gap left between the end of the shadow
// ray and the point. Soft light is added in every case, even to points that face away.
void OmniLightSourceNode::lightPoint(UpdateLightingWork* item, const pilVector3D<float>& n,
                                     const pilVector3D<float>& p, float reach, float* direct, float* soft) const
{
    const pilVector3D<float> l = GetLightPosition();
    const pilVector3D<float> dv = p - l;
    const float d = std::sqrt(dv.Dot(dv));
    const pilVector3D<float> u = d > 0 ? dv * (1.0f / d) : pilVector3D<float>{};
    // u runs from the light to the point, so the sign is turned to measure against the normal. A
    // point exactly at the light has a zero u, hence a cosine of 0 and no direct light.
    const float cosTheta = -u.Dot(n);
    if (cosTheta > 0) {
        if (isShadowed(item, l, u, d - reach)) {
            // A shadowed point still gets a trace of the scaled colour, about 1/255 of it.
            addColor(direct, scaledColor, 0.003921569f);
        } else {
            addColor(direct, color, directFactor(d, cosTheta));
            if (usesMinimumFloor() && item && item->usesMinLuminance) {
                // The floor applies to the running sum per channel, so it adds nothing where
                // earlier lights already exceed it. Shadowed points and those facing away do not
                // get it.
                direct[0] = std::max(direct[0], luminance * color.r * 0.65f);
                direct[1] = std::max(direct[1], luminance * color.g * 0.65f);
                direct[2] = std::max(direct[2], luminance * color.b * 0.65f);
            }
        }
    }
    addColor(soft, scaledColor, softFactor(p));
}

void OmniLightSourceNode::GetLightRow(const LumelRow& row, const LumelRowTarget& t) const
{
    const pilVector3D<float> n{t.normalX, t.normalY, t.normalZ};
    // Lumels leave a gap of 4.5 units before the surface, much finer than the 90 used for
    // vertices.
    for (uint32_t i = row.first; i <= row.last; ++i)
        lightPoint(t.item, n, rowPoint(row, i), 4.5f, t.direct + 3 * i, t.soft + 3 * i);
}

void OmniLightSourceNode::GetLightVertex(UpdateLightingWork* item, const pilVector3D<float>& normal,
                                         const pilVector3D<float>& point, float direct[3], float soft[3]) const
{
    lightPoint(item, normal, point, 90.0f, direct, soft);
}

// The colour passed in is replaced by that of the intensity mode, so scaledColor, computed by the
// base constructor from the old one, has to be computed again.
WindowLightSourceNode::WindowLightSourceNode(int mode, const pilColorRGB<float>& c, int direction, float w, float h,
                                             float dep, float l)
    : OmniLightSourceNode(c, l), width(w), height(h), depth(dep), daylightDirection(direction)
{
    color = ColorOfIntensityMode(mode);
    updateScaledColor();
}

WindowLightSourceNode* WindowLightSourceNode::Create(int mode, const pilColorRGB<float>& c, int direction, float w,
                                                     float h, float dep, float l)
{
    void* slot = Pool().Alloc();
    return slot ? new (slot) WindowLightSourceNode(mode, c, direction, w, h, dep, l) : nullptr;
}

// Mode 0 is a bright bluish white, mode 1 roughly a tenth of it, and any other value is black,
// which makes the window add no light.
pilColorRGB<float> WindowLightSourceNode::ColorOfIntensityMode(int mode)
{
    switch (mode) {
    case 0: return {0.925f, 0.95f, 1.0f};
    case 1: return {0.08f, 0.09f, 0.1f};
    default: return {0, 0, 0};
    }
}

// Overrides the omni falloff with a much slower one that halves only at 1000 units. The angle term
// stays high at a slant: a cosine of 0.5 still gives 1 - 0.125 = 0.875.
float WindowLightSourceNode::directFactor(float d, float cosTheta) const
{
    const float k = 1 - cosTheta;
    return 100 / (0.1f * d + 100) * luminance * (1 - k * k * k);
}

bool WindowLightSourceNode::SetProperty(const QString& name, int value)
{
    // Overwrites any colour set earlier through the color property.
    if (name == "sunlightIntensityMode") {
        color = ColorOfIntensityMode(value);
        updateScaledColor();
        return true;
    }
    return LightSourceNode::SetProperty(name, value);
}

// --- spots ------------------------------------------------------------------------------------

SpotLightSourceNode::SpotLightSourceNode(const pilColorRGB<float>& c, float l, float hd)
    : LightSourceNode(c, l), handleDistance(hd)
{
}

SpotLightSourceNode::~SpotLightSourceNode() { delete rayTree; }

// Each kind of spot supplies its own tree type through newRayTree. Creating it here, on first use,
// is what makes that work: a virtual call from the base constructor would not reach the derived
// class.
const RTTree* SpotLightSourceNode::BuildRTTree(ObjectNode* scene)
{
    if (!rayTree)
        rayTree = newRayTree();
    RTOmniTree::Build(rayTree, scene, GetLightRoomId(), GetLightPosition());
    return rayTree;
}

const RTTree* SpotLightSourceNode::GetRTTree() const { return rayTree; }

void SpotLightSourceNode::PrepareLighting(ObjectNode*) { prepareFrame(); }

bool SpotLightSourceNode::SetProperty(const QString& name, float value)
{
    if (name == "handleDistance") {
        handleDistance = value;
        // The cone cosines depend on this distance, and the virtual call refreshes those of the
        // actual spot type.
        UpdateCone();
        return true;
    }
    return LightSourceNode::SetProperty(name, value);
}

// z is the axis of the cone; x and y carry the width and height of a rectangular spot.
void SpotLightSourceNode::axes(pilVector3D<float>& x, pilVector3D<float>& y, pilVector3D<float>& z) const
{
    const pilTransform3D<float> t = GetLightFrame();
    x = t.xAxis, y = t.yAxis, z = t.zAxis;
}

CircularSpotLightSourceNode::CircularSpotLightSourceNode() { UpdateCone(); }

CircularSpotLightSourceNode::CircularSpotLightSourceNode(const pilColorRGB<float>& c, float l, float hd, float r)
    : SpotLightSourceNode(c, l, hd), radius(r)
{
    // Runs once radius is set. The base constructor leaves the cone to the derived classes, whose
    // members do not exist yet at that point.
    UpdateCone();
}

RTOmniTree* CircularSpotLightSourceNode::newRayTree() const { return new RTCircularSpotTree; }

CircularSpotLightSourceNode* CircularSpotLightSourceNode::Create(const pilColorRGB<float>& c, float l, float hd,
                                                                 float r)
{
    void* slot = Pool().Alloc();
    return slot ? new (slot) CircularSpotLightSourceNode(c, l, hd, r) : nullptr;
}

void CircularSpotLightSourceNode::UpdateCone()
{
    const float s = std::sqrt(handleDistance * handleDistance + radius * radius);
    const float c = s > 0 ? handleDistance / s : 0;
    cosOuter = c;
    cosFadeEnd = 0.5f * c;
    fadeScale = 1 / (cosOuter - cosFadeEnd);
}

bool CircularSpotLightSourceNode::SetProperty(const QString& name, float value)
{
    if (name == "radius") {
        radius = value;
        UpdateCone();
        return true;
    }
    return SpotLightSourceNode::SetProperty(name, value);
}

// Full light inside the cone, then a linear ramp to zero at cosFadeEnd: with the 45 degree cone, m
// 0.53 leaves about half of o. Callers must check m against cosFadeEnd first, or the result turns
// negative.
float CircularSpotLightSourceNode::coneFactor(float m, float o) const
{
    return m < cosOuter ? o * (m - cosFadeEnd) * fadeScale : o;
}

void CircularSpotLightSourceNode::GetLightRow(const LumelRow& row, const LumelRowTarget& t) const
{
    pilVector3D<float> ax, ay, z;
    axes(ax, ay, z);
    const pilVector3D<float> l = GetLightPosition();
    const pilVector3D<float> n{t.normalX, t.normalY, t.normalZ};
    for (uint32_t i = row.first; i <= row.last; ++i) {
        const pilVector3D<float> p = rowPoint(row, i);
        const pilVector3D<float> dv = p - l;
        const float d = std::sqrt(dv.Dot(dv));
        const pilVector3D<float> u = d > 0 ? dv * (1.0f / d) : pilVector3D<float>{};
        const float m = z.Dot(u);
        if (m > cosFadeEnd) {
            const float cosTheta = -u.Dot(n);
            const float o = luminance * 5 * (100 / (d + 100)) * cosTheta;
            // Saves the ray where the light would be too faint to matter. It also drops surfaces
            // facing away, whose negative cosine makes o negative.
            if (o > kOneOver127) {
                // Lit lumels are shadow-tested like every other light's, so spots stop at walls.
                if (isShadowed(t.item, l, u, d - 4.5f))
                    addColor(t.direct + 3 * i, scaledColor, 0.003921569f);
                else
                    addColor(t.direct + 3 * i, color, coneFactor(m, o));
            }
        }
        // Added outside the cone as well: the soft part of a spot spreads in all directions.
        addColor(t.soft + 3 * i, scaledColor, softFactor(p));
    }
}

void CircularSpotLightSourceNode::GetLightVertex(UpdateLightingWork* item, const pilVector3D<float>& n,
                                                 const pilVector3D<float>& p, float direct[3], float soft[3]) const
{
    pilVector3D<float> ax, ay, z;
    axes(ax, ay, z);
    const pilVector3D<float> l = GetLightPosition();
    const pilVector3D<float> dv = p - l;
    const float d = std::sqrt(dv.Dot(dv));
    const pilVector3D<float> u = d > 0 ? dv * (1.0f / d) : pilVector3D<float>{};
    const float m = z.Dot(u);
    const float cosTheta = -u.Dot(n);
    // There is no brightness threshold here as there is for rows, so facing away has to be ruled
    // out explicitly.
    if (m > cosFadeEnd && cosTheta > 0) {
        const float h = coneFactor(m, cosTheta * luminance * 5 * 100 / (d + 100));
        if (isShadowed(item, l, u, d - 90))
            addColor(direct, scaledColor, 0.003921569f);
        else
            addColor(direct, color, h);
    }
    addColor(soft, scaledColor, softFactor(p));
}

RectangularSpotLightSourceNode::RectangularSpotLightSourceNode() { UpdateCone(); }

RectangularSpotLightSourceNode::RectangularSpotLightSourceNode(const pilColorRGB<float>& c, float l, float hd,
                                                               float w, float h)
    : SpotLightSourceNode(c, l, hd), width(w), height(h)
{
    UpdateCone();
}

RTOmniTree* RectangularSpotLightSourceNode::newRayTree() const { return new RTRectangularSpotTree; }

RectangularSpotLightSourceNode* RectangularSpotLightSourceNode::Create(const pilColorRGB<float>& c, float l, float hd,
                                                                       float w, float h)
{
    void* slot = Pool().Alloc();
    return slot ? new (slot) RectangularSpotLightSourceNode(c, l, hd, w, h) : nullptr;
}

// Stores the cosines of the half angles across width and height. Width 200 at handleDistance 100
// gives 100 / 141.4 = 0.707. A zero size and distance yields 0 instead of a division by zero.
void RectangularSpotLightSourceNode::UpdateCone()
{
    const float hd2 = handleDistance * handleDistance;
    const float sw = (width / 2) * (width / 2) + hd2;
    const float sh = (height / 2) * (height / 2) + hd2;
    cosHalfWidth = sw > 0 ? handleDistance / std::sqrt(sw) : 0;
    cosHalfHeight = sh > 0 ? handleDistance / std::sqrt(sh) : 0;
}

bool RectangularSpotLightSourceNode::SetProperty(const QString& name, float value)
{
    if (name == "width") {
        width = value;
        UpdateCone();
        return true;
    }
    if (name == "height") {
        height = value;
        UpdateCone();
        return true;
    }
    return SpotLightSourceNode::SetProperty(name, value);
}

// Tests the point against width and height separately, by flattening it into the plane through the
// light that holds the axis and x, then into the one that holds the axis and y, and taking each
// angle from the apex.
void RectangularSpotLightSourceNode::lightPoint(UpdateLightingWork* item, const pilVector3D<float>& n,
                                                const pilVector3D<float>& p, float* direct, float* soft) const
{
    pilVector3D<float> x, y, z;
    axes(x, y, z);
    const pilVector3D<float> l = GetLightPosition();
    // The apex lies handleDistance behind the light, so the beam already has its full width at the
    // light itself. With width 200 and distance 100, a point 100 to the side of the light is seen
    // at 45 degrees, exactly on the edge.
    const pilVector3D<float> apex = l - z * handleDistance;
    const pilVector3D<float> nA = lightNormalized(z.Cross(x));
    const pilVector3D<float> nB = lightNormalized(z.Cross(y));
    const pilVector3D<float> pA = p - nA * (nA.Dot(p) - nA.Dot(l));
    const float cA = lightNormalized(pA - apex).Dot(z);
    const pilVector3D<float> pB = p - nB * (nB.Dot(p) - nB.Dot(l));
    const float cB = lightNormalized(pB - apex).Dot(z);
    const pilVector3D<float> dv = p - l;
    const float d = std::sqrt(dv.Dot(dv));
    const pilVector3D<float> u = d > 0 ? dv * (1.0f / d) : pilVector3D<float>{};
    const float cosTheta = -u.Dot(n);
    // Half of each cosine is where the fade below reaches zero, so points beyond it need no ray.
    if (cosTheta > 0 && cA >= 0.5f * cosHalfWidth && cB >= 0.5f * cosHalfHeight) {
        if (isShadowed(item, l, u, d - 4.5f)) {
            addColor(direct, scaledColor, 0.003921569f);
        } else {
            // d cannot be zero here, since a point at the light has a cosine of 0 and fails the
            // test above. Unlike the other lamps there is no added 100, so the light grows steeply
            // close up.
            float t = cosTheta * luminance * 5 * (100 / d);
            // The factor falls from 1 at the edge to 0 at half its cosine, squared: midway, at
            // 0.75 of half, it is 0.25. The two directions multiply, so a corner midway in both
            // gets 1/16. A half of 0 never divides, because c has already been found to be at
            // least 0.
            auto fade = [&](float c, float half) {
                if (c < half) {
                    const float f = 1 - (half - c) / (half - 0.5f * half);
                    t *= f * f;
                }
            };
            fade(cA, cosHalfWidth);
            fade(cB, cosHalfHeight);
            addColor(direct, color, t);
        }
    }
    addColor(soft, scaledColor, softFactor(p));
}

void RectangularSpotLightSourceNode::GetLightRow(const LumelRow& row, const LumelRowTarget& t) const
{
    const pilVector3D<float> n{t.normalX, t.normalY, t.normalZ};
    for (uint32_t i = row.first; i <= row.last; ++i)
        lightPoint(t.item, n, rowPoint(row, i), t.direct + 3 * i, t.soft + 3 * i);
}

void RectangularSpotLightSourceNode::GetLightVertex(UpdateLightingWork* item, const pilVector3D<float>& n,
                                                    const pilVector3D<float>& p, float direct[3], float soft[3]) const
{
    lightPoint(item, n, p, direct, soft);
}

// --- sun --------------------------------------------------------------------------------------

DirectionalLightSourceNode::DirectionalLightSourceNode() = default;

DirectionalLightSourceNode::DirectionalLightSourceNode(const pilColorRGB<float>& c, const pilVector3D<float>& dir,
                                                       float l)
    : LightSourceNode(c, l), direction(dir), drawnLuminance(l)
{
}

// drawnLuminance is an atomic copy that ApplyToContext reads while drawing. It is stored before
// the redraw is requested, so that the redraw finds the new value.
bool DirectionalLightSourceNode::SetProperty(const QString& name, float value)
{
    if (!LightSourceNode::SetProperty(name, value))
        return false;
    if (name == QLatin1String("luminance")) {
        drawnLuminance.store(value);
        if (SceneNode* scene = GetSceneNode())
            scene->RequestRedraw();
    }
    return true;
}

void DirectionalLightSourceNode::OnAddedToScene(SceneNode* scene, bool notify)
{
    LightSourceNode::OnAddedToScene(scene, notify);
    if (scene)
        scene->SetSunLight(this);
}

void DirectionalLightSourceNode::OnRemovedFromScene(SceneNode* scene, bool notify)
{
    LightSourceNode::OnRemovedFromScene(scene, notify);
    if (scene)
        scene->ClearSunLight(this);
}

// Unlike GLLightState this includes luminance: a white sun at 0.8 gives diffuse 0.8 and ambient
// 0.24.
void DirectionalLightSourceNode::ApplyToContext(RenderContext& context) const
{
    const float l = drawnLuminance.load();
    const float position[4] = {-direction.x, -direction.y, -direction.z, 0};
    const float diffuse[4] = {color.r * l, color.g * l, color.b * l, 1};
    // Faces turned away from the sun keep a share of its colour.
    const float ambient[4] = {0.3f * color.r * l, 0.3f * color.g * l, 0.3f * color.b * l, 1};
    const float specular[4] = {0, 0, 0, 1};
    context.SetLightEnabled(true);
    context.SetLightPosition(position, 0);
    context.SetLightDiffuse(diffuse);
    context.SetLightAmbient(ambient);
    context.SetLightSpecular(specular);
}

DirectionalLightSourceNode::~DirectionalLightSourceNode() { delete rayTree; }

DirectionalLightSourceNode* DirectionalLightSourceNode::Create(const pilColorRGB<float>& c,
                                                               const pilVector3D<float>& dir, float l)
{
    void* slot = Pool().Alloc();
    return slot ? new (slot) DirectionalLightSourceNode(c, dir, l) : nullptr;
}

const RTTree* DirectionalLightSourceNode::BuildRTTree(ObjectNode* scene)
{
    if (!rayTree)
        rayTree = new RTDirectionalTree;
    RTDirectionalTree::Build(rayTree, scene, GetLightRoomId());
    return rayTree;
}

const RTTree* DirectionalLightSourceNode::GetRTTree() const { return rayTree; }

void DirectionalLightSourceNode::PrepareLighting(ObjectNode*) { prepareFrame(); }

// The sun has no position, so within a room its direction against the normal decides: shining
// straight down it gives 1 for a floor and 2 for a ceiling. Other rooms follow the base rule.
int DirectionalLightSourceNode::GetPotentialIlluminationClassification(const LightPlane& plane, int surfaceRoomId,
                                                                       int lightRoomId,
                                                                       const LightingUpdateContext* context) const
{
    if (surfaceRoomId == lightRoomId)
        return -direction.Dot(plane.normal) > 0 ? 1 : 2;
    return LightSourceNode::GetPotentialIlluminationClassification(plane, surfaceRoomId, lightRoomId, context);
}

void DirectionalLightSourceNode::GetLightRow(const LumelRow& row, const LumelRowTarget& t) const
{
    const pilVector3D<float> n{t.normalX, t.normalY, t.normalZ};
    const float e = -direction.Dot(n) * luminance;
    // Direct sun counts only above about 0.251 of the luminance, that is up to roughly 75 degrees
    // from the normal for a unit direction.
    const float m0 = luminance * kOneOver127 * 32;
    const float k = kOneOver127 * 32 / 0.1f;
    // Each channel is raised to at least m0, so a tinted sun gives neutral soft light here: at
    // luminance 1, colour (1, 0.9, 0.7) adds 0.251 to all three channels.
    const float amb[3] = {std::max(scaledColor.r * k, m0), std::max(scaledColor.g * k, m0),
                          std::max(scaledColor.b * k, m0)};
    // When ray tests are off or there is no context, the row gets no direct sun at all, because
    // nothing could show that the light came in through an opening.
    const bool rays = e > m0 && t.item && t.item->context && t.item->context->useIntersectionTests;
    for (uint32_t i = row.first; i <= row.last; ++i) {
        if (rays) {
            // The ray starts 10000 units back towards the sun and, for a unit direction, ends 4.5
            // short of the lumel.
            const pilVector3D<float> p = rowPoint(row, i);
            bool passed = false;
            // Direct sun only where the ray came in through an opening (a stencil triangle).
            if (!isShadowed(t.item, p - direction * 10000.0f, direction, 9995.5f, &passed) && passed)
                addColor(t.direct + 3 * i, color, e);
        }
        for (int c = 0; c < 3; ++c)
            t.soft[3 * i + c] += amb[c];
    }
}

// Dividing by 0.1 cancels the tenth inside scaledColor, leaving 0.251 of colour times luminance.
// The tint is kept here, while GetLightRow evens it out.
void DirectionalLightSourceNode::GetSoftLightRow(const LumelRow& row, const LumelRowTarget& t) const
{
    for (uint32_t i = row.first; i <= row.last; ++i)
        addColor(t.soft + 3 * i, scaledColor, kOneOver127 * 32 / 0.1f);
}

// Vertices take the sun wherever nothing blocks it, with no need for an opening on the way. A
// blocked vertex that faces the sun still gets 0.251 of its colour times luminance, and the soft
// part is a tenth of what a row receives.
void DirectionalLightSourceNode::GetLightVertex(UpdateLightingWork* item, const pilVector3D<float>& n,
                                                const pilVector3D<float>& p, float direct[3], float soft[3]) const
{
    const float e = -direction.Dot(n) * luminance;
    const float m0 = luminance * kOneOver127 * 32;
    if (e > m0) {
        if (isShadowed(item, p - direction * 10000.0f, direction, 9910.0f))
            addColor(direct, scaledColor, kOneOver127 * 32 / 0.1f);
        else
            addColor(direct, color, e);
    }
    addColor(soft, scaledColor, kOneOver127 * 32);
}

// --- room connector ---------------------------------------------------------------------------

void RoomConnectorLightSourceNode::GetLightRow(const LumelRow& row, const LumelRowTarget& t) const
{
    // The connector has no light of its own: rows are passed on to innerLight, and without one the
    // target stays untouched. The log line is written for every row, even then.
    fw::logf("%s - ...", "GetLightRow");
    if (innerLight)
        innerLight->GetLightRow(row, t);
}

// Passes on in the same way as GetLightRow, but without logging.
void RoomConnectorLightSourceNode::GetSoftLightRow(const LumelRow& row, const LumelRowTarget& t) const
{
    if (innerLight)
        innerLight->GetSoftLightRow(row, t);
}
