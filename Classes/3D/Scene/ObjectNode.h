#pragma once
// The base of every scene node: its place in the tree (parent, sub-nodes, stencil sub-nodes),
// its local transform with cached world transforms and boxes, its room, its scene, an optional
// plan-side owner and the instance data of the resource it shows. Nodes are made in their
// class's pool and destroyed through Delete.

#include "Classes/3D/Scene/AABB.h"
#include "Classes/3D/Scene/MemoryPool.h"
#include "Classes/3D/Scene/ObjectNodeVisitor.h"
#include "Classes/3D/Scene/Set.h"
#include "Classes/3D/Scene/Silhouette.h"
#include "Classes/Base/IntComparer.h"
#include "Classes/Base/pilColorRGB.h"
#include "Classes/Base/pilLinkedList.h"
#include "Classes/Base/pilMutableArray.h"
#include "Classes/Base/pilTransform3D.h"
#include "Platform/Core/Object.h"

#include <QtCore/QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class SceneNode;
class ObjectNodeResource;
class ObjectNodeResourceInstanceData;
class TemplateObjectNode;
class RenderContext;
class MaterialDescriptor;
class MConfig;
class MaterialConfig;
class UpdateLightingWork;
class LightingUpdateContext;
struct StairModelCGIDDesc;
struct RayQuery;
struct RayHitRecord;
class FramebufferObject;
struct NodeImageRequest;
class QImage;

using RoomIdSet = Set<int, IntComparer>;

class SubNodeCullIndex;

class ObjectNode : public pilLinkedElement<ObjectNode> {
public:
    enum Flags : uint32_t {
        IdentityTransform = 0x01,
        WorldTransformValid = 0x02,
        InverseWorldTransformValid = 0x04,
        OwnAABBValid = 0x10,
        SubtreeAABBValid = 0x20,
        StencilReferencesValid = 0x40,
        StencilSubNodeFlag = 0x80,
    };

    // Made in the pool; null when the pool has no memory.
    static ObjectNode* Create();
    static ObjectNode* Create(ObjectNodeResource* resource);
    static MemoryPool<ObjectNode>& Pool();

    ObjectNode();
    explicit ObjectNode(ObjectNodeResource* resource);
    ObjectNode(const ObjectNode&) = delete;
    ObjectNode& operator=(const ObjectNode&) = delete;

