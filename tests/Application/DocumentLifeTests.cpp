// The document's counters, properties and zoom; the application's key-up broadcast; view controllers.
#include "Classes/3D/View/NavController.h"
#include "DocumentFixture.h"
#include "WindowFixture.h"

#include "Classes/3D/View/MainGLView.h"
#include "Classes/3D/View/NavController.h"
#include "Classes/3D/View/NavigationPanel.h"
#include "Classes/Application/BarGLController.h"
#include "Classes/Application/FloorViewController.h"
#include "Classes/Application/GUILayout.h"
#include "Classes/Application/GUIPrefs.h"
#include "Classes/Application/IContainerSet.h"
#include "Classes/Application/MainWindowController.h"
#include "Classes/Application/MyApplication.h"
#include "Classes/Application/MyDocumentController.h"
#include "Classes/FloorPlan/FloorView.h"
#include <QtGui/QImage>
#include <QtCore/QDir>
#include "Classes/Application/ViewController.h"
#include "Classes/Application/VKViewController.h"
#include "Classes/Building/CSelectable.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/LibraryModels.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/Building/Room.h"
#include "Classes/Building/RoomUpdaterMemo.h"
#include "Classes/Materials/ConnectMaterials.h"
#include "Classes/Materials/LibraryDefinitions.h"
#include "Classes/GUIUtilities/AVControl.h"
#include "Classes/GUIUtilities/IDocumentPropertyStore.h"
#include "Classes/Model/ModelSeams.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/ACBehaviour_Doc.h"
#include "Classes/Transactions/UndoFacade.h"

#include "tests/support/FakeDocumentHandle.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/Seam.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/SplitView.h"

// Checks each counter on a document that has only been through init, before documentDidLoad runs.
TEST_F(DocumentTest, ANewDocumentsCountersStartWhereTheyShould)
{
    fw::Ref<MyDocument> doc = fw::make<MyDocument>();
    doc->init();
    // The new building's one floor took the first floor number.
    EXPECT_EQ(doc->building()->floors()->count(), 1);
    EXPECT_EQ(doc->building()->selectedFloor()->unique(), "101");
    // Pairs a counter's member function with the strings expected from its first two calls.
    struct Counter {
        QString (MyDocument::*next)();
        const char* first;
        const char* second;
    };
    // Floors start at 102 because the building already holds floor 101. The importer references
    // count downwards, from -300001 to -300002.
    const std::vector<Counter> counters = {
        {&MyDocument::nextNodeUnique, "101", "102"},
        {&MyDocument::nextFurnitureUnique, "101", "102"},
        {&MyDocument::nextGapUnique, "101", "102"},
        {&MyDocument::nextFloorUnique, "102", "103"},
        {&MyDocument::nextRoomUniqueForGUI, "1", "2"},
        {&MyDocument::nextRoomGroupUniqueForGUI, "1", "2"},
        {&MyDocument::nextBgItemUnique, "1", "2"},
        {&MyDocument::nextMConfigImporterRefUnique, "-300001", "-300002"},
    };
    for (const Counter& c : counters) {
        // Each call uses up a number, so the two expectations must stay in this order, and each
        // counter may appear in the table once.
        EXPECT_EQ((doc.get()->*c.next)(), c.first);
        EXPECT_EQ((doc.get()->*c.next)(), c.second);
    }
    // The property holds the last number handed out, not the next one: after "101" and "102" it
    // reads 102.
    EXPECT_EQ(doc->properties()->objectForKey("nodeUnique").toInt(), 102);
    // The GUI preferences are reached through guiPrefs() and are no entry of the property
    // dictionary here.
    EXPECT_FALSE(doc->properties()->containsKey("guiprefs"));
}

// Writes the zoom index by two routes. The key path updates the cached factor, while a direct
// write to the property dictionary leaves it stale until resetZoomFactorCache.
TEST_F(DocumentTest, ZoomFollowsTheZoomIndexAndIsCachedUntilItChanges)
{
    fw::Ref<MyDocument> doc = makeNewDocument();
    EXPECT_FLOAT_EQ(doc->zoomFactor(), 0.5f);  // step 3 of the plan's 12.5, 25, 37.5, 50, 75, 100, 200
    // Steps count from 0, so index 5 is the 100 percent step and gives the factor 1.0.
    doc->setValueForKeyPath(fw::Value(5), "properties.zoomIndex");
    EXPECT_FLOAT_EQ(doc->zoomFactor(), 1.0f);
    EXPECT_TRUE(doc->isDocumentEdited());
    // A write past the document's key path is not seen until the cache is reset.
    doc->properties()->setObject(fw::Value(6), "zoomIndex");
    EXPECT_FLOAT_EQ(doc->zoomFactor(), 1.0f);
    // Index 6 is the 200 percent step. The uncached call reads it from the properties at once,
    // while the cached one above still answers for index 5.
    EXPECT_FLOAT_EQ(doc->uncachedZoomFactor(), 2.0f);
    doc->resetZoomFactorCache();
    EXPECT_FLOAT_EQ(doc->zoomFactor(), 2.0f);
    // Past the last step the last one holds: the plan has no step the document would not have.
    doc->properties()->setObject(fw::Value(11), "zoomIndex");
    EXPECT_FLOAT_EQ(doc->uncachedZoomFactor(), 2.0f);
    doc->properties()->removeObjectForKey("zoomIndex");
    // Without an index the factor falls back to 1.0, not to the new document's 0.5, and a log line
    // records it.
    EXPECT_FLOAT_EQ(doc->uncachedZoomFactor(), 1.0f);
    EXPECT_TRUE(quiet.contains("zoomIndexWrap"));
}

