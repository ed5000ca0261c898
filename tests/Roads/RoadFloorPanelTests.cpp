// A storey added from the toolbar, then Building > Floor Properties by the menu: the new storey's
// wall height typed into its field, the level moved down by the list's context menu, OK; the
// building has the storeys in their new order and height, and Edit > Undo takes both back. And a
// storey's wall height typed in the sheet raises its own walls in the preview before anything is
// applied; Cancel leaves the building as it was. And three storeys stand stacked in the preview,
// where a click on the lowest selects the ground level. And a stair's flight in the preview climbs
// to a wall height typed in the sheet.
#include "RoadFixture.h"
#include "RoadPlan.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Panels/Floor/EditingFloorStub.h"
#include "Classes/Panels/Floor/FPCopyPreview.h"
#include "Classes/Panels/Floor/FPLevelDisplay.h"
#include "Classes/Panels/Floor/FPLevelRow.h"
#include "Classes/Panels/Floor/FPLList.h"
#include "Classes/Panels/Floor/FloorPropertiesController.h"
#include "Classes/Application/FloorPropertiesPanelSupport.h"
#include "Classes/3D/Containers/AssemblyContainer.h"
#include "Classes/3D/Containers/SelectableContainer.h"
#include "Classes/3D/Containers/StairContainer.h"
#include "Classes/Model/Stair.h"
#include "Classes/Model/Wall.h"
#include "Classes/Panels/Floor/EditingFloorStub.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

#include <algorithm>

class RoadFloorPanel : public RoadTest {
protected:
    QStringList floorUniques(RoadDriver& d, MyDocument* doc) { return roadFloorUniques(d, doc); }
    float heightOf(RoadDriver& d, MyDocument* doc, const QString& unique)
    {
        return d.onMain([&] {
            Floor* f = doc->building()->floorForUnique(unique);
            return f ? f->defaultWallHeight() : -1.0f;
        });
    }
    // A room drawn, then its storey duplicated from the toolbar's floor pop-up up to the count.
    void roomOnStoreys(RoadDriver& d, MyDocument* doc, int storeys)
    {
        roadDrawRoom(d, doc, roadPlanOrigin(d, doc), 400, 300);
        const QPointer<QWidget> floors = roadToolbarWidget(d, doc, QStringLiteral("Floors"));
        ASSERT_NE(floors, nullptr) << "no floor pop-up on the toolbar";
        for (int count = 2; count <= storeys; ++count) {
            ASSERT_TRUE(d.choosePopUpItem(floors, QStringLiteral("Duplicate Current Floor")));
            ASSERT_TRUE(d.waitUntil([&] { return floorUniques(d, doc).size() == qsizetype(count); }));
        }
    }
    // The sheet's text fields from the top: the selected level's wall height comes first.
    // The first field below the title (the titles are read-only fields).
    QRect fieldUnder(RoadDriver& d, QWidget* sheet, const QString& title)
    {
        return d.onMain([&] {
            int top = -1;
            for (QLineEdit* e : sheet->findChildren<QLineEdit*>())
                if (e->isVisible() && e->isReadOnly() && e->text() == title)
                    top = e->mapToGlobal(QPoint()).y();
            std::vector<QLineEdit*> fields;
            for (QLineEdit* e : sheet->findChildren<QLineEdit*>())
                if (top >= 0 && e->isVisible() && !e->isReadOnly() && e->mapToGlobal(QPoint()).y() > top)
                    fields.push_back(e);
            std::sort(fields.begin(), fields.end(), [](QLineEdit* a, QLineEdit* b) {
                return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y();
            });
            return fields.empty() ? QRect() : QRect(fields.front()->mapToGlobal(QPoint()), fields.front()->size());
        });
    }
    // A wall height (cm) typed into the open row's field, as metres.
    void typeWallHeight(RoadDriver& d, QWidget* sheet, float height)
    {
        const QRect field = fieldUnder(d, sheet, QStringLiteral("Wall Height"));
        ASSERT_FALSE(field.isEmpty()) << "no wall height field in the open row";
        d.doubleClickAt(field.center());
        d.keyChord(QStringLiteral("Ctrl+A"));
        d.typeText(QString::number(height / 100.0, 'f', 2));
        d.keyChord(QStringLiteral("Tab"));
    }
    void cancelSheet(RoadDriver& d, QWidget* sheet)
    {
        const QRect cancel = d.dialogButton(sheet, QStringLiteral("Cancel"));
        ASSERT_FALSE(cancel.isEmpty());
        d.clickAt(cancel.center());
        ASSERT_TRUE(d.waitUntil([&] { return d.visibleDialog() == nullptr; }, 30)) << "the sheet stayed";
    }
};