    // Virtual operations, in the order of their slots.
    virtual void Delete();
    virtual ObjectNode* GetOwnerNode();
    virtual void UpdateTexCoordProjection(const pilTransform3D<float>& transform);
    virtual void LogModelStructureTree(int depth);
    virtual QString AssureType();
    virtual QString GetTypeName() const;
    virtual fw::Object* GetSelectable();
    virtual ~ObjectNode();
    virtual int GetType() const;
    virtual bool ConnectsRooms() const;
    virtual RoomIdSet GetRoomIds() const;
    virtual ObjectNode* GetAnyRayIntersectedObjectNode(const RayQuery& parameters);
    virtual ObjectNode* GetFirstRayIntersectedObjectNode(const RayQuery& parameters, RayHitRecord& hit);
    virtual bool IsAnyPrimitiveIntersectedByRays(const RayQuery& parameters);
    virtual AABB GetAABB();
    virtual void AddToAABB(AABB& box, const pilTransform3D<float>& transform);
    virtual AABB GetAABB_Recursive();
    virtual void AddToAABB_Recursive(AABB& box, const pilTransform3D<float>& transform);
    virtual AABB ComputeAABB_Recursive();
    virtual void InvalidateAABB();
    virtual bool IsInAcceptedRooms(const RoomIdSet& acceptedRooms) const;
    virtual void Render(RenderContext& context);
    // The sub-nodes (not the stencil ones) drawn in list order; a long list through its cull index.
    void RenderSubNodes(RenderContext& context);
    // Those of them a frame draws: a long list's cull index leaves out what its frustum culls.
    void CollectSubNodesToDraw(const RenderContext& context, std::vector<ObjectNode*>& out);
    // The room filter or the frustum leaves the node out of the frame.
    bool IsLeftOutOfFrame(const RenderContext& context);
    virtual void RenderPass_Default(RenderContext& context);
    virtual void RenderPass_NoHighlight(RenderContext& context);
    virtual void RenderPass_GeometryOnly(RenderContext& context);
    virtual void RenderPass_Flare(RenderContext& context);
    virtual void Accept(ObjectNodeVisitor& visitor);
    virtual void AcceptConst(ObjectNodeVisitor& visitor) const;
    virtual ObjectNode* GetAnchorNode(const QString& name);
    virtual void SetPosition(const pilVector3D<float>& position);
    virtual void SetTransform(const pilTransform3D<float>& transform);
    virtual bool UsesMinLuminance() const;
    virtual void IncrementModificationCount(bool recursive);
    virtual void InvalidateTransform();
    virtual unsigned int GetPolygonCount() const;
    virtual bool SetProperty(const QString& name, bool value);
    virtual bool SetProperty(const QString& name, float value);
    virtual bool SetProperty(const QString& name, int value);
    virtual bool SetProperty(const QString& name, const QString& value);
    virtual bool SetProperty(const QString& name, const pilVector3D<float>& value);
    virtual bool SetProperty(const QString& name, const pilColorRGB<float>& value);
    virtual bool SetProperty(const QString& name, MConfig* value);
    virtual bool SetProperty(const QString& name, MaterialConfig* value);
    virtual bool SetProperty(const QString& name, const MaterialDescriptor& value);
    virtual bool SetProperty(const QString& name, const StairModelCGIDDesc& value);
    virtual bool SetProperty_Recursive(const QString& name, bool value);
    virtual bool SetProperty_Recursive(const QString& name, int value);
    virtual int GetProperty(const QString& name, int defaultValue) const;
    virtual float GetProperty(const QString& name, float defaultValue) const;
    virtual bool GetProperty(const QString& name, bool defaultValue) const;
    virtual QString GetProperty(const QString& name) const;
    virtual pilVector3D<float> GetProperty(const QString& name, const pilVector3D<float>& defaultValue) const;
    virtual void* GetProperty(const QString& name, void* defaultValue) const;
    virtual void CollectPointerProperty_Recursive(int type, const QString& name, pilMutableArray<void*>& into);
    virtual void RemoveSubNode(ObjectNode* child, bool notify);
    virtual void GetMaterialNodesByName(const QString& name, pilMutableArray<ObjectNode*>& into);
    virtual void DescribeItem_Internal();
    virtual UpdateLightingWork* CreateUpdateLightingWork(UpdateLightingWork* parentWork, ObjectNode* child,
                                                         ObjectNode* objectRoot, int room,
                                                         LightingUpdateContext* context);
    // The pick ids whose surfaces a baker's shadow rays pass (null for none); held while baking.
    virtual std::shared_ptr<const pilMutableArray<int>> GetMeshPIDEntry() const;
    virtual void OnAddedToScene(SceneNode* scene, bool notify);
    virtual void OnStencilAddedToScene(SceneNode* scene, bool notify);
    virtual void OnRemovedFromScene(SceneNode* scene, bool notify);
    virtual void OnStencilRemovedFromScene(SceneNode* scene, bool notify);
    virtual void RefreshStencilReferences();
    virtual int BeginObjectUpdate();
    virtual int EndObjectUpdate();
    virtual void CollectMeshNodes(pilMutableArray<ObjectNode*>& into);
    virtual void CollectStencilReferences(pilMutableArray<ObjectNode*>& into);
    virtual void InvalidateStencilReferences();
    virtual void UpdateStencilReferences(pilMutableArray<ObjectNode*>& references);
    virtual void SetMaterial_Recursive(const QString& materialNodeName, void* argument, MaterialConfig* config);
    virtual bool IsObjectRoot() const;
    virtual bool ComputeLighting(UpdateLightingWork* work);
    virtual bool InvokeFunction(const QString& functionName, void* argument);
    // The containers append the silhouettes of their occluders in the room.
    virtual void BuildSilhouettes_Omni(SilhouetteList& list, int roomId);
    virtual void BuildSilhouettes_Directional(SilhouetteList& list, int roomId);
    // A proxy that an item made only for a preview's visible-object set (which owns it).
    virtual bool IsVisibleObjectHandle() const { return false; }
    // Its drawing is the plain node's (the room filter, the cull, its transform, its stencil
    // sub-nodes, the pass function, its sub-nodes) and nothing else: a merged batch may draw its
    // meshes in its place. Kinds that draw otherwise answer false.
    virtual bool MayDrawMerged() const;

