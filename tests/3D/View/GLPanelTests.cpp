// The GL panels: the update bracket, the stub list with its selection, the panel's own scene, 3D
// view and focus navigation built when the document has loaded, the inspector panel's selection,
// the panel's forwarding window; and the 3D bar's diagnostics.
#include "ViewFixture.h"

#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/3D/View/BarGLInfo.h"
#include "Classes/3D/View/CameraStates.h"
#include "Classes/3D/View/GLPanelController.h"
#include "Classes/3D/View/GLPanelScene.h"
#include "Classes/3D/View/NavigationPanel.h"
#include "Classes/Application/ForwardingWindow.h"
#include "Classes/Application/MainWindowController.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Transactions/AccessorServicesBridge.h"

#include "Platform/Core/Log.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

using viewtest::DocumentTest;

// Stands outside the unnamed namespace, because a class inside it would be a distinct type that no
// header could name as a friend.
struct BarGLInfoTestPeer {
    static void logFloorStructure(AccessorDoc& accessor) { BarGLInfo::_logFloorStructure(accessor); }
    static void logLightingLockCount(AccessorDoc& accessor) { BarGLInfo::_logLightingLockCount(accessor); }
    // Takes the graph directly, so a test can log the count while it holds an update open itself.
    static void logLightingLockCount(SceneNode* graph) { BarGLInfo::_logLightingLockCount(graph); }
};

namespace {

// The smallest stub the list can work with: a name to find it by and a deleted flag. Both live in
// memory, so removing and restoring a stub is only a change of the flag.
class Stub : public EditingStub {
    FW_OBJECT(Stub, EditingStub)
public:
    static fw::Ref<Stub> named(const QString& u)
    {
        auto s = fw::make<Stub>();
        s->_unique = u;
        return s;
    }
    QString unique() const override { return _unique; }
    bool markedAsDeleted() const override { return _deleted; }
    void setMarkedAsDeleted(bool flag) override { _deleted = flag; }

private:
    QString _unique;
    bool _deleted = false;
};

// Stands in for the inspector view and keeps the names of the last selection plus a count per
// call. It stores strings and not the stubs, so it keeps no stub alive and the tests can compare
// plain lists.
struct Inspector : IGraphicsInspectorView {
    std::vector<QString> selection;
    int rebuilds = 0, flushes = 0, removals = 0;
    void setSelection(const std::vector<fw::Ref<EditingStub>>& s) override
    {
        // Every call carries the whole selection, so the old names go first. Otherwise A followed
        // by B would read as both selected.
        selection.clear();
        for (const auto& stub : s)
            selection.push_back(stub->unique());
    }
    void rebuildFieldEditors(AccessorDoc&) override { ++rebuilds; }
    void flushSelection() override { selection.clear(), ++flushes; }
    void removeAllFieldEditors() override { ++removals; }
};

// Answers the panel's questions about its document from the fixture's one. The pointer is not
// owned and has no null check in most answers, so it must be set before a panel uses it.
struct PanelDocument : IGLPanelDocument {
    MyDocument* doc = nullptr;
    MyDocument* myDocument() override { return doc; }
    IModelDocument* modelDocument() override { return doc; }
    UndoFacade* undoFacade() override { return doc->undoFacadeObject(); }
    // A document without a main window controller answers null here.
    fw::Window* mainWindow() override { return doc->mainWindowController() ? doc->mainWindowController()->window() : nullptr; }
};

// A panel with one box per active stub; it records what the base asked of it.
class BoxPanel : public GLInspPanelController {
    FW_OBJECT(BoxPanel, GLInspPanelController)
public:
    // The stubs the panel hands out when it is asked to create them; they must be filled in before
    // the panel is set up.
    std::vector<fw::Ref<EditingStub>> made;
    // The hooks the base called, in order, which lets a test check both what ran and what ran
    // first.
    std::vector<std::string> calls;
    bool multiSelection = false;
    // Pointers to nodes that hang in the panel's scene. They are valid only between a construct
    // and the next deconstruct.
    std::vector<ObjectRootNode*> boxes;

