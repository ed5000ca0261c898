// What the plan shows as a person works on it: warning bubbles where drawn walls cross or lie on top
// of each other and at a wall too short in an opened plan, the floor below drawn faintly under an
// upper storey, walls copied on one storey and pasted onto another, the hints of the door, window and
// stair tools while they are over the plan, a material from the gallery held over a room showing in
// its floor before the drop, and the toolbar's plan style pop-up changing how the plan is drawn.
#include "RoadFixture.h"
#include "RoadPlan.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Model/Node.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Inspector/VKMaterialGalleryWindow.h"
#include "Classes/Materials/Gallery/MaterialGallery.h"
#include "Classes/Materials/Gallery/MaterialGalleryController.h"
#include "Classes/Model/DoorWindow.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/Stair.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/UI/PopUpButton.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <QtWidgets/QMenu>

#include <cmath>

namespace planLook {

// How many walls a storey holds (the selected one when no unique is given).
int wallsOn(RoadDriver& d, MyDocument* doc, const QString& floorUnique = QString())
{
    return d.onMain([&] {
        AccessorDoc a(doc, AccessorReason::AdHocRead, false);
        Floor* f = floorUnique.isEmpty() ? doc->building()->selectedFloor() : doc->building()->floorForUnique(floorUnique);
        fw::Array* walls = f ? f->getWalls(a) : nullptr;
        return walls ? int(walls->count()) : -1;
    });
}

// A room drawn with the wall tool, its four walls on the selected floor.
bool roomDrawn(RoadDriver& d, MyDocument* doc, fw::Point topLeft, double w, double h)
{
    roadDrawRoom(d, doc, topLeft, w, h);
    return d.waitUntil([&] { return wallsOn(d, doc) == 4; });
}


QString selectedFloorUnique(RoadDriver& d, MyDocument* doc)
{
    return d.onMain([&] { return doc->building()->selectedFloor()->unique(); });
}

// The storey chosen by its item in the toolbar's floor pop-up.
bool chooseFloor(RoadDriver& d, MyDocument* doc, const QString& unique)
{
    const QPointer<QWidget> floors = roadToolbarWidget(d, doc, QStringLiteral("Floors"));
    const QString title = d.onMain([&] {
        Floor* f = doc->building()->floorForUnique(unique);
        return f ? f->levelDescriptionAndName() : QString();
    });
    if (!floors || title.isEmpty() || !d.choosePopUpItem(floors, title))
        return false;
    return d.waitUntil([&] { return selectedFloorUnique(d, doc) == unique; });
}

// The screen rectangle of a plan rectangle (cm).
QRect screenOf(RoadDriver& d, MyDocument* doc, fw::Point a, fw::Point b)
{
    return QRect(d.planPointToScreen(doc, a), d.planPointToScreen(doc, b)).normalized();
}


// How dark the darkest pixel of the rectangle is (0 white … 255 black).
int darkest(const QImage& image, const QRect& rect)
{
    int most = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            most = std::max(most, 255 - qGray(image.pixel(x, y)));
    return most;
}

// The warning bubbles' yellow: pixels clearly more red and green than blue.
int bubblePixels(const QImage& image, const QRect& rect)
{
    int n = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            n += qRed(c) - qBlue(c) > 50 && qGreen(c) - qBlue(c) > 40 ? 1 : 0;
        }
    return n;
}

// Doors, windows, stairs and furniture on the selected floor.
int itemCount(RoadDriver& d, MyDocument* doc)
{
    return d.onMain([&] {
        AccessorDoc a(doc, AccessorReason::AdHocRead, false);
        fw::Array* items = doc->building()->selectedFloor()->getItems(a);
        int n = 0;
        for (qint64 i = 0; items && i < items->count(); ++i) {
            fw::Object* item = items->objectAtIndex(i).toObject();
            n += dynamic_cast<Gap*>(item) || dynamic_cast<Stair*>(item) ? 1 : 0;
        }
        return n;
    });
}

// The share of the rectangle's pixels that are clearly bluish (blue above red by more than 12).
double bluishShare(const QImage& image, const QRect& rect)
{
    qint64 n = 0, all = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x, ++all)
            n += qBlue(image.pixel(x, y)) - qRed(image.pixel(x, y)) > 12 ? 1 : 0;
    return all ? double(n) / double(all) : 0;
}

}  // namespace planLook

class RoadPlanLook : public RoadTest {};

