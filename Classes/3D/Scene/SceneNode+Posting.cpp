/*
 * Turns edits of the scene into messages that are queued rather than carried out on the spot.
 * Property sets and function calls gather in two command lists while a message group is open, and
 * each list goes out as one message when the outermost group closes; inserts, deletes, transforms,
 * materials and update brackets are posted at once, so they go ahead of the commands still waiting
 * in an open group. Camera changes and property queries have queues of their own, with a separate
 * mutex for each. The last two methods answer directly, reading the tree under the read lock.
 */
#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/3D/Scene/GetObjectPropertyMessage.h"
#include "Classes/3D/Scene/InvokeFunctionCmdList.h"
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Classes/3D/Scene/SceneModificationMessage_BeginUpdate.h"
#include "Classes/3D/Scene/SceneModificationMessage_DeleteNode.h"
#include "Classes/3D/Scene/SceneModificationMessage_EndUpdate.h"
#include "Classes/3D/Scene/SceneModificationMessage_InsertStencilSubNode.h"
#include "Classes/3D/Scene/SceneModificationMessage_InsertSubNode.h"
#include "Classes/3D/Scene/SceneModificationMessage_InvalidateRoomConnections.h"
#include "Classes/3D/Scene/SceneModificationMessage_InvokeFunction.h"
#include "Classes/3D/Scene/SceneModificationMessage_ResetCameraState.h"
#include "Classes/3D/Scene/SceneModificationMessage_SetMaterial.h"
#include "Classes/3D/Scene/SceneModificationMessage_SetMaterial_Recursive.h"
#include "Classes/3D/Scene/SceneModificationMessage_SetNodeTransform.h"
#include "Classes/3D/Scene/SceneModificationMessage_SetPosition.h"
#include "Classes/3D/Scene/SceneModificationMessage_SetProperty.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/Scene/SetPropertyCmdList.h"
#include "Classes/3D/Scene/ViewModificationMessage_SetActiveCamera.h"
#include "Classes/3D/Scene/ViewModificationMessage_SetCameraTarget.h"
#include "Classes/3D/Scene/ViewModificationMessage_SetCameraTransform.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Value.h"

// Message groups.
void SceneNode::BeginGroupMessages()
{
    // Groups nest by depth: only the step from 0 to 1 makes the lists, and an inner group adds to
    // those of the outer one.
    if (messageGroupDepth++ != 0)
        return;
    // A list still present is kept and logged, so the entries already in it are not lost.
    if (setPropertyCmdList)
        fw::logf("%s - %@ != NULL", "BeginGroupMessages", QString("this->setPropertyCmdList"));
    else
        setPropertyCmdList = new SetPropertyCmdList;
    if (invokeFunctionCmdList)
        fw::logf("%s - %@ != NULL", "BeginGroupMessages", QString("this->invokeFunctionCmdList"));
    else
        invokeFunctionCmdList = new InvokeFunctionCmdList;
}

// Only the close that brings the depth back to 0 sends anything: after two begins, the first end
// goes from 2 to 1 and returns, the second goes from 1 to 0 and posts. The property sets are
// posted before the function calls, whatever order the two were recorded in.
void SceneNode::EndGroupMessages()
{
    if (messageGroupDepth <= 0) {
        // An unmatched close would leave the depth negative and every later group unsent.
        fw::logf("%s - %@", "EndGroupMessages", QString("no open group"));
        return;
    }
    if (--messageGroupDepth != 0)
        return;
    if (!setPropertyCmdList) {
        fw::logf("%s - %@ != NULL", "EndGroupMessages", QString("this->setPropertyCmdList"));
    } else if (setPropertyCmdList->GetCount() > 0) {
        // The message is given the list itself, not a copy, which is why the pointer is cleared
        // below without a delete.
        PostModificationMessage(new SceneModificationMessage_SetProperty(this, setPropertyCmdList));
    } else {
        // An empty group posts no message, so its list is freed here.
        delete setPropertyCmdList;
    }
    // Null is also how SetProperty tells that no group is open, so the pointer must be cleared
    // whichever branch ran.
    setPropertyCmdList = nullptr;
    if (!invokeFunctionCmdList) {
        fw::logf("%s - %@ != NULL", "EndGroupMessages", QString("this->invokeFunctionCmdList"));
    } else if (invokeFunctionCmdList->GetCount() > 0) {
        PostModificationMessage(new SceneModificationMessage_InvokeFunction(this, invokeFunctionCmdList));
    } else {
        delete invokeFunctionCmdList;
    }
    invokeFunctionCmdList = nullptr;
}

