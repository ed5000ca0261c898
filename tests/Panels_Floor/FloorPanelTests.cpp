// The floor properties sheet on a document of storeys: the levels' stack in the sheet's order, the
// list's rows, duplicate and delete with their undo inside the sheet, Apply and its one undo step,
// a second Apply, the ceilings raised with a storey's height, and a click in the preview.
#include "FloorPanelFixture.h"

#include "Classes/3D/Containers/AssemblyContainer.h"
#include "Classes/3D/Containers/WallContainer.h"
#include "Classes/Panels/Floor/FPCopyPreview.h"
#include "Classes/Panels/Floor/FPLList.h"
#include "Classes/GUIUtilities/AUAnimator.h"
#include "Classes/Base/ObjectExt.h"
#include "Classes/Model/WNCAccessorScope.h"
#include "Classes/3D/Resources/FramebufferObject.h"
#include "Classes/3D/Scene/NodeImage.h"
#include "Classes/3D/View/GLPanelSky.h"
#include "tests/support/TestPaths.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

namespace {
// The plane is normal.x * x + normal.y * height + normal.z * y = d, the plan's y lying along the
// plane's z axis, and this solves it for the height. With "0.1;1;-0.2;240" at (420, -310) it gives
// (240 - 42 - 62) / 1 = 136. The sign and length of the normal cancel out, but normal.y must not
// be 0, so a vertical plane may not be passed in.
float heightAt(const PlaneDesc& d, double x, double y)
{
    const MPlane& p = d.plane();
    return float((p.d - p.normal.x * x - p.normal.z * y) / p.normal.y);
}
}  // namespace

TEST_F(FloorPanelTest, LevelsStackInTheSheetsOrderOfActiveLevels)
{
    Floor* first = addStorey(ground);
    Floor* second = addStorey(first);
    // Both values go into the floor before open(), so the sheet's stub starts with them. A level's
    // share of the stack is its wall height plus its ceiling panel, here 300 + 40 = 340.
    ObjectExt::bcPutFloat(first, 300, "properties.defaultWallHeight");
    ObjectExt::bcPutFloat(first, 40, "properties.ceilingPanelThickness");
    open();
    EditingFloorStub* g = level(ground->unique());
    EditingFloorStub* f = level(first->unique());
    EditingFloorStub* s = level(second->unique());
    ASSERT_TRUE(g && f && s);
    // The sizes are taken while all three levels stand. Both levels keep a ceiling panel after the
    // move below, as neither becomes the highest, so these numbers stay valid for the checks on
    // either side of it.
    const float gs = g->stackHeightSize(), fs = f->stackHeightSize();
    EXPECT_FLOAT_EQ(fs, 340);

    struct Row {
        const char* when;
        std::vector<EditingFloorStub*> order;  // lowest first
    };
    // Checks a whole stack from the lowest level up, working out each expected start from the
    // levels beneath. ASSERT_EQ inside a lambda returns from the lambda only, so a wrong order
    // ends this check while the test goes on to its next step.
    auto check = [&](const Row& r) {
        ASSERT_EQ(panel->floorStubs(), r.order) << r.when;
        float start = 0, withoutPanels = 0;
        for (size_t i = 0; i < r.order.size(); ++i) {
            EditingFloorStub* l = r.order[i];
            // This sum takes in the level itself, while start does not: the lowest level starts at
            // 0 but has its own wall height here. It adds wall heights alone, so from the second
            // level up it also leaves out the panels that start counts.
            withoutPanels += l->defaultWallHeight();
            EXPECT_FLOAT_EQ(l->stackHeightStart(), start) << r.when << " level " << i;
            EXPECT_FLOAT_EQ(l->stackHeightStartWithoutCeilingPanel(), withoutPanels) << r.when << " level " << i;
            EXPECT_EQ(l->indexInBuilding(), i) << r.when;
            EXPECT_EQ(l->isGroundFloor(), i == 0) << r.when;
            EXPECT_EQ(l->hasCeilingPanel(), i + 1 < r.order.size()) << r.when << ": only the highest has none";
            EXPECT_EQ(l->underlyingLevel(), i ? r.order[i - 1] : nullptr) << r.when;
            EXPECT_EQ(l->overlyingLevel(), i + 1 < r.order.size() ? r.order[i + 1] : nullptr) << r.when;
            start += l->stackHeightSize();
        }
        // Row 0 of the list is the highest level.
        for (size_t i = 0; i < r.order.size(); ++i)
            EXPECT_EQ(panel->floorStubAtIndex(qint64(i)), r.order[r.order.size() - 1 - i]) << r.when;
    };
    check({"as opened", {g, f, s}});
    EXPECT_FLOAT_EQ(s->stackHeightStart(), gs + fs);

    // The ground level moved up: the taller level is now the ground and starts at 0.
    {
        // The accessor's block closes before endEvent() runs. The move and the delete each get an
        // endEvent() of their own, and the two undoInPanel() calls further down take them back one
        // at a time.
        AccessorDoc a(doc.get(), AccessorReason::EditCommand, true);
        g->doMoveFloorUp(a);
    }
    endEvent();
    check({"after the ground moved up", {f, g, s}});
    EXPECT_FLOAT_EQ(g->stackHeightStart(), fs);

    // A deleted level is skipped: it has no neighbours and the others close the gap.
    panel->selectActiveStubWithUnique(g->unique(), false, *std::make_unique<AccessorDoc>(doc.get(), AccessorReason::AdHocRead, false));
    // The accessor made for the selection is a temporary that dies with that statement, so it is
    // gone before the delete begins. The delete acts on whatever level is selected, which is why
    // the selection has to come first.
    panel->deleteSelectedStub(nullptr);
    endEvent();
    check({"after deleting the middle level", {f, s}});
    // The stub is still there to be asked after its level was deleted; it has only left the active
    // order. The undo below brings back this same object, which check() confirms by comparing
    // pointers.
    EXPECT_EQ(g->underlyingLevel(), nullptr);
    EXPECT_EQ(g->overlyingLevel(), nullptr);
    EXPECT_EQ(panel->uniqueOfSelectedStub(), f->unique()) << "the level below takes the selection";

    // Undone in the sheet, in reverse: back as opened.
    undoInPanel();
    // The last action is undone first: the delete goes back to {f, g, s}, and only then does the
    // move go back to {g, f, s}.
    check({"delete undone", {f, g, s}});
    undoInPanel();
    check({"move undone", {g, f, s}});
    EXPECT_TRUE(floorUniques() == QStringList({ground->unique(), first->unique(), second->unique()}))
        << "nothing of the building changes before Apply";
}

