// The plan's context menus: which of the nine menus a right click opens for what lies under the
// pointer, their items in order and the enabled state of each once the menu validates, the
// selection the click leaves, and the cancel item of a placing tool.
#include "GapToolFixture.h"
#include "Classes/Building/FloorRefs.h"

#include "Classes/Building/Ceiling.h"
#include "Classes/FloorPlan/ContextMenuBuilders.h"
#include "Classes/FloorPlan/ContextMenuManager.h"
#include "Classes/Model/CameraRep.h"

#include "Platform/Core/Bundle.h"
#include "Platform/UI/Menu.h"

using namespace gaptool_test;
using fw::Point;

namespace {
// Keeps the menu it would pop up.
struct CapturingContextMenus : ContextMenuManager {
    // Nothing appears on screen. The Ref keeps the menu alive after the click that built it has
    // returned, so a test can still read its items and perform them.
    void _popUp(fw::Menu* menu, fw::Event*, fw::View*) override { shown = fw::Ref<fw::Menu>(menu); }
    fw::Ref<fw::Menu> shown;
};

// A title is turned back into its key through this list, so a menu item that a test expects by key
// must have that key here. Otherwise it is described as "?" and its title.
const char* const kKeys[] = {"STR_ZOOM_IN", "STR_ZOOM_OUT", "STR_PASTE", "STR_TB_ACTION_EDIT_BLUEPRINTS",
                             "STR_TB_ACTION_OPTIONS", "STR_CUT", "STR_COPY", "STR_DELETE", "STR_DUPLICATE",
                             "STR_CANCEL", "STR_MERGE", "STR_MOVE_TO_HIGHER_FLOOR", "STR_MOVE_TO_LOWER_FLOOR",
                             "STR_FOCUS_IN_3DVIEW", "STR_CAMERA_FLY_AROUND", "STR_FLIP_WALL_ORIENTATION", "STR_SPLIT",
                             "STR_CENTER_ON_SCREEN", "STR_SWITCH_TO_BIRD_PERSPECTIVE",
                             "STR_SWITCH_TO_HUMAN_PERSPECTIVE"};

// The menu as validated: "KEY+" enabled, "KEY-" disabled, "-" a separator.
std::vector<std::string> described(fw::Menu* menu)
{
    std::vector<std::string> out;
    if (!menu)
        return out;
    // The enabled states are read below, so the menu has to validate first; without this,
    // isEnabled() could report a state from before validation.
    menu->update();
    for (const auto& item : menu->itemArray()) {
        if (item->isSeparatorItem()) {
            out.push_back("-");
            continue;
        }
        // The "?" form stays when no key's localized string equals the title, so a failing
        // comparison prints the unexpected item's text. The loop doesn't stop at a match: if two
        // keys had the same localized text, the later one in kKeys would win.
        std::string key = "?" + item->title().toStdString();
        for (const char* k : kKeys)
            if (fw::Bundle::mainBundle().localizedString(QString::fromLatin1(k), QString()) == item->title())
                key = k;
        out.push_back(key + (item->isEnabled() ? "+" : "-"));
    }
    return out;
}

using Items = std::vector<std::string>;
const Items kEditItems = {"STR_CUT-", "STR_COPY-", "STR_PASTE-", "STR_DELETE-", "STR_DUPLICATE-"};
const Items kMoveItems = {"STR_MOVE_TO_HIGHER_FLOOR-", "STR_MOVE_TO_LOWER_FLOOR-"};

// Joins the lists in order and adds no separators, so callers pass {"-"} between groups: {"A+"},
// {"-"}, {"B+"} gives A+, -, B+.
Items join(std::initializer_list<Items> parts)
{
    Items out;
    for (const Items& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Puts the capturing manager into slot 17 of the standard view. The view receives it as a Ref,
// while `menus` is a plain pointer set inside the factory, so it is null until the view is made
// and holds no reference of its own.
struct ContextMenus : GapToolFixture {
    void SetUp() override
    {
        GapToolFixture::SetUp();
        makeStandardView(17, [this] {
            auto m = fw::make<CapturingContextMenus>();
            menus = m.get();
            return fw::Ref<Manager>(m);
        });
    }
    // A right click handed to the manager as the plan view hands it, or with the hit item.
    Items rightClick(Point p)
    {
        // Cleared first, so a click that opens nothing gives an empty list instead of the previous
        // click's menu.
        menus->shown = nullptr;
        // The accessor lives to the end of the function, so described() validates the menu while
        // the click's accessor is still open. The menu then outlives the accessor, and actions
        // that a test performs afterwards run without it.
        AccessorFloor a(floor, AccessorReason::MouseDown, true);
        menus->handleControlClick(p, nullptr, view.get(), a);
        return described(menus->shown.get());
    }
    // Hands over the hit item directly, so the point passed is a mere placeholder. A null hit
    // stands for a click on the background, and an omitted or null target means the plan view.
    Items rightClickOn(fw::Object* hit, fw::View* target = nullptr)
    {
        menus->shown = nullptr;
        AccessorFloor a(floor, AccessorReason::MouseDown, true);
        menus->handleControlClick_hit(Point(), nullptr, target ? target : view.get(), a, hit);
        return described(menus->shown.get());
    }
    // Replaces the whole selection with the given items; an empty list clears it. The accessor
    // closes on return, before a following click opens its own.
    void stage(std::vector<fw::Object*> items)
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        auto list = fw::make<fw::Array>();
        for (fw::Object* i : items)
            list->addObject(fw::Value(i));
        a.SetSelection(list.get());
    }
    // Adds a new wall along x = 600 from y = 0 to y = 300 at each call, well away from the click
    // at (200, -6). As an argument of rightClickOn it is built first, so its edit accessor has
    // closed before the click's accessor opens.
    Wall* virtualWall()
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        fw::Object* n1 = FloorItemFactory::createNode(Point(600, 0), nullptr, 250, false, a);
        fw::Object* n2 = FloorItemFactory::createNode(Point(600, 300), nullptr, 250, false, a);
        return static_cast<Wall*>(FloorItemFactory::createWall(n1, n2, nullptr, true, a));
    }
    fw::Object* cupboard()
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        return FloorItemFactory::createFurnitureWithIncompletePath("Models:Cupboard.xml", nullptr, "Cupboard",
                                                                   Point(100, 100), nullptr, false, false, nullptr,
                                                                   nullptr, a);
    }
    // Gives the floor's first ceiling, or null when the list is missing or empty, which the caller
    // has to check before clicking on it.
    fw::Object* ceiling()
    {
        AccessorFloor a(floor, AccessorReason::AdHocRead, false);
        fw::Array* list = floor->floorRefs().ceilings.get();
        return list && list->count() > 0 ? list->objectAtIndex(0).toObject() : nullptr;
    }