// Shows which key paths reach the user defaults, which reach the document's GUI preferences, and
// which are refused.
TEST_F(DocumentTest, ModesAreRememberedForNewDocumentsOnlyForTheirKeys)
{
    fw::Ref<MyDocument> doc = makeNewDocument();
    // The values of a document for which nothing has been remembered yet; they depend on the
    // isolated store from SetUp.
    EXPECT_EQ(doc->navMode(), 0);
    EXPECT_EQ(doc->extWallForcedOpacity(), 1);
    doc->setNavMode(2);
    EXPECT_EQ(doc->navMode(), 2);
    fw::Seam<IDocumentPropertyStore>::get().storeDocumentProperty(doc.get(), "properties.navMode", fw::Value(2));
    // Neither this key path nor the zoom index is one that is remembered: both calls log a line
    // and leave the user defaults untouched.
    doc->storeDocumentProperty("properties.guiprefs.properties.toolIndex", fw::Value(4));
    doc->storeDocumentProperty("properties.zoomIndex", fw::Value(4));
    EXPECT_TRUE(quiet.contains("unsupported key path"));
    EXPECT_FALSE(fw::UserDefaults::standardUserDefaults().hasUserValueForKey("zoomIndex"));
    EXPECT_FALSE(fw::UserDefaults::standardUserDefaults().hasUserValueForKey("toolIndex"));
    // Made after the store call, so it starts with navMode 2, where the first document started
    // with 0.
    fw::Ref<MyDocument> later = makeNewDocument();
    EXPECT_EQ(later->navMode(), 2);
    // A key path reaching past the known entries writes only into the GUI preferences, for their keys.
    doc->setValueForKeyPath(fw::Value(7), "properties.guiprefs.properties.toolIndex");
    EXPECT_FALSE(doc->properties()->containsKey("guiprefs.properties.toolIndex"));
    EXPECT_EQ(doc->guiPrefs()->toolIndex(), 7);
    // A name the preferences don't know is dropped instead of being added as a new entry.
    doc->setValueForKeyPath(fw::Value(7), "properties.guiprefs.properties.notAPreference");
    doc->setValueForKeyPath(fw::Value(7), "properties.zoomIndex.extra");
    EXPECT_FALSE(doc->guiPrefs()->properties()->containsKey("notAPreference"));
    // Still the 3 of a new document: the write of 7 to "properties.zoomIndex.extra" neither
    // replaced the index nor changed it.
    EXPECT_EQ(doc->properties()->objectForKey("zoomIndex"), fw::Value(3));
}

// Compares what the lower layers get through the seams with what the document itself returns. The
// answers have to be the same objects, not equal copies.
TEST_F(DocumentTest, TheDocumentAnswersTheSeamsWaitingForIt)
{
    fw::Ref<MyDocument> doc = makeNewDocument();
    IDocumentServices& services = fw::Seam<IDocumentServices>::get();
    ASSERT_NE(&services, &IDocumentServices::absent());
    EXPECT_EQ(services.undoFacade(doc.get()), doc->undoFacadeObject());
    EXPECT_EQ(services.undoManager(doc.get()), doc->undoManager());
    // The facade and the document have to share one undo manager, or undo steps would be split
    // between two.
    EXPECT_EQ(doc->undoFacadeObject()->currentUndoManager(), doc->undoManager());
    EXPECT_EQ(fw::Seam<IDocumentAnimator>::get().auAnimator(doc.get()), doc->auAnimator());
    EXPECT_NE(doc->auAnimator(), nullptr);
    EXPECT_NE(doc->materialConfig(), nullptr);
    EXPECT_EQ(doc->modelDocument(), doc.get());
}

// The layers below keep the document as an opaque handle; each side of it is found again by the
// handle's type, whichever document it is, and nothing for a handle that is no document.
TEST_F(DocumentTest, AHandleLeadsBackToItsDocumentAndEachOfItsSides)
{
    static_assert(std::is_base_of_v<DocumentHandle, MyDocument>);
    // One pointer is the room a class with virtual functions needs when it has no data of its own,
    // so a field added to the handle breaks the build here.
    static_assert(sizeof(DocumentHandle) == sizeof(void*), "the handle holds nothing to read");
    fw::Ref<MyDocument> doc = makeNewDocument();
    fw::Ref<MyDocument> other = makeNewDocument();
    // A handle by type that has no document behind it, so each lookup has to recognise it and
    // answer null.
    FakeDocumentHandle stranger;
    // Two real documents are needed: with one alone, a lookup that ignored its argument and
    // returned that document would pass too.
    const struct {
        const char* what;
        DocumentHandle* handle;
        MyDocument* document;
    } cases[] = {
        {"a document", doc->myDocument(), doc.get()},
        {"another document", other->myDocument(), other.get()},
        {"no handle", nullptr, nullptr},
        {"a handle of no document", &stranger, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MyDocument::of(c.handle), c.document) << c.what;
        // The cast is needed because a base class part may lie at another address than the whole
        // object. Casting a null document stays null, so the last two rows work unchanged.
        EXPECT_EQ(IModelDocument::of(c.handle), static_cast<IModelDocument*>(c.document)) << c.what;
        EXPECT_EQ(materialDocumentOf(c.handle), static_cast<IMaterialDocument*>(c.document)) << c.what;
    }
    // A seam that takes the handle answers for the document it stands for.
    EXPECT_EQ(fw::Seam<IDocumentServices>::get().undoFacade(other->myDocument()), other->undoFacadeObject());
    EXPECT_EQ(fw::Seam<IDocumentServices>::get().undoFacade(&stranger), nullptr);
}

