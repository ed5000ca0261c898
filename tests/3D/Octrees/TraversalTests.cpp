#include "Classes/3D/Scene/Octrees/GenericOctree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <vector>

namespace {

// An octree kind whose octants hold a number of anonymous items.
class CountOctree : public GenericOctree {
public:
    int items = 0;
    int GetItemCount() const override { return items; }
    void LogRender2D(int) const override {}
    void ClearContent() override { items = 0; }
    GenericOctree* CreateChild(const AABB& b, int d, int i, GenericOctree* root) override
    {
        auto* c = new (root->GetOctantPool()->Alloc()) CountOctree;
        c->InitChild(this, b, d, i, 0, 0);
        return c;
    }
};

struct Tree {
    CountOctree root;
    std::vector<CountOctree*> leaves;
    // A full tree of the given depth over [0, 8]^3; one item in every leaf.
    explicit Tree(int levels)
    {
        root.SetOctantPool(new MemoryPool<CountOctree>);
        root.SetBounds({0, 0, 0, 8, 8, 8});
        split(&root, levels);
    }
    ~Tree() { GenericOctree::FreeSubtree(&root); }
    void split(CountOctree* o, int levels)
    {
        if (levels == 0) {
            o->items = 1;
            leaves.push_back(o);
            return;
        }
        for (int i = 0; i < 8; ++i)
            split(static_cast<CountOctree*>(o->EnsureChild(i)), levels - 1);
    }
};

class Recorder : public GenericOctree::Visitor {
public:
    std::vector<GenericOctree*> visited;
    size_t stopAt = std::numeric_limits<size_t>::max();
    bool Visit(GenericOctree& o, const Ray&) override
    {
        visited.push_back(&o);
        return visited.size() == stopAt;
    }
};

// Where the half-line enters and leaves a box (enter > leave: missed).
void slab(const Ray& r, const AABB& b, float& enter, float& leave)
{
    const float o[3] = {r.origin.x, r.origin.y, r.origin.z}, d[3] = {r.direction.x, r.direction.y, r.direction.z};
    const float lo[3] = {b.minX, b.minY, b.minZ}, hi[3] = {b.maxX, b.maxY, b.maxZ};
    enter = 0, leave = std::numeric_limits<float>::infinity();
    for (int a = 0; a < 3; ++a) {
        if (d[a] == 0) {
            if (o[a] < lo[a] || o[a] > hi[a])
                enter = 1, leave = 0;
            continue;
        }
        float t0 = (lo[a] - o[a]) / d[a], t1 = (hi[a] - o[a]) / d[a];
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0), leave = std::min(leave, t1);
    }
}

// The walk shows exactly the leaves the ray passes through (grazed ones may go either way),
// in the order the ray enters them.
void expectWalkMatchesScan(Tree& tree, const Ray& ray)
{
    Recorder rec;
    ASSERT_TRUE(GenericOctree::Traverse(&tree.root, ray, rec));
    std::vector<std::pair<float, GenericOctree*>> expected;
    std::set<GenericOctree*> grazed;
    for (CountOctree* leaf : tree.leaves) {
        float enter, leave;
        slab(ray, leaf->GetBounds(), enter, leave);
        if (leave - enter > 1e-3f)
            expected.push_back({enter, leaf});
        else if (leave - enter > -1e-3f)
            grazed.insert(leaf);
    }
    std::sort(expected.begin(), expected.end(), [](auto& x, auto& y) { return x.first < y.first; });
    std::vector<GenericOctree*> walked;
    for (GenericOctree* o : rec.visited)
        if (!grazed.count(o))
            walked.push_back(o);
    ASSERT_EQ(walked.size(), expected.size());
    float lastEnter = -1;
    for (size_t i = 0; i < walked.size(); ++i) {
        auto it = std::find_if(expected.begin(), expected.end(), [&](auto& e) { return e.second == walked[i]; });
        ASSERT_NE(it, expected.end()) << "visited a leaf the ray does not pass";
        EXPECT_GE(it->first, lastEnter - 1e-3f) << "out of front-to-back order at " << i;
        lastEnter = it->first;
    }
}

}  // namespace

TEST(OctreeWalk, RandomRaysVisitThePassedLeavesFrontToBack)
{
    Tree tree(2);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> at(-4, 12), inside(0.1f, 7.9f);
    std::normal_distribution<float> dir(0, 1);
    for (int i = 0; i < 2000; ++i) {
        const bool startInside = i % 3 == 0;
        const pilVector3D<float> o = startInside ? pilVector3D<float>{inside(rng), inside(rng), inside(rng)}
                                                 : pilVector3D<float>{at(rng), at(rng), at(rng)};
        const Ray ray(o, {dir(rng), dir(rng), dir(rng)});
        SCOPED_TRACE(i);
        expectWalkMatchesScan(tree, ray);
    }
}

