// Openings in the 3D scene: the marker's dock and undock requests, the model's place as a
// stencil in its wall's container, its transform, the reveal materials from the rooms beside
// the wall, and the window light (also one made before its configuration came).
#include "GapFixture.h"

#include "Classes/Building/Ceiling.h"
#include "Classes/Building/RoomMaps.h"
#include "Classes/Model/TemplateObjectSeams.h"
#include "Classes/Model/IDocumentScene.h"

#include "Platform/Core/Seam.h"

#include <map>

using namespace gaps_test;

namespace {
// The document's scene as the marker sees it: a graph to send to (never touched here, the scene
// side below records what is sent) and the brackets of a flush.
struct FlushedScene : fw::Object, IDocumentScene {
    SceneNode* sceneNode() override { return reinterpret_cast<SceneNode*>(&graph); }
    void onObjectDeleted(ObjectNode*) override {}
    void beginUpdateItems(const fw::Array&) override {}
    void endUpdateItems(const fw::Array&) override {}
    bool sceneFeedIsFrozen() override { return false; }
    void beginSceneFeed() override { ++feeds; }
    void endSceneFeed() override {}
    fw::Object* sceneObject() override { return this; }
    int graph = 0;
    int feeds = 0;
};

// The scene side, recording what it is asked to do.
struct RecordingScene : ITemplateObjectScene {
    std::vector<std::unique_ptr<int>> made;
    std::vector<std::pair<void*, void*>> stencils;  // (container, wall line container)
    std::vector<void*> underRoot, deleted;
    std::vector<std::array<float, 16>> transforms;
    std::map<QString, int> ints;
    struct Light {
        void* light;
        bool inScene;
    };
    std::vector<void*> lightsMade, lightsInserted;
    std::vector<Light> lightsDeleted;
    std::vector<std::array<float, 3>> lightArguments;

    void* fresh()
    {
        made.push_back(std::make_unique<int>(int(made.size())));
        return made.back().get();
    }
    void* updateContainer(void* container, XMLSelectable*, AccessorServices*) override { return container ? container : fresh(); }
    void deleteContainer(void* c, AccessorServices*) override { deleted.push_back(c); }
    void setTransform(void*, const float t[16], AccessorServices*) override
    {
        std::array<float, 16> a;
        std::copy(t, t + 16, a.begin());
        transforms.push_back(a);
    }
    void insertUnderRoot(void* c, AccessorServices*) override { underRoot.push_back(c); }
    void insertAsStencil(void* c, void* wall, AccessorServices*) override { stencils.emplace_back(c, wall); }
    void setIntProperty(void*, const QString& name, int value, AccessorServices*) override { ints[name] = value; }
    void setMaterial(void*, const QString&, const QString&, AccessorServices*) override {}
    void invalidateMeshOctrees(AccessorServices*) override {}
    void invalidateAllLighting(AccessorServices*) override {}
    void* makeWindowLight(int id, float w, float h, AccessorServices*) override
    {
        lightArguments.push_back({float(id), w, h});
        lightsMade.push_back(fresh());
        return lightsMade.back();
    }
    void insertWindowLight(void* l, AccessorServices*) override { lightsInserted.push_back(l); }
    struct Applied {
        void* light;
        fw::Object* wrap;
        bool inScene;
        size_t insertedBefore;  // how many lights were inserted when it was applied
    };
    std::vector<Applied> configsApplied;
    void applyWindowLightConfig(void* l, fw::Object* wrap, bool inScene, AccessorServices*) override
    {
        configsApplied.push_back({l, wrap, inScene, lightsInserted.size()});
    }
    void deleteWindowLight(void* l, bool inScene, AccessorServices*) override { lightsDeleted.push_back({l, inScene}); }
    int sunlightIntensityMode(AccessorServices*) override { return 2; }
};

struct NamedMaterials : ITemplateMaterials {
    QString configIDForRef(DocumentHandle*, const QString& ref) override { return ref == "-1" ? "none" : "ref " + ref; }
    std::optional<bool> isTransparent(DocumentHandle*, const QString&) override { return false; }
    QString brickConfigID(DocumentHandle*) override { return "brick"; }
};

struct GapSceneFeedTest : GapFixture {
    RecordingScene scene;
    NamedMaterials materials;
    fw::Seam<ITemplateObjectScene>::Scope sceneScope{&scene};
    fw::Seam<ITemplateMaterials>::Scope materialsScope{&materials};

