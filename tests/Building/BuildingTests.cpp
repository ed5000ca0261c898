// The building: floors, their order and selection, the change notices, key-path writes, defaults.
#include "BuildingFixture.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Transactions/PropertiesDesc.h"

#include <functional>
#include <set>

#include "Classes/Building/FloorSortOrder.h"

#include "Platform/Core/Dictionary.h"
#include "Platform/Core/RunLoop.h"

namespace {
// Counts the change notices of keys of an observed object.
class KeyObserver : public fw::Object {
public:
    // The hash makes a missing entry as 0, so the first notice of a key path counts 1. The sending
    // object and the change are ignored: one observer added to several objects would sum their
    // notices per key.
    void observeValueForKeyPath(const QString& keyPath, fw::Object*, const fw::Dictionary&, void*) override
    {
        counts[keyPath] += 1;
    }
    // Keyed by the key path as it was observed, such as "_floors". Tests read it with value(),
    // which answers 0 for a key never noticed and adds no entry.
    QHash<QString, int> counts;
};

// Flattens the floors' uniques into a list that compares in one EXPECT_EQ, in the building's own
// order, lowest floor first.
QStringList uniquesOf(Building& b)
{
    QStringList l;
    // The returned list gets a name in the loop's init part so that it lives as long as the loop;
    // dereferencing a temporary handle in the range itself could leave the loop reading a released
    // array.
    for (const auto list = b.floorUniques(); const fw::Value& v : *list)
        l << v.toString();
    return l;
}
}  // namespace

using BuildingTest = BuildingFixture;

// With a single floor the selected, the ground and the highest floor are one object, so each of
// these lookups must give the same pointer.
TEST_F(BuildingTest, NewBuildingHasOneSelectedFloor)
{
    ASSERT_EQ(building->floors()->count(), 1);
    Floor* f = building->selectedFloor();
    EXPECT_EQ(f, building->groundFloor());
    EXPECT_EQ(f, building->highestFloor());
    EXPECT_EQ(f->unique(), QString("1"));
    EXPECT_EQ(f->building(), building.get());
    EXPECT_EQ(f->document(), &document);
    EXPECT_EQ(document.building(), building.get());
    EXPECT_FLOAT_EQ(building->defaultWallWidth(), 18);
    // A property's upper limit is stored beside it, under its key with "max" put in front.
    EXPECT_FLOAT_EQ(building->properties()->objectForKey("maxdefaultWallWidth").toFloat(), 200);
    EXPECT_EQ(f->stackHeightStart(), 0);
    EXPECT_FALSE(f->hasCeilingPanel());
    EXPECT_TRUE(f->isGroundFloor());
    EXPECT_TRUE(f->isHighestFloor());
}

// Three floors take the indices 0 to 2. The successful lookups come first, then each kind of miss
// with the message it logs.
TEST_F(BuildingTest, FloorsAreFoundByUniqueAndIndex)
{
    addFloor();
    addFloor();
    EXPECT_EQ(uniquesOf(*building), QStringList({"1", "2", "3"}));
    EXPECT_EQ(building->floorForUnique("2"), floorAt(1));
    EXPECT_EQ(building->underlyingFloorForFloorUnique("2"), floorAt(0));
    EXPECT_EQ(building->overlyingFloorForFloor(floorAt(2)), nullptr);
    EXPECT_EQ(building->indexOfFloor(floorAt(2)), 2u);

    // Capturing starts only here, so the messages looked for below come from the failing lookups.
    fw::LogCapture log;
    EXPECT_EQ(building->floorForUnique("9"), nullptr);
    EXPECT_TRUE(log.contains("floorForUnique:] - result == NULL"));
    EXPECT_FALSE(building->hasFloorForUnique("9"));
    // 3 equals the floor count and is thus the first index out of range.
    EXPECT_EQ(building->floorForIndex(3), nullptr);
    EXPECT_TRUE(log.contains("invalid index : 3"));
    auto stranger = fw::make<Floor>();
    // Indices are unsigned, so a miss is told by the NotFound value cast to the same type, not by
    // a negative number.
    EXPECT_EQ(building->indexOfFloor(stranger.get()), quint64(Building::NotFound));
    EXPECT_TRUE(log.contains("result == NSNotFound"));
    EXPECT_EQ(building->underlyingFloorForFloor(stranger.get()), nullptr);
    EXPECT_TRUE(log.contains("index out of bounds!"));
}

