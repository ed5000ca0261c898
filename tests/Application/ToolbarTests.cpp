// The document window's toolbar and its item handlers.
#include "PrintFixture.h"

#include "Classes/Application/GUIPrefs.h"
#include "Classes/Application/MenuController.h"
#include "Classes/Application/ToolbarController.h"
#include "Classes/FloorPlan/ToolManager.h"
#include "Classes/FloorPlan/ZoomManager.h"

#include "Platform/UI/Alert.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/MenuItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/PopUpButton.h"
#include "Platform/UI/SegmentedControl.h"
#include "tests/support/StandardDefaults.h"

#include <QtCore/QUrl>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidget>

namespace {
class ToolbarTest : public PrintFixture {
protected:
    ToolbarController* controller() { return doc->toolbarController(); }
    template <class H> H* handler(const QString& id) { return dynamic_cast<H*>(controller()->handlerForIdentifier(id)); }
    fw::ToolbarItem* itemOnBar(const QString& id)
    {
        for (const auto& item : controller()->toolbar()->items())
            if (item->itemIdentifier() == id)
                return item.get();
        return nullptr;
    }
    static QStringList titles(fw::Menu* menu)
    {
        QStringList t;
        for (qint64 i = 0; i < menu->numberOfItems(); ++i)
            t << (menu->itemAtIndex(i)->isSeparatorItem() ? QStringLiteral("-") : menu->itemAtIndex(i)->title());
        return t;
    }
};
}  // namespace

TEST_F(ToolbarTest, TheWindowGetsTheDefaultItemsInOrder)
{
    ASSERT_NE(controller(), nullptr);
    fw::Toolbar* bar = controller()->toolbar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(mainWindow()->toolbar(), bar);
    EXPECT_EQ(bar->identifier(), "Domovia_Toolbar__");
    const QString flex = fw::ToolbarFlexibleSpaceItemIdentifier;
    const QStringList expected = {"2D/3D", "Zoom", "Plan Style", flex, "DragTool", "WallTool", "VirtualWallTool", "DoorTool",
                                  "WindowTool", "StairTool", flex, "Share", "Floors", "Ceilings", "Building"};
    QStringList onBar;
    for (const auto& item : bar->items())
        onBar << item->itemIdentifier();
    EXPECT_EQ(onBar, expected);
    EXPECT_EQ(controller()->toolbarDefaultItemIdentifiers(), expected);
    const QStringList allowed = controller()->toolbarAllowedItemIdentifiers();
    EXPECT_EQ(allowed.size(), 14);
    EXPECT_EQ(allowed.back(), flex);
    EXPECT_EQ(itemOnBar("WallTool")->label(), "Wall");
    EXPECT_EQ(itemOnBar("Zoom")->toolTip(), "Zoom of the plan");

    // Every request makes a new item; an identifier no handler knows makes none.
    EXPECT_NE(controller()->itemForItemIdentifier("Zoom"), controller()->itemForItemIdentifier("Zoom"));
    fw::LogCapture log;
    EXPECT_EQ(controller()->itemForItemIdentifier("Zoomen"), nullptr);
    EXPECT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.contains("unhandled itemIdentifier"));
    QWidget* barWidget = controller()->toolbar()->_widget();
    ASSERT_NE(barWidget, nullptr);
    barWidget->grab().toImage().save(printArtefactPath("toolbar.png"));
}

TEST_F(ToolbarTest, OnlyTheCurrentToolIsBlue)
{
    const auto isBlue = [&](const char* tool) {
        return itemOnBar(tool)->image() == fw::Image::imageNamed(QString(tool) + "_Blue")->qimage();
    };
    ASSERT_TRUE(fw::Image::imageNamed("WallTool_Blue"));
    doc->mainWindowController()->showWindow();  // as the program shows it: the plan starts
    EXPECT_TRUE(isBlue("DragTool"));
    EXPECT_FALSE(isBlue("WallTool"));
    itemOnBar("WallTool")->performAction();
    EXPECT_EQ(doc->guiPrefs()->toolIndex(), 1);
    // The window's plan draws with the tool the toolbar chose.
    ToolManager* tools = doc->planView()->toolManager();
    EXPECT_EQ(tools->toolIndex(), ToolManager::WallToolIndex);
    EXPECT_EQ(tools->selectedTool(), tools->wallTool());
    EXPECT_TRUE(isBlue("WallTool"));
    EXPECT_FALSE(isBlue("DragTool"));
    const QImage before = itemOnBar("WallTool")->image();
    itemOnBar("WallTool")->performAction();  // the tool that is already chosen
    EXPECT_EQ(itemOnBar("WallTool")->image(), before);
    int blue = 0;
    for (const char* t : {"DragTool", "WallTool", "VirtualWallTool", "DoorTool", "WindowTool", "StairTool"})
        blue += isBlue(t);
    EXPECT_EQ(blue, 1);
}

