// The floor accessor's staged lists at plan sizes: membership through the index whatever is done to
// the lists, staging once, and a floor emptied whole.
#include "BuildingFixture.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/FloorInternals.h"

#include <functional>

using StagedListsTest = BuildingFixture;

namespace {
std::vector<fw::Ref<TestItem>> stagedListsItems(Floor* floor, int count)
{
    std::vector<fw::Ref<TestItem>> items;
    for (int i = 0; i < count; ++i)
        items.push_back(TestItem::make(QStringLiteral("f%1").arg(i), floor));
    return items;
}
}  // namespace

// Whatever changes a list, Holds answers what a search of it answers (lists past the size
// where the index takes over, changed both through the accessor and directly).
TEST_F(StagedListsTest, HoldsAnswersWhatTheListHoldsAfterEveryKindOfChange)
{
    Floor* floor = building->selectedFloor();
    const auto items = stagedListsItems(floor, 80);
    struct Case {
        const char* what;
        std::function<void(AccessorFloor&)> change;
    };
    const Case cases[] = {
        {"appended", [&](AccessorFloor& a) { a.AddFurniture(items[60].get()); }},
        {"removed through the accessor", [&](AccessorFloor& a) { a.RemoveFurniture(items[3].get()); }},
        {"removed at an index", [&](AccessorFloor& a) { a.newFurnitures->removeObjectAtIndex(10); }},
        {"replaced", [&](AccessorFloor& a) { a.newFurnitures->replaceObjectAtIndex(5, items[70]); }},
        {"inserted at the front", [&](AccessorFloor& a) { a.newFurnitures->insertObject(items[75], 0); }},
        {"emptied", [&](AccessorFloor& a) { a.newFurnitures->removeAllObjects(); }},
        {"set from another", [&](AccessorFloor& a) { a.newFurnitures->setArray(fw::Array({items[79], items[0]})); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AccessorFloor a(floor, AccessorReason::AdHocRead, false);
        for (int i = 0; i < 50; ++i)
            a.AddFurniture(items[size_t(i)].get());
        ASSERT_TRUE(a.Holds(a.newFurnitures.get(), items[49].get()));  // the index is built
        c.change(a);
        for (const fw::Ref<TestItem>& item : items)
            EXPECT_EQ(a.Holds(a.newFurnitures.get(), item.get()),
                      a.newFurnitures->indexOfObjectIdenticalTo(item) != fw::Array::NotFound)
                << item->unique().toStdString();
        a.newFurnitures->removeAllObjects();
        a.newItems->removeAllObjects();
    }
}

TEST_F(StagedListsTest, AnItemStagedTwiceInALargeListIsStagedOnce)
{
    Floor* floor = building->selectedFloor();
    const auto items = stagedListsItems(floor, 100);
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        for (const fw::Ref<TestItem>& item : items)
            a.AddFurniture(item.get());
        fw::LogCapture log;
        a.AddFurniture(items[7].get());
        a.AddFurniture(items[99].get());
        EXPECT_EQ(log.count(QStringLiteral("already staged")), 2);
        EXPECT_EQ(a.newFurnitures->count(), 100);
        EXPECT_EQ(a.newItems->count(), 100);
    }
    EXPECT_EQ(floor->floorInternals().furnitures->count(), 100);
}

// Emptying a floor takes what is removed out of every list at the end, in one pass; until then
// the accessor answers as if it were gone, and an item staged again in between stays, once.
TEST_F(StagedListsTest, WhatIsRemovedWhileAFloorEmptiesLeavesEveryListAtTheEnd)
{
    Floor* floor = building->selectedFloor();
    const auto items = stagedListsItems(floor, 60);
    AccessorFloor a(floor, AccessorReason::AdHocRead, false);
    for (const fw::Ref<TestItem>& item : items)
        a.AddFurniture(item.get());
    a.BeginRemovingAll();
    for (int i = 0; i < 60; i += 2)
        a.RemoveFurniture(items[size_t(i)].get());
    EXPECT_FALSE(a.Holds(a.newFurnitures.get(), items[0].get()));
    EXPECT_TRUE(a.HasLeft(items[0].get()));
    EXPECT_TRUE(a.Holds(a.newFurnitures.get(), items[1].get()));
    EXPECT_FALSE(a.HasLeft(items[1].get()));
    a.EndRemovingAll();
    EXPECT_FALSE(a.HasLeft(items[0].get()));
    ASSERT_EQ(a.newFurnitures->count(), 30);
    ASSERT_EQ(a.newItems->count(), 30);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(a.newFurnitures->objectAtIndex(i).toObject(), items[size_t(2 * i + 1)].get());
        EXPECT_EQ(a.newItems->objectAtIndex(i).toObject(), items[size_t(2 * i + 1)].get());
    }

    a.BeginRemovingAll();
    a.RemoveFurniture(items[1].get());
    a.AddFurniture(items[1].get());  // the removal happens first, as it would have
    a.RemoveFurniture(items[3].get());
    a.EndRemovingAll();
    EXPECT_EQ(a.newFurnitures->count(), 29);
    EXPECT_EQ(a.newFurnitures->lastObject().toObject(), items[1].get());
    EXPECT_EQ(a.newFurnitures->indexOfObjectIdenticalTo(items[3]), fw::Array::NotFound);
}
