/*
 * Applies a list of typed property commands under one write lock and gathers whether any of them
 * affects the lighting. Redraw and relighting follow once, after the lock is back to reading.
 * While the message waits, Broadcast removes commands for nodes about to be deleted. The message
 * owns the list.
 */
#include "Classes/3D/Scene/SceneModificationMessage_SetProperty.h"

#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Platform/Core/Log.h"

SceneModificationMessage_SetProperty::SceneModificationMessage_SetProperty(SceneNode* s, SetPropertyCmdList* l)
    : SceneModificationMessage(s, nullptr), list(l)
{
}

SceneModificationMessage_SetProperty::~SceneModificationMessage_SetProperty() { delete list; }

void SceneModificationMessage_SetProperty::Apply(SceneNode* s) { ApplyCommands(s); }

void SceneModificationMessage_SetProperty::Broadcast(SceneModificationMessage* deleteMessage)
{
    // Accepts only a delete message; anything else is logged and changes nothing.
    if (!deleteMessage || !deleteMessage->IsDeleteNode()) {
        fw::logf("%s - %@ == NULL", "Broadcast", QString("msg"));
        return;
    }
    if (list && deleteMessage->GetTargetNode())
        list->ClearNode(deleteMessage->GetTargetNode());
}

void SceneModificationMessage_SetProperty::ApplyCommands(SceneNode* s)
{
    if (!list)
        return;
    bool relight = false;
    ObjectNode* single = nullptr;
    s->GetLock().RelockWrite();
    for (int i = 0; i < list->GetCount(); ++i) {
        SetPropertyCmdList::Entry& e = list->At(i);
        // An entry without a node is skipped but still counts in GetCount.
        if (!e.node)
            continue;
        switch (e.type) {
        // The setter is called before the ||, so an earlier true in relight cannot skip a later
        // command.
        case SetPropertyCmdList::Float: relight = e.node->SetProperty(e.name, e.f) || relight; break;
        case SetPropertyCmdList::Int: relight = e.node->SetProperty(e.name, e.i) || relight; break;
        case SetPropertyCmdList::Vector: relight = e.node->SetProperty(e.name, e.v) || relight; break;
        case SetPropertyCmdList::Bool: relight = e.node->SetProperty(e.name, e.b) || relight; break;
        case SetPropertyCmdList::Color: relight = e.node->SetProperty(e.name, e.c) || relight; break;
        // The two configuration types ignore the setter's result, so they never cause relighting.
        case SetPropertyCmdList::MaterialConfigType:
            e.node->SetProperty(e.name, static_cast<MaterialConfig*>(e.pointer));
            break;
        case SetPropertyCmdList::MConfigType: e.node->SetProperty(e.name, static_cast<MConfig*>(e.pointer)); break;
        case SetPropertyCmdList::StairModelCGIDDescType:
            if (e.stair)
                relight = e.node->SetProperty(e.name, *e.stair) || relight;
            break;
        default: break;
        }
        single = e.node;
    }
    s->GetLock().RelockRead();
    s->RequestRedraw();
    if (relight) {
        // One command relights just its node's subtree. With two or more entries, even if one was
        // skipped, everything is relit: single holds only the last node handled.
        if (list->GetCount() == 1 && single)
            s->InvalidateLightingForNodeSubtree(single);
        else
            s->InvalidateAllLighting();
    }
}
