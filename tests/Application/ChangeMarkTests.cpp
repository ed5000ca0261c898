// A document counts its changes through its undo manager: every plan edit in its window marks it
// edited ("*" in the title), undoing back to the saved state makes it clean again and redoing marks
// it again; a save clears the mark; a change no undo takes back keeps it until the save; a sheet
// panel's own undo level counts only once its result lands in the document's.

#include "ChangesFixture.h"
#include "PlanWindowFixture.h"

#include "Classes/FloorPlan/ToolManager.h"
#include "Classes/Model/DoorWindow.h"
#include "Classes/Transactions/PropertiesDesc.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/UI/UndoManager.h"

#include <functional>

using fw::EventType;
using fw::Point;

namespace {
// The fixture for edits made through a real plan window. Every test starts from a clean mark,
// because the set-up's own changes are cleared away last.
struct ChangeMarks : PlanWindowTest {
    void SetUp() override
    {
        PlanWindowTest::SetUp();
        // The event ends before the count is cleared, so that work left for the end of the event
        // is counted as part of the set-up and not as the test's first change.
        endEvent();
        cleared();
    }

    static void endEvent() { fw::Application::sharedApplication()->endOfEvent(); }
    // As after a save: what the set-up built counts as saved.
    void cleared() { doc->updateChangeCount(MyDocument::ChangeCleared); }
    // The document's mark, checked against the window's title.
    bool marked()
    {
        // Each call also checks that title and document agree, even where a test only asks for the
        // mark. It uses EXPECT because ASSERT cannot be used in a function that returns a value.
        const bool edited = doc->isDocumentEdited();
        EXPECT_EQ(window->title().endsWith(" *"), edited) << window->title().toStdString();
        return edited;
    }
    void click(Point p)
    {
        mouse(EventType::MouseMoved, p);
        mouse(EventType::LeftMouseDown, p);
        mouse(EventType::LeftMouseUp, p);
    }
    void drop(const QString& model, Point at)
    {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(dropFromLibrary(model, at));
        endEvent();
    }
    // Ends the event itself, so the rename is a finished undo step when this returns.
    void rename(const QString& name) { renameFloorWithUndo(*doc, floor, name); }
    int wallCount()
    {
        AccessorFloor a(floor, AccessorReason::AdHocRead, false);
        return int(floor->getWalls(a)->count());
    }
};

// A sheet panel's stand-in: the facade tells it of every step on its level.
class LevelPanel : public fw::Object, public IUndoLevelOwner {
    FW_OBJECT(LevelPanel, fw::Object)
public:
    // Only counts the calls, so a test can tell how many steps were reported to the level's owner.
    void undoCommandCountChanged() override { ++told; }
    int told = 0;
};
}  // namespace

FW_DEFINE_CLASS(LevelPanel, fw::Object, fw::NotArchivable)

