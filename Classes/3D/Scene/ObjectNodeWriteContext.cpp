/*
 * Applies changes to scene nodes while holding the write lock of their scene. The constructor or
 * Lock takes the lock, and Clear or the destructor gives it back; a non-null scene pointer is what
 * tells them that the lock is held. The setters forward to the node's own methods and do not look
 * at the scene, whereas Transform insists on a locked scene that contains the node. Calls meant
 * for meshes or materials narrow the node with dynamic_cast and leave nodes of another kind
 * unchanged.
 */
#include "Classes/3D/Scene/ObjectNodeWriteContext.h"

#include "Classes/3D/Resources/MeshCreator.h"
#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/MeshNode.h"
#include "Classes/3D/Scene/ObjectRootNode.h"

#include <algorithm>

#include "Classes/3D/Scene/AbsentService.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/Base/pilException.h"
#include "Platform/Core/Log.h"

namespace {
// Answers true, after logging the name of the operation, when the node is null, so a caller can
// guard and report in one condition.
bool nullNode(const ObjectNode* node, const char* operation)
{
    if (node)
        return false;
    fw::logf("%s - %@ == NULL", operation, QString("fpObjectNode"));
    return true;
}
bool nullNode(const ObjectNode* node, const char* operation, const QString& name)
{
    if (node)
        return false;
    fw::logf("%s - %@ == NULL ( %@ )", operation, QString("fpObjectNode"), name);
    return true;
}
// A string literal as third argument picks this overload, since it needs no conversion to QString.
// It therefore names the null parameter, while a QString argument is logged as the property or
// material name.
bool nullNode(const ObjectNode* node, const char* operation, const char* what)
{
    if (node)
        return false;
    fw::logf("%s - %@ == NULL", operation, QString(what));
    return true;
}
}  // namespace

ObjectNodeWriteContext::ObjectNodeWriteContext(SceneNode* s) : ObjectNodeReadContext(s, Unregistered{})
{
    if (scene)
        scene->GetLock().LockWrite();
}

ObjectNodeWriteContext::~ObjectNodeWriteContext()
{
    if (scene)
        scene->GetLock().UnlockWrite();
    scene = nullptr;  // the read context's destructor has nothing left to do
}

// One context holds one scene at a time: a second Lock without a Clear between them throws the int
// 1, which a handler for pilException does not catch. Lock with null on an empty context leaves it
// unlocked.
void ObjectNodeWriteContext::Lock(SceneNode* s)
{
    if (scene)
        throw 1;
    scene = s;
    if (scene)
        scene->GetLock().LockWrite();
}

void ObjectNodeWriteContext::Clear()
{
    if (!scene)
        return;
    scene->GetLock().UnlockWrite();
    // Resetting the pointer keeps the destructor from unlocking a second time and lets Lock be
    // called again.
    scene = nullptr;
}

void ObjectNodeWriteContext::Transform(ObjectNode* node, const pilTransform3D<float>& transform)
{
    if (!node) {
        fw::logf("%s - %@ == NULL", "Transform", QString("fpObjectNode"));
        return;
    }
    if (!scene)
        throw pilException(1, "ObjectNodeModificationContext is invalid");
    if (!ObjectNode::ContainsSubNode(scene, node, true))
        throw pilException(1, "ObjectNode is not a subNode of the locked SceneNode");
    // The change accumulates: calling this twice applies the transform twice, unlike SetTransform,
    // which replaces it. The new transform is the right-hand factor, and matrix products do not
    // commute, so the operands must keep this order.
    node->SetTransform(node->GetTransform() * transform);
}

void ObjectNodeWriteContext::SetPosition(ObjectNode* node, const pilVector3D<float>& position)
{
    if (!nullNode(node, "SetPosition"))
        node->SetPosition(position);
}

void ObjectNodeWriteContext::SetTransform(ObjectNode* node, const pilTransform3D<float>& transform)
{
    if (!nullNode(node, "SetTransform"))
        node->SetTransform(transform);
}

void ObjectNodeWriteContext::SetMaterial(ObjectNode* node, const QString& materialNodeName, MaterialConfig* config,
                                         void* argument)
{
    // The node's method takes the argument before the configuration, the reverse of the order
    // here.
    if (!nullNode(node, "SetMaterial", materialNodeName))
        node->SetMaterial_Recursive(materialNodeName, argument, config);
}

