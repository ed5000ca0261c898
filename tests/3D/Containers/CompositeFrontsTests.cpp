// A composite item of the shipped library in the scene: below its furniture container, one
// composite container per front cell, each holding that cell's model at the cell's place on the
// item's front; a reload leaves exactly the new fronts.
#include "TwoStoreyFlatFixture.h"

#include "Classes/3D/Containers/FurnitureContainer.h"
#include "Classes/3D/Resources/FramebufferObject.h"
#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/NodeImage.h"
#include "Classes/Model/Composite.h"
#include "Classes/Transactions/SFMarker.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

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

namespace {
bool isMagenta(QRgb p) { return qAlpha(p) > 0 && qRed(p) > qGreen(p) + 60 && qBlue(p) > qGreen(p) + 60; }

// The magenta pixels, and the pixels that differ from the plain picture but are not magenta.
std::pair<int, int> magentaAndOtherChanges(const QImage& image, const QImage& plain)
{
    std::pair<int, int> count{0, 0};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (isMagenta(p))
                ++count.first;
            else if (p != plain.pixel(x, y))
                ++count.second;
        }
    return count;
}
}  // namespace

TEST_F(CompositeFixture, AMaterialGivenForOneElementShowsOnThatFrontOnly)
{
    FurnitureContainer* c = container();
    ASSERT_TRUE(c);
    const std::vector<ObjectNode*> fronts = c->CompositeContainers();
    ASSERT_EQ(fronts.size(), 2u);
    const QString name = firstMaterialName(fronts[0]);
    ASSERT_FALSE(name.isEmpty());
    library.define("override", 1.0f, 0.0f, 1.0f);
    const SmartPointer<Material> magenta = library.MaterialOf(library.config("override"));
    std::unique_ptr<FramebufferObject> target(FramebufferObject::Create(160, 120, false, false, false));
    ASSERT_TRUE(target);
    // Seen from in front (the fronts face +z).
    auto picture = [&](const QString& element) {
        std::vector<MaterialDescriptor> overrides{MaterialDescriptor(name, magenta, element)};
        NodeImageRequest request;
        request.viewDirection = {0, 0, 1};
        request.highlightInfos = element.isNull() ? nullptr : &overrides;
        return ObjectNode::GetImage(c, request, *target);
    };
    const auto* first = dynamic_cast<CompositeContainer*>(fronts[0]);
    const auto* second = dynamic_cast<CompositeContainer*>(fronts[1]);
    ASSERT_TRUE(first && second);
    const QImage plain = picture(QString());
    const QImage overridden = picture(first->GetCompositeElementUnique());
    overridden.save(QDir(QCoreApplication::applicationDirPath()).filePath("composite_front_override.png"));
    EXPECT_EQ(magentaAndOtherChanges(plain, plain), std::make_pair(0, 0));
    // The first front takes the material given for its element; nothing else changes.
    const auto [magentaPixels, otherChanges] = magentaAndOtherChanges(overridden, plain);
    EXPECT_GT(magentaPixels, 100);
    EXPECT_EQ(otherChanges, 0);
    // Given for the other element, it colours that front only: no pixel is magenta in both.
    const QImage otherFront = picture(second->GetCompositeElementUnique());
    const auto [otherMagenta, otherElse] = magentaAndOtherChanges(otherFront, plain);
    EXPECT_GT(otherMagenta, 0);
    EXPECT_EQ(otherElse, 0);
    int both = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            both += isMagenta(overridden.pixel(x, y)) && isMagenta(otherFront.pixel(x, y));
    EXPECT_EQ(both, 0);
}
