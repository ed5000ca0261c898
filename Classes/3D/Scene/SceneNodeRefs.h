#pragma once
// The part of a scene graph that says what a preview sharing it shows: the installed
// visible-object set (null: no restriction), the cached box of those objects and the mutex that
// the main thread, the modification worker and the renderer share them under.

#include "Classes/3D/Scene/AABB.h"

#include <mutex>
#include <vector>

class InspectorObjectNodeSet;
class ObjectNode;

class SceneNodeRefs {
public:
    SceneNodeRefs() = default;
    ~SceneNodeRefs();
    SceneNodeRefs(const SceneNodeRefs&) = delete;
    SceneNodeRefs& operator=(const SceneNodeRefs&) = delete;

    bool ContainsVisibleObject(const ObjectNode* node);
    int GetVisibleObjectCount();
    bool HasVisibleObjectSet();
    // Copies count entries in order; a count that differs from the set's is logged.
    void FetchVisibleObjects(ObjectNode** out, int count);
    std::vector<ObjectNode*> FetchVisibleObjects();
    AABB GetVisibleObjectsAABB();
    void InvalidateVisibleObjectsAABB();
    // An equal set changes nothing (the caller keeps its handles); otherwise a copy, which takes
    // over the handles, replaces the installed one.
    void SetVisibleObjects(InspectorObjectNodeSet& set);
    void RemoveVisibleObject(ObjectNode* node);
    void ClearVisibleObjects();
    // The caller holds GetMutex().
    void ClearVisibleObjects_Locked();
    std::mutex& GetMutex() { return mutex; }

private:
    InspectorObjectNodeSet* visibleObjects = nullptr;
    AABB box;
    std::mutex mutex;
};
