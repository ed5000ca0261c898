// The undo command pairs: do, undo and redo restore exact values and keep uniques; the facade's
// levels, action names and menu titles.
#include "UndoFixture.h"

#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Model/Composite.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Building/FloorSortOrder.h"
#include "Classes/Transactions/PropertiesDesc.h"
#include "Classes/Transactions/UndoChangeProperties.h"
#include "Classes/Transactions/UndoFloorCommands.h"
#include "Classes/Transactions/UndoMaterialCommands.h"
#include "Classes/Transactions/UndoSeams.h"

#include <functional>

using UndoCommands = UndoWorld;

namespace {
// Stands in for a panel that opens an undo level of its own. The facade calls
// undoCommandCountChanged on the object given to incrementUndoLevel, and told counts those calls
// so that a test can compare them with the edits and undos made in that level.
class PanelTarget : public fw::Object, public IUndoLevelOwner {
    FW_OBJECT(PanelTarget, fw::Object)
public:
    void undoCommandCountChanged() override { ++told; }
    int told = 0;
};
}  // namespace
FW_DEFINE_CLASS(PanelTarget, fw::Object, fw::NotArchivable)

TEST_F(UndoCommands, PropertyChangesUndoAndRedoToTheExactValues)
{
    Floor* top = addFloorWithoutUndo();
    MConfig* config = addConfig("Oak", "Textures:Woods/WoodenCeiling1.png");
    // object and target are the same floor or building seen through two types: object supplies the
    // undo descriptions, target is read and written by key path. Both are needed because
    // changeProperty takes them separately.
    struct Case {
        const char* what;
        IUndoChangeable* object;
        fw::Object* target;
        QString key;
        fw::Value value;
        int mode;
    };
    // The numbers have exact binary fractions (247.25 is 247 + 1/4, 17.5 is 17 + 1/2), so the
    // plain equality checks below can demand the very same value without a tolerance.
    const Case cases[] = {
        {"floor name", top, top, "name", QString("Attic"), 2},
        {"floor wall height", top, top, "defaultWallHeight", fw::Value(247.25f), 2},
        {"building wall width", building.get(), building.get(), "defaultWallWidth", fw::Value(17.5f), 2},
    };
    // Taken once before the loop, so a floor that came back under a new unique after any of the
    // cases would show up as a difference.
    const QStringList uniques = floorUniques();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read through the same key path as the later checks, so that the comparison covers the
        // stored value as the property system returns it.
        const fw::Value before = c.target->valueForKeyPath("properties." + c.key);
        changeProperty(c.object, c.target, c.key, c.value, c.mode);
        ASSERT_TRUE(documentUndo->canUndo());
        undo();
        EXPECT_EQ(c.target->valueForKeyPath("properties." + c.key), before);
        redo();
        EXPECT_EQ(c.target->valueForKeyPath("properties." + c.key), c.value);
        EXPECT_EQ(floorUniques(), uniques);
    }

    // A material's property, found again by its id.
    const QString id = config->configID();
    // The description is made and handed to the facade before the write, while the material is
    // still called Oak; that is the value the undo has to bring back.
    act([&](AccessorDoc& a) {
        auto desc = fw::make<MConfigPropertiesDesc>();
        desc->initWithMConfig(config, "name", &doc);
        facade->prepareUndoChangeProperties_actionName(fw::Array::create({fw::Value(desc)}), true, "rename", 4, 0,
                                                       a.services.get());
        config->setValueForKeyPath(QString("Walnut"), "properties.name");
    });
    undo();
    // The material is looked up in the table by its id again, so the check holds even if the
    // config pointer no longer stands for the table's entry.
    EXPECT_EQ(table()->configForID(id)->valueForKeyPath("properties.name").toString(), QString("Oak"));
    redo();
    EXPECT_EQ(table()->configForID(id)->valueForKeyPath("properties.name").toString(), QString("Walnut"));
}

