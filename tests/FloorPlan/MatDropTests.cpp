// Materials dropped from the material gallery onto the plan: a door's frame, a room's floor, a
// furniture part found by the scene's ray (previewed while hovering); a wall takes nothing; hidden
// slots take nothing; a piece deleted before the scene answers is left alone; drags that are not
// the gallery's are refused. (The test's items belong to no document with an undo facade; the
// undo step of a drop is shown in the running program, tests/Application/PlanMaterialDropTests.)
#include "GapToolFixture.h"
#include "PlanPicture.h"

#include "Classes/Base/PlanDragTypes.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/FloorPlan/MatDragAndDropManager.h"
#include "Classes/FloorPlan/PerspectiveTiling.h"
#include "Classes/FloorPlan/StandardStyle.h"

#include "Platform/Graphics/Image.h"

#include "Platform/UI/DragAndDrop.h"
#include "Platform/UI/Pasteboard.h"

using namespace gaptool_test;
using fw::Point;

namespace {
// The material gallery's cell as the drag's source.
struct MaterialCell : fw::Object, IMaterialDragSource {
    QString configID;
    QString draggedConfigID() override { return configID; }
};

// The scene as the manager sees it: one slot name for every ray over the piece; the queries are
// held until the test lets the worker answer.
struct TestMaterialHits : IPlanMaterialHits {
    std::optional<PlanMaterialHit> materialHitNow(IFloorViewDocument*, Selectable* item, const PlanMaterialRay& ray) override
    {
        rays.push_back(ray);
        if (!slot || item != over)
            return std::nullopt;
        return PlanMaterialHit{*slot, QString()};
    }
    bool postMaterialHitQuery(IFloorViewDocument*, Selectable* item, const PlanMaterialRay& ray,
                              std::function<void(std::optional<PlanMaterialHit>)> answer) override
    {
        rays.push_back(ray);
        std::optional<PlanMaterialHit> hit;
        if (slot && item == over)
            hit = PlanMaterialHit{*slot, QString()};
        pending.emplace_back([answer, hit] { answer(hit); });
        return true;
    }
    void answerAll()
    {
        auto all = std::move(pending);
        pending.clear();
        for (auto& a : all)
            a();
    }
    Selectable* over = nullptr;
    std::optional<QString> slot;
    std::vector<PlanMaterialRay> rays;
    std::vector<std::function<void()>> pending;
};

struct MatDrops : GapToolFixture {
    void SetUp() override
    {
        GapToolFixture::SetUp();
        makeStandardView();
        window->makeKeyAndOrderFront(nullptr);
        cell->configID = QStringLiteral("oak");
    }
    fw::Ref<fw::DraggingSession> dragTo(fw::Object* source, Point to)
    {
        auto pb = fw::Pasteboard::pasteboardWithUniqueName();
        pb->declareTypes({MatGalleryPboardType}, nullptr);
        pb->setString(QStringLiteral("oak"), MatGalleryPboardType);
        auto session = fw::DraggingSession::beginDraggingSession(pb.get(), source);
        // The first move enters the view, the second updates the hover.
        session->moveTo(window.get(), windowPoint(Point(to.x + 1, to.y)));
        session->moveTo(window.get(), windowPoint(to));
        return session;
    }
    MatDragAndDropManager& manager() { return *view->matDragAndDropManager(); }
    // A piece 100 × 60 at (150, 120) whose model has the slots "Seat" and ".inner".
    Furniture* chair()
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        auto mapping = fw::Dictionary::create({{"Seat", QString("white")}, {".inner", QString("white")}});
        auto* f = static_cast<Furniture*>(FloorItemFactory::createFurnitureWithIncompletePath(
            "Models:Cupboard.xml", nullptr, "Chair", Point(150, 120), mapping.get(), false, false, nullptr, nullptr, a));
        f->setSize(fw::Size(100, 60));
        return f;
    }
    Gap* door()
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        auto mapping = fw::Dictionary::create({{"frame", QString("white")}});
        return static_cast<Gap*>(
            FloorItemFactory::createDoor(Point(200, 0), true, nullptr, "Door", "Models:TestDoor.xml", mapping.get(), wallAt(0), a));
    }
    static QString value(GraphicsBaseObject* item, const char* key)
    {
        return item->properties()->objectForKey(QString::fromLatin1(key)).toString();
    }

    fw::Ref<MaterialCell> cell = fw::make<MaterialCell>();
    TestMaterialHits hits;
    fw::Seam<IPlanMaterialHits>::Scope hitsScope{&hits};
};
}  // namespace

