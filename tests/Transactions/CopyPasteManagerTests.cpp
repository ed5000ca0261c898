// Cut, copy, paste, duplicate and delete through the document's clipboard, and re-creation of
// items from descriptions with and without the identical-id and connect flags, on real plans.

#include "CopyPasteFixture.h"

#include "Classes/Transactions/CPDescManager.h"
#include "Classes/Transactions/ConnectionUtils.h"
#include "Classes/Transactions/CopyPasteManagerSeams.h"

#include "Classes/FloorPlan/FloorViewDocument.h"
#include "Classes/Model/GraphicsView.h"

#include <QtCore/QSet>

namespace {

// Uniques are drawn per kind, so they are compared with their kind.
QSet<QString> uniquesOf(const std::vector<Selectable*>& items)
{
    // The class name is part of each key, so a door and a wall that drew the same unique stay two
    // entries. Being a set, the result also folds repeated items into one.
    QSet<QString> out;
    for (Selectable* s : items)
        out.insert(s->className() + ":" + s->unique());
    return out;
}
template <class T>
std::vector<Selectable*> asSelectables(const std::vector<T*>& items)
{
    // The range constructor converts each T* to its Selectable base, which a plain vector copy
    // could not do, as vectors of different pointer types are unrelated.
    return std::vector<Selectable*>(items.begin(), items.end());
}
template <class T>
std::vector<T*> ofKind(const fw::Array& items)
{
    // Order is kept and values of another kind are skipped. Subclasses count as their base:
    // ofKind<Gap> returns both the door and the window of a pasted room.
    std::vector<T*> out;
    for (const fw::Value& v : items)
        if (T* t = v.as<T>())
            out.push_back(t);
    return out;
}
fw::Rect wncBounds(const std::vector<Selectable*>& items)
{
    // The bounds function takes an fw::Array, so the pointers are wrapped first. The same measure
    // is used for copied and pasted items, which lets their difference serve as the paste vector.
    auto array = fw::make<fw::Array>();
    for (Selectable* s : items)
        array->addObject(fw::Value(s));
    return Floor::closeBoundsForWNCItemsInItems(*array);
}

// Helpers shared by the tests below. They run real commands through the fixture and find pasted
// items by kind, position and wall, since a paste gives its items new uniques.
struct CopyPasteManagerTest : CopyPasteFixture {
    std::vector<fw::Object*> roomSelection(const CPRoom& r)
    {
        // The four corner nodes are not in the selection. Copying adds them because the walls need
        // them, so these 7 items become 11 descriptions.
        return {r.walls[0], r.walls[1], r.walls[2], r.walls[3], r.door, r.window, r.cupboard};
    }
    void copy(Floor* floor, const std::vector<fw::Object*>& selection)
    {
        command(floor, selection, [&](AccessorFloor& a) { manager->copySelection(a); });
    }
    // Pastes with nothing selected beforehand and returns the selection the command left, which is
    // the set of pasted items. The next command replaces lastSelection, so callers hold on to the
    // returned reference.
    fw::Ref<fw::Array> paste(Floor* floor)
    {
        command(floor, {}, [&](AccessorFloor& a) { manager->pasteSelection(a); });
        return lastSelection;
    }
    std::vector<Selectable*> everything(Floor* f)
    {
        // Rooms (ceilings) are left out because they are found from the walls and not pasted as
        // items; tests count them separately. One built room therefore gives 4 nodes + 4 walls + 2
        // gaps + 1 cupboard = 11.
        std::vector<Selectable*> out;
        for (auto* n : nodesOf(f))
            out.push_back(n);
        for (auto* w : wallsOf(f))
            out.push_back(w);
        for (auto* g : gapsOf(f))
            out.push_back(g);
        for (auto* c : furnitureOf(f))
            out.push_back(c);
        return out;
    }
    // The pasted room's items against the copied ones: all moved by one vector, gaps in the
    // corresponding walls.
    void expectMovedCopy(const CPRoom& r, const fw::Array& pasted, fw::Point vector)
    {
        const auto nodes = ofKind<Node>(pasted);
        const auto walls = ofKind<Wall>(pasted);
        const auto gaps = ofKind<Gap>(pasted);
        const auto furniture = ofKind<Furniture>(pasted);
        // The exact counts come first, because the searches below would not notice surplus items
        // and furniture[0] needs an element. A failed ASSERT leaves only this helper, so the
        // calling test still runs on.
        ASSERT_EQ(nodes.size(), 4u);
        ASSERT_EQ(walls.size(), 4u);
        ASSERT_EQ(gaps.size(), 2u);
        ASSERT_EQ(furniture.size(), 1u);
        auto moved = [&](fw::Point p) { return fw::Point(p.x + vector.x, p.y + vector.y); };
        for (size_t i = 0; i < 4; ++i) {
            // Position is the only link between a copied node and its pasted twin: the uniques
            // differ, and the order within the pasted array is not relied on.
            auto it = std::find_if(nodes.begin(), nodes.end(),
                                   [&](Node* n) { return n->origin() == moved(r.nodes[i]->origin()); });
            ASSERT_NE(it, nodes.end()) << "node " << i;
            EXPECT_FLOAT_EQ((*it)->height(), r.nodes[i]->height());
        }
        for (size_t i = 0; i < 4; ++i) {
            const fw::Point a = moved(r.walls[i]->originNode()->origin());
            const fw::Point b = moved(r.walls[i]->destinationNode()->origin());
            // Both ends are compared in order, so a wall pasted with its origin and destination
            // swapped does not match. That matters for gaps, which are placed along their wall.
            auto it = std::find_if(walls.begin(), walls.end(), [&](Wall* w) {
                return w->originNode()->origin() == a && w->destinationNode()->origin() == b;
            });
            ASSERT_NE(it, walls.end()) << "wall " << i;
            EXPECT_EQ((*it)->floor(), nodes[0]->floor());
            // Only the first two walls hold gaps: the door sits in wall 0 and the window in wall
            // 1.
            if (i < 2) {
                Gap* original = i == 0 ? static_cast<Gap*>(r.door) : static_cast<Gap*>(r.window);
                // The class name is enough to tell the two gaps apart, as the room has exactly one
                // door and one window.
                auto g = std::find_if(gaps.begin(), gaps.end(),
                                      [&](Gap* x) { return x->objectClass().name() == original->className(); });
                ASSERT_NE(g, gaps.end());
                // Checks the back pointer and not just the place. A gap still docked in the
                // original wall could have the right origin and yet follow the wrong wall.
                EXPECT_EQ((*g)->wall(), *it) << "gap docked in the pasted wall " << i;
                EXPECT_EQ((*g)->origin(), moved(original->origin()));
            }
        }
        EXPECT_EQ(furniture[0]->origin(), moved(r.cupboard->origin()));
        EXPECT_EQ(furniture[0]->incompletePath(), "Models:Cupboard.xml");
    }
};

TEST_F(CopyPasteManagerTest, ARoomPastedOnItsFloorGetsFreshUniquesKeepsItsShapeAndFindsItsRoom)
{
    CPRoom r = room(ground);
    // The name is set before the copy, so the copied walls' room already has it. The ceiling
    // itself is never selected, which means the name must reach the new room by another way than a
    // pasted ceiling.
    ceilingsOf(ground).at(0)->properties()->setObject(QString("Kitchen"), "name");
    // Items and bounds are taken before the paste; afterwards the floor would hold both rooms and
    // the expected landing place could not be worked out.
    const std::vector<Selectable*> before = everything(ground);
    const fw::Rect built = wncBounds(before);

    copy(ground, roomSelection(r));
    EXPECT_EQ(manager->pasteboard()->cpdescCount(), 11);
    const fw::Ref<fw::Array> pasted = paste(ground);

    ASSERT_EQ(pasted->count(), 11);  // selected after the paste
    std::vector<Selectable*> made = ofKind<Selectable>(*pasted);
    EXPECT_TRUE(uniquesOf(made).intersect(uniquesOf(before)).isEmpty());
    // The room lands 10 right of everything built, at its own height in the plan.
    const fw::Rect landed = wncBounds(made);
    // The gap of 10 is measured from the right edge of the old bounds. With bounds from x = 0 to x
    // = 400 the copy would begin at 410, and every item would move by (410, 0).
    EXPECT_DOUBLE_EQ(landed.origin.x, built.origin.x + built.size.width + 10);
    EXPECT_DOUBLE_EQ(landed.origin.y, built.origin.y);
    expectMovedCopy(r, *pasted, fw::Point(landed.origin.x - built.origin.x, 0));

    // 11 items before and 11 pasted give 22, so the paste neither replaced an original nor left a
    // stray extra node.
    EXPECT_EQ(everything(ground).size(), 2 * before.size());
    // Rooms are found for the pasted walls, and the pasted room takes the copied room's name.
    const std::vector<CSelectable*> ceilings = ceilingsOf(ground);
    ASSERT_EQ(ceilings.size(), 2u);
    for (CSelectable* c : ceilings)
        EXPECT_EQ(c->properties()->objectForKey("name").toString(), "Kitchen") << c->unique().toStdString();
    EXPECT_EQ(undo->undoActionName(), "Paste Objects");
    // The clipboard holds the copy as it was made.
    std::vector<CPDesc*> held = descs(*manager->pasteboard()->cpdescs());
    // The first description belongs to wall 0, the first item selected, and still has the
    // original's unique. Fresh uniques and the shift must not be written back to the clipboard, or
    // a later paste would start from changed data.
    EXPECT_EQ(held[0]->unique(), r.walls[0]->unique());
    EXPECT_EQ(manager->pasteboard()->translation(), fw::Point());
}

TEST_F(CopyPasteManagerTest, ARoomPastedOnAnotherFloorLandsThereWithItsRoom)
{
    // The room is built away from the origin so that a paste which failed to move it would not
    // land at x = 10 by chance.
    CPRoom r = room(ground, 50, 70);
    Floor* upper = addFloor();
    copy(ground, roomSelection(r));
    const fw::Ref<fw::Array> pasted = paste(upper);

    // The upper floor gets all 11 items and the ground floor keeps its own 11: the paste follows
    // the accessor's floor, not the floor the copy came from.
    EXPECT_EQ(everything(upper).size(), 11u);
    EXPECT_EQ(everything(ground).size(), 11u);
    for (Selectable* s : ofKind<Selectable>(*pasted))
        EXPECT_EQ(s->floor(), upper);
    // An empty floor: the structure lands at x = 10.
    const fw::Rect landed = wncBounds(ofKind<Selectable>(*pasted));
    const fw::Rect copied = wncBounds(everything(ground));
    // Only x is moved. If the copied bounds began at x = 50, the vector would be (-40, 0) and each
    // item would keep its y.
    EXPECT_DOUBLE_EQ(landed.origin.x, 10);
    expectMovedCopy(r, *pasted, fw::Point(10 - copied.origin.x, 0));
    EXPECT_EQ(ceilingsOf(upper).size(), 1u);
}

TEST_F(CopyPasteManagerTest, UndoOfAPasteRemovesItAndRedoBringsBackTheSameUniques)
{
    CPRoom r = room(ground);
    // Selecting the wall alone also brings its two end nodes and the door docked in it, as a wall
    // cannot be made without its ends.
    copy(ground, {r.walls[0]});
    const fw::Ref<fw::Array> pasted = paste(ground);
    ASSERT_EQ(pasted->count(), 4);  // two nodes, the wall, the door
    EXPECT_EQ(undo->undoActionName(), "Paste Objects");
    // Kept as strings, so the later checks do not depend on the pasted objects themselves, which
    // undo removes and redo makes again.
    const QSet<QString> made = uniquesOf(ofKind<Selectable>(*pasted));

    undo->undo();
    EXPECT_EQ(everything(ground).size(), 11u);
    EXPECT_TRUE(uniquesOf(everything(ground)).intersect(made).isEmpty());

    undo->redo();
    // 11 + 4 = 15. Redo must give back the uniques of the first paste and not draw new ones,
    // because later steps in the undo history refer to items by them.
    EXPECT_EQ(everything(ground).size(), 15u);
    EXPECT_TRUE(uniquesOf(everything(ground)).contains(made));
    const auto doors = gapsOf(ground);
    // The room's own gaps were not touched by the paste or its undo, so their pointers are still
    // valid and the one other gap must be the re-made door.
    const auto pastedDoor = std::find_if(doors.begin(), doors.end(), [&](Gap* g) { return g != r.door && g != r.window; });
    ASSERT_NE(pastedDoor, doors.end());
    ASSERT_NE((*pastedDoor)->wall(), nullptr);
    // The key has the form used by uniquesOf. It shows that the re-made door is docked in the
    // re-made wall and not in the original at the old place.
    EXPECT_TRUE(made.contains("Wall:" + (*pastedDoor)->wall()->unique()));

    undo->undo();  // the identifiers still name the re-made items
    EXPECT_EQ(everything(ground).size(), 11u);
}

TEST_F(CopyPasteManagerTest, DuplicateLandsWhereAPasteWouldAndKeepsTheClipboard)
{
    CPRoom r = room(ground);
    copy(ground, {r.cupboard});
    // A separate array, so the expected entry stays available even if the clipboard's own list
    // were emptied or replaced by the duplicate.
    fw::Ref<fw::Array> kept = manager->pasteboard()->cpdescs()->copy();
    const fw::Rect built = wncBounds(everything(ground));

    // The room is selected while the clipboard holds only the cupboard, so the result can come
    // from the selection alone.
    command(ground, roomSelection(r), [&](AccessorFloor& a) { manager->duplicateSelection(a); });
    const fw::Ref<fw::Array> pasted = lastSelection;
    const fw::Rect landed = wncBounds(ofKind<Selectable>(*pasted));
    EXPECT_DOUBLE_EQ(landed.origin.x, built.origin.x + built.size.width + 10);
    expectMovedCopy(r, *pasted, fw::Point(landed.origin.x - built.origin.x, 0));
    EXPECT_EQ(undo->undoActionName(), "Duplicate Objects");

    ASSERT_EQ(manager->pasteboard()->cpdescCount(), 1);
    // The description objects are compared, not just their uniques, so a clipboard that was
    // overwritten and then refilled with an equal description would fail.
    EXPECT_EQ(manager->pasteboard()->cpdescs()->objectAtIndex(0).toObject(), kept->objectAtIndex(0).toObject());
    // One library item on the clipboard names the step after its class.
    paste(ground);
    EXPECT_EQ(undo->undoActionName(), "Paste Furniture");
}

TEST_F(CopyPasteManagerTest, ReCreationWithConnectMakesOnlyWhatIsMissing)
{
    CPRoom r = room(ground);
    const QString wallUnique = r.walls[0]->unique();
    fw::Ref<fw::Array> descsOfWall;
    act(ground, [&](AccessorFloor& a) {
        // Descriptions are read from live items, so they are collected before the deletion. The
        // full undo set for a wall also covers what it depends on, and the door and cupboard are
        // appended, so an item may be described more than once.
        descsOfWall = CPDescManager::cpdescsForFullUndoDependenciesForItems(*fw::Array::create({r.walls[0]}), a);
        descsOfWall->addObjectsFromArray(*CPDescManager::cpdescsForItems(*fw::Array::create({r.door, r.cupboard}), &a));
    });
    act(ground, [&](AccessorFloor& a) { FloorItemFactory::deleteWall(r.walls[0], a); });
    ASSERT_EQ(wallsOf(ground).size(), 3u);
    // 1 if deleting the wall took its door along, 2 if the door stayed. The test accepts either
    // and derives its later expectation from this.
    const size_t gapsLeft = gapsOf(ground).size();

    fw::Ref<fw::Array> made;
    act(ground, [&](AccessorFloor& a) {
        // The first flag keeps the described uniques, the second reuses items that already exist
        // under them. Undo needs both: without the first, references to the wall would break, and
        // without the second its nodes would be doubled.
        made = CopyPasteManager::pasteItems(descsOfWall.get(), true, true, document.cache.get(), a);
    });
    // Nodes and the cupboard exist: only the wall and, if the deletion took it, the door come back.
    const auto madeWalls = ofKind<Wall>(*made);
    ASSERT_EQ(madeWalls.size(), 1u);
    EXPECT_EQ(madeWalls[0]->unique(), wallUnique);
    // These are pointer comparisons: the wall is attached to the surviving node objects, not to
    // new nodes at the same place.
    EXPECT_EQ(madeWalls[0]->originNode(), r.nodes[0]);
    EXPECT_EQ(madeWalls[0]->destinationNode(), r.nodes[1]);
    EXPECT_TRUE(ofKind<Node>(*made).empty());
    EXPECT_TRUE(ofKind<Furniture>(*made).empty());
    const bool doorWentWithTheWall = gapsLeft == 1;
    // Either way two gaps result: 1 left + 1 made, or 2 left + 0 made.
    EXPECT_EQ(ofKind<Gap>(*made).size(), doorWentWithTheWall ? 1u : 0u);
    EXPECT_EQ(furnitureOf(ground).size(), 1u);
    EXPECT_EQ(gapsOf(ground).size(), 2u);
    // Every gap of the wall's unique list sits in the re-made wall, once.
    QSet<QString> uniques;
    for (Gap* g : gapsOf(ground)) {
        EXPECT_FALSE(uniques.contains(g->unique()));
        uniques.insert(g->unique());
    }
    const auto doors = gapsOf(ground);
    auto door = std::find_if(doors.begin(), doors.end(), [&](Gap* g) { return g->isKindOf<Door>(); });
    ASSERT_NE(door, doors.end());
    EXPECT_EQ((*door)->wall(), madeWalls[0]);
    // With the wall back the outline is closed again, and exactly one room is found for it.
    EXPECT_EQ(ceilingsOf(ground).size(), 1u);
}

TEST_F(CopyPasteManagerTest, ReCreationWithConnectNeverDuplicatesAnExistingUnique)
{
    CPRoom r = room(ground);
    fw::Ref<fw::Array> d;
    act(ground, [&](AccessorFloor& a) {
        d = CPDescManager::cpdescsForItems(*fw::Array::create({r.nodes[0], r.walls[0], r.door, r.window, r.cupboard}), &a);
    });
    // Five items give five descriptions: this call adds no dependencies, so the wall is described
    // without its second node. The second half of the test depends on that.
    ASSERT_EQ(d->count(), 5);
    fw::Ref<fw::Array> made;
    act(ground, [&](AccessorFloor& a) { made = CopyPasteManager::pasteItems(d.get(), true, true, nullptr, a); });
    // Each described unique is still on the floor, so nothing is made and the 11 items stay as
    // they were.
    EXPECT_EQ(made->count(), 0);
    EXPECT_EQ(everything(ground).size(), 11u);

    // Without connect every description is made anew, with fresh uniques.
    act(ground, [&](AccessorFloor& a) { made = CopyPasteManager::pasteItems(d.get(), false, false, nullptr, a); });
    EXPECT_EQ(ofKind<Node>(*made).size(), 1u);
    EXPECT_EQ(ofKind<Gap>(*made).size(), 2u);
    EXPECT_EQ(ofKind<Furniture>(*made).size(), 1u);
    EXPECT_TRUE(ofKind<Wall>(*made).empty());  // its second node was not described
    EXPECT_TRUE(log.contains(
        "+[CopyPasteManager(Create) _createWallsFromPasteboard:newObjects:uniqueToNodeMapping:uniqueToWallMapping:"
        "identicalID:connectToExisting:accessor:] - destinationNode == NULL"));
    // The intersection is 4 when each made item is found on the floor under a key of its own: one
    // node, two gaps and the cupboard.
    EXPECT_TRUE(uniquesOf(ofKind<Selectable>(*made)).intersect(uniquesOf(everything(ground))).size() == 4);
    for (Gap* g : ofKind<Gap>(*made))
        EXPECT_EQ(g->wall(), nullptr);  // their wall was not pasted
}

TEST_F(CopyPasteManagerTest, OneItemAndAWallBetweenGivenNodes)
{
    CPRoom r = room(ground);
    fw::Ref<CPDesc> wallDesc;
    act(ground, [&](AccessorFloor& a) {
        // A description of the wall alone, without its nodes. On its own it can only be turned
        // into a wall if the nodes come from somewhere else.
        wallDesc = fw::ref_cast<CPDesc>(r.walls[0]->cpdesc(a.services.get()));
    });
    ASSERT_TRUE(wallDesc);
    // A non-null start value that is never dereferenced. Starting from null, the check below would
    // pass even if the call had not assigned anything.
    fw::Object* made = reinterpret_cast<fw::Object*>(1);
    // With connect off the existing nodes are not looked up, so no wall can be made. The
    // single-item call then returns null and logs the count of 0.
    act(ground, [&](AccessorFloor& a) { made = CopyPasteManager::pasteItem(wallDesc.get(), false, false, nullptr, a); });
    EXPECT_EQ(made, nullptr);
    EXPECT_TRUE(log.contains("+[CopyPasteManager pasteItem:identicalID:connectToExisting:characteristicCache:accessor:] - "
                             "count of items created != 1; cpdesc selectable type, item count : Wall, 0"));

    // Between two nodes that were not connected: the description is rewritten in place.
    const fw::Ref<CPDesc> copy = CPDesc::cpdescWithTemplate(wallDesc.get());
    // The caller supplies both ends, so the description needs no nodes beside it. Nodes 0 and 2
    // are opposite corners, and the wall between them is a diagonal.
    act(ground, [&](AccessorFloor& a) {
        made = CopyPasteManager::pasteSingleWall(copy.get(), r.nodes[0], r.nodes[2], true, true, nullptr, a);
    });
    auto* diagonal = dynamic_cast<Wall*>(made);
    ASSERT_NE(diagonal, nullptr);
    EXPECT_EQ(diagonal->originNode(), r.nodes[0]);
    EXPECT_EQ(diagonal->destinationNode(), r.nodes[2]);
    // The wall's unique is built from its end nodes, origin first, so changing the ends changes
    // the unique too. Only the copy is rewritten, and wallDesc still names wall 0.
    EXPECT_EQ(copy->unique(), r.nodes[0]->unique() + "->" + r.nodes[2]->unique());
    EXPECT_EQ(wallDesc->unique(), r.walls[0]->unique());
    EXPECT_FLOAT_EQ(diagonal->lineWidth(), r.walls[0]->lineWidth());
}

// Records what a cut registers, as the delete command would: the items' descriptions, taken
// before anything is deleted.
struct RecordingUndoDelete final : ICPUndoDelete {
    void prepareUndoCut(const fw::Array& items, AccessorDoc& accessor) override
    {
        cut = CPDescManager::cpdescsForFullUndoDependenciesForItems(items, accessor);
        // The comparison adds 1 for a gap and 0 for anything else.
        for (const fw::Value& v : items)
            gapsAtCut += v.as<Gap>() != nullptr;
    }
    void prepareUndoDelete(const fw::Array& items, AccessorDoc& accessor) override
    {
        deleted = CPDescManager::cpdescsForFullUndoDependenciesForItems(items, accessor);
    }
    // Each stays null until its prepare call arrives, so a test can tell a call that never came
    // from one that described nothing.
    fw::Ref<fw::Array> cut, deleted;
    int gapsAtCut = 0;
};

TEST_F(CopyPasteManagerTest, CutDescribesBeforeDeletingSoTheUndoRestoresExactly)
{
    RecordingUndoDelete recorder;
    // Routes the manager's undo registration to the recorder for the rest of the test. Declared
    // after the recorder, the scope is destroyed before it, so the seam does not keep a pointer to
    // a dead object.
    fw::Seam<ICPUndoDelete>::Scope connected(&recorder);
    CPRoom r = room(ground);
    struct Snapshot {
        QString unique;
        fw::Point origin;
        QString wall;
    };
    // Holds values only, since the cut deletes some of the items and pointers to them could not be
    // compared afterwards. Items without an origin get a default point, and items that are not
    // docked gaps get an empty wall.
    auto snapshot = [&]() {
        std::map<QString, Snapshot> out;
        for (Selectable* s : everything(ground)) {
            auto* g = dynamic_cast<Gap*>(s);
            auto* box = dynamic_cast<GraphicsBaseObject*>(s);
            // Uniques are numbered per class.
            out[s->className() + QLatin1Char(':') + s->unique()] = {s->unique(), box ? box->origin() : fw::Point(), g && g->wall() ? g->wall()->unique() : QString()};
        }
        return out;
    };
    const auto before = snapshot();

    command(ground, {r.walls[0], r.door}, [&](AccessorFloor& a) {
        EXPECT_TRUE(manager->canCut(a));
        manager->cutSelection(a);
    });
    ASSERT_TRUE(recorder.cut);
    // The door is both selected and docked in the selected wall, yet it is handed over once.
    EXPECT_EQ(recorder.gapsAtCut, 1);
    EXPECT_EQ(wallsOf(ground).size(), 3u);
    // Three walls no longer enclose anything, so the room is gone until the fourth returns.
    EXPECT_EQ(ceilingsOf(ground).size(), 0u);
    EXPECT_EQ(manager->pasteboard()->cpdescCount(), 4);  // the wall, its nodes, the door

    act(ground, [&](AccessorFloor& a) {
        // The recorded descriptions restore the cut. The clipboard's descriptions of the same
        // items follow and must add nothing, because with both flags set an existing unique is
        // reused.
        CopyPasteManager::pasteItems(recorder.cut.get(), true, true, document.cache.get(), a);
        CopyPasteManager::pasteItems(CPDescManager::cpdescsForItems(*manager->pasteboard()->cpdescs()).get(), true,
                                     true, document.cache.get(), a);
    });
    const auto after = snapshot();
    // Equal sizes together with every old key being found below mean that nothing is missing and
    // nothing is doubled.
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [unique, s] : before) {
        ASSERT_TRUE(after.count(unique)) << unique.toStdString();
        EXPECT_EQ(after.at(unique).origin, s.origin) << unique.toStdString();
        EXPECT_EQ(after.at(unique).wall, s.wall) << unique.toStdString();
    }
    EXPECT_EQ(ceilingsOf(ground).size(), 1u);
}

