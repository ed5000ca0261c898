// The scene-feed marker's flush into a real scene graph: what one action queued arrives at the
// scene root as one message group, step by step in the fixed order; what is queued while the
// building scene is frozen (or the marker suppressed) waits and arrives, in order, after the thaw.

#include "../Building/BuildingFixture.h"

#include "Classes/3D/Containers/BuildingScene.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/Permission.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/Model/SFItem.h"
#include "Classes/Model/XMLSelectable.h"
#include "Classes/Transactions/SFMarker.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"

#include <QtCore/QStringList>

#include <mutex>

namespace {

// The observer: a node of the graph that notes each call reaching it, on the scene's worker.
class RecordingNode : public ObjectNode {
public:
    static MemoryPool<RecordingNode>& Pool()
    {
        static auto* pool = new MemoryPool<RecordingNode>;
        return *pool;
    }
    static RecordingNode* Create() { return new (Pool().Alloc()) RecordingNode; }
    void Delete() override { DeleteInto(this, Pool()); }
    bool InvokeFunction(const QString& name, void*) override
    {
        std::lock_guard<std::mutex> g(mutex);
        calls.append(name);
        return false;
    }
    QStringList received()
    {
        std::lock_guard<std::mutex> g(mutex);
        return calls;
    }

private:
    std::mutex mutex;
    QStringList calls;
};

// The document's building scene, noting the brackets of each flush in the senders' log.
class RecordingScene : public BuildingScene {
    FW_OBJECT(RecordingScene, BuildingScene)
public:
    void beginSceneFeed() override
    {
        log->append("<group");
        BuildingScene::beginSceneFeed();
    }
    void endSceneFeed() override
    {
        BuildingScene::endSceneFeed();
        log->append("group>");
    }
    void endUpdateItems(const fw::Array& items) override
    {
        for (const fw::Value& v : items)
            log->append("end update " + v.toObject()->description());
        BuildingScene::endUpdateItems(items);
    }
    QStringList* log = nullptr;
};

// What an item sends: the operation's name to the observer, in the open message group (a call
// outside a group is refused by the graph and would never arrive).
void send(SFContext* context, RecordingNode* observer, QStringList* log, const QString& what)
{
    auto* graph = static_cast<SceneNode*>(context->sceneNode);
    log->append(graph && graph->GetGroupDepth() > 0 ? what : "ungrouped " + what);
    if (graph)
        graph->InvokeFunction(observer, what, static_cast<void*>(nullptr));
}

// A wall, node or piece of furniture as the flush sees it.
class FlushItem : public XMLSelectable {
    FW_OBJECT(FlushItem, XMLSelectable)
public:
    QString description() const override { return tag; }
    bool doGetCanBeStackUnderlay() override { return underlay; }
    void sf_updateVertices(SFContext* c) override { note(c, "vertices"); }
    bool sf_changeBaseHeight(SFContext* c) override
    {
        note(c, "base height");
        return reloadsWithBaseHeight;
    }
    void sf_reload3DModel(SFContext* c) override { note(c, "reload"); }
    void sf_change3DTransform(SFContext* c) override { note(c, "transform"); }
    void sf_changeCGIDs(SFContext* c) override { note(c, "cgids"); }
    void sf_changeCGIDsOnLeftSide(SFContext* c) override { note(c, "left cgids"); }
    void sf_changeCGIDsOnRightSide(SFContext* c) override { note(c, "right cgids"); }
    void sf_updateLeftMaterial(SFContext* c) override { note(c, "left material"); }
    void sf_updateRightMaterial(SFContext* c) override { note(c, "right material"); }
    void sf_updateFloorMaterial(SFContext* c) override { note(c, "floor material"); }
    void sf_updateCeilingMaterial(SFContext* c) override { note(c, "ceiling material"); }
    void note(SFContext* c, const char* what) { send(c, observer, log, QString(what) + ' ' + tag); }

