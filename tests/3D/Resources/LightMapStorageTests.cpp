// Light-map tiles, regions and the guillotine atlas: placements, clamping, tile life by retain
// counts, and the tone map into the diffuse and specular bytes.
#include "Classes/3D/Resources/LightMapManager.h"
#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <set>
#include <thread>
#include <random>
#include <vector>

namespace {

struct Placement {
    uint32_t w, h;
    int tile;
    uint32_t x, y;
};

}  // namespace

TEST(LightMapAtlas, PlacesRequestsInColumnsAndOpensTilesWhenFull)
{
    const Placement table[] = {
        {100, 50, 0, 0, 0},  {100, 50, 0, 0, 50}, {200, 30, 0, 100, 0}, {100, 500, 1, 0, 0},
        {50, 50, 0, 0, 100}, {412, 10, 0, 100, 30}, {10, 10, 0, 0, 150},
    };
    LightMapManager manager;
    std::vector<LightMapRegion> regions;
    for (const Placement& p : table) {
        regions.push_back(manager.AllocateRegion(p.w, p.h));
        const LightMapRegion& r = regions.back();
        SCOPED_TRACE(testing::Message() << p.w << " x " << p.h);
        EXPECT_EQ(manager.IndexOfContainer(r.container), p.tile);
        EXPECT_EQ(r.x, p.x);
        EXPECT_EQ(r.y, p.y);
        EXPECT_EQ(r.width, p.w);
        EXPECT_EQ(r.height, p.h);
    }
    EXPECT_EQ(manager.GetContainerCount(), 2);
    // Each region holds one retain on its tile.
    EXPECT_EQ(manager.GetContainer(0)->GetRetainCount(), 6);
    EXPECT_EQ(manager.GetContainer(1)->GetRetainCount(), 1);
}

TEST(LightMapAtlas, ClampsToTheTileAndAFullTileOpensTheNext)
{
    LightMapManager manager;
    LightMapRegion wide = manager.AllocateRegion(600, 100);
    EXPECT_EQ(wide.width, 512u);
    EXPECT_EQ(wide.height, 100u);

    LightMapManager second;
    LightMapRegion full = second.AllocateRegion(512, 512);
    EXPECT_EQ(second.IndexOfContainer(full.container), 0);
    LightMapRegion next = second.AllocateRegion(1, 1);
    EXPECT_EQ(second.IndexOfContainer(next.container), 1);
    EXPECT_EQ(next.x, 0u);
    EXPECT_EQ(next.y, 0u);
}

// Random sets of rectangles: every placement lies inside its tile and no two of one tile overlap.
TEST(LightMapAtlas, RectangleSetsNeverOverlap)
{
    struct Set {
        unsigned seed;
        int count;
        uint32_t maxSide;
    };
    const Set sets[] = {{1, 200, 40}, {2, 60, 200}, {3, 400, 12}, {4, 30, 512}, {5, 150, 90}};
    for (const Set& s : sets) {
        SCOPED_TRACE(testing::Message() << "seed " << s.seed);
        std::mt19937 rng(s.seed);
        std::uniform_int_distribution<uint32_t> side(1, s.maxSide);
        LightMapManager manager;
        std::vector<LightMapRegion> regions;
        for (int i = 0; i < s.count; ++i)
            regions.push_back(manager.AllocateRegion(side(rng), side(rng)));
        long area = 0;
        for (size_t i = 0; i < regions.size(); ++i) {
            const LightMapRegion& a = regions[i];
            ASSERT_NE(a.container, nullptr);
            EXPECT_LE(a.x + a.width, 512u);
            EXPECT_LE(a.y + a.height, 512u);
            area += long(a.width) * a.height;
            for (size_t k = i + 1; k < regions.size(); ++k) {
                const LightMapRegion& b = regions[k];
                if (a.container != b.container)
                    continue;
                const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                                   b.y + b.height <= a.y;
                EXPECT_TRUE(apart) << i << " and " << k;
            }
        }
        // Tiles are not opened while the placed area is far from filling the ones there are.
        EXPECT_LE(manager.GetContainerCount(), int(area / (512 * 512)) * 4 + 2);
    }
}