    // The six reveal materials: back sides, top, bottom, front sides, top, bottom.
    static QStringList reveal(Gap* g)
    {
        QStringList out;
        for (const char* side : {"back", "front"})
            for (const char* face : {"sides", "top", "bottom"})
                out << g->stringForPropertyKey(QString("mconfig_id_*innerframe_%1_%2").arg(side, face));
        return out;
    }
    GapToDaylightMap* daylight()
    {
        return dynamic_cast<GapToDaylightMap*>(
            fw::Seam<ITemplateObjectFloors>::get().roomMap(floor, ITemplateObjectFloors::RoomMap::gapToDaylight));
    }
};
}  // namespace

TEST_F(GapSceneFeedTest, DockRequestsAreQueuedOnceAndCancelTheOppositeRequest)
{
    Wall* w1 = wall(node(0, 0), node(500, 0), 20);
    Wall* w2 = wall(node(0, 300), node(500, 300), 20);
    Door* d = door(w1, {200, 0});
    commit();
    SFMarker* m = marker();
    EXPECT_TRUE(m->list(SFMarker::cmdsDockModelToWalls).isEmpty());
    accessor->fullUpdateRequested = false;
    m->AddDockModelToWall(d, w1);
    EXPECT_TRUE(accessor->fullUpdateRequested);
    accessor->fullUpdateRequested = false;
    m->AddDockModelToWall(d, w1);
    EXPECT_FALSE(accessor->fullUpdateRequested);  // an equal pair is queued once
    EXPECT_EQ(m->list(SFMarker::cmdsDockModelToWalls).items().size(), 1u);
    m->AddDockModelToWall(d, w2);
    EXPECT_EQ(m->list(SFMarker::cmdsDockModelToWalls).items().size(), 2u);
    // Undocking from the first wall cancels docking into it.
    m->AddUndockModelFromWall(d, w1);
    ASSERT_EQ(m->list(SFMarker::cmdsDockModelToWalls).items().size(), 1u);
    auto* left = dynamic_cast<GapWallPair*>(m->list(SFMarker::cmdsDockModelToWalls).items()[0].get());
    ASSERT_TRUE(left);
    EXPECT_EQ(left->wall(), w2);
    EXPECT_EQ(m->list(SFMarker::cmdsUndockModelFromWalls).items().size(), 1u);
    m->AddDockModelToWall(d, w1);
    EXPECT_TRUE(m->list(SFMarker::cmdsUndockModelFromWalls).isEmpty());
}

TEST_F(GapSceneFeedTest, ARequestOfAVanishingGapIsDropped)
{
    Wall* w = wall(node(0, 0), node(500, 0), 20);
    Door* d = door(w, {200, 0});
    d->constructObjects3D(nullptr, services());
    commit();
    // The document has a scene while the marker flushes.
    auto documentScene = fw::make<FlushedScene>();
    document.scene_ = documentScene.get();
    marker()->AddDockModelToWall(d, w);
    marker()->AddVanishingItem(d);
    marker()->Validate();
    EXPECT_TRUE(scene.stencils.empty());
    EXPECT_TRUE(marker()->list(SFMarker::cmdsDockModelToWalls).isEmpty());
    // Without the vanishing the flush docks the model.
    marker()->AddDockModelToWall(d, w);
    marker()->Validate();
    document.scene_ = nullptr;
    EXPECT_EQ(documentScene->feeds, 2);  // each validation with work pending is one flush
    ASSERT_EQ(scene.stencils.size(), 1u);
    EXPECT_EQ(scene.stencils[0].first, d->rootContainer());
}

TEST_F(GapSceneFeedTest, TheModelIsAStencilOfItsWallOnceAndGoesBackUnderTheRootWhenFree)
{
    Wall* w = wall(node(0, 0), node(500, 0), 20);
    Door* d = door(w, {200, 0});
    d->constructObjects3D(nullptr, services());
    ASSERT_TRUE(d->rootContainer());
    EXPECT_EQ(scene.ints["lightMappingPriority"], 400);
    const size_t underRoot = scene.underRoot.size();  // made with the door, it went under the root
    d->sf_dockModelToWall(w, marker());
    ASSERT_EQ(scene.stencils.size(), 1u);
    EXPECT_EQ(scene.stencils[0].first, d->rootContainer());
    EXPECT_EQ(scene.stencils[0].second, w->lineContainer());
    EXPECT_EQ(d->wallSetBySF(), w);
    // The reloaded model and the docked one are placed.
    ASSERT_FALSE(scene.transforms.empty());
    EXPECT_EQ(scene.transforms.back(), d->makeTransform3D());
    const size_t placed = scene.transforms.size();
    // Docked twice to the same wall: nothing the second time.
    d->sf_dockModelToWall(w, marker());
    EXPECT_EQ(scene.stencils.size(), 1u);
    EXPECT_EQ(scene.transforms.size(), placed);
    d->sf_undockModelFromWall(w, marker());
    ASSERT_EQ(scene.underRoot.size(), underRoot + 1);
    EXPECT_EQ(scene.underRoot.back(), d->rootContainer());
    EXPECT_EQ(d->wallSetBySF(), nullptr);
    d->sf_undockModelFromWall(w, marker());
    EXPECT_EQ(scene.underRoot.size(), underRoot + 1);
}