// Writing the name the floor already has goes through the same prepare call as a real edit, yet
// the history stays empty. The second write, to Cellar, brings the count to exactly 1, which shows
// that the first one was dropped and not merely delayed.
TEST_F(UndoCommands, AnEditThatChangesNothingLeavesNoStep)
{
    Floor* floor = floorAt(0);
    const fw::Value name = floor->valueForKeyPath("properties.name");
    changeProperty(floor, floor, "name", name, 2);
    EXPECT_FALSE(documentUndo->canUndo());
    changeProperty(floor, floor, "name", QString("Cellar"), 2);
    EXPECT_EQ(documentUndo->undoCount(), 1);
}

// Starts from the fixture's one floor, A, and goes through [A, B], then [A] on undo, [A, B] on
// redo and [A] again. The redo must give B its old unique, since later steps in a history refer to
// floors by unique.
TEST_F(UndoCommands, CreatingAFloorUndoesAndRedoesWithItsUnique)
{
    // Declared outside the edit so that the sort order stays alive for the whole test, and not
    // just while the floor is being created.
    fw::Ref<FloorSortOrder_Add> order;
    Floor* created = nullptr;
    act([&](AccessorDoc& a) {
        order = FloorSortOrderFactory::order(*building->floorUniques(), floorAt(0)->sourceFloorUnique());
        created = building->createFloorAndSetupUndo(a, order.get(), false, true);
    });
    ASSERT_TRUE(created);
    // Copied while the floor is still in the building. After the undo the created pointer must not
    // be used, so everything below goes by this string.
    const QString unique = created->sourceFloorUnique();
    const QStringList withFloor = floorUniques();
    ASSERT_EQ(withFloor.size(), 2);

    undo();
    EXPECT_EQ(floorUniques(), QStringList{withFloor.at(0)});
    redo();
    EXPECT_EQ(floorUniques(), withFloor);
    // The redo does more than put the floor back: it also leaves it selected.
    ASSERT_TRUE(building->selectedFloor());
    EXPECT_EQ(building->selectedFloor()->sourceFloorUnique(), unique);
    undo();
    EXPECT_FALSE(building->hasFloorForUnique(unique));
}

TEST_F(UndoCommands, DeletingAFloorComesBackWithItsPropertiesAndPlace)
{
    addFloorWithoutUndo();
    addFloorWithoutUndo();
    Floor* middle = floorAt(1);
    // Written straight into the property store, past the undo facade, so that the deletion is the
    // one step in the history. The values differ from a new floor's, so a floor that was made
    // afresh instead of restored would be noticed.
    middle->properties()->setObject(QString("Gallery"), "name");
    middle->properties()->setObject(fw::Value(233.5f), "defaultWallHeight");
    // The deleted floor has to be the selected one here, because the test also expects the undo to
    // select it again.
    building->selectFloor(middle);
    const QStringList uniques = floorUniques();
    // Taken after the direct writes and the selection, so the byte comparison after the undo
    // includes both properties as well as the floor's place.
    const QByteArray before = archive();

    act([&](AccessorDoc& a) { building->deleteFloorAndSetupUndo(middle, a); });
    EXPECT_EQ(floorUniques(), (QStringList{uniques.at(0), uniques.at(2)}));
    undo();
    EXPECT_EQ(floorUniques(), uniques);
    // Fetched again by position, as the middle pointer may not outlive the deletion. Index 1 also
    // proves that the floor returned between its neighbours and was not put at the end.
    Floor* back = floorAt(1);
    EXPECT_EQ(back->name(), QString("Gallery"));
    EXPECT_FLOAT_EQ(back->defaultWallHeight(), 233.5f);
    EXPECT_EQ(building->selectedFloor(), back);
    EXPECT_EQ(archive(), before);
    redo();
    EXPECT_EQ(floorUniques(), (QStringList{uniques.at(0), uniques.at(2)}));
}

