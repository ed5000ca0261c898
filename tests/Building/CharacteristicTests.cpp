// What the user set on rooms survives the rooms being found again (splitting, merging, nodes
// inserted into walls) and the document being saved and read back.
#include "RoomPlanFixture.h"
#include "Classes/Building/FloorInternals.h"

#include "Classes/Building/PlaneDesc.h"
#include "Classes/Building/StackDesc.h"
#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Archive/KeyedUnarchiver.h"

// The operations the tests reach are private to the characteristics.
struct CharacteristicTestPeer {
    static void setName(Characteristic& c, const QString& name) { c._setName(name); }
    // The result is the encoded text of a flat plane, or a null string when the heights and points
    // can't be turned into one. Tests therefore ask isNull() before they decode the text.
    static QString convertFromNodeHeights(const std::vector<float>& heights, const std::vector<fw::Point>& points)
    {
        return Characteristic::_tryToConvertPlaneDescStrFromNodeHeights(heights, points);
    }
    // Storing passes through the entry that weighs priorities, so a call may leave the table as it
    // was. A test has to look the key up again to learn which characteristic is held.
    static void setCeilingCharacteristic(CharacteristicCache& cache, Characteristic* c, const QString& key)
    {
        cache._internalSetCeilingCharacteristic(c, key);
    }
};

namespace {

using CharacteristicTest = RoomPlanFixture;

// A sloped ceiling: 250 at x = 0, rising 0.1 per centimetre eastwards.
QString slopedCeilingText()
{
    auto plane = PlaneDesc::planeDescWithHeight(250);
    // Three points that are not in one line fix the plane. The first and third share the height
    // 250, so nothing changes along y, and the second adds 10 over 100: at x = 150 the height is
    // 250 + 15 = 265, at x = 300 it is 280.
    plane->updateWithPt1(fw::Point(0, 0), 250, fw::Point(100, 0), 260, fw::Point(0, 100), 250);
    return plane->encodeString();
}

// Gives the room one setting that has nothing to do with its position, the material, and one that
// is tied to plan coordinates, the slope. Tests can then tell settings that were copied as they
// stand from settings that were shifted with the room.
void setUpRoom(Ceiling* c, const QString& floorMaterial)
{
    c->setValueForKeyPath(floorMaterial, "properties.mconfig_id_floorTexture");
    c->setValueForKeyPath(slopedCeilingText(), "properties.ceilingPlaneDescStr");
}

}  // namespace

TEST_F(CharacteristicTest, StoringKeepsTheHigherPriority)
{
    struct Case {
        int first, second;
        bool secondWins;
    };
    // A newcomer replaces the stored characteristic when its priority is at least as high. 2 after
    // 1 and 5 after 0 win, 2 after 2 wins as the later one, while 2 after 5 and 3 after 4 leave
    // the first in place.
    const Case cases[] = {{5, 2, false}, {1, 2, true}, {2, 2, true}, {0, 5, true}, {4, 3, false}};
    for (const Case& k : cases) {
        // A fresh table for each case, since a characteristic left over from the case before would
        // compete for the same key.
        auto table = fw::make<CharacteristicCache>();
        auto a = Characteristic::characteristic(k.first, 1, QString());
        auto b = Characteristic::characteristic(k.second, 1, QString());
        CharacteristicTestPeer::setCeilingCharacteristic(*table, a.get(), "1;2;3;");
        CharacteristicTestPeer::setCeilingCharacteristic(*table, b.get(), "1;2;3;");
        // Pointers are compared, so the table has to hand back the very object that won and not an
        // equal one. A failure prints both priorities run together, "52" for 5 and then 2.
        EXPECT_EQ(table->ceilingCharacteristicForRoomUnique("1;2;3;"), k.secondWins ? b.get() : a.get()) << k.first << k.second;
    }
}

