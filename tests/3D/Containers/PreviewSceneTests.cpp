// The preview scenes: the inspector's, which borrows the building's graph, shows the selection
// from its own camera and remembers the camera per selection; the import previews with graphs of
// their own; the cameras' store per selection.
#include "Classes/3D/Containers/BuildingScene.h"
#include "Classes/3D/Containers/CameraStateStorage.h"
#include "Classes/3D/Containers/ImportScene.h"
#include "Classes/3D/Containers/InspectorScene.h"
#include "Classes/3D/Scene/CameraNode.h"
#include "Classes/3D/Resources/LightSourceNode.h"
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Classes/3D/Scene/ObjectRootNode.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "ContainerTestSupport.h"
#include "Platform/Core/Array.h"
#include "Platform/Core/RunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

// A selectable with settable fields in place of real plan data. The tests leave nodes empty, so it
// reports no 3D objects, and the camera checks rest on its unique alone.
class PreviewItem : public Selectable {
    FW_OBJECT(PreviewItem, Selectable)
public:
    bool hasObjects3D() override { return !nodes.empty(); }
    std::vector<void*> allObjects3D() override { return nodes; }
    QString unique() override { return uniqueString; }
    void setUnique(const QString& u, AccessorServices*) override { uniqueString = u; }
    std::vector<void*> nodes;
    QString uniqueString;
};

// A camera description that names the angle it was taken at.
class AngleDesc : public fw::Object, public ICameraStateDesc {
    FW_OBJECT(AngleDesc, fw::Object)
public:
    bool isValid() const override { return valid; }
    float angle = 0;
    // Filled from the state's validDescs when a description is taken. The store asks isValid
    // before keeping one, so false makes a description that must be dropped.
    bool valid = true;
};

// A camera state that turns by hand and records what its scene asks of it.
class TurnedCameraState : public PreviewCameraState {
    FW_OBJECT(TurnedCameraState, PreviewCameraState)
public:
    void setScene(Scene* s) override { scene = s; }
    // Both size calls overwrite the caller's value with a fixed 2, so a test can tell that the
    // scene passed the call on to its state instead of keeping its own size.
    void applyForSize_context(float& size, ObjectNodeReadContext&) override { size = 2; }
    void applyForSize_cameraNode_context(float& size, ObjectNode* c, ObjectNodeReadContext&) override
    {
        appliedTo = c;
        size = 2;
    }
    void invalidateAABB() override { ++invalidations; }
    void reset() override
    {
        // Each reset overwrites the earlier finding, so the flag tells about the latest reset.
        // Both watched pointers must be set, and the node must still exist when a reset can come.
        ++resets;
        if (watchedGraph && watchedNode)
            watchedNodeWasInGraphAtReset = watchedGraph->ContainsNode(watchedNode);
    }
    fw::Ref<fw::Object> cameraStateDesc() override
    {
        // A fresh description on each call: one already stored keeps its angle while the test goes
        // on turning the camera.
        auto desc = fw::make<AngleDesc>();
        desc->angle = angle;
        desc->valid = validDescs;
        return desc;
    }
    void applyCameraStateDesc(fw::Object* desc) override
    {
        // A description of another type, or null, leaves the angle as it is.
        if (auto* a = dynamic_cast<AngleDesc*>(desc))
            angle = a->angle;
    }
    CameraNode* cameraNode() const override { return camera; }

    Scene* scene = nullptr;
    // Null when the scene made its state without a camera, as ImportScene does.
    CameraNode* camera = nullptr;
    ObjectNode* appliedTo = nullptr;
    float angle = 0;
    bool validDescs = true;
    // Atomic, as one test has the building call invalidateAABB from a worker thread while the test
    // reads the count on its own.
    std::atomic<int> invalidations{0};
    std::atomic<int> resets{0};
    SceneNode* watchedGraph = nullptr;
    ObjectNode* watchedNode = nullptr;
    std::atomic<bool> watchedNodeWasInGraphAtReset{false};
};