// Several changes to the floors are covered by a single pair of before-descriptions. With uniques
// [u0, u1, u2], the edit removes u1, sorts the rest to [u2, u0] and names u2 Top; one undo must
// reverse all three.
TEST_F(UndoCommands, TheFloorPanelsResultIsOneStepOverAllFloors)
{
    addFloorWithoutUndo();
    addFloorWithoutUndo();
    const QStringList uniques = floorUniques();
    const QByteArray before = archive();
    act([&](AccessorDoc& a) {
        // Both sets of descriptions must be made before the first change, since they hold the
        // state the undo returns to. The confirm call comes last, when the new state is in place.
        fw::Ref<fw::Array> fcpdescs = MakeFCPDescsForAllFloors(a);
        fw::Ref<fw::Array> fpdescs = MakeFPDescsForAllFloors(a);
        // The panel's result: a floor removed, the others swapped and renamed.
        building->deleteFloorByUniqueAndDontSetupUndo(uniques.at(1), a, false);
        building->resortFloorsUsingFloorUniqueArray(*fw::Array::create({uniques.at(2), uniques.at(0)}));
        floorAt(0)->setValueForKeyPath(QString("Top"), "properties.name");
        facade->prepareUndoFPConfirmInScene(fcpdescs, fpdescs, a);
    });
    const QByteArray after = archive();
    EXPECT_EQ(documentUndo->undoCount(), 1);
    undo();
    EXPECT_EQ(floorUniques(), uniques);
    EXPECT_EQ(archive(), before);
    redo();
    EXPECT_EQ(floorUniques(), (QStringList{uniques.at(2), uniques.at(0)}));
    EXPECT_EQ(archive(), after);
}

TEST_F(UndoCommands, MaterialsComeBackWithTheirIdsAndNames)
{
    MConfig* config = addConfig("Slate", "Textures:Woods/WoodenCeiling1.png");
    const QString id = config->configID();
    // The creation is registered after the material is already in the table, while the deletion
    // further down is registered before the material goes, when its id can still be found there.
    act([&](AccessorDoc& a) { facade->prepareUndoCreateMConfigId(id, a); });
    undo();
    EXPECT_FALSE(table()->containsConfigID(id));
    redo();
    ASSERT_TRUE(table()->containsConfigID(id));
    EXPECT_EQ(table()->configForID(id)->valueForKeyPath("properties.name").toString(), QString("Slate"));

    // This second step lies on top of the redone creation, so the single undo that follows
    // reverses the deletion and leaves the creation alone.
    act([&](AccessorDoc& a) {
        facade->prepareUndoDeleteMConfigId(id, a);
        table()->deleteMConfigIgnoringUndo(id, false);
    });
    EXPECT_FALSE(table()->containsConfigID(id));
    undo();
    ASSERT_TRUE(table()->containsConfigID(id));
    EXPECT_EQ(table()->configForID(id)->valueForKeyPath("properties.name").toString(), QString("Slate"));
}

// An undo that cannot be carried out must not lose its step. While the id is among the defaults,
// the undo logs a message and leaves the material; the redo then finds it present and adds no
// second copy. Once the id is released, the same step deletes the material.
TEST_F(UndoCommands, UndoingTheCreationOfAMaterialInUseKeepsTheStep)
{
    MConfig* config = addConfig("Brick", "Textures:Woods/WoodenCeiling1.png");
    const QString id = config->configID();
    act([&](AccessorDoc& a) { facade->prepareUndoCreateMConfigId(id, a); });
    document->defaults.append(id);  // now a default of the building
    undo();
    EXPECT_TRUE(log.contains("config in use (skip delete)"));
    ASSERT_TRUE(table()->containsConfigID(id));
    EXPECT_EQ(table()->count(), 1);
    // The redo puts nothing twice and hands the step back to be undone.
    redo();
    // A count of 1, and not just the presence of the id, is what rules out a second entry made by
    // the redo.
    EXPECT_EQ(table()->count(), 1);
    ASSERT_TRUE(documentUndo->canUndo());
    document->defaults.removeAll(id);
    undo();
    EXPECT_FALSE(table()->containsConfigID(id));
}