TEST_F(FloorPanelTest, LevelsAreNamedByTheirPlaceAndTheirOwnName)
{
    Floor* first = addStorey(ground);
    open();
    EditingFloorStub* g = level(ground->unique());
    EditingFloorStub* f = level(first->unique());
    EXPECT_EQ(g->levelDescriptionAndName(), g->levelDescription()) << "an unnamed level is its storey's name";
    g->setValueForKeyPath(fw::Value(QStringLiteral("Shop")), "properties.name");
    EXPECT_EQ(g->levelDescriptionAndName(), g->levelDescription() + " (Shop)");
    EXPECT_NE(g->levelDescription(), f->levelDescription());
    // The fields of the inspector read the level by key.
    EXPECT_EQ(g->valueForKeyPath("levelDescriptionAndName").toString(), g->levelDescriptionAndName());
    // With two levels, the upper one starts where the lower one's stack size ends. Being the
    // highest, it can move down but not up.
    EXPECT_FLOAT_EQ(f->valueForKeyPath("stackHeightStart").toFloat(), g->stackHeightSize());
    EXPECT_EQ(f->valueForKeyPath("numberOfLevelsInBuilding").toInt(), 2);
    EXPECT_FALSE(f->valueForKeyPath("canMoveFloorUp").toBool());
    EXPECT_TRUE(f->valueForKeyPath("canMoveFloorDown").toBool());

    // A copy: the template's floor and properties, a unique of its own, the chain's source floor.
    ObjectExt::bcPutFloat(g, 270, "properties.defaultWallHeight");
    panel->selectActiveStubWithUnique(g->unique(), false, *std::make_unique<AccessorDoc>(doc.get(), AccessorReason::AdHocRead, false));
    panel->duplicateSelectedStub(nullptr);
    // Duplicating selects the new level, so the selection is the way to get hold of it. The cast
    // also proves the kind: it gives null if the selection had stayed on the template, which is a
    // plain level of an existing floor.
    auto* copy = dynamic_cast<EditingNewFloorStub*>(panel->selectedLevel());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(building->selectedFloor(), ground) << "a copy not applied yet has no floor to select";
    // The selection is now the first copy, so this call copies a copy. It builds the chain that
    // the loop below follows back to its start.
    panel->duplicateSelectedStub(nullptr);
    auto* copyOfCopy = dynamic_cast<EditingNewFloorStub*>(panel->selectedLevel());
    ASSERT_NE(copyOfCopy, nullptr);
    // Both copies lead to the ground floor itself; the second does not name the first copy as its
    // source. The name and the height of 270 were set on the ground's stub only, so finding them
    // here shows that a copy takes the edited values and not the floor's stored ones.
    for (EditingNewFloorStub* c : {copy, copyOfCopy}) {
        EXPECT_EQ(c->representedFloor(), ground);
        EXPECT_NE(c->unique(), ground->unique());
        EXPECT_EQ(c->sourceFloorUnique(), ground->unique());
        EXPECT_EQ(c->name(), "Shop");
        EXPECT_FLOAT_EQ(c->defaultWallHeight(), 270);
        // The delta is the sheet's wall height less that of the represented floor, which is still
        // unchanged in the building.
        EXPECT_FLOAT_EQ(c->fpDelta(), 270 - ground->defaultWallHeight());
    }
    EXPECT_NE(copy->unique(), copyOfCopy->unique());
    EXPECT_TRUE(activeUniques() == QStringList({g->unique(), copy->unique(), copyOfCopy->unique(), f->unique()}))
        << "each copy stands directly above its template";

    // The capture has to exist before the call whose message it should hold. An unknown key gives
    // an empty collection rather than null, so count() can be called on the result.
    fw::LogCapture log;
    EXPECT_EQ(g->uiPropertiesForKey("noSuchKey")->count(), 0);
    EXPECT_TRUE(log.contains("no ui properties defined for key : noSuchKey"));
}

TEST_F(FloorPanelTest, DuplicateThenDeleteLeavesTheDocumentAsItWas)
{
    addStorey(ground);
    // Taken after the second storey is added and before the sheet opens, so any difference at the
    // end comes from the sheet. The map holds one archive for each floor's unique, and the order
    // of the floors is kept separately because a map cannot show it.
    const std::map<QString, QByteArray> before = archives();
    const QStringList order = floorUniques();
    open();
    panel->duplicateSelectedStub(nullptr);
    // The unique is noted while the copy is still selected. After the delete the selection has
    // moved on, and this string is needed to look for traces of the copy in the sheet and in the
    // building.
    const QString copy = panel->uniqueOfSelectedStub();
    EXPECT_EQ(panel->floorStubCount(), 3);
    panel->deleteSelectedStub(nullptr);
    EXPECT_EQ(panel->floorStubCount(), 2);
    EXPECT_FALSE(activeUniques().contains(copy));
    panel->doEndSheetConfirm(nullptr);
    viewtest::settle(graph);
    EXPECT_TRUE(floorUniques() == order);
    EXPECT_FALSE(building->hasFloorForUnique(copy)) << "a copy deleted before applying leaves no trace";
    EXPECT_TRUE(archives() == before);
}