// Holds the arrow key in two documents, sends a single key up through the application and expects
// both to end their move.
TEST_F(DocumentTest, KeyUpEventsReachEveryDocumentFirst)
{
    // Takes the place of the shared controller, and its documents() list is what the loop below
    // walks.
    MyDocumentController controller;
    ASSERT_EQ(MyDocumentController::sharedDocumentController(), &controller);
    controller.newDocument();
    controller.newDocument();
    // Makes messages that are logged only once count anew, so one already logged by an earlier
    // test can't slip past the check for an empty log.
    fw::resetLogOnce();
    auto app = fw::make<MyApplication>();
    fw::Application* asApplication = app.get();
    // The arrow held in each document's 3D view (a walk forward begun) is let go elsewhere: every
    // view hears the key up and ends its move, and nothing is logged.
    fw::Ref<fw::Event> up = fw::Event::keyEvent(fw::EventType::KeyUp, {}, 0, 0, nullptr, "a", "a", false,
                                                fw::KeyCode::UpArrow);
    fw::Ref<fw::Event> down = fw::Event::keyEvent(fw::EventType::KeyDown, {}, 0, 0, nullptr, "a", "a", false,
                                                  fw::KeyCode::UpArrow);
    std::vector<NavController*> navs;
    for (const fw::Ref<MyDocument>& d : controller.documents()) {
        // A document without its window has no navigation controller, so the window is made first
        // and documentDidLoad follows it.
        if (!d->navController()) {
            d->makeWindowControllers();
            d->documentDidLoad();
        }
        // The accessor lives for one document's key down and is gone before the next document's
        // turn.
        if (NavController* nav = d->navController()) {
            AccessorDoc a(d.get(), AccessorReason::KeyDown, true);
            nav->doKeyDown(down.get(), a);
            // Plain pointers, valid as long as the controller keeps its documents; they must not
            // be used after applicationWillTerminate below.
            navs.push_back(nav);
        }
    }
    // With an empty list the loops below would check nothing and pass. The pressed state is also
    // tested before the key up, so that its end means something.
    ASSERT_EQ(navs.size(), 2u) << "every document has its 3D view's navigation";
    for (NavController* nav : navs)
        EXPECT_TRUE(nav->keyGroupPressed(NavKeyGroup::Forward));
    // Drops what making the windows and pressing the keys logged, so the empty log below speaks
    // for sendEvent alone.
    quiet.clear();
    asApplication->sendEvent(up.get());
    for (NavController* nav : navs)
        EXPECT_FALSE(nav->keyGroupPressed(NavKeyGroup::Forward)) << "a view did not hear the key let go";
    EXPECT_TRUE(quiet.lines().isEmpty()) << quiet.lines().join("; ").toStdString();
    EXPECT_FALSE(app->myAppIsTerminating());
    // Termination has to let go of every document, which the empty list confirms.
    controller.applicationWillTerminate();
    EXPECT_TRUE(controller.documents().empty());
}

// A key the 3D view navigates by ends with its key-up wherever the keyboard is (here nowhere in
// the document's window).
TEST_F(DocumentTest, AKeyUpEndsTheNavigationKeyOfThe3DView)
{
    // Declared before the document, so it is destroyed after it.
    MyDocumentController controller;
    fw::Ref<MyDocument> doc = makeWindowedDocument(0);
    NavController* nav = doc->navController();
    ASSERT_TRUE(nav);
    {
        AccessorDoc a(doc.get(), AccessorReason::KeyDown, false);
        // The temporary reference returned by keyEvent lives until the end of this statement, so
        // the plain pointer stays valid for the whole call.
        nav->doKeyDown(fw::Event::keyEvent(fw::EventType::KeyDown, {}, 0, 0, nullptr, "]", "]", false,
                                           fw::KeyCode::RightBracket).get(), a);
    }
    // Proves that the key down started a navigation; otherwise the check after the key up would
    // hold without any work done.
    ASSERT_TRUE(doc->inGLNavigationDragging());
    fw::resetLogOnce();
    // Calls the document's own broadcast directly, without an application object to pass the event
    // on.
    doc->myBroadcastKeyUp(
        fw::Event::keyEvent(fw::EventType::KeyUp, {}, 0, 0, nullptr, "]", "]", false, fw::KeyCode::RightBracket).get());
    EXPECT_FALSE(doc->inGLNavigationDragging());
    EXPECT_EQ(quiet.count("not connected"), 0) << quiet.lines().join('\n').toStdString();
    doc->close();
}

