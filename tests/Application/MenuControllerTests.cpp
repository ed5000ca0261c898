// The menu controller: the validation table for a document that is absent, idle, with a selection
// and behind a sheet; undo and redo titles; render-style check marks; the field-editor block; the
// commands that go to the document and to the switch.
#include "WindowFixture.h"
#include "Classes/Building/FloorInternals.h"

#include "Classes/Application/MenuController.h"
#include "Classes/Application/PrintController.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/UndoFacade.h"
#include "tests/support/TestPaths.h"

#include "Platform/Core/Seam.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/MenuItem.h"
#include "Platform/UI/UndoManager.h"

namespace {
// Answers merge and split like a plan whose selection can be merged, and counts the panels shown.
struct MergingCommands : IWindowCommands {
    // Raised by each print panel request, so a test can tell that a command arrived and how often.
    int prints = 0;
    // Every panel is reported as present except the background editor, which follows the flag
    // below so that a test can take it away while the menu is in use.
    bool hasPanel(Panel panel) const override { return panel != Panel::BackgroundEditor || backgroundEditor; }
    void resetCameraPosition(MyDocument*, AccessorDoc&) override {}
    void flyAroundSelection(MyDocument*, AccessorDoc&) override {}
    void focusSingleSelection(MyDocument*, AccessorDoc&) override {}
    // Null unless a test sets camera, in which case that object stands for the camera within the
    // selection.
    fw::Object* cameraRep(AccessorDoc&) override { return camera; }
    void showImportOpenPanel(MyDocument*) override {}
    void showImageExportPanel(MyDocument*) override {}
    void showPrintPanel(MyDocument*) override { ++prints; }
    void showPageLayoutPanel(MyDocument*) override {}
    void showFloorPropertiesPanel(MyDocument*) override {}
    void showSCEditorPanel(MyDocument*) override {}
    void showBuildingPropertiesPanel(MyDocument*) override {}
    void showBackgroundEditorPanel(MyDocument*) override {}
    void ensureMaterialGalleryIsOpen(MyDocument*, AccessorDoc&) override {}
    void toggleMaterialGallery(MyDocument*, AccessorDoc&) override {}
    // Merging and splitting depend only on a selection that exists and is not empty, so the menu's
    // own conditions decide the rest.
    bool canMerge(AccessorDoc& a) override { return a.newSelection && a.newSelection->count() > 0; }
    void merge(AccessorDoc&) override {}
    bool canSplit(AccessorDoc& a) override { return a.newSelection && a.newSelection->count() > 0; }
    void split(AccessorDoc&) override {}
    // A plain pointer that owns nothing: the test keeps the object alive for as long as it is set
    // here.
    fw::Object* camera = nullptr;
    bool backgroundEditor = true;
};

// The fixture drives a controller of its own, separate from MenuController::shared(). Its document
// source and beep handler read the fixture's members when they are called, so a test changes the
// situation by assigning current and validating again.
struct MenuTest : DocumentTest {
    void SetUp() override
    {
        DocumentTest::SetUp();
        menu = fw::make<MenuController>();
        menu->init();
        menu->buildMainMenu(nullptr);
        menu->setDocumentSource([this] { return current; });
        menu->setBeepHandler([this] { ++beeps; });
    }
    // Looks the item up by its action and validates it. A missing item is recorded as a failure as
    // well as answered with false, so a row that expects false cannot pass merely because the item
    // is gone from the menu.
    bool valid(const char* action)
    {
        fw::MenuItem* item = menu->itemForAction(action);
        EXPECT_TRUE(item) << action;
        return item && menu->validateUserInterfaceItem(item);
    }
    fw::Ref<MenuController> menu;
    // Null means that no document is open, which is how each test begins.
    MyDocument* current = nullptr;
    int beeps = 0;
};

// Needs a selected floor with at least one wall, so the plan has to be drawn before this is
// called.
Wall* firstWall(MyDocument* doc)
{
    return doc->building()->selectedFloor()->floorInternals().walls->objectAtIndex(0).as<Wall>();
}

// A null item clears the selection. The accessor ends with this function, so the edit is over
// before the caller validates anything.
void select(MyDocument* doc, fw::Object* item)
{
    AccessorDoc accessor(doc, AccessorReason::EditCommand, true);
    if (item)
        accessor.SetSelection(item);
    else
        accessor.ClearSelection();
}
}  // namespace