// The manager passes over runs of full tiles at once: every rectangle lands in the tile and at
// the place that asking each tile's atlas in turn gives, over a hundred tiles. Squares of one size
// fill tiles that all refuse the next one, and an early tile is emptied once every second tile
// opened holds two of them (the tiles after it move down, the open one among them, at every tile
// count); mixed sizes leave each tile a record of its own.
TEST(LightMapAtlas, RunsOfFullTilesPlaceAsAskingEachTileInTurn)
{
    for (const bool squares : {true, false}) {
        SCOPED_TRACE(squares ? "squares" : "mixed sizes");
        std::mt19937 rng(71);
        std::uniform_int_distribution<uint32_t> side(12, 130), pick(0, 99);
        LightMapManager manager;
        std::vector<PackedTexture*> reference;  // index-aligned with the manager's tiles
        std::vector<LightMapRegion> regions;
        int opened = 0, inNewest = 0;
        for (int i = 0; i < (squares ? 6000 : 14000); ++i) {
            uint32_t w = pick(rng) < 5 ? 512 : side(rng), h = side(rng);
            if (squares)
                w = h = 100;
            PackedRect want;
            size_t tile = 0;
            while (tile < reference.size() && !reference[tile]->Allocate(w, h, want))
                ++tile;
            if (tile == reference.size()) {
                reference.push_back(new PackedTexture(512, 512));
                ASSERT_TRUE(reference.back()->Allocate(w, h, want));
                ++opened;
                inNewest = 0;
            }
            if (tile + 1 == reference.size())
                ++inNewest;
            regions.push_back(manager.AllocateRegion(w, h));
            const LightMapRegion& r = regions.back();
            ASSERT_EQ(manager.IndexOfContainer(r.container), int(tile)) << i;
            ASSERT_EQ(PackedRect({r.x, r.y, r.width, r.height}), want) << i;
            if (squares && inNewest == 2 && opened % 2 == 0 && reference.size() > 6) {
                const size_t gone = size_t(opened / 2) % 5;
                LightMapContainer* emptied = manager.GetContainer(int(gone));
                std::vector<LightMapRegion> kept;
                for (const LightMapRegion& k : regions)
                    if (k.container != emptied)
                        kept.push_back(k);
                regions = std::move(kept);
                ASSERT_EQ(manager.IndexOfContainer(emptied), -1);
                delete reference[gone];
                reference.erase(reference.begin() + std::ptrdiff_t(gone));
            }
        }
        EXPECT_GT(manager.GetContainerCount(), 100);
        regions.clear();
        for (PackedTexture* a : reference)
            delete a;
    }
}

TEST(LightMapAtlas, FreedRectanglesCanBePlacedAgain)
{
    PackedTexture atlas(512, 512);
    PackedRect a, b, c;
    ASSERT_TRUE(atlas.Allocate(512, 300, a));
    ASSERT_TRUE(atlas.Allocate(512, 212, b));
    EXPECT_FALSE(atlas.Allocate(10, 10, c));
    EXPECT_TRUE(atlas.Free(b));
    EXPECT_FALSE(atlas.Free(b));
    ASSERT_TRUE(atlas.Allocate(512, 212, c));
    EXPECT_EQ(c, b);
    EXPECT_TRUE(atlas.Clear());
    ASSERT_TRUE(atlas.Allocate(512, 512, c));
    EXPECT_EQ(c, (PackedRect{0, 0, 512, 512}));
}

namespace {

bool apart(const PackedRect& a, const PackedRect& b)
{
    return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
}

// One step of an atlas sequence: place w x h (expecting `fits`), or free the rectangle placed at
// step `freeStep`.
struct AtlasStep {
    uint32_t w, h;
    bool fits;
    int freeStep = -1;
};

}  // namespace