TEST_F(CopyPasteManagerTest, ACutIsOneUndoStepThatBringsEverythingBackAndRedoCutsAgain)
{
    CPRoom r = room(ground);
    // The same idea as a snapshot, but built from pairs, so two whole maps can be compared with ==
    // in one step.
    auto placement = [&]() {
        std::map<QString, std::pair<fw::Point, QString>> out;
        for (Selectable* s : everything(ground)) {
            auto* g = dynamic_cast<Gap*>(s);
            auto* box = dynamic_cast<GraphicsBaseObject*>(s);
            // Uniques are numbered per class.
            out[s->className() + QLatin1Char(':') + s->unique()] = {box ? box->origin() : fw::Point(), g && g->wall() ? g->wall()->unique() : QString()};
        }
        return out;
    };
    const auto before = placement();
    const size_t ceilings = ceilingsOf(ground).size();
    // No recorder is connected here, so the cut registers its real undo step. From this point the
    // test reads the floor afresh and no longer uses the pointers in r, some of which name cut
    // items.
    command(ground, {r.walls[0], r.door}, [&](AccessorFloor& a) { manager->cutSelection(a); });
    ASSERT_LT(everything(ground).size(), before.size());
    ASSERT_TRUE(undo->canUndo());

    undo->undo();
    EXPECT_EQ(placement(), before);  // same uniques, places and walls
    EXPECT_EQ(ceilingsOf(ground).size(), ceilings);
    // Redo has to find the items that undo re-made by their uniques, as they need not be the
    // objects first cut. The last undo repeats the round trip from that state.
    undo->redo();
    EXPECT_LT(everything(ground).size(), before.size());
    EXPECT_EQ(wallsOf(ground).size(), 3u);
    undo->undo();
    EXPECT_EQ(placement(), before);
}