namespace {
// True means that there is no list to add to; the callers then return and the value is dropped,
// not queued for a later group.
bool noGroup(SetPropertyCmdList* list)
{
    if (list)
        return false;
    fw::logf("%s - %@ == NULL ( %@ )", "SetProperty", QString("this->setPropertyCmdList"), QString("call begin/end"));
    return true;
}
// Fills what all property commands share. The caller must then set the value field that belongs to
// the type it passed.
SetPropertyCmdList::Entry entry(ObjectNode* node, const QString& name, int type)
{
    SetPropertyCmdList::Entry e;
    e.node = node;
    e.name = name;
    e.type = type;
    return e;
}
}  // namespace

// Outside a group the value is dropped as in the other overloads, but the log line names the
// property as well.
void SceneNode::SetProperty(ObjectNode* node, const QString& name, float value)
{
    if (!setPropertyCmdList) {
        fw::logf("%s - %@ : %@", "SetProperty", QString("this->setPropertyCmdList == NULL (call begin/end)"), name);
        fw::log(" ");
        return;
    }
    auto e = entry(node, name, SetPropertyCmdList::Float);
    e.f = value;
    setPropertyCmdList->Add(e);
}

void SceneNode::SetProperty(ObjectNode* node, const QString& name, int value)
{
    if (noGroup(setPropertyCmdList))
        return;
    if (!node)
        fw::logf("%s - %@ == NULL", "SetProperty", QString("fpObjectNode"));
    auto e = entry(node, name, SetPropertyCmdList::Int);
    e.i = value;
    setPropertyCmdList->Add(e);
}

void SceneNode::SetProperty(ObjectNode* node, const QString& name, const pilVector3D<float>& value)
{
    if (noGroup(setPropertyCmdList))
        return;
    auto e = entry(node, name, SetPropertyCmdList::Vector);
    e.v = value;
    setPropertyCmdList->Add(e);
}

void SceneNode::SetProperty(ObjectNode* node, const QString& name, bool value)
{
    if (noGroup(setPropertyCmdList))
        return;
    auto e = entry(node, name, SetPropertyCmdList::Bool);
    e.b = value;
    setPropertyCmdList->Add(e);
}

void SceneNode::SetProperty(ObjectNode* node, const QString& name, const pilColorRGB<float>& value)
{
    if (noGroup(setPropertyCmdList))
        return;
    auto e = entry(node, name, SetPropertyCmdList::Color);
    e.c = value;
    setPropertyCmdList->Add(e);
}

void SceneNode::SetProperty(ObjectNode* node, const QString& name, MaterialConfig* value)
{
    if (noGroup(setPropertyCmdList))
        return;
    // The table is held while the command waits for the batch.
    auto e = entry(node, name, SetPropertyCmdList::MaterialConfigType);
    e.pointer = value;
    e.table = MaterialConfigRef(value);
    setPropertyCmdList->Add(e);
}

void SceneNode::SetProperty(ObjectNode* node, const QString& name, MConfig* value)
{
    if (noGroup(setPropertyCmdList))
        return;
    // The configuration stays in 3D use while the command waits, so its texture stays loaded.
    auto e = entry(node, name, SetPropertyCmdList::MConfigType);
    e.pointer = value;
    // A null configuration is queued all the same, only without a use to hold.
    if (value)
        e.inUse = MConfigIn3DUse::Shared(value);
    setPropertyCmdList->Add(e);
}

// Takes over the block, which must hold at least three floats. They are copied into an ordinary
// Color entry, so the block itself is freed when the call ends.
void SceneNode::SetProperty(ObjectNode* node, const QString& name, std::unique_ptr<float[]> colourBlock)
{
    // The group is checked first, so a missing group is logged even when the block is null; a null
    // block within a group is ignored silently.
    if (noGroup(setPropertyCmdList) || !colourBlock)
        return;
    auto e = entry(node, name, SetPropertyCmdList::Color);
    e.c = pilColorRGB<float>(colourBlock[0], colourBlock[1], colourBlock[2]);
    setPropertyCmdList->Add(e);
}

