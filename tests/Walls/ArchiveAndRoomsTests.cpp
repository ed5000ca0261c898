// Walls, nodes and virtual walls written with their building and read back; a flat of real nodes
// and walls handed to the room finder.
#include "WallFixture.h"
#include "Classes/Building/FloorInternals.h"

#include "Classes/Building/RoomFacade.h"
#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Archive/KeyedUnarchiver.h"
#include "Platform/Archive/PropertyList.h"
#include "Platform/Archive/PropertyListUID.h"

#include <functional>

using WallArchiveTest = WallFixture;

namespace {
// Writes b as the root of a keyed archive and reads it straight back, so the result is a separate
// object graph that shares nothing with b. Both halves get the same error string, so a caller
// prints one message whichever half failed. A root that does not come back as a Building gives a
// null result, which callers must assert before using it.
fw::Ref<Building> roundTrip(Building& b, QString* error)
{
    const QByteArray data = fw::KeyedArchiver::archivedDataWithRootObject(fw::Value(static_cast<fw::Object*>(&b)), error);
    return fw::ref_cast<Building>(fw::KeyedUnarchiver::unarchivedObjectOfClass(Building::staticClass(), data, error));
}

// Entries that are not a T are skipped without notice, so a caller that counts on every entry must
// check the size of the result. The pointers are borrowed: they hold good only while the list or
// another owner keeps the items.
template <class T>
std::vector<T*> itemsOf(fw::Array* list)
{
    std::vector<T*> items;
    for (const fw::Value& v : *list)
        if (T* t = v.as<T>())
            items.push_back(t);
    return items;
}
}  // namespace

TEST_F(WallArchiveTest, ReadBackKeepsEveryWallNodeAndVirtualWallWithItsProperties)
{
    // The order in which nodes and walls are made matters: the checks at the end find them by
    // position. Node a is nodes[0], wall bc is walls[1] and the virtual diagonal, made last, is
    // walls.back().
    Node* a = node(0, 0);
    Node* b = node(400, 0);
    Node* c = node(400, 300);
    Node* d = node(0, 300);
    a->setValueForKeyPath(fw::Value(12.0f), "properties.offsetToFloor");
    wall(a, b, 24, -1);
    Wall* bc = wall(b, c, 18, 1);
    bc->setValueForKeyPath(fw::Value(QString("-7")), "properties.mconfig_id_rightTexture");
    bc->properties()->setObject(fw::Value(10.0f), "minlineWidth");  // an old document's narrower limit
    wall(c, d, 30, 1);
    wall(d, a, 18, 1);
    wall(a, c, 0, 1, true);
    commit();

    QString error;
    fw::Ref<Building> read = roundTrip(*building, &error);
    ASSERT_TRUE(read) << error.toStdString();
    Floor* f = read->selectedFloor();
    ASSERT_TRUE(f);
    // The document's fix-ups after reading: uniques of walls come from their nodes.
    const std::vector<Wall*> walls = itemsOf<Wall>(f->floorInternals().walls.get());
    const std::vector<Node*> nodes = itemsOf<Node>(f->floorInternals().nodes.get());
    for (Wall* w : walls)
        w->ensureUniqueExists();
    // Asserted, not just expected, because the loops below index these lists. The five walls are
    // the four sides and the virtual diagonal; the four nodes are the corners.
    ASSERT_EQ(walls.size(), 5u);
    ASSERT_EQ(nodes.size(), 4u);

    const std::vector<Wall*> original = itemsOf<Wall>(floor->floorInternals().walls.get());
    // Walls are paired by position, so this also requires the archive to keep the order of the
    // floor's list.
    for (size_t i = 0; i < walls.size(); ++i) {
        Wall* r = walls[i];
        Wall* o = original[i];
        SCOPED_TRACE(o->unique().toStdString());
        EXPECT_EQ(r->className(), o->className());
        EXPECT_EQ(r->unique(), o->unique());
        // Compares identity: the link must lead to the floor that was read, not to an equal one or
        // to the original.
        EXPECT_EQ(r->floor(), f);
        EXPECT_FLOAT_EQ(r->lineWidth(), o->lineWidth());
        EXPECT_FLOAT_EQ(r->delta(), o->delta());
        EXPECT_EQ(r->rightConfigID(), o->rightConfigID());
        // The one property not compared with its original: wall bc was written with 10, yet every
        // wall must read back with 4, so a stored narrower limit does not survive reading.
        EXPECT_FLOAT_EQ(r->properties()->objectForKey("minlineWidth").toFloat(), 4);
        EXPECT_EQ(r->originNode()->origin(), o->originNode()->origin());
        EXPECT_TRUE(samePoints(points(r->intersections(nullptr)), points(o->intersections(nullptr))));
    }
    EXPECT_TRUE(walls.back()->isVirtualWall());
    EXPECT_EQ(walls.back()->lineWidth(), 0);
    EXPECT_EQ(walls[1]->rightConfigID(), QString("-7"));
    const std::vector<Node*> originalNodes = itemsOf<Node>(floor->floorInternals().nodes.get());
    for (size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i]->unique(), originalNodes[i]->unique());
        EXPECT_EQ(nodes[i]->origin(), originalNodes[i]->origin());
        EXPECT_FLOAT_EQ(nodes[i]->height(), originalNodes[i]->height());
        EXPECT_FLOAT_EQ(nodes[i]->offsetToFloor(), originalNodes[i]->offsetToFloor());
        // The next loop indexes both lists with k, so unequal lengths must stop the test here. The
        // order of the walls round a node has to survive as well.
        ASSERT_EQ(nodes[i]->walls().size(), originalNodes[i]->walls().size());
        for (size_t k = 0; k < nodes[i]->walls().size(); ++k)
            EXPECT_EQ(nodes[i]->walls()[k]->unique(), originalNodes[i]->walls()[k]->unique());
        // The node's walls are the floor's walls, not copies.
        for (const auto& w : nodes[i]->walls())
            EXPECT_NE(std::find(walls.begin(), walls.end(), w.get()), walls.end());
    }
    EXPECT_FLOAT_EQ(nodes[0]->offsetToFloor(), 12);
}

