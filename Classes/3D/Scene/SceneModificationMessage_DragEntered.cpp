/*
 * Hovers the node under the drag, provided the dragged object is a GalleryItem.
 */
#include "Classes/3D/Scene/SceneModificationMessage_DragEntered.h"

#include "Classes/3D/Scene/SceneNode.h"

void SceneModificationMessage_DragEntered::Apply(SceneNode* s)
{
    if (draggedObject && IsKindOfClassNamed(draggedObject.get(), "GalleryItem"))
        hoverAtLocation(s);
}
