#pragma once
// A floor's references, derived objects and transient state.

#include "Platform/Core/Array.h"

#include <memory>
#include <unordered_set>

class Building;
class IModelDocument;
class ObjectNode;
struct StackFloorMemo;
struct PickIdMemo;

// The room surfaces of a floor whose stacked bounds may have changed since the storey stack last
// read them: a surface notes itself when it drops its corners or a plane changes. Too many notes
// (the stack has not run for long) and the record is no longer trusted: the next pass reads all.
struct SurfaceChangeNotes {
    static constexpr size_t kMostNotes = 4096;
    std::unordered_set<const void*> forStack;
    bool stackOverflowed = false;
    void note(const void* surface)
    {
        if (stackOverflowed)
            return;
        if (forStack.size() >= kMostNotes) {
            forStack.clear();
            stackOverflowed = true;
            return;
        }
        forStack.insert(surface);
    }
};

struct FloorRefs {
    FloorRefs() = default;
    explicit FloorRefs(Building* building);  // logs a missing building
    FloorRefs(const FloorRefs&) = delete;
    FloorRefs& operator=(const FloorRefs&) = delete;

    fw::Object* GetDockingNode() const { return dockingNode; }

    IModelDocument* document = nullptr;  // not retained
    Building* building = nullptr;        // not retained
    // The room maps and default lights of the storey are made by the room code; empty until then.
    fw::Ref<fw::Object> cToCGMap;
    fw::Ref<fw::Object> wallToCeilingMap;
    fw::Ref<fw::Object> itemToCGIDMap;
    fw::Ref<fw::Object> gapToDaylightMap;
    fw::Ref<fw::Object> standardLightMap;
    ObjectNode* reflectionPlaneForCeilingFloors = nullptr;  // owned by the scene
    fw::Ref<fw::Array> items = fw::make<fw::Array>();
    fw::Ref<fw::Array> ceilings = fw::make<fw::Array>();
    fw::Ref<fw::Array> ceilingGroups = fw::make<fw::Array>();
    fw::Object* dockingNode = nullptr;  // not retained
    SurfaceChangeNotes surfaceNotes;
    std::shared_ptr<StackFloorMemo> stackMemo;  // the storey's layer as the stack last read it
    std::shared_ptr<PickIdMemo> pickIdMemo;     // what the pick-id links read of each group (PickIdLinks)

    // Nodes left without walls are kept while the floor suspends their deletion.
    bool nodeDeletionSuspended() const { return _nodeDeletionSuspendCount != 0; }

private:
    friend class Floor;  // counts its begin/end pairs
    int _nodeDeletionSuspendCount = 0;
};
