// Invalidating lighting by a frustum: the nodes whose boxes (with their subtrees', in world space)
// meet every plane are marked modified, and nothing below a node found outside one; the same nodes as
// a plain walk that works each node's box out again, on trees deep enough to nest transforms.
#include "Classes/3D/Resources/LightSourceNode.h"
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "FrustumFixtures.h"
#include "SceneTestSupport.h"
#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <atomic>
#include <map>
#include <vector>

namespace {

void frustumAllNodes(ObjectNode* node, std::vector<ObjectNode*>& out)
{
    out.push_back(node);
    for (ObjectNode* n = node->GetSubNodes().GetFirst(); n; n = n->GetNext())
        frustumAllNodes(n, out);
    for (ObjectNode* n = node->GetStencilSubNodes().GetFirst(); n; n = n->GetNext())
        frustumAllNodes(n, out);
}

class LightingFrustum : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene = SceneNode::CreateInstance(nullptr, false, nullptr);
        // The tree is built apart and goes into the scene under its write lock: the scene's own threads
        // insert nodes of their own meanwhile.
        ObjectNode* top = ObjectNode::Create();
        // Three rows along x, each a chain of groups nested eight deep, each group moved 2 along x
        // and holding a cube; a stencil cube under the middle row's fourth group, an empty group at
        // the end of the last row, and the first row turned a quarter about z.
        for (int row = 0; row < 3; ++row) {
            ObjectNode* parent = ObjectNode::Create();
            pilTransform3D<float> place = pilTransform3D<float>::Translation({0, 10.0f * float(row), 0});
            if (row == 0)
                place.xAxis = {0, 1, 0}, place.yAxis = {-1, 0, 0};
            parent->SetTransform(place);
            top->AddSubNode(parent, false);
            rows[row] = parent;
            for (int depth = 0; depth < 8; ++depth) {
                ObjectNode* group = ObjectNode::Create();
                group->SetTransform(pilTransform3D<float>::Translation({2, 0, 0}));
                parent->AddSubNode(group, false);
                group->AddSubNode(ObjectNode::Create(&cube), false);
                if (row == 1 && depth == 3)
                    group->AddStencilSubNode(ObjectNode::Create(&cube), false);
                parent = group;
            }
            if (row == 2)
                parent->AddSubNode(ObjectNode::Create(), false);
        }
        ObjectNodeWriteContext w(scene);
        w.InsertSubNode(scene, top);
    }
    void invalidate(const std::vector<OcclusionPlane>& planes) { scene->InvalidateLightingByFrustum(planes); }
    void TearDown() override { scene->Delete(); }

    fw::LogCapture quiet;  // the scene root made without a document says so
    FrustumCube cube;
    SceneNode* scene = nullptr;
    ObjectNode* rows[3] = {};
};

}  // namespace

TEST_F(LightingFrustum, MarksTheNodesAPlainWalkMarks)
{
    struct Case {
        const char* what;
        std::vector<OcclusionPlane> planes;
    };
    const std::vector<Case> cases = {
        {"no plane", {}},
        {"x > 7: the rows' far ends", {{1, 0, 0, -7}}},
        {"x < 7: the rows' near ends", {{-1, 0, 0, 7}}},
        {"y > 5: the two rows along x and part of the turned one", {{0, 1, 0, -5}}},
        {"y > 25: nothing", {{0, 1, 0, -25}}},
        {"a box about the middle row's middle", {{1, 0, 0, -6}, {-1, 0, 0, 11}, {0, 1, 0, -9}, {0, -1, 0, 12}}},
        {"a slanted plane", {{0.6f, -0.8f, 0, 0}}},
        {"z > 0.5: every cube crosses it", {{0, 0, 1, -0.5f}}},
    };
    // The whole case under the scene's write lock, as the lighting thread walks: the scene's own
    // threads may still be inserting nodes.
    ObjectNodeWriteContext w(scene);
    std::vector<ObjectNode*> all;
    frustumAllNodes(scene, all);
    ASSERT_GT(all.size(), 50u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<ObjectNode*, int> expected;
        frustumReferenceWalk(scene, pilTransform3D<float>::Identity(), c.planes, &expected);
        std::map<ObjectNode*, unsigned int> before;
        for (ObjectNode* n : all)
            before[n] = n->GetModificationCount();
        invalidate(c.planes);
        size_t marked = 0;
        for (ObjectNode* n : all) {
            const unsigned int delta = n->GetModificationCount() - before[n];
            EXPECT_EQ(delta, unsigned(expected.count(n) ? expected[n] : 0));
            marked += delta != 0;
        }
        EXPECT_EQ(marked, expected.size());
    }
}