TEST_F(GapSceneFeedTest, TheTransformPutsTheModelsCentreOnTheGap)
{
    Door* d = door(nullptr, {200, 100});
    ASSERT_TRUE(d);
    d->setOrigin(fw::Point(200, 100));
    d->setSize(fw::Size(90, 24));
    Transform3D t = Gap::makeTransform3DWithGap(d, 30);
    // The shipped models stand centred in x and z: their centre (0, y, 0) goes onto the origin.
    const Transform3D straight = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 200, 30, 100, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(t[i], straight[i], 1e-4) << i;
    d->setAngle(90);
    t = Gap::makeTransform3DWithGap(d, 0);
    // x axis (0, 0, 1), z axis (−1, 0, 0); the model's corner (45, y, 12) turns about the origin.
    const Transform3D turned = {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 200, 0, 100, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(t[i], turned[i], 1e-4) << i;
    EXPECT_NEAR(t[0] * 45 + t[8] * 12 + t[12], 188, 1e-4);
    EXPECT_NEAR(t[2] * 45 + t[10] * 12 + t[14], 145, 1e-4);
}

TEST_F(GapSceneFeedTest, TheRevealTakesTheMaterialsOfTheRoomsBesideTheWall)
{
    std::vector<Wall*> walls = room(400, 300);
    commit();
    Wall* w = walls[0];
    ASSERT_TRUE(w->hasLeftSideCeiling());
    ASSERT_FALSE(w->hasRightSideCeiling());  // an exterior wall: the room is at the back only
    auto* inside = dynamic_cast<Ceiling*>(w->leftSideCeiling(services()));
    ASSERT_TRUE(inside);
    inside->properties()->setObject(QString("parquet"), "mconfig_id_floorTexture");
    inside->properties()->setObject(QString("plaster"), "mconfig_id_ceilingTexture");
    w->properties()->setObject(QString("paint"), "mconfig_id_leftTexture");
    w->properties()->setObject(QString("render"), "mconfig_id_rightTexture");
    Door* d = door(w, {100, 0});
    Window* g = window(w, {300, 0});
    ASSERT_TRUE(d && g);
    d->constructObjects3D(nullptr, services());
    g->constructObjects3D(nullptr, services());
    // A door lower than the wall: its top faces are the sides'; it reaches the floor.
    d->sf_updateWallMaterials(marker());
    EXPECT_EQ(reveal(d), QStringList({"paint", "paint", "parquet", "brick", "brick", "none"}));
    // As high as the wall (the nodes are 250 high): the room's ceiling at the back, brick outside.
    d->setValueForKeyPath(fw::Value(250.0f), "properties.height");
    d->sf_updateWallMaterials(marker());
    EXPECT_EQ(reveal(d), QStringList({"paint", "plaster", "parquet", "brick", "brick", "none"}));
    // A window with its sill at 90 keeps the side material below.
    EXPECT_FLOAT_EQ(g->floatForPropertyKey("offset_unten"), 90);
    g->sf_updateWallMaterials(marker());
    EXPECT_EQ(reveal(g), QStringList({"paint", "paint", "paint", "brick", "brick", "brick"}));
    // Sill at 130 and 120 high: it reaches the top.
    g->setValueForKeyPath(fw::Value(130.0f), "properties.offset_unten");
    g->sf_updateWallMaterials(marker());
    EXPECT_EQ(reveal(g), QStringList({"paint", "plaster", "paint", "brick", "brick", "brick"}));
    // A free gap: all six the "-1" material.
    d->undockFromWall(services());
    d->sf_updateWallMaterials(marker());
    EXPECT_EQ(reveal(d), QStringList({"none", "none", "none", "none", "none", "none"}));
}

TEST_F(GapSceneFeedTest, AWindowLightMadeWithoutItsConfigurationNeverLeavesTheScene)
{
    std::vector<Wall*> walls = room(400, 300);
    commit();
    Window* g = window(walls[0], {200, 0});
    ASSERT_TRUE(g && daylight());
    g->constructObjects3D(nullptr, services());
    // No daylight direction: no light.
    g->sf_rebuildWindowLightSourceNode(marker());
    EXPECT_TRUE(scene.lightsMade.empty());
    daylight()->setDaylightDirection(3, g->unique());
    EXPECT_TRUE(g->isLightEmitter());
    // Without a light configuration the light is made but not put into the scene…
    ASSERT_FALSE(g->lightConfigWrap());
    g->sf_rebuildWindowLightSourceNode(marker());
    ASSERT_EQ(scene.lightsMade.size(), 1u);
    EXPECT_EQ(scene.lightArguments[0], (std::array<float, 3>{3, 120, 120}));
    EXPECT_TRUE(scene.lightsInserted.empty());
    // …so it is deleted without the scene being asked to remove it.
    g->sf_removeWindowLightSourceNode(marker());
    ASSERT_EQ(scene.lightsDeleted.size(), 1u);
    EXPECT_EQ(scene.lightsDeleted[0].light, scene.lightsMade[0]);
    EXPECT_FALSE(scene.lightsDeleted[0].inScene);
    EXPECT_FALSE(g->lightSourceNode());
    // A light made before its configuration came goes into the scene with the configuration.
    g->sf_rebuildWindowLightSourceNode(marker());
    EXPECT_TRUE(scene.configsApplied.empty());
    g->setLightConfigWrap(fw::make<fw::Object>().get());
    g->sf_updateWindowLight(marker());
    ASSERT_EQ(scene.lightsInserted.size(), 1u);
    EXPECT_EQ(scene.lightsInserted[0], scene.lightsMade[1]);
    // Its place and room come first, written at once, as it is not in the scene yet.
    ASSERT_EQ(scene.configsApplied.size(), 1u);
    EXPECT_EQ(scene.configsApplied[0].light, scene.lightsMade[1]);
    EXPECT_EQ(scene.configsApplied[0].wrap, g->lightConfigWrap());
    EXPECT_FALSE(scene.configsApplied[0].inScene);
    EXPECT_EQ(scene.configsApplied[0].insertedBefore, 0u);
    // A new configuration reaches the light in the scene through the scene.
    g->sf_updateWindowLight(marker());
    ASSERT_EQ(scene.configsApplied.size(), 2u);
    EXPECT_TRUE(scene.configsApplied[1].inScene);
    EXPECT_EQ(scene.lightsInserted.size(), 1u);
    g->sf_updateSunlightMode(marker());
    EXPECT_EQ(scene.ints["sunlightIntensityMode"], 2);
    // With the configuration a rebuilt light replaces it in the scene.
    g->sf_rebuildWindowLightSourceNode(marker());
    ASSERT_EQ(scene.lightsDeleted.size(), 2u);
    EXPECT_TRUE(scene.lightsDeleted[1].inScene);
    ASSERT_EQ(scene.lightsInserted.size(), 2u);
    EXPECT_EQ(scene.lightsInserted[1], scene.lightsMade[2]);
    ASSERT_EQ(scene.configsApplied.size(), 3u);
    EXPECT_EQ(scene.configsApplied[2].light, scene.lightsMade[2]);
    EXPECT_FALSE(scene.configsApplied[2].inScene);
    EXPECT_EQ(scene.configsApplied[2].insertedBefore, 1u);
    // Deconstructing the gap deletes its light from the scene.
    g->deconstructObjects3D(nullptr, services());
    ASSERT_EQ(scene.lightsDeleted.size(), 3u);
    EXPECT_EQ(scene.lightsDeleted[2].light, scene.lightsMade[2]);
    EXPECT_TRUE(scene.lightsDeleted[2].inScene);
}

TEST_F(GapSceneFeedTest, TheMarkersModelRequestsReachDoorsAndWindows)
{
    // A gap is a template object and a gap of the scene feed at once: the marker's requests for
    // template objects (transform, reload) must find it as one.
    Wall* w = wall(node(0, 0), node(500, 0), 20);
    Door* d = door(w, {150, 0});
    Window* win = window(w, {350, 0});
    ASSERT_TRUE(d && win);
    d->constructObjects3D(nullptr, services());
    win->constructObjects3D(nullptr, services());
    commit();
    auto documentScene = fw::make<FlushedScene>();
    document.scene_ = documentScene.get();
    fw::LogCapture log;
    const size_t transformsBefore = scene.transforms.size();
    marker()->AddToList(SFMarker::cmdsChange3DTransform, d);
    marker()->AddToList(SFMarker::cmdsChange3DTransform, win);
    marker()->Validate();
    document.scene_ = nullptr;
    EXPECT_EQ(scene.transforms.size(), transformsBefore + 2);
    EXPECT_EQ(log.count("operation not available"), 0) << log.lines().join('\n').toStdString();
}