    // Tree.
    ObjectNode* GetParent() const { return parent; }
    const pilLinkedList<ObjectNode>& GetSubNodes() const { return subNodes; }
    const pilLinkedList<ObjectNode>& GetStencilSubNodes() const { return stencilSubNodes; }
    void AddSubNode(ObjectNode* child, bool notify);
    void AddSubNodeBefore(ObjectNode* child, ObjectNode* sibling, bool notify);
    void AddStencilSubNode(ObjectNode* child, bool notify);
    static void DetachFromParent(ObjectNode* node, bool notify);
    static bool ContainsSubNode(const ObjectNode* node, const ObjectNode* candidate, bool recursive);
    static bool ContainsMeshNode(const ObjectNode* node);
    static ObjectNode* GetObjectRootNode(ObjectNode* node);
    // One light-map item's walk: queues the sub-nodes' items, then lights the node unless it is
    // current for its modification count.
    static void UpdateLighting(ObjectNode* node, UpdateLightingWork* item);
    static unsigned int GetPolygonCount(const ObjectNode* node, bool recursive);
    static void ForEachNode(ObjectNode* node, ObjectNodeVisitor& visitor);
    static QString GetTypeString(const ObjectNode* node);
    static QString GetTypeString(int type);
    static void LogTree(const ObjectNode* node, int depth);

    // Owner, resource, template.
    fw::Object* GetOwner() const { return owner.get(); }
    void SetOwner(fw::Object* newOwner);
    ObjectNodeResourceInstanceData* GetInstanceData() const { return instanceData; }
    void SetInstanceData(ObjectNodeResourceInstanceData* data);
    TemplateObjectNode* GetTemplateNode() const { return templateNode; }
    void SetTemplateNode(TemplateObjectNode* t) { templateNode = t; }

    // Drops the node's own cached box (its geometry changed).
    void InvalidateOwnAABB() { clearFlag(OwnAABBValid); }

    // Transforms.
    const pilTransform3D<float>& GetTransform() const { return localTransform; }
    pilTransform3D<float> GetWorldTransform();
    pilTransform3D<float> GetInverseWorldTransform();
    static bool GetTransformRelativeTo(const ObjectNode* node, const ObjectNode* ancestor,
                                       pilTransform3D<float>& out);

    // Rooms, scene, counts.
    int GetRoomId() const { return roomId; }
    int GetEffectiveRoom() const;
    int GetRoomIdForRendering1() const { return roomIdForRendering1; }
    int GetRoomIdForRendering2() const { return roomIdForRendering2; }
    void SetRoomIdForRendering2(int room) { roomIdForRendering2 = room; }
    int GetLightingMode() const { return lightingMode; }
    int GetLightMappingPriority() const { return lightMappingPriority; }
    SceneNode* GetSceneNode() const { return sceneNode.load(std::memory_order_acquire); }
    // The scene whose queue holds this node's insertion, until it is applied or dropped: a node
    // its owner deletes before then is taken out of the insertion instead of left in it freed.
    void SetPendingInsertion(SceneNode* s) { pendingInsertion.store(s, std::memory_order_release); }
    uint32_t GetFlags() const { return flags.load(std::memory_order_acquire); }
    // The node's own count plus the invalidations of every light map its scene took while it
    // belonged to it, which a scene counts once rather than raising every node's.
    unsigned int GetModificationCount() const;
    unsigned int GetLitModificationCount() const { return litModificationCount.load(std::memory_order_relaxed); }
    void SetLitModificationCount(unsigned int c) { litModificationCount.store(c, std::memory_order_relaxed); }
    int GetUpdateSuspensionCount() const { return updateSuspensionCount; }