    // Joins the calls with single blanks, so a rebuild reads "deconstruct construct" and no call
    // at all gives an empty text.
    std::string callText() const
    {
        std::string s;
        for (const auto& c : calls)
            s += (s.empty() ? "" : " ") + c;
        return s;
    }

protected:
    const fw::Class* doGetSceneClass() override { return &GLPanelScene::staticClass(); }
    fw::Ref<GLPanelGLView> doCreateGLView(const fw::Rect& frame, FocusNavController* nav, GLText* glText) override
    {
        auto view = fw::make<GLPanelGLView>();
        view->initWithFrame_navController_glText(frame, nav, glText);
        return view;
    }
    fw::Ref<GLPanelGLViewSelectionManager> doCreateGLViewSelectionManager() override
    {
        auto m = fw::make<GLPanelGLViewSelectionManager>();
        // The returned reference takes its own hold on the manager before the local one is let go
        // at the end of the function.
        return fw::Ref<GLPanelGLViewSelectionManager>(m->initForPanel());
    }
    void doConstructObjects3D(GLPanelScene* scene, AccessorDoc&) override
    {
        calls.push_back("construct");
        // Each active stub moves the next box 250 along x, so two stubs give boxes at 0 and 250.
        // Deleted stubs get no box, since only the active ones are walked.
        float x = 0;
        for (const auto& stub : activeStubs()) {
            (void)stub;
            // The strong red is what the drawing test counts in the finished frame.
            ObjectRootNode* box = viewtest::colouredBox({x, 100, 0}, {150, 200, 150}, 0.9f, 0.15f, 0.1f);
            scene->sceneNode()->InsertSubNode(scene->sceneNode(), box);
            boxes.push_back(box);
            x += 250;
        }
    }
    // Must undo exactly what the construct step inserted. A rebuild runs both in turn, so pointers
    // left in the list would be deleted a second time by the next rebuild.
    void doDeconstructObjects3D(GLPanelScene* scene) override
    {
        calls.push_back("deconstruct");
        for (ObjectRootNode* box : boxes)
            scene->sceneNode()->DeleteNode(box);
        boxes.clear();
    }
    void doUpdateScreen_Vertices(GLPanelScene*, AccessorDoc&, bool carefully) override
    {
        calls.push_back(carefully ? "vertices(carefully)" : "vertices");
    }
    void doUpdateScreen_Materials(GLPanelScene*, AccessorDoc&) override { calls.push_back("materials"); }
    // Records the index the base passes after the selected stub was removed, such as "removed->0".
    void selectionDidChangeAfterRemoveFromList(AccessorDoc&, qint64 index) override
    {
        calls.push_back("removed->" + std::to_string(index));
    }
    // A missing stub on either side is written as "-", so a switch from nothing to A would read
    // "switch -->A".
    void selectionDidChangeAfterIndexSwitch(AccessorDoc&, EditingStub* old, EditingStub* now) override
    {
        calls.push_back("switch " + (old ? old->unique() : QStringLiteral("-")).toStdString() + "->" +
                        (now ? now->unique() : QStringLiteral("-")).toStdString());
    }
    std::vector<fw::Ref<EditingStub>> doCreateEditingStubs(fw::Object*, AccessorDoc&) override { return made; }
    bool doAllowMultiSelectionInInspector() override { return multiSelection; }
};

// Counts the announcements of the list and its selection.
class Announcements : public fw::Object {
    FW_OBJECT(Announcements, fw::Object)
public:
    int stubs = 0, selection = 0;
    // Any key path other than "_stubs" counts as a selection change, so an observer of this class
    // may be registered only for the two paths of the list.
    void observeValueForKeyPath(const QString& keyPath, fw::Object*, const fw::Dictionary&, void*) override
    {
        (keyPath == "_stubs" ? stubs : selection)++;
    }
};

// Gives each test a panel with its container and inspector connected but no stubs yet. A test
// calls load to name the stubs and run the panel's set-up, and may change the panel's settings
// before that.
class GLPanelTest : public DocumentTest {
protected:
    void SetUp() override
    {
        // The base creates the document that the next line passes on to the panel.
        DocumentTest::SetUp();
        panelDoc.doc = doc.get();
        panel = fw::make<BoxPanel>();
        panel->initWithDocument_context(&panelDoc, nullptr);
        // The broken size is deliberate input for the check that the view's frame ends on whole
        // numbers.
        container = fw::View::create<fw::View>(fw::Rect(0, 0, 320.4, 239.6));
        // The container and the inspector must be in place before load, because the set-up puts
        // the view into the one and sends the selection to the other.
        panel->setGLViewContainer(container.get());
        panel->setInspectorView(&inspector);
    }
    void TearDown() override
    {
        // A test that took the panel down itself has no view left, and the removal must not run a
        // second time.
        if (panel->glView()) {
            AccessorDoc a(doc.get(), AccessorReason::AdHocRead, false);
            panel->removeFromDocument(a);
        }
        // The panel is released while the document still exists, since it works through panelDoc,
        // which points there.
        panel = nullptr;
        DocumentTest::TearDown();
    }
    void load(std::initializer_list<const char*> uniques)
    {
        for (const char* u : uniques)
            panel->made.push_back(Stub::named(u));
        AccessorDoc a(doc.get(), AccessorReason::AdHocRead, false);
        panel->setupPanelWithDocument(a.services.get());
        // Drops the calls made during the set-up, so the tests see only what they cause
        // themselves.
        panel->calls.clear();
    }
    // The names of the active stubs run together in list order, so "AC" means that B is deleted or
    // absent.
    std::string active() const
    {
        std::string s;
        for (const auto& stub : panel->activeStubs())
            s += stub->unique().toStdString();
        return s;
    }