TEST_F(CharacteristicTest, LegacyNodeHeightsGiveAFlatCeilingOnlyWhenTheyAgree)
{
    const std::vector<fw::Point> points(3);
    // These heights lie within 1.3 of each other and count as agreeing. The outcome is 250 and not
    // their mean, which would be 249.9. The three points all have the default position, so a flat
    // result does not need them to span an area.
    const QString flat = CharacteristicTestPeer::convertFromNodeHeights({250, 250.5f, 249.2f}, points);
    ASSERT_FALSE(flat.isNull());
    // Reading the height far from the given points shows that the plane is level: any noticeable
    // tilt would show up at (123, 456).
    EXPECT_FLOAT_EQ(PlaneHeightAt(PlaneDesc::planeDescWithEncodeString(flat)->plane(), 123, 456), 250);
    EXPECT_TRUE(CharacteristicTestPeer::convertFromNodeHeights({250, 260, 250}, points).isNull());
    // Capturing starts only here, so the message can only come from the call with two heights,
    // which is one too few for a plane.
    fw::LogCapture log;
    EXPECT_TRUE(CharacteristicTestPeer::convertFromNodeHeights({250, 250}, {fw::Point(), fw::Point()}).isNull());
    EXPECT_TRUE(log.contains("invalid input (heightCount, pointCount) : 2, 2"));
}

TEST_F(CharacteristicTest, AForecastCarriesASlopedCeilingAlongWithTheRoom)
{
    {
        // The nodes and walls are stored on the floor when the accessor ends, so the block has to
        // close before update() looks for rooms.
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        grid(a, 1, 1);
    }
    update();
    Ceiling* c = ceilings().at(0);
    setUpRoom(c, "oak");
    const fw::Point centre = c->centerPoint();
    // Height and centre are read before the forecast so that they describe the room where it
    // stands now. With a centre at x = 150 the height would be 265.
    const float before = c->ceilingHeightAt(centre);
    // The key is a free string here and belongs to no room on the floor, so whatever is found
    // under it was put there by this call.
    cache->forecastCharacteristicForCeiling(c, "moved");
    Characteristic* forecast = cache->ceilingCharacteristicForRoomUnique("moved");
    ASSERT_TRUE(forecast);
    EXPECT_EQ(forecast->priority(), Characteristic::Forecast);
    // At a centre 100 further east the plane has the height it had at the old centre.
    const fw::Point shifted(centre.x + 100, centre.y);
    // The forecast shifts the plane by as much as the centre moved. For a centre going from x =
    // 150 to 250 the height stays 250 + 0.1 * (250 - 100) = 265, where the unshifted plane would
    // give 275.
    auto moved = PlaneDesc::planeDescWithEncodeString(forecast->ceilingPlaneDescStrAtPoint(shifted));
    EXPECT_NEAR(PlaneHeightAt(moved->plane(), shifted.x, shifted.y), before, 0.01);
    // A deletion snapshot does not displace the forecast.
    CharacteristicTestPeer::setCeilingCharacteristic(*cache, Characteristic::characteristicOf(2, 1, c, true).get(), "moved");
    // Equal priorities replace what is stored, so the forecast staying in place means that
    // Forecast ranks above the snapshot's 2.
    EXPECT_EQ(cache->ceilingCharacteristicForRoomUnique("moved"), forecast);
}