TEST_F(FloorPanelTest, UndoingTheAppliedStepGivesBackADeletedFloorWithAllItsItems)
{
    Floor* first = addStorey(ground);
    addStorey(first);
    const std::map<QString, QByteArray> before = archives();
    const QStringList order = floorUniques();
    // Only the unique is carried past the confirm. The Floor object is removed from the building
    // there, so every later question goes through the string and not through the pointer.
    const QString deleted = first->unique();
    open();
    panel->selectActiveStubWithUnique(deleted, false, *std::make_unique<AccessorDoc>(doc.get(), AccessorReason::AdHocRead, false));
    panel->deleteSelectedStub(nullptr);
    panel->doEndSheetConfirm(nullptr);
    viewtest::settle(graph);
    ASSERT_FALSE(building->hasFloorForUnique(deleted));
    EXPECT_EQ(building->floors()->count(), 2);
    ASSERT_TRUE(doc->undoManager()->canUndo());
    // The delete inside the sheet reaches the document under the one action name of the sheet, and
    // a single undo() below is enough to restore everything.
    EXPECT_EQ(doc->undoManager()->undoActionName(), UndoFacade::localizedActionName("STR_UNDO_CHANGE_FLOOR_PROPERTIES"));

    doc->undoManager()->undo();
    viewtest::settle(graph);
    EXPECT_TRUE(floorUniques() == order);
    const std::map<QString, QByteArray> after = archives();
    // std::map::at throws for a missing key, so the floor's presence is asserted before its bytes
    // are compared. The floor is compared alone first, to tell a damaged restored floor from a
    // change in another one.
    ASSERT_EQ(after.count(deleted), 1u);
    EXPECT_TRUE(after.at(deleted) == before.at(deleted)) << "the floor comes back with its items byte for byte";
    EXPECT_TRUE(after == before);

    doc->undoManager()->redo();
    viewtest::settle(graph);
    EXPECT_FALSE(building->hasFloorForUnique(deleted));
}

TEST_F(FloorPanelTest, ASecondApplyWorksOnTheFloorsTheFirstLeft)
{
    const QString first = addStorey(ground)->unique();  // the floor goes with the first Apply
    open();
    // Delete a level and copy another, then Apply.
    panel->selectActiveStubWithUnique(first, false, *std::make_unique<AccessorDoc>(doc.get(), AccessorReason::AdHocRead, false));
    panel->deleteSelectedStub(nullptr);
    // Nothing is selected in between: the delete handed the selection to the level below, the
    // ground, so this copies the ground.
    panel->duplicateSelectedStub(nullptr);
    const QString copy = panel->uniqueOfSelectedStub();
    // Unlike the confirm used in other tests, Apply leaves the sheet open. The levels it shows
    // must therefore be brought in line with the building for the edits that follow.
    panel->doApply(nullptr);
    viewtest::settle(graph);
    EXPECT_TRUE(floorUniques() == QStringList({ground->unique(), copy}));
    // The new floor takes over the unique the copy had in the sheet, so the string noted before
    // Apply finds both the floor and its level.
    Floor* made = building->floorForUnique(copy);
    ASSERT_NE(made, nullptr);

    // The sheet's levels now stand for those floors: no stub of the deleted floor, the copy its own.
    EXPECT_EQ(panel->allStubs().size(), 2u);
    EXPECT_EQ(panel->levelForUnique(first), nullptr);
    // The level is looked up again after Apply rather than kept from before. Its represented floor
    // was the template until now and has to be the newly made one, or the next height edit would
    // land on the ground floor.
    EditingFloorStub* c = level(copy);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->representedFloor(), made);
    EXPECT_FALSE(c->display().roomWallStubs().empty()) << "the applied copy shows its own walls";
    EXPECT_EQ(panel->uniqueOfSelectedStub(), copy);

    // A second Apply: the new height reaches the copy's floor, nothing is created or deleted again.
    edit(c, "defaultWallHeight", fw::Value(280.0f));
    panel->doApply(nullptr);
    viewtest::settle(graph);
    EXPECT_TRUE(floorUniques() == QStringList({ground->unique(), copy}));
    EXPECT_FLOAT_EQ(made->defaultWallHeight(), 280);
    // The copy stands directly on the ground, so its own new height of 280 must not shift where it
    // starts.
    EXPECT_FLOAT_EQ(made->stackHeightStart(), ground->stackHeightSize());

    // Both Applies are single steps of the document, undone in turn.
    doc->undoManager()->undo();
    viewtest::settle(graph);
    // One undo takes back the second Apply alone. The copy's floor still exists, with the height
    // it inherited from the ground; had both Applies shared a step, this lookup would find no
    // floor.
    EXPECT_FLOAT_EQ(building->floorForUnique(copy)->defaultWallHeight(), ground->defaultWallHeight());
}

TEST_F(FloorPanelTest, ApplyRaisesTheCeilingsOfATallerStorey)
{
    open();
    // The planes are kept as text under each ceiling's unique. The old heights thus stay readable
    // after Apply, whatever becomes of the ceiling objects or their plane descriptions.
    std::map<QString, QString> planes;
    {
        WNCAccessorScope scope(ground, AccessorReason::AdHocRead, false);
        for (const fw::Value& v : *ground->getCeilings(*scope.get()))
            planes[v.as<Ceiling>()->unique()] = v.as<Ceiling>()->ceilingPlaneDesc()->encodeString();
    }
    // An exact count makes sure that the comparison loop at the end has ceilings to look at and
    // cannot pass by being empty.
    ASSERT_EQ(planes.size(), 2u);
    const float was = ground->defaultWallHeight();
    edit(panel->selectedLevel(), "defaultWallHeight", fw::Value(was + 25));
    EXPECT_FLOAT_EQ(panel->selectedLevel()->fpDelta(), 25);
    panel->doEndSheetConfirm(nullptr);
    viewtest::settle(graph);
    EXPECT_FLOAT_EQ(ground->defaultWallHeight(), was + 25);
    WNCAccessorScope after(ground, AccessorReason::AdHocRead, false);
    for (const fw::Value& v : *ground->getCeilings(*after.get())) {
        const fw::Ref<PlaneDesc> old = PlaneDesc::planeDescWithEncodeString(planes[v.as<Ceiling>()->unique()]);
        // The three points do not lie on one line. Height is linear over a plane, so a rise of 25
        // at all three means a rise of 25 everywhere, with the slope unchanged.
        for (const fw::Point p : {fw::Point(0, 0), fw::Point(150, 200), fw::Point(600, 400)})
            EXPECT_NEAR(heightAt(*v.as<Ceiling>()->ceilingPlaneDesc(), p.x, p.y), heightAt(*old, p.x, p.y) + 25, 0.01);
    }
}