TEST_F(CopyPasteManagerTest, ForbiddenCommandsLogAndChangeNothing)
{
    CPRoom r = room(ground);
    // A node on its own can be deleted but not copied, and the clipboard is still empty, so
    // deletion is the one command allowed here.
    command(ground, {r.nodes[0]}, [&](AccessorFloor& a) {
        EXPECT_FALSE(manager->canCopy(a));
        EXPECT_FALSE(manager->canPaste(a));
        EXPECT_FALSE(manager->canDuplicate(a));
        EXPECT_TRUE(manager->canDelete(a));
        EXPECT_FALSE(manager->canCut(a));
        // The commands are called despite the refusals above: each must check for itself and not
        // count on its caller having asked first.
        manager->copySelection(a);
        manager->pasteSelection(a);
        manager->duplicateSelection(a);
        manager->cutSelection(a);
    });
    // With nothing selected, deletion is refused as well.
    command(ground, {}, [&](AccessorFloor& a) {
        EXPECT_FALSE(manager->canDelete(a));
        manager->deleteSelection(a);
    });
    for (const char* op : {"-[CopyPasteManager copySelection:] - forbidden",
                           "-[CopyPasteManager pasteSelection:undoActionName:] - forbidden",
                           "-[CopyPasteManager duplicateSelection:] - forbidden",
                           "-[CopyPasteManager cutSelection:] - forbidden",
                           "-[CopyPasteManager deleteSelection:] - forbidden"})
        EXPECT_TRUE(log.contains(op)) << op;
    EXPECT_EQ(everything(ground).size(), 11u);
    EXPECT_EQ(manager->pasteboard()->cpdescCount(), 0);
    // A refused command must not leave an empty step behind, or the user's next undo would appear
    // to do nothing.
    EXPECT_FALSE(undo->canUndo());
}