namespace {
// A controller whose interface file is registered by the test.
class TestViewController : public ViewController {
    FW_OBJECT(TestViewController, ViewController)
public:
    // Returned by doGetNibName, so a test has to set it before it calls
    // loadViewControllerNibContents.
    QString nib;
    // Picks the window container that doGetOuterContainer returns; without a container set the
    // answer is null.
    int containerIndex = IContainerSet::PlanContainer;
    bool replace = false;
    // Counts instead of flags, so a hook that runs twice fails the test as well.
    int loaded = 0, embedded = 0;
    QString doGetNibName() override { return nib; }
    fw::View* doGetOuterContainer(IContainerSet* set) override { return set ? set->containerAtIndex(containerIndex) : nullptr; }
    bool doReplaceWhenEmbedd() override { return replace; }
    void doDocumentDidLoad(AccessorDoc&) override { ++loaded; }
    void doEmbeddDidFinish() override { ++embedded; }
};
// Needs only the embedding count, as the test gives it its container directly.
class TestPanelController : public PanelController {
    FW_OBJECT(TestPanelController, PanelController)
public:
    int embedded = 0;
    void doEmbeddDidFinish() override { ++embedded; }
};
FW_DEFINE_CLASS(TestViewController, ViewController, fw::NotArchivable)
FW_DEFINE_CLASS(TestPanelController, PanelController, fw::NotArchivable)
}  // namespace

// Follows a controller through its life: load the interface, documentDidLoad, embed, remove. It
// then repeats the embedding for a missing interface, a panel and a split view, which each end
// differently.
TEST_F(DocumentTest, ViewControllersLoadTheirInterfaceAndEmbedIntoTheirContainer)
{
    fw::Ref<MyDocument> doc = makeNewDocument();
    // The window comes first because embedding looks for its target in the document's container
    // set.
    doc->makeWindowControllers();
    // Registers a loader in place of an interface file. It gets the controller as owner, hands it
    // the container view, lists that view among the top-level objects and returns true for
    // success.
    fw::Nib::registerNib("TestPane", [](fw::Object* owner, fw::Nib::TopLevelObjects& objects) {
        auto view = fw::make<fw::View>();
        view->setFrame(fw::Rect(0, 0, 10, 10));
        static_cast<ViewController*>(owner)->setContainer(view);
        objects.push_back(view);
        return true;
    });
    auto controller = fw::make<TestViewController>();
    controller->initWithDocument(doc.get());
    controller->nib = "TestPane";
    controller->loadViewControllerNibContents();
    ASSERT_TRUE(controller->holdsTopLevelObjects());
    controller->loadViewControllerNibContents();  // a second load replaces the first objects
    EXPECT_TRUE(quiet.contains("_topLevelObjectsFromNib"));
    // The second load must leave one object, not two: the list is replaced, not extended.
    EXPECT_EQ(controller->topLevelObjects().size(), 1u);
    {
        // The block closes the accessor before embedd is called.
        AccessorDoc accessor(doc.get(), AccessorReason::WindowDidLoad, true);
        controller->documentDidLoad(accessor);
    }
    EXPECT_EQ(controller->loaded, 1);
    controller->embedd();
    fw::View* plan = doc->containerSet()->containerAtIndex(IContainerSet::PlanContainer);
    ASSERT_EQ(controller->container()->superview(), plan);
    // The view was made 10 × 10 at the origin; embedding stretched it over the whole plan
    // container.
    EXPECT_EQ(controller->container()->frame(), plan->bounds());
    EXPECT_EQ(controller->embedded, 1);
    // Removal comes before the document is cleared. After both, the controller must have let go of
    // the objects its interface file gave it.
    controller->removeFromDocument();
    controller->setDocumentToNull();
    EXPECT_FALSE(controller->holdsTopLevelObjects());

    // A missing interface file leaves the controller without container; embedding then does nothing.
    auto missing = fw::make<TestViewController>();
    missing->initWithDocument(doc.get());
    missing->nib = "NoSuchPane";
    missing->loadViewControllerNibContents();
    // No loader is registered under this name, so the controller has no view to place.
    missing->embedd();
    EXPECT_TRUE(quiet.contains("_container"));
    // The finishing hook runs even though nothing was placed, so code in it can't take a container
    // for granted.
    EXPECT_EQ(missing->embedded, 1);

    // A panel is never embedded.
    auto panel = fw::make<TestPanelController>();
    panel->initWithDocument(doc.get());
    panel->setContainer(fw::make<fw::View>());
    panel->embedd();
    EXPECT_EQ(panel->container()->superview(), nullptr);
    // The hook also runs for a panel, whose container stays without a superview.
    EXPECT_EQ(panel->embedded, 1);

    // Into a plain split view the container keeps its own frame.
    auto split = fw::make<fw::SplitView>();
    split->setFrame(fw::Rect(0, 0, 300, 200));
    auto vk = fw::make<VKViewController>();
    vk->initWithDocument(doc.get());
    // Sets the target view directly, so this controller doesn't need the window's container set.
    vk->setRootView(split.get());
    auto pane = fw::make<fw::View>();
    pane->setFrame(fw::Rect(0, 0, 40, 30));
    vk->setContainer(pane);
    vk->embedd();
    EXPECT_EQ(pane->superview(), split.get());
    EXPECT_EQ(pane->frame(), fw::Rect(0, 0, 40, 30));
    // The registration isn't tied to the controllers above, so the test takes it back itself.
    fw::Nib::unregisterNib("TestPane");

    // The origin stays as it is and only the size is cut: the width 3000 becomes 1920 - 100 =
    // 1820, and the height 2000 becomes 1200 - 80 = 1120.
    EXPECT_EQ(ViewController::clampFrameToVisible(fw::Rect(5, 5, 3000, 2000), fw::Size(1920, 1200)),
              fw::Rect(5, 5, 1820, 1120));
    doc->close();
}