// The panel's edits go into an inner undo manager between incrementUndoLevel and
// decrementUndoLevel. On confirm, the descriptions kept from before the panel opened become one
// step of the document's manager; on cancel they are rolled back and no step is left.
TEST_F(UndoCommands, APanelLevelFoldsIntoOneStepOnConfirmAndLeavesNoneOnCancel)
{
    Floor* floor = floorAt(0);
    const QString original = floor->name();
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm ? "confirm" : "cancel");
        // Clears what the previous pass left in the document's history, including its redo side,
        // so the counts below belong to this pass.
        documentUndo->removeAllActions();
        auto panel = fw::make<PanelTarget>();
        fw::Ref<fw::Array> kept;
        act([&](AccessorDoc& a) {
            // The kept descriptions must date from before the level is opened, as they carry the
            // name that both the confirmed undo and the cancel return to. act looks up the current
            // manager after the edit, so its event ends in the inner manager here.
            kept = floor->undoPropertiesDescsForKey("name", a.services.get());
            kept = PropertiesDescFacade::updatedCopiesOfPropertiesDescs(*kept, a);
            facade->incrementUndoLevel(panel.get());
        });
        changeProperty(floor, floor, "name", QString("One"), 2);
        changeProperty(floor, floor, "name", QString("Two"), 2);
        // With the level open, the facade's current manager is the inner one, so these two edits,
        // and the undo and redo below, do not touch the document's own history.
        fw::UndoManager* inner = facade->currentUndoManager();
        EXPECT_EQ(inner->undoCount(), 2);
        EXPECT_EQ(panel->told, 2);
        undo();
        EXPECT_EQ(floor->name(), QString("One"));
        EXPECT_EQ(panel->told, 3);  // the undo is told too
        redo();
        EXPECT_EQ(floor->name(), QString("Two"));
        // Has to be asked before decrementUndoLevel, while the inner manager's level is still
        // open. Here it is true: One and Two were written and the undo of Two was redone.
        const bool changed = inner->canUndo();
        act([&](AccessorDoc& a) {
            // The level is closed first so that the step prepared next lands in the document's
            // manager. In the other order it would go into the level that is about to end.
            facade->decrementUndoLevel();
            if (confirm && changed)
                facade->prepareUndoChangeProperties_actionName(kept, false, "panel", 2, 0, a.services.get());
            else
                PropertiesDescFacade::rollbackPropertiesDescs(*kept, a);
        });
        EXPECT_EQ(facade->undoLevel(), 0);
        if (confirm) {
            // Two inner edits have become one step: its undo goes from Two straight to the
            // original name, without stopping at One.
            EXPECT_EQ(documentUndo->undoCount(), 1);
            undo();
            EXPECT_EQ(floor->name(), original);
            redo();
            EXPECT_EQ(floor->name(), QString("Two"));
            // Puts the original name back for the next pass. Without it the cancel pass would open
            // its panel on Two, roll back to Two and fail against original.
            undo();
        } else {
            EXPECT_FALSE(documentUndo->canUndo());
            EXPECT_EQ(floor->name(), original);
        }
    }
}

// The title is the bare verb while there is nothing to undo or redo, and otherwise the verb
// followed by the step's action name. The property key's name is wrapped, so Name gives Change
// Name, and the undone step's text moves from the undo title to the redo title.
TEST_F(UndoCommands, MenuTitlesComeFromTheStringTable)
{
    EXPECT_EQ(facade->undoMenuItemTitle(), QString("Undo"));
    EXPECT_EQ(facade->redoMenuItemTitle(), QString("Redo"));
    Floor* floor = floorAt(0);
    act([&](AccessorDoc& a) {
        facade->prepareUndoChangeProperties(floor->undoPropertiesDescsForKey("name", a.services.get()), true, "Name", 2,
                                            0, a.services.get());
        floor->setValueForKeyPath(QString("Basement"), "properties.name");
    });
    EXPECT_EQ(facade->undoMenuItemTitle(), QString("Undo Change Name"));
    undo();
    EXPECT_EQ(facade->undoMenuItemTitle(), QString("Undo"));
    EXPECT_EQ(facade->redoMenuItemTitle(), QString("Redo Change Name"));

    MConfig* config = addConfig("Granite", "Textures:Woods/WoodenCeiling1.png");
    act([&](AccessorDoc& a) { facade->prepareUndoCreateMConfigId(config->configID(), a); });
    EXPECT_EQ(facade->undoMenuItemTitle(), QString("Undo New Material “Granite”"));
}