// Stands in for the factory of camera states. It keeps the newest state and the kind asked for,
// which is how a test reaches the state inside a scene it has just made. Making another scene
// replaces last, so a test takes its reference right after the scene it means.
struct TurnedCameraStates : IPreviewCameraStates {
    fw::Ref<PreviewCameraState> makeEditCameraState(CameraNode* camera) override { return make(camera, "edit"); }
    fw::Ref<PreviewCameraState> makeFocusCameraState(CameraNode* camera) override { return make(camera, "focus"); }
    fw::Ref<PreviewCameraState> make(CameraNode* camera, const char* kind)
    {
        last = fw::make<TurnedCameraState>();
        last->camera = camera;
        lastKind = kind;
        return last;
    }
    fw::Ref<TurnedCameraState> last;
    std::string lastKind;
};

struct CountingView : ISceneView {
    void setNeedsDisplay(bool) override { ++redraws; }
    std::atomic<int> redraws{0};
};

// Builds a whole document for each test, since the inspector's preview needs a real building scene
// and its running graph. Scenes made by a test are told of the closing with documentWillClose
// before the test ends, and TearDown then closes the document itself.
class PreviewSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = fw::make<MyDocument>();
        doc->init();
        doc->makeWindowControllers();
        doc->documentDidLoad();
        building = doc->buildingScene();
        ASSERT_NE(building, nullptr);
    }
    void TearDown() override
    {
        // Close comes before the last reference goes, and the short run gives work queued on the
        // main loop a chance to finish before the next test starts.
        doc->close();
        doc = nullptr;
        fw::RunLoop::main().runFor(0.01);
    }
    fw::Ref<PreviewItem> item(const QString& unique)
    {
        auto i = fw::make<PreviewItem>();
        i->resetSelectableRefsWithDocument(doc.get(), doc->building(), doc->building()->selectedFloor(), nullptr);
        i->setUnique(unique, nullptr);
        return i;
    }
    fw::Ref<fw::Array> items(std::initializer_list<fw::Object*> objects)
    {
        auto a = fw::make<fw::Array>();
        for (fw::Object* o : objects)
            a->addObject(fw::Value(o));
        return a;
    }
    // The inspector's preview as the inspector makes it: on the building's graph, in its view.
    fw::Ref<InspectorScene> inspector()
    {
        auto s = fw::make<InspectorScene>();
        EXPECT_NE(s->initWithDocument(doc.get()), nullptr);
        // From here the scene works on the building's graph and no longer on the one it made for
        // itself, so changes to that graph are seen by both scenes.
        s->setSceneNode(building->sceneNode());
        s->setGLView_document(&inspectorView, doc.get());
        return s;
    }
    void show(InspectorScene& s, const fw::Array& selection)
    {
        // The accessor lives for this one call, so every change of selection in a test is opened
        // and closed on its own.
        AccessorDoc accessor(doc.get(), AccessorReason::AdHocChange, false);
        s.setVisibleObjects_accessor(selection, accessor);
    }

    TurnedCameraStates states;
    // Declared after states, whose address it takes, so it is destroyed first and the seam never
    // points at a dead factory. As a member it is in place before SetUp makes the document.
    fw::Seam<IPreviewCameraStates>::Scope statesScope{&states};
    CountingView inspectorView;
    fw::Ref<MyDocument> doc;
    // Borrowed from the document; not to be used once TearDown has let go of it.
    BuildingScene* building = nullptr;
};

}  // namespace