TEST(FloorPanelPlanes, ACeilingPlaneIsRaisedByDeltaAtEveryPointUnlessItHasNoHeight)
{
    // Raising a plane by delta means adding delta * normal.y to d, not delta itself. For
    // "0;-2;0;-500" and -10, d becomes -500 + 20 = -480 and the height goes from 250 to 240;
    // adding -10 to d would give 255, the wrong way.
    struct Row {
        const char* plane;
        float delta;
        bool moves;
    } rows[] = {
        {"0;1;0;250", 25, true},       // flat at 250
        {"0.1;1;-0.2;240", 30, true},  // sloped
        {"0;-2;0;-500", -10, true},    // flat, the normal pointing down
        {"0;1;0;250", 0, false},       // nothing to raise
        {"1;0;0;300", 25, false},      // vertical: no height at a point, kept as it is
    };
    for (const Row& r : rows) {
        const fw::Ref<PlaneDesc> in = PlaneDesc::planeDescWithEncodeString(r.plane);
        const fw::Ref<PlaneDesc> out = FloorPropertiesController::planeDescRaisedBy(in.get(), r.delta);
        // Rows that do not move are compared by their encoded text. This also keeps the vertical
        // plane away from heightAt(), which would divide by its normal.y of 0.
        if (!r.moves) {
            EXPECT_EQ(out->encodeString(), in->encodeString()) << r.plane;
            continue;
        }
        // The points include a step of 1 along each axis, so a changed slope shows up in either
        // direction, and a far point where a small error in the slope grows large.
        for (const fw::Point p : {fw::Point(0, 0), fw::Point(1, 0), fw::Point(0, 1), fw::Point(420, -310)})
            EXPECT_NEAR(heightAt(*out, p.x, p.y), heightAt(*in, p.x, p.y) + r.delta, 0.01) << r.plane << " at " << p.x;
    }
}

TEST_F(FloorPanelTest, TheListShowsTheSelectedLevelOpenAndAClickInThePreviewSelectsALevel)
{
    Floor* first = addStorey(ground);
    open();
    FPLList* list = panel->levelList();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->inspectorView(), nullptr);
    ASSERT_NE(panel->selectedLevel(), nullptr);
    EXPECT_EQ(panel->uniqueOfSelectedStub(), building->selectedFloor()->unique()) << "opened on the current floor";
    // The selected row is open, the others are strips; the fields sit in the open row.
    for (qint64 row = 0; row < panel->floorStubCount(); ++row) {
        // Exactly one height is expected for each row, so this loop also catches a second row left
        // open, not only a selected row that stayed closed.
        const bool selected = row == panel->selectedIndex();
        EXPECT_FLOAT_EQ(float(list->rectOfRow(row).size.height),
                        selected ? FPLevelRow::ExpandedHeight : FPLevelRow::CollapsedHeight);
        if (!selected)
            continue;
        // The open row's fields take it all but 14 on every side; each of them, the order buttons
        // last, ends inside the row's frame (6 in from its edges).
        const fw::Rect open = list->rectOfRow(row);
        fw::View* fields = list->fieldsView();
        // The frames are compared as text, which puts both rectangles in the failure message. An
        // inset of 14 takes 28 off each dimension: a row 270 high leaves 242 for the fields.
        EXPECT_EQ(fw::stringFromRect(fields->frame()).toStdString(), fw::stringFromRect(fw::insetRect(open, 14, 14)).toStdString());
        ASSERT_FALSE(fields->subviews().empty());
        // An editor's frame is measured inside the fields view, while the row's rectangle is in
        // the list. The fields' own origin is added to bring both bottom edges into the same
        // coordinates.
        for (const auto& editor : fields->subviews())
            EXPECT_LE(fields->frame().origin.y + editor->frame().maxY(), open.maxY() - 6)
                << fw::stringFromRect(editor->frame()).toStdString();
    }

    // A click on a wall of the ground level in the preview selects that level, and the document's floor.
    AccessorDoc a(doc.get(), AccessorReason::SceneClick, true);
    // The upper level is selected first so that the click has something to change; with the ground
    // already selected the checks below would pass without it.
    panel->selectActiveStubWithUnique(first->unique(), false, a);
    ASSERT_EQ(building->selectedFloor(), first);
    FloorAssemblyContainer* assembly = panel->assemblyContainer();
    ASSERT_NE(assembly, nullptr);
    Wall* w = nullptr;
    {
        WNCAccessorScope scope(ground, AccessorReason::AdHocRead, false);
        w = scope.get() ? ground->getWalls(*scope.get())->objectAtIndex(0).as<Wall>() : nullptr;
    }
    ASSERT_NE(w, nullptr);
    // A wall's node is found by the wall's unique together with its floor's unique. The node is
    // then handed straight to the selection manager, so the test depends on no camera position or
    // pixel.
    LineContainer* node = assembly->GetLineContainerForWallUnique(w->unique(), ground->unique());
    ASSERT_NE(node, nullptr);
    panel->glViewSelectionManager()->selectByObjectNode(node, node, 0, 0, a);
    EXPECT_EQ(panel->uniqueOfSelectedStub(), ground->unique());
    EXPECT_EQ(building->selectedFloor(), ground);
    EXPECT_EQ(panel->selectedIndex(), 1) << "the ground is the lower row";

    fw::LogCapture log;
    panel->glViewSelectionManager()->selectByObjectNode(nullptr, nullptr, 0, 0, a);
    EXPECT_EQ(panel->uniqueOfSelectedStub(), ground->unique()) << "a click on nothing changes nothing";
}

