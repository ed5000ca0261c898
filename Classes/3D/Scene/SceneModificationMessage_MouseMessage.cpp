/*
 * Keeps a mouse event, or a hit resolved beforehand, until the scene applies it. The derived
 * messages call resolve, which returns a stored hit as it is or casts a ray through the camera
 * copy, and pass the result to the scene.
 */
#include "Classes/3D/Scene/SceneModificationMessage_MouseMessage.h"

#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/SceneNode.h"

SceneModificationMessage_MouseMessage::SceneModificationMessage_MouseMessage(SceneNode* s, const SceneMouseEvent& e,
                                                                             const pilRectangle<int>& v,
                                                                             ObjectNode* camera, bool ignore)
    : SceneModificationMessage(s, nullptr), eventForm(0), viewport(v), cameraCopy(camera), ignoreFE0(ignore)
{
    record.event = e;
}

SceneModificationMessage_MouseMessage::SceneModificationMessage_MouseMessage(SceneNode* s, const SceneMouseHit& h,
                                                                             const pilRectangle<int>& v,
                                                                             ObjectNode* camera, bool ignore)
    : SceneModificationMessage(s, nullptr), eventForm(1), record(h), viewport(v), cameraCopy(camera), ignoreFE0(ignore)
{
}

SceneModificationMessage_MouseMessage::~SceneModificationMessage_MouseMessage()
{
    // The copy belongs to this message, so it goes whether or not the message was applied.
    if (cameraCopy)
        cameraCopy->Delete();
}

SceneMouseHit SceneModificationMessage_MouseMessage::resolve(SceneNode* s, bool groundPlane) const
{
    if (eventForm == 1)
        return record;
    SceneMouseHit hit;
    hit.event = record.event;
    pilVector3D<float> origin, direction;
    // Without a ray the hit keeps just the event, with a null node and pickId -1.
    if (!s->MakeMouseRay(record.event.x, record.event.y, cameraCopy, viewport, origin, direction))
        return hit;
    // The ray is cast against octree 1, which must be built first.
    s->UpdateMeshOctree(1);
    float distance = 0;
    if (s->CastRay(origin, direction, ignoreFE0, distance, hit.node, hit.pickId)) {
        hit.point = origin + direction * distance;
    } else if (groundPlane && direction.y <= 0 && direction.y != 0) {
        // Meets the plane y = 0: from height 10 with direction.y -0.5, t is 20. An origin below
        // the plane gives a negative t and no point.
        const float t = -origin.y / direction.y;
        if (t >= 0)
            hit.point = origin + direction * t;
    }
    return hit;
}