TEST_F(CharacteristicTest, SplittingARoomHandsItsSettingsToBothHalves)
{
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        // Both long sides are built in two pieces, which puts nodes at (300, 0) and (300, 400)
        // from the start. The dividing wall can later run between them without any outer wall
        // having to be split.
        for (double y : {0.0, 400.0}) {
            wall(a, {0, y}, {300, y});
            wall(a, {300, y}, {600, y});
        }
        wall(a, {0, 0}, {0, 400});
        wall(a, {600, 0}, {600, 400});
    }
    update();
    ASSERT_EQ(ceilings().size(), 1u);
    setUpRoom(ceilings().at(0), "oak");
    groups().at(0)->setValueForKeyPath(QString("Living"), "properties.name");
    // The key is copied now because the next update deletes this ceiling. The same text serves
    // below as key for the ceiling table and for the group table.
    const QString original = ceilings().at(0)->unique();
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        wall(a, {300, 0}, {300, 400});
    }
    const RoomUpdateCounts counts = update();
    // Neither half takes over the old ceiling object: both are created and the old one is deleted,
    // so their settings can't simply have stayed on a surviving object.
    EXPECT_EQ(counts.ceilingsCreated, 2);
    EXPECT_EQ(counts.ceilingsDeleted, 1);
    ASSERT_EQ(ceilings().size(), 2u);
    for (Ceiling* c : ceilings()) {
        EXPECT_EQ(c->floorConfigID(), "oak");
        // The slope is handed over word for word, without a shift to each half's own centre. The
        // ceiling thus stays one continuous plane, 280 high at x = 300 from either side.
        EXPECT_EQ(c->valueForKeyPath("properties.ceilingPlaneDescStr").toString(), slopedCeilingText());
    }
    // The vanished room is kept in the cache, with its name.
    Characteristic* kept = cache->ceilingCharacteristicForRoomUnique(original);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->priority(), Characteristic::Deleted);
    EXPECT_EQ(kept->floorConfigID(), "oak");
    EXPECT_EQ(cache->ceilingGroupCharacteristicForRoomUnique(original)->name(), "Living");

    // Taking the wall away again finds the first room, which gets back all it had.
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        // Walls are found by their end points, in the direction in which the dividing wall was
        // drawn. The stored list changes only when the accessor ends, and the loop stops at the
        // one match.
        for (const fw::Value& v : *floor->floorInternals().walls)
            if (Wall* w = v.as<Wall>(); w->originNode()->origin() == fw::Point(300, 0) && w->destinationNode()->origin() == fw::Point(300, 400)) {
                FloorItemFactory::deleteWall(w, a);
                break;
            }
    }
    update();
    ASSERT_EQ(ceilings().size(), 1u);
    // With the same nodes around it the room has the same unique again, and that is the key under
    // which its characteristic was kept.
    EXPECT_EQ(ceilings().at(0)->unique(), original);
    EXPECT_EQ(ceilings().at(0)->floorConfigID(), "oak");
    EXPECT_EQ(groups().at(0)->name(), "Living");
}

TEST_F(CharacteristicTest, MergingTwoRoomsTakesTheSettingsOfTheBiggerOne)
{
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        // The node at x = 400 divides the plan unevenly: 400 x 400 on the left makes 16 square
        // metres, 200 x 400 on the right makes 8.
        for (double y : {0.0, 400.0}) {
            wall(a, {0, y}, {400, y});
            wall(a, {400, y}, {600, y});
        }
        wall(a, {0, 0}, {0, 400});
        wall(a, {600, 0}, {600, 400});
        wall(a, {400, 0}, {400, 400});
    }
    update();
    ASSERT_EQ(ceilings().size(), 2u);
    // The two rooms get different materials, so the one found after the merge tells which room it
    // came from.
    at(ceilings(), {100, 200})->setValueForKeyPath(QString("oak"), "properties.mconfig_id_floorTexture");
    at(ceilings(), {500, 200})->setValueForKeyPath(QString("tiles"), "properties.mconfig_id_floorTexture");
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        for (const fw::Value& v : *floor->floorInternals().walls)
            if (Wall* w = v.as<Wall>(); w->originNode()->origin() == fw::Point(400, 0) && w->destinationNode()->origin() == fw::Point(400, 400)) {
                FloorItemFactory::deleteWall(w, a);
                break;
            }
    }
    update();
    ASSERT_EQ(ceilings().size(), 1u);
    EXPECT_EQ(ceilings().at(0)->floorConfigID(), "oak");
}