TEST_F(CopyPasteManagerTest, ConnectionTestsFollowTheWallGraph)
{
    // a - b - c in a chain, d alone, and the room's corner nodes.
    Node *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    Wall *ab = nullptr, *bc = nullptr;
    act(ground, [&](AccessorFloor& x) {
        a = node(x, 0, 0);
        b = node(x, 300, 0);
        c = node(x, 300, 300);
        d = node(x, 900, 900);
        ab = wall(x, a, b);
        bc = wall(x, b, c);
    });
    struct Case {
        const char* name;
        bool got, expected;
    };
    // The calls run while the table is filled, after the walls exist. Between two nodes, level 2
    // means two walls in a row, so a-b is false; between a node and a wall it also accepts the
    // node's own wall.
    const Case cases[] = {
        {"direct a-b", ConnectionUtils::directConnectionExistsBetweenNode1(a, b), true},
        {"direct b-a", ConnectionUtils::directConnectionExistsBetweenNode1(b, a), true},
        {"direct a-c", ConnectionUtils::directConnectionExistsBetweenNode1(a, c), false},
        {"level 2 a-b (one wall only)", ConnectionUtils::level2ConnectionExistsBetweenNode1(a, b), false},
        {"level 2 a-c (two walls)", ConnectionUtils::level2ConnectionExistsBetweenNode1(a, c), true},
        {"level 2 a-d", ConnectionUtils::level2ConnectionExistsBetweenNode1(a, d), false},
        {"node a and its wall", ConnectionUtils::directConnectionExistsBetweenNode(a, ab), true},
        {"node a and the next wall", ConnectionUtils::directConnectionExistsBetweenNode(a, bc), false},
        {"level 2 node a and the next wall", ConnectionUtils::level2ConnectionExistsBetweenNode(a, bc), true},
        {"level 2 node a and its own wall", ConnectionUtils::level2ConnectionExistsBetweenNode(a, ab), true},
        {"level 2 node d", ConnectionUtils::level2ConnectionExistsBetweenNode(d, ab), false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.got, k.expected) << k.name;
}

}  // namespace

