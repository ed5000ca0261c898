// The scene root's registries of cameras, meshes, reflection planes and room connectors, its
// skies, its ground plane and lens flares (the render entry points are SceneNode+Render.cpp).

#include "Classes/3D/Resources/GLStateCache.h"
#include "Classes/3D/Resources/LightMapManager.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/3D/Resources/SharedTextureContainer.h"
#include "Classes/3D/Resources/Material.h"
#include "Classes/3D/Scene/Ray.h"
#include "Classes/3D/Scene/CameraNode.h"
#include "Classes/3D/Resources/LightSourceNode.h"
#include "Classes/3D/Scene/EnvironmentNode.h"
#include "Classes/3D/Scene/MeshNode.h"
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Classes/3D/Scene/ObjectRootNode.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/3D/Scene/SceneNode.h"

#include "Classes/3D/Resources/LightMapManager.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/GL/GL.h"

#include <algorithm>
#include <cmath>

namespace {
// Every occurrence of the item goes, so a node registered twice leaves with one call, and an item
// that isn't in the list changes nothing. The order of the rest is kept, which matters where the
// front entry is the successor. The callers hold registryMutex; nothing is locked here.
template <class T>
void eraseAll(std::vector<T*>& list, T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// The lambda captures the reference by value, so the owner stays alive until the main thread has
// run the call. An empty reference ends it at once, and an owner that is not a SceneCameraOwner is
// passed over by the cast.
void notifyActiveCameraChanged(fw::Ref<fw::Object> held)
{
    if (!held)
        return;
    fw::RunLoop::main().performOnMainThread([held] {
        if (auto* o = dynamic_cast<SceneCameraOwner*>(held.get()))
            o->OnActiveCameraChanged();
    });
}
}  // namespace

// The first camera to arrive while none is active becomes the active one; later ones are just
// listed.
void SceneNode::RegisterCamera(CameraNode* camera)
{
    bool becameActive = false;
    {
        std::lock_guard<std::mutex> g(registryMutex);
        cameras.push_back(camera);
        ObjectNode* expected = nullptr;
        // The exchange succeeds only while activeCamera is null, so an active camera is not
        // displaced and the result tells whether the owner has to hear of a change.
        becameActive = activeCamera.compare_exchange_strong(expected, camera);
    }
    // The owner is locked and told after registryMutex is released, so neither step runs inside
    // the registry's lock.
    if (becameActive)
        notifyActiveCameraChanged(LockOwner());
}

void SceneNode::UnregisterCamera(CameraNode* camera)
{
    bool changed = false;
    {
        std::lock_guard<std::mutex> g(registryMutex);
        // The camera has to leave the list before a successor is picked, or front() could hand
        // back the one that is going. With cameras A and B and A active, removing A makes B
        // active; removing B then leaves null.
        eraseAll(cameras, camera);
        if (activeCamera.load() == camera) {
            activeCamera.store(cameras.empty() ? nullptr : cameras.front());
            changed = true;
        }
    }
    if (changed)
        notifyActiveCameraChanged(LockOwner());
}

// Returns a copy, so a caller can walk it while cameras come and go. The pointers in it own
// nothing: they hold only as long as the nodes live.
std::vector<CameraNode*> SceneNode::GetCameras()
{
    std::lock_guard<std::mutex> g(registryMutex);
    return cameras;
}

void SceneNode::RegisterMeshNode(MeshNode* mesh)
{
    std::lock_guard<std::mutex> g(registryMutex);
    meshNodes.Add(mesh);
    // This and the octree invalidation run with registryMutex held. It is not recursive, so
    // neither of them may take it again.
    MeshNode::BumpSeeThroughGeneration();
    InvalidateMeshOctrees();
}

void SceneNode::UnregisterMeshNode(MeshNode* mesh)
{
    ObjectNode* expected = mesh;
    // The hover state is dropped only if this mesh is the hovered one; a hover on another mesh
    // stays. The root and material belong to the same hover and are cleared with it, so that no
    // pointer to the leaving mesh is left there.
    if (hoveredNode.compare_exchange_strong(expected, nullptr)) {
        hoveredObjectRootNode.store(nullptr);
        hoveredMaterialNode.store(nullptr);
    }
    std::lock_guard<std::mutex> g(registryMutex);
    meshNodes.Remove(mesh);
    MeshNode::BumpSeeThroughGeneration();
    InvalidateMeshOctrees();
}

// Stencil meshes are kept in a registry of their own. They invalidate the octrees like other
// meshes, but do not touch the see-through generation.
void SceneNode::RegisterStencilMeshNode(MeshNode* mesh)
{
    std::lock_guard<std::mutex> g(registryMutex);
    stencilMeshNodes.Add(mesh);
    InvalidateMeshOctrees();
}

void SceneNode::UnregisterStencilMeshNode(MeshNode* mesh)
{
    std::lock_guard<std::mutex> g(registryMutex);
    stencilMeshNodes.Remove(mesh);
    InvalidateMeshOctrees();
}

std::vector<MeshNode*> SceneNode::GetMeshNodes()
{
    std::lock_guard<std::mutex> g(registryMutex);
    return meshNodes.Items();
}

std::vector<MeshNode*> SceneNode::GetStencilMeshNodes()
{
    std::lock_guard<std::mutex> g(registryMutex);
    return stencilMeshNodes.Items();
}

void SceneNode::AddReflectionPlane(ReflectionPlaneNode* plane)
{
    std::lock_guard<std::mutex> g(registryMutex);
    reflectionPlanes.push_back(plane);
}

void SceneNode::RemoveReflectionPlane(ReflectionPlaneNode* plane)
{
    std::lock_guard<std::mutex> g(registryMutex);
    eraseAll(reflectionPlanes, plane);
}

// RenderReflections walks this copy without the lock, so drawing the scene may use the registry
// meanwhile without deadlock or a broken iterator.
std::vector<ReflectionPlaneNode*> SceneNode::GetReflectionPlanes()
{
    std::lock_guard<std::mutex> g(registryMutex);
    return reflectionPlanes;
}

// Entry i belongs to plane i of GetReflectionPlanes, as long as no plane is added or removed
// between the two calls. RenderReflections resets the count of a plane it takes up, so its entry
// reads false until the plane is used again.
std::vector<bool> SceneNode::GetReflectionPlaneUseStates()
{
    std::lock_guard<std::mutex> g(registryMutex);
    std::vector<bool> states;
    states.reserve(reflectionPlanes.size());
    for (ReflectionPlaneNode* p : reflectionPlanes)
        states.push_back(p->GetUseCount() != 0);
    return states;
}

// The inner block releases registryMutex before the connections are renewed, because
// rebuildRoomConnections takes the same mutex and a thread cannot lock it twice.
void SceneNode::AddRoomConnector(ObjectNode* connector, bool rebuildNow)
{
    {
        std::lock_guard<std::mutex> g(registryMutex);
        roomConnectors.push_back(connector);
    }
    if (rebuildNow)
        OnRoomConnectionsInvalidated();
    else
        InvalidateRoomConnections();
}

void SceneNode::RemoveRoomConnector(ObjectNode* connector, bool rebuildNow)
{
    OnNodeRemoved(connector);
    // Its rooms are those of the last rebuild: a change of them rebuilds at once.
    const int a = connector->GetProperty(QString("roomIdInPositiveZDirection"), -1);
    // Both ids are read before the lock and say under which rooms the connector is filed. A
    // missing property gives -1, which is a key of the index like any other, so such a connector
    // is found and removed too.
    const int b = connector->GetProperty(QString("roomIdInNegativeZDirection"), -1);
    {
        std::lock_guard<std::mutex> g(registryMutex);
        eraseAll(roomConnectors, connector);
        // Clearing the index here keeps RoomConnectorsLeaving from meeting the removed connector
        // before the next rebuild. roomConnections is left as it was until then. If both ids are
        // equal, the second round finds nothing more to erase.
        for (int room : {a, b})
            if (const auto found = roomConnectorsByRoom.find(room); found != roomConnectorsByRoom.end())
                eraseAll(found->second, connector);
    }
    if (rebuildNow)
        OnRoomConnectionsInvalidated();
    else
        InvalidateRoomConnections();
}

std::vector<ObjectNode*> SceneNode::GetRoomConnectors()
{
    std::lock_guard<std::mutex> g(registryMutex);
    return roomConnectors;
}

std::map<int, std::vector<int>> SceneNode::GetRoomConnections()
{
    std::lock_guard<std::mutex> g(registryMutex);
    return roomConnections;
}

// True also for an empty list, or one with ids of 0 and below only, since no connector is then
// looked at.
bool SceneNode::RoomsJoinOnlyAmong(const std::vector<int32_t>& rooms) { return RoomConnectorsLeaving(rooms).empty(); }

// Collects the connectors with a side outside the given rooms. For rooms 1 and 2, a connector
// between 1 and 2 is left out, while one between 2 and 3 is returned, as is one between 2 and a
// side with no room (-1). The candidates come from the index of the last rebuild, but their ids
// are read afresh.
std::vector<ObjectNode*> SceneNode::RoomConnectorsLeaving(const std::vector<int32_t>& rooms)
{
    const auto inside = [&](int id) { return id > 0 && std::find(rooms.begin(), rooms.end(), id) != rooms.end(); };
    std::vector<ObjectNode*> leaving;
    std::lock_guard<std::mutex> g(registryMutex);
    for (int32_t room : rooms) {
        if (room <= 0)
            continue;
        const auto found = roomConnectorsByRoom.find(room);
        if (found == roomConnectorsByRoom.end())
            continue;
        for (ObjectNode* c : found->second) {
            const int a = c->GetProperty(QString("roomIdInPositiveZDirection"), -1);
            const int b = c->GetProperty(QString("roomIdInNegativeZDirection"), -1);
            // The search in leaving keeps a connector from being returned twice, for instance when
            // the caller's list names a room more than once.
            if ((!inside(a) || !inside(b)) && std::find(leaving.begin(), leaving.end(), c) == leaving.end())
                leaving.push_back(c);
        }
    }
    return leaving;
}

// The test runs with registryMutex held, so it must not call back into a method that takes that
// mutex, such as GetMeshNodes.
bool SceneNode::AnyMeshOfRooms(const std::vector<int32_t>& rooms, const std::function<bool(MeshNode*)>& test)
{
    const auto inside = [&](int id) { return id > 0 && std::find(rooms.begin(), rooms.end(), id) != rooms.end(); };
    std::lock_guard<std::mutex> g(registryMutex);
    bool found = false;
    meshNodes.ForEach([&](MeshNode* mesh) {
        // The walk is not broken off at a hit; the flag only spares the remaining meshes the test.
        // Once it is true it is not overwritten by a later mesh.
        if (!found && inside(mesh->GetRoomId()))
            found = test(mesh);
    });
    return found;
}

// Builds both room maps anew from the connector list: roomConnections says which rooms adjoin a
// room, roomConnectorsByRoom which connectors do it. Two connectors between rooms 1 and 2 give the
// single neighbours 1 to 2 and 2 to 1, but both connectors are filed under each room.
void SceneNode::rebuildRoomConnections()
{
    std::lock_guard<std::mutex> g(registryMutex);
    roomConnections.clear();
    roomConnectorsByRoom.clear();
    for (ObjectNode* c : roomConnectors) {
        const int a = c->GetProperty(QString("roomIdInPositiveZDirection"), -1);
        const int b = c->GetProperty(QString("roomIdInNegativeZDirection"), -1);
        roomConnectorsByRoom[a].push_back(c);
        // A connector with the same id on both sides is filed once, so it does not appear twice
        // under its room.
        if (b != a)
            roomConnectorsByRoom[b].push_back(c);
        auto add = [&](int from, int to) {
            std::vector<int>& list = roomConnections[from];
            if (std::find(list.begin(), list.end(), to) == list.end())
                list.push_back(to);
        };
        // Ids are not filtered here: a connector between room 3 and a side without a room gives 3
        // the neighbour -1, and -1 the neighbour 3. Readers of the map have to expect such ids.
        add(a, b);
        add(b, a);
    }
}

void SceneNode::SetActiveSkyBoxId(int id)
{
    // The exchange returns the id it replaces, so switching from 3 to 5 leaves 3 as the previous
    // id.
    previousSkyBoxId.store(activeSkyBoxId.exchange(id));
    BeginGroupMessages();
    SetProperty(environmentNode, QString("activeSkyBoxId"), id);
    EndGroupMessages();
}

// --- the owner's frame ------------------------------------------------------------------------

namespace {
int maximumGLLights()
{
    // Asked once and kept for the life of the program, so the first call needs a current GL
    // context. The preset 8 stands if the query writes nothing.
    static const int count = [] {
        GLint n = 8;
        glGetIntegerv(GL_MAX_LIGHTS, &n);
        return std::max(1, int(n));
    }();
    return count;
}
}  // namespace

// GL light 0 belongs to the render context (the caller's light, or the sun): its cache is
// written at the outermost GL access. The scene's other lights follow it in registry order; when
// the frame has no light 0 of its own, the first of them is handed to the context as light 0.
void SceneNode::setupSceneLights(RenderContext& context)
{
    std::vector<const LightSourceNode*> lights = GetLightSources();
    const DirectionalLightSourceNode* sun = sunLight.load();
    // The sun is taken out because it reaches GL as light 0 through the context; left in, it would
    // light the scene twice. A null sun matches no light.
    lights.erase(std::remove(lights.begin(), lights.end(), static_cast<const LightSourceNode*>(sun)), lights.end());
    if (lights.empty() && !context.GetRequestedLightState().enabled)
        fw::logf("%s - %@", "SetupLightingMode", QString("no light sources defined!"));
    const int maximum = maximumGLLights();
    size_t next = 0;
    if (!context.GetRequestedLightState().enabled && !lights.empty()) {
        RCLightState state = lights[0]->GLLightState();
        context.SetLightEnabled(true);
        context.SetLightPosition(state.position, 0);
        context.SetLightDiffuse(state.diffuse);
        context.SetLightAmbient(state.ambient);
        context.SetLightSpecular(state.specular);
        // The light handed to the context is skipped below, so it is not set up a second time as
        // GL light 1.
        next = 1;
    }
    // Positions are given in world space: the camera's view is the model-view matrix here.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixf(context.cameraViewTransform.Data());
    int n = 1;
    // GL lights from 1 up are filled until either side runs out. With a limit of 8 and ten lights
    // left, a frame with its own light 0 shows the first seven of them; without one, the first
    // eight.
    for (; n < maximum && next < lights.size(); ++n, ++next)
        lights[next]->SetupGLLight(n);
    glPopMatrix();
    // Lights still enabled from an earlier setup would go on shining, so the unused numbers are
    // switched off. Light 0 is not touched.
    for (; n < maximum; ++n)
        glDisable(GLenum(GL_LIGHT0 + n));
}

void SceneNode::SetupLightingMode(RenderContext& context)
{
    int mode = 0;
    {
        // The mode is copied under the lock, so lightingMutex is not held during the GL work.
        std::lock_guard<std::mutex> g(lightingMutex);
        mode = lightingModeValue;
    }
    context.lightingMode = uint32_t(mode);
    GLStateCache* cache = OpenGL::CurrentStateCache();
    auto setLighting = [&](bool on) {
        if (cache)
            cache->SetLightingEnabled(on);
        else if (on)
            glEnable(GL_LIGHTING);
        else
            glDisable(GL_LIGHTING);
    };
    if (mode == 1) {
        setupSceneLights(context);
        setLighting(true);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        return;
    }
    setLighting(false);
    // Outside mode 1 the context's light 0 is switched off as well, so nothing asks for it while
    // GL lighting is disabled.
    context.SetLightEnabled(false);
    if (mode == 2) {
        // Light maps: the surface times the light map (unit 2), plus the light above full
        // brightness that the specular map holds (unit 3).
        for (auto [unit, env] : {std::pair{2, GL_MODULATE}, std::pair{3, GL_ADD}}) {
            if (cache)
                cache->SetActiveTexture(unit);
            else
                glActiveTexture(GLenum(GL_TEXTURE0 + unit));
            // The environment mode belongs to the active texture unit, so the unit has to be
            // selected first.
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, env);
        }
        // Unit 0 is made active again, since later texture calls such as glTexEnvi act on
        // whichever unit is current.
        if (cache)
            cache->SetActiveTexture(0);
        else
            glActiveTexture(GL_TEXTURE0);
    }
}

