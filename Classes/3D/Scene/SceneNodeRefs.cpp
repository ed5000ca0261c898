/*
 * Holds the set of objects a preview shows and a box around them that is measured on demand.
 * Installing or clearing a set empties the box, and the next request for it measures again. Having
 * no set differs from having an empty one, and removing the last object turns the set back into
 * none. The operations lock the mutex themselves, so a caller already holding it may use
 * ClearVisibleObjects_Locked but not the others.
 */
#include "Classes/3D/Scene/SceneNodeRefs.h"

#include "Classes/3D/Scene/CameraNode.h"
#include "Classes/3D/Scene/InspectorObjectNodeSet.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Platform/Core/Log.h"

SceneNodeRefs::~SceneNodeRefs()
{
    std::lock_guard<std::mutex> g(mutex);
    delete visibleObjects;
    visibleObjects = nullptr;
}

bool SceneNodeRefs::ContainsVisibleObject(const ObjectNode* node)
{
    std::lock_guard<std::mutex> g(mutex);
    return visibleObjects && visibleObjects->Contains(node);
}

int SceneNodeRefs::GetVisibleObjectCount()
{
    std::lock_guard<std::mutex> g(mutex);
    return visibleObjects ? visibleObjects->GetCount() : 0;
}

bool SceneNodeRefs::HasVisibleObjectSet()
{
    std::lock_guard<std::mutex> g(mutex);
    return visibleObjects != nullptr;
}

void SceneNodeRefs::FetchVisibleObjects(ObjectNode** out, int count)
{
    // Stays -1 when no set is installed, which keeps that case apart from a set of zero objects
    // once the lock is released. The output array is then left unwritten.
    int real = -1;
    {
        std::lock_guard<std::mutex> g(mutex);
        if (visibleObjects) {
            real = visibleObjects->GetCount();
            // Exactly count slots are written: asking for 5 of 3 objects gives three pointers and
            // two nulls, asking for 2 gives the first two.
            for (int i = 0; i < count; ++i)
                out[i] = i < real ? (*visibleObjects)[i] : nullptr;
        }
    }
    // Logged outside the mutex: the log has a lock of its own.
    if (real < 0)
        fw::logf("%s - %@ == NULL", "FetchVisibleObjects", QStringLiteral("this->visibleObjects"));
    else if (count != real)
        fw::logf("%s - %@ : %i, %i", "FetchVisibleObjects", QStringLiteral("invalid fpObjectCount"), count, real);
}

std::vector<ObjectNode*> SceneNodeRefs::FetchVisibleObjects()
{
    // Count and entries are read under one lock, so the result cannot disagree with a count
    // fetched earlier. No set and an empty set both give an empty vector.
    std::lock_guard<std::mutex> g(mutex);
    std::vector<ObjectNode*> result;
    if (visibleObjects)
        for (int i = 0; i < visibleObjects->GetCount(); ++i)
            result.push_back((*visibleObjects)[i]);
    return result;
}

AABB SceneNodeRefs::GetVisibleObjectsAABB()
{
    std::lock_guard<std::mutex> g(mutex);
    // An empty box doubles as the mark for not measured yet, so objects that yield no box are
    // measured again on each call.
    if (!box.IsEmpty() || !visibleObjects || visibleObjects->GetCount() == 0)
        return box;
    AABB result;
    if (visibleObjects->GetCount() == 1) {
        // One object is measured in its own axes, so that a turned object gets a tight box.
        ObjectNode* node = (*visibleObjects)[0];
        if (node)
            node->AddToAABB_Recursive(result, RigidInverse(node->GetTransform()));
    } else {
        for (int i = 0; i < visibleObjects->GetCount(); ++i)
            if (ObjectNode* node = (*visibleObjects)[i])
                result.Merge(node->GetAABB_Recursive());
    }
    box = result;
    return box;
}

void SceneNodeRefs::InvalidateVisibleObjectsAABB()
{
    std::lock_guard<std::mutex> g(mutex);
    box = AABB::Empty();
}

void SceneNodeRefs::SetVisibleObjects(InspectorObjectNodeSet& set)
{
    std::lock_guard<std::mutex> g(mutex);
    // An equal set also keeps the cached box; objects that have moved need
    // InvalidateVisibleObjectsAABB.
    if (visibleObjects && *visibleObjects == set)
        return;
    delete visibleObjects;
    visibleObjects = new InspectorObjectNodeSet(set);
    box = AABB::Empty();
}

void SceneNodeRefs::RemoveVisibleObject(ObjectNode* node)
{
    std::lock_guard<std::mutex> g(mutex);
    if (!visibleObjects || !node)
        return;
    ObjectNode* entry = nullptr;
    // An entry owned by the node takes precedence over the node itself, and the search stops at
    // the first one. If A and B are both owned by N, removing N picks A.
    for (int i = 0; i < visibleObjects->GetCount() && !entry; ++i) {
        ObjectNode* candidate = (*visibleObjects)[i];
        if (candidate && candidate != node && candidate->GetOwnerNode() == node)
            entry = candidate;
    }
    if (!entry)
        entry = node;
    if (!visibleObjects->Contains(entry))
        return;
    visibleObjects->RemoveObject(entry);
    if (visibleObjects->GetCount() == 0) {
        delete visibleObjects;
        visibleObjects = nullptr;
        box = AABB::Empty();
    }
}

void SceneNodeRefs::ClearVisibleObjects()
{
    std::lock_guard<std::mutex> g(mutex);
    ClearVisibleObjects_Locked();
}

// Does not lock, because std::mutex is not recursive and the caller already holds it.
void SceneNodeRefs::ClearVisibleObjects_Locked()
{
    delete visibleObjects;
    visibleObjects = nullptr;
    box = AABB::Empty();
}