TEST_F(MatDrops, AMaterialDroppedOnADoorGoesToItsFrame)
{
    Gap* d = door();
    d->setSize(fw::Size(90, 24));
    auto session = dragTo(cell.get(), Point(200, 0));
    EXPECT_EQ(session->operation(), unsigned(fw::DragOperationLink));
    EXPECT_EQ(manager().gap(), d);
    EXPECT_EQ(manager().materialNodeName(), QStringLiteral("frame"));
    ASSERT_TRUE(session->drop());
    EXPECT_EQ(value(d, "mconfig_id_frame"), QStringLiteral("oak"));
    EXPECT_EQ(manager().item(), nullptr);
}

TEST_F(MatDrops, AMaterialOnTheRoomsFloorGoesToItsFloorTextureAndOnAWallNowhere)
{
    Ceiling* room = nullptr;
    {
        AccessorFloor a(floor, AccessorReason::AdHocRead, false);
        ASSERT_GT(floor->getCeilings(a)->count(), 0);
        room = dynamic_cast<Ceiling*>(floor->getCeilings(a)->objectAtIndex(0).toObject());
    }
    ASSERT_TRUE(room);
    auto session = dragTo(cell.get(), Point(200, 150));
    EXPECT_EQ(manager().ceiling(), room);
    ASSERT_TRUE(session->drop());
    EXPECT_EQ(value(room, "mconfig_id_floorTexture"), QStringLiteral("oak"));

    // Outside the room, on the outer half of a wall: no item takes it.
    cell->configID = QStringLiteral("slate");
    auto onWall = dragTo(cell.get(), Point(200, -8));
    EXPECT_EQ(manager().item(), nullptr);
    EXPECT_FALSE(onWall->drop());
    EXPECT_EQ(value(room, "mconfig_id_floorTexture"), QStringLiteral("oak"));
}

TEST_F(MatDrops, AFurniturePartUnderThePointerIsPreviewedAndTakesTheMaterialWhenTheSceneAnswers)
{
    Furniture* f = chair();
    hits.over = f;
    hits.slot = QStringLiteral("Seat");
    auto session = dragTo(cell.get(), Point(200, 150));
    EXPECT_EQ(manager().furniture(), f);
    EXPECT_EQ(manager().materialNodeName(), QStringLiteral("Seat"));
    ASSERT_FALSE(hits.rays.empty());
    // Straight down from above the piece's top, at the pointer.
    EXPECT_EQ(hits.rays.back().x, 200);
    EXPECT_EQ(hits.rays.back().y, 150);
    EXPECT_GE(hits.rays.back().top, f->height());

    ASSERT_TRUE(session->drop());
    // Nothing is assigned until the scene answers.
    EXPECT_EQ(value(f, "mconfig_id_Seat"), QStringLiteral("white"));
    ASSERT_EQ(hits.pending.size(), 1u);
    hits.answerAll();
    EXPECT_EQ(value(f, "mconfig_id_Seat"), QStringLiteral("oak"));
}

TEST_F(MatDrops, AHiddenSlotShowsNoPreviewAndTakesNothing)
{
    Furniture* f = chair();
    hits.over = f;
    hits.slot = QStringLiteral(".inner");
    auto session = dragTo(cell.get(), Point(200, 150));
    EXPECT_EQ(manager().item(), f);
    EXPECT_EQ(manager().furniture(), nullptr);
    // Nothing there takes the material: the pointer says so and the drop is refused.
    EXPECT_EQ(session->operation(), unsigned(fw::DragOperationNone));
    EXPECT_FALSE(session->drop());
    hits.answerAll();
    EXPECT_EQ(value(f, "mconfig_id_.inner"), QStringLiteral("white"));
    EXPECT_FALSE(MatDragAndDropManager::materialNodeNameIsVisible(QStringLiteral("*glass")));
    EXPECT_TRUE(MatDragAndDropManager::materialNodeNameIsVisible(QString("")));
    EXPECT_FALSE(MatDragAndDropManager::materialNodeNameIsVisible(QString()));
}

