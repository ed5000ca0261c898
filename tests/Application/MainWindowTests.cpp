// The document window: its two layouts and their rebuild, the GUI preferences per document, the
// library and inspector switch, separate windows, forwarding of mouse moves, the first frame.
#include "WindowFixture.h"
#include "Classes/Building/FloorInternals.h"

#include "Classes/3D/View/MainGLView.h"
#include "Classes/Application/Separation.h"
#include "Classes/Materials/LibraryController.h"
#include "Classes/Transactions/AccessorBG.h"

#include "Platform/UI/Event.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/MenuItem.h"
#include "Platform/UI/Screen.h"

namespace {
struct Listener : fw::Object, IForwardedMouseMovedEventListener {
    FW_OBJECT(Listener, fw::Object)
public:
    int heard = 0;
    AccessorDoc* lastAccessor = nullptr;
    int lastKind = -1;
    void forwardMouseMovedInWindow(fw::Event*, AccessorDoc& accessor) override
    {
        ++heard;
        lastAccessor = &accessor;
        lastKind = accessor.type;
    }
};
FW_DEFINE_CLASS(Listener, fw::Object, fw::NotArchivable)

struct Observer : fw::Object {
    FW_OBJECT(Observer, fw::Object)
public:
    QStringList seen;
    void observeValueForKeyPath(const QString& keyPath, fw::Object*, const fw::Dictionary&, void*) override { seen << keyPath; }
};
FW_DEFINE_CLASS(Observer, fw::Object, fw::NotArchivable)
}  // namespace

TEST_F(DocumentTest, TheTwoLayoutsFillTheWindowWithTheirPanes)
{
    fw::Ref<MyDocument> left = makeWindowedDocument(0);
    ThinSplitView* thin = left->thinSplitView();
    ASSERT_TRUE(thin);
    EXPECT_EQ(subviewNames(thin), QStringList({"LibraryBackground", "ThickSplitView", "InspectorBackground"}));
    EXPECT_TRUE(left->switchController()->isKindOf<SwitchController_InspOnly>());
    ThickSplitView* thick = left->guiContainerSet()->thickSplitview();
    EXPECT_EQ(subviewNames(thick), QStringList({"FVScrollView", "GLContainer"}));
    // The plan's own scroll view took the placeholder's place and holds the floor view.
    EXPECT_EQ(thick->subviews()[0].get(), left->mainWindowController()->planArea());
    EXPECT_EQ(left->containerSet()->containerAtIndex(IContainerSet::LibraryContainer)->frame().size.width, 300);
    EXPECT_EQ(thin->subviews()[2]->frame().size.width, 300);
    // The inspector pane took the placeholder's place at the right edge.
    EXPECT_EQ(thin->subviews()[2]->frame().origin.x, thin->bounds().size.width - 300);
    EXPECT_TRUE(thin->subviews()[2]->isKindOf<InspectorBackground>());
    EXPECT_EQ(thick->subviews()[1]->frame().size.height, 400);
    // The library pane stands before the document's models are read; it shows them once they are.
    ASSERT_NE(left->libraryController(), nullptr);
    EXPECT_FALSE(left->libraryController()->gallery()->items().empty());
    drawFlat(*left, left->building()->selectedFloor(), 0, 0, 800, 500, 360);
    left->mainWindowController()->showWindow();
    saveShot(left->mainWindowController()->window(), "main-window-layout0.png");
    left->close();

    fw::Ref<MyDocument> right = makeWindowedDocument(1);
    EXPECT_EQ(subviewNames(right->thinSplitView()), QStringList({"ThickSplitView", "SwitchContainer"}));
    EXPECT_TRUE(right->switchController()->isKindOf<SwitchController_InspAndLib>());
    EXPECT_EQ(right->thinSplitView()->subviews()[1]->frame().size.width, 300);
    EXPECT_EQ(right->guiContainerSet()->libraryContainerIfAny(), nullptr);
    drawFlat(*right, right->building()->selectedFloor(), 0, 0, 800, 500, 360);
    right->mainWindowController()->showWindow();
    saveShot(right->mainWindowController()->window(), "main-window-layout1.png");
    right->close();
}

