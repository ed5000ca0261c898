// The furniture library panel's context menu: it moves the library into a window of its own and
// back, its item is enabled only where the window can do that, and the panel's menus stop the
// plan's running key moves before they open.

#include "WindowFixture.h"

#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/KeyMoveManagers.h"
#include "Classes/Materials/LibraryController.h"
#include "Classes/Transactions/AccessorFloor.h"

#include "Platform/UI/Application.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/MenuItem.h"

#include <QtWidgets/QMenu>

namespace {

// A copy of what a one-item menu shows. It holds values, not pointers into the menu, so it stays
// readable after the menu reference is replaced.
struct MenuShape {
    QString title;
    QString action;
    bool enabled;
};

// The count is only expected, not asserted, because an ASSERT needs a function that returns void.
// With no item the result has empty strings and `enabled` false, so a check for a disabled item
// would also pass then; the failed count is what reports it.
MenuShape shapeOf(fw::Menu* menu)
{
    EXPECT_EQ(menu->numberOfItems(), 1);
    fw::MenuItem* item = menu->itemAtIndex(0);
    if (!item)
        return {};
    // The item's state is read only after the update, so that it reflects what the menu's target
    // allows at this moment.
    menu->update();
    return {item->title(), item->action().name(), item->isEnabled()};
}

// Dismisses the menu without choosing its item. It does nothing when no menu was shown, and hiding
// one that is already hidden is harmless.
void closeShownMenu(LibraryBackground* background)
{
    if (fw::Menu* shown = background->shownContextMenu())
        shown->_qmenu()->hide();
}

}  // namespace

TEST_F(DocumentTest, TheLibrarysContextMenuMovesItIntoAWindowOfItsOwnAndBack)
{
    fw::Ref<MyDocument> doc = makeWindowedDocument(0);
    doc->mainWindowController()->showWindow();
    LibraryBackground* background = doc->libraryController()->libraryBackground();
    ASSERT_TRUE(background);
    ThinSplitView* thin = doc->thinSplitView();
    EXPECT_EQ(subviewNames(thin), QStringList({"LibraryBackground", "ThickSplitView", "InspectorBackground"}));

    // The menu's title and action depend on where the library is at this moment, so the test asks
    // for a new menu after each move.
    fw::Ref<fw::Menu> menu = LibraryCMenu::cMenuForTargetView(background);
    MenuShape shape = shapeOf(menu.get());
    EXPECT_EQ(shape.title, "Open Library in Own Window");
    EXPECT_EQ(shape.action, "requestSeparateWindow:");
    EXPECT_TRUE(shape.enabled);
    EXPECT_FALSE(background->canRequestUnSeparateWindow());

    // Going through the item, not through the panel's own method, tests the item's action and
    // target together with the move.
    ASSERT_TRUE(menu->itemAtIndex(0)->performAction());
    EXPECT_EQ(subviewNames(thin), QStringList({"ThickSplitView", "InspectorBackground"}));
    // The same panel object changes windows, so `background` stays valid throughout and only its
    // `window()` differs.
    fw::Window* own = background->window();
    ASSERT_TRUE(own);
    EXPECT_NE(own, doc->mainWindowController()->window());
    EXPECT_EQ(own->title(), "Library");
    EXPECT_FALSE(background->canRequestSeparateWindow()) << "separated already";
    saveShot(own, "library-own-window.png");

    // In its own window the menu offers to embed it again.
    menu = LibraryCMenu::cMenuForTargetView(background);
    shape = shapeOf(menu.get());
    EXPECT_EQ(shape.title, "Put Library Back in Main Window");
    EXPECT_EQ(shape.action, "requestUnSeparateWindow:");
    EXPECT_TRUE(shape.enabled);
    ASSERT_TRUE(menu->itemAtIndex(0)->performAction());
    EXPECT_EQ(subviewNames(thin), QStringList({"LibraryBackground", "ThickSplitView", "InspectorBackground"}));
    EXPECT_EQ(background->window(), doc->mainWindowController()->window());

    // An item validated before the library moved does nothing once it has moved.
    fw::Ref<fw::Menu> stale = LibraryCMenu::cMenuForTargetView(background);
    // A second menu, built in the same state, does the moving. `stale` therefore still carries the
    // request to separate when the library is already out.
    ASSERT_TRUE(LibraryCMenu::cMenuForTargetView(background)->itemAtIndex(0)->performAction());
    ASSERT_NE(background->window(), doc->mainWindowController()->window());
    fw::Window* separated = background->window();
    // The return value is left unchecked; what counts is that the panel is still in the same
    // window afterwards.
    stale->itemAtIndex(0)->performAction();
    EXPECT_EQ(background->window(), separated) << "the library stays in its window";
    // Closing its window puts it back.
    separated->performClose(nullptr);
    EXPECT_EQ(subviewNames(thin), QStringList({"LibraryBackground", "ThickSplitView", "InspectorBackground"}));
    doc->close();
}