TEST_F(WallArchiveTest, AFlatOfRealWallsHasItsRoomsFound)
{
    // 600 x 400 with a wall across at x = 300, and a virtual wall dividing the right half.
    Node* a = node(0, 0);
    Node* b = node(300, 0);
    Node* c = node(600, 0);
    Node* d = node(600, 400);
    Node* e = node(300, 400);
    Node* f = node(0, 400);
    Node* g = node(300, 200);
    Node* h = node(600, 200);
    wall(a, b);
    wall(b, c);
    wall(c, h);
    wall(h, d);
    wall(d, e);
    wall(e, f);
    wall(f, a);
    // The wall across is made in two pieces that meet at g, and the right side in two that meet at
    // h, so the virtual wall between g and h ends on real nodes at both sides.
    wall(b, g);
    wall(g, e);
    wall(g, h, 0, 1, true);
    // A dangling wall bounds no room.
    wall(a, node(-200, -200));

    // Nothing is committed in this test: the room finder gets the nodes and walls directly from
    // the accessor's lists of new items.
    std::vector<IRoomNode*> roomNodes;
    for (const fw::Value& v : *accessor->newNodes)
        roomNodes.push_back(v.as<Node>());
    std::vector<IRoomWall*> roomWalls;
    for (const fw::Value& v : *accessor->newWalls)
        roomWalls.push_back(v.as<Wall>());
    const RoomDictionary rooms = RoomFacade::roomsForNodes(roomNodes, roomWalls);
    ASSERT_EQ(rooms.size(), 3u);
    std::vector<size_t> sizes;
    for (const auto& [key, room] : rooms)
        sizes.push_back(room->nodes().size());
    // Sorted so that the check does not depend on the order in which the dictionary yields the
    // rooms.
    std::sort(sizes.begin(), sizes.end());
    // The left room has five nodes, a, b, g, e and f, because g lies on its right side. The two
    // right rooms have four each: b, c, h, g and g, h, d, e. The far end of the dangling wall is
    // in none.
    EXPECT_EQ(sizes, (std::vector<size_t>{4, 4, 5}));
}

namespace {
// An archive taken apart: its object table, and the objects of a class in it.
struct ArchiveSurgery {
    fw::Ref<fw::Dictionary> top;
    // The same array that top holds under "$objects", so a change made through it is written out
    // by data().
    fw::Ref<fw::Array> objects;