    // Declared before the panel, as is the inspector: members are destroyed in reverse order, so
    // the panel could not outlive the objects it points to.
    PanelDocument panelDoc;
    Inspector inspector;
    fw::Ref<BoxPanel> panel;
    fw::Ref<fw::View> container;
};

}  // namespace
FW_DEFINE_CLASS(Stub, EditingStub, fw::NotArchivable)
FW_DEFINE_CLASS(BoxPanel, GLInspPanelController, fw::NotArchivable)
FW_DEFINE_CLASS(Announcements, fw::Object, fw::NotArchivable)

TEST_F(GLPanelTest, NestedBracketsRunTheStrongestUpdateOnceAtTheOutermostEnd)
{
    load({"A"});
    // The kinds are 0 for no change, 1 for vertices, 2 for materials and 3 for a rebuild. All rows
    // share one panel, so each must leave it as it found it.
    struct Row {
        std::vector<int> kinds;  // begun in order, then all ended
        const char* calls;
    } rows[] = {
        {{2, 1}, "vertices(carefully)"},             // vertices before materials
        {{2}, "materials"},
        {{0}, ""},
        {{1, 3, 2}, "deconstruct construct"},        // a rebuild inside any bracket wins
        {{0, 0, 0}, ""},
    };
    for (const Row& r : rows) {
        AccessorDoc a(doc.get(), AccessorReason::AdHocRead, false);
        panel->calls.clear();
        for (int k : r.kinds)
            panel->beginUpdateScreen(k);
        // Ends all brackets but the outermost. For {1, 3, 2} two ends stay silent and the third
        // runs the rebuild, although the rebuild was begun in the middle.
        for (size_t i = 0; i + 1 < r.kinds.size(); ++i) {
            panel->endUpdateScreen(a, true);
            EXPECT_TRUE(panel->calls.empty()) << "an inner end only counts down";
        }
        panel->endUpdateScreen(a, true);
        EXPECT_EQ(panel->callText(), r.calls);
        const GLPanelScreenUpdateInfo& info = panel->screenUpdateInfo();
        EXPECT_EQ(info.suspendCounter, 0);
        // Flags left standing would make the next bracket run an update that nobody asked for.
        EXPECT_FALSE(info.verticesChanged || info.materialsChanged || info.rebuildNeeded);
    }

    fw::LogCapture log;
    AccessorDoc a(doc.get(), AccessorReason::AdHocRead, false);
    // An unknown kind opens no bracket, so the counter stays at 0 and the end that follows has no
    // partner. That end counts to -1, logs it and puts the counter back to 0.
    panel->beginUpdateScreen(7);
    EXPECT_TRUE(log.contains("-[GLPanelController beginUpdateScreen:] - unhandled case : 7"));
    EXPECT_EQ(panel->screenUpdateInfo().suspendCounter, 0);
    panel->endUpdateScreen(a, false);
    EXPECT_TRUE(log.contains("EndUpdate - invalid this->suspendCounter : -1"));
    EXPECT_EQ(panel->screenUpdateInfo().suspendCounter, 0) << "the panel stays usable";
    EXPECT_TRUE(panel->calls.empty());
}