TEST_F(MatDrops, APieceDeletedBeforeTheSceneAnswersIsLeftAlone)
{
    struct Case {
        const char* name;
        bool stillReferenced;  // something (an undo history) still holds the deleted piece
    };
    for (const Case& c : {Case{"deleted and released", false}, Case{"deleted, still referenced", true}}) {
        SCOPED_TRACE(c.name);
        fw::Ref<Furniture> f(chair());
        hits.over = f.get();
        hits.slot = QStringLiteral("Seat");
        auto session = dragTo(cell.get(), Point(200, 150));
        ASSERT_TRUE(session->drop());
        ASSERT_EQ(hits.pending.size(), 1u);
        {
            AccessorFloor a(floor, AccessorReason::EditCommand, true);
            FloorItemFactory::deleteFurniture(f.get(), a);
        }
        if (!c.stillReferenced)
            f = nullptr;  // the last reference goes
        hits.answerAll();
        if (f) {
            EXPECT_EQ(value(f.get(), "mconfig_id_Seat"), QStringLiteral("white"));
        }
        EXPECT_TRUE(itemsOf<Furniture>(false).empty());
    }
}

TEST_F(MatDrops, AHoveredItemDeletedDuringTheDragIsForgotten)
{
    Furniture* f = chair();
    hits.over = f;
    hits.slot = QStringLiteral("Seat");
    auto session = dragTo(cell.get(), Point(200, 150));
    ASSERT_EQ(manager().item(), f);
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        FloorItemFactory::deleteFurniture(f, a);
    }
    EXPECT_EQ(manager().item(), nullptr);
    EXPECT_EQ(manager().sketchImage(), nullptr);
}

TEST_F(MatDrops, ADragThatIsNotTheGallerysIsRefused)
{
    auto stranger = fw::make<fw::Object>();
    EXPECT_FALSE(manager().fvdAcceptsDraggingInfo(nullptr));
    auto session = dragTo(stranger.get(), Point(200, 150));
    EXPECT_NE(session->operation(), unsigned(fw::DragOperationLink));
    EXPECT_FALSE(session->drop());
    // A cell without a material is refused at the drop.
    auto empty = fw::make<MaterialCell>();
    auto none = dragTo(empty.get(), Point(200, 150));
    EXPECT_FALSE(none->drop());
}

namespace {
// The style's side of a material drag: the floors it tiles and with what, the openings it draws.
struct PreviewStyle : StandardPerspective {
    std::vector<std::pair<Ceiling*, QString>> tiled;
    std::vector<XMLSelectable*> symbols;
    void _fillCeiling(Ceiling* c, const QString& id, bool tiles) override
    {
        if (tiles)
            tiled.emplace_back(c, id);
        StandardPerspective::_fillCeiling(c, id, tiles);
    }
    void _fillXMLSelectable(XMLSelectable* item) override
    {
        symbols.push_back(item);
        StandardPerspective::_fillXMLSelectable(item);
    }
};

// Tiles nothing; notes the materials whose patterns are dropped.
struct PatternsDropped : IPlanMaterialTiles {
    void tileWall(IModelDocument*, Wall*, float, fw::View*, float, const fw::AffineTransform&) override {}
    void tileNode(IModelDocument*, Node*, float, fw::View*, float, const fw::AffineTransform&) override {}
    void tileCeiling(IModelDocument*, Ceiling*, float, const QString&, fw::View*, float, const fw::AffineTransform&) override {}
    void invalidateConfigID(IModelDocument*, const QString& id) override { dropped.push_back(id); }
    std::vector<QString> dropped;
};
}  // namespace

