// A composite item of the shipped library in the scene: below its furniture container, one
// composite container per front cell, each holding that cell's model at the cell's place on the
// item's front; a reload leaves exactly the new fronts.
#include "TwoStoreyFlatFixture.h"

#include "Classes/3D/Containers/FurnitureContainer.h"
#include "Classes/Model/Composite.h"
#include "Classes/Transactions/SFMarker.h"

namespace {
class CompositeFixture : public WallSceneFixture {
protected:
    void SetUp() override
    {
        WallSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        buildFlat();
        {
            AccessorFloor a(floor, AccessorReason::EditCommand, true);
            wardrobe = static_cast<Furniture*>(FloorItemFactory::createFurnitureWithIncompletePath(
                "Models:Bedroom/Wardrobe_Fronts.xml", nullptr, "Wardrobe", {60, 40}, nullptr, false, false, nullptr,
                nullptr, a));
        }
        settle();
    }
    FurnitureContainer* container() const
    {
        return dynamic_cast<FurnitureContainer*>(static_cast<ObjectNode*>(wardrobe->rootContainer()));
    }

    LibraryColourTable library;
    fw::Seam<IMaterialTable>::Scope libraryScope{&library};
    Furniture* wardrobe = nullptr;
};
}  // namespace

TEST_F(CompositeFixture, ACompositeShowsEachFrontOfItsCellsBesideItsCarcass)
{
    ASSERT_TRUE(wardrobe);
    ASSERT_TRUE(wardrobe->isComposite());
    FurnitureContainer* c = container();
    ASSERT_TRUE(c);
    MutableComposite* composite = wardrobe->getComposite();
    ASSERT_TRUE(composite);
    const std::vector<MutableCompositeElement*> leaves = composite->leaves();
    ASSERT_EQ(leaves.size(), 2u);
    const std::vector<ObjectNode*> fronts = c->CompositeContainers();
    ASSERT_EQ(fronts.size(), 2u);
    const float width = wardrobe->floatForPropertyKey("width"), depth = wardrobe->floatForPropertyKey("depth");
    const float height = wardrobe->floatForPropertyKey("height");
    const fw::Point o = wardrobe->origin();
    for (size_t i = 0; i < fronts.size(); ++i) {
        SCOPED_TRACE(i);
        auto* front = dynamic_cast<CompositeContainer*>(fronts[i]);
        ASSERT_TRUE(front);
        EXPECT_EQ(front->GetParent(), c);
        EXPECT_EQ(front->GetSceneNode(), graph);
        EXPECT_TRUE(front->IsObjectRoot());
        EXPECT_EQ(front->GetSelectable(), wardrobe);
        EXPECT_EQ(front->GetCompositeElementUnique(), leaves[i]->unique());
        EXPECT_EQ(c->FetchCompositeElement(front), leaves[i]);
        EXPECT_EQ(c->FetchCompositeContainer(leaves[i]), front);
        EXPECT_GT(meshCount(front), 0);
        // Each front covers its half of the item's front face, full height.
        const AABB box = front->GetAABB_Recursive();
        const double left = o.x + (i == 0 ? 0 : width / 2), right = left + width / 2;
        EXPECT_NEAR(box.minX, left, 1.0);
        EXPECT_NEAR(box.maxX, right, 1.0);
        EXPECT_NEAR(box.minY, 0, 0.5);
        EXPECT_NEAR(box.maxY, height, 0.5);
        EXPECT_NEAR(box.maxZ, o.y + depth, 1.5);
        EXPECT_GT(box.minZ, o.y + depth - 3);
    }
    // The panel door and the mirror door are their own models.
    EXPECT_NE(meshCount(fronts[0]), 0);
    pilMutableArray<ObjectNode*> mirror;
    fronts[1]->GetMaterialNodesByName("Mirror", mirror);
    EXPECT_EQ(mirror.GetCount(), 1);
    // A node that is not one of its fronts maps to no element, without a log.
    EXPECT_EQ(c->FetchCompositeElement(c), nullptr);
}

TEST_F(CompositeFixture, AReloadLeavesExactlyTheNewFronts)
{
    FurnitureContainer* c = container();
    ASSERT_TRUE(c);
    const std::vector<ObjectNode*> before = c->CompositeContainers();
    for (int i = 0; i < 2; ++i) {
        {
            AccessorFloor a(floor, AccessorReason::EditCommand, true);
            a.GetSFMarker()->AddReloadModel(wardrobe, false);
        }
        settle();
    }
    ASSERT_EQ(container(), c);
    const std::vector<ObjectNode*> after = c->CompositeContainers();
    ASSERT_EQ(after.size(), 2u);
    int below = 0;
    for (ObjectNode* n = c->GetSubNodes().GetFirst(); n; n = n->GetNext())
        below += dynamic_cast<CompositeContainer*>(n) != nullptr;
    EXPECT_EQ(below, 2);
    for (ObjectNode* n : after)
        EXPECT_EQ(n->GetParent(), c);
}
