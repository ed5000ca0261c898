/*
 * Checks how nodes get geometry from a resource, with a test resource shaped as the unit cube. A
 * node made from the resource receives instance data and starts at the resource's transform, and
 * its box flows into the cached box of the parent. The resource lives on the stack and must
 * outlast its nodes, while a counter of live instance data shows that none is left once the root
 * is deleted.
 */
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Classes/3D/Scene/ObjectNodeResource.h"
#include "Classes/3D/Scene/ObjectNodeResourceInstanceData.h"
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

namespace {

int instances = 0;

class UnitCubeData : public ObjectNodeResourceInstanceData {
public:
    explicit UnitCubeData(ObjectNodeResource* r) : resource(r) { ++instances; }
    ~UnitCubeData() override { --instances; }
    ObjectNodeResource* GetResource() const override { return resource; }

private:
    ObjectNodeResource* resource;
};

// A resource whose geometry is the unit cube, placed by its own transform.
class UnitCube : public ObjectNodeResource {
public:
    pilTransform3D<float> GetTransform() const override { return pilTransform3D<float>::Translation({5, 0, 0}); }
    void AddToAABB(AABB& box, const pilTransform3D<float>& t) const override
    {
        // The three low bits of i pick x, y and z, so 0 to 7 visit all eight corners; 5 gives (1,
        // 0, 1).
        for (int i = 0; i < 8; ++i)
            box.Extend(t.TransformPoint({float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1)}));
    }
    ObjectNodeResourceInstanceData* CreateInstanceData(ObjectNode*) override { return new UnitCubeData(this); }
};

}  // namespace

TEST(NodeResources, NodesTakeTheResourcesTransformAndBoxes)
{
    UnitCube cube;
    ObjectNode* root = ObjectNode::Create();
    ObjectNode* a = ObjectNode::Create(&cube);
    ObjectNode* b = ObjectNode::Create(&cube);
    EXPECT_EQ(instances, 2);
    EXPECT_EQ(a->GetTransform().translation.x, 5.0f);
    root->AddSubNode(a, true);
    root->AddSubNode(b, true);
    b->SetPosition({-3, 0, 0});
    // Node a keeps the resource's place and spans 5 to 6 in x, b spans -3 to -2, and together they
    // reach from -3 to 6.
    const AABB box = root->GetAABB_Recursive();
    EXPECT_EQ(box, (AABB{-3, 0, 0, 6, 1, 1}));
    EXPECT_TRUE(root->GetFlags() & ObjectNode::SubtreeAABBValid);
    // Moving a sub-node drops the cached boxes up to the root.
    a->SetPosition({10, 0, 0});
    EXPECT_FALSE(root->GetFlags() & ObjectNode::SubtreeAABBValid);
    EXPECT_EQ(root->GetAABB_Recursive().maxX, 11.0f);
    EXPECT_EQ(root->ComputeAABB_Recursive(), root->GetAABB_Recursive());

    ObjectNodeReadContext none(nullptr);
    AABB parentSpace;
    // The given transform lifts the whole box by 2 in y.
    none.GetAABB(root, pilTransform3D<float>::Translation({0, 2, 0}), parentSpace);
    EXPECT_EQ(parentSpace, (AABB{-3, 2, 0, 11, 3, 1}));

    a->SetInstanceData(nullptr);  // deletes the old instance data
    EXPECT_EQ(instances, 1);
    EXPECT_TRUE(a->GetAABB().IsEmpty());
    EXPECT_EQ(root->GetAABB_Recursive().maxX, -2.0f);  // only b is left with geometry
    root->Delete();
    EXPECT_EQ(instances, 0);
}
