/*
 * Draws the surroundings of a scene: a sky cube around the camera, a fogged ground disc below it,
 * and paving around the terrain rectangles that the scene's owner supplies. Setting activeSkyBoxId
 * restarts skyBoxBlend at 0 and starts a timer on the main thread; AdvanceSkyBoxBlend raises the
 * blend, and RenderSky mixes the previous sky with the active one by it. The node knows its scene
 * but stands outside the scene's tree. Values that several threads may touch are atomic or, for
 * the light direction, under a mutex.
 */
#include "Classes/3D/Scene/EnvironmentNode.h"

#include "Classes/3D/Resources/GLStateCache.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/3D/Resources/SharedTextureContainer.h"
#include "Classes/3D/Resources/SkyboxData.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/GL/GL.h"

#include <algorithm>
#include <cmath>

namespace {
// Both the radius of the ground disc and the length that FogRange scales, so a change here moves
// the fog with the disc's rim.
constexpr float kGroundRadius = 11250;
// The table below is written for a half edge of 10 and drawSky rescales it. With depth testing off
// the size does not show, as long as the cube lies between the near and far planes.
constexpr float kHalfSky = 10;

struct SkyQuad {
    int face;  // index into the sky's faces: top, left, right, front, back
    float v[4][5];  // x, y, z, s, t
};

// The five faces drawn around the camera (the bottom one is the ground's).
const SkyQuad kSkyQuads[5] = {
    {4, {{-10, 10, 10, 0, 1}, {10, 10, 10, 1, 1}, {10, -10, 10, 1, 0}, {-10, -10, 10, 0, 0}}},
    {3, {{-10, -10, -10, 1, 0}, {10, -10, -10, 0, 0}, {10, 10, -10, 0, 1}, {-10, 10, -10, 1, 1}}},
    {2, {{10, -10, 10, 0, 0}, {10, 10, 10, 0, 1}, {10, 10, -10, 1, 1}, {10, -10, -10, 1, 0}}},
    {1, {{-10, -10, -10, 0, 0}, {-10, 10, -10, 0, 1}, {-10, 10, 10, 1, 1}, {-10, -10, 10, 1, 0}}},
    {0, {{-10, 10, -10, 0, 1}, {10, 10, -10, 1, 1}, {10, 10, 10, 1, 0}, {-10, 10, 10, 0, 0}}},
};

// Null when no state cache is current. The helpers below then call GL directly; otherwise they go
// through the cache, so that its record matches the real state.
GLStateCache* envStateCache() { return OpenGL::CurrentStateCache(); }

void bindOn(int unit, GLuint texture)
{
    if (GLStateCache* c = envStateCache()) {
        c->SetTexture2DEnabled(unit, true);
        c->BindTexture(unit, texture);
    } else {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
}

void textureOff(int unit)
{
    if (GLStateCache* c = envStateCache()) {
        c->SetTexture2DEnabled(unit, false);
    } else {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glDisable(GL_TEXTURE_2D);
    }
}

// Sets the blend function too, whereas restoreBlend puts back only the on/off flag: the function
// set here stays in force afterwards.
void setBlend(bool on, GLenum s, GLenum d)
{
    if (GLStateCache* c = envStateCache()) {
        c->SetBlendEnabled(on);
        c->SetBlendFunc(GLint(s), GLint(d));
    } else {
        on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        glBlendFunc(s, d);
    }
}

// Takes the cache's record where there is one, which spares a query to GL.
bool blendEnabled()
{
    GLStateCache* c = envStateCache();
    return c ? c->enableBlend : glIsEnabled(GL_BLEND) == GL_TRUE;
}

void restoreBlend(bool on)
{
    if (GLStateCache* c = envStateCache())
        c->SetBlendEnabled(on);
    else
        on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
}

// A face without a texture falls back on the fixed name 1281, as sharedTexture does when there is
// no shared container.
GLuint faceTexture(const SkyboxData& sky, int face) { return sky.faces[face] ? *sky.faces[face] : 1281; }

GLuint sharedTexture(GLuint SharedTextureContainer::*member)
{
    SharedTextureContainer* shared = SharedTextureContainer::Shared();
    return shared ? shared->*member : 1281;
}

// A border strip (x, z, width, depth) with its paving texture along its long side.
void borderStrip(float x, float z, float w, float d)
{
    const bool wide = w > d;
    const float r = wide ? 8 * w / d : 8 * d / w;
    const float tc[4][2] = {{wide ? r : 0, wide ? 0.0f : 1}, {wide ? r : r, 1}, {wide ? 0 : r, wide ? 1.0f : 0},
                            {0, 0}};
    // Four corners at height 0 in the same order as tc. The caller has glBegin(GL_QUADS) open, so
    // nothing here may bind textures or change other GL state.
    const float p[4][2] = {{x, z + d}, {x + w, z + d}, {x + w, z}, {x, z}};
    for (int i = 0; i < 4; ++i) {
        glMultiTexCoord2f(GL_TEXTURE2, tc[i][0], tc[i][1]);
        glVertex3f(p[i][0], 0, p[i][1]);
    }
}
}  // namespace

MemoryPool<EnvironmentNode>& EnvironmentNode::Pool()
{
    static auto* pool = new MemoryPool<EnvironmentNode>;
    return *pool;
}

EnvironmentNode* EnvironmentNode::Create(SceneNode* scene)
{
    void* slot = Pool().Alloc();
    return slot ? new (slot) EnvironmentNode(scene) : nullptr;
}

EnvironmentNode::EnvironmentNode(SceneNode* scene) : skyboxBlendTimer(fw::make<SkyboxBlendTimer>())
{
    setSceneNode(scene);
    skyboxBlendTimer->initWithSceneNode(scene, this);
    ObjectNode::SetProperty(QString("roomId"), 0);
}

EnvironmentNode::~EnvironmentNode()
{
    // The timer belongs to the main thread's run loop: it is let go of there.
    fw::Ref<SkyboxBlendTimer> timer = std::move(skyboxBlendTimer);
    if (timer)
        fw::RunLoop::main().performOnMainThread([timer] {});
}

void EnvironmentNode::Delete()
{
    // Never in the scene's tree: no scene membership to give back.
    setSceneNode(nullptr);
    DeleteInto(this, Pool());
}

bool EnvironmentNode::SetProperty(const QString& name, float value)
{
    if (name == "globalLightIntensity") {
        globalLightIntensity.store(value);
        return true;
    }
    return ObjectNode::SetProperty(name, value);
}

// For activeSkyBoxId the value passed in is not used: the id is read from the scene, which must
// already have switched skies. Without a scene or sky data the intensity becomes 0.
bool EnvironmentNode::SetProperty(const QString& name, int value)
{
    if (name == "activeSkyBoxId") {
        // At 0 RenderSky still shows the previous sky in full, so the change starts without a
        // jump.
        skyBoxBlend.store(0);
        SceneNode* scene = GetSceneNode();
        const SkyboxData* sky = scene ? scene->GetSkyboxData(scene->GetActiveSkyBoxId()) : nullptr;
        const float intensity = sky ? sky->globalLightIntensity : 0;
        SetProperty(QString("globalLightIntensity"), intensity);
        // The owner is a main-thread object: it hears of the change there, when this worker no
        // longer holds the scene.
        if (fw::Ref<fw::Object> held = scene ? scene->LockOwner() : fw::Ref<fw::Object>()) {
            // The block holds a reference to the owner and a copy of the intensity, so it needs
            // nothing of this node when it runs. An owner that is no SceneEnvironmentOwner is
            // passed over.
            fw::RunLoop::main().performOnMainThread([held, intensity] {
                if (auto* o = dynamic_cast<SceneEnvironmentOwner*>(held.get()))
                    o->SetGlobalLightIntensity(intensity, false);
            });
        }
        fw::Ref<SkyboxBlendTimer> timer = skyboxBlendTimer;
        if (timer)
            fw::RunLoop::main().performOnMainThread([timer] { timer->startTimer(); });
        return false;
    }
    return ObjectNode::SetProperty(name, value);
}

bool EnvironmentNode::SetProperty(const QString& name, const pilVector3D<float>& value)
{
    if (name == "globalLightDirection") {
        {
            // Three floats cannot be stored in one step, so the lock keeps a reader from seeing
            // half a direction. It is released before the scene is asked to redraw.
            std::lock_guard<std::mutex> g(directionMutex);
            globalLightDirection = value;
        }
        if (SceneNode* scene = GetSceneNode())
            scene->RequestRedraw();
        return true;
    }
    return ObjectNode::SetProperty(name, value);
}

pilVector3D<float> EnvironmentNode::GetGlobalLightDirection() const
{
    std::lock_guard<std::mutex> g(directionMutex);
    return globalLightDirection;
}

// Answers whether the blend has further to go. From 0.5 a step of 0.25 stores 0.75 and returns
// true; from 0.75 a step of 0.5 stores 1, not 1.25, and returns false.
bool EnvironmentNode::AdvanceSkyBoxBlend(float step, SceneNode* scene)
{
    const float sum = skyBoxBlend.load() + step;
    skyBoxBlend.store(std::min(1.0f, sum));
    if (scene)
        scene->RequestRedraw();
    return sum < 1;
}

// The fog moves outward as the camera rises: at height 0 it runs from 4500 to 8437.5, at height
// 2500 from 7875 to 9562.5.
void EnvironmentNode::FogRange(float cameraHeight, float& start, float& end)
{
    const float h = cameraHeight / 2500;
    start = kGroundRadius * (0.4f + 0.3f * h);
    end = kGroundRadius * (0.75f + 0.1f * h);
}

std::vector<pilRectangle<float>> EnvironmentNode::TerrainRectangles(SceneNode* scene)
{
    // An owner that does not implement SceneEnvironmentOwner yields an empty list, and RenderSky
    // then draws no paving.
    auto* owner = scene ? dynamic_cast<SceneEnvironmentOwner*>(scene->GetOwner()) : nullptr;
    return owner ? owner->BoundsForTerrain() : std::vector<pilRectangle<float>>{};
}

// Relies on the caller for the translation to the camera, the blend function and the current
// colour, whose alpha weights this sky against the other.
void EnvironmentNode::drawSky(const SkyboxData& sky)
{
    for (const SkyQuad& q : kSkyQuads) {
        bindOn(0, faceTexture(sky, q.face));
        glBegin(GL_QUADS);
        for (const auto& v : q.v) {
            glTexCoord2f(v[3], v[4]);
            glVertex3f(v[0] * kHalfSky / 10, v[1] * kHalfSky / 10, v[2] * kHalfSky / 10);
        }
        glEnd();
    }
}

void EnvironmentNode::drawGround(const pilVector3D<float>& c, unsigned int bottomTexture)
{
    bindOn(0, bottomTexture);
    auto vertex = [](float x, float z, float fog) {
        // The fog coordinate is 0 under the camera and the full radius at the rim, so fog follows
        // the horizontal distance, not the depth in the view.
        glFogCoordf(fog);
        // Taken from world positions, so the pattern stays put while the disc travels with the
        // camera; it repeats every 200 units (0.005 * 200 = 1).
        glMultiTexCoord2f(GL_TEXTURE0, 0.005f * x, 0.005f * z);
        glMultiTexCoord2f(GL_TEXTURE2, x / kGroundRadius + 0.5f / kGroundRadius, z / kGroundRadius + 0.5f / kGroundRadius);
        glVertex3f(x, 0, z);
    };
    glBegin(GL_TRIANGLE_FAN);
    vertex(c.x, c.z, 0);
    // 33 rim points for 32 segments: the last repeats the first and closes the fan.
    for (int i = 0; i <= 32; ++i) {
        const double a = double(i) * 2 * M_PI / 32;
        vertex(c.x + kGroundRadius * float(std::sin(a)), c.z + kGroundRadius * float(std::cos(a)), kGroundRadius);
    }
    glEnd();
}

// Has to run before the rest of the scene is drawn, because it may clear the colour buffer and
// writes no depth. The order is sky, ground, then paving, later layers simply covering earlier
// ones. Without an active sky nothing is drawn.
void EnvironmentNode::RenderSky(RenderContext& context, const pilVector3D<float>& c)
{
    GLStateCache* cache = envStateCache();
    const bool lightingOff = context.lightingMode == 1;
    if (lightingOff && cache)
        cache->SetLightingEnabled(false);
    SceneNode* scene = GetSceneNode();
    const SkyboxData* active = scene ? scene->GetSkyboxData(scene->GetActiveSkyBoxId()) : nullptr;
    const SkyboxData* previous = scene ? scene->GetSkyboxData(scene->GetPreviousSkyBoxId()) : nullptr;
    if (active) {
        const float b = skyBoxBlend.load();
        // Remembered for the end: a clip plane in use for the scene must not cut the sky or the
        // ground.
        const bool clip = cache ? cache->enableClipPlane0 : glIsEnabled(GL_CLIP_PLANE0) == GL_TRUE;
        if (cache)
            cache->SetClipPlane0Enabled(false);
        else
            glDisable(GL_CLIP_PLANE0);
        context.ValidateMaterialStack();
        context.PushMaterial(Material::GetDefaultMaterial());
        // Seen from inside, the faces turn their backs to the camera.
        if (cache)
            cache->SetCullFaceEnabled(false);
        else
            glDisable(GL_CULL_FACE);
        // The cube is only 10 units away; without depth writes, whatever is drawn later still
        // covers it.
        glDepthMask(GL_FALSE);
        glDisable(GL_DEPTH_TEST);
        glPushMatrix();
        // Keeps the camera at the cube's centre, so the sky does not shift as the camera moves.
        // The matrix is popped before the ground, which has world coordinates.
        glTranslatef(c.x, c.y, c.z);
        OpenGL::Color4f(1, 1, 1, 1);
        if (b < 1) {
            // The first blend factor GL_ONE lays the active sky down in full, and clearing to zero
            // keeps old pixels from adding to it. The previous sky then goes over it with alpha 1
            // - b: for opaque faces and b = 0.25 that leaves a quarter of the active sky and three
            // quarters of the previous one.
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
            setBlend(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            OpenGL::Color4f(1, 1, 1, b);
        }
        float fog[4] = {active->color.r, active->color.g, active->color.b, active->color.a};
        context.BeginGLAccess();
        for (int unit = 1; unit < 4; ++unit)
            textureOff(unit);
        drawSky(*active);
        const bool blendBoth = previous && b < 1;
        if (blendBoth) {
            // The fog takes the same weights as the two skies, so the ground's rim keeps matching
            // the horizon during the blend.
            fog[0] = active->color.r * b + previous->color.r * (1 - b);
            fog[1] = active->color.g * b + previous->color.g * (1 - b);
            fog[2] = active->color.b * b + previous->color.b * (1 - b);
            fog[3] = active->color.a * b + previous->color.a * (1 - b);
            const bool was = blendEnabled();
            setBlend(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            OpenGL::Color4f(1, 1, 1, 1 - b);
            drawSky(*previous);
            restoreBlend(was);
        }
        glPopMatrix();
        OpenGL::Color4f(1, 1, 1, 1);
        float fogStart = 0, fogEnd = 0;
        FogRange(c.y, fogStart, fogEnd);
        glEnable(GL_FOG);
        // Fog reads the glFogCoordf values that drawGround sends, in place of fragment depth. In
        // linear mode only start and end count; the density has no effect.
        glFogi(GL_FOG_COORD_SRC, GL_FOG_COORD);
        glFogf(GL_FOG_START, fogStart);
        glFogf(GL_FOG_END, fogEnd);
        glFogi(GL_FOG_MODE, GL_LINEAR);
        glFogf(GL_FOG_DENSITY, 1);
        glFogfv(GL_FOG_COLOR, fog);

        bindOn(2, sharedTexture(&SharedTextureContainer::bottom));
        drawGround(c, faceTexture(*active, 5));
        // The same disc once more with the previous sky's ground texture. It lies in the same
        // plane, which works because depth testing is off.
        if (blendBoth) {
            const bool was = blendEnabled();
            setBlend(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            OpenGL::Color4f(1, 1, 1, 1 - b);
            drawGround(c, faceTexture(*previous, 5));
            restoreBlend(was);
        }
        glDisable(GL_FOG);
        // Unit 0 goes off so that the paving shows the texture of unit 2 alone, tinted by the fog
        // colour.
        textureOff(0);

        const std::vector<pilRectangle<float>> terrain = TerrainRectangles(scene);
        bindOn(2, sharedTexture(&SharedTextureContainer::pavingBorder));
        OpenGL::Color4fv(fog);
        glBegin(GL_QUADS);
        for (const pilRectangle<float>& r : terrain) {
            // Written as a negated test so that a NaN size is skipped along with empty rectangles.
            if (!(r.width > 0 && r.height > 0))
                continue;
            // The border reaches 10 units beyond the terrain and is 3 wide, so the paving below
            // starts at 7. For 100 by 50 at the origin the outer edge runs from -10 to 110 and -10
            // to 60; the side strips are 70 - 6 = 64 long and fit between the other two without
            // overlap.
            const float x = r.x - 10, y = r.y - 10, w = r.width + 20, h = r.height + 20;
            borderStrip(x, y, w, 3);
            borderStrip(x, y + h - 3, w, 3);
            borderStrip(x, y + 3, 3, h - 6);
            borderStrip(x + w - 3, y + 3, 3, h - 6);
        }
        glEnd();
        // A texture cannot be bound between glBegin and glEnd, hence a second pass over the
        // rectangles.
        bindOn(2, sharedTexture(&SharedTextureContainer::paving));
        glBegin(GL_QUADS);
        for (const pilRectangle<float>& r : terrain) {
            if (!(r.width > 0 && r.height > 0))
                continue;
            const float x = r.x - 7, y = r.y - 7, w = r.width + 14, h = r.height + 14;
            const float corners[4][2] = {{x, y + h}, {x + w, y + h}, {x + w, y}, {x, y}};
            for (const auto& p : corners) {
                // World positions again, one repeat per 100 units, so the pattern lines up across
                // neighbouring rectangles.
                glMultiTexCoord2f(GL_TEXTURE2, 0.01f * p[0], 0.01f * p[1]);
                glVertex3f(p[0], 0, p[1]);
            }
        }
        glEnd();
        context.EndGLAccess();
        context.PopMaterial();
        textureOff(2);
        // The clip plane returns to its remembered state, while culling, depth writes and depth
        // testing are switched on whatever they were before.
        if (cache) {
            cache->SetActiveTexture(0);
            cache->SetCullFaceEnabled(true);
            cache->SetClipPlane0Enabled(clip);
        } else {
            glActiveTexture(GL_TEXTURE0);
            glEnable(GL_CULL_FACE);
            clip ? glEnable(GL_CLIP_PLANE0) : glDisable(GL_CLIP_PLANE0);
        }
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
    }
    if (lightingOff && cache)
        cache->SetLightingEnabled(true);
}