TEST_F(DocumentTest, ChangingTheLayoutRebuildsTheWindowAndKeepsEachLayoutsSizes)
{
    fw::UserDefaults& defaults = fw::UserDefaults::standardUserDefaults();
    defaults.setObject(fw::Value("SwitchContainer>fix@420;ThickSplitView>flexible;"), "SVFrames_ThinSplitView_2");
    fw::Ref<MyDocument> doc = makeWindowedDocument(0);
    fw::Ref<SwitchController> before(doc->switchController());
    ThinSplitView* thin = doc->thinSplitView();
    thin->setPosition(340, 0);  // the library gets wider

    defaults.setInteger(0, "guiLayoutIndex_new");  // the value it already has
    EXPECT_EQ(doc->switchController(), before.get());

    defaults.setInteger(1, "guiLayoutIndex_new");
    EXPECT_EQ(defaults.stringForKey("SVFrames_ThinSplitView_3"),
              "LibraryBackground>fix@340;ThickSplitView>flexible;InspectorBackground>fix@300;");
    EXPECT_TRUE(defaults.hasUserValueForKey("SVFrames_ThickSplitView_2"));
    EXPECT_EQ(subviewNames(thin), QStringList({"ThickSplitView", "SwitchContainer"}));
    EXPECT_TRUE(doc->switchController()->isKindOf<SwitchController_InspAndLib>());
    EXPECT_EQ(before->document(), nullptr);  // the old controller was closed
    EXPECT_EQ(thin->subviews()[1]->frame().size.width, 420);
    // The plan is in the new thick split view.
    EXPECT_EQ(doc->guiContainerSet()->thickSplitview()->subviews()[0].get(), doc->mainWindowController()->planArea());

    defaults.setInteger(0, "guiLayoutIndex_new");
    EXPECT_EQ(subviewNames(thin), QStringList({"LibraryBackground", "ThickSplitView", "InspectorBackground"}));
    EXPECT_EQ(thin->subviews()[0]->frame().size.width, 340);

    // An unknown index (a later version's, a damaged file) gets the first layout, not an empty window.
    defaults.setInteger(1, "guiLayoutIndex_new");
    defaults.setInteger(7, "guiLayoutIndex_new");
    EXPECT_TRUE(quiet.contains("unknown gui layout index"));
    EXPECT_TRUE(dynamic_cast<GUILayoutLibLeft*>(doc->guiLayoutFacade()->layout()));
    EXPECT_EQ(subviewNames(thin), QStringList({"LibraryBackground", "ThickSplitView", "InspectorBackground"}));
    EXPECT_EQ(doc->guiContainerSet()->thickSplitview()->subviews()[0].get(), doc->mainWindowController()->planArea());
    defaults.setInteger(1, "guiLayoutIndex_new");
    EXPECT_EQ(thin->subviews().size(), 2u);
    doc->close();
}