// --- ground plane and lens flares --------------------------------------------------------------

namespace {
// This and the three helpers after it go through the state cache if there is one, so that its
// record stays in step with GL, and call GL directly otherwise. The blend function is set even
// when blending is turned off.
void passBlend(GLStateCache* cache, bool on)
{
    if (cache) {
        cache->SetBlendEnabled(on);
        cache->SetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
}

// Texture 0 means untextured: texturing on unit 0 is disabled, and the binding is left alone.
void passTexture(GLStateCache* cache, GLuint texture)
{
    if (cache) {
        cache->SetTexture2DEnabled(0, texture != 0);
        if (texture)
            cache->BindTexture(0, texture);
    } else {
        glActiveTexture(GL_TEXTURE0);
        if (texture) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, texture);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
    }
}

void passLighting(GLStateCache* cache, bool on)
{
    if (cache)
        cache->SetLightingEnabled(on);
    else
        on ? glEnable(GL_LIGHTING) : glDisable(GL_LIGHTING);
}

void passCulling(GLStateCache* cache, bool on)
{
    if (cache)
        cache->SetCullFaceEnabled(on);
    else
        on ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
}
}  // namespace

// Meant to be called for pass 0 and pass 1 of a frame, and draws in just one of them, chosen by
// the height of the eye. An eye at exactly y = 0 counts as below.
void SceneNode::RenderGroundPlane(RenderContext& context, int pass)
{
    SmartPointer<Material> material = Material::GetDefaultMaterial();
    if (!material)
        fw::logf("%s - %@ == NULL", "SmartPointer", QString("fpPointer"));
    context.PushMaterial(material);
    // Seen from above it is opaque and drawn first; from below, translucent and drawn last.
    const bool above = context.cameraTransform.translation.y > 0;
    if (pass != (above ? 0 : 1)) {
        // The material is already pushed here, so the early way out has to pop it to keep the
        // stack balanced.
        context.PopMaterial();
        return;
    }
    GLStateCache* cache = OpenGL::CurrentStateCache();
    const GLboolean lightingWas = glIsEnabled(GL_LIGHTING);
    const float alpha = above ? 1.0f : 0.45f;
    passBlend(cache, !above);
    if (above) {
        if (cache)
            cache->SetDepthFunc(GL_LESS);
        else
            glDepthFunc(GL_LESS);
    }
    // The plane leaves no depth behind, so what is drawn after it is not hidden by it. The mask
    // must be set back below, or later drawing and depth clears would have no effect on the depth
    // buffer.
    glDepthMask(GL_FALSE);
    // The corners are given in one order for both views, so culling has to be off for the plane to
    // be seen from above and from below.
    passCulling(cache, false);
    passLighting(cache, false);
    // The plan's units per centimetre; the building's scene draws at scale 1.
    const float g = 1;
    // The plane runs from -6250 to 6250 on both axes. The texture repeats once per 80 units, which
    // makes 156.25 repeats along a side.
    const float side = 12500 / g, repeat = 0.0125f * g, half = side / 2, st = side * repeat;
    SharedTextureContainer* shared = SharedTextureContainer::Shared();
    passTexture(cache, shared ? shared->groundPlane : 0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    OpenGL::Color4f(1, 1, 1, alpha);
    const float black[4] = {0, 0, 0, 1};
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogi(GL_FOG_COORD_SRC, GL_FRAGMENT_DEPTH);
    // The fog begins at 1562.5 units and is fully black at 6250, half the side, so that with the
    // eye near the middle the plane's edge is lost in it.
    glFogf(GL_FOG_START, 0.125f * side);
    glFogf(GL_FOG_END, half);
    glFogfv(GL_FOG_COLOR, black);
    glEnable(GL_FOG);
    // Fixed-function fog is worked out at the vertices: one quad of this size would take the
    // fog of its far corners everywhere, so it is drawn as a grid of the same texture mapping.
    constexpr int kCells = 48;
    const float cell = side / kCells;
    glNormal3f(0, above ? 1.0f : -1.0f, 0);
    glBegin(GL_QUADS);
    for (int i = 0; i < kCells; ++i)
        for (int j = 0; j < kCells; ++j) {
            const float x0 = -half + float(i) * cell, x1 = x0 + cell;
            const float z0 = -half + float(j) * cell, z1 = z0 + cell;
            auto corner = [&](float x, float z) {
                // The coordinate is counted from the plane's corner, not the cell's: x = -6250
                // gives 0, x = 0 gives 78.125. Neighbouring cells thus agree at their shared edge
                // and the pattern runs on without a seam.
                glTexCoord2f((x + half) / side * st, (z + half) / side * st);
                // Lying 0.1 below zero keeps the plane from sharing its depth with faces that lie
                // at y = 0.
                glVertex3f(x, -0.1f, z);
            };
            corner(x0, z1), corner(x1, z1), corner(x1, z0), corner(x0, z0);
        }
    glEnd();
    passLighting(cache, lightingWas == GL_TRUE);
    glDisable(GL_FOG);
    passCulling(cache, true);
    glDepthMask(GL_TRUE);
    if (above) {
        if (cache)
            cache->SetDepthFunc(GL_LEQUAL);
        else
            glDepthFunc(GL_LEQUAL);
    } else {
        glEnable(GL_DEPTH_TEST);
    }
    passTexture(cache, 0);
    passBlend(cache, false);
    context.PopMaterial();
}

// Each flare is placed in window pixels by projecting its light by hand, and is left out if the
// light is off the depth range or a mesh stands in the way.
void SceneNode::RenderLensFlares(RenderContext& context)
{
    if (!context.drawFlares)
        return;
    const std::vector<const LightSourceNode*> flared = GetFlaredLightSources();
    if (flared.empty())
        return;
    // The tree is brought up to date before the loop, because CastRay below is asked about the
    // same index 0.
    UpdateMeshOctree(0);
    GLStateCache* cache = OpenGL::CurrentStateCache();
    const float scale = context.backingScaleFactor;
    const pilRectangle<int>& v = context.viewport;
    const float halfWidth = float(v.width) / 2, halfHeight = float(v.height) / 2;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one backing pixel here, so the viewport size is multiplied by the scale factor.
    glOrtho(0, double(v.width) * scale, 0, double(v.height) * scale, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(0, 0, 0.5f);
    const GLboolean lightingWas = glIsEnabled(GL_LIGHTING);
    passLighting(cache, false);
    glDisable(GL_DEPTH_TEST);
    SharedTextureContainer* shared = SharedTextureContainer::Shared();
    passTexture(cache, shared ? shared->flare : 0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    passBlend(cache, true);
    const pilVector3D<float> eye = context.cameraTransform.translation;
    const float* m = context.worldToScreenTransform.Data();
    for (const LightSourceNode* light : flared) {
        const pilVector3D<float> l = light->GetLightPosition();
        const pilVector3D<float> toLight = l - eye;
        const float d = std::sqrt(toLight.Dot(toLight));
        // The matrix is stored column by column, so its fourth row is at 3, 7, 11 and 15. This w
        // is checked before the division: at zero it would fail, and a negative one would mirror a
        // light behind the eye onto the screen.
        const float clipW = m[3] * l.x + m[7] * l.y + m[11] * l.z + m[15];
        if (!(clipW > 0) || !(d > 0))
            continue;  // behind the eye
        const float x = (m[0] * l.x + m[4] * l.y + m[8] * l.z + m[12]) / clipW;
        const float y = (m[1] * l.x + m[5] * l.y + m[9] * l.z + m[13]) / clipW;
        const float z = (m[2] * l.x + m[6] * l.y + m[10] * l.z + m[14]) / clipW;
        // Depth above 1 lies beyond the far plane. x and y are not tested, so a light just outside
        // the view can still show part of its flare.
        if (z > 1)
            continue;
        const Ray ray(eye, toLight);
        RayQuery query;
        query.ray = &ray;
        // The search is limited to the distance between eye and light, as a mesh beyond the light
        // does not hide it.
        query.maxDistance = d;
        query.maxDistanceSquared = d * d;
        query.skipSeeThrough = true;
        if (CastRay(query, 0))
            continue;  // hidden behind a mesh
        // Maps -1 to 1 onto the viewport and then to pixels. With a width of 800, an origin of 0
        // and a scale of 2, x = 0 gives (0 + 1) * 400 * 2 = 800, the middle of 1600 pixels.
        const pilVector3D<float> at{((x + 1) * halfWidth + float(v.x)) * scale, ((y + 1) * halfHeight + float(v.y)) * scale, 0};
        glBegin(GL_QUADS);
        light->DrawFlareQuad(at, 25, scale);
        glEnd();
    }
    glEnable(GL_DEPTH_TEST);
    passTexture(cache, 0);
    passBlend(cache, false);
    passLighting(cache, lightingWas == GL_TRUE);
    // Projection and model-view have separate stacks, so each is selected before its pop.
    // Model-view comes last and stays the current mode.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