TEST_F(LightingFrustum, NothingBelowANodeOutsideIsMarked)
{
    // The middle row sits in 10 <= y <= 11: a plane y < 5 leaves it, and all of its nodes, unmarked.
    ObjectNodeWriteContext w(scene);
    ObjectNode* middle = rows[1];
    std::vector<ObjectNode*> row;
    frustumAllNodes(middle, row);
    std::map<ObjectNode*, unsigned int> before;
    for (ObjectNode* n : row)
        before[n] = n->GetModificationCount();
    const unsigned int rootBefore = scene->GetModificationCount();
    invalidate({{0, -1, 0, 5}});
    for (ObjectNode* n : row)
        EXPECT_EQ(n->GetModificationCount(), before[n]);
    EXPECT_GT(scene->GetModificationCount(), rootBefore);  // the first row still meets it
}

namespace {

// A seeded generator of volumes: one to four planes of any direction, placed through a point of
// the scene's extent so that most cut it.
class FrustumVolumeSource {
public:
    explicit FrustumVolumeSource(uint32_t seed) : state(seed) {}
    std::vector<OcclusionPlane> next(float extent)
    {
        std::vector<OcclusionPlane> planes(1 + next32() % 4);
        for (OcclusionPlane& p : planes) {
            float nx = unit(), ny = unit(), nz = 0.3f * unit();
            const float l = std::sqrt(nx * nx + ny * ny + nz * nz);
            if (l < 1e-3f)
                nx = 1, ny = 0, nz = 0;
            else
                nx /= l, ny /= l, nz /= l;
            const float px = 0.5f * (unit() + 1) * extent, py = 0.5f * (unit() + 1) * extent;
            p = {nx, ny, nz, -(nx * px + ny * py)};
        }
        return planes;
    }

private:
    uint32_t next32()
    {
        state ^= state << 13, state ^= state >> 17, state ^= state << 5;
        return state;
    }
    float unit() { return float(next32() % 20001) / 10000.0f - 1; }
    uint32_t state;
};

// The nodes a batch should mark: those a plain walk marks for any of its volumes.
std::map<ObjectNode*, int> frustumReferenceUnion(SceneNode* scene, const std::vector<std::vector<OcclusionPlane>>& volumes)
{
    std::map<ObjectNode*, int> all;
    for (const std::vector<OcclusionPlane>& planes : volumes) {
        std::map<ObjectNode*, int> one;
        frustumReferenceWalk(scene, pilTransform3D<float>::Identity(), planes, &one);
        for (const auto& [node, count] : one)
            all[node] += count;
    }
    return all;
}

// Each node the union holds raised by exactly one, every other node left as it was.
void frustumExpectUnionMarkedOnce(const std::vector<ObjectNode*>& all, const std::map<ObjectNode*, unsigned int>& before,
                                  const std::map<ObjectNode*, int>& expected)
{
    for (ObjectNode* n : all) {
        const unsigned int delta = n->GetModificationCount() - before.at(n);
        EXPECT_EQ(delta, expected.count(n) ? 1u : 0u) << "node " << n;
    }
}

std::map<ObjectNode*, unsigned int> frustumCounts(const std::vector<ObjectNode*>& all)
{
    std::map<ObjectNode*, unsigned int> counts;
    for (ObjectNode* n : all)
        counts[n] = n->GetModificationCount();
    return counts;
}

// A 24 x 24 grid of cubes 3 apart, in rows of groups, every fourth cube nested a level deeper
// and every seventh row holding a stencil cube: deep enough that the batch's index has many
// levels.
ObjectNode* frustumGridTree(FrustumCube* cube)
{
    ObjectNode* top = ObjectNode::Create();
    for (int row = 0; row < 24; ++row) {
        ObjectNode* group = ObjectNode::Create();
        group->SetTransform(pilTransform3D<float>::Translation({0, 3.0f * float(row), 0}));
        top->AddSubNode(group, false);
        for (int col = 0; col < 24; ++col) {
            ObjectNode* holder = ObjectNode::Create();
            holder->SetTransform(pilTransform3D<float>::Translation({3.0f * float(col), 0, 0}));
            group->AddSubNode(holder, false);
            ObjectNode* leaf = ObjectNode::Create(cube);
            if (col % 4 == 0) {
                ObjectNode* inner = ObjectNode::Create();
                inner->SetTransform(pilTransform3D<float>::Translation({0.5f, 0.5f, 0}));
                holder->AddSubNode(inner, false);
                inner->AddSubNode(leaf, false);
            } else {
                holder->AddSubNode(leaf, false);
            }
        }
        if (row % 7 == 0)
            group->AddStencilSubNode(ObjectNode::Create(cube), false);
    }
    return top;
}

}  // namespace