// Draws the real window into an image and judges it by its pixels, because the check is whether
// the plan arrives on screen, not just whether the views are connected.
TEST_F(DocumentTest, TheWindowShowsTheDocumentsPlanInItsFloorView)
{
    fw::Ref<MyDocument> doc = makePlannedDocument();
    doc->makeWindowControllers();
    MainWindowController* controller = doc->mainWindowController();
    // The document answers its window's floor view; the view shows the document's building.
    ASSERT_TRUE(controller->floorView());
    EXPECT_EQ(doc->floorView(), controller->floorView());
    EXPECT_EQ(controller->containerAtIndex(0), controller->planArea());
    controller->showWindow();
    // A fixed format gives the pixel loop the same colour layout whatever the platform's grab
    // returns.
    const QImage shot = controller->window()->grabContents().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shot.isNull());
    // The picture is written only when the variable names a folder; a normal run leaves no file.
    if (const QByteArray dir = qgetenv("DOMOVIA_SCREENSHOT_DIR"); !dir.isEmpty())
        shot.save(QDir(QString::fromLocal8Bit(dir)).filePath("document-window.png"));
    // Wall pixels are dark, the background light.
    int dark = 0;
    // qGray runs from 0 to 255, and a pixel below 100 counts as dark. The comparison adds 1 or 0
    // to the sum.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            dark += qGray(shot.pixel(x, y)) < 100;
    EXPECT_GT(dark, 500);
    // The upper bound catches a window that came out black: of 800 × 600 pixels, fewer than 240000
    // may be dark.
    EXPECT_LT(dark, shot.width() * shot.height() / 2);
    doc->close();
}