    explicit ArchiveSurgery(const QByteArray& data)
    {
        top = fw::Ref<fw::Dictionary>(fw::PropertyList::readBinary(data, nullptr).toDictionary());
        objects = fw::Ref<fw::Array>(top->objectForKey("$objects").toArray());
    }
    static quint64 uidOf(const fw::Value& v) { return v.as<fw::PropertyListUID>()->value(); }
    // Null when the entry is not a dictionary, as for a plain string in the table; ofClass relies
    // on this to pass over such entries.
    fw::Dictionary* object(quint64 i) const { return (*objects)[qint64(i)].as<fw::Dictionary>(); }
    // Follows each object's "$class" UID to its class entry and compares the name exactly, so
    // objects of a subclass are not included. Indices come in table order. The callers take
    // front(), so the class must occur in the archive.
    std::vector<quint64> ofClass(const QString& name) const
    {
        std::vector<quint64> out;
        for (qint64 i = 0; i < objects->count(); ++i)
            if (auto* o = (*objects)[i].as<fw::Dictionary>(); o && o->containsKey("$class")
                && object(uidOf(o->objectForKey("$class")))->objectForKey("$classname").toString() == name)
                out.push_back(quint64(i));
        return out;
    }
    // A copy of object i appended to the table, without the given keys; answers its UID.
    fw::Value appendCopy(quint64 i, const QStringList& without)
    {
        // The keys that stay hold the same UIDs as in object i, so the copy points at the same
        // neighbours; only the links named in without are cut.
        auto copy = object(i)->copy();
        for (const QString& k : without)
            copy->removeObjectForKey(k);
        // Appending leaves every existing index, and so every UID already in the archive, valid.
        // In a table of 40 objects the copy becomes entry 40, which is the new count of 41 less
        // one.
        objects->addObject(fw::Value(static_cast<fw::Object*>(copy.get())));
        return fw::PropertyListUID::create(quint64(objects->count() - 1));
    }
    // Goes by way of a node, not by the first Floor in the table, so the floor it answers is one
    // that has nodes to repeat.
    quint64 floorOfFirstNode() const { return uidOf(object(ofClass("Node").front())->objectForKey("_floor")); }
    // The first entry of the array that object i keeps under key, listed once more at its end.
    void repeatFirstOfList(quint64 i, const QString& key) const
    {
        // Two steps: the key holds the UID of an array object, and that object keeps its entries
        // under "fw.objects".
        fw::Array* list = object(uidOf(object(i)->objectForKey(key)))->objectForKey("fw.objects").toArray();
        // The entry is a UID, so the list names one object twice; no second object is made.
        list->addObject(list->firstObject());
    }
    QByteArray data() const { return fw::PropertyList::writeBinary(fw::Value(static_cast<fw::Object*>(top.get())), nullptr); }
};
}  // namespace