TEST_F(MenuTest, EveryItemAnswersTheValidationTable)
{
    // Declared before the scope that points at it, so it is destroyed after the scope has let go
    // of it.
    MergingCommands merging;
    fw::Seam<IWindowCommands>::Scope scope(&merging);
    fw::Ref<MyDocument> doc = makeWindowedDocument(1);
    // The flat supplies the walls that firstWall picks from in the Selected state.
    drawFlat(*doc, doc->building()->selectedFloor(), 0, 0, 400, 300, 200);
    fw::Window* window = doc->mainWindowController()->window();
    window->makeKeyAndOrderFront(nullptr);

    // The states run in this order and build on each other. The wall selected in Selected is still
    // selected in Sheet, so a false for mergeSelectedObjects: in the last column comes from the
    // sheet and not from a lost selection. StateCount only gives the number of columns.
    enum { None, Idle, Selected, Sheet, StateCount };
    struct Row {
        const char* action;
        bool expected[StateCount];
    };
    // The columns follow the enum: no document, idle, wall selected, behind a sheet. For example,
    // zoomIn: needs a document but stays enabled behind a sheet, while showLibrary: is disabled
    // there, and flyAroundSelectedObject: is enabled in the third column alone.
    const Row table[] = {
        {"showPreferences:", {true, true, true, true}},
        {"perspectiveStandard:", {true, true, true, true}},
        {"perspectiveCAD:", {true, true, true, true}},
        {"perspectiveDetail:", {true, true, true, true}},
        {"openQuickstartGuide:", {true, true, true, true}},
        {"openWarehouseLink:", {true, true, true, true}},
        {"zoomIn:", {false, true, true, true}},
        {"zoomDefault:", {false, true, true, true}},
        {"showLibrary:", {false, true, true, false}},
        {"showInspector:", {false, true, true, false}},
        {"resetCameraPosition:", {false, true, true, false}},
        {"flyAroundSelectedObject:", {false, false, true, false}},
        {"focusSelectedObject:", {false, false, true, false}},
        {"showFloorProperties:", {false, true, true, false}},
        {"showSCProperties:", {false, true, true, false}},
        {"showBuildingProperties:", {false, true, true, false}},
        {"showBackgroundEditor:", {false, true, true, false}},
        {"printDocument:", {false, true, true, false}},
        {"pageLayout:", {false, true, true, false}},
        {"import3DS:", {false, true, true, false}},
        {"exportImage:", {false, true, true, false}},
        {"mergeSelectedObjects:", {false, false, true, false}},
        {"splitSelectedWall:", {false, false, true, false}},
        {"flipSelectedObjects:", {false, false, true, false}},
        {"show2DAnd3D:", {false, true, true, false}},
        {"show2DOnly:", {false, true, true, false}},
        {"show3DOnly:", {false, true, true, false}},
        {"customUndo:", {false, false, false, false}},
        {"customRedo:", {false, false, false, false}},
    };
    auto sheet = fw::Window::create(fw::Rect(0, 0, 200, 100), fw::WindowStyleTitled);
    for (int state = None; state < StateCount; ++state) {
        current = state == None ? nullptr : doc.get();
        if (state == Idle)
            select(doc.get(), nullptr);
        if (state == Selected) {
            select(doc.get(), firstWall(doc.get()));
            // Confirms that the selection holds exactly the wall, since otherwise the third column
            // would be tested in the wrong state.
            AccessorDoc read(doc.get(), AccessorReason::AdHocRead, false);
            ASSERT_EQ(read.newSelection->count(), 1);
        }
        if (state == Sheet)
            window->beginSheet(sheet.get(), {});
        for (const Row& row : table)
            EXPECT_EQ(valid(row.action), row.expected[state]) << row.action << " in state " << state;
    }
    // The sheet has to go before the checks below. It disables most items by itself, and their
    // expected false would then prove nothing.
    window->endSheet(sheet.get());
    // Refusing an item because of the document's state is silent. The beep belongs to the
    // field-editor block, which AnInspectorEditBlocksEveryItem covers.
    EXPECT_EQ(beeps, 0);

    // Without a background editor its command is disabled, in the menu and in the plan style's
    // pop-up, instead of doing nothing.
    merging.backgroundEditor = false;
    // The table found this item enabled with the same document and no sheet, so the flag alone
    // accounts for the change.
    EXPECT_FALSE(valid("showBackgroundEditor:"));
    merging.backgroundEditor = true;
    {
        // The inner scope replaces the commands for this block only, after which merging answers
        // again.
        fw::Seam<IWindowCommands>::Scope none(&IWindowCommands::absent());
        EXPECT_FALSE(valid("showBackgroundEditor:"));
    }

    // Layout 0 (also shown for an unknown index) has no combined pane: the switch items are disabled.
    for (int layout : {0, 7}) {
        // Only the stored default changes between two checks. The controller is not told, so it
        // has to pick up the new value by itself.
        fw::UserDefaults::standardUserDefaults().setInteger(layout, "guiLayoutIndex_new");
        EXPECT_FALSE(valid("showLibrary:")) << layout;
        EXPECT_FALSE(valid("showInspector:")) << layout;
    }

    // The camera alone is no selection to fly around; the camera and one more item is.
    auto camera = fw::make<fw::Object>();
    // A plain object is enough for the camera, because cameraRep hands out the same pointer that
    // is selected in the next step.
    merging.camera = camera.get();
    select(doc.get(), camera.get());
    EXPECT_FALSE(valid("flyAroundSelectedObject:"));
    {
        AccessorDoc accessor(doc.get(), AccessorReason::EditCommand, true);
        // SetSelection leaves the camera alone in the selection and AddToSelection makes it two
        // items, of which the wall is the one to focus on.
        accessor.SetSelection(camera.get());
        accessor.AddToSelection(firstWall(doc.get()));
    }
    EXPECT_TRUE(valid("focusSelectedObject:"));
    merging.camera = nullptr;

    // In navigation mode 2 the camera items are off.
    doc->setNavMode(2);
    EXPECT_FALSE(valid("resetCameraPosition:"));
    // The wall is still selected and no object counts as the camera any more, so the selection
    // would allow the command and the navigation mode alone forbids it.
    EXPECT_FALSE(valid("flyAroundSelectedObject:"));
    doc->close();
}