// Sequences of placements and frees in one atlas: every placed rectangle lies inside the atlas and
// apart from every other one still placed, a refused size is refused again while nothing is freed,
// and the space of a freed rectangle takes a request of its size again.
TEST(LightMapAtlas, PlaceAndFreeSequencesKeepRectanglesApartAndReuseFreedSpace)
{
    struct Sequence {
        const char* name;
        std::vector<AtlasStep> steps;
    };
    const Sequence sequences[] = {
        {"full, freed, full again",
         {{512, 512, true}, {1, 1, false}, {0, 0, true, 0}, {300, 300, true}, {212, 512, true}, {300, 212, true}}},
        {"a freed column is placed again",
         {{100, 512, true}, {100, 512, true}, {100, 512, true}, {100, 512, true}, {100, 512, true},
          {100, 512, false}, {0, 0, true, 2}, {100, 512, true}, {100, 512, false}}},
        {"refusals end when space is freed",
         {{512, 256, true}, {512, 256, true}, {20, 20, false}, {30, 30, false}, {10, 10, false}, {0, 0, true, 1},
          {30, 30, true}, {20, 20, true}, {482, 256, true}}},
        {"small squares fill the tile, one freed takes one back",
         {{128, 128, true}, {128, 128, true}, {128, 128, true}, {128, 128, true}, {128, 128, true}, {128, 128, true},
          {128, 128, true}, {128, 128, true}, {128, 128, true}, {128, 128, true}, {128, 128, true}, {128, 128, true},
          {128, 128, true}, {128, 128, true}, {128, 128, true}, {128, 128, true}, {64, 64, false},
          {0, 0, true, 9}, {64, 64, true}, {64, 64, true}, {64, 64, true}, {64, 64, true}, {64, 64, false}}},
        {"freeing twice or a rectangle never placed fails",
         {{200, 100, true}, {0, 0, true, 0}, {0, 0, false, 0}, {200, 100, true}, {200, 100, true}}},
    };
    for (const Sequence& seq : sequences) {
        SCOPED_TRACE(seq.name);
        PackedTexture atlas(512, 512);
        std::vector<PackedRect> placed(seq.steps.size());
        std::vector<bool> held(seq.steps.size(), false);
        for (size_t i = 0; i < seq.steps.size(); ++i) {
            const AtlasStep& st = seq.steps[i];
            SCOPED_TRACE(testing::Message() << "step " << i);
            if (st.freeStep >= 0) {
                EXPECT_EQ(atlas.Free(placed[size_t(st.freeStep)]), st.fits);
                held[size_t(st.freeStep)] = false;
                continue;
            }
            PackedRect r;
            ASSERT_EQ(atlas.Allocate(st.w, st.h, r), st.fits);
            if (!st.fits) {
                PackedRect again;
                EXPECT_FALSE(atlas.Allocate(st.w, st.h, again));
                continue;
            }
            EXPECT_EQ(r.width, st.w);
            EXPECT_EQ(r.height, st.h);
            EXPECT_LE(r.x + r.width, 512u);
            EXPECT_LE(r.y + r.height, 512u);
            for (size_t k = 0; k < i; ++k) {
                if (held[k]) {
                    EXPECT_TRUE(apart(r, placed[k])) << "overlaps step " << k;
                }
            }
            placed[i] = r;
            held[i] = true;
        }
    }
}