// While a material hovers over a room, the style draws the room's floor in it, whatever the style,
// and veils it; an opening under the drag is left to the drag's own preview; off screen, or once
// the drag has gone, everything is drawn as before.
TEST_F(MatDrops, TheStyleDrawsTheHoveredFloorInTheDraggedMaterialAndLeavesTheHoveredDoorToTheDrag)
{
    Gap* d = door();
    d->setSize(fw::Size(90, 24));
    PatternsDropped tiles;
    fw::Seam<IPlanMaterialTiles>::Scope tilesScope{&tiles};
    auto style = fw::make<PreviewStyle>();
    style->initWithDocument(&document, StandardPerspective::factoryPrefix(), true);
    const fw::Rect plan(-50, -50, 500, 400);
    // The layers the drag concerns, into a picture of the plan at zoom 1.
    const auto pass = [&](bool toScreen) {
        style->tiled.clear();
        style->symbols.clear();
        return drawPlanPicture(plan, 1, [&] {
            AccessorDoc a(&document, AccessorReason::AdHocRead, false);
            a.zoomFactor = 1;
            style->pushRenderContext(a, floor, toScreen ? view.get() : nullptr, 1);
            const fw::AffineTransform t;
            style->renderCeilingItemsLayer(plan, t);
            style->renderMDragCeilingItemsLayer(plan, t);
            style->renderUnselectedGapItemsLayer(plan);
            style->renderSelectedGapItemsLayer(plan);
            style->popRenderContext();
        });
    };
    const auto at = [&](const QImage& shot, Point p) { return QColor(shot.pixel(int(p.x - plan.origin.x), int(p.y - plan.origin.y))); };
    const Point inRoom(200, 150);
    const QImage before = pass(true);
    EXPECT_TRUE(style->tiled.empty());
    EXPECT_EQ(style->symbols, std::vector<XMLSelectable*>{d});

    auto session = dragTo(cell.get(), inRoom);
    ASSERT_NE(manager().ceiling(), nullptr);
    const QImage hovered = pass(true);
    ASSERT_EQ(style->tiled.size(), 1u) << "tiled though the standard style tiles nothing";
    EXPECT_EQ(style->tiled[0].first, manager().ceiling());
    EXPECT_EQ(style->tiled[0].second, QStringLiteral("oak"));
    const QColor veiled = at(hovered, inRoom), plain = at(before, inRoom);
    EXPECT_GT(veiled.blue() - veiled.red(), plain.blue() - plain.red() + 10) << "the highlight's blue over the room";
    EXPECT_EQ(style->symbols, std::vector<XMLSelectable*>{d});
    pass(false);
    EXPECT_TRUE(style->tiled.empty()) << "no drag preview off screen";

    session = dragTo(cell.get(), Point(200, 0));
    ASSERT_EQ(manager().gap(), d);
    pass(true);
    EXPECT_TRUE(style->symbols.empty()) << "the door under the drag is drawn by the drag";
    EXPECT_TRUE(style->tiled.empty());
    pass(false);
    EXPECT_EQ(style->symbols, std::vector<XMLSelectable*>{d});

    {
        AccessorFloor a(floor, AccessorReason::AdHocRead, false);
        manager().fvdDraggingExited(nullptr, a);
    }
    pass(true);
    EXPECT_EQ(style->symbols, std::vector<XMLSelectable*>{d});
    style->documentWillClose();
}

// The patterns a hovering material had made are dropped once another material is dragged or the
// drag ends.
TEST_F(MatDrops, ThePatternsOfADraggedMaterialGoWhenTheDragMovesOnToAnother)
{
    PatternsDropped tiles;
    fw::Seam<IPlanMaterialTiles>::Scope tilesScope{&tiles};
    auto session = dragTo(cell.get(), Point(200, 150));
    EXPECT_TRUE(tiles.dropped.empty());
    cell->configID = QStringLiteral("slate");
    session = dragTo(cell.get(), Point(200, 150));
    EXPECT_EQ(tiles.dropped, std::vector<QString>{QStringLiteral("oak")});
    ASSERT_TRUE(session->drop());
    EXPECT_EQ(tiles.dropped, (std::vector<QString>{QStringLiteral("oak"), QStringLiteral("slate")}));
}

// The door under the drag, drawn in the dragged material, casts the plan's shadow when the style
// shows shadows, as the door itself does; the shadow group is closed again after it.
TEST_F(MatDrops, TheDraggedOverDoorCastsThePlansShadowWhenTheStyleShowsShadows)
{
    Gap* d = door();
    d->setSize(fw::Size(90, 24));
    auto style = std::make_unique<RecPerspective>();
    RecPerspective* rec = style.get();
    fvDocument->setPerspective(std::move(style));
    auto session = dragTo(cell.get(), Point(200, 0));
    ASSERT_EQ(manager().gap(), d);
    const fw::Rect plan(100, -100, 200, 200);
    const auto draw = [&](bool shadows) {
        rec->shadows = shadows;
        return drawPlanPicture(plan, 1, [&] {
            AccessorDoc a(&document, AccessorReason::AdHocRead, false);
            manager().drawRect(plan, a);
        });
    };
    const auto marked = [&](const QImage& shot) {
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                n += QColor(shot.pixel(x, y)).lightness() < 250;
        return n;
    };
    const int plain = marked(draw(false)), shadowed = marked(draw(true));
    EXPECT_GT(plain, 500) << "the door in the material";
    EXPECT_GT(shadowed, plain + 200) << "and its shadow around it";
    EXPECT_EQ(view->inShadowLayers(), 0);
}

