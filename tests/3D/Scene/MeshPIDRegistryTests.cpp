// Mesh pick ids: the lowest free id from 1, growth by 20, neighbour links, the checks on the ids
// given back, and bakers reading entries and neighbour lists while the main thread frees and relinks them.
#include "Classes/3D/Scene/MeshPIDRegistry.h"
#include "Classes/Base/pilMutableArray.h"
#include "Classes/Model/WallSceneSeams.h"
#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(MeshPIDRegistry, HandsOutTheLowestFreeIdAndGrowsByTwenty)
{
    MeshPIDRegistry r;
    EXPECT_EQ(r.GetCapacity(), 20);
    EXPECT_EQ(r.GetUsed(), 1);
    for (int32_t expected = 1; expected <= 19; ++expected)
        EXPECT_EQ(r.Reserve(), expected);
    EXPECT_EQ(r.GetCapacity(), 20);  // 19 ids fit beside the unused slot 0
    EXPECT_EQ(r.Reserve(), 20);
    EXPECT_EQ(r.GetCapacity(), 40);
    r.Unreserve(3);
    r.Unreserve(7);
    EXPECT_EQ(r.Reserve(), 3);
    EXPECT_EQ(r.Reserve(), 7);
    EXPECT_EQ(r.Reserve(), 21);
    EXPECT_EQ(r.GetUsed(), 22);
}

TEST(MeshPIDRegistry, IdsThatAreNotReservedAreRefusedWithoutChange)
{
    MeshPIDRegistry r;
    r.Reserve();
    r.Reserve();
    for (int32_t id : {0, -1, 2000000, 19, 5}) {
        fw::LogCapture log;
        r.Unreserve(id);
        EXPECT_TRUE(log.contains("UnreserveMeshPID - this->data[fpMeshPID] == NULL")) << id;
        EXPECT_EQ(r.GetUsed(), 3) << id;
    }
    r.Unreserve(2);
    fw::LogCapture log;
    r.Unreserve(2);  // twice
    EXPECT_TRUE(log.contains("UnreserveMeshPID - this->data[fpMeshPID] == NULL"));
    EXPECT_EQ(r.GetUsed(), 2);
}

TEST(MeshPIDRegistry, LinksAreMutualAndKeptOnce)
{
    MeshPIDRegistry r;
    const int32_t a = r.Reserve(), b = r.Reserve(), c = r.Reserve();
    r.LinkIds(a, b);
    r.LinkIds(a, b);
    r.LinkIds(b, a);
    EXPECT_EQ(r.Entry(a)->GetNeighbours(), std::vector<int32_t>{b});
    EXPECT_EQ(r.Entry(b)->GetNeighbours(), std::vector<int32_t>{a});
    // A free id gets no entry; the reserved side still records it.
    r.LinkIds(c, 15);
    EXPECT_EQ(r.Entry(c)->GetNeighbours(), std::vector<int32_t>{15});
    EXPECT_EQ(r.Entry(15), nullptr);
    // "No pick id" and an id with itself link nothing.
    r.LinkIds(a, 0);
    r.LinkIds(a, a);
    EXPECT_EQ(r.Entry(a)->GetNeighbourCount(), 1);
    fw::LogCapture log;
    r.UnlinkIds(a, c);
    EXPECT_TRUE(log.contains("Remove - removing from ExpandableSet failed"));
}

TEST(MeshPIDRegistry, ChainsLinkConsecutivePairs)
{
    struct Case {
        int count;
        int linksOfFirst, linksOfMiddle;
    } cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 1}, {3, 1, 2}};
    for (const Case& k : cases) {
        MeshPIDRegistry r;
        int32_t ids[3] = {r.Reserve(), r.Reserve(), r.Reserve()};
        r.LinkIdChain(ids, k.count);
        EXPECT_EQ(r.Entry(ids[0])->GetNeighbourCount(), k.linksOfFirst) << k.count;
        EXPECT_EQ(r.Entry(ids[1])->GetNeighbourCount(), k.linksOfMiddle) << k.count;
        EXPECT_EQ(r.Entry(ids[2])->HasNeighbour(ids[0]), false) << k.count;
    }
}