TEST_F(FloorPanelTest, DeletingIsRefusedForTheLastLevel)
{
    open();
    EXPECT_FALSE(panel->canDeleteSelectedStub());
    fw::LogCapture log;
    // The refusal lies in the action too, not only in the question above: called anyway, it writes
    // the message and leaves the single level in place.
    panel->deleteSelectedStub(nullptr);
    EXPECT_TRUE(log.contains("!canDeleteSelectedStub"));
    EXPECT_EQ(panel->floorStubCount(), 1);
    panel->duplicateSelectedStub(nullptr);
    endEvent();
    EXPECT_TRUE(panel->canDeleteSelectedStub());
    // Undoing the copy in the sheet deletes it and selects its neighbour; redoing brings it back.
    const QString copy = panel->uniqueOfSelectedStub();
    // The duplicate is the only step in the sheet, so undoing it leaves the ground as the sole
    // level. The redo must restore the copy under its old unique, not make a fresh one.
    undoInPanel();
    EXPECT_EQ(panel->floorStubCount(), 1);
    EXPECT_EQ(panel->uniqueOfSelectedStub(), ground->unique());
    redoInPanel();
    EXPECT_EQ(panel->floorStubCount(), 2);
    EXPECT_EQ(panel->uniqueOfSelectedStub(), copy);
}

TEST_F(FloorPanelTest, ThePreviewOfThreeStoreysMatchesItsStoredPicture)
{
    ObjectExt::bcPutInt(doc.get(), 0, "properties.extWallForcedOpacity");
    Floor* first = addStorey(ground);
    addStorey(first);
    open();
    AccessorDoc a(doc.get(), AccessorReason::AdHocChange, true);
    // The middle of the three storeys is selected, so the picture holds the selected level with
    // one above it and one below.
    panel->selectActiveStubWithUnique(first->unique(), false, a);
    viewtest::settle(graph);
    FloorAssemblyContainer* assembly = panel->assemblyContainer();
    ASSERT_NE(assembly, nullptr);
    // The size has to equal that of the stored picture, as the two are compared pixel by pixel and
    // a different size ends the test.
    std::unique_ptr<FramebufferObject> target(FramebufferObject::Create(320, 240, false, false, false));
    ASSERT_TRUE(target);
    NodeImageRequest request;
    request.viewDirection = {0.5f, 0.45f, 1.0f};
    SceneNode* previewGraph = panel->sceneNode();
    ASSERT_NE(previewGraph, nullptr);
    // The preview's graph is held for reading while the image is drawn from it. No assertion
    // stands between lock and unlock, because a failed ASSERT returns at once and would leave the
    // graph locked.
    previewGraph->GetLock().LockRead();
    const QImage shot = ObjectNode::GetImage(assembly, request, *target).convertToFormat(QImage::Format_ARGB32);
    previewGraph->GetLock().UnlockRead();
    // Saved before anything is compared, so a failing run still leaves its picture beside the
    // program to be looked at.
    shot.save(QDir(QCoreApplication::applicationDirPath()).filePath("floor_panel_preview.png"));
    const QString stored = testSourceDir() + QStringLiteral("/Panels_Floor/golden/floor_panel_preview.png");
    const QImage expected = QImage(stored).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(expected.isNull()) << stored.toStdString();
    ASSERT_EQ(expected.size(), shot.size());
    // Drivers may round a few levels apart; the storeys' places, colours and paleness may not differ.
    int off = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            // The differences of the four channels are added up: 15 in each makes 60, which still
            // passes. At 320 x 240 the limit below is 76800 / 200 = 384, so at most 383 pixels may
            // exceed that sum.
            const QRgb p = shot.pixel(x, y), q = expected.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) +
                    std::abs(qAlpha(p) - qAlpha(q)) > 60)
                ++off;
        }
    EXPECT_LT(off, shot.width() * shot.height() / 200) << off << " pixels differ";
}

// The preview stands under the panels' sky: above the building the view shows the sky's top
// colour, not the black of an empty clear, and nothing of the picture is see-through.
TEST_F(FloorPanelTest, ThePreviewStandsUnderALightSkyAndIsOpaque)
{
    addStorey(ground);
    open();
    GLPanelGLView* view = panel->glView();
    ASSERT_NE(view, nullptr);
    AccessorDoc a(doc.get(), AccessorReason::AdHocRead, false);
    view->drawFrame(a);
    const QImage image = view->lastFrame();
    ASSERT_FALSE(image.isNull());
    const QRgb sky = image.pixel(image.width() / 2, 1);  // the view's top edge
    // The colour's parts run from 0 to 1 and are scaled to 0 to 255, dropping the fraction. The
    // tolerance is a sum over three channels that must stay below 12, so a difference of 4 in each
    // is already too much.
    const QRgb top = qRgb(int(GLPanelSkyBackdrop::TopColour[0] * 255), int(GLPanelSkyBackdrop::TopColour[1] * 255),
                          int(GLPanelSkyBackdrop::TopColour[2] * 255));
    EXPECT_LT(std::abs(qRed(sky) - qRed(top)) + std::abs(qGreen(sky) - qGreen(top)) + std::abs(qBlue(sky) - qBlue(top)), 12)
        << std::hex << sky;
    int seeThrough = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            seeThrough += qAlpha(image.pixel(x, y)) != 255;
    EXPECT_EQ(seeThrough, 0);
}