namespace {

TEST_F(CopyPasteManagerTest, LibraryItemsAlonePasteCentredInTheViewWhateverTheFloorHolds)
{
    CPRoom r = room(ground);
    auto view = fw::View::create<GraphicsView>(fw::Rect(0, 0, 800, 600));
    copy(ground, {r.cupboard});
    const fw::Point centre = view->modelCenter();
    std::vector<fw::Rect> landed;
    for (int i = 0; i < 2; ++i) {
        // The paste runs with a view set on the accessor, and the view is taken off again before
        // the lambda returns.
        act(ground, [&](AccessorFloor& a) {
            a.floorView = view.get();
            manager->pasteSelection(a);
            a.floorView = nullptr;
            ASSERT_EQ(a.newSelection->count(), 1);
            landed.push_back(a.newSelection->firstObject().as<Furniture>()->closeBounds());
        });
    }
    // An ASSERT inside the lambda leaves only the lambda, so the count is checked again here
    // before the elements are read.
    ASSERT_EQ(landed.size(), 2u);
    // The bounds' middle is compared, not the origin, with a small tolerance for the halving. The
    // room's position plays no part, unlike in a paste that includes walls.
    EXPECT_NEAR(landed[0].origin.x + landed[0].size.width / 2, centre.x, 1e-6);
    EXPECT_NEAR(landed[0].origin.y + landed[0].size.height / 2, centre.y, 1e-6);
    EXPECT_EQ(landed[1], landed[0]);  // a second paste lands on the first
    // The original cupboard and two pasted ones.
    EXPECT_EQ(furnitureOf(ground).size(), 3u);
}

TEST_F(CopyPasteManagerTest, ANewFloorTakesTheTemplateFloorsStructure)
{
    CPRoom r = room(ground);
    Floor* copy = addFloor();
    {
        // The block ends the accessor's lifetime before the new floor is examined.
        AccessorDoc a(&document, AccessorReason::Miscellaneous, true);
        copy->copyItemsFromTemplateFloor(ground, a);
    }
    EXPECT_EQ(nodesOf(copy).size(), 4u);
    EXPECT_EQ(wallsOf(copy).size(), 4u);
    EXPECT_EQ(ceilingsOf(copy).size(), 1u);
    // The window is copied in its wall; the exterior door and the cupboard are not structure.
    ASSERT_EQ(gapsOf(copy).size(), 1u);
    EXPECT_TRUE(gapsOf(copy)[0]->isKindOf<Window>());
    ASSERT_NE(gapsOf(copy)[0]->wall(), nullptr);
    // The structure keeps its coordinates, so the floors lie exactly above each other; a paste
    // would have moved it to x = 10.
    EXPECT_EQ(gapsOf(copy)[0]->origin(), r.window->origin());
    EXPECT_TRUE(furnitureOf(copy).empty());
    EXPECT_EQ(nodesOf(ground).size(), 4u);
}

}  // namespace

