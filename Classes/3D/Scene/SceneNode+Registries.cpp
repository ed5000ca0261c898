// The scene root's registries of cameras, meshes, reflection planes and room connectors, its
// skies, and the frame of its owner's view.

#include "Classes/3D/Resources/GLStateCache.h"
#include "Classes/3D/Resources/LightMapManager.h"
#include "Classes/3D/Resources/OpenGL.h"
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

namespace {
template <class T>
void eraseAll(std::vector<T*>& list, T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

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

void SceneNode::RegisterCamera(CameraNode* camera)
{
    bool becameActive = false;
    {
        std::lock_guard<std::mutex> g(registryMutex);
        cameras.push_back(camera);
        ObjectNode* expected = nullptr;
        becameActive = activeCamera.compare_exchange_strong(expected, camera);
    }
    if (becameActive)
        notifyActiveCameraChanged(LockOwner());
}

void SceneNode::UnregisterCamera(CameraNode* camera)
{
    bool changed = false;
    {
        std::lock_guard<std::mutex> g(registryMutex);
        eraseAll(cameras, camera);
        if (activeCamera.load() == camera) {
            activeCamera.store(cameras.empty() ? nullptr : cameras.front());
            changed = true;
        }
    }
    if (changed)
        notifyActiveCameraChanged(LockOwner());
}

std::vector<CameraNode*> SceneNode::GetCameras()
{
    std::lock_guard<std::mutex> g(registryMutex);
    return cameras;
}

void SceneNode::RegisterMeshNode(MeshNode* mesh)
{
    std::lock_guard<std::mutex> g(registryMutex);
    meshNodes.push_back(mesh);
    InvalidateMeshOctrees();
}

void SceneNode::UnregisterMeshNode(MeshNode* mesh)
{
    ObjectNode* expected = mesh;
    if (hoveredNode.compare_exchange_strong(expected, nullptr)) {
        hoveredObjectRootNode.store(nullptr);
        hoveredMaterialNode.store(nullptr);
    }
    std::lock_guard<std::mutex> g(registryMutex);
    eraseAll(meshNodes, mesh);
    InvalidateMeshOctrees();
}

void SceneNode::RegisterStencilMeshNode(MeshNode* mesh)
{
    std::lock_guard<std::mutex> g(registryMutex);
    stencilMeshNodes.push_back(mesh);
    InvalidateMeshOctrees();
}

void SceneNode::UnregisterStencilMeshNode(MeshNode* mesh)
{
    std::lock_guard<std::mutex> g(registryMutex);
    eraseAll(stencilMeshNodes, mesh);
    InvalidateMeshOctrees();
}

std::vector<MeshNode*> SceneNode::GetMeshNodes()
{
    std::lock_guard<std::mutex> g(registryMutex);
    return meshNodes;
}

std::vector<MeshNode*> SceneNode::GetStencilMeshNodes()
{
    std::lock_guard<std::mutex> g(registryMutex);
    return stencilMeshNodes;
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

std::vector<ReflectionPlaneNode*> SceneNode::GetReflectionPlanes()
{
    std::lock_guard<std::mutex> g(registryMutex);
    return reflectionPlanes;
}

std::vector<bool> SceneNode::GetReflectionPlaneUseStates()
{
    std::lock_guard<std::mutex> g(registryMutex);
    std::vector<bool> states;
    states.reserve(reflectionPlanes.size());
    for (ReflectionPlaneNode* p : reflectionPlanes)
        states.push_back(p->GetUseCount() != 0);
    return states;
}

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
    {
        std::lock_guard<std::mutex> g(registryMutex);
        eraseAll(roomConnectors, connector);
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

void SceneNode::rebuildRoomConnections()
{
    std::lock_guard<std::mutex> g(registryMutex);
    roomConnections.clear();
    for (ObjectNode* c : roomConnectors) {
        const int a = c->GetProperty(QString("roomIdInPositiveZDirection"), -1);
        const int b = c->GetProperty(QString("roomIdInNegativeZDirection"), -1);
        auto add = [&](int from, int to) {
            std::vector<int>& list = roomConnections[from];
            if (std::find(list.begin(), list.end(), to) == list.end())
                list.push_back(to);
        };
        add(a, b);
        add(b, a);
    }
}

void SceneNode::SetActiveSkyBoxId(int id)
{
    previousSkyBoxId.store(activeSkyBoxId.exchange(id));
    BeginGroupMessages();
    SetProperty(environmentNode, QString("activeSkyBoxId"), id);
    EndGroupMessages();
}

// --- the owner's frame ------------------------------------------------------------------------

void SceneNode::SetupLightingMode(RenderContext& context)
{
    int mode = 0;
    {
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
        // The light-source nodes are not part of this runtime: light 0 of the context is the
        // scene's only light.
        if (!context.GetRequestedLightState().enabled)
            fw::logf("%s - %@", "SetupLightingMode", QString("no light sources defined!"));
        setLighting(true);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        return;
    }
    setLighting(false);
    context.SetLightEnabled(false);
    if (mode == 2) {
        // Light maps: the surface times the light map (unit 2), plus the light above full
        // brightness that the specular map holds (unit 3).
        for (auto [unit, env] : {std::pair{2, GL_MODULATE}, std::pair{3, GL_ADD}}) {
            if (cache)
                cache->SetActiveTexture(unit);
            else
                glActiveTexture(GLenum(GL_TEXTURE0 + unit));
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, env);
        }
        if (cache)
            cache->SetActiveTexture(0);
        else
            glActiveTexture(GL_TEXTURE0);
    }
}

void SceneNode::RenderForOwner(RenderContext& context, ObjectNodeReadContext&)
{
    context.sceneNode = this;
    // New tiles get their textures before anything binds them.
    context.lightMapManager = lightMapManager;
    if (lightMapManager)
        lightMapManager->GLInitContainers();
    context.ApplyCamera();
    switch (context.backgroundMode) {
    case 0:
        glClearColor(0, 0, 0, 0);
        break;
    case 1:
        glClearColor(0, 0, 0, 1);
        break;
    case 2:
        glClearColor(1, 1, 1, 1);
        break;
    default:
        glClearColor(0, 0, 0, 0);
        break;
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    if (GLStateCache* cache = OpenGL::CurrentStateCache())
        cache->SetDepthFunc(GL_LEQUAL);
    if (DirectionalLightSourceNode* sun = sunLight.load(); sun && !context.GetRequestedLightState().enabled)
        sun->ApplyToContext(context);
    SetupLightingMode(context);
    // Light 0 is written once, for the whole frame (its colour setters leave the GL colour).
    context.BeginGLAccess();
    if (context.backgroundMode == -1 && environmentNode && !IsGroundPlaneEnabled())
        environmentNode->RenderSky(context, context.cameraTransform.translation);
    // Opaque geometry first, then what is see-through, blended over it.
    const uint32_t pass = context.renderPass;
    context.renderPass = pass & ~uint32_t(RenderContext::TransparentPass);
    ObjectNode::Render(context);
    context.renderPass = pass | RenderContext::TransparentPass;
    if (GLStateCache* cache = OpenGL::CurrentStateCache()) {
        cache->SetBlendEnabled(true);
        cache->SetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    ObjectNode::Render(context);
    if (GLStateCache* cache = OpenGL::CurrentStateCache())
        cache->SetBlendEnabled(false);
    context.renderPass = pass;
    context.EndGLAccess();
}

void SceneNode::RenderScene(RenderContext& context, CameraNode* camera, int width, int height, float worldToScreen[16])
{
    ObjectNodeReadContext readContext(this, true);
    if (!camera)
        camera = dynamic_cast<CameraNode*>(GetActiveCamera());
    if (!camera) {
        fw::log("WARNING! SceneNode::Render() => No camera specified!");
        readContext.Clear();
        return;
    }
    if (GLStateCache* cache = OpenGL::CurrentStateCache()) {
        cache->SetCullFace(GL_BACK);
        cache->SetCullFaceEnabled(true);
    }
    context.SetViewportSize(width, height);
    context.camera = camera;
    context.renderPassFunction = RenderContext::PassFunction::Default;
    RenderForOwner(context, readContext);
    if (worldToScreen)
        std::copy(context.worldToScreenTransform.Data(), context.worldToScreenTransform.Data() + 16, worldToScreen);
    readContext.Clear();
}
