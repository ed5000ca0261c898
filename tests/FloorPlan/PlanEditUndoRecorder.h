/*
 * Takes the place of the plan's undo service in tests: each registered move becomes a Step and
 * each created item a pointer, appended in the order of the calls, so a test can read back what
 * was registered.
 */
#pragma once
// The plan's undo registrations (moves, created items), with what each was handed.

#include "Classes/FloorPlan/PlanEditUndo.h"

#include <vector>

struct RecordingPlanEditUndo : IPlanEditUndo {
    struct Step {
        size_t items;
        fw::Object* firstItem;
        fw::Point originAtBegin;
    };
    std::vector<Step> steps;
    fw::Ref<fw::Dictionary> influencedGapPositions(const fw::Array&, AccessorDoc&) override { return fw::Dictionary::create(); }
    void prepareUndoMoveSelectedItems(const fw::Array& items, fw::Object* firstItem, fw::Point origin,
                                      const fw::Ref<fw::Dictionary>&, const fw::Dictionary*, AccessorDoc&) override
    {
        // Just the count and the leading item are kept, not the array.
        steps.push_back({size_t(items.count()), firstItem, origin});
    }
    void prepareUndoCreateXMLSelectable(fw::Object* item, AccessorDoc&) override { created.push_back(item); }
    std::vector<fw::Object*> created;
};
