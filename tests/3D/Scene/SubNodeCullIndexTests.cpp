// A long sub-node list drawn through its cull index: from every camera of the table, the sub-nodes
// the index lists and their own box tests keep are those a test of every sub-node keeps, in list
// order, also after sub-nodes and the nodes below them moved, came and went.
#include "Classes/3D/Scene/CameraNode.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "FrustumFixtures.h"
#include "tests/support/LookAt.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

struct IndexCamera {
    const char* name;
    pilVector3D<float> eye;
    pilVector3D<float> target;
};

const IndexCamera kIndexCameras[] = {
    {"above the middle, all in view", {50, 400, 50}, {50, 0, 50}},
    {"in a corner, along the diagonal", {1, 2, 1}, {100, 0, 100}},
    {"in the middle, looking along x", {50, 1, 50}, {200, 1, 50}},
    {"in the middle, looking back along z", {50, 1, 50}, {50, 1, -200}},
    {"outside, facing away", {50, 1, -20}, {50, 1, -300}},
    {"low, looking up", {30, -5, 30}, {31, 100, 32}},
};

class SubNodeCullIndexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A field of 300 cubes on a 100 x 100 plan, every tenth one held a level down and moved
        // there, every 25th node empty (no box).
        std::mt19937 random(71);
        std::uniform_real_distribution<float> at(0, 100);
        owner = ObjectNode::Create();
        for (int i = 0; i < 300; ++i) {
            ObjectNode* n = i % 25 == 0 ? ObjectNode::Create() : ObjectNode::Create(&cube);
            n->SetTransform(pilTransform3D<float>::Translation({at(random), at(random) * 0.02f, at(random)}));
            if (i % 10 == 3) {
                ObjectNode* holder = ObjectNode::Create();
                holder->AddSubNode(n, false);
                n = holder;
            }
            owner->AddSubNode(n, false);
        }
    }
    void TearDown() override { owner->Delete(); }

    void aim(const IndexCamera& c)
    {
        const pilTransform3D<float> view = RigidInverse(lookAtTransform(c.eye, c.target));
        RenderContext::FrustumPlanes(PerspectiveTransform(50, 1.5f, 0.5f, 60) * view, context.frustum);
        context.frustumValid = true;
    }
    // What a test of every sub-node keeps, in list order.
    std::vector<ObjectNode*> everyTested()
    {
        std::vector<ObjectNode*> kept;
        for (ObjectNode* n = owner->GetSubNodes().GetFirst(); n; n = n->GetNext())
            if (!context.IsCulled(n->GetAABB_Recursive()))
                kept.push_back(n);
        return kept;
    }
    std::vector<ObjectNode*> throughIndex()
    {
        std::vector<ObjectNode*> listed, kept;
        owner->CollectSubNodesToDraw(context, listed);
        for (ObjectNode* n : listed)
            if (!context.IsCulled(n->GetAABB_Recursive()))
                kept.push_back(n);
        return kept;
    }
    void expectSameFromEveryCamera(const char* after)
    {
        SCOPED_TRACE(after);
        for (const IndexCamera& c : kIndexCameras) {
            SCOPED_TRACE(c.name);
            aim(c);
            EXPECT_EQ(throughIndex(), everyTested());
        }
    }

    FrustumCube cube;
    ObjectNode* owner = nullptr;
    RenderContext context{0, nullptr, nullptr, nullptr, "SubNodeCullIndexTest", 1};
};

}  // namespace

TEST_F(SubNodeCullIndexTest, ListsWhatATestOfEverySubNodeKeepsAsThePlanChanges)
{
    expectSameFromEveryCamera("as built");
    int seen = 0;
    for (ObjectNode* n = owner->GetSubNodes().GetFirst(); n; n = n->GetNext(), ++seen) {
        if (seen == 40)
            n->SetTransform(pilTransform3D<float>::Translation({95, 0, 95}));  // a sub-node moves
        if (seen == 53)
            // a node below a sub-node moves
            n->GetSubNodes().GetFirst()->SetTransform(pilTransform3D<float>::Translation({2, 0, 2}));
    }
    expectSameFromEveryCamera("after the moves");
    ObjectNode* last = owner->GetSubNodes().GetLast();
    owner->RemoveSubNode(last, false);
    last->Delete();
    ObjectNode* added = ObjectNode::Create(&cube);
    added->SetTransform(pilTransform3D<float>::Translation({50, 0, 55}));
    owner->AddSubNodeBefore(added, owner->GetSubNodes().GetFirst()->GetNext(), false);
    expectSameFromEveryCamera("after a removal and an insertion");
    // An empty node gains a box.
    for (ObjectNode* n = owner->GetSubNodes().GetFirst(); n; n = n->GetNext())
        if (n->GetAABB_Recursive().IsEmpty()) {
            n->AddSubNode(ObjectNode::Create(&cube), false);
            break;
        }
    expectSameFromEveryCamera("after an empty node gained a box");
}
