// The building and its floors written to a keyed archive and read back.
#include "BuildingFixture.h"

#include "Platform/Archive/Archiver.h"
#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Archive/KeyedUnarchiver.h"
#include "Platform/Archive/PropertyList.h"

using BuildingArchiveTest = BuildingFixture;

namespace {
fw::Ref<Building> roundTrip(Building& b, QString* error = nullptr)
{
    const QByteArray data = fw::KeyedArchiver::archivedDataWithRootObject(fw::Value(static_cast<fw::Object*>(&b)), error);
    return fw::ref_cast<Building>(fw::KeyedUnarchiver::unarchivedObjectOfClass(Building::staticClass(), data, error));
}
}  // namespace

TEST_F(BuildingArchiveTest, BuildingReadsBackUnchanged)
{
    addFloor();
    Floor* top = addFloor();
    top->properties()->setObject("Attic", "name");
    top->properties()->setObject(fw::Value(250.0f), "defaultWallHeight");
    building->selectFloor(floorAt(1));
    building->properties()->setObject(fw::Value(30.0f), "defaultWallWidth");
    building->properties()->setObject("-9", "mconfig_id_brickTexture");

    QString error;
    fw::Ref<Building> read = roundTrip(*building, &error);
    ASSERT_TRUE(read) << error.toStdString();
    ASSERT_EQ(read->floors()->count(), 3);
    EXPECT_EQ(read->floorUniques()->values(), building->floorUniques()->values());
    EXPECT_EQ(read->selectedFloor(), read->floorForIndex(1));  // a reference to one of the read floors
    EXPECT_TRUE(read->properties()->isEqual(building->properties()));
    Floor* readTop = read->highestFloor();
    EXPECT_EQ(readTop->name(), QString("Attic"));
    EXPECT_FLOAT_EQ(readTop->defaultWallHeight(), 250);
    EXPECT_EQ(readTop->building(), read.get());
    EXPECT_FLOAT_EQ(readTop->stackHeightStart(), 516);
}

TEST_F(BuildingArchiveTest, ArchivedPropertiesWinAndMissingOnesKeepTheirDefaults)
{
    building->properties()->removeObjectForKey("maxdefaultWallWidth");
    building->properties()->setObject(fw::Value(12.0f), "defaultWallWidth");
    // Keys of a running drag are not archived.
    building->properties()->setObject(fw::Value(fw::Point(1, 2)), "originAtBeginMoveObject");
    fw::Ref<Building> read = roundTrip(*building);
    ASSERT_TRUE(read);
    EXPECT_FLOAT_EQ(read->defaultWallWidth(), 12);
    EXPECT_FLOAT_EQ(read->properties()->objectForKey("maxdefaultWallWidth").toFloat(), 200);
    EXPECT_FALSE(read->properties()->containsKey("originAtBeginMoveObject"));
}

TEST_F(BuildingArchiveTest, FloorWithoutUniqueIsLoggedAndGetsOneLater)
{
    auto bare = fw::make<Floor>();
    bare->_floorPreInit(building.get(), nullptr, QString());
    fw::LogCapture log;
    const QByteArray data = fw::KeyedArchiver::archivedDataWithRootObject(fw::Value(bare));
    EXPECT_TRUE(log.contains("-[Floor(Encode) encodeWithCoder:] - _unique == NULL"));
    auto read = fw::ref_cast<Floor>(fw::KeyedUnarchiver::unarchivedObjectOfClass(Floor::staticClass(), data));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->unique().isNull());
    read->ensureUniqueExists(&document);
    EXPECT_FALSE(read->sourceFloorUnique().isNull());
    read->afterDecodingSetDocumentAndBuildingFromDocument(&document);
    EXPECT_EQ(read->building(), building.get());
}

TEST_F(BuildingArchiveTest, CraftedArchivesAreRefused)
{
    // A selected floor that is not one of the floors: the ground floor is selected instead.
    auto stranger = fw::make<Floor>();
    stranger->_floorPreInit(building.get(), nullptr, "x");
    QString error;
    const QByteArray good = fw::KeyedArchiver::archivedDataWithRootObject(fw::Value(static_cast<fw::Object*>(building.get())));
    fw::Ref<Building> read;
    {
        // Swap the selected floor for a stranger by archiving a building that points at one.
        auto odd = fw::make<Building>();
        AccessorDoc a(&document, AccessorReason::Load, true);
        odd->_buildingPreInit(&document);
        odd->floors()->addObject(fw::Value(static_cast<fw::Object*>(floorAt(0))));
        odd->setValueForKeyPath(fw::Value(static_cast<fw::Object*>(stranger.get())), "_selectedFloor");
        fw::LogCapture log;
        read = roundTrip(*odd, &error);
        ASSERT_TRUE(read) << error.toStdString();
        EXPECT_TRUE(log.contains("_selectedFloor not contained in _floors"));
    }
    EXPECT_EQ(read->selectedFloor(), read->groundFloor());
    // Something that is not a floor among the floors fails the whole read.
    fw::Dictionary notAFloor;
    auto odd = fw::make<Building>();
    odd->_buildingPreInit(&document);
    odd->floors()->addObject(fw::Value(fw::make<fw::Dictionary>()));
    EXPECT_FALSE(roundTrip(*odd, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(good.isEmpty());
}