TEST(OctreeWalk, RaysWithZeroDirectionComponents)
{
    Tree tree(2);
    const struct {
        pilVector3D<float> origin, direction;
        size_t leaves;  // along one axis: how many leaves of 2 it crosses; 0 when not counted
    } cases[] = {
        {{-1, 3, 5}, {1, 0, 0}, 4},     {{9, 1, 7}, {-1, 0, 0}, 4},     {{3, -2, 6.5f}, {0, 1, 0}, 4},
        {{2.5f, 5, 9}, {0, 0, -1}, 4},  {{-1, 6.5f, -1}, {1, 0, 1}, 0}, {{5, 9, 1.5f}, {-1, -2, 0}, 0},
        {{3.3f, 4.4f, 5.5f}, {0, 0, 1}, 2}, {{7.5f, 0.5f, 2}, {0, 1, -1}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.origin.x << "," << c.origin.y << "," << c.origin.z);
        const Ray ray(c.origin, c.direction);
        expectWalkMatchesScan(tree, ray);
        if (c.leaves) {
            Recorder rec;
            GenericOctree::Traverse(&tree.root, ray, rec);
            EXPECT_EQ(rec.visited.size(), c.leaves);
        }
    }
}

TEST(OctreeWalk, MissingRootAndStopping)
{
    Tree tree(1);
    Recorder rec;
    EXPECT_TRUE(GenericOctree::Traverse(&tree.root, Ray({-1, -1, -1}, {-1, 0, 0}), rec));
    EXPECT_TRUE(GenericOctree::Traverse(&tree.root, Ray({-1, 20, -1}, {1, 0, 1}), rec));
    EXPECT_TRUE(rec.visited.empty());

    // A diagonal ray through the root passes child 0 then child 7; stopping at the first ends it.
    rec.stopAt = 1;
    EXPECT_FALSE(GenericOctree::Traverse(&tree.root, Ray({-1, -1, -1}, {1, 1, 1}), rec));
    ASSERT_EQ(rec.visited.size(), 1u);
    EXPECT_EQ(rec.visited[0], tree.root.GetChild(0));
}

TEST(OctreeWalk, InnerItemsComeFirstAndEmptyOrMissingOctantsAreSkipped)
{
    Tree tree(1);
    tree.root.items = 3;
    auto* empty = static_cast<CountOctree*>(tree.root.GetChild(4));
    empty->items = 0;
    GenericOctree* gone = tree.root.GetChild(6);
    GenericOctree::FreeOctant(&tree.root, gone);
    tree.root.SetChild(6, nullptr);
    // Along x at y, z in the lower halves: children 0 then 4; at y upper: 2 then 6.
    Recorder low, high;
    GenericOctree::Traverse(&tree.root, Ray({-1, 1, 1}, {1, 0, 0}), low);
    GenericOctree::Traverse(&tree.root, Ray({-1, 6, 1}, {1, 0, 0}), high);
    EXPECT_EQ(low.visited, (std::vector<GenericOctree*>{&tree.root, tree.root.GetChild(0)}));
    EXPECT_EQ(high.visited, (std::vector<GenericOctree*>{&tree.root, tree.root.GetChild(2)}));
    // The ray back the other way meets the same octants in reverse.
    Recorder back;
    GenericOctree::Traverse(&tree.root, Ray({9, 1, 7}, {-1, 0, 0}), back);
    EXPECT_EQ(back.visited, (std::vector<GenericOctree*>{&tree.root, tree.root.GetChild(5), tree.root.GetChild(1)}));
}