// Many volumes at once mark each node once, and exactly the nodes that one walk per volume marks:
// on the rows of nested groups and on a grid wide enough for the batch's index to prune, and with
// the volumes shared out over the pool's workers.
TEST_F(LightingFrustum, ABatchMarksEveryNodeAnyOfItsVolumesMeetsOnce)
{
    {
        ObjectNodeWriteContext w(scene);
        ObjectNode* grid = frustumGridTree(&cube);
        grid->SetTransform(pilTransform3D<float>::Translation({40, 0, 0}));
        w.InsertSubNode(scene, grid);
    }
    ObjectNodeWriteContext w(scene);
    std::vector<ObjectNode*> all;
    frustumAllNodes(scene, all);
    ASSERT_GT(all.size(), 1300u);
    FrustumVolumeSource source(71);
    // 600: shared out over the pool's workers.
    for (int size : {1, 2, 5, 17, 60, 600}) {
        SCOPED_TRACE(testing::Message() << size << " volumes");
        std::vector<std::vector<OcclusionPlane>> volumes;
        for (int i = 0; i < size; ++i)
            volumes.push_back(source.next(112));
        const std::map<ObjectNode*, int> expected = frustumReferenceUnion(scene, volumes);
        const auto before = frustumCounts(all);
        scene->InvalidateLightingByFrustums(volumes);
        frustumExpectUnionMarkedOnce(all, before, expected);
        // Not every node, nor none: the volumes cut the scene.
        EXPECT_GT(expected.size(), 0u);
        EXPECT_LT(expected.size(), all.size());
    }
    // A batch with a volume that meets nothing, one that meets everything and a repeated one.
    const std::vector<std::vector<OcclusionPlane>> edges = {
        {{0, 1, 0, -1000}}, {}, {{1, 0, 0, -50}}, {{1, 0, 0, -50}}};
    const std::map<ObjectNode*, int> expected = frustumReferenceUnion(scene, edges);
    const auto before = frustumCounts(all);
    scene->InvalidateLightingByFrustums(edges);
    frustumExpectUnionMarkedOnce(all, before, expected);
}

