#pragma once
// Storeys of rooms side by side with chosen ceiling heights, for the stacking and the updaters
// that run after the room work; the model updaters are held off so each test runs them itself.

#include "RoomPlanFixture.h"

#include "Classes/Building/PlaneDesc.h"

struct StackTest : RoomPlanFixture {
    // The stack updater would rewrite the heights under the test's feet at every accessor's end.
    fw::Seam<IModelUpdaters>::Scope stackByHand{&IModelUpdaters::absent()};

    // A storey with rooms from (x0, 0), each w wide and 300 deep, with the given ceiling heights.
    Floor* storey(Floor* f, double x0, std::vector<float> heights, double w = 400)
    {
        floor = f;
        nodes.clear();
        {
            AccessorFloor a(f, AccessorReason::EditCommand, true);
            for (size_t i = 0; i < heights.size(); ++i) {
                const double x = x0 + i * w;
                wall(a, {x, 0}, {x + w, 0});
                wall(a, {x, 300}, {x + w, 300});
                wall(a, {x, 0}, {x, 300});
            }
            const double x = x0 + heights.size() * w;
            if (!heights.empty())
                wall(a, {x, 0}, {x, 300});
        }
        update();
        for (size_t i = 0; i < heights.size(); ++i) {
            Ceiling* c = at(ceilings(), fw::Point(x0 + i * w + w / 2, 150));
            EXPECT_TRUE(c);
            if (c)
                c->setValueForKeyPath(PlaneDesc::planeDescWithHeight(heights[i])->encodeString(), "properties.ceilingPlaneDescStr");
        }
        return f;
    }
    // Leaves the fixture's floor the building's only storey.
    void onlyStorey()
    {
        // A copy: each deletion sets the building's list of floors anew.
        const std::vector<fw::Value> floors = building->floors()->values();
        for (const fw::Value& v : floors)
            if (Floor* f = v.as<Floor>(); f != floor) {
                AccessorDoc a(&document, AccessorReason::EditCommand, true);
                building->deleteFloorAndDontSetupUndo(f, a, false);
            }
        ASSERT_EQ(building->floors()->count(), 1);
    }
    void setPanel(Floor* f, float t) { f->setValueForKeyPath(fw::Value(t), "properties.ceilingPanelThickness"); }
};