TEST_F(FloorPanelTest, AHeightEditRestacksThePreviewAndASelectionOnlyRepaintsIt)
{
    Floor* first = addStorey(ground);
    open();
    EditingFloorStub* g = level(ground->unique());
    // A level's mirror plane lies at the level's start, so its y tells where the preview really
    // put the storey. The assembly is fetched on every call because an edit may replace it. A
    // missing plane gives -1, which cannot match a start, as those are 0 or more.
    auto planeHeight = [&](Floor* f) {
        FloorAssemblyContainer* a = panel->assemblyContainer();
        ReflectionPlaneNode* plane = a ? a->GetReflectionPlaneForFloorUnique(f->unique()) : nullptr;
        return plane ? plane->GetTransform().translation.y : -1.0f;
    };
    EXPECT_FLOAT_EQ(planeHeight(first), g->stackHeightSize());
    // The node's address is kept to tell a repaint from a rebuild: the selection below has to
    // leave this very node in place.
    ReflectionPlaneNode* before = panel->assemblyContainer()->GetReflectionPlaneForFloorUnique(first->unique());

    // Another level selected: the same preview, repainted.
    {
        AccessorDoc a(doc.get(), AccessorReason::SceneClick, true);
        panel->selectActiveStubWithUnique(first->unique(), false, a);
    }
    EXPECT_EQ(panel->assemblyContainer()->GetReflectionPlaneForFloorUnique(first->unique()), before);
    EXPECT_EQ(building->selectedFloor(), first) << "the document's floor follows the sheet";

    // The ground made taller through its field: the storey above starts higher at once.
    edit(g, "defaultWallHeight", fw::Value(g->defaultWallHeight() + 50));
    // No endEvent() comes between the edit and this check, so the preview and the levels' starts
    // must already be right when the edit returns.
    EXPECT_FLOAT_EQ(planeHeight(first), g->stackHeightSize());
    EXPECT_FLOAT_EQ(level(first->unique())->stackHeightStart(), g->stackHeightSize());
    EXPECT_FLOAT_EQ(first->stackHeightStart(), ground->stackHeightSize()) << "the building stays as it was";

    // The order buttons' action moves the level as the context menu does.
    level(first->unique())->performSelector(fw::Selector("doMoveFloorDown:"), fw::Value());
    EXPECT_TRUE(activeUniques() == QStringList({first->unique(), ground->unique()}));
    EXPECT_FLOAT_EQ(planeHeight(ground), level(first->unique())->stackHeightSize());
}

TEST_F(FloorPanelTest, TheRowsOfTheOldAndTheNewSelectionChangeHeightInFourTenthsOfASecond)
{
    // The animator takes its time from a replaceable clock. The test moves now by hand and calls
    // handleTimer() itself, so the heights depend on no real waiting.
    double now = 5000;
    const std::function<double()> was = AUAnimator::clock();
    AUAnimator::clock() = [&] { return now; };
    Floor* first = addStorey(ground);
    open();
    EditingFloorStub* g = level(ground->unique());
    EditingFloorStub* f = level(first->unique());
    {
        AccessorDoc a(doc.get(), AccessorReason::AdHocChange, true);
        panel->selectActiveStubWithUnique(ground->unique(), false, a);
    }
    // A whole second is longer than the 0.4 s change, so any movement begun by opening or
    // selecting is over and the measured change starts from one fully open and one closed row.
    now += 1;
    panel->animator()->handleTimer(nullptr);
    ASSERT_FALSE(panel->inAnimation());
    ASSERT_FLOAT_EQ(g->row()->height(), FPLevelRow::ExpandedHeight);

    {
        AccessorDoc a(doc.get(), AccessorReason::AdHocChange, true);
        panel->selectActiveStubWithUnique(first->unique(), false, a);
    }
    EXPECT_TRUE(panel->inAnimation());
    // The heights run in a straight line between 40 and 270 over 0.4 s. At 0.1 s a quarter is
    // done: 40 + 0.25 * 230 = 97.5 for the opening row and 270 - 57.5 = 212.5 for the closing one.
    // The last row lies past the end and checks that both stop at their final heights.
    struct Row {
        double at;
        float opening, closing;
    } rows[] = {{0.1, 97.5f, 212.5f}, {0.2, 155, 155}, {0.3, 212.5f, 97.5f}, {0.5, 270, 40}};
    const double start = now;
    for (const Row& r : rows) {
        now = start + r.at;
        panel->animator()->handleTimer(nullptr);
        EXPECT_NEAR(f->row()->height(), r.opening, 0.5) << r.at;
        EXPECT_NEAR(g->row()->height(), r.closing, 0.5) << r.at;
        // The list lays its rows out with the heights of the moment.
        EXPECT_NEAR(panel->levelList()->rectOfRow(0).size.height, r.opening, 0.5) << r.at;
    }
    EXPECT_FALSE(panel->inAnimation());
    AUAnimator::clock() = was;
}

TEST_F(FloorPanelTest, ACopyNotAppliedYetIsShownWithItsTemplatesItemsWhereItStands)
{
    Floor* first = addStorey(ground);
    open();
    panel->selectActiveStubWithUnique(ground->unique(), false, *std::make_unique<AccessorDoc>(doc.get(), AccessorReason::AdHocRead, false));
    panel->duplicateSelectedStub(nullptr);
    EditingFloorStub* copy = panel->selectedLevel();
    ASSERT_TRUE(copy && !copy->showsOwnItems());
    // The copy has no items in the building yet, so it borrows those of the level it was made
    // from.
    EXPECT_EQ(copy->itemsLevel(), level(ground->unique()));
    ASSERT_EQ(panel->copyPreviews().size(), 1u);
    FloorAssemblyContainer* shown = panel->copyPreviews().front()->assembly();
    ASSERT_NE(shown, nullptr);
    // The copy's preview is an assembly of its own, but its nodes are filed under the template's
    // floor. The ground's unique therefore finds the copy's plane here, at the copy's height.
    ReflectionPlaneNode* plane = shown->GetReflectionPlaneForFloorUnique(ground->unique());
    ASSERT_NE(plane, nullptr);
    EXPECT_FLOAT_EQ(plane->GetTransform().translation.y, copy->stackHeightStart()) << "the copy stands on the ground";
    // The order is ground, copy, upper storey. The copy is unedited and as tall as its template,
    // so the two below the upper storey come to twice the copy's size.
    EXPECT_FLOAT_EQ(level(first->unique())->stackHeightStart(), 2 * copy->stackHeightSize());

    // Each of the template's walls is in the copy's assembly, and a click on one selects the copy.
    Wall* w = nullptr;
    size_t walls = 0;
    {
        WNCAccessorScope scope(ground, AccessorReason::AdHocRead, false);
        fw::Array* list = ground->getWalls(*scope.get());
        // The count is carried out of the scope and checked against 7 afterwards, which proves
        // that the loop over the walls did not run on an empty list.
        walls = size_t(list->count());
        w = list->objectAtIndex(0).as<Wall>();
        for (const fw::Value& v : *list)
            EXPECT_NE(shown->GetLineContainerForWallUnique(v.as<Wall>()->unique(), ground->unique()), nullptr);
    }
    EXPECT_EQ(walls, 7u);
    LineContainer* node = shown->GetLineContainerForWallUnique(w->unique(), ground->unique());
    AccessorDoc a(doc.get(), AccessorReason::SceneClick, true);
    panel->selectActiveStubWithUnique(first->unique(), false, a);
    // The same wall under the same floor unique has a node in two assemblies. Only the node itself
    // tells them apart, so the selection must go by the assembly it belongs to and not by the
    // wall's or floor's unique.
    panel->glViewSelectionManager()->selectByObjectNode(node, node, 0, 0, a);
    EXPECT_EQ(panel->selectedLevel(), copy);
    // The ground's own wall still selects the ground.
    LineContainer* own = panel->assemblyContainer()->GetLineContainerForWallUnique(w->unique(), ground->unique());
    panel->glViewSelectionManager()->selectByObjectNode(own, own, 0, 0, a);
    EXPECT_EQ(panel->uniqueOfSelectedStub(), ground->unique());
}