// The walk's boxes are kept between calls and follow the scene: after a sub-node of the root
// moves, a node deep below one moves, nodes appear under the root and below it, a sub-node of the
// root goes and another takes its place (perhaps at its address) and a stencil sub-node of the
// root appears, every call marks what a plain walk marks.
TEST_F(LightingFrustum, TheKeptBoxesFollowNodesThatMoveAppearAndGo)
{
    auto translation = [](float x, float y) { return pilTransform3D<float>::Translation({x, y, 0}); };
    // A group with a cube one level down, lifted 2.
    auto group = [&](float x) {
        ObjectNode* g = ObjectNode::Create();
        g->SetTransform(translation(x, 0));
        ObjectNode* inner = ObjectNode::Create();
        inner->SetTransform(translation(0, 2));
        inner->AddSubNode(ObjectNode::Create(&cube), false);
        g->AddSubNode(inner, false);
        return g;
    };
    std::vector<ObjectNode*> groups;
    {
        ObjectNodeWriteContext w(scene);
        for (int i = 0; i < 4; ++i) {
            groups.push_back(group(40 + 10.0f * float(i)));
            w.InsertSubNode(scene, groups.back());
        }
    }
    const std::vector<std::vector<OcclusionPlane>> volumes = {
        {{1, 0, 0, -45}}, {{-1, 0, 0, 45}}, {{0, 1, 0, -1.5f}}, {{1, 0, 0, -55}, {-1, 0, 0, 65}}, {{0, -1, 0, -4}}};
    auto check = [&](const char* what) {
        SCOPED_TRACE(what);
        ObjectNodeWriteContext w(scene);
        std::vector<ObjectNode*> all;
        frustumAllNodes(scene, all);
        for (const std::vector<OcclusionPlane>& planes : volumes) {
            std::map<ObjectNode*, int> expected;
            frustumReferenceWalk(scene, pilTransform3D<float>::Identity(), planes, &expected);
            const auto before = frustumCounts(all);
            invalidate(planes);
            for (ObjectNode* n : all)
                EXPECT_EQ(n->GetModificationCount() - before.at(n), unsigned(expected.count(n) ? expected[n] : 0))
                    << "node " << n << ", volume " << (&planes - volumes.data());
        }
    };
    check("the first walk");
    check("nothing changed");
    ObjectNodeWriteContext(scene).SetTransform(groups[0], translation(60, 0));
    check("a sub-node of the root moved");
    ObjectNodeWriteContext(scene).SetTransform(groups[1]->GetSubNodes().GetFirst(), translation(0, -6));
    check("a node below one moved");
    ObjectNodeWriteContext(scene).InsertSubNode(scene, group(48));
    check("a sub-node of the root appeared");
    {
        ObjectNode* cubeNode = ObjectNode::Create(&cube);
        cubeNode->SetTransform(translation(0, -8));
        ObjectNodeWriteContext(scene).InsertSubNode(groups[2]->GetSubNodes().GetFirst(), cubeNode);
    }
    check("a node below one appeared");
    {
        ObjectNodeWriteContext w(scene);
        w.RemoveSubNode(scene, groups[3]);
        groups[3]->Delete();
        groups[3] = group(44);
        w.InsertSubNode(scene, groups[3]);
    }
    check("a sub-node of the root went and another came");
    {
        ObjectNode* stencil = ObjectNode::Create(&cube);
        stencil->SetTransform(translation(46, -8));
        ObjectNodeWriteContext(scene).InsertStencilSubNode(scene, stencil);
    }
    check("a stencil sub-node of the root appeared");
    ObjectNodeWriteContext(scene).SetTransform(rows[1], translation(50, 0));
    check("a row below the first sub-node moved");
}

// Box messages for two lights, posted while lighting is locked, reach the nodes a plain walk of
// each light's shadow volume reaches once the lock goes: the lighting thread marks them together.
TEST_F(LightingFrustum, BoxMessagesMarkTheNodesOfEveryLightsShadowVolume)
{
    OmniLightSourceNode* lights[2] = {OmniLightSourceNode::Create({1, 1, 1}, 1.0f),
                                      OmniLightSourceNode::Create({1, 1, 1}, 1.0f)};
    lights[0]->SetTransform(pilTransform3D<float>::Translation({45, 30, 3}));
    lights[1]->SetTransform(pilTransform3D<float>::Translation({100, 70, 2}));
    {
        ObjectNodeWriteContext w(scene);
        ObjectNode* grid = frustumGridTree(&cube);
        grid->SetTransform(pilTransform3D<float>::Translation({40, 0, 0}));
        w.InsertSubNode(scene, grid);
        w.InsertSubNode(scene, lights[0]);
        w.InsertSubNode(scene, lights[1]);
    }
    // Until what the insertions posted is applied.
    auto settled = [&] {
        return fw::RunLoop::main().runFor(5, [&] { return scene->GetLightingMessageCount() == 0; });
    };
    ASSERT_TRUE(settled());
    const std::vector<AABB> boxes = {{60, 20, 0, 64, 24, 1}, {90, 40, 0, 93, 45, 1}, {41, 60, 0, 44, 62, 1}};
    std::vector<std::vector<OcclusionPlane>> volumes;
    std::vector<ObjectNode*> all;
    std::map<ObjectNode*, unsigned int> before;
    {
        ObjectNodeWriteContext w(scene);
        frustumAllNodes(scene, all);
        before = frustumCounts(all);
        for (const AABB& box : boxes)
            for (OmniLightSourceNode* light : lights) {
                std::vector<OcclusionPlane> planes;
                ASSERT_TRUE(GetOcclusionPlanesFromPoint(box, light->GetLightPosition(), planes));
                volumes.push_back(planes);
            }
    }
    scene->LockLightingUpdates();
    for (const AABB& box : boxes)
        scene->InvalidateLightingForAABB(box, -1);
    EXPECT_EQ(scene->GetLightingMessageCount(), int(boxes.size()));
    scene->UnlockLightingUpdates();
    ASSERT_TRUE(settled());
    ObjectNodeWriteContext w(scene);
    const std::map<ObjectNode*, int> expected = frustumReferenceUnion(scene, volumes);
    for (ObjectNode* n : all) {
        const bool raised = n->GetModificationCount() != before.at(n);
        EXPECT_EQ(raised, expected.count(n) != 0) << "node " << n;
    }
    EXPECT_GT(expected.size(), 10u);
}

