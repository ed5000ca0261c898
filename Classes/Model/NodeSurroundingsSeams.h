#pragma once
// The ceilings, ceiling groups and rooms that meet at a node, as the building's queries find them
// on the floor under the accessor; what a node or wall asks when it changes. Provided by the
// building; the absent default logs once and answers nothing.

#include "Platform/Core/Array.h"
#include "Platform/Core/Seam.h"

class AccessorServices;
class Floor;
class Node;

struct INodeSurroundings {
    virtual ~INodeSurroundings() = default;
    virtual fw::Ref<fw::Array> ceilingsForNode(Node* node, AccessorServices& accessor, Floor* floor) = 0;
    virtual fw::Ref<fw::Array> ceilingGroupsForNode(Node* node, AccessorServices& accessor, Floor* floor) = 0;
    virtual fw::Ref<fw::Array> roomsForNode(Node* node, AccessorServices& accessor, Floor* floor) = 0;
    static INodeSurroundings& absent();
};