TEST_F(MenuTest, AnItemWhosePanelIsNotBuiltIsDisabled)
{
    fw::Ref<MyDocument> doc = makeWindowedDocument(1);
    current = doc.get();
    // The program's own commands: printing, export, page layout, the floor properties, the height
    // editor, the building properties, the model import and the material gallery are built, the rest
    // not yet.
    const struct {
        // The flag beside each action is the answer expected with the program's own commands. With
        // the absent commands, every row has to be false.
        const char* action;
        bool withPrinting;
    } table[] = {
        {"printDocument:", true},          {"pageLayout:", true},         {"exportImage:", true},
        {"import3DS:", true},              {"showFloorProperties:", true}, {"showSCProperties:", true},
        {"showBuildingProperties:", true}, {"showBackgroundEditor:", false}, {"showMaterialGallery:", true},
    };
    {
        // The document stays the same in both blocks, so a different answer can only come from the
        // commands behind the seam.
        fw::Seam<IWindowCommands>::Scope scope(&printingWindowCommands());
        for (const auto& row : table)
            EXPECT_EQ(valid(row.action), row.withPrinting) << row.action;
    }
    {
        fw::Seam<IWindowCommands>::Scope scope(&IWindowCommands::absent());
        for (const auto& row : table)
            EXPECT_FALSE(valid(row.action)) << row.action << " without any panel";
    }
    doc->close();
}