TEST_F(RoadPlanLook, WallsThatCrossOrLieOnTopOfEachOtherShowAWarningBubble)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        const fw::Point o = roadPlanOrigin(d, doc);
        const auto at = [&](double x, double y) { return fw::Point(o.x + x, o.y + y); };
        const QRect wallTool = roadToolButton(d, doc, QStringLiteral("WallTool"));
        const QRect plan = d.planAreaRect(doc);
        d.clickAt(wallTool.center());
        roadClickChain(d, doc, {at(0, 100), at(400, 100)});
        d.keyChord(QStringLiteral("Escape"));
        ASSERT_TRUE(d.waitUntil([&] { return planLook::wallsOn(d, doc) == 1; })) << "the first wall was not drawn";
        d.settle();
        EXPECT_EQ(planLook::bubblePixels(d.grabScreen(), plan), 0) << "a lone wall shows a warning";

        // A second wall straight across the first, no click on it: they cross without a junction.
        const QRect nearCrossing = planLook::screenOf(d, doc, at(150, -200), at(900, 150));
        d.clickAt(wallTool.center());
        roadClickChain(d, doc, {at(200, 0), at(200, 200)});
        d.keyChord(QStringLiteral("Escape"));
        ASSERT_TRUE(d.waitUntil([&] { return planLook::wallsOn(d, doc) == 2; })) << "the crossing wall was not drawn";
        const QImage crossing = d.waitForScreen([&](const QImage& s) { return planLook::bubblePixels(s, nearCrossing) > 200; });
        RoadDriver::saveShot(crossing, QStringLiteral("RoadPlanLook-crossing"));
        EXPECT_GT(planLook::bubblePixels(crossing, nearCrossing), 200) << "no bubble where the walls cross";

        // A chain that turns back along its own wall and ends on it: the two walls lie on top of
        // each other at the turn.
        const QRect nearFold = planLook::screenOf(d, doc, at(850, 200), at(1500, 430));
        EXPECT_EQ(planLook::bubblePixels(crossing, nearFold), 0);
        d.clickAt(wallTool.center());
        roadClickChain(d, doc, {at(600, 400), at(900, 400), at(700, 400)});
        d.keyChord(QStringLiteral("Escape"));
        ASSERT_TRUE(d.waitUntil([&] { return planLook::wallsOn(d, doc) >= 4; })) << "the folded chain was not drawn";
        const QImage folded = d.waitForScreen([&](const QImage& s) { return planLook::bubblePixels(s, nearFold) > 200; });
        RoadDriver::saveShot(folded, QStringLiteral("RoadPlanLook-fold-back"));
        EXPECT_GT(planLook::bubblePixels(folded, nearFold), 200) << "no bubble where the walls fold back";

        // Edit > Undo takes the crossing wall away, and its bubble with it.
        d.keyChord(QStringLiteral("Ctrl+Z"));
        d.keyChord(QStringLiteral("Ctrl+Z"));
        d.keyChord(QStringLiteral("Ctrl+Z"));
        ASSERT_TRUE(d.waitUntil([&] { return planLook::wallsOn(d, doc) == 1; })) << planLook::wallsOn(d, doc) << " walls after three undos";
        const QImage back = d.waitForScreen([&](const QImage& s) { return planLook::bubblePixels(s, plan) == 0; });
        RoadDriver::saveShot(back, QStringLiteral("RoadPlanLook-warnings-undone"));
        EXPECT_EQ(planLook::bubblePixels(back, plan), 0) << "a bubble stayed after its walls went";
    });
}

namespace planLook {
// A saved plan whose chain of walls holds one of 4 mm: the wall tool never makes one that short (a
// click that near lands on the node), a document from elsewhere may hold one.
bool saveShortWallPackage(const QString& path)
{
    fw::LogCapture quiet;  // a document without a window notes the 3D containers it lacks
    auto doc = fw::make<MyDocument>();
    doc->init();
    doc->documentDidLoad();
    {
        AccessorFloor accessor(doc->building()->selectedFloor(), AccessorReason::EditCommand, true);
        std::vector<Node*> nodes;
        for (const fw::Point p : {fw::Point(0, 0), fw::Point(300, 0), fw::Point(300.4, 0), fw::Point(300.4, 250)})
            nodes.push_back(static_cast<Node*>(FloorItemFactory::createNode(p, nullptr, 250, false, accessor)));
        for (size_t i = 0; i + 1 < nodes.size(); ++i)
            FloorItemFactory::createWall(nodes[i], nodes[i + 1], nullptr, false, accessor);
    }
    const bool ok = doc->saveToURL(path);
    doc->close();
    fw::RunLoop::main().runDue();
    return ok;
}
}  // namespace planLook