// A tool's button is its 80 points wide, or as wide as its label needs to be drawn whole; a label
// set later widens or narrows the button in the bar.
TEST_F(ToolbarTest, AToolsButtonIsAsWideAsItsLabelNeedsAndAtLeastItsSize)
{
    fw::Toolbar* bar = controller()->toolbar();
    ASSERT_NE(bar, nullptr);
    auto* qbar = qobject_cast<QToolBar*>(bar->_widget());
    ASSERT_NE(qbar, nullptr);
    const auto button = [&](const char* id) { return qbar->widgetForAction(itemOnBar(id)->_action()); };
    ASSERT_NE(button("VirtualWallTool"), nullptr);
    for (const char* id : {"DragTool", "WallTool", "VirtualWallTool", "DoorTool", "WindowTool", "StairTool"}) {
        SCOPED_TRACE(id);
        fw::ToolbarItem* item = itemOnBar(id);
        EXPECT_GE(item->widthInToolbar(), 80);
        EXPECT_GE(button(id)->width(), button(id)->sizeHint().width()) << item->label().toStdString();
        EXPECT_EQ(button(id)->width(), int(item->widthInToolbar()));
    }
    fw::ToolbarItem* divider = itemOnBar("VirtualWallTool");
    EXPECT_EQ(divider->label(), QStringLiteral("Room Divider"));
    EXPECT_GT(divider->widthInToolbar(), 80);  // the label, not the size, sets it
    divider->setLabel(QStringLiteral("Divider"));
    EXPECT_EQ(divider->widthInToolbar(), 80);
    EXPECT_EQ(button("VirtualWallTool")->width(), 80);
    divider->setLabel(QStringLiteral("A Much Longer Room Divider"));
    EXPECT_GT(button("VirtualWallTool")->width(), 150);
    EXPECT_EQ(button("VirtualWallTool")->width(), int(divider->widthInToolbar()));
}

TEST_F(ToolbarTest, TheFloorsMenuListsTheTopFloorFirstAndDeletesOnlyOneOfMany)
{
    auto* floors = handler<TBIHandler_Floors>("Floors");
    ASSERT_NE(floors, nullptr);
    fw::Menu* menu = floors->control()->menu();
    const QString ground = doc->building()->selectedFloor()->levelDescriptionAndName();
    EXPECT_EQ(titles(menu), QStringList({ground, "-", "Duplicate Current Floor", "Delete Floor…", "-", "Edit Floor…", "-", "Options…"}));
    fw::MenuItem* del = menu->itemAtIndex(titles(menu).indexOf("Delete Floor…"));
    ASSERT_EQ(del->action(), fw::Selector("doDeleteFloor:"));
    EXPECT_FALSE(floors->validateUserInterfaceItem(del));

    // Duplicating: a new floor above, selected.
    floors->doDuplicateCurrentFloor(nullptr);
    ASSERT_EQ(doc->building()->floors()->count(), 2u);
    Floor* upper = doc->building()->selectedFloor();
    EXPECT_NE(upper->levelDescriptionAndName(), ground);
    menu = floors->control()->menu();
    EXPECT_EQ(menu->itemAtIndex(0)->title(), upper->levelDescriptionAndName());
    EXPECT_EQ(menu->itemAtIndex(1)->title(), ground);
    EXPECT_EQ(floors->control()->indexOfSelectedItem(), 0);
    EXPECT_EQ(titles(menu).mid(2), QStringList({"-", "Duplicate Current Floor", "Delete Floor…", "-", "Edit Floor…", "-", "Options…"}));
    EXPECT_TRUE(floors->validateUserInterfaceItem(menu->itemAtIndex(titles(menu).indexOf("Delete Floor…"))));

    // Choosing the ground floor from the menu selects it.
    floors->control()->userSelectedItemAtIndex(1);
    EXPECT_EQ(doc->building()->selectedFloor()->levelDescriptionAndName(), ground);

    // Deleting asks first; confirmed, the selected floor goes.
    floors->control()->userSelectedItemAtIndex(0);
    floors->doDeleteFloor(nullptr);
    fw::Window* ask = mainWindow()->attachedSheet();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(doc->building()->floors()->count(), 2u);
    mainWindow()->endSheet(ask, fw::AlertFirstButtonReturn);
    EXPECT_EQ(doc->building()->floors()->count(), 1u);
    EXPECT_EQ(floors->control()->menu()->itemAtIndex(0)->title(), ground);
}