TEST_F(DocumentTest, GUIPreferencesAreStoredPerDocumentFile)
{
    fw::Ref<MyDocument> first = makeNewDocument();
    GUIPrefs* prefs = first->guiPrefs();
    EXPECT_FALSE(quiet.contains("storedPrefs == NULL"));
    EXPECT_EQ(prefs->librarySelectedCategory(), "Bedroom");
    EXPECT_EQ(prefs->matSelectedCategory(), "Marble");
    EXPECT_EQ(prefs->switchTabName(), "_LIBRARY_");
    EXPECT_EQ(prefs->toggleState2D3D(), 0);
    EXPECT_EQ(prefs->toolIndex(), 0);
    EXPECT_EQ(first->valueForKeyPath(GUIPrefs::keyPathForSwitchTabName()).toString(), "_LIBRARY_");

    // Writes reach observers of the document's key path, and only when the value changes.
    auto observer = fw::make<Observer>();
    first->addObserver(observer.get(), GUIPrefs::keyPathForToolIndex());
    prefs->setToolIndex(3);
    prefs->setToolIndex(3);
    EXPECT_EQ(observer->seen, QStringList({GUIPrefs::keyPathForToolIndex()}));
    first->removeObserver(observer.get(), GUIPrefs::keyPathForToolIndex());

    // No switch to 3D only while the 3D view is dragged.
    first->setInGLNavigationDragging(true);
    prefs->setToggleState2D3D(2);
    EXPECT_EQ(prefs->toggleState2D3D(), 0);
    EXPECT_TRUE(quiet.contains("[_document inGLNavigationDragging]"));
    first->setInGLNavigationDragging(false);
    prefs->setToggleState2D3D(1);

    prefs->setSwitchTabName("_INSPECTOR_");
    prefs->setLibrarySelectedCategory("Kitchen");
    const QString file = path("Saved.domovia");
    ASSERT_TRUE(first->saveToURL(file));
    first->close();
    fw::UserDefaults& defaults = fw::UserDefaults::standardUserDefaults();
    fw::Ref<fw::Dictionary> stored = defaults.dictionaryForKey(GUIPrefs::defaultsKeyForFileURL(file));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->objectForKey("switchTabName").toString(), "_INSPECTOR_");
    // The 2D/3D state and the tool are never stored.
    EXPECT_FALSE(stored->containsKey("toggleState2D3D"));
    EXPECT_FALSE(stored->containsKey("toolIndex"));

    // Another document closed later changes the default, not the file's set.
    fw::Ref<MyDocument> other = makeNewDocument();
    EXPECT_EQ(other->guiPrefs()->librarySelectedCategory(), "Kitchen");  // carried over
    other->guiPrefs()->setSwitchTabName("_LIBRARY_");
    other->close();

    auto reopened = fw::make<MyDocument>();
    reopened->init();
    ASSERT_TRUE(reopened->readFromURL(file, MyDocument::DocumentType));
    EXPECT_EQ(reopened->guiPrefs()->switchTabName(), "_INSPECTOR_");
    EXPECT_EQ(reopened->guiPrefs()->toggleState2D3D(), 0);
    EXPECT_EQ(reopened->guiPrefs()->toolIndex(), 0);
    EXPECT_EQ(makeNewDocument()->guiPrefs()->switchTabName(), "_LIBRARY_");
    reopened->close();

    // A set written by another program may hold the 2D/3D state: the window then shows 3D only.
    defaults.setObject(fw::Value(static_cast<fw::Object*>(fw::Dictionary::create({{"toggleState2D3D", fw::Value(2)}}).get())),
                       "guiPrefs_default");
    fw::Ref<MyDocument> threeD = makeWindowedDocument(0);
    EXPECT_EQ(subviewNames(threeD->guiContainerSet()->thickSplitview()), QStringList({"GLContainer"}));
    threeD->close();
}

