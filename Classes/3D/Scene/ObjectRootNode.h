#pragma once
// The root of one model instance (furniture, a wall, a ceiling): the node picking and selection
// resolve to, the loaded model it was built from and the dictionaries of a parametric model; a
// room connector is an object root between two rooms; a reflection plane is a mirror whose
// sub-tree reflects what its capture holds.

#include "Classes/3D/Resources/FramebufferObjectHandle.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/Base/pilPlane.h"
#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"

class Resource;
class ReflectionBehaviour;

class ObjectRootNode : public ObjectNode {
public:
    static constexpr int kType = 4;
    static MemoryPool<ObjectRootNode>& Pool();
    static ObjectRootNode* Create();
    // Bound to the resource (its instance data) and holding it once.
    static ObjectRootNode* Create(ObjectNodeResource* resource);

    ObjectRootNode();
    explicit ObjectRootNode(ObjectNodeResource* resource);
    ~ObjectRootNode() override;

    // Acquires the new resource, then releases the one held.
    void SetResource(Resource* resource);
    Resource* GetResource() const { return resource; }
    void SetRootFlag(bool on) { rootFlag = on; }
    bool GetRootFlag() const { return rootFlag; }
    bool GetFlipFaces() const { return flipFaces; }
    fw::Dictionary* GetEditorDictionary() const { return editorDictionary.get(); }
    fw::Dictionary* GetAttributeDictionary() const { return attributeDictionary.get(); }
    fw::Array* GetSortedAttributeKeys() const { return sortedAttributeKeys.get(); }
    void SetDictionaries(fw::Ref<fw::Dictionary> editor, fw::Ref<fw::Dictionary> attributes, fw::Ref<fw::Array> keys);

    void Delete() override;
    int GetType() const override { return kType; }
    bool IsObjectRoot() const override { return rootFlag; }
    bool MayDrawMerged() const override;
    void Render(RenderContext& context) override;
    using ObjectNode::SetProperty;
    bool SetProperty(const QString& name, bool value) override;
    using ObjectNode::GetProperty;
    void* GetProperty(const QString& name, void* defaultValue) const override;

private:
    bool rootFlag = false;
    fw::Ref<fw::Dictionary> editorDictionary;
    fw::Ref<fw::Dictionary> attributeDictionary;
    fw::Ref<fw::Array> sortedAttributeKeys;
    Resource* resource = nullptr;
    bool flipFaces = false;
};

class RoomConnectorNode : public ObjectRootNode {
public:
    static constexpr int kType = 18;
    static MemoryPool<RoomConnectorNode>& Pool();
    static RoomConnectorNode* Create();

    void Delete() override;
    int GetType() const override { return kType; }
    bool ConnectsRooms() const override { return true; }
    RoomIdSet GetRoomIds() const override;
    using ObjectRootNode::SetProperty;
    bool SetProperty(const QString& name, int value) override;
    using ObjectRootNode::GetProperty;
    int GetProperty(const QString& name, int defaultValue) const override;
    void OnAddedToScene(SceneNode* scene, bool rebuildNow) override;
    void OnRemovedFromScene(SceneNode* scene, bool rebuildNow) override;

private:
    int roomIdInPositiveZDirection = -1;
    int roomIdInNegativeZDirection = -1;
};

// The connector made under a virtual-wall container; its pool is its own.
class ParentRoomConnectorNode : public RoomConnectorNode {
public:
    static MemoryPool<ParentRoomConnectorNode>& Pool();
    static ParentRoomConnectorNode* Create();
    void Delete() override;
};

class ReflectionPlaneNode : public ObjectNode {
public:
    static constexpr int kType = 11;
    static MemoryPool<ReflectionPlaneNode>& Pool();
    // Kind 0: a floor (holding its object), 1: furniture.
    static ReflectionPlaneNode* Create(int behaviourKind, fw::Object* object, const pilPlane<float>& plane);

    ReflectionPlaneNode(int behaviourKind, fw::Object* object);
    ~ReflectionPlaneNode() override;

    const pilPlane<float>& GetPlane() const { return plane; }
    bool IsEnabled() const { return isEnabled; }
    void SetEnabled(bool on) { isEnabled = on; }
    unsigned int GetUseCount() const { return useCount.load(); }
    void IncrementUseCount() { useCount.fetch_add(1); }
    void ResetUseCount() { useCount.store(0); }
    ReflectionBehaviour* GetBehaviour() const { return behaviour; }
    // The capture's colour texture (1281 while nothing has been captured) and size.
    unsigned int GetCaptureTexture() const;
    uint32_t GetCaptureWidth() const;
    uint32_t GetCaptureHeight() const;
    FramebufferObjectHandle& GetCapture() { return capture; }

    void Delete() override;
    int GetType() const override { return kType; }
    void Render(RenderContext& context) override;
    using ObjectNode::SetProperty;
    bool SetProperty(const QString& name, float value) override;
    bool SetProperty(const QString& name, const pilVector3D<float>& value) override;
    void OnAddedToScene(SceneNode* scene, bool notify) override;
    void OnRemovedFromScene(SceneNode* scene, bool notify) override;

private:
    pilPlane<float> plane;
    ReflectionBehaviour* behaviour = nullptr;
    bool isEnabled = true;
    std::atomic<unsigned int> useCount{0};
    FramebufferObjectHandle capture;
};
