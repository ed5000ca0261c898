// The document's building scene on real GL (llvmpipe under Xvfb): made with the document's
// window, lit by its sun; the frozen switch of the scene feed; light-map progress and the
// document's notices; clicks; borrowed graphs; teardown on the main thread.
#include "tests/support/LookAt.h"
#include "Classes/3D/Containers/BuildingScene.h"
#include "Classes/3D/Containers/LightMapNotices.h"
#include "Classes/3D/Resources/Material.h"
#include "Classes/3D/Resources/MeshCreator.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/3D/Scene/MatDragInfo.h"
#include "Classes/3D/Scene/CameraNode.h"
#include "Classes/3D/Resources/LightSourceNode.h"
#include "Classes/3D/Scene/InspectorObjectNodeSet.h"
#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/MeshNode.h"
#include "Classes/3D/Scene/ObjectRootNode.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"
#include "Classes/Model/SFItem.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Base/ObjectExt.h"
#include "Classes/Building/Floor.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/SFMarker.h"
#include "ContainerTestSupport.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/GL/GL.h"
#include "Platform/GL/GLContext.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtOpenGL/QOpenGLFramebufferObject>
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {
// Pixel probes further down are written as fractions of this size: kWidth * 135 / 240 is column
// 135 here. The lit box and the counts of red pixels depend on it too, so a new size means looking
// at those limits again.
constexpr int kWidth = 240;
constexpr int kHeight = 180;

// Builds a tree that is in no graph yet: the root carries the transform, the material hangs below
// it and the mesh below the material. The caller inserts the root into a graph, and may replace
// the transform before that, as the preview test does with its two boxes.
ObjectRootNode* redBox()
{
    MeshCreator builder;
    builder.AddCube({0, 0, 0}, {200, 200, 200}, nullptr, nullptr, nullptr);
    MeshNode* mesh = MeshNode::Create(1, builder, 0, 0);
    auto* material = MaterialNode::CreateInstance(MaterialNodeResource::DVT);
    material->SetMaterial(SmartPointer<Material>(new Material(nullptr, 0.9f, 0.1f, 0.1f)));
    material->AddSubNode(mesh, false);
    ObjectRootNode* root = ObjectRootNode::Create();
    root->SetRootFlag(true);
    root->SetTransform(pilTransform3D<float>::Translation({0, 100, 0}));
    root->AddSubNode(material, false);
    return root;
}

// Records the scene feed's call and answers it as a wall does: update data for its container.
class FeedItem : public fw::Object, public ISFItem {
    FW_OBJECT(FeedItem, fw::Object)
public:
    // The call is counted even when the context has no scene node; in that case no update data is
    // made. So calls tells that the feed reached the item, and the container's own applied count
    // tells that the data arrived.
    void sf_updateVertices(SFContext* context) override
    {
        ++calls;
        if (auto* graph = static_cast<SceneNode*>(context->sceneNode))
            queueLineContainerUpdate(graph, container, QStringLiteral("UpdateVertices"), new CountingUpdateData);
    }
    // Must be set before the item is fed, because the queued update names this container as its
    // target.
    TestLineContainer* container = nullptr;
    int calls = 0;
};

// A plan item whose scene nodes the test chooses.
class SceneItem : public Selectable {
    // Both node queries answer from the same public list, so a test can change what the item
    // stands for between two calls of the scene.
    FW_OBJECT(SceneItem, Selectable)
public:
    bool hasObjects3D() override { return !nodes.empty(); }
    void dropMaterial(const QString& configID, const QString& key, void* node, AccessorServices* accessor) override
    {
        // One string for each drop, the configuration id and the key with a space between them,
        // such as "4711 mconfig_id_leftTexture". A test can then compare the whole history at
        // once.
        drops.push_back((configID + QLatin1Char(' ') + key).toStdString());
        droppedOn = node;
        droppedWithAccessor = accessor != nullptr;
    }
    std::vector<std::string> drops;
    void* droppedOn = nullptr;
    bool droppedWithAccessor = false;
    std::vector<void*> allObjects3D() override { return nodes; }
    std::vector<void*> nodes;
};

class NoticeRecorder : public fw::Object, public ILightMapCalculationListener {
    FW_OBJECT(NoticeRecorder, fw::Object)
public:
    void lightMapCalculationsDidStart() override { record("start"); }
    void lightMapCalculationsDidFinish() override { record("finish"); }
    // The list is plain and has no lock, as notices are expected on the main thread, where the
    // tests also read it. A notice from elsewhere sets the flag, which stays set, so one stray
    // call is enough to fail the check at the end.
    void record(const std::string& notice)
    {
        keys.push_back(notice);
        if (!fw::RunLoop::isMainThread())
            offMainThread = true;
    }
    std::vector<std::string> keys;
    std::atomic<bool> offMainThread{false};
};

struct RecordingDisplay : ILightMapProgressDisplay {
    void startProgressIndicator() override { record("start"); }
    // Progress is kept with two decimals, so 0.25f is recorded as "update 0.25" and the comparison
    // does not hang on float digits.
    void updateProgressIndicator(float p) override { record(QString::asprintf("update %.2f", p)); }
    void finishProgressIndicator() override { record("finish"); }
    void record(const QString& call)
    {
        calls.push_back(call.toStdString());
        if (!fw::RunLoop::isMainThread())
            offMainThread = true;
    }
    std::vector<std::string> calls;
    bool offMainThread = false;
};

struct RecordingSelectionManager : IGLViewSelectionManager {
    fw::Object* selectableForObject(ObjectNode*, AccessorDoc&, bool) override { return nullptr; }
    fw::Object* itemForObjectNode(ObjectNode*, AccessorDoc&, bool) override { return nullptr; }
    void selectByObjectNode(ObjectNode* node, ObjectNode* root, int, uint64_t, AccessorDoc&) override
    {
        // Keeps the root that was hit, not the node below it.
        selected.push_back(root);
        (void)node;
    }
    void clearSelection(AccessorDoc&) override { ++clears; }
    bool standardLightIsSelected() override { return false; }
    std::vector<ObjectNode*> selected;
    int clears = 0;
};

// A node whose end the graph's deletion reports, with the thread it ran on.
class WatchedNode : public ObjectNode {
public:
    // Created on first use and not freed, so it outlives the nodes that are handed back to it,
    // even late in the process.
    static MemoryPool<WatchedNode>& Pool()
    {
        static auto* pool = new MemoryPool<WatchedNode>;
        return *pool;
    }
    static WatchedNode* Create() { return new (Pool().Alloc()) WatchedNode; }
    // Both values are static and shared by the tests of this process. A test therefore notes ended
    // before it acts and compares the difference, instead of expecting an absolute count.
    ~WatchedNode() override
    {
        ++ended;
        endedOnMainThread = fw::RunLoop::isMainThread();
    }
    // Create() builds the node in memory from the pool, so its end has to go back to that same
    // pool; a plain delete would not match the allocation.
    void Delete() override { DeleteInto(this, Pool()); }
    fw::Object* GetSelectable() override { return selectable; }
    fw::Object* selectable = nullptr;  // the plan item it stands for
    static std::atomic<int> ended;
    static std::atomic<bool> endedOnMainThread;
};
std::atomic<int> WatchedNode::ended{0};
std::atomic<bool> WatchedNode::endedOnMainThread{false};

class BuildingSceneTest : public DocumentSceneTest {
protected:
    BuildingSceneTest() : DocumentSceneTest(kWidth, kHeight) {}
    // The frozen flag belongs to the class, not to one scene, so a test that stops halfway through
    // would leave the next one frozen. It is asked for first because setting the value it already
    // has writes a log message.
    void TearDown() override
    {
        if (BuildingScene::isFrozen())
            BuildingScene::setFrozen(false);
        DocumentSceneTest::TearDown();
    }

    QImage render() { return renderFrame("BuildingSceneTest"); }

    // Queues the item for its vertices in one action of the document.
    void feed(FeedItem* item)
    {
        // The accessor lives just as long as this function, so the action is closed on return. The
        // effect on the graph comes later: callers settle the graph before they look at the
        // counters.
        AccessorDoc accessor(doc.get(), AccessorReason::AdHocChange, true);
        accessor.GetSFMarker()->AddToList(SFMarker::cmdsUpdateVertices, item);
    }
};
}  // namespace

