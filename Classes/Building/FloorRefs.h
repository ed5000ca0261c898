#pragma once
// A floor's references, derived objects and transient state.

#include "Platform/Core/Array.h"

class Building;
class IModelDocument;
class ObjectNode;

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

    // Nodes left without walls are kept while the floor suspends their deletion.
    bool nodeDeletionSuspended() const { return _nodeDeletionSuspendCount != 0; }

private:
    friend class Floor;  // counts its begin/end pairs
    int _nodeDeletionSuspendCount = 0;
};