TEST_F(RoadFloorPanel, AStoreyRaisedAndMovedInTheSheetIsUndoneByTheEditMenu)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        ASSERT_NO_FATAL_FAILURE(roomOnStoreys(d, doc, 2));
        const QStringList before = floorUniques(d, doc);
        const QString added = before.at(1);
        const float was = heightOf(d, doc, added);

        ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("Building"), QStringLiteral("Floor Properties…")));
        QWidget* sheet = d.waitForDialog(30);
        ASSERT_NE(sheet, nullptr) << "no sheet came up";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadFloorPanel-open"));

        // The new storey is the selected level: its wall height typed in metres.
        const QRect field = fieldUnder(d, sheet, QStringLiteral("Wall Height"));
        ASSERT_FALSE(field.isEmpty()) << "no wall height field in the open row";
        d.doubleClickAt(field.center());
        d.keyChord(QStringLiteral("Ctrl+A"));
        d.typeText(QStringLiteral("3.1"));
        d.keyChord(QStringLiteral("Tab"));

        // The ground level's row (closed, below the open one) moves above it by its context menu.
        fw::View* listView = d.onMain([&]() -> fw::View* {
            FloorPropertiesController* panel = FloorPropertiesController::openPanelOf(floorPanelDocumentOf(doc));
            return panel ? panel->levelList() : nullptr;
        });
        const QRect list = listView ? d.screenRect(listView) : QRect();
        ASSERT_FALSE(list.isEmpty()) << "no level list";
        const int groundRowY = int(FPLevelRow::ExpandedHeight + FPLevelRow::CollapsedHeight / 2);
        d.clickAt(QPoint(list.x() + 120, list.y() + groundRowY), Qt::RightButton);
        ASSERT_TRUE(d.waitUntil([&] { return d.openPopupMenu() != nullptr; }, 15)) << "no context menu";
        QMenu* menu = d.openPopupMenu();
        d.clickAt(d.menuItemRect(menu, QStringLiteral("Move Up")).center());
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadFloorPanel-moved"));

        const QRect ok = d.dialogButton(sheet, QStringLiteral("OK"));
        ASSERT_FALSE(ok.isEmpty());
        d.clickAt(ok.center());
        ASSERT_TRUE(d.waitUntil([&] { return d.visibleDialog() == nullptr; }, 30)) << "the sheet stayed";
        ASSERT_TRUE(d.waitUntil([&] { return floorUniques(d, doc) == QStringList({added, before.at(0)}); }, 30))
            << "the storeys are not in their new order";
        EXPECT_FLOAT_EQ(heightOf(d, doc, added), 310);
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadFloorPanel-applied"));

        // Edit > Undo takes the sheet's one step back.
        QMenu* edit = d.openMenu(QStringLiteral("Edit"));
        ASSERT_NE(edit, nullptr);
        QString undo;
        for (const QString& t : d.menuItemTitles(edit))
            if (t.startsWith(QStringLiteral("Undo")))
                undo = t;
        EXPECT_EQ(undo, QStringLiteral("Undo Change Floors"));
        d.clickAt(d.menuItemRect(edit, undo).center());
        EXPECT_TRUE(d.waitUntil([&] { return floorUniques(d, doc) == before; }, 30));
        EXPECT_FLOAT_EQ(heightOf(d, doc, added), was);
    });
}