void SceneNode::SetProperty(ObjectNode* node, const QString& name, std::unique_ptr<StairModelCGIDDesc> value)
{
    if (noGroup(setPropertyCmdList) || !value)
        return;
    auto e = entry(node, name, SetPropertyCmdList::StairModelCGIDDescType);
    // From here the entry carries the description; on the early return above it is freed along
    // with the parameter.
    e.stair = std::move(value);
    setPropertyCmdList->Add(e);
}

// Shared by the three InvokeFunction overloads: a plain pointer, a pointer with a function to free
// it, and an fw::Object. A null drop means that this code never frees the argument.
void SceneNode::addFunctionCall(ObjectNode* node, const QString& functionName, void* argument, fw::Object* object,
                                void (*drop)(void*))
{
    if (!invokeFunctionCmdList) {
        fw::logf("%s - %@ : %@", "InvokeFunction", QString("this->invokeFunctionCmdList == NULL (call begin/end)"),
                 functionName);
        fw::log(" ");
        // The call never reaches a list that could free its argument later, so it is dropped here.
        // An argument without a drop function is left untouched.
        if (drop && argument)
            drop(argument);
        return;
    }
    InvokeFunctionCmdList::Entry e;
    e.node = node;
    e.functionName = functionName;
    e.argument = argument;
    e.dropArgument = drop;
    // An object is stored twice, as the plain argument and as a Ref beside it; the flag tells such
    // an argument from a pointer to anything else.
    e.argumentIsObject = object != nullptr;
    e.object = fw::Ref<fw::Object>(object);
    invokeFunctionCmdList->Add(e);
}

void SceneNode::InvokeFunction(ObjectNode* node, const QString& functionName, void* argument)
{
    addFunctionCall(node, functionName, argument, nullptr, nullptr);
}

void SceneNode::InvokeFunction(ObjectNode* node, const QString& functionName, void* argument, void (*drop)(void*))
{
    addFunctionCall(node, functionName, argument, nullptr, drop);
}

// A pointer to a class derived from fw::Object chooses this overload over the void* one. Cast to
// void* first, it would take the other path and be stored without a Ref.
void SceneNode::InvokeFunction(ObjectNode* node, const QString& functionName, fw::Object* argument)
{
    addFunctionCall(node, functionName, argument, argument, nullptr);
}

// The modification queue.
void SceneNode::PostModificationMessage(SceneModificationMessage* message)
{
    if (!message)
        return;
    // LockLightingUpdates takes lightingMutex while this mutex is held. The order is therefore
    // queue first, lighting second, and code that holds lightingMutex must not post a
    // modification, or two threads could wait for each other.
    std::lock_guard<std::mutex> g(modificationQueue.mutex);
    // Counted before the message enters the queue, so the lighting is already locked by the time
    // the message can be applied.
    if (message->LocksLighting())
        LockLightingUpdates();
    // Deletes are recorded besides the queue, and by target where they have one, under the same
    // mutex, so that the records and the queue change together.
    if (message->IsDeleteNode()) {
        queuedDeletes.push_back(message);
        if (const ObjectNode* target = message->GetTargetNode())
            queuedDeleteTargets.emplace(target, message);
    }
    // The flag is true here, where the queue's mutex is already held, and false in
    // PostPropertyMessage, where it is not.
    modificationQueue.Post(message, true);
}

bool SceneNode::AreModificationsApplied()
{
    std::lock_guard<std::mutex> g(modificationQueue.mutex);
    return modificationQueue.IsAllApplied();
}

// The three queues are checked one after another, each under its own mutex, so true is not a
// snapshot: a modification posted after the first check goes unnoticed. It is only conclusive
// while nobody else is posting.
bool SceneNode::AreAllMessagesApplied()
{
    if (!AreModificationsApplied())
        return false;
    {
        std::lock_guard<std::mutex> g(propertyQueue.mutex);
        if (!propertyQueue.IsAllApplied())
            return false;
    }
    std::lock_guard<std::mutex> g(viewMutex);
    // An empty list is not enough; viewTaken must be back at 0 too.
    return viewMessages.IsEmpty() && viewTaken == 0;
}