// Random placements and frees in a few atlases: nothing placed overlaps what is still held, and
// after a free a request of the freed size always fits again in that atlas.
TEST(LightMapAtlas, RandomPlaceAndFreeNeverOverlapsAndFreedSizesFitAgain)
{
    for (const unsigned seed : {3u, 17u, 29u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 rng(seed);
        std::uniform_int_distribution<uint32_t> side(4, 90), pick(0, 99);
        PackedTexture atlas(512, 512);
        std::vector<PackedRect> held;
        for (int i = 0; i < 3000; ++i) {
            if (!held.empty() && pick(rng) < 35) {
                const size_t k = std::uniform_int_distribution<size_t>(0, held.size() - 1)(rng);
                const PackedRect gone = held[k];
                held.erase(held.begin() + std::ptrdiff_t(k));
                ASSERT_TRUE(atlas.Free(gone)) << i;
                PackedRect back;
                ASSERT_TRUE(atlas.Allocate(gone.width, gone.height, back)) << i;
                held.push_back(back);
                continue;
            }
            PackedRect r;
            if (!atlas.Allocate(side(rng), side(rng), r))
                continue;
            ASSERT_LE(r.x + r.width, 512u);
            ASSERT_LE(r.y + r.height, 512u);
            for (const PackedRect& o : held)
                ASSERT_TRUE(apart(r, o)) << i;
            held.push_back(r);
        }
        EXPECT_GT(held.size(), 40u);
    }
}

// Placing many small rectangles costs work in proportion to their number: eight times as many
// rectangles (eight times as many tiles) take at most 1.5 times eight times the steps (runs of
// tiles, tiles and atlas nodes looked at), where walking every tile's tree in turn grows with the
// square of the tiles. Both counts are past the first tiles, which take rectangles cheaply.
TEST(LightMapAtlas, ManySmallRectanglesArePlacedInStepsLinearInTheirCount)
{
    auto stepsFor = [](int count) {
        std::mt19937 rng(5);
        std::uniform_int_distribution<uint32_t> side(5, 40);
        LightMapManager manager;
        std::vector<LightMapRegion> regions;
        regions.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            regions.push_back(manager.AllocateRegion(side(rng), side(rng)));
        return std::pair{manager.GetAllocationSteps(), manager.GetContainerCount()};
    };
    const auto [fewSteps, fewTiles] = stepsFor(8000);
    const auto [manySteps, manyTiles] = stepsFor(64000);
    EXPECT_GE(manyTiles, 7 * fewTiles);
    EXPECT_GE(fewSteps, 8000u);
    EXPECT_LE(double(manySteps) / double(fewSteps), 8 * 1.5) << fewSteps << " then " << manySteps;
}

// Threads placing each into a shard of its own: every region lies in a tile of that shard alone
// and apart from the others in it; a placement without a shard takes free space in any shard's
// tile before a new tile opens; space given back in a shard's tile is taken again there; a
// shard whose last tile went opens a new one.
TEST(LightMapAtlas, ShardsPlaceSideBySideIntoTilesOfTheirOwn)
{
    constexpr int kThreads = 6, kEach = 3000;
    LightMapManager manager;
    std::vector<std::vector<LightMapRegion>> placed(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            std::mt19937 rng(unsigned(t + 1));
            std::uniform_int_distribution<uint32_t> side(4, 60);
            for (int i = 0; i < kEach; ++i)
                placed[size_t(t)].push_back(manager.AllocateRegion(side(rng), side(rng), t));
        });
    for (std::thread& t : threads)
        t.join();
    std::map<const LightMapContainer*, int> shardOf;
    std::map<LightMapContainer*, std::vector<const LightMapRegion*>> inTile;
    for (int t = 0; t < kThreads; ++t)
        for (const LightMapRegion& r : placed[size_t(t)]) {
            ASSERT_NE(r.container, nullptr);
            ASSERT_TRUE(manager.IsValidContainer(r.container));
            EXPECT_EQ(shardOf.emplace(r.container, t).first->second, t) << "a tile of two shards";
            inTile[r.container].push_back(&r);
        }
    EXPECT_EQ(int(inTile.size()), manager.GetContainerCount());
    for (const auto& [tile, regions] : inTile) {
        EXPECT_EQ(tile->GetRetainCount(), int(regions.size()));
        for (size_t i = 0; i < regions.size(); ++i)
            for (size_t k = i + 1; k < regions.size(); ++k) {
                const LightMapRegion &a = *regions[i], &b = *regions[k];
                const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                                   b.y + b.height <= a.y;
                ASSERT_TRUE(apart) << "overlap in a tile of shard " << shardOf[tile];
            }
    }

    // Space given back in shard 2's first tile: the same size goes to the same place, from
    // shard 2 as from a placement without a shard.
    const LightMapRegion& some = placed[2][10];
    const LightMapContainer* tile = some.container;
    const PackedRect where{some.x, some.y, some.width, some.height};
    const int tiles = manager.GetContainerCount();
    placed[2][10] = LightMapRegion();
    LightMapRegion again = manager.AllocateRegion(where.width, where.height, 2);
    EXPECT_EQ(again.container, tile);
    EXPECT_EQ(PackedRect({again.x, again.y, again.width, again.height}), where);
    again = LightMapRegion();
    LightMapRegion unsharded = manager.AllocateRegion(where.width, where.height);
    EXPECT_EQ(manager.GetContainerCount(), tiles);
    EXPECT_TRUE(shardOf.count(unsharded.container)) << "a new tile while the shards' tiles had room";

    // Shard 4's tiles all go with their regions; its next placement opens a tile of its own.
    std::set<const LightMapContainer*> ofFour;
    for (const LightMapRegion& r : placed[4])
        ofFour.insert(r.container);
    placed[4].clear();
    EXPECT_EQ(manager.GetContainerCount(), tiles - int(ofFour.size()));
    LightMapRegion fresh = manager.AllocateRegion(30, 30, 4);
    ASSERT_NE(fresh.container, nullptr);
    for (int t = 0; t < kThreads; ++t)
        for (const LightMapRegion& r : placed[size_t(t)])
            ASSERT_NE(r.container, fresh.container) << "shard 4 placed into a tile of shard " << t;
    EXPECT_EQ(fresh.x, 0u);
    EXPECT_EQ(fresh.y, 0u);
    EXPECT_EQ(manager.GetContainerCount(), tiles - int(ofFour.size()) + 1);
}

