#pragma once
// The root of one scene graph and the hub of its runtime: the graph's read/write lock, the
// modification and property-query queues with a worker each, the view thread for camera
// messages and the lighting thread. Other threads change the graph only by posting messages;
// message groups collect property and function commands into one batch.

#include "Classes/3D/Resources/RTTree.h"
#include "Classes/3D/Resources/SkyboxData.h"
#include "Classes/3D/Scene/MessageQueue.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/OrderedRegistry.h"
#include "Classes/3D/Scene/Octrees/MeshOctree.h"
#include "Classes/3D/Scene/ReadWriteLock.h"
#include "Classes/3D/Scene/SceneMessage.h"
#include "Classes/3D/Scene/SceneMouseEvent.h"
#include "Classes/3D/Scene/SceneNodeRefs.h"
#include "Classes/3D/Scene/SceneOwners.h"
#include "Classes/Base/pilRectangle.h"
#include "Platform/Core/Array.h"
#include "Platform/Core/Object.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class SceneModificationMessage;
class ViewModificationMessage;
class GetPropertyMessage;
class SetPropertyCmdList;
class InvokeFunctionCmdList;
class Permission;
class LightMapManager;
class LightSourceNode;
struct OcclusionPlane;
class InspectorObjectNodeSet;
class ObjectNodeReadContext;
struct StairModelCGIDDesc;
class CameraNode;
class MeshNode;
class EnvironmentNode;
class ReflectionPlaneNode;
class RenderContext;
class DirectionalLightSourceNode;

class SceneNode : public ObjectNode {
public:
    struct ObjectNodeUpdateInfo {
        AABB box;
        pilTransform3D<float> worldTransform;
        int nestingCount = 1;
        int roomId = -1;
    };

    // Made in the pool, its threads running; null when the pool has no memory.
    static SceneNode* CreateInstance(fw::Object* owner, bool importScene, fw::Object* redrawDelegate);
    static MemoryPool<SceneNode>& Pool();

    SceneNode(fw::Object* owner, bool importScene);

    // Overrides of ObjectNode.
    void Delete() override;
    ~SceneNode() override;
    int GetType() const override;
    QString GetTypeName() const override;
    ObjectNode* GetAnyRayIntersectedObjectNode(const RayQuery& parameters) override;
    ObjectNode* GetFirstRayIntersectedObjectNode(const RayQuery& parameters, RayHitRecord& hit) override;
    bool IsAnyPrimitiveIntersectedByRays(const RayQuery& parameters) override;
    using ObjectNode::SetProperty;
    bool SetProperty(const QString& name, int value) override;
    bool SetProperty(const QString& name, bool value) override;
    bool SetProperty(const QString& name, float value) override;
    bool SetProperty(const QString& name, const pilVector3D<float>& value) override;
    using ObjectNode::GetProperty;
    int GetProperty(const QString& name, int defaultValue) const override;
    bool GetProperty(const QString& name, bool defaultValue) const override;
    // Renders the scene root as a node of another graph, under a priority read context.
    void Render(RenderContext& context) override;

    // Operations the scene root adds, in this order.
    virtual void RenderForOwner(RenderContext& context, ObjectNodeReadContext& readContext);
    // Posts the event with a copy of the camera, the viewport and the owner's choice to ignore
    // FE0 meshes.
    virtual void OnMouseMove(const SceneMouseEvent& event, ObjectNode* camera, const pilRectangle<int>& viewport);
    virtual void ApplyMouseMove(const SceneMouseHit& hit, ObjectNode* camera, const pilRectangle<int>& viewport);
    virtual void OnMouseClick(const SceneMouseEvent& event, ObjectNode* camera, const pilRectangle<int>& viewport);
    virtual void ApplyMouseClick(const SceneMouseHit& hit);
    // The view hands over the drag location in its own coordinates, the dragged object and its
    // bounds.
    virtual void OnDraggingEntered(float x, float y, fw::Object* draggedObject, const pilRectangle<int>& viewBounds);
    virtual void OnDraggingUpdated(float x, float y, fw::Object* draggedObject, const pilRectangle<int>& viewBounds);
    virtual void OnDraggingExited(float x, float y, fw::Object* draggedObject, const pilRectangle<int>& viewBounds);
    virtual void OnDraggingPerformed(float x, float y, fw::Object* draggedObject, const pilRectangle<int>& viewBounds);
    // Takes the set over; posts it when it differs from the current selection.
    virtual void OnSelectionChanged(InspectorObjectNodeSet* selection);
    virtual void Redraw();