// The floor just before the given one is preferred, and the first floor takes the one after it: in
// a, b, c the answer for c is b, for b it is a, and for a it is b. An unknown floor, or a list of
// one, gives an empty string and a log message.
TEST(UndoFloorHelpers, ClosestNeighbourOfAFloor)
{
    const QStringList three{"a", "b", "c"};
    struct Case {
        QString unique;
        QStringList uniques;
        QString expected;
    };
    // QString() compares equal to any empty string, so these rows ask for an empty result without
    // telling null from empty.
    const Case cases[] = {
        {"a", three, "b"}, {"b", three, "a"}, {"c", three, "b"}, {"x", three, QString()}, {"a", {"a"}, QString()},
    };
    fw::LogCapture log;
    for (const Case& c : cases)
        EXPECT_EQ(FindClosestNeighbourOfFloorUnique(c.unique, c.uniques), c.expected) << c.unique.toStdString();
    EXPECT_TRUE(log.contains("FindClosestNeighbourOfFloorUnique - invalid count : 1"));
    EXPECT_TRUE(log.contains("FindClosestNeighbourOfFloorUnique - curIndex == NSNotFound"));
}

// Higher means a later place in the building's list. With [u0, u1] the identifier goes u0, u1,
// then stays at u1; two moves down take it to u0 and leave it there, so moving past an end neither
// wraps around nor empties the unique.
TEST_F(UndoCommands, IdentifiersFollowFloorsUpAndStopAtTheEnds)
{
    addFloorWithoutUndo();
    const QStringList uniques = floorUniques();
    AccessorDoc a(&doc, AccessorReason::AdHocRead, false);
    auto id = SelectableIdentifier::selectableIdentifierWithItemClass(&Floor::staticClass(), "n1", uniques.at(0));
    id->moveFloorUniqueToHigherFloor(a);
    EXPECT_EQ(id->floorUnique(), uniques.at(1));
    id->moveFloorUniqueToHigherFloor(a);
    EXPECT_EQ(id->floorUnique(), uniques.at(1));
    id->moveFloorUniqueToLowerFloor(a);
    id->moveFloorUniqueToLowerFloor(a);
    EXPECT_EQ(id->floorUnique(), uniques.at(0));
}

// A null name is logged and replaced by a string that is empty but not null. Both checks are
// needed, because isEmpty is also true for a null QString.
TEST_F(UndoCommands, ACommandWithoutANameHasTheEmptyName)
{
    AccessorDoc a(&doc, AccessorReason::EditCommand, true);
    auto c = fw::make<UndoSCKeyModeChange>();
    c->initWithActionName(QString(), a, 2);
    EXPECT_TRUE(log.contains("-[UndoCommandBase initWithActionName:accessor:] - pActionName == NULL ( UndoSCKeyModeChange )"));
    EXPECT_TRUE(c->actionName().isEmpty());
    EXPECT_FALSE(c->actionName().isNull());
}

TEST_F(UndoCommands, KeyModeChangesUndoAndRedo)
{
    // The fixture has switched UserDefaults to an isolated store, so these writes do not reach the
    // user's real settings.
    auto& defaults = fw::UserDefaults::standardUserDefaults();
    defaults.setInteger(1, "scEditorKeyMode");
    act([&](AccessorDoc& a) {
        // The old mode, 1, is passed in before the write. The new mode is not passed at all, so
        // the command has to pick up the 3 by itself for the redo to work.
        facade->prepareUndoSCKeyModeChange(1, a);
        defaults.setInteger(3, "scEditorKeyMode");
    });
    undo();
    EXPECT_EQ(defaults.integerForKey("scEditorKeyMode"), 1);
    redo();
    EXPECT_EQ(defaults.integerForKey("scEditorKeyMode"), 3);
}