TEST(MeshPIDRegistry, AnIdGivenBackLeavesEveryNeighbourAndComesBackBare)
{
    MeshPIDRegistry r;
    const int32_t a = r.Reserve(), b = r.Reserve(), c = r.Reserve();
    r.LinkIds(a, b);
    r.LinkIds(a, c);
    r.LinkIds(b, c);
    r.Unreserve(a);
    EXPECT_EQ(r.Entry(b)->GetNeighbours(), std::vector<int32_t>{c});
    EXPECT_EQ(r.Entry(c)->GetNeighbours(), std::vector<int32_t>{b});
    EXPECT_EQ(r.Reserve(), a);
    EXPECT_EQ(r.Entry(a)->GetNeighbourCount(), 0);
}

TEST(MeshPIDRegistry, WallAndCeilingSetsTakeTwoIdsAndGiveThemBack)
{
    MeshPIDRegistry& shared = MeshPIDRegistry::Shared();
    const int used = shared.GetUsed();
    {
        WallMeshPIDSet wall;
        CeilingMeshPIDSet ceiling;
        EXPECT_EQ(shared.GetUsed(), used + 4);
        EXPECT_LT(wall.leftId, wall.rightId);
        EXPECT_LT(ceiling.ceilingId, ceiling.floorId);
        EXPECT_NE(shared.Entry(wall.leftId), nullptr);
        // The side facing a room: left for the left mesh's room, right for the right one's.
        EXPECT_EQ(wall.IdFacingRoom(4, 4, 9), wall.leftId);
        EXPECT_EQ(wall.IdFacingRoom(9, 4, 9), wall.rightId);
        EXPECT_EQ(wall.IdFacingRoom(2, 4, 9), 0);
        // A pick id tells its side; 0 and the other set's ids tell none.
        EXPECT_EQ(wall.SideOf(wall.leftId), WallMeshPIDSet::LeftSide);
        EXPECT_EQ(wall.SideOf(wall.rightId), WallMeshPIDSet::RightSide);
        EXPECT_EQ(ceiling.SideOf(ceiling.ceilingId), CeilingMeshPIDSet::CeilingSide);
        EXPECT_EQ(ceiling.SideOf(ceiling.floorId), CeilingMeshPIDSet::FloorSide);
        for (int32_t other : {0, -1, ceiling.ceilingId, ceiling.floorId})
            EXPECT_EQ(wall.SideOf(other), WallMeshPIDSet::NoSide) << other;
        for (int32_t other : {0, -1, wall.leftId, wall.rightId})
            EXPECT_EQ(ceiling.SideOf(other), CeilingMeshPIDSet::NoSide) << other;
    }
    EXPECT_EQ(shared.GetUsed(), used);
}

// The fault this guards against: a baker reading an entry the main thread just freed.
TEST(MeshPIDRegistry, BakersReadEntriesWhileTheMainThreadGivesThemBack)
{
    MeshPIDRegistry r;
    std::vector<int32_t> ids;
    for (int i = 0; i < 60; ++i)
        ids.push_back(r.Reserve());
    r.LinkIdChain(ids.data(), int(ids.size()));
    std::atomic<bool> stop{false};
    std::atomic<long> reads{0};
    std::atomic<long> wrong{0};
    std::vector<std::thread> bakers;
    for (int t = 0; t < 3; ++t)
        bakers.emplace_back([&, t] {
            while (!stop.load()) {
                for (int32_t id = 1; id <= 80; ++id) {
                    const std::shared_ptr<const MeshPIDEntry> entry = r.Entry(id);
                    if (!entry)
                        continue;
                    // Held: the entry outlives its being given back.
                    for (int32_t other : entry->GetNeighbours())
                        if (other == entry->GetId() || other <= 0)
                            ++wrong;
                    if (entry->GetId() != id)
                        ++wrong;
                    ++reads;
                }
                (void)t;
            }
        });
    for (int round = 0; round < 300; ++round) {
        const int32_t freed = ids[size_t(round % ids.size())];
        r.Unreserve(freed);
        const int32_t again = r.Reserve();
        EXPECT_EQ(again, freed);  // the lowest free one
        r.LinkIds(again, ids[size_t((round + 1) % ids.size())]);
    }
    while (reads.load() < 1000)
        std::this_thread::yield();
    stop = true;
    for (std::thread& b : bakers)
        b.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(r.GetUsed(), 61);
}