TEST_F(FloorPanelTest, OkWithoutAChangeLeavesNoStepAndAReorderAloneRestacksTheFloors)
{
    Floor* first = addStorey(ground);
    // Adding the storey may have left steps of its own. With the stack emptied, canUndo() answers
    // for the sheet alone.
    doc->undoManager()->removeAllActions();
    open();
    panel->doEndSheetConfirm(nullptr);
    viewtest::settle(graph);
    EXPECT_FALSE(doc->undoManager()->canUndo()) << "nothing changed, nothing to undo";

    open();
    {
        AccessorDoc a(doc.get(), AccessorReason::EditCommand, true);
        // The sheet was closed and opened again, so the level is looked up in the new sheet.
        // Nothing but the order changes here, and the floors' own starts must still be worked out
        // anew on OK.
        level(first->unique())->doMoveFloorDown(a);
    }
    endEvent();
    panel->doEndSheetConfirm(nullptr);
    viewtest::settle(graph);
    EXPECT_TRUE(floorUniques() == QStringList({first->unique(), ground->unique()}));
    EXPECT_FLOAT_EQ(first->stackHeightStart(), 0);
    EXPECT_FLOAT_EQ(ground->stackHeightStart(), first->stackHeightSize());
    EXPECT_TRUE(doc->undoManager()->canUndo());
}

TEST_F(FloorPanelTest, ClosingTheDocumentWithTheSheetOpenTakesTheSheetDown)
{
    addStorey(ground);
    open();
    doc->close();
    // The sheet need not be gone when close() returns. The main loop runs until no panel is
    // registered for the document, or gives up after 5 s.
    EXPECT_TRUE(fw::RunLoop::main().runFor(5, [&] {
        return FloorPropertiesController::openPanelOf(floorPanelDocumentOf(doc.get())) == nullptr;
    })) << "the floor sheet was still open 5 s after its document closed";
    // The sheet is down by now, so the fixture's pointer is cleared and nothing afterwards can
    // reach through it.
    panel = nullptr;
}

namespace {
// The lowest and highest point of a level's walls in an assembly.
std::pair<float, float> wallSpan(FloorAssemblyContainer* assembly, EditingFloorStub* items, const QString& filedUnder)
{
    // The span starts inside out, so the first wall found sets both ends. If no wall is found it
    // stays at 1e9 and -1e9, which fails the callers' checks on the low end. For a copy, the
    // template's stub and unique are passed, since its nodes are filed under those.
    float low = 1e9f, high = -1e9f;
    if (assembly && items)
        for (Wall* w : items->display().roomWallStubs())
            if (ObjectNode* c = assembly->GetLineContainerForWallUnique(w->unique(), filedUnder)) {
                low = std::min(low, c->GetAABB_Recursive().minY);
                high = std::max(high, c->GetAABB_Recursive().maxY);
            }
    return {low, high};
}
}  // namespace

// A copy not applied yet is shown at its own edited wall height, where it stands, after every
// edit; the level below it stays.
TEST_F(FloorPanelTest, ACopysPreviewFollowsItsOwnWallHeight)
{
    open();
    EditingFloorStub* g = level(ground->unique());
    panel->duplicateSelectedStub(nullptr);
    EditingFloorStub* copy = panel->selectedLevel();
    ASSERT_TRUE(copy && !copy->showsOwnItems());
    // Fetched anew at each call, because an edit may replace the copy's preview. With no preview
    // the span is {0, 0}, which avoids calling front() on an empty list.
    auto copySpan = [&] {
        return panel->copyPreviews().empty() ? std::pair<float, float>{0, 0}
                                             : wallSpan(panel->copyPreviews().front()->assembly(), g, ground->unique());
    };
    const auto before = copySpan();
    const float was = copy->defaultWallHeight();
    EXPECT_NEAR(before.first, copy->stackHeightStart(), 1) << "the copy stands on the ground's storey";
    const auto groundBefore = wallSpan(panel->assemblyContainer(), g, ground->unique());
    for (float height : {350.0f, 750.0f, 220.0f}) {
        edit(copy, "defaultWallHeight", fw::Value(height));
        const auto now = copySpan();
        EXPECT_NEAR(now.first, copy->stackHeightStart(), 1) << height;
        // Each height is measured against the first state, not the one before it, so an error
        // cannot add up from edit to edit. The step from 750 to 220 also checks that the walls
        // shrink again.
        EXPECT_NEAR(now.second - now.first, before.second - before.first + height - was, 1)
            << "the copy's walls grow with the height typed: " << height;
        EXPECT_TRUE(wallSpan(panel->assemblyContainer(), g, ground->unique()) == groundBefore) << "the ground stays";
    }
}