    // Threads and teardown.
    void StopThreads();
    void HoldModificationQueue();
    void ReleaseModificationQueue();
    ReadWriteLock& GetLock() { return lock; }
    fw::Object* GetOwner() const { return owner; }
    // The owner while it lives: callbacks queued for later hold it this way, never a dying one.
    fw::Ref<fw::Object> LockOwner() const { return ownerWeak.lock(); }
    void SetRedrawDelegate(fw::Object* delegate);  // told when it is an ISceneRedrawDelegate

    // Message groups and the commands they collect (main thread only).
    void BeginGroupMessages();
    void EndGroupMessages();
    int GetGroupDepth() const { return messageGroupDepth; }
    void SetProperty(ObjectNode* node, const QString& name, float value);
    void SetProperty(ObjectNode* node, const QString& name, int value);
    void SetProperty(ObjectNode* node, const QString& name, const pilVector3D<float>& value);
    void SetProperty(ObjectNode* node, const QString& name, bool value);
    void SetProperty(ObjectNode* node, const QString& name, const pilColorRGB<float>& value);
    void SetProperty(ObjectNode* node, const QString& name, MaterialConfig* value);
    void SetProperty(ObjectNode* node, const QString& name, MConfig* value);
    // Takes over a block of three floats.
    void SetProperty(ObjectNode* node, const QString& name, std::unique_ptr<float[]> colourBlock);
    void SetProperty(ObjectNode* node, const QString& name, std::unique_ptr<StairModelCGIDDesc> value);
    using ObjectNode::InvokeFunction;
    void InvokeFunction(ObjectNode* node, const QString& functionName, void* argument);
    // The argument is the node's once its call runs; a call that does not run frees it with drop.
    void InvokeFunction(ObjectNode* node, const QString& functionName, void* argument, void (*drop)(void*));
    void InvokeFunction(ObjectNode* node, const QString& functionName, fw::Object* argument);

    // Posting to the modification queue.
    void InsertSubNode(ObjectNode* parent, ObjectNode* node);
    void InsertStencilSubNode(ObjectNode* parent, ObjectNode* node);
    void DeleteNode(ObjectNode* node);
    // Through the graph's queue when there is one, else at once (a copy never put into a scene).
    static void DeleteNodeIn(SceneNode* graph, ObjectNode* node);
    void DeleteSubNodes(ObjectNode* node);
    void DeleteSubNodesOfType(ObjectNode* node, int type);
    // A deletion being applied takes the node's subtree along: the deletions still queued for
    // the node or for nodes below it are left with nothing to delete.
    void ForgetQueuedDeletesOf(ObjectNode* node);
    // A node deleted by its owner before its queued insertion was applied leaves that insertion.
    void ForgetPendingInsertionOf(ObjectNode* node);
    using ObjectNode::SetPosition;
    void SetPosition(ObjectNode* node, const pilVector3D<float>& position);
    void SetNodeTransform(ObjectNode* node, const pilTransform3D<float>& transform);
    void SetMaterial(ObjectNode* materialNode, MaterialConfig* config, void* argument);
    using ObjectNode::SetMaterial_Recursive;
    void SetMaterial_Recursive(ObjectNode* node, const QString& materialNodeName, MaterialConfig* config,
                               void* argument);
    void BeginUpdate(ObjectNode* node);
    void BeginUpdate(const std::vector<ObjectNode*>& nodes);
    // An array of node pointers boxed as values (fw::Value::pointer).
    void BeginUpdate(const fw::Array& nodes);
    void EndUpdate(const fw::Array& nodes);
    void EndUpdate(ObjectNode* node);
    void EndUpdate(const std::vector<ObjectNode*>& nodes);
    void ResetCameraState(fw::Object* sceneObject);
    void InvalidateRoomConnections();
    void PostModificationMessage(SceneModificationMessage* message);
    // Every modification posted so far has been applied: none waits in the queue and none the
    // worker took is still being applied.
    bool AreModificationsApplied();
    // The same of the modification, property-query and camera queues together.
    bool AreAllMessagesApplied();

