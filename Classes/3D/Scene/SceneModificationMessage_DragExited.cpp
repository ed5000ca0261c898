#include "3D/Scene/SceneModificationMessage_DragExited.h"

#include "3D/Scene/SceneNode.h"

void SceneModificationMessage_DragExited::Apply(SceneNode* s)
{
    if (draggedObject && s->ClearHover())
        s->RequestRedraw();
}