// A name typed into the open level's Name field and OK: the toolbar's floor pop-up shows it beside
// the level's place, and
// Edit > Undo gives the storey its old name back.
TEST_F(RoadFloorPanel, AStoreyRenamedInTheSheetShowsItsNameOnTheToolbar)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        const QPointer<QWidget> floors = roadToolbarWidget(d, doc, QStringLiteral("Floors"));
        ASSERT_NE(floors, nullptr) << "no floor pop-up on the toolbar";
        const QString was = d.popUpTitle(floors);
        ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("Building"), QStringLiteral("Floor Properties…")));
        QWidget* sheet = d.waitForDialog(30);
        ASSERT_NE(sheet, nullptr) << "no sheet came up";
        // The open level's Name field: the one field that says the level's name in grey.
        const QRect name = d.onMain([&] {
            for (QLineEdit* e : sheet->findChildren<QLineEdit*>())
                if (e->isVisible() && !e->isReadOnly() && e->text().isEmpty() && e->placeholderText() == was)
                    return QRect(e->mapToGlobal(QPoint()), e->size());
            return QRect();
        });
        ASSERT_FALSE(name.isEmpty()) << "no Name field saying " << was.toStdString();
        d.clickAt(name.center());
        d.typeText(QStringLiteral("Cellar"));
        d.keyChord(QStringLiteral("Tab"));
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadFloorPanel-renamed"));
        const QRect ok = d.dialogButton(sheet, QStringLiteral("OK"));
        ASSERT_FALSE(ok.isEmpty());
        d.clickAt(ok.center());
        ASSERT_TRUE(d.waitUntil([&] { return d.visibleDialog() == nullptr; }, 30)) << "the sheet stayed";
        // The level keeps its place's name, with the given one beside it.
        EXPECT_TRUE(d.waitUntil([&] { return d.popUpTitle(floors) == was + QStringLiteral(" (Cellar)"); }, 30))
            << "the floor pop-up shows " << d.popUpTitle(floors).toStdString();
        EXPECT_EQ(d.onMain([&] { return doc->building()->selectedFloor()->name(); }), QStringLiteral("Cellar"));

        d.keyChord(QStringLiteral("Ctrl+Z"));
        EXPECT_TRUE(d.waitUntil([&] { return d.popUpTitle(floors) == was; }, 30))
            << "after Undo the floor pop-up shows " << d.popUpTitle(floors).toStdString();
    });
}

TEST_F(RoadFloorPanel, AWallHeightTypedInTheSheetRaisesTheStoreysOwnWallsInThePreview)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        roadDrawRoom(d, doc, roadPlanOrigin(d, doc), 400, 300);
        const QString ground = floorUniques(d, doc).at(0);
        const float was = heightOf(d, doc, ground);
        ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("Building"), QStringLiteral("Floor Properties…")));
        QWidget* sheet = d.waitForDialog(30);
        ASSERT_NE(sheet, nullptr) << "no sheet came up";
        // The highest point of the ground's walls in the sheet's preview, and how often it was built.
        auto wallsTop = [&] {
            return d.onMain([&] {
                FloorPropertiesController* panel = FloorPropertiesController::openPanelOf(floorPanelDocumentOf(doc));
                FloorAssemblyContainer* assembly = panel ? panel->assemblyContainer() : nullptr;
                auto* shown = panel ? dynamic_cast<FPLevelDisplay*>(panel->levelForUnique(ground)) : nullptr;
                EditingFloorStub* level = shown ? shown->level() : nullptr;
                float top = -1;
                if (assembly && level)
                    for (Wall* w : level->display().roomWallStubs())
                        if (ObjectNode* c = assembly->GetLineContainerForWallUnique(w->unique(), ground))
                            top = std::max(top, c->GetAABB_Recursive().maxY);
                return top;
            });
        };
        auto builds = [&] {
            return d.onMain([&] {
                FloorPropertiesController* panel = FloorPropertiesController::openPanelOf(floorPanelDocumentOf(doc));
                return panel ? panel->previewConstructions() : -1;
            });
        };
        ASSERT_TRUE(d.waitUntil([&] { return wallsTop() > 0; }, 30)) << "no walls in the preview";
        const float topBefore = wallsTop();
        const int built = builds();
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadFloorPanel-height-before"));

        ASSERT_NO_FATAL_FAILURE(typeWallHeight(d, sheet, was + 100));
        EXPECT_TRUE(d.waitUntil([&] { return std::abs(wallsTop() - topBefore - 100) < 0.5f; }, 30))
            << "the storey's own walls did not rise: " << topBefore << " -> " << wallsTop();
        EXPECT_EQ(builds(), built) << "moved in place, not built anew";
        EXPECT_FLOAT_EQ(heightOf(d, doc, ground), was) << "nothing applied yet";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadFloorPanel-height-after"));

        ASSERT_NO_FATAL_FAILURE(cancelSheet(d, sheet));
        EXPECT_FLOAT_EQ(heightOf(d, doc, ground), was);
    });
}