FW_DEFINE_CLASS(PreviewItem, Selectable, fw::NotArchivable)
FW_DEFINE_CLASS(AngleDesc, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(TurnedCameraState, PreviewCameraState, fw::NotArchivable)

TEST_F(PreviewSceneTest, KeysAreTheUniqueOfOneItemOrEachUniqueWithAStar)
{
    auto a = item("A");
    auto b = item("B");
    struct Case {
        // The array behind each list lives as long as cases, because the aggregate is initialised
        // in braces. A Case copied out of this scope would keep a list pointing at nothing.
        std::initializer_list<fw::Object*> selection;
        const char* key;
    };
    // One item gives its bare unique, several give each unique followed by a star in the order of
    // the selection, so A, B and B, A are different keys. An empty selection gives an empty key.
    const Case cases[] = {{{a.get()}, "A"}, {{a.get(), b.get()}, "A*B*"}, {{b.get(), a.get()}, "B*A*"}, {{}, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(CameraStateStorage::_uniqueForSelectables(*items(c.selection)), QString::fromLatin1(c.key));
}

TEST_F(PreviewSceneTest, TheStoreKeepsValidStatesAndForgetsADeletedItemAlone)
{
    auto a = item("A");
    auto b = item("B");
    auto storage = fw::make<CameraStateStorage>();
    auto valid = fw::make<AngleDesc>();
    auto invalid = fw::make<AngleDesc>();
    invalid->valid = false;

    // The invalid description goes in first, while nothing is stored for A, so the null below
    // shows that it was refused and not merely replaced.
    storage->storeState_forSelectables(invalid.get(), *items({a.get()}));
    EXPECT_EQ(storage->stateForSelectables(*items({a.get()})), nullptr);
    storage->storeState_forSelectables(valid.get(), *items({a.get()}));
    storage->storeState_forSelectables(valid.get(), *items({a.get(), b.get()}));
    EXPECT_EQ(storage->stateForSelectables(*items({a.get()})), valid.get());
    // The same two items in the other order look under "B*A*", where nothing was stored.
    EXPECT_EQ(storage->stateForSelectables(*items({b.get(), a.get()})), nullptr);

    // Deleting A drops the entry under "A" only; the one under "A*B*" stays, although A is part of
    // it.
    storage->itemWillBeDeleted(a.get());
    EXPECT_EQ(storage->stateForSelectables(*items({a.get()})), nullptr);
    EXPECT_EQ(storage->stateForSelectables(*items({a.get(), b.get()})), valid.get());
}

TEST_F(PreviewSceneTest, TheInspectorBorrowsTheBuildingsGraphAndLooksFromItsOwnCamera)
{
    SceneNode* graph = building->sceneNode();
    auto s = fw::make<InspectorScene>();
    ASSERT_NE(s->initWithDocument(doc.get()), nullptr);
    EXPECT_EQ(states.lastKind, "focus");
    EXPECT_EQ(s->activeCameraIndex(), 1u);
    // Its own graph, before it is shared, draws without light maps and with the ground.
    EXPECT_EQ(s->sceneNode()->GetProperty(QStringLiteral("lightingMode"), 0), 1);
    EXPECT_TRUE(s->sceneNode()->IsGroundPlaneEnabled());

    s->setSceneNode(graph);
    s->setGLView_document(&inspectorView, doc.get());  // a second insertion changes nothing
    settleGraph(graph);
    EXPECT_FALSE(s->isSceneNodeOwner());
    ASSERT_NE(s->focusCamera(), nullptr);
    EXPECT_EQ(s->focusCamera()->GetParent(), graph);
    int cameras = 0;
    // Counts the camera among the graph's direct children: both setSceneNode and
    // setGLView_document have run, and it must still be there just once.
    for (ObjectNode* n = graph->GetSubNodes().GetFirst(); n; n = n->GetNext())
        cameras += n == s->focusCamera();
    EXPECT_EQ(cameras, 1);
    EXPECT_EQ(states.last->scene, s.get());
    ObjectNodeReadContext read(graph, false);
    EXPECT_EQ(s->activeCamera(read), s->focusCamera());
    read.Clear();
    EXPECT_EQ(s->getOverrideCameraNode(), s->focusCamera());
    // The preview looks through its override camera; the graph's own active camera, which the main
    // view depends on, must not be switched.
    EXPECT_NE(graph->GetActiveCamera(), s->focusCamera());

    // Closing and letting go of the preview leaves the building's graph running.
    s->documentWillClose(nullptr);
    s = nullptr;
    fw::RunLoop::main().runFor(0.01);
    EXPECT_EQ(building->sceneNode(), graph);
    EXPECT_TRUE(graph->ContainsNode(building->dayLightSource()));
}

TEST_F(PreviewSceneTest, GoingBackToASelectionShowsItFromWhereItWasLeft)
{
    auto s = inspector();
    TurnedCameraState& camera = *states.last;
    auto a = item("A");
    auto b = item("B");

    // Each show files the camera under the selection being left, then applies what is stored for
    // the new one. Leaving A at 30 stores 30 under "A"; leaving B at 75 stores 75 under "B" and
    // brings back 30.
    show(*s, *items({a.get()}));
    camera.angle = 30;  // the user turns A
    const int invalidated = camera.invalidations;
    show(*s, *items({b.get()}));
    EXPECT_EQ(camera.invalidations, invalidated + 1);  // B is measured anew
    camera.angle = 75;
    show(*s, *items({a.get()}));
    EXPECT_FLOAT_EQ(camera.angle, 30);
    show(*s, *items({b.get()}));
    EXPECT_FLOAT_EQ(camera.angle, 75);

    // A deleted in between: its camera is forgotten, and the preview shows nothing meanwhile.
    camera.angle = 10;
    show(*s, *items({a.get()}));
    s->itemWillBeDeleted(a.get());
    EXPECT_FALSE(building->sceneNode()->GetSceneNodeRefs().HasVisibleObjectSet());
    // With A deleted nothing is shown, so this 55 is filed under no selection. Showing B brings
    // back its 10; the 99 set afterwards is stored for B on leaving, and A, having no entry any
    // more, keeps the camera at 99.
    camera.angle = 55;
    show(*s, *items({b.get()}));
    camera.angle = 99;
    show(*s, *items({a.get()}));
    EXPECT_FLOAT_EQ(camera.angle, 99);

    // Invalid descriptions are not kept.
    camera.validDescs = false;
    camera.angle = 5;
    // Leaving A offers its 5 as an invalid description, which is refused, so A still has no entry.
    // B gets the 99 filed when it was last left.
    show(*s, *items({b.get()}));
    EXPECT_FLOAT_EQ(camera.angle, 99);  // B's last valid camera
    EXPECT_EQ(s->cameraStateStorage()->stateForSelectables(*items({a.get()})), nullptr);
    s->documentWillClose(nullptr);
}

TEST_F(PreviewSceneTest, TheBuildingRedrawsAndRemeasuresItsInspectorPreview)
{
    auto s = inspector();
    building->setInspectorScene(s.get());
    CountingView main;
    building->setGLView_document(&main, doc.get());
    TurnedCameraState& camera = *states.last;

    // The graph's own requests are held off, to count only those of the building scene.
    SceneNode* graph = building->sceneNode();
    settleGraph(graph);
    // Without its delegate the graph cannot add redraws of its own. The loop then runs once so
    // that requests already queued are counted before the starting values are read.
    graph->SetRedrawDelegate(nullptr);
    fw::RunLoop::main().runFor(0.02);
    const int mainBefore = main.redraws;
    const int inspectorBefore = inspectorView.redraws;
    building->onSceneNeedsRedraw();
    // No loop run lies between the call and these checks, so both views must be redrawn within the
    // call itself.
    EXPECT_EQ(main.redraws, mainBefore + 1);
    EXPECT_EQ(inspectorView.redraws, inspectorBefore + 1);

    // A change of a shown object, on the modification thread: the inspector's box is invalidated
    // there, its view redrawn on the main thread.
    const int invalidated = camera.invalidations;
    ObjectNode* root = ObjectRootNode::Create();
    graph->InsertSubNode(graph, root);
    settleGraph(graph);
    // Read after the insertion has settled, so only the redraw caused by onObjectNodeModified is
    // counted. The invalidations were read before it, so inserting the node must not invalidate
    // the box either.
    const int redrawn = inspectorView.redraws;
    std::thread worker([&] { building->onObjectNodeModified(root); });
    // After the join the invalidation must already have happened, while the redraw is still
    // waiting, as the main loop has not run since.
    worker.join();
    EXPECT_EQ(camera.invalidations, invalidated + 1);
    EXPECT_EQ(inspectorView.redraws, redrawn);  // not on the worker
    fw::RunLoop::main().runFor(0.05, [&] { return inspectorView.redraws > redrawn; });
    EXPECT_EQ(inspectorView.redraws, redrawn + 1);

    // A preview that went away is not reached.
    s->documentWillClose(nullptr);
    s = nullptr;
    const int mainNow = main.redraws;
    building->onSceneNeedsRedraw();
    EXPECT_EQ(main.redraws, mainNow + 1);
    EXPECT_EQ(building->inspectorScene(), nullptr);
    // The graph belongs to the building and outlives this test's scenes, so its delegate is put
    // back before TearDown.
    graph->SetRedrawDelegate(building);
}

TEST_F(PreviewSceneTest, AnImportPreviewReframesAfterTheChangeAlreadyQueued)
{
    auto s = fw::make<ImportScene>();
    ASSERT_NE(s->initWithDocument(doc.get()), nullptr);
    EXPECT_EQ(states.lastKind, "edit");
    TurnedCameraState& camera = *states.last;
    EXPECT_EQ(camera.camera, nullptr);
    SceneNode* graph = s->sceneNode();
    EXPECT_TRUE(s->isSceneNodeOwner());
    EXPECT_TRUE(graph->IsGroundPlaneEnabled());
    EXPECT_TRUE(s->isGroundPlaneEnabled());
    EXPECT_FALSE(s->doGetIgnoreFE0Meshes());
    CountingView view;
    s->setGLView_document(&view, doc.get());
    EXPECT_EQ(camera.scene, s.get());

    ObjectNode* model = ObjectRootNode::Create();
    // Set before the insertion, so that even the earliest reset is recorded. The insertion is
    // queued, and a reset that overtook it would frame the graph without the new model.
    camera.watchedGraph = graph;
    camera.watchedNode = model;
    graph->InsertSubNode(graph, model);
    s->onSceneModified();
    EXPECT_EQ(view.redraws, 1);
    settleGraph(graph);
    // At least one, since the number of resets is left open; what matters is that the latest found
    // the model in the graph.
    EXPECT_GE(camera.resets, 1);
    EXPECT_TRUE(camera.watchedNodeWasInGraphAtReset);

    // Without the automatic reset the camera stays where it is.
    s->setAutoResetsCamera(false);
    const int resets = camera.resets;
    s->onSceneModified();
    // Settling gives a wrongly queued reset time to run; without it the equal count would prove
    // nothing.
    settleGraph(graph);
    EXPECT_EQ(camera.resets, resets);
    // Cleared before the scene and its graph go, so a late reset cannot look up a deleted node.
    camera.watchedNode = nullptr;
    s->documentWillClose(nullptr);
}

TEST_F(PreviewSceneTest, TheImportDialogsPreviewTurnsACameraOfItsOwn)
{
    auto s = fw::make<ImportScene2>();
    ASSERT_NE(s->initWithDocument(doc.get()), nullptr);
    ASSERT_NE(s->focusCamera(), nullptr);
    EXPECT_EQ(states.last->camera, s->focusCamera());
    EXPECT_TRUE(s->autoResetsCamera());
    // The camera frames the view's size from the state; the field of view follows the viewport.
    const IFOVConfig* fov = s->focusCamera()->GetFOVConfig();
    ASSERT_NE(fov, nullptr);
    EXPECT_FLOAT_EQ(fov->GetFieldOfView(400, 200), 47.5f);
    EXPECT_FLOAT_EQ(fov->GetNear(), 1.0f);
    EXPECT_FLOAT_EQ(fov->GetFar(), 10000.0f);
    // Starts away from the state's fixed 2, so the 2 below can only have come through the call to
    // the state.
    float size = 100;
    ObjectNodeReadContext read(s->sceneNode(), false);
    s->applyCameraForSize_cameraNode_context(size, s->focusCamera(), read);
    read.Clear();
    EXPECT_FLOAT_EQ(size, 2);
    EXPECT_EQ(states.last->appliedTo, s->focusCamera());
    s->documentWillClose(nullptr);
    // Released, it deletes its camera (no graph holds it) and its graph; the leak check sees both.
}

TEST(PreviewSceneInit, ThePlainInitialisersAreRefused)
{
    // The capture must exist before the initialisers run, as only their log lines are checked. No
    // document is needed, hence a plain TEST without the fixture.
    fw::LogCapture log;
    fw::make<ImportScene>()->init();
    fw::make<InspectorScene>()->init();
    EXPECT_TRUE(log.contains("-[ImportScene init] - invalid initializer! ('ImportScene')"));
    EXPECT_TRUE(log.contains("-[InspectorScene init] - invalid initializer! ('InspectorScene')"));
}