TEST_F(GLPanelTest, TheStubListKeepsDeletedStubsAndItsSelection)
{
    load({"A", "B", "C"});
    EXPECT_EQ(panel->uniqueOfSelectedStub(), "A");
    auto seen = fw::make<Announcements>();
    // Registered after load, so the announcements of the set-up are not counted.
    panel->addObserver(seen.get(), "_stubs", 0, nullptr);
    panel->addObserver(seen.get(), "_uniqueOfSelectedStub", 0, nullptr);
    AccessorDoc a(doc.get(), AccessorReason::AdHocRead, false);

    // A stub that is not selected goes without a selection change or an update.
    panel->removeStubWithUnique("B", a);
    EXPECT_EQ(active(), "AC");
    // The removed stub only carries the deleted flag: three stubs are still listed while two are
    // active.
    EXPECT_EQ(panel->allStubs().size(), 3u);
    EXPECT_EQ(panel->callText(), "");
    EXPECT_EQ(seen->selection, 0);
    EXPECT_EQ(seen->stubs, 1);

    // Inserted above C: after it in the list.
    fw::Ref<Stub> x = Stub::named("X");
    // The new stub also becomes the selected one, which the panel reports as a switch and not as a
    // removal.
    panel->insertStub_aboveStub(x.get(), panel->stubForUnique("C"), a);
    EXPECT_EQ(active(), "ACX");
    EXPECT_EQ(panel->uniqueOfSelectedStub(), "X");
    EXPECT_EQ(panel->callText(), "switch A->X");
    {
        fw::LogCapture log;
        // X is already in the list, so the second insert is refused and does not move it next to
        // A.
        panel->insertStub_aboveStub(x.get(), panel->stubForUnique("A"), a);
        EXPECT_TRUE(log.contains("already inserted"));
        EXPECT_EQ(active(), "ACX");
    }

    // The selected stub goes: the first active one is selected, at index 0.
    panel->calls.clear();
    // Losing the selected stub calls the removal hook with the new index instead of the switch
    // hook, so a subclass can tell the two apart.
    panel->removeStubWithUnique("X", a);
    EXPECT_EQ(panel->uniqueOfSelectedStub(), "A");
    EXPECT_EQ(panel->callText(), "removed->0");
    EXPECT_EQ(panel->indexOfSelectedActiveStub(), 0);

    // B comes back at its old place: it never left the list.
    panel->restoreStubWithUnique("B", a);
    EXPECT_EQ(active(), "ABC");
    EXPECT_EQ(panel->uniqueOfSelectedStub(), "A");

    // Only the two named stubs trade places. The full list goes from A, B, C, X to C, B, A, X,
    // with the deleted X still at its end.
    panel->swapUnique1_andUnique2("A", "C", a);
    EXPECT_EQ(active(), "CBA");
    {
        fw::LogCapture log;
        // A deleted stub is not found by the swap, and with one partner missing neither stub
        // moves.
        panel->swapUnique1_andUnique2("A", "X", a);  // X is deleted
        EXPECT_TRUE(log.contains("item2 != NULL ( X )"));
        EXPECT_EQ(active(), "CBA");
    }

    // The selected stub again: nothing without force; with force announced and passed on.
    panel->calls.clear();
    // The insert and the removal above already announced selection changes, so the check counts
    // from here.
    const int before = seen->selection;
    panel->selectActiveStubWithUnique("A", false, a);
    EXPECT_EQ(seen->selection, before);
    EXPECT_EQ(panel->callText(), "");
    panel->selectActiveStubWithUnique("A", true, a);
    EXPECT_EQ(seen->selection, before + 1);
    EXPECT_EQ(panel->callText(), "switch A->A");

    {
        fw::LogCapture log;
        // Three stubs are active, so the valid indices are 0 to 2. A wrong index keeps the old
        // selection and does not clear it.
        panel->selectActiveStubAtIndex(5, false, a);
        EXPECT_TRUE(log.contains("invalid pNewStubIndex : 5"));
        EXPECT_EQ(panel->uniqueOfSelectedStub(), "A");
        EXPECT_EQ(panel->activeStubAtIndex(-1), nullptr);
        EXPECT_TRUE(log.contains("invalid index : -1"));
    }
    // Both registrations end while the observer still exists, since its last reference goes with
    // this test.
    panel->removeObserver(seen.get(), "_stubs");
    panel->removeObserver(seen.get(), "_uniqueOfSelectedStub");
}

