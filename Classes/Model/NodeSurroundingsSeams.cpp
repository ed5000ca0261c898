/*
 * Answers each query about a node's surroundings by logging its name and returning an empty
 * reference, not an array without elements, so callers have to test the result.
 */
#include "Classes/Model/NodeSurroundingsSeams.h"

namespace {
struct AbsentNodeSurroundings final : INodeSurroundings {
    fw::Ref<fw::Array> ceilingsForNode(Node*, AccessorServices&, Floor*) override
    {
        fw::logMissing("CeilingsForNode");
        return {};
    }
    fw::Ref<fw::Array> ceilingGroupsForNode(Node*, AccessorServices&, Floor*) override
    {
        fw::logMissing("CeilingGroupsForNode");
        return {};
    }
    fw::Ref<fw::Array> roomsForNode(Node*, AccessorServices&, Floor*) override
    {
        fw::logMissing("RoomsForNode");
        return {};
    }
};
}  // namespace

INodeSurroundings& INodeSurroundings::absent()
{
    // Holds no state, so one instance made on the first call serves every caller.
    static AbsentNodeSurroundings a;
    return a;
}
FW_SEAM_NAME(INodeSurroundings);