    QString tag;
    bool underlay = false;
    bool reloadsWithBaseHeight = false;
    RecordingNode* observer = nullptr;
    QStringList* log = nullptr;
};

// A door or window as the flush sees it.
class FlushGap : public fw::Object, public ISFItem_Gap {
    FW_OBJECT(FlushGap, fw::Object)
public:
    QString description() const override { return tag; }
    void sf_removeWindowLightSourceNode(SFContext* c) override { note(c, "remove light"); }
    void sf_rebuildWindowLightSourceNode(SFContext* c) override { note(c, "rebuild light"); }
    void sf_undockModelFromWall(fw::Object* wall, ISFQueue* m) override { note(m->context(), "undock from " + wall->description()); }
    void sf_dockModelToWall(fw::Object* wall, ISFQueue* m) override { note(m->context(), "dock into " + wall->description()); }
    void sf_updateWindowLight(SFContext* c) override { note(c, "window light"); }
    void sf_updateWallMaterials(SFContext* c) override { note(c, "wall materials"); }
    void note(SFContext* c, const QString& what) { send(c, observer, log, what + ' ' + tag); }

    QString tag;
    RecordingNode* observer = nullptr;
    QStringList* log = nullptr;
};

struct SFMarkerFlushTest : BuildingFixture {
    void SetUp() override
    {
        BuildingFixture::SetUp();
        GetSFMarkerData().discard();
        scene = makeScene(&observer);
        document.scene_ = scene.get();
    }
    void TearDown() override
    {
        if (BuildingScene::isFrozen())
            BuildingScene::setFrozen(false);
        GetSFMarkerData().discard();
        document.scene_ = nullptr;
        scene = nullptr;
        other = nullptr;
        fw::RunLoop::main().runFor(0.01);
        BuildingFixture::TearDown();
    }

    fw::Ref<RecordingScene> makeScene(RecordingNode** node)
    {
        auto s = fw::make<RecordingScene>();
        s->log = &log;
        EXPECT_NE(s->initWithDocument(&document), nullptr);
        *node = RecordingNode::Create();
        s->sceneNode()->InsertSubNode(s->sceneNode(), *node);
        return s;
    }
    fw::Ref<FlushItem> item(const char* tag, RecordingNode* to = nullptr)
    {
        auto i = fw::make<FlushItem>();
        i->tag = tag;
        i->observer = to ? to : observer;
        i->log = &log;
        return i;
    }
    fw::Ref<FlushGap> gap(const char* tag)
    {
        auto g = fw::make<FlushGap>();
        g->tag = tag;
        g->observer = observer;
        g->log = &log;
        return g;
    }
    // One action of the document; `queue` fills the marker's lists, the commit flushes them.
    void action(const std::function<void(SFMarker&)>& queue)
    {
        AccessorDoc a(&document, AccessorReason::AdHocChange, true);
        queue(*a.GetSFMarker());
    }
    // Everything posted so far has been applied by the scene's worker.
    static QStringList settled(RecordingNode* node, int expected)
    {
        fw::RunLoop::main().runFor(5, [&] { return node->received().size() >= expected; });
        fw::RunLoop::main().runFor(0.05);
        return node->received();
    }
    // What has arrived once the worker had time for anything still to come.
    static QStringList quiet(RecordingNode* node)
    {
        fw::RunLoop::main().runFor(0.3);
        return node->received();
    }
    // The sender's log without the brackets of the update graph's own (empty) group.
    QStringList flushes() const
    {
        QStringList out;
        for (int i = 0; i < log.size(); ++i)
            if (!(log[i] == "<group" && i + 1 < log.size() && log[i + 1] == "group>"))
                out.append(log[i]);
            else
                ++i;
        return out;
    }

    QStringList log;
    fw::Ref<RecordingScene> scene, other;
    RecordingNode* observer = nullptr;
    RecordingNode* otherObserver = nullptr;
};
}  // namespace

FW_DEFINE_CLASS(RecordingScene, BuildingScene, fw::NotArchivable)
FW_DEFINE_CLASS(FlushItem, XMLSelectable, fw::NotArchivable)
FW_DEFINE_CLASS(FlushGap, fw::Object, fw::NotArchivable)