// Stairs put into the room with their tool, two storeys on top; the ground's wall height typed
// in the sheet: the stair's flight in the preview climbs to the new height, under a light sky,
// before anything is applied.
TEST_F(RoadFloorPanel, AStairsFlightInThePreviewClimbsToTheWallHeightTypedInTheSheet)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        const fw::Point o = roadPlanOrigin(d, doc);
        roadDrawRoom(d, doc, o, 500, 400);
        const QRect tool = roadToolButton(d, doc, QStringLiteral("StairTool"));
        ASSERT_FALSE(tool.isEmpty());
        d.clickAt(tool.center());
        const QPoint p = d.planPointToScreen(doc, fw::Point(o.x + 250, o.y + 200));
        d.moveTo(p + QPoint(4, 4));
        d.moveTo(p);
        d.clickAt(p);
        const QString ground = floorUniques(d, doc).at(0);
        // Two storeys on top, then the ground chosen again in the toolbar's floor pop-up.
        const QPointer<QWidget> floors = roadToolbarWidget(d, doc, QStringLiteral("Floors"));
        ASSERT_NE(floors, nullptr) << "no floor pop-up on the toolbar";
        for (int count = 2; count <= 3; ++count) {
            ASSERT_TRUE(d.choosePopUpItem(floors, QStringLiteral("Duplicate Current Floor")));
            ASSERT_TRUE(d.waitUntil([&] { return floorUniques(d, doc).size() == qsizetype(count); }));
        }
        ASSERT_TRUE(d.choosePopUpItem(floors, QStringLiteral("Ground floor")));
        ASSERT_TRUE(d.waitUntil([&] { return d.onMain([&] { return doc->building()->selectedFloor()->unique(); }) == ground; }));
        auto panel = [&] { return FloorPropertiesController::openPanelOf(floorPanelDocumentOf(doc)); };
        // The top of the ground's stair's flights in the preview.
        auto flightsTop = [&] {
            return d.onMain([&] {
                auto* shown = panel() ? dynamic_cast<FPLevelDisplay*>(panel()->levelForUnique(ground)) : nullptr;
                EditingFloorStub* level = shown ? shown->level() : nullptr;
                FloorAssemblyContainer* assembly = panel() ? panel()->assemblyContainer() : nullptr;
                float top = -1;
                for (Stair* s : level && assembly ? level->display().stairStubs() : std::vector<Stair*>())
                    if (auto* c = dynamic_cast<StairContainer*>(assembly->GetStairContainerForStairUnique(s->unique(), ground)))
                        for (StairModelNode* flight : c->StairModels())
                            top = std::max(top, flight->GetAABB_Recursive().maxY);
                return top;
            });
        };
        const float was = heightOf(d, doc, ground);
        ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("Building"), QStringLiteral("Floor Properties…")));
        QWidget* sheet = d.waitForDialog(30);
        ASSERT_NE(sheet, nullptr) << "no sheet came up";
        ASSERT_TRUE(d.waitUntil([&] { return flightsTop() > 0; }, 30)) << "no stair in the preview";
        const float topBefore = flightsTop();
        // Over the building, the preview's top edge shows the sky.
        fw::View* view = d.onMain([&]() -> fw::View* { return panel() ? panel()->glView() : nullptr; });
        const QRect preview = view ? d.screenRect(view) : QRect();
        ASSERT_FALSE(preview.isEmpty()) << "no preview";
        const QImage shown = d.grab(preview);
        const QRgb sky = shown.pixel(shown.width() / 2, 2);
        EXPECT_GT(qBlue(sky), 200) << std::hex << sky << ": no sky over the building";
        EXPECT_GT(qRed(sky), 130) << std::hex << sky;
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadFloorPanel-stair-before"));

        ASSERT_NO_FATAL_FAILURE(typeWallHeight(d, sheet, was + 100));
        EXPECT_TRUE(d.waitUntil([&] { return std::abs(flightsTop() - topBefore - 100) < 1; }, 30))
            << "the flight did not climb: " << topBefore << " -> " << flightsTop();
        EXPECT_FLOAT_EQ(heightOf(d, doc, ground), was) << "nothing applied yet";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadFloorPanel-stair-after"));
        ASSERT_NO_FATAL_FAILURE(cancelSheet(d, sheet));
    });
}