namespace {
// Posted behind other lighting messages: once applied, those before it are too.
class LightingSentinel : public SceneMessage {
public:
    explicit LightingSentinel(std::atomic<bool>& applied) : applied(applied) {}
    ObjectNode* GetTargetNode() const override { return nullptr; }
    QString GetTypeString() const override { return "Sentinel"; }
    void Apply(SceneNode*) override { applied = true; }
    void ApplyToRemovedTarget(SceneNode*) override {}
    void PostTo(SceneNode* scene) override { scene->PostLightingMessage(this); }

private:
    std::atomic<bool>& applied;
};

bool lightingMessagesApplied(SceneNode* scene)
{
    std::atomic<bool> applied{false};
    (new LightingSentinel(applied))->PostTo(scene);
    return fw::RunLoop::main().runFor(10, [&] { return applied.load(); });
}
}  // namespace

// A camera moved by the view thread: with a light of its own in a scene that bakes, the nodes of
// the rooms that light reaches go stale and those of other rooms keep their maps; a camera
// without a light, or a scene that does not bake, marks nothing and counts no invalidation, and
// a scene that starts baking after its light moved bakes everything again.
TEST(CameraMoveLighting, MarksEverythingOnlyWhereTheSceneBakes)
{
    struct Case {
        const char* what;
        bool cameraLight;
        int lightingMode;
        bool bakeAfterMove;
        bool roomMarked, apartMarked;
    };
    const Case cases[] = {
        {"camera light, baking", true, 2, false, true, true},
        {"no camera light, baking", false, 2, false, false, false},
        {"camera light, live lights", true, 1, false, false, false},
        {"camera light, baking after the move", true, 1, true, true, true},
    };
    fw::LogCapture quiet;
    FrustumCube cube;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneNode* scene = SceneNode::CreateInstance(nullptr, c.cameraLight, nullptr);
        ObjectNode* inCameraRoom = ObjectNode::Create(&cube);  // the scene root's room, 0
        ObjectNode* apart = ObjectNode::Create(&cube);
        apart->SetProperty(QString("roomId"), 7);
        {
            ObjectNodeWriteContext w(scene);
            w.InsertSubNode(scene, inCameraRoom);
            w.InsertSubNode(scene, apart);
        }
        scene->SetProperty(QString("lightingMode"), c.lightingMode);
        // Until the camera's insertion (which, with its light, invalidates everything) is applied,
        // then what it posted is done.
        ASSERT_TRUE(fw::RunLoop::main().runFor(10, [&] {
            return scene->AreModificationsApplied() && scene->GetLightingLockCount() == 0;
        }));
        ASSERT_TRUE(lightingMessagesApplied(scene));
        const unsigned int nearBefore = inCameraRoom->GetModificationCount();
        const unsigned int apartBefore = apart->GetModificationCount();
        const unsigned int invalidations = scene->GetInvalidationCount();
        scene->SetCameraTransform(pilTransform3D<float>::Translation({0, 160, 500}));
        scene->SetCameraTransform(pilTransform3D<float>::Translation({300, 160, 500}));
        const bool moved = fw::RunLoop::main().runFor(5, [&] {
            ObjectNodeReadContext r(scene);
            ObjectNode* camera = scene->GetActiveCamera();
            const bool there = camera && camera->GetTransform().translation.x == 300;
            r.Clear();
            return there;
        });
        ASSERT_TRUE(moved);
        // The view thread posts after it moved the camera: until its message is applied.
        ASSERT_TRUE(fw::RunLoop::main().runFor(5, [&] { return scene->AreAllMessagesApplied(); }))
            << "the camera messages were still being applied after 5 s";
        if (c.bakeAfterMove)
            scene->SetProperty(QString("lightingMode"), 2);
        ASSERT_TRUE(lightingMessagesApplied(scene));
        EXPECT_EQ(inCameraRoom->GetModificationCount() != nearBefore, c.roomMarked);
        EXPECT_EQ(apart->GetModificationCount() != apartBefore, c.apartMarked);
        if (!c.roomMarked) {
            EXPECT_EQ(scene->GetInvalidationCount(), invalidations + 1);  // the sentinel alone
        }
        scene->Delete();
    }
}