TEST_F(GLPanelTest, ThePanelBuildsItsOwnSceneViewAndFocusNavigationWhenTheDocumentLoads)
{
    load({"A", "B"});
    fw::Ref<GLPanelGLView> view(panel->glView());  // held: the panel lets it go when it is taken down
    ASSERT_NE(view.get(), nullptr);
    ASSERT_NE(panel->scene(), nullptr);
    EXPECT_NE(panel->sceneNode(), graph) << "a scene of its own, not the building's";
    EXPECT_EQ(view->superview(), container.get());
    // The container's 320.4 by 239.6 is rounded to the nearest whole numbers, 239.6 going up to
    // 240.
    EXPECT_EQ(view->frame(), fw::Rect(0, 0, 320, 240));
    EXPECT_FALSE(view->isLightMappingEnabled());
    EXPECT_EQ(view->scene(), panel->scene());
    EXPECT_FALSE(panel->scene()->autoResetsCamera());
    EXPECT_NE(dynamic_cast<EditCameraState*>(panel->scene()->cameraState()), nullptr);
    ASSERT_NE(view->navPanel(), nullptr);
    EXPECT_NE(dynamic_cast<GCNavPanelFocus*>(view->navPanel()), nullptr);
    EXPECT_EQ(panel->scene()->glViewSelectionManager(), panel->glViewSelectionManager());
    // Two boxes and not four: the rebuild's deconstruct step emptied the list before the boxes
    // were made again.
    EXPECT_EQ(panel->boxes.size(), 2u) << "built again by the rebuild that ends the load";
    ASSERT_NE(dynamic_cast<EditCameraState*>(panel->scene()->cameraState()), nullptr);
    EXPECT_FLOAT_EQ(static_cast<CameraState*>(panel->scene()->cameraState())->zoomFactor(), 1.0f);

    // The inspector shows the selected stub, or every active one.
    EXPECT_EQ(inspector.selection, std::vector<QString>{"A"});
    // The field editors were built once although the set-up ends with a rebuild of the scene.
    EXPECT_EQ(inspector.rebuilds, 1);
    AccessorDoc a(doc.get(), AccessorReason::AdHocRead, false);
    // The index counts the active stubs, so 1 is B.
    panel->selectEditingStubAtIndex(1, false, a);
    EXPECT_EQ(inspector.selection, std::vector<QString>{"B"});
    EXPECT_EQ(inspector.rebuilds, 2);
    panel->selectEditingStubAtIndex(1, false, a);
    EXPECT_EQ(inspector.rebuilds, 2) << "the selected one without force";

    // The panel's view draws the boxes.
    viewtest::settle(panel->sceneNode());
    {
        // The context is handed over to endDraw by move, so it cannot be used afterwards; the
        // frame is read only once the drawing has ended.
        auto context = view->beginDraw(&a);
        ASSERT_TRUE(context);
        view->drawRect_internal(*context);
        view->endDraw(std::move(context));
    }
    const QImage frame = view->lastFrame();
    ASSERT_FALSE(frame.isNull());
    // Written next to the test program for a look by eye; the test does not depend on the file
    // being saved.
    frame.save(QDir(QCoreApplication::applicationDirPath()).filePath("glpanel_boxes.png"));
    int red = 0;
    // Looks at every second pixel of every second row, so more than 200 hits stand for roughly 800
    // red pixels.
    for (int y = 0; y < frame.height(); y += 2)
        for (int x = 0; x < frame.width(); x += 2) {
            const QColor c = frame.pixelColor(x, y);
            // Red must lead green and blue by more than 50, which allows for shading but leaves
            // out grey and white. A pixel of 130, 90, 60 leads green by only 40 and does not
            // count.
            red += c.red() > 120 && c.red() > c.green() + 50 && c.red() > c.blue() + 50;
        }
    EXPECT_GT(red, 200) << "the panel's camera frames the boxes";

    panel->removeFromDocument(a);
    EXPECT_EQ(panel->glView(), nullptr);
    EXPECT_EQ(panel->scene(), nullptr);
    // The local reference keeps the view alive past its removal, so its missing superview can
    // still be checked.
    EXPECT_EQ(view->superview(), nullptr);
    EXPECT_EQ(inspector.flushes, 1);
    EXPECT_EQ(inspector.removals, 1);
    // Taking the panel down also runs the deconstruct step, which removes the boxes from the
    // scene.
    EXPECT_TRUE(panel->boxes.empty());
}

