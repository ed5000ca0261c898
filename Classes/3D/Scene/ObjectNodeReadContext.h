#pragma once
// Scoped reading of a scene graph from outside the scene's threads. A thread holds at most
// one read context at a time: a second read lock taken behind a waiting writer would deadlock.

#include "Classes/3D/Scene/AABB.h"
#include "Classes/Base/pilMutableArray.h"
#include "Classes/Base/pilTransform3D.h"

#include <QtCore/QString>
#include <QtGui/QImage>

class ObjectNode;
class SceneNode;
class RenderContext;
struct Ray;
struct RayHitRecord;
class Material;
class FramebufferObject;
struct NodeImageRequest;
namespace fw {
class Array;
class Dictionary;
class Image;
}  // namespace fw

class ObjectNodeReadContext {
public:
    explicit ObjectNodeReadContext(SceneNode* scene);
    ObjectNodeReadContext(SceneNode* scene, bool priority);
    ObjectNodeReadContext(const ObjectNodeReadContext&) = delete;
    ObjectNodeReadContext& operator=(const ObjectNodeReadContext&) = delete;
    // Releases a lock still held, after logging; never throws.
    virtual ~ObjectNodeReadContext();
    virtual void Lock(SceneNode* scene);
    virtual void Clear();

    SceneNode* GetLockedScene() const { return scene; }
    // Whether the calling thread holds a read context now.
    static bool IsThreadRegistered();

    bool GetTransformRelativeTo(ObjectNode* node, ObjectNode* ancestor, pilTransform3D<float>& out) const;
    ObjectNode* GetAnchorNode(ObjectNode* node, const QString& name) const;
    ObjectNode* GetParent(ObjectNode* node) const;
    ObjectNode* GetAncestorOfType(ObjectNode* node, int type) const;
    int GetIntProperty(ObjectNode* node, const QString& name, int defaultValue) const;
    float GetFloatProperty(ObjectNode* node, const QString& name, float defaultValue) const;
    bool GetBoolProperty(ObjectNode* node, const QString& name, bool defaultValue) const;
    QString GetStringProperty(ObjectNode* node, const QString& name) const;
    pilVector3D<float> GetVectorProperty(ObjectNode* node, const QString& name,
                                         const pilVector3D<float>& defaultValue) const;
    ObjectNode* GetActiveCamera() const;
    pilTransform3D<float> GetWorldTransform(ObjectNode* node) const;
    pilTransform3D<float> GetTransform(ObjectNode* node) const;
    bool ContainsMeshNode(ObjectNode* node) const;
    bool HasSubNodeOfType(ObjectNode* node, int type) const;
    unsigned int GetPolygonCount_Recursive(ObjectNode* node) const;
    void GetAABB(ObjectNode* node, AABB& out) const;
    void GetAABB(ObjectNode* node, const pilTransform3D<float>& transform, AABB& out) const;
    int GetRoomId(ObjectNode* node) const;
    SceneNode* GetSceneNode(ObjectNode* node) const;
    bool ContainsNode(ObjectNode* node) const;
    void GetSubTree(ObjectNode* node, pilMutableArray<ObjectNode*>& out) const;
    // Whether the subtree is hit within the distance; on a hit the distance becomes the hit's.
    bool GetFirstRayIntersectedObjectNode(ObjectNode* node, const Ray& ray, float& distance) const;
    // The nearest node hit, searching without limit.
    ObjectNode* GetFirstRayIntersection(ObjectNode* node, const Ray& ray, RayHitRecord& hit, bool skipSeeThrough) const;
    void Render(ObjectNode* node, RenderContext& context) const;
    // The shared material of a material node (the material resources) and an object root node's
    // dictionaries.
    Material* GetMaterial(ObjectNode* materialNode) const;
    fw::Dictionary* GetAttributeDictionary(ObjectNode* objectRootNode) const;
    fw::Dictionary* GetEditorDictionary(ObjectNode* objectRootNode) const;
    fw::Array* GetSortedAttributeKeys(ObjectNode* objectRootNode) const;
    // The node drawn offscreen into the target (ObjectNode::GetImage) while this context keeps the
    // graph from changing; empty for a context that holds no scene.
    QImage GetImage(ObjectNode* node, const NodeImageRequest& request, FramebufferObject& target) const;

protected:
    // For the write context: stores the scene without the registry.
    struct Unregistered {};
    ObjectNodeReadContext(SceneNode* scene, Unregistered) : scene(scene) {}

    SceneNode* scene = nullptr;
    bool priority = false;

private:
    void registerAndLock();
    void unregisterAndUnlock(bool fromDestructor);
};