    // Camera messages for the view thread.
    void SetCameraTransform(const pilTransform3D<float>& transform);
    void SetCameraTarget(const pilVector3D<float>& position, const pilVector3D<float>& angles);
    void SetActiveCamera(ObjectNode* camera);
    void PostViewMessage(ViewModificationMessage* message);
    ObjectNode* GetActiveCamera() const { return activeCamera.load(); }
    void SetActiveCameraNode(ObjectNode* camera) { activeCamera.store(camera); }

    // Property queries.
    void PostPropertyMessage(GetPropertyMessage* message);
    void PostGetObjectPropertyMessage(ObjectNode* node, const QString& propertyName, fw::Object* delegate,
                                      const fw::Selector& selector);

    // Synchronous queries under the read lock.
    bool ContainsNode(const ObjectNode* node);
    int GetProperty(ObjectNode* node, const QString& name, int defaultValue);

    // Redraw requests: collapsed into one flag and forwarded to the main thread by the loops.
    void RequestRedraw();
    bool IsRedrawRequested();

    // Lighting control used by the messages and loops.
    void LockLightingUpdates();
    void UnlockLightingUpdates();
    unsigned int GetLightingLockCount();
    void InvalidateAllLighting();
    // Every member's light map stale at once: each member's modification count rises by one
    // (ObjectNode::GetModificationCount) without a walk. Under the write lock.
    void InvalidateEveryLightMap() { lightMapEpoch.fetch_add(1, std::memory_order_relaxed); }
    unsigned int GetLightMapEpoch() const { return lightMapEpoch.load(std::memory_order_relaxed); }
    void InvalidateLightingForAABB(const AABB& box, int room = -1);
    void InvalidateLightingForNodeSubtree(ObjectNode* node);
    void InvalidateLightingForNode(const AABB& box, ObjectNode* node);
    bool IsInObjectUpdate(ObjectNode* node);
    void BeginObjectUpdate_Internal(ObjectNode* node);
    void EndObjectUpdate_Internal(ObjectNode* node);
    void OnRoomConnectionsInvalidated();
    void InvalidateMeshOctrees();
    void MakePermission();
    void RevokePermissions();
    void SetLightingState(int state);
    void UpdateLighting();
    void CompactLightingMessages();
    void PostLightingMessage(SceneMessage* message);
    // What the light-map run and the lighting messages use.
    void AddLightSource(LightSourceNode* light);
    void RemoveLightSource(LightSourceNode* light);
    std::vector<const LightSourceNode*> GetLightSources();
    // The lights whose flares a frame draws, in the light list's order: worked out again only
    // after a light came, went or turned its flare on or off, not in every frame.
    std::vector<const LightSourceNode*> GetFlaredLightSources();
    void OnLightFlareChanged();
    LightMapManager* GetLightMapManager() const { return lightMapManager; }
    // The newest permission, retained for the caller, or null.
    Permission* RetainNewestPermission();
    unsigned int GetInvalidationCount();
    unsigned int GetProcessedInvalidationCount();
    void SetProcessedInvalidationCount(unsigned int count);
    void InvalidateLighting();
    // Marks the nodes whose boxes (with their subtrees', in world space) meet the volume the
    // planes bound; the batch form marks those meeting any of the volumes, each node once, in one
    // walk of the scene. Both under the scene's write lock.
    void InvalidateLightingByFrustum(const std::vector<OcclusionPlane>& planes);
    void InvalidateLightingByFrustums(const std::vector<std::vector<OcclusionPlane>>& volumes);
    // A box below the root's sub-node changed, or the sub-node joined (null: the root's lists or
    // its own box): the walk of the frustum invalidations works that sub-node's boxes out again at
    // its next call and keeps the others'.
    void OnSubtreeBoxChanged(const ObjectNode* subNode);
    // One node of that walk: its world box with its subtree's, and where its subtree ends.
    struct LightingWalkBox {
        ObjectNode* node = nullptr;
        AABB box;
        size_t end = 0;
    };
    void InvalidateLightingByRoomId(int roomId);
    void OnLightingInvalidated(const AABB& box, int roomId);
    // A light moved (itself or with what carries it, such as the camera): every baked map is stale;
    // while the scene does not bake, nothing is, until it bakes again.
    void OnLightMoved();
    void InvalidateLightingForBox(const AABB& box);
    void InvalidateLightingForObject(ObjectNode* object);
    // The queued lighting messages, with the one being applied (for tests and dumps).
    int GetLightingMessageCount();
    // The boxes already turned into shadow-volume invalidations since the last bake that ran
    // to its end, with the light whose volume each one gave.
    struct LightingInvalidatingAABBEntry {
        AABB box;
        int roomId = -1;
        const LightSourceNode* light = nullptr;
    };
    std::vector<LightingInvalidatingAABBEntry> GetLightingInvalidations();