TEST_F(GLPanelTest, TheInspectorShowsEveryActiveStubWithMultiSelection)
{
    // Set before load, because the set-up already passes the selection to the inspector.
    panel->multiSelection = true;
    load({"A", "B", "C"});
    EXPECT_EQ(inspector.selection, (std::vector<QString>{"A", "B", "C"}));
}

TEST_F(GLPanelTest, ThePanelsWindowForwardsMouseMovesToItsView)
{
    load({"A"});
    fw::Window* window = panel->forwardingWindow();
    ASSERT_NE(window, nullptr);
    auto* forwarding = dynamic_cast<ForwardingWindow*>(window);
    ASSERT_NE(forwarding, nullptr);
    EXPECT_EQ(forwarding->document(), doc.get());
    // The window sends mouse moves only to registered views, and the panel registers its view
    // during the set-up.
    EXPECT_TRUE(forwarding->isRegisteredForForwardedMouseMovedEvents(panel->glView()));
    AccessorDoc a(doc.get(), AccessorReason::AdHocRead, false);
    // Holds the view so that its address is still valid when the window is asked about it after
    // the removal.
    fw::Ref<GLPanelGLView> view(panel->glView());
    panel->removeFromDocument(a);
    EXPECT_FALSE(forwarding->isRegisteredForForwardedMouseMovedEvents(view.get()));
}