TEST_F(MenuTest, UndoAndRedoItemsAreNamedAfterTheirStep)
{
    fw::Ref<MyDocument> doc = makeWindowedDocument(0);
    current = doc.get();
    fw::MenuItem* undo = menu->itemForAction("customUndo:");
    fw::MenuItem* redo = menu->itemForAction("customRedo:");
    // Validating an item also writes its title, so each title below is read after a validation of
    // its item. Read earlier, it would still show the previous step.
    EXPECT_FALSE(menu->validateUserInterfaceItem(undo));
    EXPECT_EQ(undo->title(), "Undo");
    EXPECT_EQ(redo->title(), "Redo");

    fw::UndoManager* manager = doc->undoFacadeObject()->currentUndoManager();
    ASSERT_TRUE(manager);
    int value = 0;
    // The explicit group ties the registration and the action name into one step, and it has to be
    // closed before the step can be undone.
    manager->beginUndoGrouping();
    // The undo action registers its own opposite while it runs, and that is what fills the redo
    // side. Here value goes from 1 to 0 on undo, and a redo would set it to 1 again. Both closures
    // refer to locals of this test, so they must not run after it.
    manager->registerUndoWithTarget(this, [&] {
        value = 0;
        manager->registerUndoWithTarget(this, [&] { value = 1; });
    });
    manager->setActionName("Move Wall");
    manager->endUndoGrouping();
    value = 1;
    EXPECT_TRUE(menu->validateUserInterfaceItem(undo));
    EXPECT_EQ(undo->title(), "Undo Move Wall");
    menu->customUndo();
    EXPECT_EQ(value, 0);
    // The only step has moved to the redo side, so undo is disabled and falls back to its bare
    // title, while redo takes over the name Move Wall.
    EXPECT_FALSE(menu->validateUserInterfaceItem(undo));
    EXPECT_TRUE(menu->validateUserInterfaceItem(redo));
    EXPECT_EQ(redo->title(), "Redo Move Wall");
    EXPECT_EQ(undo->title(), "Undo");

    // Behind a sheet nothing is undone.
    auto sheet = fw::Window::create(fw::Rect(0, 0, 200, 100), fw::WindowStyleTitled);
    doc->mainWindowController()->window()->beginSheet(sheet.get(), {});
    // Redo was enabled just above, so the sheet is what turns it off.
    EXPECT_FALSE(menu->validateUserInterfaceItem(redo));
    doc->mainWindowController()->window()->endSheet(sheet.get());
    doc->close();
}

TEST_F(MenuTest, RenderStyleMarksFollowTheDefaultWhoeverWritesIt)
{
    // The marks follow the default between this call and applicationWillTerminate at the end of
    // the test.
    menu->applicationDidFinishLaunching();
    fw::MenuItem* standard = menu->itemForAction("perspectiveStandard:");
    fw::MenuItem* cad = menu->itemForAction("perspectiveCAD:");
    fw::MenuItem* detail = menu->itemForAction("perspectiveDetail:");
    // Being hidden is separate from being enabled: the validation table expects this same item to
    // be enabled in every state.
    EXPECT_TRUE(menu->itemForAction("openWarehouseLink:")->isHidden());
    EXPECT_EQ(standard->state(), 1);
    // Goes through the item as a click would, which also proves that its target and action are
    // connected. The command stores 1, and the marks move as a result.
    ASSERT_TRUE(cad->performAction());
    EXPECT_EQ(fw::UserDefaults::standardUserDefaults().integerForKey("perspectiveIndex"), 1);
    EXPECT_EQ(standard->state(), 0);
    EXPECT_EQ(cad->state(), 1);
    // Another writer (the toolbar, the print sheet) moves the mark too.
    fw::UserDefaults::standardUserDefaults().setInteger(2, "perspectiveIndex");
    EXPECT_EQ(detail->state(), 1);
    EXPECT_EQ(cad->state(), 0);
    // The three styles have the indexes 0 to 2. For 9 no item matches, and a sum of 0 means that
    // none keeps a mark, not even the last valid one.
    fw::UserDefaults::standardUserDefaults().setInteger(9, "perspectiveIndex");
    EXPECT_EQ(standard->state() + cad->state() + detail->state(), 0);
    menu->applicationWillTerminate();
}

TEST_F(MenuTest, AnInspectorEditBlocksEveryItem)
{
    fw::Ref<MyDocument> doc = makeWindowedDocument(1);
    current = doc.get();
    menu->beginBlockFieldEditor();
    EXPECT_FALSE(valid("showPreferences:"));
    EXPECT_FALSE(valid("zoomDefault:"));
    // Each refused validation beeps once, hence 2 for the two calls above.
    EXPECT_EQ(beeps, 2);
    menu->endBlockFieldEditor();
    EXPECT_TRUE(valid("showPreferences:"));
    // The plan objects reach the program's controller through their seam.
    fw::Seam<IFieldEditorBlock>::get().beginBlockFieldEditor();
    // The seam leads to the shared controller and not to the fixture's menu. The shared one
    // outlives this test, so the block has to be ended again or later tests would find every item
    // disabled.
    EXPECT_TRUE(MenuController::shared().fieldEditorBlocks());
    fw::Seam<IFieldEditorBlock>::get().endBlockFieldEditor();
    EXPECT_FALSE(MenuController::shared().fieldEditorBlocks());
    doc->close();
}

