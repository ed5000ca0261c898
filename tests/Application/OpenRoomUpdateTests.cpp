// Opening a document finds each floor's rooms once: the read's commit runs the update graph, and
// the floor's own load step then has nothing left to find; with a window, the full update that
// follows keeps what the read made.
#include "DocumentFixture.h"
#include "GridPlan.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/CSelectable.h"
#include "Classes/Building/RoomUpdaterMemo.h"
#include "Classes/Transactions/IACBehaviour.h"

#include <map>
#include <set>

namespace {
int openRoomsCeilingCount(Floor* floor)
{
    AccessorFloor a(floor, AccessorReason::AdHocChange, false);
    fw::Array* ceilings = a.behaviour ? a.behaviour->CeilingsInFloor() : nullptr;
    return ceilings ? int(ceilings->count()) : -1;
}

// A grid plan saved and read back (not yet loaded): how many ceilings it was made with.
fw::Ref<MyDocument> openRoomsReadGrid(DocumentTest& test, int* made = nullptr)
{
    fw::Ref<MyDocument> doc = makePlannedDocument();
    drawGrid(doc->building()->selectedFloor(), 3, 4);
    if (made)
        *made = openRoomsCeilingCount(doc->building()->selectedFloor());
    const QString package = test.path("Grid.domovia");
    QString error;
    const bool saved = doc->saveToURL(package, &error);
    doc->close();
    EXPECT_TRUE(saved) << error.toStdString();
    fw::Ref<MyDocument> read = fw::make<MyDocument>();
    read->init();
    if (!saved || !read->readFromURL(package, MyDocument::DocumentType, &error)) {
        ADD_FAILURE() << error.toStdString();
        return {};
    }
    return read;
}
}  // namespace

TEST_F(DocumentTest, AnOpenFindsEachFloorsRoomsExactlyOnce)
{
    int made = 0;
    fw::Ref<MyDocument> read = openRoomsReadGrid(*this, &made);
    ASSERT_TRUE(read);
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

// With its window the program's open also runs the full update that docks the openings into the
// scene; the rooms and the surfaces' geometry the read made stay as they are (made again, they
// doubled the open).
TEST_F(DocumentTest, AnOpenWithItsWindowMakesEachSurfacesGeometryOnce)
{
    fw::Ref<MyDocument> read = openRoomsReadGrid(*this);
    ASSERT_TRUE(read);
    Floor* floor = read->building()->selectedFloor();
    // The corners the read worked out, held so that new ones cannot take their addresses: a
    // surface that drops its geometry works them out again as new objects.
    std::map<QString, NodeStubList> before;
    {
        AccessorFloor a(floor, AccessorReason::AdHocChange, false);
        for (const fw::Value& v : *a.behaviour->CeilingsInFloor())
            if (auto* c = v.as<CSelectable>())
                before[c->unique()] = c->innerPoints();
    }
    ASSERT_GE(before.size(), 12u);
    read->makeWindowControllers();
    read->documentDidLoad();
    ASSERT_NE(read->buildingScene(), nullptr);

    const auto [found, kept] = RoomUpdaterMemo::lastCounts(floor);
    EXPECT_EQ(found, 0);
    EXPECT_GE(kept, 1);
    AccessorFloor a(floor, AccessorReason::AdHocChange, false);
    std::set<QString> seen;
    for (const fw::Value& v : *a.behaviour->CeilingsInFloor()) {
        auto* c = v.as<CSelectable>();
        ASSERT_TRUE(c);
        SCOPED_TRACE(c->unique().toStdString());
        const auto it = before.find(c->unique());
        ASSERT_NE(it, before.end());
        seen.insert(c->unique());
        EXPECT_FALSE(it->second.empty());
        EXPECT_TRUE(c->innerPoints() == it->second);
    }
    EXPECT_EQ(seen.size(), before.size());
    read->close();
}