TEST_F(DocumentTest, TheSeparationItemIsDisabledWhereTheLibraryCannotLeave)
{
    // In the combined pane the library shares its container with the inspector.
    fw::Ref<MyDocument> combined = makeWindowedDocument(1);
    combined->mainWindowController()->showWindow();
    LibraryBackground* inPane = combined->libraryController()->libraryBackground();
    ASSERT_TRUE(inPane);
    // Taken before the request, so that the later comparison shows the panes did not change.
    const QStringList before = subviewNames(combined->thinSplitView());
    fw::Ref<fw::Menu> menu = LibraryCMenu::cMenuForTargetView(inPane);
    const MenuShape shape = shapeOf(menu.get());
    EXPECT_EQ(shape.title, "Open Library in Own Window");
    EXPECT_FALSE(shape.enabled);
    // Calls the panel directly, past the disabled item: the request itself has to be refused too,
    // not just greyed out in the menu.
    inPane->doSeparateWindowWasRequested();
    EXPECT_EQ(subviewNames(combined->thinSplitView()), before);
    EXPECT_EQ(inPane->window(), combined->mainWindowController()->window());
    combined->close();

    // A panel whose document has closed offers nothing.
    fw::Ref<MyDocument> closed = makeWindowedDocument(0);
    // This reference keeps the panel alive across `close()`, so it can still be questioned once
    // its document is gone.
    fw::Ref<LibraryBackground> left(closed->libraryController()->libraryBackground());
    closed->close();
    EXPECT_EQ(left->document(), nullptr);
    EXPECT_FALSE(shapeOf(LibraryCMenu::cMenuForTargetView(left.get()).get()).enabled);
}

// Each round starts a camera move with a held arrow key, opens one of the menus and checks that
// the move has ended. `blocksSelectionChange()` serves as the sign that a move is running.
TEST_F(DocumentTest, ThePanelsMenusStopThePlansKeyMovesBeforeTheyOpen)
{
    fw::Ref<MyDocument> doc = makePlannedDocument();
    doc->makeWindowControllers();
    doc->mainWindowController()->showWindow();
    auto* view = dynamic_cast<FloorView*>(doc->floorView());
    ASSERT_TRUE(view);
    fw::Window* window = view->window();
    LibraryController* library = doc->libraryController();
    ASSERT_TRUE(library);
    LibraryBackground* background = library->libraryBackground();
    KeyMoveCamManager* camKeys = view->keyMoveCamManager();
    ASSERT_TRUE(camKeys);
    fw::Object* camera = nullptr;
    {
        // The arrow key needs a selected camera to move. The block ends the accessor before any
        // key event is sent.
        AccessorFloor a(doc->building()->selectedFloor(), AccessorReason::MouseUp, true);
        camera = a.newCameraRep;
        auto list = fw::make<fw::Array>();
        list->addObject(fw::Value(camera));
        a.SetSelection(list.get());
    }
    ASSERT_TRUE(camera);
    // No key-up follows the key-down, so the move is still running when this returns, and the
    // result says whether it really began. The plan is made first responder each time, since key
    // events go to the responder that has the focus.
    const auto holdUpArrow = [&] {
        window->makeFirstResponder(view);
        auto e = fw::Event::keyEvent(fw::EventType::KeyDown, fw::Point(), 0, 0, window, "", "", false, fw::KeyCode::UpArrow);
        fw::Application::sharedApplication()->sendEvent(e.get());
        return camKeys->blocksSelectionChange();
    };
    // Mouse events carry window coordinates, which converting to a null view gives. The point is
    // half the panel's width and height, such as (150, 300) for a panel of 300 by 600.
    const fw::Point inPanel = background->convertPointToView(
        fw::Point(background->bounds().size.width / 2, background->bounds().size.height / 2), nullptr);

    struct Case {
        const char* what;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"a right-button press on the panel",
         [&] {
             // The handler is called directly, so the case does not depend on which view a hit
             // test would find.
             background->rightMouseDown(fw::Event::mouseEvent(fw::EventType::RightMouseDown, inPanel, 0, 0, window, 1).get());
         }},
        {"a press with the control key",
         [&] {
             background->mouseDown(
                 fw::Event::mouseEvent(fw::EventType::LeftMouseDown, inPanel, fw::ControlKeyMask, 0, window, 1).get());
         }},
        {"the category menu", [&] { library->popupButton()->menuWillOpen(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The menu of the round before has ended the move, so each round needs a new one. Without
        // this check the expectation below would also pass if no move had ever started.
        ASSERT_TRUE(holdUpArrow()) << "the held key drives the camera";
        c.open();
        EXPECT_FALSE(camKeys->blocksSelectionChange());
        closeShownMenu(background);
    }
    // A plain press opens no menu.
    fw::Ref<fw::Menu> last(background->shownContextMenu());
    // The panel still returns its last context menu after that was hidden. Holding a reference
    // keeps the menu alive, so the pointer comparison below cannot be met by a new menu at the
    // same address.
    ASSERT_TRUE(last);
    EXPECT_EQ(last->itemAtIndex(0)->title(), "Open Library in Own Window");
    ASSERT_TRUE(holdUpArrow());
    // Differs from the control-key case only in its modifier flags, which are 0. The key move must
    // survive it, so stopping the move is tied to opening a menu and not to every press.
    background->mouseDown(fw::Event::mouseEvent(fw::EventType::LeftMouseDown, inPanel, 0, 0, window, 1).get());
    EXPECT_EQ(background->shownContextMenu(), last.get());
    EXPECT_TRUE(camKeys->blocksSelectionChange());
    doc->close();
}