TEST_F(SFMarkerFlushTest, OneActionsFlushArrivesAsOneGroupInTheFixedOrder)
{
    auto w = item("w"), n = item("n"), box = item("box"), shelf = item("shelf"), lamp = item("lamp");
    auto wallA = item("A"), wallB = item("B");
    auto d = gap("d"), g = gap("g");
    shelf->underlay = true;
    box->reloadsWithBaseHeight = true;
    action([&](SFMarker& m) {
        // Queued against the flush order, each list with more than one item in its own order.
        m.AddToList(SFMarker::cmdsUpdateWallMaterials, d.get());
        m.AddToList(SFMarker::cmdsUpdateWindowLights, d.get());
        m.AddToList(SFMarker::cmdsUpdateCeilingMaterial, n.get());
        m.AddToList(SFMarker::cmdsUpdateFloorMaterial, n.get());
        m.AddToList(SFMarker::cmdsUpdateRightMaterial, w.get());
        m.AddToList(SFMarker::cmdsUpdateLeftMaterial, w.get());
        m.AddToList(SFMarker::cmdsChangeCGIDsOnRightSide, w.get());
        m.AddChangeCGIDsOnLeftSide(w.get());
        m.AddChangeCGIDs(lamp.get());
        m.AddChangeCGIDs(box.get());
        m.AddReloadModel(lamp.get(), false);
        m.AddReloadModel(box.get(), false);  // reloads with its new base height instead
        m.AddDockModelToWall(d.get(), wallB.get());
        m.AddUndockModelFromWall(d.get(), wallA.get());
        m.AddToList(SFMarker::cmdsRebuildWindowLightSourceNodes, g.get());
        m.AddToList(SFMarker::cmdsRemoveWindowLightSourceNodes, g.get());
        m.AddToList(SFMarker::cmdsChangeBaseHeight, box.get());
        m.AddToList(SFMarker::cmdsChangeBaseHeight, shelf.get());  // others stand on it
        m.AddToList(SFMarker::cmdsUpdateVertices, w.get());
        m.AddToList(SFMarker::cmdsUpdateVertices, n.get());
        m.AddToList(SFMarker::cmdsUpdateVertices, w.get());  // once however often it is queued
    });
    const QStringList order = {
        "vertices w", "vertices n", "base height shelf", "base height box", "remove light g", "rebuild light g",
        "undock from A d", "dock into B d", "reload lamp", "transform lamp", "transform box", "cgids lamp",
        "cgids box", "left cgids w", "right cgids w", "left material w", "right material w", "floor material n",
        "ceiling material n", "window light d", "wall materials d"};
    QStringList sent = order;
    sent.prepend("<group");
    sent.append("group>");
    EXPECT_EQ(flushes(), sent);
    EXPECT_EQ(settled(observer, int(order.size())), order);
    EXPECT_FALSE(GetSFMarkerData().hasPendingWork());

    // An action that queued nothing opens no group of its own.
    log.clear();
    action([](SFMarker&) {});
    EXPECT_EQ(flushes(), QStringList());
}

TEST_F(SFMarkerFlushTest, OnlyAFlushThrowsAwayTheLightingsWork)
{
    SceneNode* graph = scene->sceneNode();
    auto a = item("a");
    action([&](SFMarker& m) { m.AddToList(SFMarker::cmdsUpdateVertices, a.get()); });
    Permission* before = graph->RetainNewestPermission();
    ASSERT_NE(before, nullptr);

    // Actions whose updaters run but queue nothing for the scene (the pointer moving over the
    // window) leave a light-map run alone.
    for (int i = 0; i < 3; ++i) {
        AccessorDoc moved(&document, AccessorReason::MouseMoved, true);
        moved.MarkTrigger(UpdateMap::CURSOR);
    }
    EXPECT_FALSE(before->IsRevoked());
    Permission* still = graph->RetainNewestPermission();
    EXPECT_EQ(still, before);

    action([&](SFMarker& m) { m.AddToList(SFMarker::cmdsUpdateVertices, a.get()); });
    EXPECT_TRUE(before->IsRevoked());
    Permission* after = graph->RetainNewestPermission();
    EXPECT_NE(after, before);
    for (Permission* p : {before, still, after})
        if (p)
            p->Release();
}