// The sort order passed in decides the place of the new floor. Each creation has an accessor in a
// block of its own, so that it has ended before the resulting order is checked.
TEST_F(BuildingTest, NewFloorGoesAboveItsTemplateOrOnTop)
{
    addFloor();
    addFloor();  // 1, 2, 3
    {
        AccessorDoc a(&document, AccessorReason::EditCommand, true);
        // The new floor is numbered "4" and goes directly above its template "1", at index 1; the
        // floors "2" and "3" move up.
        auto order = FloorSortOrderFactory::order(*building->floorUniques(), "1");
        building->createFloorAndDontSetupUndo(a, order.get(), nullptr, QString(), false, false);
    }
    EXPECT_EQ(uniquesOf(*building), QStringList({"1", "4", "2", "3"}));
    {
        AccessorDoc a(&document, AccessorReason::EditCommand, true);
        // An order with an unknown template leaves the new unique out of its list; the building
        // then puts the floor on top instead of losing it.
        auto order = FloorSortOrderFactory::order(*building->floorUniques(), "missing");
        building->createFloorAndDontSetupUndo(a, order.get(), nullptr, QString(), false, false);
    }
    EXPECT_EQ(uniquesOf(*building), QStringList({"1", "4", "2", "3", "5"}));
    {
        AccessorDoc a(&document, AccessorReason::EditCommand, true);
        // This order names the coming floor "6" in advance and is taken as it stands: the new
        // floor becomes the lowest and the five existing ones are rearranged too.
        auto keep = FloorSortOrderFactory::order(fw::Array::create({"6", "5", "3", "2", "4", "1"}));
        building->createFloorAndDontSetupUndo(a, keep.get(), nullptr, QString(), false, false);
    }
    EXPECT_EQ(uniquesOf(*building), QStringList({"6", "5", "3", "2", "4", "1"}));
}

// Tests the order objects alone, without a building: they only turn a list of uniques and a new
// unique into another list.
TEST(FloorSortOrderTest, AddPlacesTheNewUniqueAfterTheTemplate)
{
    fw::LogCapture log;
    const auto abc = fw::Array::create({"A", "B", "C"});
    auto add = [&](const char* t, const QString& n) {
        QStringList l;
        for (const auto list = FloorSortOrderFactory::order(*abc, t)->getFloorUniques(n); const fw::Value& v : *list)
            l << v.toString();
        return l;
    };
    EXPECT_EQ(add("B", "N"), QStringList({"A", "B", "N", "C"}));
    EXPECT_EQ(add("C", "N"), QStringList({"A", "B", "C", "N"}));
    // With an unknown template the new unique is not appended, so whoever uses the list must cope
    // with its absence.
    EXPECT_EQ(add("X", "N"), QStringList({"A", "B", "C"}));
    EXPECT_EQ(add("B", QString()), QStringList({"A", "B", "C"}));
    EXPECT_TRUE(log.contains("pUniqueOfNewFloor == NULL"));
    auto keep = FloorSortOrderFactory::order(abc);
    // The keeping order hands back the very array it was made with, hence the comparison of
    // pointers; it doesn't need the new unique, so a null one is accepted.
    EXPECT_EQ(keep->getFloorUniques(QString()).get(), abc.get());
    fw::make<FloorSortOrder_Keep>()->init();
    EXPECT_TRUE(log.contains("invalid initializer! ('FloorSortOrder_Keep')"));
}

// Creating and selecting in one step touches both keys, yet an observer must hear of each once; a
// second notice would make it do its work twice.
TEST_F(BuildingTest, CreatingASelectedFloorNotifiesEachKeyOnce)
{
    auto observer = fw::make<KeyObserver>();
    building->addObserver(observer.get(), "_floors");
    building->addObserver(observer.get(), "_selectedFloor");
    Floor* f = addFloor(true);
    EXPECT_EQ(building->selectedFloor(), f);
    EXPECT_EQ(observer->counts.value("_floors"), 1);
    EXPECT_EQ(observer->counts.value("_selectedFloor"), 1);
    // The building belongs to the fixture and outlives the local observer, so the observer is
    // taken off both keys before its reference ends.
    building->removeObserver(observer.get(), "_floors");
    building->removeObserver(observer.get(), "_selectedFloor");
}