    CapturingContextMenus* menus = nullptr;
};
}  // namespace

TEST_F(ContextMenus, EachKindOfClickOpensItsMenuWithThePartsItemsAndTheirEnabledStates)
{
    // The shared end of the single-item menus: the 3D items are enabled, while the edit and storey
    // items are disabled in this fixture.
    const Items focusTail = join({{"STR_FOCUS_IN_3DVIEW+", "STR_CAMERA_FLY_AROUND+", "-"}, kEditItems, {"-"}, kMoveItems});
    struct Case {
        // The click is kept as a function so that it runs inside the loop, after the tool and the
        // selection have been reset, and not while the table is being built.
        const char* name;
        std::function<Items(ContextMenus&)> open;
        Items expected;
    };
    const Case cases[] = {
        {"the empty plan", [](ContextMenus& f) { return f.rightClick(Point(-150, -150)); },
         {"STR_ZOOM_IN+", "STR_ZOOM_OUT+", "-", "STR_PASTE-", "-", "STR_TB_ACTION_EDIT_BLUEPRINTS+", "-",
          "STR_TB_ACTION_OPTIONS+"}},
        {"a corner node", [](ContextMenus& f) { return f.rightClick(Point(0, 0)); },
         join({{"STR_MERGE+", "-"}, focusTail})},
        {"a wall", [](ContextMenus& f) { return f.rightClick(Point(200, -6)); },
         join({{"STR_FLIP_WALL_ORIENTATION+", "-", "STR_SPLIT+", "-"}, focusTail})},
        {"a virtual wall", [](ContextMenus& f) { return f.rightClickOn(f.virtualWall()); },
         join({{"STR_SPLIT+", "-"}, focusTail})},
        {"another item", [](ContextMenus& f) { return f.rightClickOn(f.cupboard()); }, focusTail},
        {"two selected walls", [](ContextMenus& f) {
             // The same point on wall 0 opens the wall menu when nothing is selected. With both
             // walls staged beforehand the click falls inside the selection, so the menu offers
             // the merge in place of flip, split and the 3D items.
             f.stage({f.wallAt(0), f.wallAt(1)});
             return f.rightClick(Point(200, -6));
         },
         join({{"STR_MERGE+", "-"}, kEditItems, {"-"}, kMoveItems})},
        {"a placing tool", [](ContextMenus& f) {
             // The pointer is over a wall here too, but the active placing tool decides the menu:
             // cancel is its sole item.
             f.setToolIndex(ToolManager::StairToolIndex);
             return f.rightClick(Point(200, -6));
         },
         {"STR_CANCEL+"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one plan, and some leave a tool or a selection behind. Without this
        // reset the outcome of a case would depend on the ones before it.
        setToolIndex(ToolManager::DragToolIndex);
        stage({});
        EXPECT_EQ(c.open(*this), c.expected);
    }
}

TEST_F(ContextMenus, TheCeilingAndTheCameraHaveTheirOwnMenus)
{
    // The ceiling is handed over as the hit item, since a click at a point could find something
    // else there.
    fw::Object* c = ceiling();
    ASSERT_TRUE(c) << "the room's ceiling";
    EXPECT_EQ(rightClickOn(c),
              join({{"STR_FLIP_WALL_ORIENTATION+", "-", "STR_FOCUS_IN_3DVIEW+", "STR_CAMERA_FLY_AROUND+", "-"},
                    kEditItems, {"-"}, kMoveItems}));
    // Its flip turns the room's walls, drawn all one way and on one side, to the other side.
    std::vector<float> before;
    for (int i = 0; i < 4; ++i)
        before.push_back(wallAt(i)->delta());
    // Counted before the action so the test can show that turning all four walls makes one undo
    // step, which a single undo then takes back.
    const int steps = undoSteps();
    EXPECT_TRUE(menus->shown->itemAtIndex(0)->performAction());
    EXPECT_EQ(undoSteps(), steps + 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(wallAt(i)->delta(), -before[size_t(i)]) << i;
    documentUndo->undo();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(wallAt(i)->delta(), before[size_t(i)]) << i;

    // Built on its own and never added to the selection by the test; the braces close its edit
    // accessor before the click opens one.
    auto camera = fw::make<CameraRep>();
    {
        AccessorDoc a(&document, AccessorReason::EditCommand, true);
        camera->initWithAccessor(a.services.get());
    }
    EXPECT_EQ(rightClickOn(camera.get()), join({{"STR_CENTER_ON_SCREEN+", "-", "STR_SWITCH_TO_BIRD_PERSPECTIVE+",
                                                 "STR_SWITCH_TO_HUMAN_PERSPECTIVE+", "-"},
                                                kMoveItems}));

    // In focus navigation the camera's own moves are locked.
    fvDocument->properties()->setObject(fw::Value(2), "navMode");
    // Same items in the same order as before, now with the three camera items disabled. The menu
    // keeps its shape and just the states change.
    EXPECT_EQ(rightClickOn(camera.get()), join({{"STR_CENTER_ON_SCREEN-", "-", "STR_SWITCH_TO_BIRD_PERSPECTIVE-",
                                                 "STR_SWITCH_TO_HUMAN_PERSPECTIVE-", "-"},
                                                kMoveItems}));
    // The mode reaches the wall's menu as well: the two 3D items turn off, while flip and split,
    // which edit the plan, stay enabled.
    EXPECT_EQ(rightClick(Point(200, -6)),
              join({{"STR_FLIP_WALL_ORIENTATION+", "-", "STR_SPLIT+", "-", "STR_FOCUS_IN_3DVIEW-",
                     "STR_CAMERA_FLY_AROUND-", "-"},
                    kEditItems, {"-"}, kMoveItems}));
}

TEST_F(ContextMenus, TheBackgroundMenuOfAnotherViewHasNoZoomAndTheBackgroundEditorsItemsOnlyEditItems)
{
    fw::Ref<fw::View> other = fw::View::create<fw::View>(fw::Rect(0, 0, 100, 100));
    // With no hit item and a target other than the plan view, the background menu shrinks to
    // paste; the zoom, blueprint and options items are gone.
    EXPECT_EQ(rightClickOn(nullptr, other.get()), (Items{"STR_PASTE-"}));

    AccessorDoc a(&document, AccessorReason::EditCommand, true);
    // This menu is asked for directly, without a click or the manager, and is validated while the
    // accessor is open.
    EXPECT_EQ(described(BgItemCMenu::cMenuForTargetView(view.get(), a).get()), kEditItems);

    // At index 0 there is no smaller zoom to go to, so zoom out, the second item of the background
    // menu, is disabled. at(1) throws if the menu is shorter, which fails the test cleanly.
    setZoomIndex(0);
    EXPECT_EQ(rightClick(Point(-150, -150)).at(1), "STR_ZOOM_OUT-");
}

TEST_F(ContextMenus, AClickOutsideTheSelectionSelectsTheItemAloneInsideItKeepsTheSelection)
{
    // The steps build on each other: a click on wall 0 keeps both walls, one on the unselected
    // wall 2 leaves that wall alone, and one on the empty plan clears the selection.
    stage({wallAt(0), wallAt(1)});
    rightClick(Point(200, -6));
    EXPECT_EQ(staged(), (std::vector<fw::Object*>{wallAt(0), wallAt(1)}));
    rightClick(Point(200, 306));
    EXPECT_EQ(staged(), (std::vector<fw::Object*>{wallAt(2)}));
    rightClick(Point(-150, -150));
    EXPECT_TRUE(staged().empty());
    // A wall's body lies on one side of its line.
    ASSERT_EQ(wallAt(0)->checkPointInObject(Point(200, -6), 0), true);
}

TEST_F(ContextMenus, TheCancelItemOfAPlacingToolReturnsToTheDragTool)
{
    setToolIndex(ToolManager::DoorToolIndex);
    ASSERT_EQ(rightClick(Point(200, -6)), (Items{"STR_CANCEL+"}));
    // Performed after rightClick has returned, so the click's accessor is already closed when the
    // tool changes.
    EXPECT_TRUE(menus->shown->itemAtIndex(0)->performAction());
    EXPECT_EQ(toolIndex(), ToolManager::DragToolIndex);
}

TEST_F(ContextMenus, ARightClickOnThePlanReachesTheManagerThroughTheView)
{
    menus->shown = nullptr;
    // Unlike rightClick, this sends a real event to the view, so the view itself has to open the
    // accessor, pass the point on and let the manager find the wall.
    send(fw::EventType::RightMouseDown, Point(200, -6));
    EXPECT_EQ(described(menus->shown.get()), join({{"STR_FLIP_WALL_ORIENTATION+", "-", "STR_SPLIT+", "-",
                                                    "STR_FOCUS_IN_3DVIEW+", "STR_CAMERA_FLY_AROUND+", "-"},
                                                   kEditItems, {"-"}, kMoveItems}));
    EXPECT_EQ(staged(), std::vector<fw::Object*>{wallAt(0)});
}

namespace {
// Answers yes and keeps what each move was handed.
struct RecordingShift : ShiftManager {
    // A yes for every mode enables both storey items, whatever floors the building has.
    bool canMoveItems(const fw::Array&, int, AccessorDoc&) override { return true; }
    fw::Ref<fw::Array> moveItems(const fw::Array& items, int mode, AccessorDoc& accessor) override
    {
        // The item is noted when exactly one was handed over. With none or several the entry holds
        // null, so a comparison with the clicked wall fails.
        moves.push_back({items.count() == 1 ? items.objectAtIndex(0).toObject() : nullptr, mode, accessor.type});
        return {};
    }
    struct Move {
        fw::Object* item;
        int mode;
        int accessorType;
    };
    std::vector<Move> moves;
};

// Supplies managers for slots 17 and 33 and a null Ref for the other slots. The plain pointers
// serve the tests, while the returned Refs carry the ownership.
struct ContextMenuMoves : GapToolFixture {
    void SetUp() override
    {
        GapToolFixture::SetUp();
        makeView([this](int slot) -> fw::Ref<Manager> {
            if (slot == 17) {
                auto m = fw::make<CapturingContextMenus>();
                menus = m.get();
                return m;
            }
            if (slot == 33) {
                auto m = fw::make<RecordingShift>();
                shift = m.get();
                return m;
            }
            return {};
        });
    }
    CapturingContextMenus* menus = nullptr;
    RecordingShift* shift = nullptr;
};
}  // namespace

TEST_F(ContextMenuMoves, TheStoreyItemsMoveTheClickedItemWhetherTheClicksAccessorIsStillOpenOrNot)
{
    send(fw::EventType::RightMouseDown, Point(200, -6));
    ASSERT_TRUE(menus->shown);
    const Items items = described(menus->shown.get());
    // The storey items are the last two of the menu, whatever comes before them. The check on
    // their keys also backs the n - 2 and n - 1 positions used below.
    ASSERT_EQ(Items(items.end() - 2, items.end()), (Items{"STR_MOVE_TO_HIGHER_FLOOR+", "STR_MOVE_TO_LOWER_FLOOR+"}));
    const qint64 n = menus->shown->numberOfItems();
    // Plain pointers into the captured menu, usable as long as `shown` keeps that menu; another
    // captured click would replace it.
    fw::MenuItem* higher = menus->shown->itemAtIndex(n - 2);
    fw::MenuItem* lower = menus->shown->itemAtIndex(n - 1);

    // Chosen after the click's event, and chosen while a floor accessor of the click is live.
    EXPECT_TRUE(higher->performAction());
    {
        // A second floor accessor is held open while the action runs, so the move has to work
        // inside the click's accessor as well as after it.
        AccessorFloor live(floor, AccessorReason::MouseDown, true);
        EXPECT_TRUE(lower->performAction());
    }
    ASSERT_EQ(shift->moves.size(), 2u);
    EXPECT_EQ(shift->moves[0].item, wallAt(0));
    // The storey items differ in the mode they pass: 1 moves to the higher floor, 2 to the lower.
    EXPECT_EQ(shift->moves[0].mode, 1);
    EXPECT_EQ(shift->moves[1].item, wallAt(0));
    EXPECT_EQ(shift->moves[1].mode, 2);
}

namespace {
// A clipboard that answers yes to every question and counts the cuts.
struct MenuCopyPaste : IFVCopyPaste {
    bool canCut(AccessorDoc&) override { return true; }
    bool canCopy(AccessorDoc&) override { return true; }
    bool canPaste(AccessorDoc&) override { return true; }
    bool canDelete(AccessorDoc&) override { return true; }
    bool canDuplicate(AccessorDoc&) override { return true; }
    // Counting is enough to show that the action arrived; neither this nor the empty methods below
    // touch the plan.
    void cutSelection(AccessorDoc&) override { ++cuts; }
    void copySelection(AccessorDoc&) override {}
    void pasteSelection(AccessorDoc&) override {}
    void deleteSelection(AccessorDoc&) override {}
    void duplicateSelection(AccessorDoc&) override {}
    int cuts = 0;
};
struct MenuClipboardDocument : FloorViewDocument {
    // The clipboard is a member of the document, so the pointer given out is valid for as long as
    // the document lives.
    IFVCopyPaste* copyPasteManager() override { return &clipboard; }
    MenuCopyPaste clipboard;
};

struct ContextMenusWithClipboard : ContextMenus {
    void SetUp() override
    {
        // Calls the base fixture's SetUp and skips the one of ContextMenus, which would make the
        // view before the document with the clipboard is in place. fvDocument has to be replaced
        // before makeStandardView.
        GapToolFixture::SetUp();
        auto d = fw::make<MenuClipboardDocument>();
        d->initWithModelDocument(&document);
        // Points into the document; assigning `d` to fvDocument below keeps it alive after this
        // function ends.
        clipboard = &d->clipboard;
        fvDocument = d;
        makeStandardView(17, [this] {
            auto m = fw::make<CapturingContextMenus>();
            menus = m.get();
            return fw::Ref<Manager>(m);
        });
    }
    MenuCopyPaste* clipboard = nullptr;
};
}  // namespace

TEST_F(ContextMenusWithClipboard, TheEditItemsFollowTheViewsAnswersAndSendTheirActionsToIt)
{
    const Items edit = {"STR_CUT+", "STR_COPY+", "STR_PASTE+", "STR_DELETE+", "STR_DUPLICATE+"};
    // The plan's floor stands on the building's first floor and has none above.
    EXPECT_EQ(rightClick(Point(0, 0)), join({{"STR_MERGE+", "-", "STR_FOCUS_IN_3DVIEW+", "STR_CAMERA_FLY_AROUND+", "-"},
                                            edit, {"-"}, {"STR_MOVE_TO_HIGHER_FLOOR-", "STR_MOVE_TO_LOWER_FLOOR+"}}));
    // Paste is at index 3 of the background menu, after zoom in, zoom out and a separator.
    EXPECT_EQ(rightClick(Point(-150, -150)).at(3), "STR_PASTE+");
    rightClick(Point(200, -6));
    // Index 7 in the wall's menu: flip 0, separator 1, split 2, separator 3, the two 3D items 4
    // and 5, separator 6, cut 7. The assertion on the action name catches a shifted position
    // before the item is performed.
    fw::MenuItem* cut = menus->shown->itemAtIndex(7);
    ASSERT_EQ(cut->action().name(), QString("cut:"));
    EXPECT_EQ(cut->target(), static_cast<fw::Object*>(view.get()));
    EXPECT_TRUE(cut->performAction());
    EXPECT_EQ(clipboard->cuts, 1);
}

TEST_F(ContextMenusWithClipboard, The3DViewEditsTheSelectionThroughThePlan)
{
    // A right click on a cupboard in the 3D view offers the plan's edits of the selection.
    fw::Object* item = cupboard();
    stage({item});
    // The 3D view's class is looked up by name at run time, so this test needs no header of it;
    // the class must be registered under this name or the assertion stops the test.
    const fw::Class* gl = fw::Class::classNamed(QStringLiteral("MainGLView"));
    ASSERT_NE(gl, nullptr);
    const fw::Ref<fw::Object> scene = gl->createInstance();  // the menu asks only what it is
    const Items menu = rightClickOn(item, dynamic_cast<fw::View*>(scene.get()));
    // Looks for the keys anywhere in the menu, so the order and the other items of the 3D view's
    // menu are left open here.
    for (const char* key : {"STR_CUT+", "STR_COPY+", "STR_DELETE+"})
        EXPECT_NE(std::find(menu.begin(), menu.end(), key), menu.end()) << key;
    // Found by its action name because the position isn't fixed by this test; it stays null, and
    // the test stops, if the menu has no cut item.
    fw::MenuItem* cut = nullptr;
    for (const auto& i : menus->shown->itemArray())
        if (i->action().name() == QLatin1String("cut:"))
            cut = i.get();
    ASSERT_NE(cut, nullptr);
    // The click's target was the 3D view, yet the item's target is the plan view, and so the cut
    // reaches the plan's clipboard.
    EXPECT_EQ(cut->target(), static_cast<fw::Object*>(view.get()));
    EXPECT_TRUE(cut->performAction());
    EXPECT_EQ(clipboard->cuts, 1);
}