TEST_F(WallArchiveTest, LinksOutOfTheirFloorOrANestedBuildingAreRefused)
{
    // Items hold their floor and neighbours without retaining them: an archive whose links lead
    // out of the floor that lists the item would leave them dangling once reading ends.
    Node* a = node(0, 0);
    Node* b = node(400, 0);
    Node* c = node(400, 300);
    wall(a, b);
    wall(b, c);
    commit();
    const QByteArray good = fw::KeyedArchiver::archivedDataWithRootObject(fw::Value(static_cast<fw::Object*>(building.get())));
    // Taken off a copied floor, so that the copy lists no items and differs from the real floor
    // only in being an empty one that the building does not list.
    const QStringList floorLists{"_walls", "_nodes", "_gaps", "_furnitures"};
    struct Case {
        const char* name;
        std::function<void(ArchiveSurgery&)> change;
        const char* error;  // empty: reads back
    };
    const std::vector<Case> cases{
        {"unchanged", [](ArchiveSurgery&) {}, ""},
        {"node names a floor outside the building",
         [&](ArchiveSurgery& s) {
             const quint64 floor = s.ofClass("Floor").front();
             // The node stays in the real floor's list; only its own link back now leads to the
             // copy.
             s.object(s.ofClass("Node").front())->setObject(s.appendCopy(floor, floorLists), "_floor");
         },
         "an item names another floor"},
        {"wall names a floor outside the building",
         [&](ArchiveSurgery& s) {
             const quint64 floor = s.ofClass("Floor").front();
             s.object(s.ofClass("Wall").front())->setObject(s.appendCopy(floor, floorLists), "_floor");
         },
         "an item names another floor"},
        {"wall ends at a node that no floor lists",
         [&](ArchiveSurgery& s) {
             const quint64 node = s.ofClass("Node").front();
             // The wall is still listed on its floor, but its start is now a twin of the node
             // which appears in no floor's list.
             s.object(s.ofClass("Wall").front())->setObject(s.appendCopy(node, {"_walls"}), "_originNode");
         },
         "a wall ends at a node that is not on the floor"},
        {"floor listed twice",
         [&](ArchiveSurgery& s) { s.repeatFirstOfList(s.ofClass("Building").front(), "_floors"); },
         "is listed twice"},
        {"node listed twice on its floor",
         [&](ArchiveSurgery& s) { s.repeatFirstOfList(s.floorOfFirstNode(), "_nodes"); },
         "an item is listed twice"},
        {"wall listed among the nodes too",
         [&](ArchiveSurgery& s) {
             const quint64 floor = s.floorOfFirstNode();
             auto* walls = s.object(ArchiveSurgery::uidOf(s.object(floor)->objectForKey("_walls")));
             auto* nodes = s.object(ArchiveSurgery::uidOf(s.object(floor)->objectForKey("_nodes")));
             // One object in two different lists of the floor: looking for repeats within each
             // list alone would miss it.
             nodes->objectForKey("fw.objects").toArray()->addObject(walls->objectForKey("fw.objects").toArray()->firstObject());
         },
         "an item is listed twice"},
        {"building nested in the building",
         [&](ArchiveSurgery& s) {
             const quint64 root = ArchiveSurgery::uidOf(s.top->objectForKey("$top").as<fw::Dictionary>()->objectForKey("root"));
             // The root's "objects" list holds a second building made of the same floors.
             const fw::Value nested = s.appendCopy(root, {"objects"});
             const quint64 list = ArchiveSurgery::uidOf(s.object(root)->objectForKey("objects"));
             // Replaces whatever the list held with the nested building alone. The copy was made
             // without "objects", so it does not contain the list that holds it.
             s.object(list)->setObject(fw::make<fw::Array>(std::vector<fw::Value>{nested}), "fw.objects");
         },
         "a building archive holds another building"},
    };
    for (const Case& c : cases) {
        // Each case takes the good archive apart afresh, so one case's changes never reach the
        // next.
        ArchiveSurgery s(good);
        ASSERT_TRUE(s.objects) << c.name;
        c.change(s);
        QString error;
        fw::LogCapture quiet;
        fw::Ref<Building> read = fw::ref_cast<Building>(fw::KeyedUnarchiver::unarchivedObjectOfClass(Building::staticClass(), s.data(), &error));
        // The unchanged case shows that taking an archive apart and writing it again does no harm
        // by itself, so the refusals come from the changes.
        if (!*c.error) {
            EXPECT_TRUE(read) << c.name << ": " << error.toStdString();
            continue;
        }
        EXPECT_FALSE(read) << c.name;
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.error))) << c.name << ": " << error.toStdString();
    }
}

TEST_F(WallArchiveTest, AReleasedPlanFreesItsNodesAndWalls)
{
    // Nodes and walls retain each other, and a wall's inspector descriptions name the wall: a
    // building read and dropped must still free them all.
    Node* a = node(0, 0);
    Node* b = node(400, 0);
    Node* c = node(400, 300);
    wall(a, b);
    wall(b, c);
    wall(c, a, 0, 1, true);
    accessor.reset();
    QString error;
    fw::Ref<Building> read = roundTrip(*building, &error);
    ASSERT_TRUE(read) << error.toStdString();
    // Weak references, so that watching the items does not keep them alive.
    std::vector<fw::WeakRef<fw::Object>> items;
    for (const fw::Value& f : *read->floors())
        for (fw::Array* list : {f.as<Floor>()->floorInternals().walls.get(), f.as<Floor>()->floorInternals().nodes.get()})
            for (const fw::Value& v : *list)
                items.emplace_back(v.toObject());
    // Three walls and three nodes; without this an empty list would let the test pass with nothing
    // checked.
    ASSERT_EQ(items.size(), 6u);
    // Drops the test's only strong reference to the building that was read. The raw pointers used
    // to collect the items own nothing.
    read = nullptr;
    // The index printed on failure tells the kind: 0 to 2 are the walls, 3 to 5 the nodes, since
    // walls were gathered first.
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_TRUE(items[i].expired()) << i;
}