TEST_F(RoadPlanLook, AnOpenedPlanWithAWallTooShortShowsItsBubble)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = QDir(folder.path()).filePath(QStringLiteral("Short wall.domovia"));
    ASSERT_TRUE(planLook::saveShortWallPackage(path)) << "the plan did not save";
    launch({path});
    drive([&](RoadDriver& d) {
        ASSERT_TRUE(d.waitUntil([&] { return documentCount() == 1; })) << "the plan did not open";
        MyDocument* doc = document(0);
        ASSERT_TRUE(d.waitForWindow(documentWindow(doc))) << "its window did not show";
        ASSERT_EQ(planLook::wallsOn(d, doc), 3);
        const QRect plan = d.planAreaRect(doc);
        const QImage shot = d.waitForScreen([&](const QImage& s) { return planLook::bubblePixels(s, plan) > 200; });
        RoadDriver::saveShot(shot, QStringLiteral("RoadPlanLook-too-short"));
        EXPECT_GT(planLook::bubblePixels(shot, plan), 200) << "no bubble at the wall of 4 mm";
        // The bubble stands at the short wall, not elsewhere.
        const QPoint at = d.planPointToScreen(doc, fw::Point(300, 0));
        const QRect near(at - QPoint(40, 120), QSize(500, 160));
        EXPECT_GT(planLook::bubblePixels(shot, near), 200) << "the bubble is not by the short wall";
    });
}

TEST_F(RoadPlanLook, TheFloorBelowShowsFaintlyAndWallsCopiedThereArePastedOntoTheUpperFloor)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        const fw::Point o = roadPlanOrigin(d, doc);
        const QString ground = planLook::selectedFloorUnique(d, doc);
        // An empty storey above the empty ground floor.
        const QPointer<QWidget> floors = roadToolbarWidget(d, doc, QStringLiteral("Floors"));
        ASSERT_NE(floors, nullptr) << "no floor pop-up on the toolbar";
        ASSERT_TRUE(d.choosePopUpItem(floors, QStringLiteral("Duplicate Current Floor")));
        ASSERT_TRUE(d.waitUntil([&] { return roadFloorUniques(d, doc).size() == 2; })) << "no second storey";
        const QString upper = roadFloorUniques(d, doc).value(1);
        ASSERT_NE(upper, ground);
        ASSERT_TRUE(planLook::chooseFloor(d, doc, upper)) << "the upper storey could not be chosen";
        const QRect topWall = planLook::screenOf(d, doc, fw::Point(o.x + 100, o.y - 30), fw::Point(o.x + 300, o.y + 30));
        const QImage upperEmpty = d.grabScreen();

        // The room drawn on the ground floor.
        ASSERT_TRUE(planLook::chooseFloor(d, doc, ground)) << "the ground floor could not be chosen";
        roadDrawRoom(d, doc, o, 400, 300);
        ASSERT_TRUE(d.waitUntil([&] { return planLook::wallsOn(d, doc, ground) == 4; })) << "the room was not drawn";
        const QImage groundShot = d.waitForScreen([&](const QImage& s) { return planLook::darkest(s, topWall) > 150; });
        RoadDriver::saveShot(groundShot, QStringLiteral("RoadPlanLook-ground"));
        const int groundInk = planLook::darkest(groundShot, topWall);

        // The upper storey: the ground's walls drawn faintly, lighter than on their own floor.
        ASSERT_TRUE(planLook::chooseFloor(d, doc, upper));
        const QImage faint = d.waitForScreen([&](const QImage& s) { return planLook::darkest(s, topWall) > planLook::darkest(upperEmpty, topWall) + 20; });
        RoadDriver::saveShot(faint, QStringLiteral("RoadPlanLook-floor-below"));
        const int faintInk = planLook::darkest(faint, topWall);
        EXPECT_GT(faintInk, planLook::darkest(upperEmpty, topWall) + 20) << "the upper floor does not show the walls below";
        EXPECT_LT(faintInk, groundInk - 40) << "the walls below are not drawn faintly";
        EXPECT_EQ(planLook::wallsOn(d, doc, upper), 0);

        // Copied on the ground floor, pasted onto the upper one: drawn there at full strength.
        ASSERT_TRUE(planLook::chooseFloor(d, doc, ground));
        d.clickAt(d.planPointToScreen(doc, fw::Point(o.x + 200, o.y + 150)));
        d.keyChord(QStringLiteral("Ctrl+A"));
        ASSERT_TRUE(d.waitUntil([&] { return roadSelectionCount(d, doc) >= 4; })) << "Ctrl+A selected nothing";
        ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("Edit"), QStringLiteral("Copy")));
        ASSERT_TRUE(planLook::chooseFloor(d, doc, upper));
        ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("Edit"), QStringLiteral("Paste")));
        ASSERT_TRUE(d.waitUntil([&] { return planLook::wallsOn(d, doc, upper) == 4; }))
            << planLook::wallsOn(d, doc, upper) << " walls on the upper floor after the paste";
        // Where the pasted walls lie, drawn at full strength (the pasted room is selected).
        const QRect pastedAt = d.onMain([&] {
            QRect all;
            for (const fw::Rect& b : roadWallBands(d, doc))
                all |= planLook::screenOf(d, doc, b.origin, fw::Point(b.origin.x + b.size.width, b.origin.y + b.size.height));
            return all;
        });
        const QImage pasted = d.waitForScreen([&](const QImage& s) { return planLook::darkest(s, pastedAt) > faintInk + 40; });
        RoadDriver::saveShot(pasted, QStringLiteral("RoadPlanLook-pasted-upstairs"));
        EXPECT_GT(planLook::darkest(pasted, pastedAt), faintInk + 40) << "the pasted walls are not drawn on the upper floor";
        EXPECT_EQ(planLook::wallsOn(d, doc, ground), 4) << "the ground floor lost its walls";
    });
}

