/*
 * Builds the flat, its materials and its furniture, and runs a plan style's layers over it. SetUp
 * prepares the material table that the styles and floors draw on; buildFlat must run before
 * furnish, because the furniture is placed at coordinates inside the finished rooms. The drawing
 * helpers then push a render context, call the layers from bottom to top and pop it. Styles made
 * on the way are collected in made, so that TearDown can close them while the materials document
 * still exists.
 */
#include "RenderStyleFixture.h"
#include "Classes/Building/FloorRefs.h"
#include "PlanPicture.h"

#include "Classes/Building/FloorItemFactory.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/Model/Gap.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Graphics/AffineTransform.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Image.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

void RenderStyleFixture::SetUp()
{
    RoomPlanFixture::SetUp();
    // The material table comes from the application's template, the doors and windows from the
    // test's own library.
    const QString libraryModels = FilePathFolders::modelPath();
    // The model path points to the application's folder just while the table is read from it, and
    // goes back to the test library before a door or window is created. The old path is copied
    // first, since the second setter replaces the function that gave it.
    FilePathFolders::setModelPath([] { return fw::Bundle::mainBundle().resourcePath() + "/Models"; });
    FilePathFolders::setTexturePath([] { return fw::Bundle::mainBundle().resourcePath() + "/Models/Textures"; });
    materials = fw::make<PlanMaterialsDocument>(materialsFolder.path() + "/Plan.domovia");
    materials->setBuilding(building.get());
    materials->table()->initiallySyncWithFile();
    FilePathFolders::setModelPath([libraryModels] { return libraryModels; });
    building->properties()->setObject(configIDForRef("-130"), "mconfig_id_brickTexture");
    building->properties()->setObject(configIDForRef("-140"), "mconfig_id_brickstubTexture");
}

void RenderStyleFixture::TearDown()
{
    // Styles were initialised with the materials document, so they are closed and released before
    // it, and it goes before the base fixture takes down the building.
    for (auto& s : made)
        s->documentWillClose();
    made.clear();
    materials = nullptr;
    RoomPlanFixture::TearDown();
}

void RenderStyleFixture::buildFlat()
{
    std::vector<Wall*> w;
    {
        // The accessor's block ends before update() runs, so the rooms are searched for once the
        // whole edit is finished.
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        // Living, kitchen, bath along the top; a hall of two parts below.
        for (double x : {0.0, 400.0, 700.0})
            wall(a, {x, 0}, {x + (x == 0 ? 400.0 : 300.0), 0});
        wall(a, {0, 500}, {400, 500});
        wall(a, {400, 500}, {700, 500});
        wall(a, {700, 500}, {1000, 500});
        for (double x : {0.0, 400.0, 700.0, 1000.0})
            wall(a, {x, 0}, {x, 500});
        wall(a, {0, 500}, {0, 800});
        wall(a, {1000, 500}, {1000, 800});
        wall(a, {0, 800}, {500, 800});
        wall(a, {500, 800}, {1000, 800});
        virtualWall = wall(a, {500, 500}, {500, 800}, true);
    }
    update();
    // Walls are collected after the update, so the openings below are put on the walls as the
    // floor then holds them.
    for (const fw::Value& v : *floor->floorRefs().items)
        if (auto* x = dynamic_cast<Wall*>(v.toObject()))
            w.push_back(x);
    {
        // Doors from the hall into the rooms, windows in the outer walls.
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        // Both ends must match exactly and in the drawn direction: asking for (400, 0) to (0, 0)
        // finds nothing and returns null.
        auto onWall = [&](fw::Point from, fw::Point to) -> Wall* {
            for (Wall* x : w)
                if (x->originNodeOrigin() == from && x->destinationNodeOrigin() == to)
                    return x;
            return nullptr;
        };
        auto door = [&](Wall* on, fw::Point at) {
            doors.push_back(static_cast<Gap*>(FloorItemFactory::createDoor(at, true, nullptr, "Door", "Models:TestSwingDoor.xml",
                                                                           nullptr, on, a)));
        };
        auto window = [&](Wall* on, fw::Point at) {
            windows.push_back(static_cast<Gap*>(FloorItemFactory::createWindow(at, true, nullptr, "Window",
                                                                               "Models:TestWindow.xml", nullptr, on, a)));
        };
        // The order of these calls fixes the indices that tests use: windows[0] and windows[1]
        // share the living room's top wall, windows[2] is the kitchen's and windows[3] the hall's.
        door(onWall({0, 500}, {400, 500}), {200, 500});
        door(onWall({400, 500}, {700, 500}), {550, 500});
        door(onWall({700, 500}, {1000, 500}), {850, 500});
        window(onWall({0, 0}, {400, 0}), {120, 0});
        window(onWall({0, 0}, {400, 0}), {290, 0});
        window(onWall({400, 0}, {700, 0}), {550, 0});
        window(onWall({0, 800}, {500, 800}), {250, 800});
    }
    const struct { fw::Point at; const char* name; } names[] = {
        {{200, 250}, "Living room"}, {{550, 250}, "Kitchen"}, {{850, 250}, "Bath"}, {{250, 650}, "Hall"}};
    for (const auto& n : names)
        if (CeilingGroup* g = at(groups(), n.at))
            g->properties()->setObject(fw::Value(n.name), "name");
    // The hall is left out on purpose of contrast: it is the floor without a material that the
    // tiling test samples.
    const struct { fw::Point at; const char* ref; } floors[] = {{{200, 250}, "-60"}, {{550, 250}, "-62"}, {{850, 250}, "-61"}};
    for (const auto& f : floors)
        if (Ceiling* c = at(ceilings(), f.at))
            c->properties()->setObject(configIDForRef(f.ref), "mconfig_id_floorTexture");
}

