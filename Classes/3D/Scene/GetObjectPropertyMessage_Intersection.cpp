#include "3D/Scene/GetObjectPropertyMessage_Intersection.h"

#include "3D/Scene/ObjectNode.h"

#include <limits>

void GetObjectPropertyMessage_Intersection::Apply(SceneNode*)
{
    if (!delegate || !target)
        return;
    constexpr float infinity = std::numeric_limits<float>::infinity();
    RayQuery query;
    query.ray = &ray;
    query.maxDistance = infinity;
    query.maxDistanceSquared = infinity;
    query.skipTransparent = true;
    query.skipSeeThrough = skipSeeThrough;
    RayHitRecord hit;
    hit.distance = infinity;
    hit.distanceSquared = infinity;
    ObjectNode* node = target->GetFirstRayIntersectedObjectNode(query, hit);
    while (node && node->GetType() != nodeType)
        node = node->GetParent();
    if (!node)
        return;
    void* value = node->GetProperty(propertyName, static_cast<void*>(nullptr));
    if (!extra) {
        Answer(value);
        return;
    }
    auto* pair = new pilMutableArray<void*>;
    pair->Add(value);
    pair->Add(extra);
    Answer(pair);
}