// The type of the value picks the overload, and the node's bool answer is dropped. A string
// literal passed as value would land here, because pointer to bool is a built-in conversion and
// QString needs a constructor; text has to be passed as a QString.
void ObjectNodeWriteContext::SetProperty(ObjectNode* node, const QString& name, bool value)
{
    if (!nullNode(node, "SetProperty", name))
        node->SetProperty(name, value);
}
void ObjectNodeWriteContext::SetProperty(ObjectNode* node, const QString& name, float value)
{
    if (!nullNode(node, "SetProperty", name))
        node->SetProperty(name, value);
}
// A literal such as 1 comes here, not to the float overload, so a float property needs 1.0f.
void ObjectNodeWriteContext::SetProperty(ObjectNode* node, const QString& name, int value)
{
    if (!nullNode(node, "SetProperty", name))
        node->SetProperty(name, value);
}
void ObjectNodeWriteContext::SetProperty(ObjectNode* node, const QString& name, const QString& value)
{
    if (!nullNode(node, "SetProperty", name))
        node->SetProperty(name, value);
}
void ObjectNodeWriteContext::SetProperty(ObjectNode* node, const QString& name, const pilVector3D<float>& value)
{
    if (!nullNode(node, "SetProperty", name))
        node->SetProperty(name, value);
}
void ObjectNodeWriteContext::SetProperty(ObjectNode* node, const QString& name, const pilColorRGB<float>& value)
{
    if (!nullNode(node, "SetProperty", name))
        node->SetProperty(name, value);
}
// A bare nullptr does not compile as value, being equally good for MConfig and MaterialConfig
// pointers; cast it to the one meant.
void ObjectNodeWriteContext::SetProperty(ObjectNode* node, const QString& name, MConfig* value)
{
    if (!nullNode(node, "SetProperty", name))
        node->SetProperty(name, value);
}
void ObjectNodeWriteContext::SetProperty(ObjectNode* node, const QString& name, MaterialConfig* value)
{
    if (!nullNode(node, "SetProperty", name))
        node->SetProperty(name, value);
}

// Unlike the setters, the tree changes below skip a null parent or node without a log entry.
void ObjectNodeWriteContext::InsertSubNode(ObjectNode* parent, ObjectNode* node)
{
    if (parent && node)
        parent->AddSubNode(node, true);
}
void ObjectNodeWriteContext::InsertSubNodeBefore(ObjectNode* parent, ObjectNode* node, ObjectNode* sibling)
{
    // The sibling is not checked here, so a null one reaches AddSubNodeBefore.
    if (parent && node)
        parent->AddSubNodeBefore(node, sibling, true);
}
void ObjectNodeWriteContext::InsertStencilSubNode(ObjectNode* parent, ObjectNode* node)
{
    if (parent && node)
        parent->AddStencilSubNode(node, true);
}
void ObjectNodeWriteContext::RemoveSubNode(ObjectNode* parent, ObjectNode* node)
{
    if (parent && node)
        parent->RemoveSubNode(node, true);
}

void ObjectNodeWriteContext::SetProperty(ObjectNode* node, const QString& name, const MaterialDescriptor& value)
{
    if (!nullNode(node, "SetProperty", name))
        node->SetProperty(name, value);
}

// The material key is ignored; the configuration alone decides the material.
void ObjectNodeWriteContext::SetMaterial(ObjectNode* materialNode, MaterialConfig*, MConfig* config)
{
    if (nullNode(materialNode, "SetMaterial"))
        return;
    if (auto* m = dynamic_cast<MaterialNode*>(materialNode))
        m->SetMaterial(config);
}

void ObjectNodeWriteContext::SetDetailMaterial(ObjectNode* detailMapNode, MaterialConfig* materialKey, MConfig* config)
{
    if (nullNode(detailMapNode, "SetDetailMaterial", "fpDetailMapNode"))
        return;
    detailMapNode->SetProperty("materialConfig", materialKey);
    detailMapNode->SetProperty("mconfig", config);
}

void ObjectNodeWriteContext::SetVertexPositions(ObjectNode* meshNode, int count, const float* positions, int option)
{
    // A negative count becomes 0 before the cast, since -1 would otherwise turn into 4294967295
    // vertices. A null node fails the cast and is skipped silently.
    if (auto* mesh = dynamic_cast<MeshNode*>(meshNode))
        mesh->SetVertexPositions(uint32_t(std::max(count, 0)), positions, option);
}

void ObjectNodeWriteContext::SetVertexPositionsAndNormals(ObjectNode* meshNode, int count, const float* positions,
                                                          const float* normals, int option)
{
    if (auto* mesh = dynamic_cast<MeshNode*>(meshNode))
        mesh->SetVertexPositionsAndNormals(uint32_t(std::max(count, 0)), positions, normals, option);
}

void ObjectNodeWriteContext::UpdateMesh(ObjectNode* meshNode, void* meshBuilder, unsigned int flags)
{
    if (nullNode(meshNode, "UpdateMesh", "fpMeshNode") || !meshBuilder)
        return;
    // The builder must really point to a MeshCreator, because static_cast from void* checks
    // nothing.
    if (auto* mesh = dynamic_cast<MeshNode*>(meshNode))
        mesh->UpdateMesh(*static_cast<MeshCreator*>(meshBuilder), flags);
}

// The new node belongs to no tree until it is inserted, and null comes back when the pool has no
// slot. It lives in a pool slot, so it has to go through its Delete method and not through a
// delete expression.
ObjectNode* ObjectNodeWriteContext::CreateObjectRootNode() { return ObjectRootNode::Create(); }

ObjectNode* ObjectNodeWriteContext::CreateObjectRootNode(ObjectNodeResource* resource)
{
    return ObjectRootNode::Create(resource);
}
