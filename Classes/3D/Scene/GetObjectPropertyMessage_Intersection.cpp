/*
 * Picks a node with a ray, climbs to an ancestor of the wanted type and answers its property,
 * alone or paired with extra.
 */
#include "Classes/3D/Scene/GetObjectPropertyMessage_Intersection.h"

#include "Classes/3D/Scene/ObjectNode.h"

void GetObjectPropertyMessage_Intersection::Apply(SceneNode*)
{
    if (!delegate || !target)
        return;
    RayQuery query = RayQuery::Unlimited(ray);
    query.skipTransparent = true;
    query.skipSeeThrough = skipSeeThrough;
    RayHitRecord hit = RayHitRecord::Unlimited();
    ObjectNode* node = target->GetFirstRayIntersectedObjectNode(query, hit);
    // The climb tests the hit node before its parents; running out of parents leaves node null.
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