TEST_F(CharacteristicTest, ANodeInsertedIntoAWallKeepsTheRoomsSettingsByForecast)
{
    Wall* split = nullptr;
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        grid(a, 2, 1);
    }
    // Two walls lie on y = 0, one from x = 0 to 300 and one from 300 to 600. Taking the smaller x
    // of both ends picks the left one whichever way it was drawn.
    for (const fw::Value& v : *floor->floorInternals().walls)
        if (Wall* w = v.as<Wall>(); w->originNode()->origin().y == 0 && w->destinationNode()->origin().y == 0 &&
                                    std::min(w->originNode()->origin().x, w->destinationNode()->origin().x) == 0)
            split = w;
    update();
    ASSERT_TRUE(split);
    Ceiling* c = at(ceilings(), {150, 200});
    setUpRoom(c, "oak");
    at(groups(), {150, 200})->setValueForKeyPath(QString("Study"), "properties.name");
    const float heightAtCentre = c->ceilingHeightAt(c->centerPoint());
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        Node* m = node(a, 150, 0);
        // The floor asks the rooms around the wall to forecast before the node goes in.
        floor->addNode(m, *fw::Array::create({fw::Value(static_cast<fw::Object*>(c))}),
                       *fw::Array::create({fw::Value(static_cast<fw::Object*>(at(groups(), {150, 200})))}), nullptr, nullptr);
        Node* from = split->originNode();
        Node* to = split->destinationNode();
        // Each end node still has another wall, so deleting this one leaves both on the floor. The
        // refs hold the objects all the same until the two replacement walls are connected to
        // them.
        const fw::Ref<Node> keepFrom(from), keepTo(to);
        FloorItemFactory::deleteWall(split, a);
        FloorItemFactory::createWall(from, m, nullptr, false, a);
        FloorItemFactory::createWall(m, to, nullptr, false, a);
    }
    update();
    Ceiling* after = at(ceilings(), {150, 200});
    ASSERT_TRUE(after);
    // The ceiling is a new object, so its material, slope and name must have come through the
    // cache.
    EXPECT_NE(after, c);
    // Four corners and the new node at (150, 0), which lies on a straight side. One more node
    // means another unique, which is why the settings need the forecast to be found.
    EXPECT_EQ(after->room()->nodes().size(), 5u);
    EXPECT_EQ(after->floorConfigID(), "oak");
    EXPECT_NEAR(after->ceilingHeightAt(after->centerPoint()), heightAtCentre, 0.01);
    EXPECT_EQ(at(groups(), {150, 200})->name(), "Study");
}

TEST_F(CharacteristicTest, MovingAWallKeepsNameMaterialAndSlopeOnTheSurvivingRoom)
{
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        grid(a, 2, 1);
    }
    update();
    Ceiling* c = at(ceilings(), {150, 200});
    CeilingGroup* g = at(groups(), {150, 200});
    setUpRoom(c, "oak");
    g->setValueForKeyPath(QString("Kitchen"), "properties.name");
    const QString slope = c->valueForKeyPath("properties.ceilingPlaneDescStr").toString();
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        // As a drag moves them: the node's walls and rooms drop what they derived.
        for (auto [x, y] : {std::pair{300.0, 0.0}, std::pair{300.0, 400.0}}) {
            // The wall between the rooms moves from x = 300 to 350. The left room grows to 350 x
            // 400 and the right one shrinks to 250 x 400, measured between nodes.
            nodes[{x, y}]->setOrigin(fw::Point(350, y));
            nodes[{x, y}]->triggerWNCChange();
        }
    }
    const RoomUpdateCounts counts = update();
    // One sum covers all four counts, as none of them can be negative. Both rooms keep their
    // nodes, so they are recognised and their objects stay.
    EXPECT_EQ(counts.ceilingsCreated + counts.ceilingsDeleted + counts.groupsCreated + counts.groupsDeleted, 0);
    // (320, 200) belonged to the right room before the move. Finding the left room's ceiling there
    // proves that the outline was derived anew.
    Ceiling* moved = at(ceilings(), {320, 200});
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved, c);
    EXPECT_EQ(moved->floorConfigID(), "oak");
    // Only one side moved, so the slope stays where it was in the plan. A shift of the planes
    // belongs to rooms that move as a whole.
    EXPECT_EQ(moved->valueForKeyPath("properties.ceilingPlaneDescStr").toString(), slope);
    EXPECT_EQ(at(groups(), {320, 200})->name(), "Kitchen");
    // The room is larger now: its area and corners followed the wall.
    EXPECT_GT(moved->area(), 300.0f * 380);
}