TEST(LightMapTiles, AFreshTileShowsItsPattern)
{
    LightMapManager manager;
    LightMapRegion r = manager.AllocateRegion(4, 4);
    const std::vector<uint8_t> diffuse = r.container->CopyDiffuseBuffer();
    const std::vector<uint8_t> specular = r.container->CopySpecularBuffer();
    ASSERT_EQ(diffuse.size(), 512u * 512u * 3u);
    for (size_t i : {size_t(0), size_t(1), size_t(300), size_t(512 * 512 - 1)}) {
        for (const std::vector<uint8_t>* b : {&diffuse, &specular}) {
            EXPECT_EQ((*b)[3 * i], 128);
            EXPECT_EQ((*b)[3 * i + 1], i % 256);
            EXPECT_EQ((*b)[3 * i + 2], i % 128);
        }
    }
}

TEST(LightMapTiles, TheLastRegionOfATileRemovesItAndLaterTilesMoveDown)
{
    LightMapManager manager;
    auto* first = new LightMapRegion(manager.AllocateRegion(512, 512));
    LightMapRegion second = manager.AllocateRegion(512, 512);
    LightMapRegion third = manager.AllocateRegion(512, 512);
    ASSERT_EQ(manager.GetContainerCount(), 3);
    LightMapContainer* secondTile = second.container;
    {
        // A copy holds a retain of its own.
        LightMapRegion copy(*first);
        EXPECT_EQ(copy.container->GetRetainCount(), 2);
    }
    delete first;
    EXPECT_EQ(manager.GetContainerCount(), 2);
    EXPECT_EQ(manager.IndexOfContainer(secondTile), 0);
    EXPECT_EQ(manager.IndexOfContainer(third.container), 1);
    // The freed tile's atlas went with it: a new request lands in a new tile at the end.
    LightMapRegion fourth = manager.AllocateRegion(512, 512);
    EXPECT_EQ(manager.IndexOfContainer(fourth.container), 2);
}

TEST(LightMapTiles, AssignmentMovesTheRetainFromTheOldTileToTheNew)
{
    LightMapManager manager;
    LightMapRegion a = manager.AllocateRegion(512, 512);
    LightMapRegion b = manager.AllocateRegion(512, 512);
    LightMapContainer* tileB = b.container;
    EXPECT_EQ(manager.GetContainerCount(), 2);
    a = b;  // a's old tile loses its only region
    EXPECT_EQ(manager.GetContainerCount(), 1);
    EXPECT_EQ(tileB->GetRetainCount(), 2);
    EXPECT_EQ(a.container, tileB);
}