TEST_F(ChangeMarks, EveryPlanEditMarksTheDocumentAndUndoingItCleansItAgain)
{
    // On the floor the window shows: a flat at (100, 50), 700 × 500, its top wall from x 100 to 400.
    struct Case {
        const char* name;
        std::function<void()> setUp;  // what the saved document holds
        std::function<void()> edit;
    };
    // Shared by reference between a case's two functions: setUp stores the sofa here and edit
    // reads it when it runs, so setUp has to run first.
    Furniture* placed = nullptr;
    const Case cases[] = {
        {"a sofa dropped from the library", [] {},
         [&] { drop("Models:Living/Sofa_3Seat.xml", Point(250, 300)); }},
        {"a sofa dragged", [&] { placed = sofa(Point(150, 250)); },
         [&] { drag(centreOf(placed), Point(centreOf(placed).x + 60, centreOf(placed).y + 40)); }},
        {"a sofa turned by its handle", [&] { placed = sofa(Point(150, 250)); select({placed}); },
         [&] {
             const std::vector<Point> handles = placed->rotateHandlePositions(view->zoomFactor());
             ASSERT_FALSE(handles.empty());
             // The handle positions are offsets from the sofa's origin, so the origin is added to
             // get the point on the plan to grab.
             const Point handle(placed->origin().x + handles.back().x, placed->origin().y + handles.back().y);
             drag(handle, Point(handle.x + 40, handle.y + 55));
         }},
        {"a door dropped into a wall", [] {},
         [&] {
             // The point lies on the top wall, which runs at y 50 from x 100 to 400, so x 250 is
             // its middle. The check on the wall's origin node below confirms that the door joined
             // this wall.
             drop("Models:Doors2/Config/C_Door_Simple_1.xml", Point(250, 50));
             AccessorFloor a(floor, AccessorReason::AdHocRead, false);
             ASSERT_EQ(floor->getGaps(a)->count(), 1);
             auto* door = floor->getGaps(a)->objectAtIndex(0).as<Door>();
             ASSERT_TRUE(door && door->wall());
             EXPECT_EQ(door->wall()->originNodeOrigin().y, 50.0);
         }},
        {"a wall drawn", [] {},
         [&] {
             const int walls = wallCount();
             view->toolManager()->setToolIndex(ToolManager::WallToolIndex);
             click(Point(200, 200));
             click(Point(350, 200));
             // Escape ends the drawing after the second click, so the two clicks leave exactly one
             // new wall.
             key(EventType::KeyDown, fw::KeyCode::Escape, "\x1b");
             key(EventType::KeyUp, fw::KeyCode::Escape, "\x1b");
             endEvent();
             EXPECT_EQ(wallCount(), walls + 1);
         }},
        {"a floor renamed", [] {}, [&] { rename("Attic"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        endEvent();
        // The history goes after the case's preparation and before the count is cleared. The
        // single undo below can then only take back the edit itself, and the prepared sofa counts
        // as saved.
        doc->undoManager()->removeAllActions();
        cleared();
        const std::vector<std::string> before = planState(*doc);
        ASSERT_FALSE(marked());
        c.edit();
        // Stops the test if the edit missed its target; the marks below would otherwise be judged
        // on a plan that never changed.
        ASSERT_NE(planState(*doc), before) << "the edit changed the plan";
        EXPECT_TRUE(marked()) << "done";
        // One undo must bring back the whole earlier plan, so each edit has to be a single step,
        // even a drag made of several mouse events.
        menu->customUndo();
        EXPECT_EQ(planState(*doc), before);
        EXPECT_FALSE(marked()) << "undone back to the saved state";
        menu->customRedo();
        EXPECT_TRUE(marked()) << "redone";
        menu->customUndo();
        EXPECT_FALSE(marked());
        // The next case starts from the saved plan without this one's items.
        {
            AccessorFloor remove(floor, AccessorReason::EditCommand, true);
            // The items are gathered in a separate array first, because deleting them changes the
            // floor's own list, which must not happen while it is being walked.
            fw::Ref<fw::Array> items = fw::make<fw::Array>();
            for (const fw::Value& v : *floor->getFurnitures(remove))
                items->addObject(v);
            FloorItemFactory::deleteItems(*items, remove);
        }
        endEvent();
    }
}

TEST_F(ChangeMarks, SelectingPointingAndAnEditThatChangesNothingLeaveTheDocumentClean)
{
    Furniture* s = sofa(Point(150, 250));
    ASSERT_TRUE(s);
    endEvent();
    cleared();
    select({s});
    mouse(EventType::MouseMoved, Point(400, 300));
    mouse(EventType::MouseMoved, centreOf(s));
    click(Point(600, 400));  // a click on empty floor deselects
    endEvent();
    EXPECT_FALSE(marked());
    // The floor panel writing the name the floor has: its step leaves the history.
    rename(floor->name());
    EXPECT_FALSE(marked());
    // The empty history also covers the selecting, pointing and clicking above: a step left by any
    // of them would show here.
    EXPECT_FALSE(doc->undoManager()->canUndo());
}

TEST_F(ChangeMarks, ASaveClearsTheMarkAndUndoingPastTheSaveMarksItAgain)
{
    rename("Cellar");
    ASSERT_TRUE(marked());
    QString error;
    ASSERT_TRUE(doc->saveToURL(path("Saved.domovia"), &error)) << error.toStdString();
    EXPECT_FALSE(marked()) << "saved";
    EXPECT_EQ(window->title(), "Saved");
    // The mark means a difference from the saved state in either direction, so one step back from
    // the save counts as much as one step forward.
    menu->customUndo();
    EXPECT_TRUE(marked()) << "the saved package holds the rename";
    menu->customRedo();
    EXPECT_FALSE(marked()) << "back at the saved state";

    // Undone past the save, then a new step: the saved state can no longer be reached by undo.
    menu->customUndo();
    // Read after the undo, so this is the name from before "Cellar".
    const QString original = floor->name();
    // The new step discards the redo that led to "Cellar". Merely adding up steps would give -1
    // for the undo and +1 for this rename, so 0 and clean, although the plan says "Loft" and the
    // package "Cellar".
    rename("Loft");
    EXPECT_TRUE(marked());
    menu->customUndo();
    EXPECT_EQ(floor->name(), original);
    EXPECT_TRUE(marked()) << "the package holds \"Cellar\", the plan its first name";
    ASSERT_TRUE(doc->saveToURL(path("Saved.domovia"), &error)) << error.toStdString();
    EXPECT_FALSE(marked());
}

TEST_F(ChangeMarks, AChangeNoUndoTakesBackKeepsTheMarkUntilTheSave)
{
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"the zoom written", [&] { doc->setValueForKeyPath(fw::Value(5), "properties.zoomIndex"); }},
        {"a property stored for new documents",
         [&] { doc->storeDocumentProperty("properties.sunlightIntensityMode", fw::Value(1)); }},
        {"a change told by a subsystem", [&] { doc->updateChangeCount(MyDocument::ChangeDone); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cleared();
        // The case's name serves as the floor's new name because it differs from the current one;
        // writing the same name would leave no undo step.
        rename(QString::fromLatin1(c.name));
        c.change();
        endEvent();
        EXPECT_TRUE(marked());
        // The rename is the step undone here, so a mark that followed the undo history alone would
        // vanish at this point.
        menu->customUndo();
        EXPECT_TRUE(marked()) << "the undo took back the rename only";
        cleared();
        EXPECT_FALSE(marked());
    }
}

TEST_F(ChangeMarks, ANavigationModeChosenIsNoChange)
{
    cleared();
    doc->setValueForKeyPath(fw::Value(2), "properties.navMode");
    doc->storeDocumentProperty("properties.navMode", fw::Value(2));
    endEvent();
    // Shows that the mode really was written, so the clean mark below does not come from a write
    // that was ignored.
    EXPECT_EQ(doc->navMode(), 2);
    EXPECT_FALSE(marked()) << "nothing to undo, nothing to save";
    // The same call with another property does mark the document: the exception belongs to the
    // navigation mode, not to the way it is stored.
    doc->storeDocumentProperty("properties.extWallForcedOpacity", fw::Value(0));
    endEvent();
    EXPECT_TRUE(marked()) << "the walls' opacity shows in the pictures the document exports";
}

TEST_F(ChangeMarks, APanelsOwnUndoLevelCountsOnlyWhenItsResultLandsInTheDocument)
{
    UndoFacade* facade = doc->undoFacadeObject();
    const QString original = floor->name();
    const fw::Ref<LevelPanel> panel = fw::make<LevelPanel>();
    fw::Ref<fw::Array> kept;
    {
        AccessorDoc a(doc.get(), AccessorReason::EditCommand, true);
        // Copies of the name's description, taken before the level opens and before any rename, so
        // they still hold the original name when the panel's result is registered.
        kept = PropertiesDescFacade::updatedCopiesOfPropertiesDescs(*floor->undoPropertiesDescsForKey("name", a.services.get()), a);
        // From here until the level is closed, the renames become steps of the panel's level and
        // not of the document's.
        facade->incrementUndoLevel(panel.get());
    }
    rename("One");
    rename("Two");
    // One call for each of the two renames.
    EXPECT_EQ(panel->told, 2);
    EXPECT_EQ(facade->currentUndoManager()->undoCount(), 2);
    EXPECT_FALSE(marked()) << "steps of the panel's level";
    facade->currentUndoManager()->undo();
    EXPECT_FALSE(marked());
    facade->currentUndoManager()->redo();
    EXPECT_FALSE(marked());
    {
        AccessorDoc a(doc.get(), AccessorReason::EditCommand, true);
        // The level is closed before the result is registered, so that the step lands in the
        // document's history and not in the panel's. The floor is called "Two" by then, and the
        // kept copies lead a single undo straight back to the original name, past "One".
        facade->decrementUndoLevel();
        facade->prepareUndoChangeProperties_actionName(kept, false, "panel", 2, 0, a.services.get());
    }
    endEvent();
    EXPECT_TRUE(marked()) << "the panel's result is one step of the document";
    menu->customUndo();
    EXPECT_EQ(floor->name(), original);
    EXPECT_FALSE(marked());
}

TEST_F(DocumentTest, NewAndOpenedDocumentsAreCleanInTheirWindows)
{
    QString error;
    {
        fw::Ref<MyDocument> planned = makePlannedDocument();
        // Two packages, so that the plainly opened document and the untitled copy each have one of
        // their own.
        for (const char* name : {"Flat.domovia", "Copy.domovia"})
            ASSERT_TRUE(planned->saveToURL(path(name), &error)) << error.toStdString();
        planned->close();
    }
    const auto read = [&](const char* name) {
        fw::Ref<MyDocument> d = fw::make<MyDocument>();
        d->init();
        // EXPECT and not ASSERT, because the function returns the document.
        EXPECT_TRUE(d->readFromURL(path(name), MyDocument::DocumentType, &error)) << error.toStdString();
        return d;
    };
    fw::Ref<MyDocument> fresh = fw::make<MyDocument>();
    fresh->init();
    struct Case {
        const char* name;
        fw::Ref<MyDocument> document;
        bool untitledCopy;  // a sample opened as a new document
        const char* title;
    };
    const Case cases[] = {
        {"new", fresh, false, "Untitled"},
        {"opened", read("Flat.domovia"), false, "Flat"},
        {"opened as an untitled copy", read("Copy.domovia"), true, "Untitled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MyDocument* d = c.document.get();
        d->makeWindowControllers();
        d->documentDidLoad();
        d->mainWindowController()->showWindow();
        if (c.untitledCopy)
            d->becomeTemporaryAgain(path("Copy.domovia"));
        // The event ends before the mark is checked, so that a change made late by opening the
        // window or loading would still be seen.
        fw::Application::sharedApplication()->endOfEvent();
        EXPECT_FALSE(d->isDocumentEdited());
        EXPECT_EQ(d->mainWindowController()->window()->title(), c.title);
        d->close();
    }
}
