// Opening a document finds each floor's rooms once: the read's commit runs the update graph, and
// the floor's own load step then has nothing left to find.
#include "DocumentFixture.h"
#include "GridPlan.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/RoomUpdaterMemo.h"
#include "Classes/Transactions/IACBehaviour.h"

namespace {
int openRoomsCeilingCount(Floor* floor)
{
    AccessorFloor a(floor, AccessorReason::AdHocChange, false);
    fw::Array* ceilings = a.behaviour ? a.behaviour->CeilingsInFloor() : nullptr;
    return ceilings ? int(ceilings->count()) : -1;
}
}  // namespace

TEST_F(DocumentTest, AnOpenFindsEachFloorsRoomsExactlyOnce)
{
    fw::Ref<MyDocument> doc = makePlannedDocument();
    drawGrid(doc->building()->selectedFloor(), 3, 4);
    const int made = openRoomsCeilingCount(doc->building()->selectedFloor());
    const QString package = path("Grid.domovia");
    QString error;
    ASSERT_TRUE(doc->saveToURL(package, &error)) << error.toStdString();
    doc->close();
    doc = nullptr;

    fw::Ref<MyDocument> read = fw::make<MyDocument>();
    read->init();
    ASSERT_TRUE(read->readFromURL(package, MyDocument::DocumentType, &error)) << error.toStdString();
    read->documentDidLoad();
    ASSERT_FALSE(read->building()->floors()->isEmpty());
    for (const fw::Value& v : *read->building()->floors()) {
        Floor* floor = v.as<Floor>();
        EXPECT_EQ(RoomUpdaterMemo::updateCount(floor), 1) << floor->unique().toStdString();
    }
    EXPECT_GE(made, 12);
    EXPECT_EQ(openRoomsCeilingCount(read->building()->selectedFloor()), made);
    read->close();
}
