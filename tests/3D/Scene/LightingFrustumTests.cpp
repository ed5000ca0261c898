// Invalidating lighting by a frustum: the nodes whose boxes (with their subtrees', in world space)
// meet every plane are marked modified, and nothing below a node found outside one; the same nodes as
// a plain walk that works each node's box out again, on trees deep enough to nest transforms.
#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "FrustumFixtures.h"
#include "SceneTestSupport.h"
#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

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