TEST_F(ToolbarTest, TheControlsOfPanelsAreEnabledOnceTheirPanelIsBuilt)
{
    // The program's window commands: the floor properties, the height editor and the building
    // properties are built; the blueprints item opens the background editor, which is built too.
    auto* floors = handler<TBIHandler_Floors>("Floors");
    auto* style = handler<TBIHandler_Perspective>("Plan Style");
    ASSERT_TRUE(floors && style);
    const auto item = [&](fw::Menu* menu, const QString& title) { return menu->itemAtIndex(titles(menu).indexOf(title)); };
    EXPECT_TRUE(floors->validateUserInterfaceItem(item(floors->control()->menu(), "Edit Floor…")));
    EXPECT_TRUE(floors->validateUserInterfaceItem(item(floors->control()->menu(), "Options…")));
    fw::Menu* styles = style->control()->menu();
    ASSERT_NE(titles(styles).indexOf("Edit Blueprints…"), -1) << titles(styles).join(", ").toStdString();
    EXPECT_TRUE(style->validateUserInterfaceItem(item(styles, "Edit Blueprints…")));
    EXPECT_TRUE(style->validateUserInterfaceItem(styles->itemAtIndex(0)));
    // The height editor and the building properties stand: their buttons can be clicked.
    const std::tuple<const char*, fw::Responder*, bool> buttons[] = {{"Ceilings", handler<TBIHandler_SC>("Ceilings"), true},
                                                                     {"Building", handler<TBIHandler_Options>("Building"), true}};
    for (const auto& [id, owner, built] : buttons) {
        fw::ToolbarItem* button = itemOnBar(id);
        ASSERT_TRUE(owner && button && dynamic_cast<fw::Control*>(button->view())) << id;
        EXPECT_EQ(dynamic_cast<fw::Control*>(button->view())->isEnabled(), built) << id;
        EXPECT_EQ(owner->validateUserInterfaceItem(button), built) << id << " in the overflow menu";
    }
}

TEST_F(ToolbarTest, ThePlanStyleMenuFollowsTheDefault)
{
    auto* style = handler<TBIHandler_Perspective>("Plan Style");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(titles(style->control()->menu()),
              QStringList({"Standard", "Technical drawing", "Materials", "-", "Edit Blueprints…", "-", "Options…"}));
    style->control()->userSelectedItemAtIndex(1);
    EXPECT_EQ(defaults().integerForKey("perspectiveIndex"), 1);
    defaults().setInteger(2, "perspectiveIndex");
    EXPECT_EQ(style->control()->indexOfSelectedItem(), 2);
    // The blueprints item opens the background editor.
    fw::MenuItem* blueprints = style->control()->menu()->itemAtIndex(4);
    ASSERT_EQ(blueprints->action(), fw::Selector("editBlueprints:"));
    EXPECT_TRUE(style->validateUserInterfaceItem(blueprints));
    EXPECT_TRUE(style->validateUserInterfaceItem(style->control()->menu()->itemAtIndex(6)));
    style->control()->userSelectedItemAtIndex(6);  // options: the style stays chosen
    EXPECT_EQ(style->control()->indexOfSelectedItem(), 2);
    EXPECT_EQ(defaults().integerForKey("perspectiveIndex"), 2);

    // The 2D/3D switch and the zoom follow the document both ways.
    auto* toggle = handler<TBIHandler_Toggle>("2D/3D");
    doc->setValueForKeyPath(fw::Value(2), GUIPrefs::keyPathForToggleState2D3D());
    EXPECT_EQ(toggle->control()->selectedSegment(), 2);
    auto* zoom = handler<TBIHandler_Zoom>("Zoom");
    doc->mainWindowController()->showWindow();
    EXPECT_EQ(zoom->control()->numberOfItems(), qint64(ZoomManager::buildZoomArray().size()));
    QStringList zoomTitles;
    for (qint64 i = 0; i < zoom->control()->numberOfItems(); ++i)
        zoomTitles << zoom->control()->menu()->itemAtIndex(i)->title();
    EXPECT_EQ(zoomTitles, doc->planView()->zoomManager()->zoomNames());
    zoom->control()->userSelectedItemAtIndex(5);
    EXPECT_EQ(doc->properties()->objectForKey("zoomIndex").toInt(), 5);
    // The plan zooms with the document's step, and a zoom of the plan's own shows in the pop-up.
    EXPECT_FLOAT_EQ(doc->zoomFactor(), 1.0f);
    EXPECT_FLOAT_EQ(doc->planView()->zoomFactor(), 1.0f);
    ASSERT_TRUE(doc->planView()->zoomManager()->incrementZoom());
    EXPECT_EQ(zoom->control()->indexOfSelectedItem(), 6);
    EXPECT_FLOAT_EQ(doc->zoomFactor(), 2.0f);
    EXPECT_FLOAT_EQ(doc->planView()->zoomFactor(), 2.0f);
    EXPECT_EQ(zoom->control()->titleOfSelectedItem(), "400 %");
}

