/*
 * Moves the hover along with a dragged GalleryItem and tracks the nearest material node from the
 * hit upwards.
 */
#include "Classes/3D/Scene/SceneModificationMessage_DragUpdated.h"

#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/SceneNode.h"

void SceneModificationMessage_DragUpdated::Apply(SceneNode* s)
{
    if (!draggedObject || !IsKindOfClassNamed(draggedObject.get(), "GalleryItem"))
        return;
    ObjectNode* hit = hoverAtLocation(s);
    ObjectNode* material = nullptr;
    // For other items, or without a hit, material stays null, so the comparison below clears an
    // earlier material hover.
    if (hit && IsKindOfClassNamed(draggedObject.get(), "MaterialItem"))
        for (ObjectNode* n = hit; n && !material; n = n->GetParent())
            if (n->GetType() == 3)
                material = n;
    if (material != s->GetHoveredMaterialNode()) {
        s->SetHoveredMaterialNode(material);
        s->RequestRedraw();
    }
}