TEST_F(RoadPlanLook, TheDoorWindowAndStairToolsShowAHintOverThePlanBeforeTheClick)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        const fw::Point o = roadPlanOrigin(d, doc);
        ASSERT_TRUE(planLook::roomDrawn(d, doc, o, 500, 400)) << "the room was not drawn";
        struct Step {
            const char* tool;
            fw::Point over;
        };
        const Step steps[] = {
            {"DoorTool", fw::Point(o.x + 250, o.y)},
            {"WindowTool", fw::Point(o.x + 500, o.y + 200)},
            {"StairTool", fw::Point(o.x + 250, o.y + 200)},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.tool);
            const QRect button = roadToolButton(d, doc, QString::fromLatin1(step.tool));
            ASSERT_FALSE(button.isEmpty());
            d.clickAt(button.center());
            const QPoint p = d.planPointToScreen(doc, step.over);
            const QRect around(p - QPoint(80, 80), QSize(161, 161));
            const QImage before = d.grab(around);
            d.moveTo(p + QPoint(4, 4));
            d.moveTo(p);
            const QImage hint = d.waitForScreen([&](const QImage& s) { return roadpixels::changedShare(s.copy(around), before) > 0.02; });
            RoadDriver::saveShot(hint.copy(around), QStringLiteral("RoadPlanLook-hint-%1").arg(QString::fromLatin1(step.tool)));
            EXPECT_GT(roadpixels::changedShare(hint.copy(around), before), 0.02) << "no hint under the pointer";
            // Only a hint: nothing was put in the plan, and with the pointer away it goes from there.
            EXPECT_EQ(planLook::itemCount(d, doc), 0) << "the hint made an item";
            const QPoint away = d.planPointToScreen(doc, fw::Point(o.x + 1000, o.y + 600));
            for (int i = 1; i <= 6; ++i)
                d.moveTo(p + (away - p) * i / 6);
            const QImage gone = d.waitForScreen([&](const QImage& s) { return roadpixels::changedShare(s.copy(around), before) < 0.005; });
            RoadDriver::saveShot(gone.copy(around), QStringLiteral("RoadPlanLook-hint-%1-away").arg(QString::fromLatin1(step.tool)));
            EXPECT_LT(roadpixels::changedShare(gone.copy(around), before), 0.005) << "the hint stayed after the pointer went away";
        }
    });
}