TEST_F(BuildingTest, DeletingFloorsKeepsOneAndSelectsANeighbour)
{
    fw::LogCapture log;
    {
        AccessorDoc a(&document, AccessorReason::EditCommand, true);
        // The only floor can't be deleted: the call logs the count and leaves the list as it was.
        building->deleteFloorAndDontSetupUndo(building->selectedFloor(), a, false);
    }
    EXPECT_TRUE(log.contains("floor count doesn't allow deleting : 1"));
    EXPECT_EQ(building->floors()->count(), 1);

    addFloor();
    addFloor();  // 1, 2, 3 with 1 selected
    auto remove = [&](Floor* f) {
        AccessorDoc a(&document, AccessorReason::EditCommand, true);
        building->deleteFloorAndDontSetupUndo(f, a, false);
    };
    remove(floorAt(0));  // the lowest, selected: the one above is selected
    EXPECT_EQ(uniquesOf(*building), QStringList({"2", "3"}));
    EXPECT_EQ(building->selectedFloor()->unique(), QString("2"));

    // Numbers of deleted floors are not given out again: with "1" gone and two floors left, the
    // new one is "4".
    addFloor();  // 2, 3, 4
    building->selectFloorWithUnique("4");
    remove(building->selectedFloor());  // another selected floor: the one below
    EXPECT_EQ(building->selectedFloor()->unique(), QString("3"));

    remove(floorAt(0));  // not selected: the selection stays
    EXPECT_EQ(building->selectedFloor()->unique(), QString("3"));

    auto stranger = fw::make<Floor>();
    // Only "3" is left at this point. A second floor is added so that the refusal to delete the
    // last floor can't answer before the check that the floor belongs to the building.
    addFloor();
    remove(stranger.get());
    EXPECT_TRUE(log.contains("pFloor not contained in _floors"));
    {
        AccessorDoc a(&document, AccessorReason::EditCommand, true);
        building->deleteFloorByUniqueAndDontSetupUndo("77", a, false);
    }
    EXPECT_TRUE(log.contains("no floor for unique : 77"));
}

// Code still running in the same event may hold a plain pointer to the deleted floor, so the floor
// must outlast the deletion and go only once the run loop turns.
TEST_F(BuildingTest, DeletedFloorStaysAliveUntilTheEventEnds)
{
    fw::WeakRef<Floor> gone(addFloor());
    {
        AccessorDoc a(&document, AccessorReason::EditCommand, true);
        // The strong reference from lock() is a temporary that ends with this statement, so it
        // doesn't keep the floor alive for the checks below.
        building->deleteFloorAndDontSetupUndo(gone.lock().get(), a, false);
    }
    EXPECT_FALSE(gone.expired());
    // Runs the main loop until the floor is gone, for at most 5 s, and answers whether that
    // happened.
    EXPECT_TRUE(fw::RunLoop::main().runFor(5, [&] { return gone.expired(); }))
        << "the deleted floor was still alive 5 s after its event";
}

TEST_F(BuildingTest, SelectingFloors)
{
    Floor* second = addFloor();
    fw::LogCapture log;
    building->selectFloor(second);
    EXPECT_EQ(building->selectedFloor(), second);
    EXPECT_EQ(building->indexOfSelectedFloor(), 1u);
    EXPECT_EQ(building->selectedUnderlyingFloor(), floorAt(0));
    // Neither an unknown unique nor a null floor clears the selection: both are logged and the
    // second floor stays selected.
    building->selectFloorWithUnique("9");
    EXPECT_TRUE(log.contains("newSelection == NULL ( 9 )"));
    building->selectFloor(nullptr);
    EXPECT_TRUE(log.contains("pFloor == NULL"));
    EXPECT_EQ(building->selectedFloor(), second);
    building->selectFloorWithIndex(0);
    EXPECT_EQ(building->selectedFloor(), floorAt(0));
}

