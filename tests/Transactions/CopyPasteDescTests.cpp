// Copy descriptions, the copy and full-undo dependency rules and the clipboard's paste location.

#include "CopyPasteFixture.h"

#include "Classes/Transactions/CPDependencyManager.h"
#include "Classes/Transactions/CPDescManager.h"
#include "Classes/Transactions/IACBehaviour.h"

namespace {

// Checks which items a copy and a full undo describe, and how the descriptions behave once they
// are made. The copy path stages a selection on the accessor and lets the copy rules reduce it,
// while the undo path hands its items over directly. Results are turned into lists of uniques, so
// that a test can compare both content and order. The later tests work on single descriptions and
// on the pasteboard that moves them as a group.
struct CopyPasteDescTest : CopyPasteFixture {
    fw::Ref<fw::Array> describeForCopy(Floor* floor, const std::vector<fw::Object*>& selection)
    {
        fw::Ref<fw::Array> out;
        // The command stages the selection first; the call takes nothing but the accessor and
        // finds the selection there.
        command(floor, selection, [&](AccessorFloor& a) { out = CPDescManager::cpdescsForSelectedItemsAndDependencies(a); });
        return out;
    }
    fw::Ref<fw::Array> describeForUndo(Floor* floor, const std::vector<fw::Object*>& items)
    {
        fw::Ref<fw::Array> out;
        act(floor, [&](AccessorFloor& a) {
            auto list = fw::make<fw::Array>();
            for (fw::Object* o : items)
                list->addObject(fw::Value(o));
            out = CPDescManager::cpdescsForFullUndoDependenciesForItems(*list, a);
        });
        return out;
    }
    static QStringList uniquesOf(const fw::Array& array)
    {
        QStringList out;
        for (CPDesc* d : descs(array))
            out << (d ? d->unique() : QString("<none>"));
        return out;
    }
};

TEST_F(CopyPasteDescTest, OneWallIsDescribedWithItsNodesThenItsGapsAndTheirLinks)
{
    CPRoom r = room(ground);
    const fw::Ref<fw::Array> d = describeForCopy(ground, {r.walls[0]});
    EXPECT_EQ(uniquesOf(*d), (QStringList{r.walls[0]->unique(), r.nodes[0]->unique(), r.nodes[1]->unique(),
                                          r.door->unique()}));
    std::vector<CPDesc*> list = descs(*d);
    // An ASSERT, because the checks below index up to list[3].
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]->srcClass(), &Wall::staticClass());
    // Links between items are kept as uniques, not as pointers, so a description can name its
    // nodes, wall or gaps without holding the items.
    EXPECT_EQ(list[0]->customInfo()->objectForKey("originNodeUnique").toString(), r.nodes[0]->unique());
    EXPECT_EQ(list[0]->customInfo()->objectForKey("destinationNodeUnique").toString(), r.nodes[1]->unique());
    fw::Array* gapUniques = list[0]->customInfo()->objectForKey("gapUniques").toArray();
    ASSERT_NE(gapUniques, nullptr);
    EXPECT_EQ(gapUniques->count(), 1);
    EXPECT_EQ(gapUniques->firstObject().toString(), r.door->unique());
    EXPECT_TRUE(list[1]->srcIsKindOf<Node>());
    EXPECT_EQ(list[1]->customInfo()->count(), 0);
    EXPECT_TRUE(list[1]->isWNCSelectable());
    EXPECT_EQ(list[3]->srcClass(), &Door::staticClass());
    EXPECT_TRUE(list[3]->isXMLSelectable());
    EXPECT_EQ(list[3]->customInfo()->objectForKey("wallUnique").toString(), r.walls[0]->unique());
    EXPECT_EQ(list[3]->customInfo()->objectForKey("incompletePath").toString(), "Models:TestDoor.xml");
    for (CPDesc* desc : list) {
        // A new description starts with both floor uniques alike; moving it to another storey
        // changes floorUnique and leaves sourceFloorUnique.
        EXPECT_EQ(desc->floorUnique(), ground->sourceFloorUnique());
        EXPECT_EQ(desc->sourceFloorUnique(), ground->sourceFloorUnique());
    }
}