TEST_F(CharacteristicTest, ArchivingKeepsTheCharacteristicsOfTheRoomsThatExist)
{
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        grid(a, 2, 1);
    }
    update();
    Ceiling* c = at(ceilings(), {150, 200});
    setUpRoom(c, "oak");
    at(groups(), {150, 200})->setValueForKeyPath(QString("Bath"), "properties.name");
    // A forecast for a room that does not exist is not saved.
    cache->forecastCharacteristicForCeiling(c, "9;8;7;");
    const QByteArray data = fw::KeyedArchiver::archivedDataWithRootObject(fw::Value(static_cast<fw::Object*>(cache.get())));
    ASSERT_FALSE(data.isEmpty());
    QString error;
    fw::Ref<fw::Object> read = fw::KeyedUnarchiver::unarchivedObjectOfClass(CharacteristicCache::staticClass(), data, &error);
    auto* back = dynamic_cast<CharacteristicCache*>(read.get());
    ASSERT_TRUE(back) << error.toStdString();
    // There is one entry for each of the two rooms in both tables, although only the left room was
    // given settings. The forecast would have made a third.
    EXPECT_EQ(back->cache().size(), 2u);
    EXPECT_EQ(back->cacheForCeilingGroups().size(), 2u);
    EXPECT_EQ(back->ceilingCharacteristicForRoomUnique("9;8;7;"), nullptr);
    Characteristic* room = back->ceilingCharacteristicForRoomUnique(c->unique());
    ASSERT_TRUE(room);
    // Reading assigns the priority Decoded, so a characteristic from a file can be told from a
    // forecast or a deletion made while editing.
    EXPECT_EQ(room->priority(), Characteristic::Decoded);
    EXPECT_EQ(room->floorConfigID(), "oak");
    EXPECT_EQ(back->ceilingGroupCharacteristicForRoomUnique(c->unique())->name(), "Bath");
    // A decoded characteristic answers its planes unchanged for any point.
    EXPECT_EQ(room->ceilingPlaneDescStrAtPoint(fw::Point(1000, 1000)), slopedCeilingText());

    // A new document's floor finds the same rooms and gives them what was saved.
    document.characteristicCache_ = back;
    back->setBuilding(building.get());
    Floor* second = addFloor(true);
    floor = second;
    // The map leads from positions to nodes of the first floor. The new grid uses the same
    // positions, so the old entries have to go before it is built.
    nodes.clear();
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        grid(a, 2, 1);
    }
    // Node uniques differ on the new floor; the cache maps the saved room onto the new one.
    update();
    Ceiling* again = at(ceilings(), {150, 200});
    ASSERT_TRUE(again);
    // After the mapping a lookup with the new room's unique leads to the characteristic saved
    // under the old one. The next check compares pointers, so it is the same object and no copy.
    back->mapSourceCeilingKey(c->unique(), again->unique());
    EXPECT_EQ(back->ceilingCharacteristicForRoomUnique(again->unique()), room);
}

TEST_F(CharacteristicTest, ADocumentWithoutGroupTableGivesGroupsTheCeilingsCharacteristics)
{
    auto c = Characteristic::characteristic(0, 1, QString());
    CharacteristicTestPeer::setName(*c, "Hall");
    auto table = fw::make<fw::Dictionary>();
    table->setObject(fw::Value(static_cast<fw::Object*>(c.get())), "1;2;3;");
    auto root = fw::make<fw::KeyedArchiver>();
    // Only the ceiling table is written, under its own key and at the top level of the archive.
    // That is why the cache is read below by calling initWithCoder on the reader directly and not
    // as an archived root object.
    root->encodeObject(fw::Value(table.get()), "_cache");
    fw::KeyedUnarchiver reader;
    // Encoding has to be finished before encodedData() is taken, or the reader would not get a
    // complete archive.
    root->finishEncoding();
    ASSERT_TRUE(reader.initForReadingWithData(root->encodedData()));
    auto back = fw::make<CharacteristicCache>();
    ASSERT_TRUE(back->initWithCoder(reader));
    ASSERT_TRUE(back->ceilingGroupCharacteristicForRoomUnique("1;2;3;"));
    EXPECT_EQ(back->ceilingGroupCharacteristicForRoomUnique("1;2;3;")->name(), "Hall");
}