// Writing the width by key path does more than store it: the value also goes to the user defaults
// and the document records one change.
TEST_F(BuildingTest, WallWidthWriteIsRememberedForNewDocuments)
{
    building->setValueForKeyPath(fw::Value(24.0f), "properties.defaultWallWidth");
    EXPECT_FLOAT_EQ(building->defaultWallWidth(), 24);
    EXPECT_FLOAT_EQ(fw::UserDefaults::standardUserDefaults().floatForKey("defaultWallWidth"), 24);
    EXPECT_EQ(document.changes, std::vector<int>({0}));
    TestDocument other;
    // Declared outside the block to outlive the accessor, and after its document so that it is
    // destroyed before it.
    fw::Ref<Building> next;
    {
        // The accessor ends before the building it made goes.
        AccessorDoc a(&other, AccessorReason::DocumentInit, true);
        next = Building::buildingWithAccessor(a);
    }
    EXPECT_FLOAT_EQ(next->defaultWallWidth(), 24);
}

TEST_F(BuildingTest, DefaultsAndConfigIDs)
{
    fw::LogCapture log;
    EXPECT_EQ(Building::defaultBrickRef(), QString("-130"));
    EXPECT_EQ(Building::defaultCeilingTextureRefForFloor(), QString("-60"));
    // A stored default takes precedence over the built-in "-130" returned above.
    fw::UserDefaults::standardUserDefaults().setObject("-7", "defaultBrickRef");
    EXPECT_EQ(Building::defaultBrickRef(), QString("-7"));
    EXPECT_TRUE(building->brickConfigID().isEmpty());
    EXPECT_TRUE(log.contains("brickConfigID] - zero length string"));
    // A missing entry and an empty string are different cases with different messages: the brick's
    // ID above is empty, while this one has no value at all.
    building->properties()->removeObjectForKey("mconfig_id_brickstubTexture");
    building->brickStubConfigID();
    EXPECT_TRUE(log.contains("brickStubConfigID] - result == NULL"));
    EXPECT_EQ(building->configIDsUsedByDefaults()->count(), 1);  // all empty: one value
}

// The start heights are kept between questions: after each edit of the list or of a storey's
// heights (in place, by key path, or by undo's whole-dictionary write) every floor starts at the
// sum of the stack heights of those before it, and its place is its index in the list.
TEST_F(BuildingTest, StartHeightsAndPlacesFollowEveryEditOfTheStack)
{
    addFloor();
    addFloor();
    addFloor();
    // Works out the starts afresh from the current stack heights and compares them with the
    // building's answers. For three untouched storeys of 258 that gives 0, 258 and 516.
    const auto expectStack = [&](const char* after) {
        float start = 0;
        for (qint64 i = 0; i < building->floors()->count(); ++i) {
            Floor* f = floorAt(int(i));
            EXPECT_FLOAT_EQ(f->stackHeightStart(), start) << after << ", floor " << i;
            EXPECT_EQ(building->indexOfFloor(f), quint64(i)) << after;
            EXPECT_EQ(building->underlyingFloorForFloor(f), i == 0 ? nullptr : floorAt(int(i - 1))) << after;
            start += f->stackHeightSize();
        }
    };
    expectStack("made");
    // The edits build on one another, so their order matters and an index means the stack as the
    // earlier edits left it. The middle floor removed is the one whose walls were set to 300; once
    // the lowest goes too, the floor set to 180 is the new lowest.
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"a wall height set by key path", [&] { floorAt(1)->setValueForKeyPath(fw::Value(300.0f), "properties.defaultWallHeight"); }},
        {"a panel written in place", [&] { floorAt(0)->properties()->setObject(fw::Value(40.0f), "ceilingPanelThickness"); }},
        {"the properties replaced whole", [&] {
             auto d = floorAt(2)->properties()->copy();
             d->setObject(fw::Value(180.0f), "defaultWallHeight");
             floorAt(2)->properties()->setDictionary(*d);
         }},
        {"a floor added on top", [&] { addFloor(); }},
        {"a floor removed from the middle", [&] {
             AccessorDoc a(&document, AccessorReason::EditCommand, true);
             building->deleteFloorAndDontSetupUndo(floorAt(1), a, false);
         }},
        {"the lowest removed", [&] {
             AccessorDoc a(&document, AccessorReason::EditCommand, true);
             building->deleteFloorAndDontSetupUndo(floorAt(0), a, false);
         }},
        {"a height of the new lowest", [&] { floorAt(0)->setValueForKeyPath(fw::Value(260.0f), "properties.defaultWallHeight"); }},
    };
    for (const auto& [what, edit] : edits) {
        edit();
        // Asking after every edit also fills the kept heights again, so the next edit has to drop
        // them; a single check at the end would not notice an edit that leaves them stale.
        expectStack(what);
    }
    // Deleted floors stay alive until the loop runs, so it is given the chance here, while the
    // fixture still exists.
    fw::RunLoop::main().runDue();
}