    // Hover references (written by the worker, read by the renderer) the graph forgets when
    // nodes leave.
    void OnNodeRemoved(ObjectNode* node);

    // Whether candidate stands below ancestor (the root or a node of this scene), answered from
    // the scene's own record of its nodes and a parent walk, never a search of the tree: 1 yes,
    // 0 no, -1 when ancestor is no node of this scene (the caller searches). The candidate is
    // looked at only once the record holds it, so it may be a deleted node's address.
    int ContainsMember(const ObjectNode* ancestor, const ObjectNode* candidate) const;
    // The nodes that joined and left (ObjectNode's scene membership keeps the record).
    void AddMember(const ObjectNode* node);
    void RemoveMember(const ObjectNode* node);
    ObjectNode* GetHoveredNode() const { return hoveredNode.load(); }
    ObjectNode* GetHoveredObjectRootNode() const { return hoveredObjectRootNode.load(); }
    ObjectNode* GetHoveredMaterialNode() const { return hoveredMaterialNode.load(); }
    void SetHover(ObjectNode* node, ObjectNode* objectRoot);
    void SetHoveredMaterialNode(ObjectNode* node) { hoveredMaterialNode.store(node); }
    // Clears all three; answers whether any was set.
    bool ClearHover();

    // The selection set shown highlighted (written by the worker, read by the renderer).
    void ApplySelection(InspectorObjectNodeSet* selection);
    InspectorObjectNodeSet* GetSelection() const { return selection.load(); }
    static void DeleteSelection(InspectorObjectNodeSet* selection);
    pilVector3D<float> GetMousePosition();
    bool IsGroundPlaneEnabled() const { return groundPlaneEnabled.load(); }
    float GetGlobalLightIntensity() const { return globalLightIntensity.load(); }

    // Picking and pointer input of the scene's view.
    bool MakeMouseRay(float x, float y, ObjectNode* camera, const pilRectangle<int>& viewport,
                      pilVector3D<float>& origin, pilVector3D<float>& direction);
    // Mesh octrees 0 (drawing, lighting) and 1 (picking): rebuilt from the mesh lists when out of
    // date. Callers hold the scene's read lock.
    void UpdateMeshOctree(int which);
    // The nearest mesh hit in octree 1 along the ray (nothing while that octree is out of date).
    bool CastRay(const pilVector3D<float>& origin, const pilVector3D<float>& direction, bool ignoreFE0,
                 float& distance, ObjectNode*& node, int& pickId);
    // The first shadow-casting mesh blocking the query's ray in octree 0 or 1, or null (also
    // while that octree is out of date).
    ObjectNode* CastRay(RayQuery& query, int octree);
    // The mesh with the nearest hit within the query's distance, its hit in hit, or null.
    ObjectNode* CastRayClosest(RayQuery& query, int octree, RayHitRecord& hit);
    MeshOctreeContainer* GetMeshOctreeContainer(int which);
    bool PickPoint(float x, float y, ObjectNode* camera, const pilRectangle<int>& viewport, bool ignoreFE0,
                   SceneMouseHit& hit);

    // The loops of the scene's threads.
    void ModificationQueueLoop();
    void PropertyQueueLoop();
    void ViewThreadLoop();
    void LightingThreadLoop();