    // The node drawn offscreen into the target (top view or perspective) and read back, rows as
    // GL gives them (bottom first); a null image when there is nothing to draw or no target.
    static QImage GetImage(ObjectNode* node, const NodeImageRequest& request, FramebufferObject& target);

    // The 4x4 inverse (affine or not); the identity when singular.
    static pilTransform3D<float> Invert(const pilTransform3D<float>& m);

protected:
    // Destruction and return of the slot to the given pool, for the kinds' own Delete.
    template <class T>
    static void DeleteInto(T* node, MemoryPool<T>& pool)
    {
        node->~T();
        pool.Free(node);
    }
    void setSceneNode(SceneNode* s);
    void setFlag(uint32_t f) { flags.fetch_or(f, std::memory_order_acq_rel); }
    void clearFlag(uint32_t f) { flags.fetch_and(~f, std::memory_order_acq_rel); }
    bool hasFlag(uint32_t f) const { return (flags.load(std::memory_order_acquire) & f) != 0; }
    bool unlinkSubNode(pilLinkedList<ObjectNode>& list, ObjectNode* child);
    // Deletes the sub-nodes (not the stencil ones, which belong to others), as the destructor
    // does: for a kind whose own members must outlive its children.
    void DeleteSubNodes();
    void logRoomTree(int depth, const char* logName);
    // The cull index of the sub-nodes, made at the first use.
    SubNodeCullIndex* subNodeCullIndex();

private:
    template <class V>
    bool setPropertyRecursive(const QString& name, V value);
    void addChild(ObjectNode* child, ObjectNode* before, bool stencil, bool notify);
    void transformChanged();

    ObjectNode* parent = nullptr;
    pilLinkedList<ObjectNode> subNodes;
    pilLinkedList<ObjectNode> stencilSubNodes;
    // Frames compare the counts while bake workers set them; the light maps they stand for are
    // written under the scene's write lock.
    std::atomic<unsigned int> litModificationCount{0};
    std::atomic<unsigned int> modificationCount{0};
    // The scene's count of invalidations of everything when this node joined it.
    std::atomic<unsigned int> joinedAtLightMapEpoch{0};
    pilTransform3D<float> localTransform;
    pilTransform3D<float> worldTransform;
    pilTransform3D<float> inverseWorldTransform;
    std::atomic<uint32_t> flags{IdentityTransform};
    TemplateObjectNode* templateNode = nullptr;
    AABB subtreeBox;
    AABB ownBox;
    ObjectNodeResourceInstanceData* instanceData = nullptr;
    int roomId = -1;
    fw::Ref<fw::Object> owner;
    int roomIdForRendering1 = -2;
    int roomIdForRendering2 = -4;
    int lightingMode = 0;
    int lightMappingPriority = -1;
    std::atomic<SceneNode*> sceneNode{nullptr};
    std::atomic<SceneNode*> pendingInsertion{nullptr};
    // Made by the first frame that draws a long sub-node list; told of every box change below.
    std::atomic<SubNodeCullIndex*> cullIndex{nullptr};
    int updateSuspensionCount = 0;
    // Readers holding only the read lock fill the caches at the same time; they compute the
    // same values, and this guards the copy in and out.
    mutable std::mutex cacheMutex;
};