// Three storeys stacked in the sheet's preview, the highest selected; a click on the lowest
// storey's walls in the preview selects the ground level.
TEST_F(RoadFloorPanel, ThreeStoreysStandStackedInThePreviewAndAClickOnOneSelectsIt)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        ASSERT_NO_FATAL_FAILURE(roomOnStoreys(d, doc, 3));
        const QString ground = floorUniques(d, doc).at(0);
        ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("Building"), QStringLiteral("Floor Properties…")));
        QWidget* sheet = d.waitForDialog(30);
        ASSERT_NE(sheet, nullptr) << "no sheet came up";
        auto panel = [&] { return FloorPropertiesController::openPanelOf(floorPanelDocumentOf(doc)); };
        auto selected = [&] {
            return d.onMain([&] {
                EditingFloorStub* s = panel() ? panel()->selectedLevel() : nullptr;
                return s ? s->unique() : QString();
            });
        };
        // Each storey's walls in the preview, one storey above the other.
        auto wallTops = [&] {
            return d.onMain([&] {
                std::vector<float> tops;
                FloorAssemblyContainer* assembly = panel() ? panel()->assemblyContainer() : nullptr;
                for (EditingFloorStub* level : panel() ? panel()->floorStubs() : std::vector<EditingFloorStub*>()) {
                    float top = -1;
                    for (Wall* w : level->display().roomWallStubs())
                        if (ObjectNode* c = assembly ? assembly->GetLineContainerForWallUnique(w->unique(), level->unique()) : nullptr)
                            top = std::max(top, c->GetAABB_Recursive().maxY);
                    tops.push_back(top);
                }
                return tops;
            });
        };
        ASSERT_TRUE(d.waitUntil([&] { return wallTops().size() == 3 && wallTops().front() > 0; }, 30)) << "no preview";
        const std::vector<float> tops = wallTops();
        EXPECT_LT(tops[0], tops[1]);
        EXPECT_LT(tops[1], tops[2]);
        EXPECT_NE(selected(), ground);
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadFloorPanel-three"));

        // Up the building's side walls from below, beside the preview's navigation pad, until a
        // click lands on the ground storey.
        fw::View* view = d.onMain([&]() -> fw::View* { return panel() ? panel()->glView() : nullptr; });
        const QRect preview = view ? d.screenRect(view) : QRect();
        ASSERT_FALSE(preview.isEmpty()) << "no preview";
        for (int step = 0; step < 16 && selected() != ground; ++step) {
            const int x = preview.center().x() + (step % 2 ? 1 : -1) * preview.width() * 12 / 100;
            d.clickAt(QPoint(x, preview.bottom() - preview.height() * (6 + step / 2) / 32));
            d.waitUntil([&] { return selected() == ground; }, 2);
        }
        EXPECT_EQ(selected(), ground) << "no click in the preview selected the ground storey";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadFloorPanel-three-ground"));

        ASSERT_NO_FATAL_FAILURE(cancelSheet(d, sheet));
        EXPECT_EQ(floorUniques(d, doc).size(), 3) << "nothing applied";
    });
}

namespace {
// How many pixels two pictures of one size differ in.
int pixelsChanged(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                ++changed;
    return changed;
}
}  // namespace