// A region baked again at another size gives its old rectangle back once no copy holds it: a
// request of that size then takes the same place in the same tile instead of a new tile.
TEST(LightMapTiles, AReplacedRegionGivesItsSpaceBackOnceNoCopyHoldsIt)
{
    LightMapManager manager;
    LightMapRegion a = manager.AllocateRegion(512, 300);
    LightMapRegion b = manager.AllocateRegion(512, 212);
    LightMapContainer* full = a.container;
    ASSERT_EQ(b.container, full);
    const PackedRect old{b.x, b.y, b.width, b.height};
    LightMapRegion copy = b;
    b = manager.AllocateRegion(64, 64);  // baked again: the first tile has no room
    EXPECT_NE(b.container, full);
    {
        // The copy still holds the old rectangle.
        LightMapRegion elsewhere = manager.AllocateRegion(512, 212);
        EXPECT_NE(elsewhere.container, full);
    }
    copy = LightMapRegion();
    LightMapRegion again = manager.AllocateRegion(512, 212);
    EXPECT_EQ(again.container, full);
    EXPECT_EQ((PackedRect{again.x, again.y, again.width, again.height}), old);
    EXPECT_EQ(manager.GetContainerCount(), 2);
    // A region that goes gives its space back too, and a copy assigned over one does.
    const PackedRect first{a.x, a.y, a.width, a.height};
    a = again;
    LightMapRegion top = manager.AllocateRegion(512, 300);
    EXPECT_EQ(top.container, full);
    EXPECT_EQ((PackedRect{top.x, top.y, top.width, top.height}), first);
}

// Baked again and again at alternating sizes, a region keeps to one tile: no hole is left behind.
TEST(LightMapTiles, ARegionBakedAgainAtOtherSizesKeepsToItsTile)
{
    LightMapManager manager;
    std::vector<LightMapRegion> regions(40);
    for (int round = 0; round < 50; ++round)
        for (size_t i = 0; i < regions.size(); ++i) {
            const uint32_t side = 40 + uint32_t((round + int(i)) % 3) * 20;
            regions[i] = manager.AllocateRegion(side, side);
        }
    EXPECT_EQ(manager.GetContainerCount(), 1);
    for (size_t i = 0; i < regions.size(); ++i)
        for (size_t k = i + 1; k < regions.size(); ++k) {
            const LightMapRegion &p = regions[i], &q = regions[k];
            EXPECT_TRUE(p.x + p.width <= q.x || q.x + q.width <= p.x || p.y + p.height <= q.y || q.y + q.height <= p.y)
                << i << " overlaps " << k;
        }
}

TEST(LightMapTiles, RegionsOfAForeignOrRemovedTileWriteNothing)
{
    LightMapManager manager, other;
    LightMapRegion region = manager.AllocateRegion(2, 1);
    LightMapRegion foreign(region, &other);
    EXPECT_EQ(foreign.container, nullptr);

    LightMapRegion outside(region);
    outside.x = 511;  // two lumels wide: reaches past the tile's edge
    const float direct[6] = {1, 1, 1, 1, 1, 1}, soft[6] = {};
    fw::LogCapture log;
    const std::vector<uint8_t> before = region.container->CopyDiffuseBuffer();
    outside.SetLightMapTextureData(direct, soft);
    EXPECT_TRUE(log.contains("SetLightMapTextureData - index out of bounds(x) : 513, 512"));
    EXPECT_EQ(region.container->CopyDiffuseBuffer(), before);
}

TEST(LightMapToneMap, ChannelsMapToDiffuseAndSpecularBytes)
{
    struct Case {
        float direct, soft;
        int diffuse, specular;
    };
    const Case cases[] = {{0, 0, 0, 0},       {1, 0, 255, 17},    {0, 1, 181, 0},
                          {0.5f, 0, 199, 0},  {1000, 0, 255, 178}, {0, 1000, 218, 0}};
    for (const Case& c : cases) {
        uint8_t d = 1, s = 1;
        LightMapToneMap(c.direct, c.soft, d, s);
        EXPECT_EQ(d, c.diffuse) << c.direct << ", " << c.soft;
        EXPECT_EQ(s, c.specular) << c.direct << ", " << c.soft;
    }
}