TEST_F(MenuTest, CommandsReachTheDocumentAndItsPanes)
{
    MergingCommands counting;
    fw::Seam<IWindowCommands>::Scope scope(&counting);
    // No document is set yet: the command has to report that and return without reaching the
    // window commands.
    menu->printDocument();
    EXPECT_TRUE(quiet.contains("document == NULL"));
    EXPECT_EQ(counting.prints, 0);

    fw::Ref<MyDocument> doc = makeWindowedDocument(1);
    current = doc.get();
    menu->printDocument();
    EXPECT_EQ(counting.prints, 1);
    menu->showInspector();
    EXPECT_EQ(doc->guiPrefs()->switchTabName(), "_INSPECTOR_");
    menu->showLibrary();
    EXPECT_EQ(doc->guiPrefs()->switchTabName(), "_LIBRARY_");
    menu->show3DOnly();
    // The stored state and the split view are checked together: 2 leaves the GL container as the
    // only subview, and 0 brings back both views.
    EXPECT_EQ(doc->guiPrefs()->toggleState2D3D(), 2);
    EXPECT_EQ(subviewNames(doc->guiContainerSet()->thickSplitview()), QStringList({"GLContainer"}));
    menu->show2DAnd3D();
    EXPECT_EQ(doc->guiPrefs()->toggleState2D3D(), 0);
    doc->mainWindowController()->showWindow();  // the plan starts
    EXPECT_TRUE(valid("zoomIn:"));
    // Twelve calls are meant to pass the number of steps, so the loop also covers calls made once
    // the largest step is reached. The item turns disabled there, and zoomDefault makes room to
    // zoom in again.
    for (int i = 0; i < 12; ++i)
        menu->zoomIn();
    EXPECT_FALSE(valid("zoomIn:"));  // the plan's largest step
    menu->zoomDefault();
    EXPECT_TRUE(valid("zoomIn:"));

    // The warehouse page goes over HTTPS to the configured host; another scheme is refused.
    QList<QUrl> opened;
    // Records the address in place of opening a browser, and returns true to report success.
    menu->setOpenURLHandler([&](const QUrl& url) {
        opened << url;
        return true;
    });
    fw::UserDefaults::standardUserDefaults().setObject(fw::Value("https://models.example.org"), MenuController::WarehouseURLKey);
    menu->openWarehouseLink();
    fw::UserDefaults::standardUserDefaults().setObject(fw::Value("file:///etc"), MenuController::WarehouseURLKey);
    menu->openWarehouseLink();
    // Two calls but one address: the file scheme is stopped before the handler and leaves a log
    // line that names the setting. The page's path is added to the configured host.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toString(), "https://models.example.org/3dwarehouse/");
    EXPECT_TRUE(quiet.contains("warehouseURL"));

    // The quick-start guide opens from the resources themselves, copied nowhere (not to a fixed
    // name in the shared temporary folder, wherever this checkout lies).
    const QFileInfo tempCopy(QDir(QDir::tempPath()).filePath("UserGuide_Domovia.pdf"));
    QList<QUrl> guides;
    // openQuickstartGuide is static and works through the shared controller, so the handler has to
    // be set there and not on menu.
    MenuController::shared().setOpenURLHandler([&](const QUrl& url) {
        guides << url;
        return true;
    });
    EXPECT_TRUE(MenuController::openQuickstartGuide());
    // The handler refers to the local list, and the shared controller lives on after this test, so
    // it is cleared before the list goes away.
    MenuController::shared().setOpenURLHandler({});
    ASSERT_EQ(guides.size(), 1);
    const QString guide = guides[0].toLocalFile();
    // Canonical paths are compared so that a symbolic link in either path makes no difference.
    EXPECT_EQ(QFileInfo(guide).canonicalFilePath(),
              QFileInfo(QDir(testResourcesDir()).filePath("UserGuide_Domovia.pdf")).canonicalFilePath());
    EXPECT_EQ(fileBytes(guide).left(5), "%PDF-");
    const QFileInfo tempAfter(tempCopy.filePath());
    EXPECT_EQ(tempAfter.exists(), tempCopy.exists());
    EXPECT_EQ(tempAfter.lastModified(), tempCopy.lastModified());
    doc->close();
}
