/*
 * Clears the hover, redrawing only when ClearHover answers true.
 */
#include "Classes/3D/Scene/SceneModificationMessage_DragExited.h"

#include "Classes/3D/Scene/SceneNode.h"

void SceneModificationMessage_DragExited::Apply(SceneNode* s)
{
    if (draggedObject && s->ClearHover())
        s->RequestRedraw();
}