// A reach leaves out exactly the leaves the ray enters beyond it: the leaves before it come in
// the same order as without one, and a leaf entered within rounding of the reach may go either way.
TEST(OctreeWalk, AReachEndsTheWalkWhereTheRayEntersBeyondIt)
{
    Tree tree(3);
    // Items above the leaves too, and an empty slot: a short ray inside one octant starts there.
    tree.root.items = 2;
    static_cast<CountOctree*>(tree.root.GetChild(3))->items = 1;
    GenericOctree* gone = tree.root.GetChild(5);
    GenericOctree::FreeSubtree(gone);
    GenericOctree::FreeOctant(&tree.root, gone);
    tree.root.SetChild(5, nullptr);
    tree.leaves.clear();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> inside(0.1f, 7.9f), reachOf(0, 14);
    std::normal_distribution<float> dir(0, 1);
    size_t leftOut = 0;
    for (int i = 0; i < 2000; ++i) {
        const Ray ray({inside(rng), inside(rng), inside(rng)}, {dir(rng), dir(rng), dir(rng)});
        const float reach = reachOf(rng);
        SCOPED_TRACE(testing::Message() << i << " reach " << reach);
        Recorder all, bounded;
        GenericOctree::Traverse(&tree.root, ray, all);
        GenericOctree::Traverse(&tree.root, ray, bounded, reach);
        std::vector<GenericOctree*> expected, either;
        for (GenericOctree* o : all.visited) {
            float enter, leave;
            slab(ray, o->GetBounds(), enter, leave);
            if (enter < reach - 1e-3f)
                expected.push_back(o);
            else if (enter <= reach + 1e-2f)
                either.push_back(o);
        }
        ASSERT_GE(bounded.visited.size(), expected.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), bounded.visited.begin()));
        for (size_t k = expected.size(); k < bounded.visited.size(); ++k)
            EXPECT_NE(std::find(either.begin(), either.end(), bounded.visited[k]), either.end()) << k;
        leftOut += all.visited.size() - bounded.visited.size();
    }
    EXPECT_GT(leftOut, 1000u);  // the reaches do cut walks short
}

TEST(OctreeWalk, ReachesAtTheEdges)
{
    Tree tree(1);
    // Along x through children 0 and 4 (the boundary at x = 4, the root's faces at 0 and 8).
    const Ray ray({1, 1, 1}, {1, 0, 0});
    const struct {
        float reach;
        size_t leaves;
    } cases[] = {
        {0, 1},  {2.9f, 1}, {3.0f, 2},  {5, 2}, {100, 2}, {std::numeric_limits<float>::infinity(), 2},
        // No reach that is not a number: the walk is not bounded.
        {std::numeric_limits<float>::quiet_NaN(), 2},
        // A reach before the origin: the octant the ray starts in is still entered at 0 or before.
        {-0.5f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reach);
        Recorder rec;
        EXPECT_TRUE(GenericOctree::Traverse(&tree.root, ray, rec, c.reach));
        EXPECT_EQ(rec.visited.size(), c.leaves);
    }
    // From outside the root: a reach short of the root's face visits nothing.
    Recorder outside;
    GenericOctree::Traverse(&tree.root, Ray({-3, 1, 1}, {1, 0, 0}), outside, 2.5f);
    EXPECT_TRUE(outside.visited.empty());
}

TEST(OctreeStructure, ChildBoxesCutAtTheCentreAndTeardownReturnsThePool)
{
    Tree tree(1);
    EXPECT_EQ(tree.root.ChildBounds(0), (AABB{0, 0, 0, 4, 4, 4}));
    EXPECT_EQ(tree.root.ChildBounds(5), (AABB{4, 0, 4, 8, 4, 8}));
    EXPECT_EQ(tree.root.GetChild(6)->GetBounds(), (AABB{4, 4, 0, 8, 8, 4}));
    EXPECT_EQ(tree.root.GetChild(3)->GetDepth(), 1);
    EXPECT_EQ(tree.root.GetChild(3)->GetIndex(), 3);
    EXPECT_FLOAT_EQ(tree.root.GetRadiusSquared(), 48);
    auto* pool = static_cast<MemoryPool<CountOctree>*>(tree.root.GetOctantPool());
    EXPECT_EQ(pool->BlockCount(), 1);
    tree.root.items = 5;
    GenericOctree::FreeSubtree(&tree.root);
    EXPECT_EQ(tree.root.items, 0);  // the octant's own content goes too
    EXPECT_FALSE(tree.root.HasChildren());
    EXPECT_EQ(pool->BlockCount(), 0);
}

TEST(OctreeStructure, CopyTreeMirrorsTheSourceShape)
{
    Tree source(2);
    GenericOctree::FreeSubtree(source.root.GetChild(7));
    CountOctree target;
    target.SetOctantPool(new MemoryPool<CountOctree>);
    target.EnsureChild(7)->EnsureChild(0);  // a slot the source fills differently
    target.EnsureChild(2);
    GenericOctree::FreeSubtree(target.GetChild(2));
    GenericOctree::FreeOctant(&target, target.GetChild(2));
    target.SetChild(2, nullptr);
    GenericOctree::CopyTree(source.root, target, &target);
    for (int i = 0; i < 8; ++i) {
        ASSERT_NE(target.GetChild(i), nullptr);
        EXPECT_EQ(target.GetChild(i)->GetBounds(), source.root.GetChild(i)->GetBounds());
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(target.GetChild(i)->GetChild(k) != nullptr, source.root.GetChild(i)->GetChild(k) != nullptr);
    }
    GenericOctree::FreeSubtree(&target);
}