namespace {

TEST_F(CopyPasteManagerTest, ThePlanViewReachesTheDocumentsClipboard)
{
    CPRoom r = room(ground);
    auto viewDocument = fw::make<FloorViewDocument>();
    viewDocument->initWithModelDocument(&document);
    IFVCopyPaste* commands = viewDocument->copyPasteManager();
    ASSERT_NE(commands, nullptr);
    command(ground, {r.cupboard}, [&](AccessorFloor& a) {
        // The answer changes from false to true within one command, so it is worked out from the
        // clipboard's present content at each call.
        EXPECT_FALSE(commands->canPaste(a));
        EXPECT_TRUE(commands->canCopy(a));
        commands->copySelection(a);
        EXPECT_TRUE(commands->canPaste(a));
    });
    // Read through the document's own manager, which shows that the view has no clipboard of its
    // own.
    EXPECT_EQ(manager->pasteboard()->cpdescCount(), 1);
    command(ground, {}, [&](AccessorFloor& a) { commands->pasteSelection(a); });
    EXPECT_EQ(furnitureOf(ground).size(), 2u);

    // A document without a clipboard gives the view none.
    document.manager = nullptr;
    // The view document was set up while the manager existed, so a null here means the manager is
    // looked up on each call and not remembered from the start.
    EXPECT_EQ(viewDocument->copyPasteManager(), nullptr);
}

}  // namespace