TEST_F(CopyPasteDescTest, SelectionsAreReducedByTheCopyRules)
{
    CPRoom r = room(ground);
    CSelectable* ceiling = ceilingsOf(ground).at(0);
    const QString n0 = r.nodes[0]->unique(), n1 = r.nodes[1]->unique(), n2 = r.nodes[2]->unique(),
                  n3 = r.nodes[3]->unique();
    const QString w0 = r.walls[0]->unique(), w1 = r.walls[1]->unique(), w2 = r.walls[2]->unique(),
                  w3 = r.walls[3]->unique();
    struct Case {
        const char* name;
        std::vector<fw::Object*> selection;
        QStringList expected;
    };
    // The expected lists are in order. For two walls, both walls come first, then what each one
    // adds: w0 brings n0, n1 and the door, w1 brings n2 and the window. The shared n1 is already
    // there and is not repeated. Nodes without a wall give nothing.
    const Case cases[] = {
        {"lone nodes", {r.nodes[0], r.nodes[2]}, {}},
        {"a wall and one of its nodes", {r.nodes[1], r.walls[0]}, {w0, n0, n1, r.door->unique()}},
        {"two walls sharing a node", {r.walls[0], r.walls[1]},
         {w0, w1, n0, n1, r.door->unique(), n2, r.window->unique()}},
        {"furniture alone", {r.cupboard}, {r.cupboard->unique()}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(uniquesOf(*describeForCopy(ground, c.selection)), c.expected) << c.name;
    // A ceiling stands for its room: the nodes first, then each wall with its gaps.
    const QStringList ofCeiling = uniquesOf(*describeForCopy(ground, {ceiling}));
    // 4 nodes + 4 walls + 2 gaps; the cupboard standing in the room is not part of what a ceiling
    // stands for.
    ASSERT_EQ(ofCeiling.size(), 10);
    // Compared as sets, since the test does not fix in which order the ceiling's nodes come, just
    // that they precede the walls.
    EXPECT_EQ(QSet<QString>(ofCeiling.begin(), ofCeiling.begin() + 4), (QSet<QString>{n0, n1, n2, n3}));
    // Each wall directly followed by its gaps.
    QStringList walls = ofCeiling.mid(4);
    // Six entries are left after the nodes, so matching a set of six also rules out duplicates and
    // a missing unique, for which indexOf below would give -1.
    EXPECT_EQ(QSet<QString>(walls.begin(), walls.end()),
              (QSet<QString>{w0, w1, w2, w3, r.door->unique(), r.window->unique()}));
    EXPECT_EQ(walls.indexOf(r.door->unique()), walls.indexOf(w0) + 1);
    EXPECT_EQ(walls.indexOf(r.window->unique()), walls.indexOf(w1) + 1);
}

TEST_F(CopyPasteDescTest, TheCameraIsNeverDescribed)
{
    CPRoom r = room(ground);
    fw::Ref<fw::Array> d;
    act(ground, [&](AccessorFloor& a) {
        a.newCameraRep = r.cupboard;  // the cupboard stands in for the camera
        auto selection = fw::make<fw::Array>();
        selection->addObject(fw::Value(r.cupboard));
        a.SetSelection(selection.get());
        d = CPDescManager::cpdescsForSelectedItemsAndDependencies(a);
        EXPECT_FALSE(manager->canCopy(a));
        a.newCameraRep = nullptr;
    });
    // With the camera left out of the selection the answer is an empty array, not a null one.
    EXPECT_EQ(d->count(), 0);
}

TEST_F(CopyPasteDescTest, FullUndoDependenciesCoverWhatADeletionRemovesOrChanges)
{
    CPRoom r = room(ground);
    CSelectable* ceiling = ceilingsOf(ground).at(0);
    const QString n0 = r.nodes[0]->unique(), n1 = r.nodes[1]->unique(), n3 = r.nodes[3]->unique();
    struct Case {
        const char* name;
        fw::Object* item;
        QSet<QString> expected;
    };
    // n0 is an end of w0 (to n1) and of w3 (from n3), hence five entries. Unlike a copy, the undo
    // of a wall or a ceiling does not list the doors and windows: w0 gives three entries here and
    // four when copied.
    const Case cases[] = {
        {"a corner node takes its walls and their other ends", r.nodes[0],
         {n0, r.walls[0]->unique(), n1, r.walls[3]->unique(), n3}},
        {"a wall takes its nodes", r.walls[0], {r.walls[0]->unique(), n0, n1}},
        {"a ceiling takes its room", ceiling,
         {n0, n1, r.nodes[2]->unique(), n3, r.walls[0]->unique(), r.walls[1]->unique(), r.walls[2]->unique(),
          r.walls[3]->unique()}},
        {"a gap is itself", r.door, {r.door->unique()}},
        {"furniture is itself", r.cupboard, {r.cupboard->unique()}},
    };
    for (const Case& c : cases) {
        const QStringList got = uniquesOf(*describeForUndo(ground, {c.item}));
        // The size is checked as well, because turning the list into a set would hide an item
        // described twice.
        EXPECT_EQ(got.size(), c.expected.size()) << c.name;
        EXPECT_EQ(QSet<QString>(got.begin(), got.end()), c.expected) << c.name;
    }
}

TEST_F(CopyPasteDescTest, DescribingARoomSurfaceForAnUndoSavesItsCharacteristic)
{
    room(ground);
    CSelectable* ceiling = ceilingsOf(ground).at(0);
    ceiling->properties()->setObject(QString("Kitchen"), "name");
    // Nothing is stored for the room yet, so the entry found below can come only from the
    // describing.
    EXPECT_EQ(document.cache->ceilingCharacteristicForRoomUnique(ceiling->unique()), nullptr);
    // The returned descriptions are ignored: the test is about the side effect, the room's name
    // saved in the document's cache under the ceiling's unique.
    describeForUndo(ground, {ceiling});
    Characteristic* saved = document.cache->ceilingCharacteristicForRoomUnique(ceiling->unique());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->name(), "Kitchen");
}

TEST_F(CopyPasteDescTest, ADescriptionKeepsNoDragKeysAndNothingTheItemChangesLater)
{
    CPRoom r = room(ground);
    // The test keeps this reference so that it can change the inner dictionary after the
    // description is made.
    auto nested = fw::make<fw::Dictionary>();
    nested->setObject(QString("oak"), "front");
    r.cupboard->properties()->setObject(fw::Value(nested), "materials");
    // Every drag key is really set on the cupboard first; otherwise the check for their absence
    // would pass without proving anything.
    for (const char* key : CPDesc::TransientDragKeys)
        r.cupboard->properties()->setObject(fw::Point(1, 2), QString::fromLatin1(key));
    const fw::Ref<CPDesc> d = fw::ref_cast<CPDesc>(r.cupboard->cpdesc(nullptr));
    ASSERT_TRUE(d);
    for (const char* key : CPDesc::TransientDragKeys)
        EXPECT_FALSE(d->properties()->containsKey(QString::fromLatin1(key))) << key;
    EXPECT_EQ(d->properties()->objectForKey("origin").toPoint(), r.cupboard->properties()->objectForKey("origin").toPoint());
    EXPECT_EQ(d->closeBounds(), r.cupboard->closeBounds());
    // Changing the inner dictionary shows how deep the copy goes: one that shared nested
    // dictionaries would now read "pine".
    nested->setObject(QString("pine"), "front");
    EXPECT_EQ(d->properties()->objectForKey("materials").toDictionary()->objectForKey("front").toString(), "oak");

    // A copy made from a template is independent of it.
    const fw::Ref<CPDesc> copy = CPDesc::cpdescWithTemplate(d.get());
    // Changes the copy in three places, a nested property, the custom info and the unique, and
    // then checks each of them on the template.
    copy->properties()->objectForKey("materials").toDictionary()->setObject(QString("ash"), "front");
    copy->customInfo()->setObject(QString("Models:Other.xml"), "incompletePath");
    copy->setUnique("other");
    EXPECT_EQ(d->properties()->objectForKey("materials").toDictionary()->objectForKey("front").toString(), "oak");
    EXPECT_EQ(d->customInfo()->objectForKey("incompletePath").toString(), "Models:Cupboard.xml");
    EXPECT_EQ(d->unique(), r.cupboard->unique());
    // What was not changed, the class and the bounds, is carried over from the template.
    EXPECT_EQ(copy->srcClass(), d->srcClass());
    EXPECT_EQ(copy->closeBounds(), d->closeBounds());
}

TEST_F(CopyPasteDescTest, MovingADescriptionMovesItsOriginAndBounds)
{
    CPRoom r = room(ground);
    const fw::Ref<CPDesc> furniture = CPDesc::cpdescWithSelectable(r.cupboard, ground);
    // Origin and bounds are read into values before the move, as the move changes the description
    // in place.
    const fw::Point origin = furniture->properties()->objectForKey("origin").toPoint();
    const fw::Rect bounds = furniture->closeBounds();
    furniture->translateAboutVector(fw::Point(30, -5));
    EXPECT_EQ(furniture->properties()->objectForKey("origin").toPoint(), fw::Point(origin.x + 30, origin.y - 5));
    EXPECT_EQ(furniture->closeBounds().origin, fw::Point(bounds.origin.x + 30, bounds.origin.y - 5));
    EXPECT_EQ(furniture->closeBounds().size, bounds.size);

    // Without an origin only the bounds move, and the move is logged.
    const fw::Ref<CPDesc> wall = CPDesc::cpdescWithSelectable(r.walls[0], ground);
    // A move does not put back a missing origin: the bounds still shift by 10, and the key stays
    // absent.
    wall->properties()->removeObjectForKey("origin");
    const fw::Rect wallBounds = wall->closeBounds();
    wall->translateAboutVector(fw::Point(10, 0));
    EXPECT_EQ(wall->closeBounds().origin.x, wallBounds.origin.x + 10);
    EXPECT_FALSE(wall->properties()->containsKey("origin"));
    EXPECT_TRUE(log.contains("-[CPDesc translateAboutVector:] - no 'origin' defined : Wall, " + r.walls[0]->unique()));

    auto plain = fw::make<CPDesc>();
    plain->init();
    EXPECT_TRUE(log.contains("-[CPDesc init] - invalid initializer! ('CPDesc')"));
    // The rejected init still leaves an object that can be asked for its class and answers null.
    EXPECT_EQ(plain->srcClass(), nullptr);
}

TEST_F(CopyPasteDescTest, FloorMovesFollowTheStoreysAndStopAtTheEnds)
{
    CPRoom r = room(ground);
    Floor* upper = addFloor();
    const fw::Ref<CPDesc> d = CPDesc::cpdescWithSelectable(r.cupboard, ground);
    // There is no storey below the ground floor, so the unique stays as it is.
    d->moveFloorUniqueToLowerFloor(building.get());
    EXPECT_EQ(d->floorUnique(), ground->sourceFloorUnique());
    d->moveFloorUniqueToHigherFloor(building.get());
    EXPECT_EQ(d->floorUnique(), upper->sourceFloorUnique());
    d->moveFloorUniqueToHigherFloor(building.get());
    EXPECT_EQ(d->floorUnique(), upper->sourceFloorUnique());
    // The second move up had no effect and is not remembered: one step down from the top storey is
    // enough to reach the ground floor.
    d->moveFloorUniqueToLowerFloor(building.get());
    EXPECT_EQ(d->floorUnique(), ground->sourceFloorUnique());
    // The four moves leave the source floor alone, so a description still tells where its item
    // came from.
    EXPECT_EQ(d->sourceFloorUnique(), ground->sourceFloorUnique());
}

TEST_F(CopyPasteDescTest, AWallStructureIsPlacedRightOfEverythingBuiltAndPutBackAfterwards)
{
    CPRoom r = room(ground);
    room(ground, 1000, 500);  // the floor's right edge is beyond the copied room
    auto pasteboard = fw::make<CPPasteboard>();
    act(ground, [&](AccessorFloor& a) {
        auto items = fw::make<fw::Array>();
        items->addObject(fw::Value(r.walls[0]));
        // One wall gives four descriptions: the wall, its two nodes and its door.
        pasteboard->setCPDescs(*CPDescManager::cpdescsForItemsAndDependencies(*items, a));
        std::vector<fw::Point> before;
        // The places before the move, one for each description, to compare with those after the
        // reset.
        for (CPDesc* d : descs(*pasteboard->cpdescs()))
            before.push_back(d->closeBounds().origin);
        const fw::Rect copied = CPDesc::closeBoundsOfCPDescs(*pasteboard->cpdescs(), false);
        // These bounds take in both rooms; the second reaches to x = 1400, so the target lies
        // beyond it and not just beside the copied wall.
        const fw::Rect built = Floor::closeBoundsForWNCItemsInItems(*a.behaviour->ItemsInFloor());

        pasteboard->translateToDesiredPasteLocation(a);
        const fw::Rect moved = CPDesc::closeBoundsOfCPDescs(*pasteboard->cpdescs(), false);
        // The left edge goes 10 past the right edge of what is built, and y is kept. Were that
        // right edge at 1400 and the copied left edge at 0, the group would start at 1410 and the
        // translation would be (1410, 0).
        EXPECT_DOUBLE_EQ(moved.origin.x, built.origin.x + built.size.width + 10);
        EXPECT_DOUBLE_EQ(moved.origin.y, copied.origin.y);
        EXPECT_EQ(moved.size, copied.size);
        EXPECT_EQ(pasteboard->translation(), fw::Point(moved.origin.x - copied.origin.x, 0));

        pasteboard->resetToZeroTranslation();
        std::vector<fw::Point> after;
        for (CPDesc* d : descs(*pasteboard->cpdescs()))
            after.push_back(d->closeBounds().origin);
        // The reset has to bring back each description, not just the bounds of the group, and
        // leave the stored translation at zero.
        EXPECT_EQ(after, before);
        EXPECT_EQ(pasteboard->translation(), fw::Point());
    });
    // Read after the action has ended: the pasteboard keeps its descriptions beyond the accessor
    // they were made under. The door is last because gaps follow the wall and its nodes.
    EXPECT_EQ(pasteboard->lastCPDesc()->unique(), r.door->unique());
    EXPECT_EQ(pasteboard->cpdescCount(), 4);
}

}  // namespace
