#pragma once
// Scoped changing of a scene graph under its write lock. Not registered: a thread must not hold
// a read context and a write context, or two write contexts, on one scene (the lock would wait
// for itself). Made without a scene it locks nothing and works on nodes of no scene.

#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Classes/Base/pilColorRGB.h"

class ObjectNodeResource;

class MaterialConfig;
class MConfig;
class MaterialDescriptor;

class ObjectNodeWriteContext : public ObjectNodeReadContext {
public:
    explicit ObjectNodeWriteContext(SceneNode* scene);
    ~ObjectNodeWriteContext() override;
    void Lock(SceneNode* scene) override;
    void Clear() override;

    // Throws pilException 1 when no scene is locked or the node is not below it.
    void Transform(ObjectNode* node, const pilTransform3D<float>& transform);
    void SetPosition(ObjectNode* node, const pilVector3D<float>& position);
    void SetTransform(ObjectNode* node, const pilTransform3D<float>& transform);
    void SetMaterial(ObjectNode* node, const QString& materialNodeName, MaterialConfig* config, void* argument);
    void SetProperty(ObjectNode* node, const QString& name, bool value);
    void SetProperty(ObjectNode* node, const QString& name, float value);
    void SetProperty(ObjectNode* node, const QString& name, int value);
    void SetProperty(ObjectNode* node, const QString& name, const QString& value);
    void SetProperty(ObjectNode* node, const QString& name, const pilVector3D<float>& value);
    void SetProperty(ObjectNode* node, const QString& name, const pilColorRGB<float>& value);
    void SetProperty(ObjectNode* node, const QString& name, MConfig* value);
    void SetProperty(ObjectNode* node, const QString& name, MaterialConfig* value);
    void SetProperty(ObjectNode* node, const QString& name, const MaterialDescriptor& value);
    // Gives one material node the material of a configuration.
    void SetMaterial(ObjectNode* materialNode, MaterialConfig* materialKey, MConfig* config);
    // Sets "materialConfig" first, then "mconfig".
    void SetDetailMaterial(ObjectNode* detailMapNode, MaterialConfig* materialKey, MConfig* config);
    // Moving vertices of a mesh without rebuilding it, and rebuilding it (mesh nodes).
    void SetVertexPositions(ObjectNode* meshNode, int count, const float* positions, int writeOption);
    void SetVertexPositionsAndNormals(ObjectNode* meshNode, int count, const float* positions, const float* normals,
                                      int writeOption);
    void UpdateMesh(ObjectNode* meshNode, void* meshBuilder, unsigned int flags);
    // A new object root node from its pool; null while that kind is absent.
    ObjectNode* CreateObjectRootNode();
    ObjectNode* CreateObjectRootNode(ObjectNodeResource* resource);
    void InsertSubNode(ObjectNode* parent, ObjectNode* node);
    void InsertSubNodeBefore(ObjectNode* parent, ObjectNode* node, ObjectNode* sibling);
    void InsertStencilSubNode(ObjectNode* parent, ObjectNode* node);
    void RemoveSubNode(ObjectNode* parent, ObjectNode* node);
};