TEST_F(DocumentTest, TheSwitchFollowsTheDocumentsTab)
{
    fw::UserDefaults& defaults = fw::UserDefaults::standardUserDefaults();
    defaults.setObject(fw::Value(static_cast<fw::Object*>(
                           fw::Dictionary::create({{"switchTabName", fw::Value("_INSPECTOR_")}}).get())),
                       "guiPrefs_default");
    fw::Ref<MyDocument> doc = makeWindowedDocument(1);
    auto* sc = dynamic_cast<SwitchController_InspAndLib*>(doc->switchController());
    ASSERT_TRUE(sc);
    EXPECT_EQ(sc->tabView()->indexOfTabViewItem(sc->tabView()->selectedTabViewItem()), 1);
    EXPECT_EQ(sc->switchArea()->selectedSegment(), 1);
    EXPECT_TRUE(sc->inspectorTabIsVisible());

    // A click on the library segment writes the preference; the tab view follows it.
    sc->switchArea()->setSelectedSegment(0);
    sc->doUpdateTabView(sc->switchArea());
    EXPECT_EQ(doc->guiPrefs()->switchTabName(), "_LIBRARY_");
    EXPECT_EQ(sc->tabView()->indexOfTabViewItem(sc->tabView()->selectedTabViewItem()), 0);
    auto observer = fw::make<Observer>();
    doc->addObserver(observer.get(), GUIPrefs::keyPathForSwitchTabName());
    sc->showLibraryContainer(nullptr);  // already showing: nothing is written
    EXPECT_TRUE(observer->seen.isEmpty());
    doc->removeObserver(observer.get(), GUIPrefs::keyPathForSwitchTabName());

    // Segments share the width: 301 pixels give 151 and 150.
    sc->switchArea()->setFrame(fw::Rect(0, 0, 301, 24));
    EXPECT_EQ(sc->switchArea()->widthForSegment(0), 151);
    EXPECT_EQ(sc->switchArea()->widthForSegment(1), 150);

    // Selecting something shows the inspector, clearing the selection the library again.
    defaults.setInteger(1, "ilSwitchBehaviour");
    Floor* floor = doc->building()->selectedFloor();
    drawFlat(*doc, floor, 0, 0, 400, 300, 200);
    {
        AccessorDoc accessor(doc.get(), AccessorReason::MouseDown, true);
        accessor.SetSelection(floor->floorInternals().walls->objectAtIndex(0).toObject());
        sc->selectionDidChange(accessor);
    }
    EXPECT_EQ(doc->guiPrefs()->switchTabName(), "_INSPECTOR_");
    {
        AccessorDoc accessor(doc.get(), AccessorReason::MouseDown, true);
        accessor.ClearSelection();
        sc->selectionDidChange(accessor);
    }
    EXPECT_EQ(doc->guiPrefs()->switchTabName(), "_LIBRARY_");
    defaults.setInteger(0, "ilSwitchBehaviour");
    {
        AccessorDoc accessor(doc.get(), AccessorReason::MouseDown, true);
        accessor.SetSelection(floor->floorInternals().walls->objectAtIndex(0).toObject());
        sc->selectionDidChange(accessor);
        doc->ilSwitchBehaviour()->reactToDoubleClick(accessor);
    }
    EXPECT_EQ(doc->guiPrefs()->switchTabName(), "_LIBRARY_");
    doc->close();

    // Layout 0: the inspector-only pane never shows the library.
    fw::Ref<MyDocument> left = makeWindowedDocument(0);
    SwitchController* only = left->switchController();
    EXPECT_FALSE(only->libraryTabIsVisible());
    EXPECT_TRUE(only->inspectorTabIsVisible());
    only->showLibraryContainer(nullptr);
    EXPECT_EQ(left->guiPrefs()->switchTabName(), "_LIBRARY_");
    EXPECT_FALSE(only->libraryTabIsVisible());
    left->close();
}