void SceneNode::InsertSubNode(ObjectNode* parent, ObjectNode* node)
{
    // Marked before posting, so the mark is in place before the insertion can be applied.
    if (node)
        node->SetPendingInsertion(this);
    PostModificationMessage(new SceneModificationMessage_InsertSubNode(this, parent, node));
}

void SceneNode::InsertStencilSubNode(ObjectNode* parent, ObjectNode* node)
{
    if (node)
        node->SetPendingInsertion(this);
    PostModificationMessage(new SceneModificationMessage_InsertStencilSubNode(this, parent, node));
}

// With a scene the deletion goes through its queue; without one the node is deleted at once.
void SceneNode::DeleteNodeIn(SceneNode* graph, ObjectNode* node)
{
    if (graph)
        graph->DeleteNode(node);
    else if (node)
        node->Delete();
}

// The order matters: waiting commands and the visible object go first, then the owner is told, and
// only then is the delete posted, after which the node may disappear.
void SceneNode::DeleteNode(ObjectNode* node)
{
    if (!node)
        return;
    if (messageGroupDepth > 0 || HasVisibleObjects()) {
        // Taken only when there is something to clean up. If it throws, nothing has been removed
        // or posted yet.
        ObjectNodeReadContext context(this);  // throws when this thread already holds one
        if (messageGroupDepth > 0) {
            pilMutableArray<ObjectNode*> subtree;
            context.GetSubTree(node, subtree);
            // The group's lists are sent at its end, after this delete. For SetProperty(n),
            // DeleteNode(n), EndGroupMessages, the property set would otherwise follow the delete
            // and name a node that is gone, and the same holds for every node below n.
            for (ObjectNode* n : subtree) {
                if (setPropertyCmdList)
                    setPropertyCmdList->ClearNode(n);
                if (invokeFunctionCmdList)
                    invokeFunctionCmdList->ClearNode(n);
            }
        }
        RemoveVisibleObject(node);
        // Released here, so that the owner's callback and the posting run without it.
        context.Clear();
    }
    if (auto* o = dynamic_cast<IObjectNodeDeletionOwner*>(node->GetOwner()))
        o->objectNodeWillBeDeleted(node);
    PostModificationMessage(new SceneModificationMessage_DeleteNode(this, node));
}

void SceneNode::DeleteSubNodes(ObjectNode* node)
{
    if (!node)
        return;
    // The children are gathered under the read lock and deleted after its release, because
    // DeleteNode may open a read context of its own. Stencil sub-nodes are not included.
    std::vector<ObjectNode*> children;
    lock.LockRead();
    for (ObjectNode* n = node->GetSubNodes().GetFirst(); n; n = n->GetNext())
        children.push_back(n);
    lock.UnlockRead();
    for (ObjectNode* n : children)
        DeleteNode(n);
}

// The given node itself is not tested. A match is deleted whole and not searched further, so of
// two nested nodes of the type only the outer one gets a message; the search goes down through the
// others, locking anew at each level.
void SceneNode::DeleteSubNodesOfType(ObjectNode* node, int type)
{
    if (!node)
        return;
    std::vector<ObjectNode*> matching, others;
    lock.LockRead();
    for (ObjectNode* n = node->GetSubNodes().GetFirst(); n; n = n->GetNext())
        (n->GetType() == type ? matching : others).push_back(n);
    lock.UnlockRead();
    for (ObjectNode* n : matching)
        DeleteNode(n);
    for (ObjectNode* n : others)
        DeleteSubNodesOfType(n, type);
}

void SceneNode::SetPosition(ObjectNode* node, const pilVector3D<float>& position)
{
    PostModificationMessage(new SceneModificationMessage_SetPosition(this, node, position));
}

void SceneNode::SetNodeTransform(ObjectNode* node, const pilTransform3D<float>& transform)
{
    PostModificationMessage(new SceneModificationMessage_SetNodeTransform(this, node, transform));
}

void SceneNode::SetMaterial(ObjectNode* materialNode, MaterialConfig* config, void* argument)
{
    PostModificationMessage(new SceneModificationMessage_SetMaterial(this, materialNode, config, argument));
}