Furniture* RenderStyleFixture::place(const QString& model, fw::Point centre, float rotation, Floor* on)
{
    // The model is read from the application's library and written under the same relative name
    // into the test's own, because "Models:" resolves to the latter after SetUp. A model that
    // can't be read gives null before anything is created.
    QFile source(fw::Bundle::mainBundle().resourcePath() + "/Models/" + model);
    if (!source.open(QIODevice::ReadOnly))
        return nullptr;
    gaps_test::Library::write(model, source.readAll().constData());
    AccessorFloor a(on ? on : floor, AccessorReason::EditCommand, true);
    auto* f = static_cast<Furniture*>(FloorItemFactory::createFurnitureWithIncompletePath(
        "Models:" + model, nullptr, QFileInfo(model).baseName(), centre, nullptr, false, false, nullptr, nullptr, a));
    if (!f)
        return nullptr;
    f->setCenter(centre);
    if (rotation != 0)
        f->setRotation(rotation);
    // Pieces are kept in the order they were placed, so after furnish() the sofa is furniture[0]
    // and the coffee table furniture[1].
    furniture.push_back(f);
    return f;
}

void RenderStyleFixture::furnish()
{
    place("Living/Sofa_3Seat.xml", {185, 287.5});
    place("Living/CoffeeTable.xml", {340, 290}, 90);
    place("Dining/DiningTable.xml", {550, 290}, 90);
    place("Bathroom/Bathtub.xml", {905, 42.5});
    place("Bathroom/Washbasin.xml", {745, 300}, 90);
}

void RenderStyleFixture::drawLayers(IPerspective& style, fw::Rect r, float zoom, float opacity, FloorView* view)
{
    AccessorDoc a(&document, AccessorReason::AdHocRead, false);
    a.zoomFactor = zoom;
    const fw::AffineTransform t;
    if (view)
        view->setZoomFactor(zoom);  // a pass to screen takes its zoom from the view
    // The outlines and handles go by the accessor's selection, while the item layers go by each
    // item's isSelected flag. A test that wants both sets both.
    for (GraphicsBaseObject* item : selection)
        a.newSelection->addObject(item);
    // The layers read zoom, floor, opacity and view from the pushed context, so each call has to
    // stand between this push and the pop at the end. Their order is the painting order: flaps lie
    // under the walls, door and window symbols over them, selected items over unselected ones and
    // highlights on top.
    style.pushRenderContext(a, floor, view, opacity);
    style.renderBgLayerBeneathItems(r, nullptr, false);
    style.renderCeilingItemsLayer(r, t);
    style.renderCeilingGroupItemsLayer(r, t);
    style.renderMDragCeilingItemsLayer(r, t);
    style.renderGapFlapsLayer(r);
    style.renderFurnitureFlapsLayer(r);
    style.renderWNCMetricsLayer(r);
    style.renderWNCItemsLayer(r, t);
    style.renderUnselectedGapItemsLayer(r);
    style.renderUnselectedFurnitureItemsLayer(r);
    style.renderSelectedGapItemsLayer(r);
    style.renderSelectedFurnitureItemsLayer(r);
    style.renderCameraRepShadowLayer(r);
    style.renderRoomLabelsLayer(r);
    style.renderMultiSelectionRepMetricsLayer(r);
    style.renderFurnitureMetricsLayer(r);
    style.renderWNCMetricsUnderCursorLayer(r);
    style.renderBgLayerOverItems(r, nullptr, false);
    style.renderSelectionLayer(r);
    style.renderCameraRepLayer(r);
    style.renderHighlightLayer(r);
    style.popRenderContext();
}

QImage RenderStyleFixture::drawImage(IPerspective& style, fw::Rect plan, float zoom, FloorView* view)
{
    return drawPlanPicture(plan, zoom, [&] { drawLayers(style, plan, zoom, 1, view); });
}

std::vector<RenderStyleFixture::NamedStyle> RenderStyleFixture::everyStyle()
{
    // makeStyle also stores each style in made, so the styles live until TearDown even when the
    // returned list is dropped.
    return {{"standard", makeStyle<StandardPerspective>(StandardPerspective::factoryPrefix())},
            {"cad", makeStyle<CADPerspective>(CADPerspective::factoryPrefix())},
            {"detail", makeStyle<DetailPerspective>(DetailPerspective::factoryPrefix())}};
}

void RenderStyleFixture::savePicture(const QImage& image, const QString& name)
{
    // Pictures land in a folder beside the test program, where they can be looked at after a run;
    // a later run overwrites them by name.
    const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath("renderstyles");
    QDir().mkpath(dir);
    image.save(QDir(dir).filePath(name));
}