TEST_F(RoadPlanLook, TheToolbarsPlanStylePopUpChangesHowThePlanIsDrawn)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        const fw::Point o = roadPlanOrigin(d, doc);
        ASSERT_TRUE(planLook::roomDrawn(d, doc, o, 400, 300)) << "the room was not drawn";
        // A window in the right wall: the styles fill its symbol each in their own way.
        d.clickAt(roadToolButton(d, doc, QStringLiteral("WindowTool")).center());
        const QPoint windowAt = d.planPointToScreen(doc, fw::Point(o.x + 400, o.y + 150));
        d.moveTo(windowAt + QPoint(4, 4));
        d.moveTo(windowAt);
        d.clickAt(windowAt);
        ASSERT_TRUE(d.waitUntil([&] { return planLook::itemCount(d, doc) == 1; })) << "no window";
        const QRect glass = d.onMain([&] {
            AccessorDoc a(doc, AccessorReason::AdHocRead, false);
            fw::Array* items = doc->building()->selectedFloor()->getItems(a);
            for (qint64 i = 0; items && i < items->count(); ++i)
                if (auto* w = dynamic_cast<Window*>(items->objectAtIndex(i).toObject())) {
                    const fw::Rect b = w->closeBounds();
                    return planLook::screenOf(d, doc, b.origin, fw::Point(b.origin.x + b.size.width, b.origin.y + b.size.height));
                }
            return QRect();
        });
        ASSERT_FALSE(glass.isEmpty()) << "the window has no bounds";
        d.clickAt(roadToolButton(d, doc, QStringLiteral("DragTool")).center());
        d.clickAt(d.planPointToScreen(doc, fw::Point(o.x + 800, o.y + 500)));
        ASSERT_TRUE(d.waitUntil([&] { return roadSelectionCount(d, doc) == 0; }));
        const QPointer<QWidget> style = roadToolbarWidget(d, doc, QStringLiteral("Plan Style"));
        ASSERT_NE(style, nullptr) << "no plan style pop-up on the toolbar";
        EXPECT_EQ(d.popUpTitle(style), QStringLiteral("Standard"));
        const QRect room = planLook::screenOf(d, doc, fw::Point(o.x - 40, o.y - 40), fw::Point(o.x + 440, o.y + 340));
        const QRect floor = planLook::screenOf(d, doc, fw::Point(o.x + 40, o.y + 60), fw::Point(o.x + 360, o.y + 260));
        d.settle();
        const QImage standard = d.grabScreen();
        RoadDriver::saveShot(standard.copy(room), QStringLiteral("RoadPlanLook-style-standard"));
        EXPECT_GT(planLook::bluishShare(standard, glass), 0.2) << "the standard style draws no blue glass";

        // The technical drawing: the window in greys, the rest as the standard style draws it.
        ASSERT_TRUE(d.choosePopUpItem(style, QStringLiteral("Technical drawing")));
        const QImage cad = d.waitForScreen([&](const QImage& s) { return planLook::bluishShare(s, glass) < 0.02; });
        RoadDriver::saveShot(cad.copy(room), QStringLiteral("RoadPlanLook-style-cad"));
        EXPECT_LT(planLook::bluishShare(cad, glass), 0.02) << "the technical drawing keeps the blue glass";
        EXPECT_EQ(d.popUpTitle(style), QStringLiteral("Technical drawing"));

        // The materials: the room's floor drawn in its material, not the plain fill.
        ASSERT_TRUE(d.choosePopUpItem(style, QStringLiteral("Materials")));
        const QImage detail = d.waitForScreen([&](const QImage& s) { return roadpixels::changedShare(s.copy(floor), cad.copy(floor)) > 0.3; });
        RoadDriver::saveShot(detail.copy(room), QStringLiteral("RoadPlanLook-style-materials"));
        EXPECT_GT(roadpixels::changedShare(detail.copy(floor), cad.copy(floor)), 0.3) << "the room's floor looks as before";

        // Standard again: the picture it began with.
        ASSERT_TRUE(d.choosePopUpItem(style, QStringLiteral("Standard")));
        const QImage again = d.waitForScreen([&](const QImage& s) { return roadpixels::changedShare(s.copy(room), standard.copy(room)) < 0.01; });
        EXPECT_LT(roadpixels::changedShare(again.copy(room), standard.copy(room)), 0.01) << "the standard style looks otherwise now";
        EXPECT_EQ(d.onMain([&] { return doc->building() != nullptr && planLook::itemCount(d, doc) == 1; }), true);
    });
}