// Covers a repeated import of the same picture as well as files that must be refused.
TEST_F(DocumentTest, ImportingATextureTwiceKeepsBothUnderTheirOwnNames)
{
    fw::Ref<MyDocument> doc = makeNewDocument();
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(path("oak.png")));
    // Has the ending of a picture but plain text inside, so it can only be refused by its content.
    QFile text(path("notes.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();

    QString first, second;
    // The name chosen for the texture comes back through the pointer. The second import of the
    // same file must give a new material and a new name, not the first one again.
    MConfig* a = doc->importTextureFromFilePath(path("oak.png"), &first);
    MConfig* b = doc->importTextureFromFilePath(path("oak.png"), &second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(first, "oak");
    EXPECT_EQ(second, "oak (1)");
    QStringList files = QDir(doc->importTexturesPath()).entryList(QDir::Files);
    // A space sorts before a full stop, so "oak (1).png" stands before "oak.png" in the expected
    // list.
    files.sort();
    EXPECT_EQ(files, QStringList({"oak (1).png", "oak.png"}));
    EXPECT_TRUE(doc->isDocumentEdited());

    EXPECT_EQ(doc->importTextureFromFilePath(path("notes.png")), nullptr);
    EXPECT_EQ(doc->importTextureFromFilePath(path("missing.png")), nullptr);
    // Still the two files from before: a refused import leaves nothing in the folder.
    EXPECT_EQ(QDir(doc->importTexturesPath()).entryList(QDir::Files).size(), 2);
    // "oak.png" and "oak (1).png" are taken, so 2 is the first free number.
    EXPECT_EQ(MyDocument::uniqueFilePath(doc->importTexturesPath(), "oak", "png"),
              doc->importTexturesPath() + "/oak (2).png");
    doc->close();
}

TEST_F(DocumentTest, MissingModelsAreCollectedAndReportedOnce)
{
    fw::Ref<MyDocument> doc = makeNewDocument();
    // Begin and end enclose a batch: paths reported in between are collected, and the end call
    // logs them and empties the list.
    doc->beginMissingModelsMessages();
    doc->modelIsMissingForFilePath("/models/a.dvt");
    doc->modelIsMissingForFilePath("/models/b.dvt");
    EXPECT_EQ(doc->missingModelsPathes(), QStringList({"/models/a.dvt", "/models/b.dvt"}));
    doc->endMissingModelsMessages();
    EXPECT_TRUE(quiet.contains("path is missing : /models/b.dvt"));
    EXPECT_TRUE(doc->missingModelsPathes().isEmpty());
    doc->close();
}

// Checks that no cycle of references keeps a closed document or its building alive.
TEST_F(DocumentTest, ADocumentLetGoIsFreedWithItsBuilding)
{
    // The weak references stand outside the block and the owning ones inside it, so the end of the
    // block drops the last owner that the test holds.
    fw::WeakRef<MyDocument> gone;
    fw::WeakRef<Building> building;
    {
        fw::Ref<MyDocument> doc = makePlannedDocument();
        QString error;
        ASSERT_TRUE(doc->saveToURL(path("Freed.domovia"), &error));
        fw::Ref<MyDocument> read = fw::make<MyDocument>();
        read->init();
        ASSERT_TRUE(read->readFromURL(path("Freed.domovia"), MyDocument::DocumentType, &error));
        // Taken after the read, so that the building watched is the one the document has once the
        // file is loaded.
        gone = fw::WeakRef<MyDocument>(read.get());
        building = fw::WeakRef<Building>(read->building());
        read->close();
        doc->close();
    }
    // Checked without running the event loop first: this document never went through
    // documentDidLoad, and its release must not wait for a later event.
    EXPECT_FALSE(gone.lock());
    EXPECT_FALSE(building.lock());
}

// Every open and close of a plan gives back all it made: the document, its building, floors,
// items, room surfaces and rooms are freed with the close (LeakSanitizer checks the rest).
TEST_F(DocumentTest, OpeningAndClosingAPlanTenTimesLeavesNothingBehind)
{
    QString error;
    {
        fw::Ref<MyDocument> doc = makePlannedDocument();
        // Adds a grid to the second floor, so the file holds enough objects for the count asked
        // for further down.
        drawGrid(doc->building()->floors()->objectAtIndex(1).as<Floor>(), 4, 5);
        ASSERT_TRUE(doc->saveToURL(path("Cycles.domovia"), &error)) << error.toStdString();
        doc->close();
    }
    for (int cycle = 0; cycle < 10; ++cycle) {
        // Weak references only: the list watches the objects without keeping them alive.
        std::vector<fw::WeakRef<fw::Object>> made;
        {
            fw::Ref<MyDocument> read = fw::make<MyDocument>();
            read->init();
            ASSERT_TRUE(read->readFromURL(path("Cycles.domovia"), MyDocument::DocumentType, &error)) << error.toStdString();
            read->documentDidLoad();
            made.emplace_back(read.get());
            made.emplace_back(read->building());
            // Has to run while the document is open, as the lists are reached through its floors.
            for (const fw::Value& f : *read->building()->floors()) {
                FloorRefs& refs = f.as<Floor>()->floorRefs();
                made.emplace_back(f.toObject());
                for (fw::Array* list : {refs.items.get(), refs.ceilings.get(), refs.ceilingGroups.get()})
                    for (const fw::Value& v : *list) {
                        made.emplace_back(v.toObject());
                        // Not every item in these lists is a room surface, and a surface may have
                        // no room, so both are tested before the room is noted.
                        if (auto* surface = v.as<CSelectable>(); surface && surface->room())
                            made.emplace_back(surface->room());
                    }
            }
            // Guards against a test that watches nothing: an empty list would leave nothing alive
            // and pass.
            ASSERT_GT(made.size(), 150u);
            read->close();
        }
        // What was made during the open is released at the end of the event, as in the program.
        fw::RunLoop::main().runDue();
        std::map<QString, int> alive;  // by class
        // lock gives an empty reference for a freed object. For a living one it holds the object
        // just for this step, long enough to read its class name.
        for (const fw::WeakRef<fw::Object>& w : made)
            if (fw::Ref<fw::Object> o = w.lock())
                ++alive[o->className()];
        QStringList left;
        for (const auto& [name, count] : alive)
            left << QStringLiteral("%1 %2").arg(count).arg(name);
        // The message names the classes that stayed, with their counts, for example "cycle 3 left
        // 1 Floor, 2 Wall".
        EXPECT_TRUE(alive.empty()) << "cycle " << cycle << " left " << left.join(", ").toStdString();
    }
}

// What the open worked out of the floor's lists (the index of uniques, the sort levels, the rooms
// found) goes with the floor: a closed plan's memory is given back, and a floor or item made later
// at a freed address finds nothing of the dead one.
TEST_F(DocumentTest, ClosingAPlanGivesBackWhatWasWorkedOutOfItsLists)
{
    // Compares the sizes of three process-wide memories before, during and after an open. They are
    // no objects of the document, so the weak references of the previous test can't see them.
    QString error;
    {
        fw::Ref<MyDocument> doc = makeNewDocument();
        drawGrid(doc->building()->selectedFloor(), 8, 8);
        ASSERT_TRUE(doc->saveToURL(path("Caches.domovia"), &error)) << error.toStdString();
        doc->close();
    }
    // Lets the pending releases of the saved document happen first; its leftovers would otherwise
    // raise the starting numbers.
    fw::RunLoop::main().runDue();
    // The numbers are compared with this start and not with zero, since earlier tests in the same
    // process may have left entries.
    const size_t uniques = UniqueIndexHeldItems(), levels = ACBehaviour_Lists::levelsMemoCount(),
                 rooms = RoomUpdaterMemo::floorsRemembered();
    // The second round shows that a repeated open fills the memories again and returns to the same
    // start.
    for (int cycle = 0; cycle < 2; ++cycle) {
        {
            fw::Ref<MyDocument> read = fw::make<MyDocument>();
            read->init();
            ASSERT_TRUE(read->readFromURL(path("Caches.domovia"), MyDocument::DocumentType, &error)) << error.toStdString();
            read->documentDidLoad();
            // The open used them: the test would see nothing otherwise.
            EXPECT_GT(UniqueIndexHeldItems(), uniques) << "cycle " << cycle;
            EXPECT_GT(ACBehaviour_Lists::levelsMemoCount(), levels) << "cycle " << cycle;
            EXPECT_GT(RoomUpdaterMemo::floorsRemembered(), rooms) << "cycle " << cycle;
            read->close();
        }
        // Releases put off to the end of the event happen here, so the comparison has to follow
        // this call.
        fw::RunLoop::main().runDue();
        EXPECT_EQ(UniqueIndexHeldItems(), uniques) << "cycle " << cycle;
        EXPECT_EQ(ACBehaviour_Lists::levelsMemoCount(), levels) << "cycle " << cycle;
        EXPECT_EQ(RoomUpdaterMemo::floorsRemembered(), rooms) << "cycle " << cycle;
    }
}

// Looks at the model list twice: in a new document without imports, then after a model file has
// been placed in its saved package.
TEST_F(DocumentTest, TheDocumentListsTheShippedModelsThenThoseImportedIntoItsPackage)
{
    QString error;
    {
        fw::Ref<MyDocument> doc = makeNewDocument();
        LibDataFactory* factory = doc->libDataFactory();
        ASSERT_NE(factory, nullptr);
        // The plan asks through the model side and gets the same factory.
        ILibDataFactory* planLibrary = static_cast<IModelDocument*>(doc.get())->libDataFactory();
        EXPECT_EQ(planLibrary, factory);
        // The shipped list is the measure for both parts, so adding a model to the library doesn't
        // break the test.
        const QStringList builtIn = CategoryDefinition::shared().incompletePathes();
        ASSERT_EQ(factory->libDataList().size(), size_t(builtIn.size()));
        EXPECT_TRUE(factory->importedIncompletePathes().isEmpty());

        ILibraryModels& models = fw::Seam<ILibraryModels>::get();
        // The path is incomplete: "Models:" stands for a folder, and makeCompletePath turns the
        // whole into a real file path below.
        fw::Object* door = planLibrary->libDataObjectForIncompletePath("Models:Doors2/Config/C_Door_Simple_1.xml");
        ASSERT_NE(door, nullptr);
        const LibraryModelFacts facts = models.factsOf(door);
        EXPECT_EQ(facts.localizedName, "Door");
        EXPECT_FALSE(facts.representsImportedModel);
        EXPECT_FALSE(facts.representsStairModel);
        // A stair is asked for as well, so that the false answer for the door can't come from a
        // fact that is never set.
        EXPECT_TRUE(models.factsOf(planLibrary->libDataObjectForIncompletePath("Models:Stairs/Stair_U.xml")).representsStairModel);
        // Its template is found in the library folder and instanced for its footprint.
        auto* record = static_cast<LibData*>(door);
        EXPECT_TRUE(QFileInfo(record->makeCompletePath()).isFile()) << record->makeCompletePath().toStdString();
        EXPECT_GT(record->sizeInEditor().width, 0);
        EXPECT_GT(record->sizeInEditor().height, 0);
        // The package has to exist on disk before the model files can be copied into it.
        ASSERT_TRUE(doc->saveToURL(path("Imports.domovia"), &error)) << error.toStdString();
        doc->close();
    }
    // A model imported into the package (and its textures folder, which holds no models).
    const QString imports = path("Imports.domovia") + "/Contents/ImportModels/Lamp[ab12]";
    ASSERT_TRUE(QDir().mkpath(imports + "/Textures"));
    // The folder and the file share one name, and both parts appear in the path expected below.
    QFile::copy(fw::Bundle::mainBundle().resourcePath() + "/Models/Lights/TableLamp.xml", imports + "/Lamp[ab12].xml");
    // The same valid model file under Textures: if the search went into that folder, the import
    // list would hold two entries.
    QFile::copy(fw::Bundle::mainBundle().resourcePath() + "/Models/Lights/TableLamp.xml", imports + "/Textures/x.xml");
    fw::Ref<MyDocument> read = fw::make<MyDocument>();
    read->init();
    ASSERT_TRUE(read->readFromURL(path("Imports.domovia"), MyDocument::DocumentType, &error)) << error.toStdString();
    read->documentDidLoad();
    LibDataFactory* factory = read->libDataFactory();
    ASSERT_NE(factory, nullptr);
    // The prefix marks a path within the document's own package; what follows is relative to the
    // ImportModels folder.
    EXPECT_EQ(factory->importedIncompletePathes(), QStringList{"DocImportModels:Lamp[ab12]/Lamp[ab12].xml"});
    ASSERT_EQ(factory->libDataList().size(), size_t(CategoryDefinition::shared().incompletePathes().size() + 1));
    // Imported models follow the shipped ones, so the last entry is the lamp.
    LibData* lamp = factory->libDataList().back().get();
    EXPECT_TRUE(lamp->representsImportedModel());
    // The part in square brackets belongs to the file name and is left out of the name shown.
    EXPECT_EQ(lamp->localizedName(), "Lamp");
    EXPECT_TRUE(QFileInfo(lamp->makeCompletePath()).isFile()) << lamp->makeCompletePath().toStdString();
    EXPECT_EQ(factory->libDataSetForCategory("Import")->allLibDataItems().size(), 1u);
    read->close();
}

// Tests the panel's visibility at two points, both given in the 3D view's coordinates.
TEST_F(DocumentTest, TheNavigationPanelCountsThePointerOverThe3DBar)
{
    fw::Ref<MyDocument> doc = makePlannedDocument();
    doc->makeWindowControllers();
    doc->mainWindowController()->showWindow();
    // The 3D view and the bar exist only once the window is made, and the lines below use both
    // without further checks.
    ASSERT_TRUE(doc->glController() && doc->glController()->glView());
    ASSERT_TRUE(doc->barGLController() && doc->barGLController()->container());
    fw::View* view = doc->glController()->glView();
    fw::View* bar = doc->barGLController()->container();
    // Started just before the panel is made, so it holds the lines of that step and not those of
    // the window.
    fw::LogCapture log;
    fw::Ref<BuildingNavVis> vis = BuildingNavVis::navVisForDocument(doc.get());
    EXPECT_FALSE(log.contains("_barContainer == NULL")) << log.lines().join("\n").toStdString();
    // The bar lies beside the 3D view: a pointer on it keeps the panel, one beyond both does not.
    const fw::Rect barInView = view->convertRectFromView(bar->bounds(), bar);
    // A bar without height would make the points below meaningless.
    ASSERT_GT(barInView.size.height, 0);
    // The tested point must lie outside the 3D view. Otherwise the panel would be visible because
    // of the view, and the bar would not be tested at all.
    ASSERT_FALSE(fw::pointInRect(fw::Point(barInView.midX(), barInView.midY()), view->bounds()));
    EXPECT_TRUE(vis->visibleForViewPos(fw::Point(barInView.midX(), barInView.midY())));
    // Adding the view's height and 50 clears both areas on whichever side the bar lies. With a
    // view 400 high and a bar from -30 to 0, y is 450; with the bar from 400 to 430, it is 880.
    EXPECT_FALSE(vis->visibleForViewPos(fw::Point(barInView.midX(), barInView.maxY() + view->bounds().size.height + 50)));
    doc->close();
}

TEST_F(DocumentTest, ThePlanPaneShowsTheDocumentsFloorViewInItsScrollView)
{
    // In the window: the pane's scroll view took the editor placeholder's place and holds the floor view.
    fw::Ref<MyDocument> doc = makePlannedDocument();
    doc->makeWindowControllers();
    FloorViewController* pane = doc->floorViewController();
    ASSERT_TRUE(pane);
    // The class matters: the pane is expected to use FVScrollView, and the block further down
    // shows what happens with a plain one.
    auto* scroll = dynamic_cast<FVScrollView*>(pane->container());
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->documentView(), dynamic_cast<fw::View*>(doc->floorView()));
    // The window's plan area has to be this scroll view itself, so code that asks the window gets
    // the pane's view.
    EXPECT_EQ(doc->mainWindowController()->planArea(), scroll);
    EXPECT_TRUE(scroll->superview()) << "embedded in the window";

    // A scroll view of another class still gets the floor view, with a log line.
    {
        fw::LogCapture log;
        // Uses the same document and therefore the same floor view, which is why the checks on the
        // window's own pane come first.
        auto other = fw::make<FloorViewController>();
        other->initWithDocument(doc.get());
        auto plain = fw::View::create<fw::ScrollView>(fw::Rect(0, 0, 100, 100));
        other->setContainer(plain);
        AccessorDoc accessor(doc.get(), AccessorReason::WindowDidLoad, false);
        other->documentDidLoad(accessor);
        EXPECT_EQ(plain->documentView(), dynamic_cast<fw::View*>(doc->floorView()));
        EXPECT_TRUE(log.contains("-[FloorViewController doDocumentDidLoad:] - unexpected class : ScrollView"))
            << log.lines().join("\n").toStdString();
    }
    doc->close();

    // A document without a window has no floor view: the pane stays empty.
    fw::Ref<MyDocument> bare = makePlannedDocument();
    fw::LogCapture log;
    auto controller = fw::make<FloorViewController>();
    controller->initWithDocument(bare.get());
    // The interface has to be registered before the next line loads it, since no window was made
    // for this document.
    FloorViewController::registerInterfaceFile();
    controller->loadViewControllerNibContents();
    AccessorDoc accessor(bare.get(), AccessorReason::WindowDidLoad, false);
    controller->documentDidLoad(accessor);
    auto* empty = dynamic_cast<FVScrollView*>(controller->container());
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->documentView());
    // The missing floor view is logged, and the scroll view itself is still made and stays empty.
    EXPECT_TRUE(log.contains("creation of graphicsView failed!"));
    controller->removeFromDocument();
    bare->close();
}