TEST_F(ToolbarTest, TheShareMenuExportsPrintsAndOpensPicturesOnTheDesktop)
{
    auto* share = handler<TBIHandler_Share>("Share");
    ASSERT_NE(share, nullptr);
    fw::Menu* menu = share->control()->menu();
    const QStringList t = titles(menu);
    ASSERT_EQ(t.size(), 10);
    EXPECT_EQ(t.mid(2), QStringList({"-", "Print", "-", "Open Picture of the Plan", "Show Picture of the Plan in File Manager",
                                     "-", "Open Picture of the 3D View", "Show Picture of the 3D View in File Manager"}));
    EXPECT_EQ(menu->itemAtIndex(1)->action(), fw::Selector("doExport:"));
    // The pull-down's list shows no submenus: every item acts itself.
    for (const auto& item : menu->itemArray())
        EXPECT_FALSE(item->hasSubmenu()) << item->title().toStdString();

    std::vector<QUrl> opened;
    MenuController::shared().setOpenURLHandler([&](const QUrl& url) { return opened.push_back(url), true; });
    defaults().setInteger(3, "pngResolutionMode");  // the export settings do not matter
    defaults().setInteger(1, "exportImagesAsType");
    // Chosen in the list as the user does.
    share->control()->userSelectedItemAtIndex(5);
    share->control()->userSelectedItemAtIndex(6);
    MenuController::shared().setOpenURLHandler({});
    ASSERT_EQ(opened.size(), 2u);
    const QString file = opened[0].toLocalFile();
    EXPECT_EQ(QImage(file).size(), QSize(1280, 720));
    EXPECT_GT(inkOf(QImage(file)).dark, 1000);
    EXPECT_EQ(opened[1].toLocalFile(), QFileInfo(file).absolutePath());

    // Print and export open the sheet in their mode.
    menu->itemAtIndex(3)->performAction();
    PrintController* sheet = PrintController::controllerForDocument(doc.get());
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->isInExportMode());
    sheet->doCancel(nullptr);
    menu->itemAtIndex(1)->performAction();
    sheet = PrintController::controllerForDocument(doc.get());
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isInExportMode());
    sheet->doCancel(nullptr);
}