// The ground duplicated by the sheet's button, the copy's wall height typed: the preview changes
// before anything is applied. The copy moved down by its row's button: the open row names the
// ground floor, the closed one the floor above. The storey below deleted: the copy alone stands
// on the ground, named by its place.
TEST_F(RoadFloorPanel, ACopysHeightShowsInThePreviewAndTheRowsNameTheirPlaces)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        roadDrawRoom(d, doc, roadPlanOrigin(d, doc), 400, 300);
        ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("Building"), QStringLiteral("Floor Properties…")));
        QWidget* sheet = d.waitForDialog(30);
        ASSERT_NE(sheet, nullptr) << "no sheet came up";
        auto panel = [&] { return FloorPropertiesController::openPanelOf(floorPanelDocumentOf(doc)); };
        auto levels = [&] { return d.onMain([&] { return panel() ? int(panel()->floorStubCount()) : -1; }); };
        fw::View* view = d.onMain([&]() -> fw::View* { return panel() ? panel()->glView() : nullptr; });
        const QRect preview = view ? d.screenRect(view) : QRect();
        ASSERT_FALSE(preview.isEmpty()) << "no preview";
        fw::View* listView = d.onMain([&]() -> fw::View* { return panel() ? panel()->levelList() : nullptr; });
        const QRect list = listView ? d.screenRect(listView) : QRect();
        ASSERT_FALSE(list.isEmpty()) << "no level list";
        // A picture that stays the same for a moment: the preview has drawn what it was given.
        auto settled = [&](const QRect& rect) {
            QImage last = d.grab(rect);
            for (int i = 0; i < 40; ++i) {
                d.waitUntil([] { return false; }, 0.15);
                QImage now = d.grab(rect);
                if (now == last)
                    return now;
                last = now;
            }
            return last;
        };
        const auto texts = [&] { return d.dialogTexts(sheet); };
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadFloorPanel-copy-open"));
        EXPECT_TRUE(texts().contains(QStringLiteral("Ground floor"))) << texts().join(" | ").toStdString();
        // The unnamed ground's Name field says what the level is called, greyed.
        EXPECT_TRUE(d.onMain([&] {
            for (QLineEdit* e : sheet->findChildren<QLineEdit*>())
                if (e->isVisible() && !e->isReadOnly() && e->text().isEmpty() && e->placeholderText() == QStringLiteral("Ground floor"))
                    return true;
            return false;
        })) << "the ground's Name field does not say its name";

        const QRect duplicate = d.dialogButton(sheet, QStringLiteral("Duplicate Floor"));
        ASSERT_FALSE(duplicate.isEmpty()) << "no Duplicate Floor button";
        d.clickAt(duplicate.center());
        ASSERT_TRUE(d.waitUntil([&] { return levels() == 2; }, 15)) << "no copy";
        const QImage copied = settled(preview);
        EXPECT_TRUE(d.waitUntil([&] { return texts().contains(QStringLiteral("Floor 1")); }, 10))
            << "the copy's row does not name its place: " << texts().join(" | ").toStdString();
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadFloorPanel-copy-made"));

        ASSERT_NO_FATAL_FAILURE(typeWallHeight(d, sheet, 350));
        const QImage taller = settled(preview);
        EXPECT_GT(pixelsChanged(copied, taller), preview.width() * preview.height() / 100)
            << "the preview did not change with the copy's wall height";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadFloorPanel-copy-taller"));

        // The copy's row is open at the top; the ground's closed row below it.
        const int closedTitleHeight = int(FPLevelRow::CollapsedHeight);
        const QRect lowerTitle(list.x(), list.y() + int(FPLevelRow::ExpandedHeight), list.width(), closedTitleHeight);
        const QImage groundTitle = d.grab(lowerTitle);
        const QRect down = d.dialogButton(sheet, QStringLiteral("Move Down"));
        ASSERT_FALSE(down.isEmpty()) << "no Move Down button";
        d.clickAt(down.center());
        ASSERT_TRUE(d.waitUntil([&] { return texts().contains(QStringLiteral("Ground floor")); }, 10))
            << "the moved copy's row does not name the ground floor: " << texts().join(" | ").toStdString();
        EXPECT_FALSE(texts().contains(QStringLiteral("Floor 1"))) << texts().join(" | ").toStdString();
        // Now the closed row is on top, and reads otherwise than the ground's did.
        const QImage upperTitle = settled(QRect(list.x(), list.y(), list.width(), closedTitleHeight));
        EXPECT_GT(pixelsChanged(groundTitle, upperTitle), 20) << "the closed row still reads as the ground floor";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadFloorPanel-copy-moved"));

        // The first floor (the old ground) chosen in the list and deleted: the copy is alone.
        d.clickAt(QPoint(list.x() + 120, list.y() + closedTitleHeight / 2));
        ASSERT_TRUE(d.waitUntil([&] { return texts().contains(QStringLiteral("Floor 1")); }, 10)) << "the row did not open";
        const QRect del = d.dialogButton(sheet, QStringLiteral("Delete Floor"));
        ASSERT_FALSE(del.isEmpty()) << "no Delete Floor button";
        d.clickAt(del.center());
        ASSERT_TRUE(d.waitUntil([&] { return levels() == 1; }, 15)) << "the level was not deleted";
        EXPECT_TRUE(d.waitUntil([&] { return texts().contains(QStringLiteral("Ground floor")); }, 10))
            << texts().join(" | ").toStdString();
        const float lowest = d.onMain([&] {
            float low = 1e9f;
            if (panel())
                for (const auto& p : panel()->copyPreviews())
                    if (p->assembly())
                        low = std::min(low, p->assembly()->GetAABB_Recursive().minY);
            return low;
        });
        EXPECT_GT(lowest, -1) << "the copy reaches below the ground";
        const QImage alone = settled(preview);
        EXPECT_GT(pixelsChanged(taller, alone), preview.width() * preview.height() / 100);
        RoadDriver::saveShot(alone, QStringLiteral("RoadFloorPanel-copy-alone-preview"));
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadFloorPanel-copy-alone"));
        ASSERT_NO_FATAL_FAILURE(cancelSheet(d, sheet));
        EXPECT_EQ(floorUniques(d, doc).size(), 1) << "nothing applied";
    });
}