    // The visible objects a preview sharing this graph shows.
    SceneNodeRefs& GetSceneNodeRefs() { return sceneNodeRefs; }
    void RemoveVisibleObject(ObjectNode* node) { sceneNodeRefs.RemoveVisibleObject(node); }
    bool ContainsVisibleObject(ObjectNode* node) { return sceneNodeRefs.ContainsVisibleObject(node); }
    bool HasVisibleObjects() { return sceneNodeRefs.GetVisibleObjectCount() > 0; }

    MessageQueue<SceneMessage>& GetModificationQueue() { return modificationQueue; }

    // Registries the node kinds join when they enter the scene and leave when they go.
    void RegisterCamera(CameraNode* camera);
    void UnregisterCamera(CameraNode* camera);
    std::vector<CameraNode*> GetCameras();
    void RegisterMeshNode(MeshNode* mesh);
    void UnregisterMeshNode(MeshNode* mesh);
    void RegisterStencilMeshNode(MeshNode* mesh);
    void UnregisterStencilMeshNode(MeshNode* mesh);
    std::vector<MeshNode*> GetMeshNodes();
    std::vector<MeshNode*> GetStencilMeshNodes();
    void AddReflectionPlane(ReflectionPlaneNode* plane);
    void RemoveReflectionPlane(ReflectionPlaneNode* plane);
    std::vector<ReflectionPlaneNode*> GetReflectionPlanes();
    // Per reflection plane: its capture was used since it was last captured.
    std::vector<bool> GetReflectionPlaneUseStates();
    // Draws the scene mirrored into the capture of every plane whose capture was shown since it
    // was last drawn (not the one the context draws into, not from behind the mirror, one level
    // deep); called by the frame before it draws the scene.
    void RenderReflections(RenderContext& context, ObjectNodeReadContext& readContext);
    void AddRoomConnector(ObjectNode* connector, bool rebuildNow);
    void RemoveRoomConnector(ObjectNode* connector, bool rebuildNow);
    std::vector<ObjectNode*> GetRoomConnectors();
    // Room id -> the rooms it connects to through a connector; rebuilt by OnRoomConnectionsInvalidated.
    std::map<int, std::vector<int>> GetRoomConnections();
    // No connector joins one of the rooms (0 and -1, outside, left aside) to a room not among them.
    bool RoomsJoinOnlyAmong(const std::vector<int32_t>& rooms);
    // The connectors that join one of the rooms (0 and -1 left aside) to a room not among them,
    // each once; valid while the caller holds the graph's read lock.
    std::vector<ObjectNode*> RoomConnectorsLeaving(const std::vector<int32_t>& rooms);
    // The test holds for a mesh of one of the rooms (0 and -1 left aside); asked under the registry's lock.
    bool AnyMeshOfRooms(const std::vector<int32_t>& rooms, const std::function<bool(MeshNode*)>& test);

    // The surroundings and the two skies (0 day, 1 night); -1 is none.
    EnvironmentNode* GetEnvironmentNode() const { return environmentNode; }
    const SkyboxData* GetSkyboxData(int id) const { return id == 0 || id == 1 ? &skyboxes[id] : nullptr; }
    int GetActiveSkyBoxId() const { return activeSkyBoxId.load(); }
    int GetPreviousSkyBoxId() const { return previousSkyBoxId.load(); }
    // Stores the new and previous id and posts the change to the environment node.
    void SetActiveSkyBoxId(int id);

    // The sun of the graph: the light of frames whose caller set none.
    void SetSunLight(DirectionalLightSourceNode* sun) { sunLight.store(sun); }
    void ClearSunLight(DirectionalLightSourceNode* sun) { sunLight.compare_exchange_strong(sun, nullptr); }
    DirectionalLightSourceNode* GetSunLight() const { return sunLight.load(); }