TEST_F(BuildingTest, StackHeightsAndCameraBands)
{
    addFloor();
    addFloor();
    EXPECT_FLOAT_EQ(floorAt(1)->stackHeightStart(), 258);
    EXPECT_FLOAT_EQ(floorAt(2)->stackHeightStart(), 516);
    // The bands of neighbouring floors overlap: 270 is above the start of the second floor at 258,
    // yet the first still contains it. The lookup by height then prefers the upper floor.
    EXPECT_TRUE(floorAt(0)->containsCameraHeight(270, true));
    EXPECT_TRUE(floorAt(1)->containsCameraHeight(270, true));
    EXPECT_EQ(building->floorForCameraHeight(270, true), floorAt(1));
    EXPECT_FALSE(floorAt(2)->containsCameraHeight(2000, true));
    // With false the highest floor has no upper end and takes any height above it; the floors
    // below it keep theirs.
    EXPECT_TRUE(floorAt(2)->containsCameraHeight(2000, false));
    EXPECT_FALSE(floorAt(1)->containsCameraHeight(2000, false));
    fw::LogCapture log;
    EXPECT_EQ(building->floorForCameraHeight(-1, true), nullptr);
    // Must stand before the next lookup, which logs: with true a height below the building is an
    // ordinary miss and silent, with false it is reported.
    EXPECT_FALSE(log.contains("floorForCameraHeight"));
    EXPECT_EQ(building->floorForCameraHeight(-1, false), nullptr);
    EXPECT_TRUE(log.contains("result == NULL"));
}

TEST_F(BuildingTest, FloorKeyPathWrites)
{
    Floor* f = building->selectedFloor();
    f->setValueForKeyPath(fw::Value(250.0f), "properties.defaultWallHeight");
    EXPECT_FLOAT_EQ(f->defaultWallHeight(), 250);
    // Only the wall height counts as a document change here; the panel thickness and the name
    // written next leave the number at one.
    EXPECT_EQ(document.changes.size(), 1u);
    f->setValueForKeyPath(fw::Value(30.0f), "properties.ceilingPanelThickness");
    f->setValueForKeyPath(fw::Value("Loft"), "properties.name");
    EXPECT_EQ(document.changes.size(), 1u);
    // The stack height is the wall height plus the ceiling panel: 250 + 30.
    EXPECT_FLOAT_EQ(f->stackHeightSize(), 280);
    EXPECT_EQ(f->name(), QString("Loft"));
}

TEST_F(BuildingTest, FloorPropertiesAndUniques)
{
    AccessorDoc a(&document, AccessorReason::EditCommand, true);
    // Only the height and the name are given; the panel thickness of 28 checked below is filled in
    // from the defaults.
    auto given = fw::Dictionary::create({{"defaultWallHeight", fw::Value(300.0f)}, {"name", "Cellar"}});
    Floor* f = building->createFloorAndDontSetupUndo(a, nullptr, given.get(), "F7", false, false);
    EXPECT_EQ(f->unique(), QString("F7"));
    EXPECT_FLOAT_EQ(f->defaultWallHeight(), 300);
    EXPECT_FLOAT_EQ(f->ceilingPanelThickness(), 28);
    // Stores the value 5 with the range 1 to 9; the upper limit lands under "maxx".
    f->setFloatPropertyForKey("x", 5, 1, 9);
    EXPECT_FLOAT_EQ(f->properties()->objectForKey("maxx").toFloat(), 9);
    fw::LogCapture log;
    auto bare = fw::make<Floor>();
    // Prepared without a unique, the floor answers a null string and logs it until
    // ensureUniqueExists has been called.
    bare->_floorPreInit(building.get(), nullptr, QString());
    EXPECT_TRUE(bare->unique().isNull());
    EXPECT_TRUE(log.contains("-[Floor unique] - _unique == NULL"));
    bare->ensureUniqueExists(&document);
    EXPECT_FALSE(bare->sourceFloorUnique().isEmpty());
    EXPECT_TRUE(f->userInterfaceProperties()->isEmpty());
    EXPECT_TRUE(log.contains("don't call this; floors are edited via stubs"));
}