// The storeys below a copy deleted: the copy is the ground level, stands on the ground and is
// named by its new place.
TEST_F(FloorPanelTest, ACopyLeftAloneStandsOnTheGround)
{
    Floor* first = addStorey(ground);
    open();
    level(first->unique())->setValueForKeyPath(fw::Value(QStringLiteral("Loft")), "properties.name");
    auto select = [&](const QString& unique) {
        AccessorDoc a(doc.get(), AccessorReason::SceneClick, true);
        panel->selectActiveStubWithUnique(unique, false, a);
    };
    select(first->unique());
    panel->duplicateSelectedStub(nullptr);
    EditingFloorStub* copy = panel->selectedLevel();
    // Each delete moves the selection, so the level to go is named explicitly both times. The copy
    // was made from the upper storey and stood on top, and loses first the ground and then its own
    // template.
    select(ground->unique());
    panel->deleteSelectedStub(nullptr);
    select(first->unique());
    panel->deleteSelectedStub(nullptr);
    ASSERT_EQ(panel->floorStubCount(), 1);
    EditingFloorStub* last = panel->floorStubs().front();
    EXPECT_EQ(last, copy);
    // The expected text is built from place 0 and the name the copy took from its template. A
    // description left over from its old place in the stack would differ.
    EXPECT_EQ(last->levelDescriptionAndName(), Floor::makeLevelDescriptionAndNameString(Floor::makeLevelDescriptionString(0), "Loft"));
    EXPECT_FLOAT_EQ(last->stackHeightStart(), 0);
    ASSERT_EQ(panel->copyPreviews().size(), 1u);
    // The deleted template can still be looked up and still supplies the walls for the copy's
    // preview. If it could not, the span would start at 1e9 and the next check would fail.
    const auto span = wallSpan(panel->copyPreviews().front()->assembly(), level(first->unique()), first->unique());
    EXPECT_NEAR(span.first, 0, 1) << "the copy's walls start on the ground";
    EXPECT_GT(panel->copyPreviews().front()->assembly()->GetAABB_Recursive().minY, -1) << "nothing of it below the ground";
}

// The sheet in normal use writes nothing to the log: opened, a level duplicated and made taller,
// OK, then the document's undo and redo of the step.
TEST_F(FloorPanelTest, TheSheetInNormalUseLogsNothing)
{
    addStorey(ground);
    // The work left by adding a storey is finished before the capture begins, so its messages are
    // not put down to the sheet.
    viewtest::settle(graph);
    fw::LogCapture log;
    open();
    endEvent();
    panel->duplicateSelectedStub(nullptr);
    endEvent();
    edit(panel->selectedLevel(), "defaultWallHeight", fw::Value(350.0f));
    endEvent();
    panel->doEndSheetConfirm(nullptr);
    viewtest::settle(graph);
    endEvent();
    EXPECT_TRUE(log.lines().isEmpty()) << "open, edit, OK:\n" << log.lines().join("\n").toStdString();
    // Cleared between the stages, so that each failure message lists only the lines its own stage
    // wrote.
    log.clear();
    doc->undoManager()->undo();
    viewtest::settle(graph);
    endEvent();
    EXPECT_TRUE(log.lines().isEmpty()) << "undo:\n" << log.lines().join("\n").toStdString();
    log.clear();
    doc->undoManager()->redo();
    viewtest::settle(graph);
    endEvent();
    EXPECT_TRUE(log.lines().isEmpty()) << "redo:\n" << log.lines().join("\n").toStdString();
}

// The sheet builds its preview once as it opens, and a rebuild asked for when nothing changed
// keeps it; a change of the levels builds it anew.
TEST_F(FloorPanelTest, ThePreviewIsBuiltOnceAsTheSheetOpens)
{
    addStorey(ground);
    open();
    EXPECT_EQ(panel->previewConstructions(), 1);
    FloorAssemblyContainer* built = panel->assemblyContainer();
    {
        AccessorDoc a(doc.get(), AccessorReason::AdHocChange, true);
        // A full rebuild is requested although no level changed, so the sheet has to find out for
        // itself that its preview is still good. The counter and the assembly's address must both
        // stay the same.
        panel->beginUpdateScreen(GLPanelController::UpdateRebuild);
        panel->endUpdateScreen(a, true);
    }
    EXPECT_EQ(panel->previewConstructions(), 1);
    EXPECT_EQ(panel->assemblyContainer(), built);
    panel->duplicateSelectedStub(nullptr);
    // The counter is used here rather than the address, as a new assembly could be placed where
    // the old one was.
    EXPECT_EQ(panel->previewConstructions(), 2) << "a new level builds the preview anew";
}

// The preview's mirror planes are in use before its first frame: that frame captures the
// reflections in the levels' floors, and a frame does not change which planes are used (a change
// would ask for a second frame of the whole preview).
TEST_F(FloorPanelTest, ThePreviewsMirrorsAreInUseBeforeItsFirstFrame)
{
    addStorey(ground);
    open();
    panel->duplicateSelectedStub(nullptr);  // built anew, with a copy's preview, and not drawn yet
    std::vector<AssemblyContainer*> assemblies{panel->assemblyContainer()};
    for (const auto& copy : panel->copyPreviews())
        assemblies.push_back(copy->assembly());
    ASSERT_EQ(assemblies.size(), 2u);
    int planes = 0;
    for (AssemblyContainer* assembly : assemblies) {
        ASSERT_NE(assembly, nullptr);
        // The main assembly lists the ground, the copy and the upper storey, and the copy's
        // assembly has one level: 3 + 1 = 4 planes. Each must already have a user although nothing
        // has been drawn since the duplicate.
        for (IDisplayingLevel* level : assembly->GetLevels()) {
            ReflectionPlaneNode* plane = assembly->GetReflectionPlaneForFloorUnique(level->unique());
            ASSERT_NE(plane, nullptr) << level->unique().toStdString();
            EXPECT_GT(plane->GetUseCount(), 0u) << level->unique().toStdString();
            ++planes;
        }
    }
    EXPECT_EQ(planes, 4) << "three levels and the copy's own";
    SceneNode* previewGraph = panel->sceneNode();
    GLPanelGLView* view = panel->glView();
    ASSERT_NE(previewGraph, nullptr);
    ASSERT_NE(view, nullptr);
    // Changes still waiting in the scene are worked off first, so a difference between the two
    // sets of states can only come from drawing the frame.
    settleScene(previewGraph);
    const std::vector<bool> before = previewGraph->GetReflectionPlaneUseStates();
    {
        AccessorDoc a(doc.get(), AccessorReason::AdHocRead, false);
        view->drawFrame(a);
    }
    EXPECT_EQ(previewGraph->GetReflectionPlaneUseStates(), before);
}