TEST(LightMapToneMap, RegionsWriteTheirLumelsAtTheirPlaceInTheTile)
{
    LightMapManager manager;
    LightMapRegion pad = manager.AllocateRegion(3, 2);
    LightMapRegion region = manager.AllocateRegion(2, 2);
    ASSERT_EQ(region.container, pad.container);
    ASSERT_EQ(region.x, 0u);
    ASSERT_EQ(region.y, 2u);
    const float direct[12] = {1, 1, 1, 0, 0, 0, 0.5f, 0.5f, 0.5f, 1000, 0, 0};
    const float soft[12] = {0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0};
    region.SetLightMapTextureData(direct, soft);
    const std::vector<uint8_t> d = region.container->CopyDiffuseBuffer();
    const std::vector<uint8_t> s = region.container->CopySpecularBuffer();
    auto pixel = [](uint32_t x, uint32_t y) { return (size_t(y) * 512 + x) * 3; };
    EXPECT_EQ(d[pixel(0, 2)], 255);
    EXPECT_EQ(s[pixel(0, 2)], 17);
    EXPECT_EQ(d[pixel(1, 2)], 181);
    EXPECT_EQ(d[pixel(0, 3)], 199);
    EXPECT_EQ(d[pixel(1, 3)], 255);
    EXPECT_EQ(s[pixel(1, 3)], 178);
    EXPECT_EQ(d[pixel(1, 3) + 1], 0);  // green of the red lumel
    // Neighbours keep the fresh pattern.
    EXPECT_EQ(d[pixel(2, 2)], 128);
    EXPECT_FALSE(region.container->IsValid());
}

// A bake writes a mesh's regions in one call: runs of regions in one tile are checked and copied
// together, in whatever order the tiles come, and a region reaching past its tile writes nothing.
TEST(LightMapToneMap, ManyRegionsAreWrittenRunByRunOfTheirTiles)
{
    LightMapManager manager;
    LightMapRegion full = manager.AllocateRegion(512, 512);
    LightMapRegion a = manager.AllocateRegion(2, 1), b = manager.AllocateRegion(1, 2);
    ASSERT_NE(a.container, full.container);
    ASSERT_EQ(a.container, b.container);
    LightMapRegion outside(a);
    outside.x = 511;
    const std::vector<uint8_t> fullDiffuse(512 * 512 * 3, 10), fullSpecular(512 * 512 * 3, 20);
    const uint8_t aDiffuse[6] = {1, 2, 3, 4, 5, 6}, aSpecular[6] = {6, 5, 4, 3, 2, 1};
    const uint8_t bDiffuse[6] = {7, 8, 9, 10, 11, 12}, bSpecular[6] = {12, 11, 10, 9, 8, 7};
    const uint8_t nines[6] = {99, 99, 99, 99, 99, 99};
    const std::vector<uint8_t> second = a.container->CopyDiffuseBuffer();
    const LightMapRegion::ToneMappedData writes[] = {{&a, aDiffuse, aSpecular},
                                                     {&outside, nines, nines},
                                                     {&full, fullDiffuse.data(), fullSpecular.data()},
                                                     {&b, bDiffuse, bSpecular}};
    fw::LogCapture log;
    LightMapRegion::SetToneMappedData(writes, std::size(writes));
    EXPECT_TRUE(log.contains("SetToneMappedData - index out of bounds(x) : 513, 512"));

    EXPECT_EQ(full.container->CopyDiffuseBuffer(), fullDiffuse);
    EXPECT_EQ(full.container->CopySpecularBuffer(), fullSpecular);
    const std::vector<uint8_t> d = a.container->CopyDiffuseBuffer(), s = a.container->CopySpecularBuffer();
    auto at = [](const LightMapRegion& r, uint32_t x, uint32_t y) { return (size_t(r.y + y) * 512 + r.x + x) * 3; };
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(d[at(a, 0, 0) + size_t(k)], aDiffuse[k]);
        EXPECT_EQ(s[at(a, 0, 0) + size_t(k)], aSpecular[k]);
        EXPECT_EQ(d[at(b, 0, uint32_t(k / 3)) + size_t(k % 3)], bDiffuse[k]);
        EXPECT_EQ(s[at(b, 0, uint32_t(k / 3)) + size_t(k % 3)], bSpecular[k]);
    }
    // Nothing of the region past the edge, and the rest of the tile as it was.
    size_t changed = 0;
    for (size_t i = 0; i < d.size(); ++i)
        changed += d[i] != second[i];
    EXPECT_EQ(changed, 12u);
    EXPECT_FALSE(full.container->IsValid());
    EXPECT_FALSE(a.container->IsValid());
}