TEST_F(BuildingTest, CloseBoundsTakeOnlyPlanItemsOfTheAskedKinds)
{
    // A stair (a template object) apart from two walls of an L; plain objects count for nothing.
    Floor* floor = building->selectedFloor();
    // Placed well away from the walls, so that including it by mistake would visibly enlarge their
    // bounds.
    auto stair = stairOn(floor, 0, fw::Rect(-500, -500, 100, 100));
    std::vector<fw::Object*> walls;
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        fw::Object* corner = FloorItemFactory::createNode(fw::Point(0, 0), nullptr, 250, false, a);
        walls.push_back(FloorItemFactory::createWall(
            corner, FloorItemFactory::createNode(fw::Point(400, 0), nullptr, 250, false, a), nullptr, false, a));
        walls.push_back(FloorItemFactory::createWall(
            corner, FloorItemFactory::createNode(fw::Point(0, 300), nullptr, 250, false, a), nullptr, false, a));
    }
    auto* w1 = static_cast<Wall*>(walls[0]);
    auto* w2 = static_cast<Wall*>(walls[1]);
    const fw::Rect wallBounds = fw::unionRect(w1->closeBounds(), w2->closeBounds());
    // Guards the comparisons below: if the walls had empty bounds, equal rectangles would prove
    // nothing.
    ASSERT_GT(wallBounds.size.width, 0);
    const auto items = fw::Array::create({stair.get(), w1, w2, TestItem::make("plain").get()});
    EXPECT_EQ(Floor::closeBoundsForWNCItemsInItems(*items), wallBounds);
    EXPECT_EQ(Floor::closeBoundsForItems(*items), fw::unionRect(wallBounds, stair->closeBounds()));
    EXPECT_EQ(Floor::closeBoundsCenterForWNCItemsInItems(*items),
              fw::Point(wallBounds.origin.x + wallBounds.size.width / 2, wallBounds.origin.y + wallBounds.size.height / 2));
    // Without a wall among the items the result is the empty rectangle, not the bounds of what is
    // there.
    EXPECT_EQ(Floor::closeBoundsForWNCItemsInItems(*fw::Array::create({stair.get()})), fw::Rect());
}

TEST_F(BuildingTest, CeilingPlaneDescriptionsRecordBothPlanesOfEachRoomSurface)
{
    Floor* floor = building->selectedFloor();
    const std::vector<fw::Object*> rooms = buildRoomGrid(floor, 2, 1);
    ASSERT_TRUE(rooms.at(0) && rooms.at(1));
    AccessorDoc a(&document, AccessorReason::AdHocRead, false);
    // An entry that is no room surface must be passed over without adding a description, so the
    // counts stay at one of each kind per room.
    const auto notASurface = fw::make<fw::Dictionary>();
    const auto descs = Floor::ceilingPlaneDescs(*fw::Array::create({rooms[0], rooms[1], notASurface.get()}), a);
    // A multiset, because the number of descriptions per key matters: a plain set would hide a
    // missing or doubled one.
    std::multiset<QString> keys;
    for (const fw::Value& v : *descs)
        if (auto* d = v.as<ValuePropertiesDesc>())
            keys.insert(d->key());
    EXPECT_EQ(keys.count("floorPlaneDescStr"), 2u);
    EXPECT_EQ(keys.count("ceilingPlaneDescStr"), 2u);
}
