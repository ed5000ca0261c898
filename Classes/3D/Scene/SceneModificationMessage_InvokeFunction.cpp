/*
 * Runs a list of function calls on nodes under a single write lock, then relights the scene at
 * most once, however many calls asked for it. The message deletes the list, applied or not.
 */
#include "Classes/3D/Scene/SceneModificationMessage_InvokeFunction.h"

#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/SceneNode.h"

SceneModificationMessage_InvokeFunction::SceneModificationMessage_InvokeFunction(SceneNode* s,
                                                                                 InvokeFunctionCmdList* l)
    : SceneModificationMessage(s, nullptr), list(l)
{
}

SceneModificationMessage_InvokeFunction::~SceneModificationMessage_InvokeFunction() { delete list; }

void SceneModificationMessage_InvokeFunction::Apply(SceneNode* s)
{
    if (!list)
        return;
    bool relight = false;
    s->GetLock().RelockWrite();
    for (int i = 0; i < list->GetCount(); ++i) {
        InvokeFunctionCmdList::Entry& e = list->At(i);
        if (!e.node)
            continue;  // a dropped argument is freed with the list
        // Cleared before the call because the argument now goes to the node; left set, it would
        // still count as dropped.
        e.dropArgument = nullptr;
        // The call stands left of the || so that it runs even when relight is already true.
        relight = e.node->InvokeFunction(e.functionName, e.argument) || relight;
    }
    s->GetLock().RelockRead();
    if (relight)
        s->InvalidateAllLighting();
}