TEST(MeshPIDRegistry, BakersReadTheNeighbourListsTheyWereHandedWhileTheMainThreadRelinks)
{
    MeshPIDRegistry r;
    std::vector<int32_t> ids;
    for (int i = 0; i < 40; ++i)
        ids.push_back(r.Reserve());
    r.LinkIdChain(ids.data(), int(ids.size()));
    // The list of an id is its neighbours; null for an id without any, and for no id.
    EXPECT_EQ(r.PublishedNeighbours(0), nullptr);
    const int32_t lonely = r.Reserve();
    EXPECT_EQ(r.PublishedNeighbours(lonely), nullptr);
    const std::shared_ptr<const pilMutableArray<int>> second = r.PublishedNeighbours(ids[1]);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetCount(), 2);
    EXPECT_EQ(r.PublishedNeighbours(ids[1]), second) << "unchanged: the same list";
    r.LinkIds(ids[1], ids[0]);  // linked already: no change
    EXPECT_EQ(r.PublishedNeighbours(ids[1]), second);

    std::atomic<bool> stop{false};
    std::atomic<long> reads{0};
    std::atomic<long> wrong{0};
    std::vector<std::thread> bakers;
    for (int t = 0; t < 3; ++t)
        bakers.emplace_back([&] {
            while (!stop.load()) {
                for (int32_t id : ids) {
                    // A baker keeps the list for its whole bake while links change.
                    const std::shared_ptr<const pilMutableArray<int>> list = r.PublishedNeighbours(id);
                    if (!list)
                        continue;
                    for (int i = 0; i < list->GetCount(); ++i)
                        if ((*list)[i] <= 0 || (*list)[i] == id)
                            ++wrong;
                    ++reads;
                }
            }
        });
    for (int round = 0; round < 300; ++round) {
        const int32_t a = ids[size_t(round % ids.size())], b = ids[size_t((round * 7 + 3) % ids.size())];
        r.LinkIds(a, b);
        r.UnlinkIds(a, b);
    }
    while (reads.load() < 1000)
        std::this_thread::yield();
    stop = true;
    for (std::thread& b : bakers)
        b.join();
    EXPECT_EQ(wrong.load(), 0);
    // The list first handed out is still whole.
    EXPECT_EQ(second->GetCount(), 2);
    EXPECT_GT(r.GetPublishedArrayCount(), 1);
}

TEST(MeshPIDRegistry, AListNobodyHoldsAnyMoreIsFreed)
{
    auto r = std::make_unique<MeshPIDRegistry>();
    const int32_t a = r->Reserve(), b = r->Reserve(), c = r->Reserve();
    r->LinkIds(a, b);
    // Each relink hands out a new list; the replaced ones nobody holds go at once.
    for (int round = 0; round < 200; ++round) {
        r->LinkIds(a, c);
        ASSERT_TRUE(r->PublishedNeighbours(a));
        ASSERT_TRUE(r->PublishedNeighbours(c));
        r->UnlinkIds(a, c);
        ASSERT_TRUE(r->PublishedNeighbours(a));
        EXPECT_EQ(r->PublishedNeighbours(c), nullptr);
        ASSERT_LE(r->GetPublishedArrayCount(), 2) << "round " << round << ": only the current lists of a and b";
    }
    EXPECT_EQ(r->GetPublishedArrayCount(), 1) << "b has published nothing yet";
    // A list a baker holds outlives its id given back, and the registry; it goes with its holder.
    const std::shared_ptr<const pilMutableArray<int>> held = r->PublishedNeighbours(b);
    ASSERT_TRUE(held);
    r->Unreserve(a);
    EXPECT_EQ(r->GetPublishedArrayCount(), 1) << "a's list went with its id";
    r->Unreserve(b);
    EXPECT_EQ(r->GetPublishedArrayCount(), 1) << "b's list is still held";
    r.reset();
    ASSERT_EQ(held->GetCount(), 1);
    EXPECT_EQ((*held)[0], a);
}