namespace {
// Nodes made on a floor as the plan editor makes them.
std::vector<fw::Ref<Node>> nodesOn(Floor* floor, int count)
{
    std::vector<fw::Ref<Node>> nodes;
    // One accessor serves all the nodes and ends when the function returns; the references in the
    // vector keep the nodes alive after that.
    AccessorFloor a(floor, AccessorReason::EditCommand, true);
    // Places the nodes along a line at (0, 0), (100, 50) and so on, so no two nodes of one call
    // share a point.
    for (int i = 0; i < count; ++i)
        nodes.emplace_back(
            static_cast<Node*>(FloorItemFactory::createNode(fw::Point(100.0 * i, 50.0 * i), nullptr, 250, false, a)));
    return nodes;
}
}  // namespace

TEST_F(UndoCommands, PlanItemChangesSelectTheirFloorAndItems)
{
    Floor* lower = floorAt(0);
    Floor* upper = addFloorWithoutUndo();
    const auto onLower = nodesOn(lower, 2);
    const auto onUpper = nodesOn(upper, 1);
    struct Case {
        const char* what;
        std::vector<fw::Ref<Selectable>> items;
        Floor* selectedBefore;
        Floor* selectedAfter;
        size_t selectedCount;
    };
    // Both cases begin with the upper floor selected. When both items lie on the lower floor, the
    // undo switches to it and selects the two; when they lie on different floors, the upper one
    // stays selected and one item is in the new selection.
    const Case cases[] = {
        {"one floor", {onLower[0], onLower[1]}, upper, lower, 2},
        {"two floors", {onLower[0], onUpper[0]}, upper, upper, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        building->selectFloor(c.selectedBefore);
        // Read anew for each case, because a case ends on its redo: onLower[0] enters the second
        // case with its height already at 310.5.
        std::vector<float> before;
        for (const auto& item : c.items)
            before.push_back(item->valueForKeyPath("properties.height").toFloat());
        act([&](AccessorDoc& a) {
            facade->prepareUndoChangeProperties(c.items, "height", "Height", 0, 0, a.services.get());
            for (const auto& item : c.items)
                item->setValueForKeyPath(fw::Value(310.5f), "properties.height");
        });
        const QString uniqueBefore = c.items[0]->unique();
        {
            // Held open around the undo so that the selection the undo leaves in the accessor can
            // be read before it ends. A missing newSelection counts as nothing selected.
            AccessorDoc a(&doc, AccessorReason::MenuCommand, true);
            undo();
            EXPECT_EQ(building->selectedFloor(), c.selectedAfter);
            EXPECT_EQ(a.newSelection ? size_t(a.newSelection->count()) : 0u, c.selectedCount);
        }
        for (size_t i = 0; i < c.items.size(); ++i)
            EXPECT_FLOAT_EQ(c.items[i]->valueForKeyPath("properties.height").toFloat(), before[i]);
        redo();
        for (const auto& item : c.items)
            EXPECT_FLOAT_EQ(item->valueForKeyPath("properties.height").toFloat(), 310.5f);
        EXPECT_EQ(c.items[0]->unique(), uniqueBefore);
    }
}

TEST_F(UndoCommands, CompositeElementsAreFoundThroughTheirFurniture)
{
    Furniture* wardrobe = nullptr;
    {
        // The accessor is confined to this block, so it has ended before act opens one of its own
        // for the edit.
        AccessorFloor a(floorAt(0), AccessorReason::EditCommand, true);
        wardrobe = static_cast<Furniture*>(FloorItemFactory::createFurnitureWithIncompletePath(
            "Models:Bedroom/Wardrobe_Fronts.xml", nullptr, "Wardrobe", {60, 40}, nullptr, false, false, nullptr,
            nullptr, a));
        // This fixture's floors have no document to number furniture from.
        if (wardrobe && wardrobe->unique().isEmpty())
            wardrobe->setUnique("wardrobe 1", a.services.get());
    }
    ASSERT_TRUE(wardrobe);
    ASSERT_TRUE(wardrobe->getComposite());
    const std::vector<MutableCompositeElement*> leaves = wardrobe->getComposite()->leaves();
    ASSERT_GE(leaves.size(), 2u);
    // The second leaf is used on purpose of the later check: a lookup that simply took the first
    // leaf would change leaves[0], which must stay without a frontMaterial.
    MutableCompositeElement* cell = leaves[1];
    // Gives the cell a known old value without an undo step, so that the undo has -4 to return to
    // instead of an absent property.
    cell->properties()->setObject(fw::Value(QString("-4")), "frontMaterial");
    // Kept outside the edit because it is questioned again at the end: it must report the wardrobe
    // as the touched item but the cell as the object to change.
    auto desc = fw::make<CompositePropertiesDesc>();
    desc->initWithCompositeElement(cell, "frontMaterial");
    act([&](AccessorDoc& a) {
        facade->prepareUndoChangeProperties_actionName(fw::Array::create({fw::Value(desc)}), true, "front", 3, 0,
                                                       a.services.get());
        cell->setValueForKeyPath(QString("-9"), "properties.frontMaterial");
    });
    EXPECT_EQ(cell->properties()->objectForKey("frontMaterial").toString(), QString("-9"));
    undo();
    EXPECT_EQ(cell->properties()->objectForKey("frontMaterial").toString(), QString("-4"));
    // The other cell is left alone: the element is found by its own unique.
    EXPECT_TRUE(leaves[0]->properties()->objectForKey("frontMaterial").isNull());
    redo();
    EXPECT_EQ(cell->properties()->objectForKey("frontMaterial").toString(), QString("-9"));

    AccessorDoc a(&doc, AccessorReason::AdHocRead, false);
    EXPECT_EQ(desc->touchedItems(a)->firstObject().toObject(), wardrobe);
    EXPECT_EQ(desc->undoChangeable(a), cell);

    // A description of a cell that is no longer there, and of furniture without a front.
    auto gone = fw::make<CompositePropertiesDesc>();
    gone->initWithCompositeElement(cell, "frontMaterial");
    // Renamed after the description was made, so the description searches for a unique that no
    // leaf has now. This has to come after the checks on desc, which finds the same cell by its
    // old unique.
    cell->setUnique("no such cell");
    EXPECT_EQ(gone->undoChangeable(a), nullptr);
    EXPECT_TRUE(log.contains("-[CompositePropertiesDesc undoChangeable:] - compositeElement == NULL"));
    auto stranger = fw::make<CompositePropertiesDesc>();
    // Without an element there is no furniture to start from, so the lookup stops one stage
    // earlier and logs the other message.
    stranger->initWithCompositeElement(nullptr, "frontMaterial");
    EXPECT_EQ(stranger->undoChangeable(a), nullptr);
    EXPECT_TRUE(log.contains("-[CompositePropertiesDesc undoChangeable:] - furniture == NULL"));
}

namespace {
// The floor panel's list of stubs: the active ones in their order, and those taken out.
struct FakeFloorPanel final : IFloorPropertiesController {
    QStringList active{"1", "2", "3"};
    QStringList removed;
    void removeStubWithUnique(const QString& u, AccessorDoc&) override
    {
        // removeAll returns how many entries it took out, so an unknown unique gives 0 and never
        // gets into removed. The two lists therefore hold no unique in common.
        if (active.removeAll(u))
            removed.append(u);
    }
    void restoreStubWithUnique(const QString& u, AccessorDoc&) override
    {
        // A restored stub goes to the end and not to its old place: taking 2 out of 1, 2, 3, 4 and
        // restoring it gives 1, 3, 4, 2. The expected lists in the test depend on this.
        if (removed.removeAll(u))
            active.append(u);
    }
    void swapUniques(const QString& u1, const QString& u2, AccessorDoc&) override
    {
        // indexOf gives -1 for a missing unique, and swapItemsAt needs valid positions, so nothing
        // moves unless both are found.
        const qsizetype i = active.indexOf(u1), j = active.indexOf(u2);
        if (i >= 0 && j >= 0)
            active.swapItemsAt(i, j);
    }
};
}  // namespace

TEST_F(UndoCommands, FloorPanelStubStepsTakeOutRestoreAndExchangeTheirStubs)
{
    FakeFloorPanel panel;
    struct Case {
        const char* what;
        std::function<void(AccessorDoc&)> step;
        QStringList afterUndo, afterRedo;
        QString name;
    };
    // The cases share one panel and must run in this order, since each starts from the afterRedo
    // list of the one before: 1, 2, 3, 4, then 1, 3, 4, then 4, 3, 1.
    const Case cases[] = {
        {"a stub made",
         [&](AccessorDoc& a) {
             panel.active.append("4");
             facade->prepareUndoCreateFPStub("4", "Attic", &panel, a);
         },
         {"1", "2", "3"}, {"1", "2", "3", "4"}, QString::fromUtf8("New Floor “Attic”")},
        {"a stub deleted",
         [&](AccessorDoc& a) {
             facade->prepareUndoDeleteFPStub("2", "Upper", &panel, a);
             panel.removeStubWithUnique("2", a);
         },
         {"1", "3", "4", "2"}, {"1", "3", "4"}, QString::fromUtf8("New Floor “Upper”")},
        {"two stubs exchanged",
         [&](AccessorDoc& a) {
             facade->prepareUndoSwapFPStubs("1", "4", &panel, a);
             panel.swapUniques("1", "4", a);
         },
         {"1", "3", "4"}, {"4", "3", "1"}, "Reorder Floors"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the history but not the panel, whose lists carry over to the next case.
        documentUndo->removeAllActions();
        act(c.step);
        ASSERT_EQ(documentUndo->undoCount(), 1);
        EXPECT_EQ(documentUndo->undoActionName(), c.name);
        // The second round starts from the redone state, which shows that a step can be used
        // repeatedly and does not wear out after one undo and redo.
        for (int round = 0; round < 2; ++round) {
            undo();
            EXPECT_EQ(panel.active, c.afterUndo);
            redo();
            EXPECT_EQ(panel.active, c.afterRedo);
        }
    }
}

TEST_F(UndoCommands, AnImportedModelsMaterialsLeaveAndComeBackWithTheirIdsAndNames)
{
    const QStringList names{"Seat", "Frame"};
    QStringList ids;
    for (const QString& name : names)
        ids << addConfig(name, "Textures:Woods/WoodenCeiling1.png")->configID();
    // Walks the ids and skips those the table lacks, so if one of two materials were lost the
    // result would be a single name. The order comes from ids and says nothing about the table's
    // own order.
    auto present = [&] {
        QStringList out;
        for (const QString& id : ids)
            if (table()->containsConfigID(id))
                out << table()->configForID(id)->valueForKeyPath("properties.name").toString();
        return out;
    };
    // Imported: its undo takes the model's materials away. Deleted: its undo brings them back.
    act([&](AccessorDoc& a) { facade->prepareUndoCreateImport3DS("Imports:1/chair.3ds", "Chair", ids, a); });
    EXPECT_EQ(documentUndo->undoActionName(), QString::fromUtf8("Import Model “Chair”"));
    for (int round = 0; round < 2; ++round) {
        undo();
        EXPECT_EQ(present(), QStringList());
        redo();
        EXPECT_EQ(present(), names);
    }
    // Begins with both materials present, as the last round ended on a redo. The step is prepared
    // before the loop deletes them, while their contents can still be taken from the table.
    act([&](AccessorDoc& a) {
        facade->prepareUndoDeleteImport3DS("Imports:1/chair.3ds", "Chair", ids, a);
        for (const QString& id : ids)
            table()->deleteMConfigIgnoringUndo(id, false);
    });
    EXPECT_EQ(documentUndo->undoActionName(), QString::fromUtf8("Delete Model “Chair”"));
    for (int round = 0; round < 2; ++round) {
        undo();
        EXPECT_EQ(present(), names);
        redo();
        EXPECT_EQ(present(), QStringList());
    }
}
