// The floor's resort after edits: levels and order as working out every level and sorting gives,
// while a list unchanged since its last resort works out only the levels that may have changed.
#include "RoomPlanFixture.h"

#include "Classes/Model/Furniture.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Stair.h"
#include "Classes/Transactions/ACBehaviour_Doc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/IACBehaviour.h"

#include <functional>
#include <ostream>
#include <set>

namespace {
struct Listed {
    std::vector<fw::Value> order;
    std::vector<float> levels;
    bool operator==(const Listed&) const = default;
};

Listed listed(const std::vector<fw::Value>& values)
{
    Listed l{values, {}};
    for (const fw::Value& v : values)
        l.levels.push_back(v.as<Selectable>() ? v.as<Selectable>()->sortLevel() : -1.0f);
    return l;
}

std::ostream& operator<<(std::ostream& out, const Listed& l)
{
    for (float level : l.levels)
        out << level << "; ";
    return out;
}
}  // namespace

struct SortLevelTest : RoomPlanFixture {
    fw::Ref<Furniture> furniture(float height, float base = 0)
    {
        auto f = fw::make<Furniture>();
        f->initWithGraphicsLayer(nullptr);
        f->_xmlSelectablePreInit(floor, building.get(), nullptr);
        f->properties()->setObject(fw::Value(height), "height");
        f->properties()->setObject(fw::Value(base), "$baseheight");
        return f;
    }
    void list(const fw::Ref<Selectable>& item)
    {
        kept.push_back(item);
        floor->floorRefs().items->addObject(item);
    }
    fw::Array& items() { return *floor->floorRefs().items; }
    // The floor's resort as the update graph runs it: on a floor accessor's staged copy of the list,
    // written back when the accessor ends.
    void resort()
    {
        AccessorFloor a(floor, AccessorReason::AdHocRead, false);
        a.behaviour->ResortItemsInFloor();
        floor->floorRefs().items->setArray(*a.newItems);
    }
    // What working out every level of the list and sorting it gives.
    Listed wholeResort(const std::vector<fw::Value>& values)
    {
        AccessorFloor a(floor, AccessorReason::AdHocRead, false);
        for (const fw::Value& v : values)
            if (Selectable* s = v.as<Selectable>())
                s->calculateSortLevel(a.services.get());
        auto sorted = fw::make<fw::Array>(values);
        SortItemsByLevel(sorted.get());
        return listed(sorted->values());
    }

    std::vector<fw::Ref<Selectable>> kept;
};

// A table of edits, each followed by the floor's resort and compared with the whole resort of the
// list as it stood before; the edits that leave the list as it was work out only what they touched.
TEST_F(SortLevelTest, AResortAfterEachEditGivesTheLevelsAndOrderOfWorkingOutEveryLevel)
{
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        grid(a, 2, 1);
        // A small room: its ceiling's level follows its area.
        box(a, {700, 0}, {760, 50});
    }
    update();
    Ceiling* small = at(ceilings(), {720, 20});
    ASSERT_TRUE(small);
    auto* sides = dynamic_cast<WallToCeilingMap*>(floor->floorRefs().wallToCeilingMap.get());
    ASSERT_TRUE(sides);
    Node* corner = nodes.at({760, 50});
    auto low = furniture(80), high = furniture(120), moved = furniture(100);
    auto stair = stairOn(floor, 1);
    for (const auto& item : {fw::Ref<Selectable>(low), fw::Ref<Selectable>(moved), fw::Ref<Selectable>(high),
                             fw::Ref<Selectable>(stair)})
        list(item);
    resort();
    const size_t count = size_t(items().count());
    ASSERT_GT(count, 20u);

    const struct Case {
        const char* edit;
        std::function<void()> apply;
        bool shortcut;  // the list is as it was: only some levels are worked out
    } cases[] = {
        {"nothing", [] {}, true},
        // Its corners put on the walls' central lines, and back on their sides by the maps.
        {"a ceiling's area", [&] {
             sides->flushMap();
             small->_handleWNCChange();
         }, true},
        {"a ceiling's area by the maps", [&] {
             AccessorFloor a(floor, AccessorReason::EditCommand, true);
             RoomUpdater::updateMaps(a);
         }, true},
        {"a furniture's height, above another", [&] { moved->properties()->setObject(fw::Value(150.0f), "height"); }, true},
        {"a furniture's height by key path", [&] { moved->setValueForKeyPath(fw::Value(60.0f), "properties.height"); }, true},
        {"a furniture's base height", [&] { low->properties()->setObject(fw::Value(90.0f), "$baseheight"); }, true},
        {"a furniture selected", [&] { high->markAsSelected(); }, true},
        {"a furniture deselected", [&] { high->markAsDeselected(); }, true},
        {"a stair selected", [&] { stair->markAsSelected(); }, true},
        {"a node's level put back to nothing", [&] {
             corner->resetSelectableRefsWithDocument(nullptr, building.get(), floor, nullptr);
         }, false},
        {"notes overflowed", [&] {
             moved->properties()->setObject(fw::Value(10.0f), "height");
             static const int other = 0;
             for (int i = 0; i < 70000; ++i)
                 fw::Dictionary::noteWriteOf(&other);
         }, false},
        {"an item added", [&] {
             auto added = furniture(30);
             list(added);
             moved->properties()->setObject(fw::Value(200.0f), "height");
         }, false},
        {"an item listed twice", [&] { list(moved); }, false},
        // Out of order at one of its places only (not next to the stair, which is worked out anyway).
        {"a furniture listed twice lowered below another", [&] { moved->properties()->setObject(fw::Value(150.0f), "height"); }, true},
        {"a furniture listed twice raised above another", [&] { moved->properties()->setObject(fw::Value(180.0f), "height"); }, true},
        {"an item removed", [&] {
             items().removeObjectIdenticalTo(fw::Value(low.get()));
             high->properties()->setObject(fw::Value(20.0f), "height");
         }, false},
    };
    std::set<float> smallRoomLevels;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        c.apply();
        const std::vector<fw::Value> before = items().values();
        resort();
        const Listed resorted = listed(items().values());
        const size_t workedOut = ACBehaviour_Lists::levelsWorkedOutByLastResort();
        EXPECT_EQ(resorted, wholeResort(before));
        if (c.shortcut)
            EXPECT_LT(workedOut, 8u);
        else
            EXPECT_EQ(workedOut, size_t(items().count()));
        smallRoomLevels.insert(small->sortLevel());

    }
    EXPECT_EQ(smallRoomLevels.size(), 2u);  // the small room's level followed its area
}