void SceneNode::SetMaterial_Recursive(ObjectNode* node, const QString& materialNodeName, MaterialConfig* config,
                                      void* argument)
{
    PostModificationMessage(
        new SceneModificationMessage_SetMaterial_Recursive(this, node, materialNodeName, config, argument));
}

// Begins and ends must pair up. EndObjectUpdate_Internal gives back one lighting lock per call,
// nested or not, so two begins on one node need two ends before the lighting can run again.
void SceneNode::BeginUpdate(ObjectNode* node)
{
    LockLightingUpdates();  // given back when the matching EndUpdate is applied
    PostModificationMessage(new SceneModificationMessage_BeginUpdate(this, node));
}

void SceneNode::BeginUpdate(const std::vector<ObjectNode*>& nodes)
{
    for (ObjectNode* n : nodes)
        BeginUpdate(n);
}

void SceneNode::BeginUpdate(const fw::Array& nodes)
{
    // The cast is unchecked: each element must hold a pointer that was stored as an ObjectNode*.
    for (qint64 i = 0; i < nodes.count(); ++i)
        BeginUpdate(static_cast<ObjectNode*>(nodes[i].toPointer()));
}

void SceneNode::EndUpdate(const fw::Array& nodes)
{
    for (qint64 i = 0; i < nodes.count(); ++i)
        EndUpdate(static_cast<ObjectNode*>(nodes[i].toPointer()));
}

// Nothing is unlocked here. The lighting stays locked until the message is applied, and so waits
// for the edits queued within the bracket.
void SceneNode::EndUpdate(ObjectNode* node)
{
    PostModificationMessage(new SceneModificationMessage_EndUpdate(this, node));
}

void SceneNode::EndUpdate(const std::vector<ObjectNode*>& nodes)
{
    for (ObjectNode* n : nodes)
        EndUpdate(n);
}

void SceneNode::ResetCameraState(fw::Object* sceneObject)
{
    PostModificationMessage(new SceneModificationMessage_ResetCameraState(this, sceneObject));
}

void SceneNode::InvalidateRoomConnections()
{
    PostModificationMessage(new SceneModificationMessage_InvalidateRoomConnections(this));
}

// Camera messages.
void SceneNode::PostViewMessage(ViewModificationMessage* message)
{
    if (!message)
        return;
    {
        std::lock_guard<std::mutex> g(viewMutex);
        viewMessages.Append(message);
    }
    // Notified after the mutex is released, so that a woken thread does not block on it straight
    // away.
    viewCondition.notify_all();
}

void SceneNode::SetCameraTransform(const pilTransform3D<float>& transform)
{
    PostViewMessage(new ViewModificationMessage_SetCameraTransform(nullptr, transform));
}

void SceneNode::SetCameraTarget(const pilVector3D<float>& position, const pilVector3D<float>& angles)
{
    PostViewMessage(new ViewModificationMessage_SetCameraTarget(nullptr, position, angles));
}

void SceneNode::SetActiveCamera(ObjectNode* camera)
{
    PostViewMessage(new ViewModificationMessage_SetActiveCamera(camera));
}

// Property queries.
void SceneNode::PostPropertyMessage(GetPropertyMessage* message)
{
    if (message)
        propertyQueue.Post(message, false);
}

void SceneNode::PostGetObjectPropertyMessage(ObjectNode* node, const QString& propertyName, fw::Object* delegate,
                                             const fw::Selector& selector)
{
    PostPropertyMessage(new GetObjectPropertyMessage(node, propertyName, delegate, selector));
}

// Synchronous queries.
bool SceneNode::ContainsNode(const ObjectNode* node)
{
    lock.LockRead();
    const bool contained = ObjectNode::ContainsSubNode(this, node, true);
    lock.UnlockRead();
    return contained;
}

int SceneNode::GetProperty(ObjectNode* node, const QString& name, int defaultValue)
{
    lock.LockRead();
    // The lookup and the read share one read lock, and a node that is not in the scene is never
    // asked for its property: the caller gets defaultValue.
    const int value = ObjectNode::ContainsSubNode(this, node, true) ? node->GetProperty(name, defaultValue)
                                                                    : defaultValue;
    lock.UnlockRead();
    return value;
}