TEST_F(DocumentTest, ContainersLeaveTheWindowAndComeBack)
{
    fw::Ref<MyDocument> doc = makeWindowedDocument(0);
    doc->mainWindowController()->showWindow();
    ThickSplitView* thick = doc->guiContainerSet()->thickSplitview();
    fw::Ref<fw::View> gl(thick->doGetContainer(1));
    ASSERT_TRUE(gl);
    EXPECT_TRUE(SeparationWindow::canRequestSeparateWindow(gl.get()));
    EXPECT_FALSE(SeparationWindow::canRequestUnSeparateWindow(gl.get()));

    // The separation menu item of the pane, then the request.
    auto menu = fw::Menu::menuWithTitle("");
    const auto items = CMenuUtils::addSeparationEntriesToMenu(menu.get(), gl.get(), true);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1]->title(), "Open 3D View in Own Window");
    SeparationWindow::requestSeparateWindow(gl.get());
    EXPECT_EQ(subviewNames(thick), QStringList({"FVScrollView"}));
    EXPECT_EQ(thick->subviews()[0]->frame().size.height, thick->bounds().size.height);
    fw::Window* separate = gl->window();
    ASSERT_TRUE(separate);
    EXPECT_EQ(separate->title(), "3D View");
    EXPECT_TRUE(separate->isKindOf<ForwardingWindow>());
    EXPECT_FALSE(thick->containerCanBeSeparated(0));  // a single subview offers no separation
    EXPECT_TRUE(SeparationWindow::canRequestUnSeparateWindow(gl.get()));
    // The 3D view follows the pointer in its own window now, no longer in the main window.
    MainGLView* view = doc->glController()->glView();
    ASSERT_TRUE(view);
    EXPECT_EQ(SeparationWindow::getForwardedMouseMovedEventListener(gl.get()), view);
    EXPECT_TRUE(static_cast<ForwardingWindow*>(separate)->isRegisteredForForwardedMouseMovedEvents(view));
    EXPECT_FALSE(doc->mainWindowController()->mainWindow()->isRegisteredForForwardedMouseMovedEvents(view));
    saveShot(doc->mainWindowController()->window(), "main-window-separated.png");
    saveShot(separate, "separate-3d-window.png");

    // Its close button puts the container back.
    separate->performClose(nullptr);
    EXPECT_EQ(subviewNames(thick), QStringList({"FVScrollView", "GLContainer"}));
    EXPECT_EQ(gl->window(), doc->mainWindowController()->window());
    EXPECT_TRUE(doc->mainWindowController()->mainWindow()->isRegisteredForForwardedMouseMovedEvents(view));

    // The inspector pane goes and comes back through the thin split view.
    ThinSplitView* thin = doc->thinSplitView();
    fw::Ref<fw::View> inspector(thin->doGetContainer(3));
    SeparationWindow::requestSeparateWindow(inspector.get());
    EXPECT_EQ(subviewNames(thin), QStringList({"LibraryBackground", "ThickSplitView"}));
    SeparationWindow::requestUnSeparateWindow(inspector.get());
    EXPECT_EQ(subviewNames(thin), QStringList({"LibraryBackground", "ThickSplitView", "InspectorBackground"}));

    // 3D only while the 3D view is in its own window: it comes back, the plan is hidden.
    SeparationWindow::requestSeparateWindow(gl.get());
    fw::Ref<fw::Window> glWindow(gl->window());
    doc->guiPrefs()->setToggleState2D3D(2);
    EXPECT_EQ(subviewNames(thick), QStringList({"GLContainer"}));
    EXPECT_FALSE(glWindow->isVisible());
    doc->guiPrefs()->setToggleState2D3D(1);
    EXPECT_EQ(subviewNames(thick), QStringList({"FVScrollView"}));
    doc->guiPrefs()->setToggleState2D3D(0);
    EXPECT_EQ(subviewNames(thick), QStringList({"FVScrollView", "GLContainer"}));

    // Closing the document closes a separate window without putting the pane back.
    SeparationWindow::requestSeparateWindow(gl.get());
    fw::Ref<fw::Window> last(gl->window());
    doc->close();
    EXPECT_FALSE(last->isVisible());
    EXPECT_EQ(gl->superview(), nullptr);
}