TEST_F(SFMarkerFlushTest, AVanishingItemGetsOnlyTheEndOfItsUpdate)
{
    auto kept = item("kept"), gone = item("gone");
    action([&](SFMarker& m) {
        for (FlushItem* i : {kept.get(), gone.get()}) {
            m.AddToList(SFMarker::cmdsUpdateVertices, i);
            m.AddChangeCGIDs(i);
            m.AddToList(SFMarker::cmdsEndUpdateObjects, i);
        }
        m.AddVanishingItem(gone.get());  // its containers are being taken down in this action
    });
    // The update brackets end after the group, so what they held back applies first.
    EXPECT_EQ(flushes(), QStringList({"<group", "vertices kept", "cgids kept", "group>", "end update kept",
                                      "end update gone"}));
    EXPECT_EQ(settled(observer, 2), QStringList({"vertices kept", "cgids kept"}));
}

TEST_F(SFMarkerFlushTest, EditsWhileTheSceneIsFrozenArriveInOrderAfterTheThaw)
{
    auto a = item("a"), b = item("b"), c = item("c"), d = item("d");
    struct Case {
        const char* name;
        std::function<void()> hold, thaw;
        std::function<void(SFMarker&)> during;
    };
    bool suppressed = false;
    const Case cases[] = {
        {"frozen scene", [] { BuildingScene::setFrozen(true); }, [] { BuildingScene::setFrozen(false); }, [](SFMarker&) {}},
        {"suppressed marker", [&] { suppressed = true; }, [&] { suppressed = false; },
         [&](SFMarker& m) { m.setSuppress3DUpdates(suppressed); }},
    };
    int arrived = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        log.clear();
        k.hold();
        action([&](SFMarker& m) {
            k.during(m);
            m.AddToList(SFMarker::cmdsUpdateVertices, a.get());
            m.AddChangeCGIDs(b.get());
        });
        action([&](SFMarker& m) {
            k.during(m);
            m.AddToList(SFMarker::cmdsUpdateVertices, c.get());
        });
        EXPECT_EQ(flushes(), QStringList());
        EXPECT_EQ(quiet(observer).size(), arrived);  // nothing sent yet
        EXPECT_TRUE(GetSFMarkerData().hasPendingWork());

        k.thaw();
        action([&](SFMarker& m) {
            k.during(m);
            m.AddToList(SFMarker::cmdsUpdateVertices, d.get());
        });
        const QStringList order = {"vertices a", "vertices c", "vertices d", "cgids b"};
        EXPECT_EQ(flushes(), QStringList({"<group", "vertices a", "vertices c", "vertices d", "cgids b", "group>"}));
        arrived += int(order.size());
        EXPECT_EQ(settled(observer, arrived).mid(arrived - int(order.size())), order);
        EXPECT_FALSE(GetSFMarkerData().hasPendingWork());
    }
}

TEST_F(SFMarkerFlushTest, HeldEditsNeverReachAnotherDocumentsScene)
{
    auto a = item("a"), b = item("b");
    BuildingScene::setFrozen(true);
    action([&](SFMarker& m) { m.AddToList(SFMarker::cmdsUpdateVertices, a.get()); });
    BuildingScene::setFrozen(false);

    // The next action belongs to a document with another scene.
    other = makeScene(&otherObserver);
    document.scene_ = other.get();
    b->observer = otherObserver;
    fw::LogCapture capture;
    action([&](SFMarker& m) { m.AddToList(SFMarker::cmdsUpdateVertices, b.get()); });
    EXPECT_TRUE(capture.contains("held scene commands of another scene discarded"));
    EXPECT_EQ(settled(otherObserver, 1), QStringList({"vertices b"}));
    EXPECT_EQ(quiet(observer), QStringList());
}

TEST_F(SFMarkerFlushTest, WithoutASceneGraphTheListsAreDiscarded)
{
    auto a = item("a");
    document.scene_ = nullptr;
    action([&](SFMarker& m) { m.AddToList(SFMarker::cmdsUpdateVertices, a.get()); });
    EXPECT_FALSE(GetSFMarkerData().hasPendingWork());
    document.scene_ = scene.get();
    action([](SFMarker&) {});
    EXPECT_EQ(quiet(observer), QStringList());
}

TEST_F(SFMarkerFlushTest, APairMadeWithoutItsGapAndWallIsRefused)
{
    fw::LogCapture capture;
    fw::make<GapWallPair>()->init();
    EXPECT_TRUE(capture.contains("-[GapWallPair init] - invalid initializer! ('GapWallPair')"));
}
