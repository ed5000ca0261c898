// The scene feed of a flat asks nothing of what is not there: a new piece's container is built
// before the piece has its unique, and a storey emptied as its document closes drops what the
// feed still held for its rooms; a bulb asked for before the document has its scene is made later.
#include "TwoStoreyFlatFixture.h"

#include "Classes/3D/Containers/FurnitureContainer.h"
#include "Classes/3D/Containers/StandardLightScene.h"
#include "Classes/Building/StandardLightMap.h"

namespace {
class QuietFeedFixture : public TwoStoreyFlatFixture {
protected:
    void furnish(AccessorFloor&) override {}
};
}  // namespace

TEST_F(QuietFeedFixture, APieceMadeInARoomAsksForNoUniqueBeforeItHasOne)
{
    fw::LogCapture log;
    Furniture* sofa = nullptr;
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        sofa = furniture(a, "Models:Living/Sofa_2Seat.xml", {60, 260});
    }
    settle();
    ASSERT_TRUE(sofa);
    EXPECT_TRUE(sofa->hasUnique());
    EXPECT_TRUE(dynamic_cast<FurnitureContainer*>(static_cast<ObjectNode*>(sofa->rootContainer())));
    EXPECT_EQ(log.count("_unique == NULL"), 0) << log.lines().join("\n").toStdString();
}

TEST_F(QuietFeedFixture, AStoreyEmptiedAsItsDocumentClosesFeedsNothingToItsRooms)
{
    ASSERT_FALSE(ceilingsOf(floor).empty());
    fw::LogCapture log;
    floor->documentWillClose();
    EXPECT_TRUE(ceilingsOf(floor).empty());
    EXPECT_TRUE(groupsOf(floor).empty());
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join("\n").toStdString();
}

// A bulb placed while the document is read, before it has its scene, is made later: asked for
// without a graph it is no bulb, and nothing is logged.
TEST(StandardLightScene, ABulbAskedForBeforeTheDocumentHasItsSceneIsNoneAndLogsNothing)
{
    fw::LogCapture log;
    StandardLightDesc desc;
    desc.x = 100;
    desc.y = 200;
    desc.height = 190;
    desc.luminance = 0.2f;
    EXPECT_EQ(buildingStandardLightScene().createBulb(desc, nullptr), nullptr);
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join("\n").toStdString();
}