FW_DEFINE_CLASS(FeedItem, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(NoticeRecorder, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(SceneItem, Selectable, fw::NotArchivable)

namespace {
// Ties the item to the document, its building and the selected floor before giving it nodes. The
// list may be empty, which makes an item without 3D objects.
fw::Ref<SceneItem> sceneItem(MyDocument* doc, std::vector<void*> nodes)
{
    auto item = fw::make<SceneItem>();
    item->resetSelectableRefsWithDocument(doc, doc->building(), doc->building()->selectedFloor(), nullptr);
    item->nodes = std::move(nodes);
    return item;
}
}  // namespace

TEST_F(BuildingSceneTest, TheDocumentsSceneRendersAFrameLitByItsSun)
{
    EXPECT_EQ(doc->scene(), scene);
    DirectionalLightSourceNode* sun = scene->dayLightSource();
    ASSERT_NE(sun, nullptr);
    EXPECT_TRUE(graph->ContainsNode(sun));
    EXPECT_EQ(graph->GetSunLight(), sun);
    EXPECT_FLOAT_EQ(sun->GetColour().g, 0.9f);
    EXPECT_FLOAT_EQ(sun->GetDirection().y, -0.57735f);
    EXPECT_TRUE(scene->isSceneNodeOwner());

    // The document's main 3D view asks for light mapping; this frame is about the sun's direct light.
    graph->SetProperty(QStringLiteral("lightingMode"), 1);
    graph->InsertSubNode(graph, redBox());
    // The camera stands at positive x and negative z and looks back at the box, so the +x face and
    // the -z face are both in view, one in shade and one in the sun.
    graph->SetNodeTransform(graph->GetActiveCamera(), lookAtTransform({600, 450, -500}, {0, 100, 0}));
    // Graph changes are queued; without settling, the frame could be drawn before the box and the
    // camera have arrived.
    settleGraph(graph);
    // Capture starts right before the frame, so a message from the set-up cannot decide the check.
    fw::LogCapture log;
    const QImage lit = render();
    EXPECT_FALSE(log.contains("no light sources defined!"));
    // Seen from the sun's far side on x: the face towards -z takes the sun, the +x face is in shade.
    const QRgb cube = lit.pixel(kWidth * 135 / 240, kHeight * 100 / 180);
    const QRgb shade = lit.pixel(kWidth * 105 / 240, kHeight * 100 / 180);
    EXPECT_GT(qRed(cube), 130) << std::hex << cube;  // 143 once the library panel has drawn its thumbnails
    EXPECT_LT(qGreen(cube), 80) << std::hex << cube;
    // Compares the two faces with each other, which holds even if the overall brightness shifts a
    // little. With the lit face at 143 the shaded one may be at most 62.
    EXPECT_GT(qRed(cube), qRed(shade) + 80) << std::hex << cube << " " << shade;
    EXPECT_EQ(lit.pixel(2, 2), qRgba(0, 0, 0, 255));  // the black background around it
    // The picture is written next to the test binary to be looked at; whether saving works is not
    // checked.
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath("building_scene.png");
    lit.save(path);

    // Night: the sun's strength goes to the graph in one group with the lighting's invalidation.
    scene->setGlobalLightIntensity_sceneIsLocked(0.0f, false);
    // With false as the second argument the change travels through the graph's messages, so it has
    // to settle before the luminance is read. The later call with true is read back with no
    // settling in between.
    settleGraph(graph);
    EXPECT_FLOAT_EQ(sun->GetLuminance(), 0.0f);
    const QRgb dark = render().pixel(kWidth * 135 / 240, kHeight * 100 / 180);
    EXPECT_GT(qRed(cube), qRed(dark) + 80) << std::hex << cube << " " << dark;
    // With the scene locked by the caller the strength is set at once.
    scene->setGlobalLightIntensity_sceneIsLocked(0.5f, true);
    EXPECT_FLOAT_EQ(sun->GetLuminance(), 0.5f);
}

TEST_F(BuildingSceneTest, FreezingHoldsBackTheSceneFeedAndThawingLetsItThrough)
{
    auto wall = fw::make<fw::Object>();
    TestLineContainer* container = TestLineContainer::Create(wall.get());
    graph->InsertSubNode(graph, container);
    // The container has to be in the graph before the first feed, since the update is addressed to
    // a node of that graph.
    settleGraph(graph);
    auto item = fw::make<FeedItem>();
    item->container = container;

    feed(item.get());
    settleGraph(graph);
    EXPECT_EQ(item->calls, 1);
    EXPECT_EQ(container->applied.load(), 1);

    BuildingScene::setFrozen(true);
    feed(item.get());
    settleGraph(graph);
    // Settling does not help here: the item's method is not even called, so no update data was
    // made that could be waiting in the graph.
    EXPECT_EQ(item->calls, 1);  // not sent: held back until the scene thaws
    EXPECT_EQ(container->applied.load(), 1);

    BuildingScene::setFrozen(false);
    feed(item.get());
    settleGraph(graph);
    // The item was fed twice since the freeze, once while frozen and once after the thaw, yet gets
    // one more call: the count goes from 1 to 2, not to 3.
    EXPECT_EQ(item->calls, 2);
    EXPECT_EQ(container->applied.load(), 2);
}

TEST_F(BuildingSceneTest, UpdateDataForAContainerGoneBeforeItsCallRunsIsFreedNotApplied)
{
    auto wall = fw::make<fw::Object>();
    TestLineContainer* kept = TestLineContainer::Create(wall.get());
    TestLineContainer* gone = TestLineContainer::Create(wall.get());
    graph->InsertSubNode(graph, kept);
    graph->InsertSubNode(graph, gone);
    settleGraph(graph);
    // The counter is shared by all update data, so the test works with the difference from here.
    const int deleted = CountingUpdateData::deleted;

    graph->BeginGroupMessages();
    queueLineContainerUpdate(graph, kept, QStringLiteral("UpdateVertices"), new CountingUpdateData);
    queueLineContainerUpdate(graph, gone, QStringLiteral("ChangeFloorOrder"), new CountingUpdateData);
    // Stands after both queued updates but inside the same group, so that the container is gone by
    // the time its own call would run, while the call for the other one still finds its target.
    graph->DeleteNode(gone);
    graph->EndGroupMessages();
    settleGraph(graph);
    EXPECT_EQ(kept->applied.load(), 1);
    EXPECT_EQ(CountingUpdateData::deleted - deleted, 2);  // one by its container, one by the graph

    // Outside a message group the call is refused and its data freed.
    fw::LogCapture log;
    queueLineContainerUpdate(graph, kept, QStringLiteral("UpdateVertices"), new CountingUpdateData);
    EXPECT_TRUE(log.contains("call begin/end"));
    // The third one is the refused data. Since queueLineContainerUpdate takes the data over even
    // when it refuses the call, the caller must not free it again.
    EXPECT_EQ(CountingUpdateData::deleted - deleted, 3);
    EXPECT_EQ(kept->applied.load(), 1);
}

TEST_F(BuildingSceneTest, SettingTheFrozenFlagTwiceLogsOnce)
{
    fw::LogCapture log;
    BuildingScene::setFrozen(true);
    // Going from thawed to frozen is a real change and stays quiet. This needs the flag to be off
    // at the start, which the fixture's TearDown sees to.
    EXPECT_FALSE(log.contains("pFrozen == gSharedFrozenFlag"));
    BuildingScene::setFrozen(true);
    EXPECT_TRUE(log.contains("+[BuildingScene setFrozen:] - pFrozen == gSharedFrozenFlag"));
    // The repeated call leaves the flag as it was, so a single setFrozen(false) is enough to thaw;
    // calls are not counted like nested locks.
    EXPECT_TRUE(BuildingScene::isFrozen());
    BuildingScene::setFrozen(false);
    EXPECT_FALSE(BuildingScene::isFrozen());
}

TEST_F(BuildingSceneTest, LightMapProgressReachesTheBarAndTheDocumentOnTheMainThread)
{
    RecordingDisplay display;
    // The scene gets a pointer to a local object, so the link must be cut before the test returns;
    // barGLControllerWillDealloc() does that further down.
    scene->setProgressDisplay(&display);
    auto recorder = fw::make<NoticeRecorder>();
    LightMapNotices::addListener(doc.get(), recorder.get());
    auto other = fw::make<NoticeRecorder>();  // another document's listener hears nothing
    auto otherDoc = fw::make<fw::Object>();
    LightMapNotices::addListener(otherDoc.get(), other.get());

    // The calls come from a second thread, as the point is that their effects are carried over to
    // the main thread. The join makes sure that both were made before anything is checked.
    std::thread([&] {
        scene->lightMapCalculationsDidStart();
        scene->lightMapCalculationsDidProceed(0.25f);
    }).join();
    // The state flag is already right here, before the main run loop has had a turn; the display
    // and the listeners are served once it runs.
    EXPECT_TRUE(scene->inLightmapCalculations());
    // Waits up to two seconds for both display calls and the first notice. If they do not come,
    // the wait ends and the comparisons below fail.
    fw::RunLoop::main().runFor(2, [&] { return display.calls.size() == 2 && !recorder->keys.empty(); });
    EXPECT_EQ(display.calls, (std::vector<std::string>{"start", "update 0.25"}));

    // The bar goes away: later progress reaches nobody, the notices still do.
    scene->barGLControllerWillDealloc();
    std::thread([&] {
        scene->lightMapCalculationsDidProceed(0.75f);
        scene->lightMapCalculationsDidFinish();
    }).join();
    EXPECT_FALSE(scene->inLightmapCalculations());
    // The finish notice is sent after the 0.75 step, so waiting for it also gives a wrongly
    // forwarded progress call the time to show up in the display's list.
    fw::RunLoop::main().runFor(2, [&] { return recorder->keys.size() >= 2; });
    EXPECT_EQ(display.calls.size(), 2u);
    EXPECT_FALSE(display.offMainThread);
    EXPECT_FALSE(recorder->offMainThread.load());
    EXPECT_EQ(recorder->keys, (std::vector<std::string>{"start", "finish"}));
    EXPECT_TRUE(other->keys.empty());
    // Removed, it hears no more.
    LightMapNotices::removeListener(doc.get(), recorder.get());
    LightMapNotices::removeListener(otherDoc.get(), other.get());
    scene->lightMapCalculationsDidStart();
    // There is no event to wait for when nothing should happen, so the loop simply runs for a
    // fixed short time.
    fw::RunLoop::main().runFor(0.2);
    EXPECT_EQ(recorder->keys.size(), 2u);
}

TEST_F(BuildingSceneTest, AClickOnNothingClearsTheSelectionThroughTheManager)
{
    scene->onObjectRootNodeClicked(*fw::Array::create());  // without a manager: nothing
    RecordingSelectionManager manager;
    scene->setGLViewSelectionManager(&manager);
    // An empty array is a click that met no object. It clears the selection once and selects
    // nothing.
    scene->onObjectRootNodeClicked(*fw::Array::create());
    EXPECT_EQ(manager.clears, 1);
    EXPECT_TRUE(manager.selected.empty());
    // The manager is a local object, so the scene must let go of it before it ends.
    scene->setGLViewSelectionManager(nullptr);
}

TEST(SceneDrop, TheCameraHeadingBecomesAQuarterTurnInsideOneCircle)
{
    // The angle is brought into one circle and rounded to the nearest quarter, with halves going
    // up. -50 becomes 310, which is nearest to 270; 400 becomes 40 and so 0; 1e6 leaves 280 and so
    // 270. From 315 on, the nearest quarter is the full circle, which has to come out as 0.
    struct Case {
        double rotation, expected;
    } cases[] = {{0, 0}, {44.9, 0}, {45, 90}, {50, 90}, {400, 0}, {-50, 270}, {314.9, 270}, {315, 0}, {350, 0},
                 {-720, 0}, {1e6, 270}};
    for (const Case& c : cases) {
        const double r = Scene::dropRotationForCameraRotation(c.rotation);
        EXPECT_DOUBLE_EQ(r, c.expected) << c.rotation;
        EXPECT_GE(r, 0);
        // The upper end is excluded: a result of 360 would be the same heading as 0 under a second
        // value.
        EXPECT_LT(r, 360);
    }
}

TEST_F(BuildingSceneTest, APreviewBorrowingTheGraphShowsBlackUntilItHasObjectsAndNeverDeletesIt)
{
    auto preview = fw::make<BuildingScene>();
    ASSERT_NE(preview->initWithDocument(doc.get()), nullptr);
    // Until here the preview has the graph that came with initWithDocument. Handing it the
    // building's graph makes it a borrower, and from then on it must not delete what it shows.
    preview->setSceneNode(graph);
    EXPECT_FALSE(preview->isSceneNodeOwner());
    EXPECT_EQ(preview->sceneNode(), graph);
    WatchedNode* watched = WatchedNode::Create();
    graph->InsertSubNode(graph, watched);
    settleGraph(graph);
    const int ended = WatchedNode::ended;

    fbo->bind();
    // White first, so that black pixels afterwards can only come from the preview's own drawing
    // and not from an untouched buffer.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    {
        RenderContext context(0, nullptr, nullptr, graph, "preview", 1);
        const float viewport[4] = {0, 0, float(kWidth), float(kHeight)};
        // No visible objects have been set on the graph, so the preview paints opaque black
        // although the graph itself has content.
        preview->renderWithViewport(viewport, context);
    }
    // Starts with values that differ from the expected ones in each channel, so a read that
    // delivers nothing fails the checks.
    uint8_t pixel[4] = {1, 2, 3, 4};
    glReadPixels(kWidth / 2, kHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    fbo->release();
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 0);
    EXPECT_EQ(pixel[3], 255);

    preview->documentWillClose(nullptr);
    preview = nullptr;
    // A scene's own graph is deleted later, from the main run loop. The loop gets a turn here so
    // that a wrong deletion of the borrowed graph would have happened before the count is
    // compared.
    fw::RunLoop::main().runFor(0.05);
    EXPECT_EQ(WatchedNode::ended.load(), ended);  // the building's graph lives on
    EXPECT_TRUE(graph->ContainsNode(watched));

    // A null graph gives the scene a fresh one of its own.
    auto other = fw::make<BuildingScene>();
    other->initWithDocument(doc.get());
    other->setSceneNode(graph);
    // Going back to null after borrowing must not leave the scene empty: it gets a new graph, owns
    // it, and the borrowed one stays with the building.
    other->setSceneNode(nullptr);
    EXPECT_TRUE(other->isSceneNodeOwner());
    EXPECT_NE(other->sceneNode(), graph);
    EXPECT_NE(other->sceneNode(), nullptr);
}

TEST_F(BuildingSceneTest, APreviewSharingTheGraphDrawsOnlyItsVisibleObjects)
{
    ObjectRootNode* shown = redBox();
    ObjectRootNode* other = redBox();
    // Both boxes lie on the camera's line of sight. The camera is at z 900, so this one is 900
    // away and the other, at z 400, is 500 away and covers it in the building's view.
    shown->SetTransform(pilTransform3D<float>::Identity());
    other->SetTransform(pilTransform3D<float>::Translation({0, 0, 400}));  // nearer the camera
    graph->InsertSubNode(graph, shown);
    graph->InsertSubNode(graph, other);
    graph->SetNodeTransform(graph->GetActiveCamera(), lookAtTransform({0, 0, 900}, {0, 0, 0}));
    settleGraph(graph);
    // Counts clearly red pixels, which are those of the boxes; the green limit keeps out pale or
    // white areas.
    auto reds = [](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += qRed(image.pixel(x, y)) > 100 && qGreen(image.pixel(x, y)) < 60;
        return n;
    };
    const int owned = reds(render());  // the building's own view draws both

    auto preview = fw::make<BuildingScene>();
    ASSERT_NE(preview->initWithDocument(doc.get()), nullptr);
    preview->setSceneNode(graph);
    InspectorObjectNodeSet set(shown);
    // The set is stored with the shared graph, not with the preview, so it has to be cleared at
    // the end. The building's own frame was drawn before this for the same reason.
    graph->GetSceneNodeRefs().SetVisibleObjects(set);
    fbo->bind();
    glViewport(0, 0, kWidth, kHeight);
    // An opaque green that neither view draws: if the corner were still green, the preview would
    // not have cleared the buffer itself.
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    {
        RenderContext context(0, nullptr, nullptr, graph, "preview", 1);
        const float viewport[4] = {0, 0, float(kWidth), float(kHeight)};
        preview->renderWithViewport(viewport, context);
    }
    glFinish();
    const QImage image = fbo->toImage();
    fbo->release();
    image.save(QDir(QCoreApplication::applicationDirPath()).filePath("preview_visible_objects.png"));
    const QRgb centre = image.pixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(qRed(centre), 100) << std::hex << centre;
    EXPECT_EQ(image.pixel(2, 2), qRgba(0, 0, 0, 0));  // its own clear, no sky
    EXPECT_GT(reds(image), 50);
    // By distance the nearer box appears about 900 / 500 = 1.8 times as large, which is over three
    // times the area. The farther box alone therefore stays well below half of the first count,
    // while a frame with both would not.
    EXPECT_LT(reds(image), owned / 2) << owned;  // the nearer box is not among its objects
    graph->GetSceneNodeRefs().ClearVisibleObjects();
    preview->documentWillClose(nullptr);
}

TEST_F(BuildingSceneTest, ASceneLetGoOfOnAnotherThreadDeletesItsGraphOnTheMainThreadLater)
{
    auto other = fw::make<BuildingScene>();
    ASSERT_NE(other->initWithDocument(doc.get()), nullptr);
    SceneNode* own = other->sceneNode();
    // Serves as a witness: it lives in the scene's own graph, so its end shows when that graph is
    // deleted and on which thread.
    own->InsertSubNode(own, WatchedNode::Create());
    settleGraph(own);
    const int ended = WatchedNode::ended;
    // The move passes the last reference into the thread, where it is dropped; without the move
    // this thread would still hold the scene. The lambda is mutable because it changes its
    // captured reference.
    std::thread([held = std::move(other)]() mutable { held = nullptr; }).join();
    EXPECT_EQ(WatchedNode::ended.load(), ended);  // not yet: it waits for the main thread
    fw::RunLoop::main().runFor(2, [&] { return WatchedNode::ended.load() > ended; });
    EXPECT_EQ(WatchedNode::ended.load(), ended + 1);
    EXPECT_TRUE(WatchedNode::endedOnMainThread.load());
}

TEST_F(BuildingSceneTest, AnItemIsEndedExactlyWhenItWasBegun)
{
    WatchedNode* kept = WatchedNode::Create();
    WatchedNode* gained = WatchedNode::Create();
    graph->InsertSubNode(graph, kept);
    graph->InsertSubNode(graph, gained);
    settleGraph(graph);
    auto had = sceneItem(doc.get(), {kept});
    auto hadNone = sceneItem(doc.get(), {});
    // Only the first item has a node at this moment, so only that node is put into update. The
    // scene has to remember this, as the items may answer differently when the update ends.
    scene->beginUpdateItems(*fw::Array::create({fw::Value(had.get()), fw::Value(hadNone.get())}));
    graph->BeginUpdate(gained);  // someone else's bracket
    settleGraph(graph);
    EXPECT_TRUE(graph->IsInObjectUpdate(kept));
    hadNone->nodes = {gained};  // it gained a node in between: no end for it
    scene->endUpdateItems(*fw::Array::create({fw::Value(had.get()), fw::Value(hadNone.get())}));
    settleGraph(graph);
    EXPECT_FALSE(graph->IsInObjectUpdate(kept));
    // If the end simply asked the items for their nodes again, it would close this bracket, which
    // belongs to someone else, and the node would leave its update too early.
    EXPECT_TRUE(graph->IsInObjectUpdate(gained));
    graph->EndUpdate(gained);
    settleGraph(graph);
    EXPECT_FALSE(graph->IsInObjectUpdate(gained));
}

TEST_F(BuildingSceneTest, TheSelectionReachesTheGraphWithEachNodeOnceAndOnlyWhenItChanged)
{
    WatchedNode* shared = WatchedNode::Create();
    WatchedNode* own = WatchedNode::Create();
    graph->InsertSubNode(graph, shared);
    graph->InsertSubNode(graph, own);
    settleGraph(graph);
    auto a = sceneItem(doc.get(), {shared, own});
    // The first item brings two nodes and the second brings one of them again: three mentions, but
    // the set must hold two.
    auto b = sceneItem(doc.get(), {shared});
    {
        AccessorDoc accessor(doc.get(), AccessorReason::AdHocRead, false);
        accessor.newSelection = fw::Array::create({fw::Value(a.get()), fw::Value(b.get())});
        scene->selectionDidChange(accessor);
    }
    settleGraph(graph);
    InspectorObjectNodeSet* applied = graph->GetSelection();
    ASSERT_NE(applied, nullptr);
    EXPECT_EQ(applied->GetCount(), 2);
    EXPECT_TRUE(applied->Contains(shared));
    EXPECT_TRUE(applied->Contains(own));
    {
        AccessorDoc accessor(doc.get(), AccessorReason::AdHocRead, false);
        // The same items in reverse order. What counts is the set of nodes, so the order of the
        // selection makes no difference.
        accessor.newSelection = fw::Array::create({fw::Value(b.get()), fw::Value(a.get())});
        scene->selectionDidChange(accessor);  // the same nodes: nothing is posted
    }
    settleGraph(graph);
    // Compares the pointer, not the content: an equal set that had been posted anew would be a
    // different object.
    EXPECT_EQ(graph->GetSelection(), applied);
    {
        AccessorDoc accessor(doc.get(), AccessorReason::AdHocRead, false);
        accessor.newSelection = fw::Array::create({fw::Value(b.get())});
        scene->selectionDidChange(accessor);
    }
    settleGraph(graph);
    ASSERT_NE(graph->GetSelection(), nullptr);
    // The second item stands for the shared node alone, so dropping the first item from the
    // selection takes its own node out and keeps the shared one.
    EXPECT_EQ(graph->GetSelection()->GetCount(), 1);
}

namespace {
// The plan's library drop: answers the item the test made, remembering where it was put.
struct FakeLibraryDrop : ILibraryDrop {
    // Returns the item without giving it away: the reference stays in this struct, so the test can
    // inspect the item after the scene has changed it.
    fw::Object* createFromLibData(fw::Object*, DocumentHandle* document, double x, double y, AccessorFloor&) override
    {
        droppedInto = document;
        at = fw::Point{x, y};
        return item.get();
    }
    fw::Ref<fw::Dictionary> item;
    DocumentHandle* droppedInto = nullptr;
    fw::Point at;
};
}  // namespace

TEST_F(BuildingSceneTest, ADroppedItemStandsWhereThePointerMetTheGeometryFacingAQuarterTurn)
{
    // Mode 2 is turned into 3 and 3 stays; both take the height of the hit as offset. Mode 0 keeps
    // its mode and its offset of 0. The rotations follow the quarter-turn rule: 350 gives 0, -50
    // gives 270, 50 gives 90.
    struct Case {
        int mode;
        int expectedMode;
        double cameraRotation, expectedRotation;
    } cases[] = {{2, 3, 350, 0}, {3, 3, -50, 270}, {0, 0, 50, 90}};
    Floor* floor = doc->building()->selectedFloor();
    ASSERT_NE(floor, nullptr);
    for (const Case& c : cases) {
        FakeLibraryDrop drop;
        // The starting rotation of 45 is no quarter turn, so it differs from each expected result,
        // and a drop that left it alone would be noticed.
        drop.item = fw::Dictionary::create({{"properties", fw::Value(fw::Dictionary::create({
                                                               {"$baseheightmode", fw::Value(c.mode)},
                                                               {"$baseheightoffset", fw::Value(0.0)},
                                                               {"rotation", fw::Value(45.0)},
                                                           }).get())}});
        // Puts the fake in place for this round of the loop. It is declared after the fake, so it
        // ends first and nothing refers to the fake once that is gone.
        fw::Seam<ILibraryDrop>::Scope scope(&drop);
        auto camera = fw::Dictionary::create({{"rotation", fw::Value(c.cameraRotation)}});
        AccessorFloor accessor(floor, AccessorReason::SceneClick, true);
        accessor.newCameraRep = camera.get();
        // The hit is an absolute height, while the item stores its offset from the floor's
        // stackHeightStart(): start + 75 has to come out as 75, whatever the floor's start is.
        const double hit = floor->stackHeightStart() + 75.0;
        // The entries are read by position: an empty first value, the document, the point in the
        // plan and the height of the hit.
        scene->createObjectNode(*fw::Array::create({fw::Value(), fw::Value(static_cast<fw::Object*>(doc.get())),
                                                    fw::Value(fw::Point{120, 80}), fw::Value(hit)}));
        EXPECT_EQ(drop.droppedInto, doc.get());
        EXPECT_DOUBLE_EQ(drop.at.x, 120);
        EXPECT_DOUBLE_EQ(drop.at.y, 80);
        fw::Object* item = drop.item.get();
        EXPECT_EQ(ObjectExt::intForKeyPath(item, "properties.$baseheightmode"), c.expectedMode) << c.mode;
        EXPECT_FLOAT_EQ(ObjectExt::floatForKeyPath(item, "properties.$baseheightoffset"), c.mode == 0 ? 0.0f : 75.0f)
            << c.mode;
        EXPECT_FLOAT_EQ(ObjectExt::floatForKeyPath(item, "properties.rotation"), float(c.expectedRotation))
            << c.cameraRotation;
        // The accessor has a bare pointer to the camera dictionary; it is taken back before the
        // accessor closes at the end of the round.
        accessor.newCameraRep = nullptr;
    }
}

namespace {
struct FakeMaterialDrag : IMaterialDragInfo {
    fw::Object* representedSelectable() override { return selectable; }
    ObjectNode* intersectedContainerNode() override { return node; }
    QString materialConfigId() override { return QStringLiteral("4711"); }
    QString intersectedMaterialNodeName() override { return slot; }
    QString compositeElementUnique() override { return {}; }
    fw::Object* selectable = nullptr;
    ObjectNode* node = nullptr;
    QString slot;
};
}  // namespace

TEST_F(BuildingSceneTest, AMaterialDroppedOnASlotGoesToTheItemUnlessTheSlotIsInternal)
{
    auto item = sceneItem(doc.get(), {});
    // This node is put into no graph, so no graph will delete it and the test has to.
    WatchedNode* container = WatchedNode::Create();
    FakeMaterialDrag drag;
    drag.node = container;
    scene->onMaterialDroppedOnObjectNode(drag);  // no item under the pointer: nothing
    drag.selectable = item.get();
    // Of the four names, ".root" and "*glass" must not reach the item. The empty name does, and
    // gives the bare key "mconfig_id_", so an empty slot is not treated as internal.
    for (const char* slot : {".root", "*glass", "leftTexture", ""}) {
        drag.slot = QString::fromLatin1(slot);
        scene->onMaterialDroppedOnObjectNode(drag);
    }
    EXPECT_EQ(item->drops, (std::vector<std::string>{"4711 mconfig_id_leftTexture", "4711 mconfig_id_"}));
    EXPECT_EQ(item->droppedOn, container);
    EXPECT_TRUE(item->droppedWithAccessor);

    // The graph's drop record, as its drag-performed message hands it over on the main thread.
    container->selectable = item.get();
    auto info = fw::make<MatDragInfo>();
    info->initWithIntersectedContainerNode(container, QStringLiteral("815"), QStringLiteral("seatTexture"));
    // The record was given the node, not the item: it finds the item through the node's
    // GetSelectable(), which is why that was set before.
    EXPECT_EQ(info->representedSelectable(), item.get());
    scene->onMaterialDropped(info);
    EXPECT_EQ(item->drops.back(), "815 mconfig_id_seatTexture");
    // Comes last because both drag objects still point to the node.
    container->Delete();
}