    // Rendering: the frame of the owner's view (camera null: the active camera).
    void RenderScene(RenderContext& context, CameraNode* camera, int width, int height, float worldToScreen[16]);
    void SetupLightingMode(RenderContext& context);
    // Pass 0 (camera above the ground: opaque, before the scene) or 1 (below: translucent, last).
    void RenderGroundPlane(RenderContext& context, int pass);
    // The flares of lights in view whose line to the eye no mesh blocks, in screen space.
    void RenderLensFlares(RenderContext& context);
    // The two bodies of RenderForOwner: the whole graph for the view that owns it, or the
    // visible objects under the camera of a view that shares it (nothing when there are none).
    void RenderForSceneNodeOwner(RenderContext& context, ObjectNodeReadContext& readContext);
    void RenderForOwnerCamera(RenderContext& context, ObjectNodeReadContext& readContext);
    // The visible objects, one alone in its own frame.
    void RenderVisibleObjects(RenderContext& context, ObjectNodeReadContext& readContext);
    // The mirrored scene of a reflection plane (its camera set into the context): sky, then the
    // nodes without highlights.
    void RenderReflectionScene(RenderContext& context, ObjectNodeReadContext& readContext);
    // Corner marks (white) around the hovered object and its hovered part still below the
    // scene, while the context draws highlights; drawn before the selection's, which stay on top.
    void RenderHoverHighlights(ObjectNode* hoveredNode, ObjectNode* hoveredObjectRoot, RenderContext& context);
    // Corner marks around the selected nodes still below the scene (red) and the material drop
    // target (yellow), while the context draws highlights.
    void RenderHighlights(InspectorObjectNodeSet* selectedNodes, ObjectNode* materialDropTarget, RenderContext& context);
    // The node's world transform read under a read context of its own.
    static pilTransform3D<float> GetWorldTransformLocked(ObjectNode* node, SceneNode* scene);

private:
    void setupSceneLights(RenderContext& context);
    void rebuildRoomConnections();
    void addFunctionCall(ObjectNode* node, const QString& functionName, void* argument, fw::Object* object,
                         void (*drop)(void*));
    bool ignoresFE0Meshes() const;
    template <class DragKind>
    void postDrag(float x, float y, fw::Object* dragged, const pilRectangle<int>& bounds);
    void forwardRedrawRequest();  // modification queue mutex or lighting mutex held
    void startThreads();
    void stopViewThread();
    void stopLightingThread();
    void drainModificationQueue();
    void underReservation(const char* loopName, const std::function<void()>& work);
    void takeQueuedDelete(SceneModificationMessage* message);  // queue mutex held