TEST_F(DocumentTest, WindowsForwardMouseMovesToTheirListeners)
{
    fw::Ref<MyDocument> doc = makeNewDocument();
    auto window = fw::Window::create<ForwardingWindow>(fw::Rect(0, 0, 200, 200), fw::WindowStyleTitled);
    window->setDocument(doc.get());
    EXPECT_TRUE(window->acceptsMouseMovedEvents());
    auto listener = fw::make<Listener>();
    window->registerForForwardedMouseMovedEvents(listener.get());
    window->registerForForwardedMouseMovedEvents(listener.get());
    EXPECT_TRUE(quiet.contains("already contained"));
    EXPECT_EQ(window->forwardedMouseMovedEventListenerCount(), 1);

    auto moved = fw::Event::mouseEvent(fw::EventType::MouseMoved, fw::Point(10, 10), 0, 0, window.get(), 0);
    window->sendEvent(moved.get());
    EXPECT_EQ(listener->heard, 1);
    {
        // Inside a user action's accessor no second accessor is made.
        AccessorDoc action(doc.get(), AccessorReason::MouseDown, true);
        window->sendEvent(moved.get());
        EXPECT_EQ(listener->lastAccessor, &action);
    }
    window->flushForwardedMouseMovedEventListenersOfType(Listener::staticClass());
    EXPECT_EQ(window->forwardedMouseMovedEventListenerCount(), 0);
    window->unregisterForForwardedMouseMovedEvents(listener.get());
    EXPECT_TRUE(quiet.contains("not contained"));

    // A background window without its container forwards nothing.
    auto bg = fw::Window::create<BgForwardingWindow>(fw::Rect(0, 0, 200, 200), fw::WindowStyleTitled);
    bg->setDocument(doc.get());
    bg->registerForForwardedMouseMovedEvents(listener.get());
    bg->sendEvent(moved.get());
    EXPECT_EQ(listener->heard, 2);
    EXPECT_TRUE(bg->doGetUsesBGAccessor());
    // With the document's background it forwards under a background accessor of its own.
    bg->setBgContainer(doc->bgContainer()->bgContainerObject());
    bg->sendEvent(moved.get());
    EXPECT_EQ(listener->heard, 3);
    EXPECT_EQ(listener->lastKind, int(AccessorDoc::KindBG));
    bg->setBgContainer(nullptr);
    doc->close();
}

TEST_F(DocumentTest, ANewMainWindowFillsTheScreenUnlessAFrameWasSaved)
{
    fw::Ref<MyDocument> doc = makeWindowedDocument(0);
    fw::Window* window = doc->mainWindowController()->window();
    const fw::Rect v = fw::Screen::mainScreen()->visibleFrame();
    EXPECT_EQ(window->frame(), fw::Rect(v.origin.x + 2, v.origin.y + 2, v.size.width - 4, v.size.height - 4));
    doc->close();

    fw::UserDefaults::standardUserDefaults().setObject(fw::Value("{{40, 50}, {900, 640}}"), "NSWindow Frame DMV_MainWindow");
    fw::Ref<MyDocument> again = makeWindowedDocument(0);
    EXPECT_EQ(again->mainWindowController()->window()->frame(), fw::Rect(40, 50, 900, 640));
    again->close();
}

// Leaving the program ends a press in the plan, without a part of the window left out.
TEST_F(DocumentTest, LeavingTheProgramEndsThePlansPress)
{
    fw::Ref<MyDocument> doc = makeWindowedDocument(0);
    doc->mainWindowController()->showWindow();
    FloorView* plan = doc->planView();
    ASSERT_TRUE(plan);
    fw::Window* window = doc->mainWindowController()->window();
    const fw::Rect bounds = plan->visibleRect();
    const fw::Point inPlan = plan->convertPointToView(
        fw::Point(bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2), nullptr);
    auto down = fw::Event::mouseEvent(fw::EventType::LeftMouseDown, inPlan, 0, 0, window, 1);
    fw::Application::sharedApplication()->sendEvent(down.get());
    ASSERT_TRUE(plan->inMouseDown_());
    fw::resetLogOnce();
    doc->appWillResignActive();
    EXPECT_FALSE(plan->inMouseDown_());
    EXPECT_EQ(quiet.count("_appWillResignActive"), 0) << quiet.lines().join('\n').toStdString();
    auto up = fw::Event::mouseEvent(fw::EventType::LeftMouseUp, inPlan, 0, 0, window, 1);
    fw::Application::sharedApplication()->sendEvent(up.get());
    doc->close();
}