TEST_F(GLPanelTest, MissingPartsAreLoggedAndTheStepIsSkipped)
{
    struct Row {
        const char* line;
    };
    // The base answers nothing and says so.
    auto bare = fw::make<GLListPanelController>();
    fw::LogCapture log;
    // The initializer without a context only logs, so the proper one follows before the panel is
    // used.
    bare->initWithDocument(&panelDoc);
    EXPECT_TRUE(log.contains("-[GLListPanelController initWithDocument:] - invalid initializer! ('GLListPanelController')"));
    bare->initWithDocument_context(&panelDoc, nullptr);
    AccessorDoc a(doc.get(), AccessorReason::AdHocRead, false);
    bare->setupPanelWithDocument(a.services.get());
    // One set-up run must produce every one of these lines: a missing part ends its own step but
    // not the steps after it.
    for (const Row& r : {Row{"doCreateEditingStubs:accessor:] - has to be overwritten by subclasses! ('GLListPanelController')"},
                         Row{"-[GLListPanelController doDocumentDidLoad:] - no stubs created"},
                         Row{"unconnected outlet '_glViewContainer'"},
                         Row{"doGetSceneClass] - has to be overwritten by subclasses!"},
                         Row{"-[GLPanelController doDocumentDidLoad:] - _scene == NULL"},
                         Row{"-[GLPanelController doEmbeddDidFinish] - _glView == NULL"}})
        EXPECT_TRUE(log.contains(r.line)) << r.line;
    // With neither container nor stubs nothing was built, and the getters answer null instead of
    // failing.
    EXPECT_EQ(bare->glView(), nullptr);
    EXPECT_EQ(bare->selectedActiveStub(), nullptr);

    auto chooser = fw::make<GLPanelGLViewSelectionManager>();
    chooser->init();
    EXPECT_TRUE(log.contains("-[GLPanelGLViewSelectionManager init] - invalid initializer!"));
    // No object gives no selectable, and the subclass hook below answers false after logging.
    EXPECT_EQ(chooser->selectableForObject(nullptr, a, false), nullptr);
    EXPECT_FALSE(chooser->standardLightIsSelected());
    EXPECT_TRUE(log.contains("-[GLPanelGLViewSelectionManager standardLightIsSelected] - has to be overwritten by subclasses!"));
}

TEST_F(DocumentTest, TheBarsDiagnosticsLogTheFloorsAndTheLightingLock)
{
    fw::LogCapture log;
    AccessorDoc a(doc.get(), AccessorReason::AdHocRead, false);
    BarGLInfoTestPeer::logFloorStructure(a);
    Floor* floor = a.building->floors()->objectAtIndex(0).as<Floor>();
    ASSERT_NE(floor, nullptr);
    // Start and size are rounded separately and the end is the sum of the rounded values. With
    // 10.4 and 240.4 the line shows 10 -> 250, while rounding the true end of 250.8 would give
    // 251.
    const int start = int(std::lround(floor->stackHeightStart())), size = int(std::lround(floor->stackHeightSize()));
    EXPECT_TRUE(log.contains(fw::format("%@ : %i -> %i ( %i )", floor->unique(), start, start + size, size)));
    BarGLInfoTestPeer::logLightingLockCount(a);
    EXPECT_TRUE(log.contains(fw::format("-[BarGLInfo _logLightingLockCount:] - lightingLockCount : %i",
                                        int(graph->GetLightingLockCount()))));
    // Either text is accepted here, because the test has not set the lock count itself yet.
    EXPECT_TRUE(log.contains("not suspended") || log.contains(">>>>>>>>>>>>>> SUSPENDED"));
    // Opens an update so that the count is known to be 1 for the line checked next. The matching
    // end must follow, or the graph stays suspended for the rest of the test's tear-down.
    graph->BeginObjectUpdate();
    BarGLInfoTestPeer::logLightingLockCount(graph);
    EXPECT_TRUE(log.contains(">>>>>>>>>>>>>> SUSPENDED 1"));
    graph->EndObjectUpdate();
}