// The sheet used as a person does, with the log captured: opened and cancelled, opened again, a
// storey duplicated and made taller, OK, then Edit > Undo and Edit > Redo. Nothing is logged.
TEST_F(RoadFloorPanel, TheSheetInNormalUseLogsNothing)
{
    drive([&](RoadDriver& d) {
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        roadDrawRoom(d, doc, roadPlanOrigin(d, doc), 400, 300);
        ASSERT_TRUE(d.waitUntil([&] { return roadWallBands(d, doc).size() == 4; })) << "the room was not drawn";
        // The first key released in the process logs once that the document passes key-ups to no
        // 3D view (the application's, not the sheet's): released here, before the log is taken.
        d.keyChord(QStringLiteral("Escape"));
        d.settle();
        fw::LogCapture log;
        const auto lines = [&] { return log.lines().join("\n").toStdString(); };
        auto openSheet = [&] {
            return d.chooseMenuItem(QStringLiteral("Building"), QStringLiteral("Floor Properties…")) ? d.waitForDialog(30) : nullptr;
        };
        QWidget* sheet = openSheet();
        ASSERT_NE(sheet, nullptr) << "no sheet came up";
        ASSERT_NO_FATAL_FAILURE(cancelSheet(d, sheet));
        EXPECT_TRUE(log.lines().isEmpty()) << "open, cancel:\n" << lines();
        log.clear();

        sheet = openSheet();
        ASSERT_NE(sheet, nullptr) << "no sheet came up";
        const QRect duplicate = d.dialogButton(sheet, QStringLiteral("Duplicate Floor"));
        ASSERT_FALSE(duplicate.isEmpty());
        d.clickAt(duplicate.center());
        ASSERT_NO_FATAL_FAILURE(typeWallHeight(d, sheet, 320));
        const QRect ok = d.dialogButton(sheet, QStringLiteral("OK"));
        ASSERT_FALSE(ok.isEmpty());
        d.clickAt(ok.center());
        ASSERT_TRUE(d.waitUntil([&] { return d.visibleDialog() == nullptr; }, 30)) << "the sheet stayed";
        ASSERT_TRUE(d.waitUntil([&] { return floorUniques(d, doc).size() == 2; }, 30)) << "the copy was not applied";
        EXPECT_TRUE(log.lines().isEmpty()) << "duplicate, height, OK:\n" << lines();
        log.clear();

        for (const QString& command : {QStringLiteral("Undo"), QStringLiteral("Redo")}) {
            QMenu* edit = d.openMenu(QStringLiteral("Edit"));
            ASSERT_NE(edit, nullptr);
            const QString title = command + QStringLiteral(" Change Floors");
            ASSERT_TRUE(d.menuItemTitles(edit).contains(title)) << d.menuItemTitles(edit).join(" | ").toStdString();
            d.clickAt(d.menuItemRect(edit, title).center());
            const qsizetype floors = command == QLatin1String("Undo") ? 1 : 2;
            ASSERT_TRUE(d.waitUntil([&] { return floorUniques(d, doc).size() == floors; }, 30)) << command.toStdString();
            d.waitUntil([] { return false; }, 0.5);
            EXPECT_TRUE(log.lines().isEmpty()) << command.toStdString() << ":\n" << lines();
            log.clear();
        }
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadFloorPanel-quiet-redone"));
    });
}