    std::mutex redrawMutex;  // guards the delegate, read by two loops
    fw::Object* redrawDelegate = nullptr;
    ISceneRedrawDelegate* redrawListener = nullptr;  // the delegate as it is told
    // What the loops hold the delegate by: a delegate whose last reference is going must not be
    // revived by a loop taking a reference to the raw pointer (it would be destroyed twice).
    fw::WeakRef<fw::Object> redrawDelegateWeak;
    SceneNodeRefs sceneNodeRefs;
    std::mutex objectUpdateMutex;
    std::map<ObjectNode*, ObjectNodeUpdateInfo> objectUpdateTable;
    MessageQueue<SceneMessage> modificationQueue;
    // The DeleteNode messages queued, oldest first (guarded by the queue's mutex), so that the
    // worker tells a message about them without walking the whole queue.
    std::deque<SceneModificationMessage*> queuedDeletes;
    // Those of them whose target is still named, by target: a deletion asks for its own subtree
    // rather than going through every queued one (a plan's rebuild queues thousands at once).
    std::unordered_multimap<const ObjectNode*, SceneModificationMessage*> queuedDeleteTargets;
    MessageQueue<SceneMessage> propertyQueue;
    std::mutex viewMutex;
    pilLinkedList<ViewModificationMessage> viewMessages;
    int viewTaken = 0;  // taken off viewMessages and still being applied (under viewMutex)
    std::mutex lightingMutex;
    pilLinkedList<SceneMessage> lightingMessages;
    int lightingUncompacted = 0;  // messages at the end of the list not yet compacted
    // The one invalidation of everything waiting in the list: a later one takes its place.
    SceneMessage* queuedInvalidateAll = nullptr;
    std::atomic<unsigned int> lightMapEpoch{0};
    std::condition_variable viewCondition;
    std::thread viewThread;
    bool viewThreadRunning = false;
    std::condition_variable lightingCondition;
    std::thread lightingThread;
    bool lightingThreadRunning = false;
    unsigned int invalidationCount = 1;
    unsigned int processedInvalidationCount = 0;
    std::vector<Permission*> permissions;
    std::vector<LightingInvalidatingAABBEntry> lightingInvalidations;  // under lightingMutex
    // Shadow volumes waiting to be marked, all in one walk once the messages before them are
    // applied (under lightingMutex).
    std::vector<std::vector<OcclusionPlane>> pendingFrustums;
    // A message or batch of volumes taken off the queue and still being applied (under
    // lightingMutex): until it is done the queue is not settled.
    int lightingInFlight = 0;
    // The frustum invalidations' walk of the scene's boxes, kept between calls (under
    // lightingMutex and the write lock), in walk order, and the stretch of it each sub-node of
    // the root holds. The sub-nodes whose boxes changed since are walked again (under
    // lightingBoxMutex).
    struct LightingWalkStretch {
        const ObjectNode* subNode = nullptr;
        size_t begin = 0, end = 0;
    };
    std::vector<LightingWalkBox> lightingWalk;
    std::vector<LightingWalkStretch> lightingWalkStretches;
    pilTransform3D<float> lightingWalkRootTransform;
    bool lightingWalkKept = false;
    std::mutex lightingBoxMutex;
    std::unordered_set<const ObjectNode*> lightingBoxesChanged;
    bool lightingBoxListChanged = true;
    // The walk brought up to date with the changes since the last call.
    const std::vector<LightingWalkBox>& lightingWalkBoxes();
    std::atomic<ObjectNode*> activeCamera{nullptr};
    ReadWriteLock lock;
    unsigned int lightingLockCount = 0;
    std::atomic<int> lightingState{0};
    int lightingModeValue = 1;  // the scene's own "lightingMode"
    bool lightMovedUnbaked = false;  // a light moved while the scene did not bake
    fw::Object* owner = nullptr;
    fw::WeakRef<fw::Object> ownerWeak;
    std::atomic<bool> redrawRequested{true};
    std::atomic<ObjectNode*> hoveredNode{nullptr};
    std::atomic<ObjectNode*> hoveredObjectRootNode{nullptr};
    std::atomic<ObjectNode*> hoveredMaterialNode{nullptr};
    std::atomic<InspectorObjectNodeSet*> selection{nullptr};
    std::mutex inputMutex;  // guards the mouse position
    pilVector3D<float> mousePosition;
    std::atomic<bool> groundPlaneEnabled{false};
    std::atomic<float> globalLightIntensity{1.0f};
    SetPropertyCmdList* setPropertyCmdList = nullptr;
    InvokeFunctionCmdList* invokeFunctionCmdList = nullptr;
    int messageGroupDepth = 0;
    bool importScene = false;
    bool threadsStopped = false;
    // Registries (written by the modification worker, read by drawing and picking).
    std::mutex registryMutex;
    std::vector<CameraNode*> cameras;
    OrderedRegistry<MeshNode> meshNodes;
    OrderedRegistry<MeshNode> stencilMeshNodes;
    std::vector<ReflectionPlaneNode*> reflectionPlanes;
    std::vector<ObjectNode*> roomConnectors;
    std::map<int, std::vector<int>> roomConnections;
    std::map<int, std::vector<ObjectNode*>> roomConnectorsByRoom;  // a removed connector leaves at once
    EnvironmentNode* environmentNode = nullptr;
    SkyboxData skyboxes[2];
    std::atomic<int> activeSkyBoxId{0};
    std::atomic<int> previousSkyBoxId{-1};
    MeshOctreeContainer meshOctrees[2];
    std::mutex lightSourceMutex;  // the list changes on the modification worker, a run copies it
    std::vector<LightSourceNode*> lightSources;
    std::vector<const LightSourceNode*> flaredLights;  // under lightSourceMutex
    bool flaredLightsStale = true;
    LightMapManager* lightMapManager = nullptr;
    std::atomic<DirectionalLightSourceNode*> sunLight{nullptr};
    mutable std::mutex memberMutex;  // a leaf lock: nothing is taken while it is held
    std::unordered_set<const ObjectNode*> members;
};
