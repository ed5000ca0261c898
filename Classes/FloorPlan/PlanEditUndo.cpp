/*
 * A fallback undo service that logs the name of each requested step and registers nothing, so
 * callers can run without a real service but gain no undo from it.
 */
#include "Classes/FloorPlan/PlanEditUndo.h"

namespace {
struct AbsentPlanEditUndo final : IPlanEditUndo {
    fw::Ref<fw::Dictionary> influencedGapPositions(const fw::Array&, AccessorDoc&) override
    {
        fw::logMissing("+[UndoGapUtils unkeptInfluencedGapPositionsForNSelectables:]");
        // An empty dictionary instead of null lets the caller go on as if the move influenced no
        // gaps.
        return fw::Dictionary::create();
    }
    void prepareUndoMoveSelectedItems(const fw::Array&, fw::Object*, fw::Point, const fw::Ref<fw::Dictionary>&,
                                      const fw::Dictionary*, AccessorDoc&) override
    {
        fw::logMissing("-[UndoFacade prepareUndoMoveSelectedItems:firstItem:firstItemOriginAtBegin:influencedGapPositions:"
                       "keptRoomPlaneDescs:accessor:]");
    }
    void prepareUndoCreateXMLSelectable(fw::Object*, AccessorDoc&) override
    {
        fw::logMissing("-[UndoFacade prepareUndoCreateXMLSelectable:accessor:]");
    }
};
}  // namespace

IPlanEditUndo& IPlanEditUndo::absent()
{
    static AbsentPlanEditUndo a;
    return a;
}
FW_SEAM_NAME(IPlanEditUndo);