TEST_F(ToolbarTest, TheItemsThatDoNotFitGoToTheOverflowMenu)
{
    fw::Toolbar* bar = controller()->toolbar();
    ASSERT_NE(bar, nullptr);
    double all = 0;
    for (const auto& item : bar->items())
        all += item->widthInToolbar() > 0 ? item->widthInToolbar() + fw::Toolbar::ItemSpacing : 0;
    EXPECT_TRUE(bar->overflowItems(all).empty());
    const auto ids = [](const std::vector<fw::ToolbarItem*>& items) {
        QStringList out;
        for (fw::ToolbarItem* i : items)
            out << i->itemIdentifier();
        return out;
    };
    // Narrower: the trailing items go first, flexible spaces never appear.
    const double shareOnwards = all - (itemOnBar("Share")->widthInToolbar() + itemOnBar("Floors")->widthInToolbar() +
                                       itemOnBar("Ceilings")->widthInToolbar() + itemOnBar("Building")->widthInToolbar() +
                                       4 * fw::Toolbar::ItemSpacing);
    EXPECT_EQ(ids(bar->overflowItems(shareOnwards + fw::Toolbar::OverflowButtonWidth)),
              QStringList({"Share", "Floors", "Ceilings", "Building"}));
    // The stair tool goes too once it no longer fits before the overflow button (its gap need not).
    const double stairOnwards = shareOnwards + fw::Toolbar::OverflowButtonWidth - fw::Toolbar::ItemSpacing - 1;
    EXPECT_EQ(ids(bar->overflowItems(stairOnwards + 1)), QStringList({"Share", "Floors", "Ceilings", "Building"}));
    EXPECT_EQ(ids(bar->overflowItems(stairOnwards)), QStringList({"StairTool", "Share", "Floors", "Ceilings", "Building"}));
    // The menu shows each item's menu form, or its label with its action.
    fw::Ref<fw::Menu> menu = bar->overflowMenu(stairOnwards);
    EXPECT_EQ(titles(menu.get()), QStringList({"Stairs", "Share", "Floors…", "Ceilings…", "Building…"}));
    EXPECT_EQ(menu->itemAtIndex(0)->action(), fw::Selector("_selectTool:"));
    EXPECT_EQ(menu->itemAtIndex(2)->action(), fw::Selector("doEditFloor:"));
    EXPECT_EQ(menu->itemAtIndex(2)->target(), static_cast<fw::Object*>(handler<TBIHandler_Floors>("Floors")));
    EXPECT_EQ(menu->itemAtIndex(4)->action(), fw::Selector("doShowBuildingPropertiesPanel:"));
    // Choosing the stair tool from the menu selects it.
    ASSERT_TRUE(fw::Application::sharedApplication()->sendAction(menu->itemAtIndex(0)->action(), menu->itemAtIndex(0)->target(),
                                                                  menu->itemAtIndex(0)));
    EXPECT_EQ(doc->guiPrefs()->toolIndex(), 5);

    // The 2D/3D switch is a group: with no room at all it is listed as a submenu of its three choices,
    // and choosing one acts as a click on its segment.
    fw::Ref<fw::Menu> everything = bar->overflowMenu(0);
    ASSERT_GT(everything->numberOfItems(), 0);
    fw::MenuItem* toggle = everything->itemAtIndex(0);
    EXPECT_EQ(toggle->title(), "2D/3D");
    ASSERT_NE(toggle->submenu(), nullptr);
    EXPECT_EQ(titles(toggle->submenu()), QStringList({"Plan and 3D", "Plan", "3D"}));
    auto* segments = dynamic_cast<fw::SegmentedControl*>(itemOnBar("2D/3D")->view());
    ASSERT_NE(segments, nullptr);
    for (int choice : {2, 1, 0}) {
        fw::MenuItem* entry = toggle->submenu()->itemAtIndex(choice);
        ASSERT_TRUE(fw::Application::sharedApplication()->sendAction(entry->action(), entry->target(), entry));
        EXPECT_EQ(doc->guiPrefs()->toggleState2D3D(), choice);
        EXPECT_EQ(segments->selectedSegment(), choice);
    }

    // A narrow window hides what does not fit and shows the overflow button.
    QWidget* barWidget = bar->_widget();
    mainWindow()->makeKeyAndOrderFront(nullptr);
    QWidget* window = barWidget->window();
    window->resize(int(stairOnwards), window->height());
    auto findChevron = [&]() -> QWidget* {
        for (QWidget* w : barWidget->findChildren<QWidget*>())
            if (w->property("fwToolbarOverflow").toBool())
                return w;
        return nullptr;
    };
    // The window's 3D view may take a while to draw (seconds on a loaded machine under the
    // sanitizers): wait for the layout rather than a fixed time.
    fw::RunLoop::main().runFor(20, [&] { QWidget* c = findChevron(); return c && c->isVisibleTo(barWidget); });
    const QStringList hidden = ids(bar->overflowItems());
    EXPECT_EQ(hidden, ids(bar->overflowItems(barWidget->width())));
    EXPECT_TRUE(hidden.contains("StairTool")) << hidden.join(", ").toStdString();
    EXPECT_TRUE(hidden.contains("Building"));
    QWidget* chevron = findChevron();
    ASSERT_NE(chevron, nullptr);
    EXPECT_TRUE(chevron->isVisibleTo(barWidget));
    fw::View* floorsControl = itemOnBar("Floors")->view();
    ASSERT_NE(floorsControl, nullptr);
    EXPECT_FALSE(floorsControl->widget()->isVisibleTo(barWidget));
    barWidget->grab().toImage().save(printArtefactPath("toolbar_overflow.png"));
    // A bar narrower than the switch (the window stops wider): the overflow button's menu holds the
    // switch's choices as a submenu.
    barWidget->setMaximumWidth(60);
    fw::RunLoop::main().runFor(20, [&] { return bar->overflowItems().size() == bar->items().size() - 2; });
    auto* popup = static_cast<QToolButton*>(chevron)->menu();
    ASSERT_NE(popup, nullptr);
    Q_EMIT popup->aboutToShow();
    ASSERT_FALSE(popup->actions().isEmpty());
    QMenu* choices = popup->actions().front()->menu();
    ASSERT_NE(choices, nullptr) << popup->actions().front()->text().toStdString();
    ASSERT_EQ(choices->actions().size(), 3);
    EXPECT_EQ(choices->actions()[1]->text(), "Plan");
    choices->actions()[1]->trigger();
    EXPECT_EQ(doc->guiPrefs()->toggleState2D3D(), 1);
    choices->actions()[0]->trigger();
    EXPECT_EQ(doc->guiPrefs()->toggleState2D3D(), 0);
    barWidget->setMaximumWidth(QWIDGETSIZE_MAX);
    window->resize(int(all + 80), window->height());
    fw::RunLoop::main().runFor(20, [&] { return bar->overflowItems().empty() && !chevron->isVisibleTo(barWidget); });
    EXPECT_TRUE(bar->overflowItems().empty());
    EXPECT_TRUE(floorsControl->widget()->isVisibleTo(barWidget));
    EXPECT_FALSE(chevron->isVisibleTo(barWidget));
}