TEST_F(CharacteristicTest, ARoomMovingAsAWholeTakesItsSlopedPlanesAlong)
{
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        grid(a, 2, 1);
    }
    update();
    Ceiling* left = at(ceilings(), {150, 200});
    setUpRoom(left, "oak");
    const QString slope = left->valueForKeyPath("properties.ceilingPlaneDescStr").toString();
    const fw::Point oldCentre = left->centerPoint();
    const float oldHeight = left->ceilingHeightAt(oldCentre);
    // The left room's four nodes move; the right room keeps two of its nodes where they are.
    auto moving = fw::make<fw::Array>();
    for (auto [x, y] : {std::pair{0.0, 0.0}, {300.0, 0.0}, {300.0, 400.0}, {0.0, 400.0}})
        moving->addObject(fw::Value(static_cast<fw::Object*>(nodes[{x, y}])));
    AccessorDoc a(&document, AccessorReason::MouseDragged, true);
    // The planes are collected while the nodes are still in their old places. A room counts only
    // if all its nodes move: the left one has four of four, the right one two of four, so a single
    // key is expected.
    const fw::Ref<fw::Dictionary> kept = Building::pkKeptRoomPlaneDescsFromObjects(*moving, a);
    ASSERT_EQ(kept->allKeys(), QStringList{left->unique()});
    for (const fw::Value& v : *moving) {
        Node* n = v.as<Node>();
        n->setOrigin(fw::Point(n->origin().x + 100, n->origin().y));
    }
    // The slope follows the room by 100. Where the centre goes from x = 150 to 250 the height
    // remains 265, and the encoded text has to differ because the plane is now described at
    // another place.
    Building::pkApplyRoomPlaneDescs_Translated(*kept, a);
    EXPECT_NEAR(left->ceilingHeightAt(left->centerPoint()), oldHeight, 0.01);
    EXPECT_NE(left->valueForKeyPath("properties.ceilingPlaneDescStr").toString(), slope);
    EXPECT_TRUE(a.updateMap->trigger(UpdateMap::ROOM_PLANES).IsInvalidated());
    // The move's undo writes the planes back as they were.
    Building::pkApplyRoomPlaneDescs_Original(*kept, a);
    EXPECT_EQ(left->valueForKeyPath("properties.ceilingPlaneDescStr").toString(), slope);
    // Undoing the planes leaves the nodes alone: the room still stands 100 further east while its
    // slope has the old text again.
    EXPECT_NE(left->centerPoint(), oldCentre);
}

TEST_F(CharacteristicTest, DeletingKeepsRoomsThatOthersSurroundOutOfTheSelection)
{
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        grid(a, 3, 3);
    }
    update();
    // The middle room has a room on every side; a corner room has outer walls.
    Ceiling* middle = at(ceilings(), {450, 600});
    Ceiling* corner = at(ceilings(), {150, 200});
    ASSERT_TRUE(middle && corner);
    // The filter returns what may be deleted. The surrounded room is passed first, so the corner
    // room at index 0 also shows that the list closes up behind the one left out.
    const fw::Ref<fw::Array> kept = Building::filteredForDeleting(
        *fw::Array::create({fw::Value(static_cast<fw::Object*>(middle)), fw::Value(static_cast<fw::Object*>(corner))}));
    ASSERT_EQ(kept->count(), 1);
    EXPECT_EQ(kept->objectAtIndex(0).toObject(), corner);
}
