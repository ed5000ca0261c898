/*
 * Holds what the drag messages share: the location, viewport and camera copy, and the picking done
 * with them. The base gets a null target, so its supersede test never drops a drag because of a
 * queued deletion.
 */
#include "Classes/3D/Scene/SceneModificationMessage_DragMessage.h"

#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/SceneMouseEvent.h"
#include "Classes/3D/Scene/SceneNode.h"

SceneModificationMessage_DragMessage::SceneModificationMessage_DragMessage(SceneNode* s, float px, float py,
                                                                           fw::Object* dragged,
                                                                           const pilRectangle<int>& v,
                                                                           ObjectNode* camera, bool ignore)
    : SceneModificationMessage(s, nullptr), x(px), y(py), draggedObject(dragged), viewport(v), cameraCopy(camera),
      ignoreFE0(ignore)
{
}

// Frees the copy whether or not the message was applied; deleting null does nothing.
SceneModificationMessage_DragMessage::~SceneModificationMessage_DragMessage() { delete cameraCopy; }

bool SceneModificationMessage_DragMessage::IsKindOfClassNamed(const fw::Object* object, const char* className)
{
    const fw::Class* c = fw::Class::classNamed(className);
    return object && c && object->isKindOfClass(*c);
}

ObjectNode* SceneModificationMessage_DragMessage::hoverAtLocation(SceneNode* s)
{
    s->UpdateMeshOctree(1);
    SceneMouseHit hit;
    s->PickPoint(x, y, cameraCopy, viewport, ignoreFE0, hit);
    // Picking the same node again costs no redraw, and a pick without a node clears the hover
    // through the same path.
    if (hit.node != s->GetHoveredNode()) {
        s->SetHover(hit.node, hit.node ? ObjectNode::GetObjectRootNode(hit.node) : nullptr);
        s->RequestRedraw();
    }
    return hit.node;
}