TEST_F(ToolbarTest, ThePaletteShowsAndHidesItemsAndPutsTheDefaultSetBack)
{
    fw::Toolbar* bar = controller()->toolbar();
    ASSERT_NE(bar, nullptr);
    const auto onBar = [&] {
        QStringList ids;
        for (const auto& item : bar->items())
            ids << item->itemIdentifier();
        return ids;
    };
    const QStringList defaults = onBar();
    MenuController::shared().setDocumentSource([this] { return doc.get(); });
    MenuController::shared().customizeToolbar();
    fw::Window* palette = bar->customizationPalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(mainWindow()->attachedSheet(), palette);
    // One check box per allowed item but the flexible space, by palette label, all on.
    QStringList boxes;
    fw::Button* wallBox = nullptr;
    for (const auto& v : palette->contentView()->subviews())
        if (auto* b = dynamic_cast<fw::Button*>(v.get()); b && b->buttonType() == fw::ButtonType::Switch) {
            boxes << b->title();
            EXPECT_EQ(b->state(), fw::OnState) << b->title().toStdString();
            if (b->title() == "Wall")
                wallBox = b;
        }
    EXPECT_EQ(boxes.size(), 13);
    ASSERT_NE(wallBox, nullptr);
    palette->widget()->grab().toImage().save(printArtefactPath("toolbar_palette.png"));
    // Off takes the item out; on puts a fresh one back at its place.
    wallBox->performClick(nullptr);
    EXPECT_FALSE(onBar().contains("WallTool"));
    wallBox->performClick(nullptr);
    EXPECT_EQ(onBar(), defaults);
    bar->setItemShown("Zoom", false);
    bar->setItemShown("Share", false);
    EXPECT_EQ(onBar().size(), defaults.size() - 2);
    bar->useDefaultItems();
    EXPECT_EQ(onBar(), defaults);
    // Done ends the sheet.
    mainWindow()->endSheet(palette, 1);
    EXPECT_EQ(bar->customizationPalette(), nullptr);
    MenuController::shared().setDocumentSource({});
}
