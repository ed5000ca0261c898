/*
 * Hands the set over under the write lock.
 */
#include "Classes/3D/Scene/SceneModificationMessage_SelectionChanged.h"

#include "Classes/3D/Scene/SceneNode.h"

SceneModificationMessage_SelectionChanged::~SceneModificationMessage_SelectionChanged()
{
    SceneNode::DeleteSelection(selection);
}

void SceneModificationMessage_SelectionChanged::Apply(SceneNode* s)
{
    s->GetLock().RelockWrite();
    s->ApplySelection(selection);
    // ApplySelection has taken the set; without this the destructor would delete the selection in
    // use.
    selection = nullptr;
    s->GetLock().RelockRead();
}