TEST_F(RoadPlanLook, AFloorMaterialHeldOverARoomShowsInItsFloorBeforeTheDrop)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        const fw::Point o = roadPlanOrigin(d, doc);
        ASSERT_TRUE(planLook::roomDrawn(d, doc, o, 400, 300)) << "the room was not drawn";
        ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("Building"), QStringLiteral("Material Gallery…")));
        ASSERT_TRUE(d.waitUntil([&] {
            VKPanelFacade* f = VKPanelFacade::existingForDocument(doc);
            return f && f->isOpen();
        })) << "no gallery opened";
        VKPanelFacade* f = d.onMain([&] { return VKPanelFacade::existingForDocument(doc); });
        const QPointer<QWidget> popUp =
            d.onMain([&] { return QPointer<QWidget>(f->materialGalleryController()->popupButton()->widget()); });
        ASSERT_TRUE(d.choosePopUpItem(popUp, QStringLiteral("Floors")));
        ASSERT_TRUE(d.waitUntil([&] { return f->materialGalleryController()->selectedCategory() == QStringLiteral("Floors"); }));
        MaterialItem* cell = d.onMain([&]() -> MaterialItem* {
            const std::vector<MaterialItem*> cells = f->materialGallery()->materialItems();
            if (cells.empty())
                return nullptr;
            f->materialGallery()->scrollToRevealItem(cells.back());
            return cells.back();
        });
        ASSERT_NE(cell, nullptr);
        const QRect cellAt = d.screenRect(cell);
        const QRect inRoom = planLook::screenOf(d, doc, fw::Point(o.x + 40, o.y + 40), fw::Point(o.x + 360, o.y + 260));
        d.settle();
        const QImage plain = d.grab(inRoom);
        const QPoint target = d.planPointToScreen(doc, fw::Point(o.x + 200, o.y + 150));
        Ceiling* room = d.onMain([&]() -> Ceiling* {
            AccessorDoc read(doc, AccessorReason::AdHocRead, false);
            fw::Array* ceilings = doc->building()->selectedFloor()->getCeilings(read);
            return ceilings && ceilings->count() ? dynamic_cast<Ceiling*>(ceilings->values().front().toObject()) : nullptr;
        });
        ASSERT_NE(room, nullptr) << "no room was found";
        const auto floorOf = [&] { return d.onMain([&] { return room->floorConfigID(); }); };
        const QString before = floorOf();
        const QString chosen = d.onMain([&] { return cell->configID(); });
        ASSERT_NE(chosen, before) << "the room has the last floor already";
        d.moveTo(cellAt.center());
        d.press();
        for (int i = 1; i <= 16; ++i)
            d.moveTo(cellAt.center() + (target - cellAt.center()) * i / 16);
        const QImage held = d.waitForScreen([&](const QImage& s) { return roadpixels::changedShare(s.copy(inRoom), plain) > 0.2; });
        RoadDriver::saveShot(held, QStringLiteral("RoadPlanLook-material-held"));
        EXPECT_GT(roadpixels::changedShare(held.copy(inRoom), plain), 0.2) << "the room does not show the material held over it";
        // Only shown: the room keeps its floor until the drop.
        EXPECT_EQ(floorOf(), before) << "holding the material over the room changed its floor";
        // Moved off the room, it shows the room's own floor again.
        const QRect planArea = d.planAreaRect(doc);
        const QPoint beside(planArea.left() + 40, planArea.bottom() - 40);
        for (int i = 1; i <= 8; ++i)
            d.moveTo(target + (beside - target) * i / 8);
        const QImage away = d.waitForScreen([&](const QImage& s) { return roadpixels::changedShare(s.copy(inRoom), plain) < 0.02; });
        EXPECT_LT(roadpixels::changedShare(away.copy(inRoom), plain), 0.02) << "the room still shows the material after the pointer left it";
        // Back over the room and dropped: the floor takes it, as the preview showed.
        for (int i = 1; i <= 8; ++i)
            d.moveTo(beside + (target - beside) * i / 8);
        d.release();
        ASSERT_TRUE(d.waitUntil([&] { return floorOf() == chosen; })) << "the drop left the floor " << before.toStdString();
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadPlanLook-material-dropped"));
        d.keyChord(QStringLiteral("Ctrl+Z"));
        EXPECT_TRUE(d.waitUntil([&] { return floorOf() == before; })) << "undo left " << chosen.toStdString();
    });
}
