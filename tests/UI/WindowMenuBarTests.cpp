// A window's menu bar under real mouse and key events from the window system: it opens by click and
// by Alt and its letter above a toolbar, and the menus' key equivalents reach the first responder
// as the X server spells the keys.
#include "Platform/UI/Application.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/MenuItem.h"
#include "Platform/UI/PopUpButton.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Toolbar.h"
#include "Platform/UI/Window.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <gtest/gtest.h>

using namespace fw;

namespace {

// The first responder: records the actions that reach it.
class MenuBarCanvas : public View {
    FW_OBJECT(MenuBarCanvas, View)
public:
    bool acceptsFirstResponder() override { return true; }
    QStringList actions;
};

const char* const kCanvasActions[] = {"undo:", "redo:", "zoomIn:", "zoomOut:", "actualSize:", "showBoth:",
                                      "showPlan:", "showModel:", "fullScreen:", "paste:"};

// A window with a toolbar under the main menu File (Paste), View (the zoom and layout keys, F11).
struct MenuBarWindowTest : ::testing::Test {
    void SetUp() override
    {
        main = Menu::menuWithTitle(QString());
        const auto submenu = [&](const QString& title) {
            auto menu = Menu::menuWithTitle(title);
            main->setSubmenu(menu, main->addItemWithTitle(title, Selector(), QString()).get());
            return menu;
        };
        const auto add = [](Menu* menu, const char* title, const char* action, const QString& key, unsigned mask) {
            auto item = menu->addItemWithTitle(QLatin1String(title), Selector(action), key);
            item->setKeyEquivalentModifierMask(mask);
            return item;
        };
        file = submenu(QStringLiteral("File"));
        add(file.get(), "Paste", "paste:", QStringLiteral("v"), CommandKeyMask);
        auto edit = submenu(QStringLiteral("Edit"));
        add(edit.get(), "Undo", "undo:", QStringLiteral("z"), CommandKeyMask);
        add(edit.get(), "Redo", "redo:", QStringLiteral("z"), CommandKeyMask | ShiftKeyMask);
        view = submenu(QStringLiteral("View"));
        add(view.get(), "2D and 3D", "showBoth:", QStringLiteral("1"), CommandKeyMask);
        add(view.get(), "2D Only", "showPlan:", QStringLiteral("2"), CommandKeyMask);
        add(view.get(), "3D Only", "showModel:", QStringLiteral("3"), CommandKeyMask);
        add(view.get(), "Zoom In", "zoomIn:", QStringLiteral("+"), CommandKeyMask);
        add(view.get(), "Zoom Out", "zoomOut:", QStringLiteral("-"), CommandKeyMask);
        add(view.get(), "Actual Size", "actualSize:", QStringLiteral("0"), CommandKeyMask);
        add(view.get(), "Full Screen", "fullScreen:", QString(QChar(ushort(FunctionKey::F1 + 10))), 0);
        // "View" took the "v": the later "Vista" gets its next free letter.
        submenu(QStringLiteral("Vista"));
        Application::sharedApplication()->setMainMenu(main);

        window = Window::create(Rect(100, 100, 600, 400), WindowStyleTitled | WindowStyleClosable | WindowStyleResizable);
        auto bar = Toolbar::toolbarWithIdentifier(QStringLiteral("MenuBarTest"));
        auto item = ToolbarItem::itemWithItemIdentifier(QStringLiteral("tall"));
        item->setView(View::create(Rect(0, 0, 80, 48)));
        bar->insertItem(item, 0);
        window->setToolbar(bar);
        canvas = View::create<MenuBarCanvas>(Rect(0, 0, 600, 400));
        window->contentView()->addSubview(canvas);
        window->makeKeyAndOrderFront(nullptr);
        window->makeFirstResponder(canvas.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->widget()));
        menuBar = window->widget()->findChild<QMenuBar*>();
        ASSERT_TRUE(menuBar);
    }
    void TearDown() override
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        window->close();
        Application::sharedApplication()->setMainMenu(nullptr);
    }
    QWindow* handle() const { return window->widget()->windowHandle(); }
    // Clicks the middle of a menu bar title where the window system puts the pointer.
    void clickTitle(Menu* menu)
    {
        const QRect r = menuBar->actionGeometry(menu->_qmenu()->menuAction());
        QTest::mouseClick(handle(), Qt::LeftButton, {}, menuBar->mapTo(window->widget(), r.center()));
    }
    // The menu that popped up; a loaded machine may take a while to show it.
    static QMenu* openMenu()
    {
        // The caller checks the menu it gets.
        (void)QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 3000);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    void closeMenu()
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            QTest::keyClick(popup->windowHandle(), Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 3000)) << "the menu closed";
    }

    Ref<Menu> main, file, view;
    Ref<Window> window;
    Ref<MenuBarCanvas> canvas;
    QMenuBar* menuBar = nullptr;
};

}  // namespace

FW_DEFINE_CLASS_WITH(MenuBarCanvas, View, fw::NotArchivable, [](Class& c) {
    for (const char* name : kCanvasActions)
        c.addMethod(name, [name](Object* o, const Arguments&) {
            static_cast<MenuBarCanvas*>(o)->actions << QString::fromLatin1(name);
            return Value();
        });
})

TEST_F(MenuBarWindowTest, TheBarStandsAboveTheToolbarAndTheContentKeepsItsSize)
{
    QWidget* host = window->widget();
    const QRect bar = menuBar->geometry();
    ASSERT_GT(bar.height(), 0);
    EXPECT_EQ(bar.top(), 0);
    // What the pointer finds over every title is the bar itself, not the toolbar laid over it.
    for (QAction* title : menuBar->actions())
        EXPECT_EQ(host->childAt(menuBar->mapTo(host, menuBar->actionGeometry(title).center())), menuBar)
            << title->text().toStdString();
    QWidget* toolbar = window->toolbar()->_widget();
    EXPECT_GE(toolbar->geometry().top(), bar.bottom() + 1);
    // The menu bar is added to the window; the toolbar's height comes off the content.
    EXPECT_EQ(window->contentView()->frame().size, Size(600, 400 - toolbar->height()));
}

TEST_F(MenuBarWindowTest, AContentSizeIsTheContentViewsWhateverBarsStandAboveIt)
{
    // A window of fixed size with the bar, one with the bar and a toolbar: the content view takes
    // the size asked, nothing of it lies under a bar.
    auto fixed = Window::create(Rect(100, 100, 300, 200), WindowStyleTitled | WindowStyleClosable);
    ASSERT_TRUE(fixed->widget()->findChild<QMenuBar*>());
    for (Window* w : {fixed.get(), window.get()}) {
        w->setContentSize(Size(420, 260));
        EXPECT_EQ(w->contentView()->frame().size, Size(420, 260));
        const QWidget* area = w->contentView()->widget()->parentWidget();
        const QWidget* menu = w->widget()->findChild<QMenuBar*>();
        const QWidget* tools = w->toolbar() ? w->toolbar()->_widget() : nullptr;
        for (const QWidget* bar : {menu, tools})
            if (bar) {
                EXPECT_LE(bar->geometry().bottom(), area->geometry().top() - 1);
            }
    }
    fixed->close();
}

TEST_F(MenuBarWindowTest, ASheetHasNoMenuBarAndKeepsItsContentSize)
{
    auto sheet = Window::create(Rect(0, 0, 320, 180), WindowStyleTitled | WindowStyleResizable);
    ASSERT_TRUE(sheet->widget()->findChild<QMenuBar*>()) << "a titled window alone has the bar";
    auto button = View::create(Rect(10, 150, 100, 24));  // near the top edge, where a bar would cover it
    sheet->contentView()->addSubview(button);
    window->beginSheet(sheet.get(), [](int) {});
    EXPECT_EQ(sheet->widget()->findChild<QMenuBar*>(), nullptr);
    EXPECT_EQ(sheet->contentView()->frame().size, Size(320, 180));
    EXPECT_EQ(sheet->widget()->height(), 180);
    window->endSheet(sheet.get());
    EXPECT_EQ(sheet->contentView()->frame().size, Size(320, 180));
}

TEST_F(MenuBarWindowTest, EachMenuOpensByClickAndItsItemsAct)
{
    for (Menu* menu : {file.get(), view.get()}) {
        clickTitle(menu);
        QMenu* open = openMenu();
        ASSERT_EQ(open, menu->_qmenu()) << menu->title().toStdString();
        EXPECT_TRUE(open->isVisible());
        closeMenu();
        EXPECT_FALSE(menu->_qmenu()->isVisible());
    }
    clickTitle(file.get());
    QMenu* open = openMenu();
    ASSERT_TRUE(open);
    QAction* paste = file->itemAtIndex(0)->_action();
    QTest::mouseClick(open->windowHandle(), Qt::LeftButton, {}, open->actionGeometry(paste).center());
    QTest::qWait(20);
    EXPECT_EQ(canvas->actions, QStringList{"paste:"});
    EXPECT_FALSE(open->isVisible());
}

TEST_F(MenuBarWindowTest, AltAndATitlesLetterOpensItsMenu)
{
    const struct {
        Qt::Key key;
        const char* title;
    } cases[] = {{Qt::Key_F, "File"}, {Qt::Key_E, "Edit"}, {Qt::Key_V, "View"}, {Qt::Key_I, "Vista"}};
    for (const auto& c : cases) {
        // A shortcut of the active window: another test's window on the same display may have
        // taken the activation.
        QMenu* open = nullptr;
        for (int attempt = 0; attempt < 3 && !open; ++attempt) {
            window->widget()->activateWindow();
            (void)QTest::qWaitForWindowActive(window->widget(), 2000);
            QTest::keyClick(handle(), c.key, Qt::AltModifier);
            open = openMenu();
        }
        ASSERT_TRUE(open) << c.title;
        EXPECT_EQ(open->title().remove(QLatin1Char('&')), QLatin1String(c.title));
        closeMenu();
    }
}

TEST_F(MenuBarWindowTest, KeyEquivalentsReachTheFirstResponderAsTheKeyboardSpellsThem)
{
    // The text the X server gives each press: Control turns many keys into control characters or
    // none, and "+" takes Shift on most layouts.
    const struct {
        Qt::Key key;
        QString text;
        Qt::KeyboardModifiers modifiers;
        const char* action;
    } cases[] = {
        {Qt::Key_Z, QStringLiteral("\x1a"), Qt::ControlModifier, "undo:"},
        {Qt::Key_Z, QStringLiteral("\x1a"), Qt::ControlModifier | Qt::ShiftModifier, "redo:"},
        {Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier, "paste:"},
        {Qt::Key_1, QStringLiteral("1"), Qt::ControlModifier, "showBoth:"},
        {Qt::Key_2, QString(QChar(0)), Qt::ControlModifier, "showPlan:"},
        {Qt::Key_3, QStringLiteral("\x1b"), Qt::ControlModifier, "showModel:"},
        {Qt::Key_Plus, QStringLiteral("+"), Qt::ControlModifier | Qt::ShiftModifier, "zoomIn:"},
        {Qt::Key_Plus, QStringLiteral("+"), Qt::ControlModifier | Qt::KeypadModifier, "zoomIn:"},
        {Qt::Key_Minus, QStringLiteral("-"), Qt::ControlModifier, "zoomOut:"},
        {Qt::Key_0, QStringLiteral("0"), Qt::ControlModifier, "actualSize:"},
        {Qt::Key_F11, QString(), Qt::NoModifier, "fullScreen:"},
    };
    for (const auto& c : cases) {
        canvas->actions.clear();
        QTest::sendKeyEvent(QTest::Click, handle(), c.key, c.text, c.modifiers);
        EXPECT_EQ(canvas->actions, QStringList{QLatin1String(c.action)}) << c.action;
    }
    // Keys that are no equivalent send nothing: Shift is part of a letter's equivalent, and a
    // function key without its item is just a key.
    canvas->actions.clear();
    QTest::sendKeyEvent(QTest::Click, handle(), Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier | Qt::ShiftModifier);
    QTest::sendKeyEvent(QTest::Click, handle(), Qt::Key_F10, QString(), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Click, handle(), Qt::Key_3, QStringLiteral("3"), Qt::NoModifier);
    EXPECT_TRUE(canvas->actions.isEmpty()) << canvas->actions.join(' ').toStdString();
}

TEST_F(MenuBarWindowTest, KeyEquivalentsPassAPopUpButtonWithTheFocusButNotAFieldThatTakesTheKey)
{
    // A pop-up button would take Ctrl and a digit for a keyboard search of its items.
    auto popUp = PopUpButton::popUpButton(Rect(10, 10, 120, 25));
    popUp->addItemsWithTitles({QStringLiteral("12"), QStringLiteral("3 rooms")});
    auto field = TextField::textField(Rect(10, 50, 200, 22));
    field->setStringValue(QStringLiteral("kitchen"));
    window->contentView()->addSubview(popUp);
    window->contentView()->addSubview(field);
    auto* combo = popUp->widget()->findChild<QComboBox*>();
    ASSERT_TRUE(combo);
    // The window's own focus widget gets its keys: another test's window on the same display may
    // hold the activation, so the application-wide focus is not asked.
    combo->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(window->widget()->focusWidget(), combo);
    QTest::sendKeyEvent(QTest::Click, handle(), Qt::Key_3, QStringLiteral("\x1b"), Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Click, handle(), Qt::Key_2, QString(QChar(0)), Qt::ControlModifier);
    EXPECT_EQ(canvas->actions, (QStringList{"showModel:", "showPlan:"}));
    EXPECT_EQ(popUp->indexOfSelectedItem(), 0);

    // A field edits its own text with Ctrl+A; Ctrl and a key it leaves goes on to the menus.
    auto* edit = field->widget()->findChild<QLineEdit*>();
    if (!edit)
        edit = qobject_cast<QLineEdit*>(field->widget());
    ASSERT_TRUE(edit);
    edit->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(window->widget()->focusWidget(), edit);
    canvas->actions.clear();
    QTest::sendKeyEvent(QTest::Click, handle(), Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
    EXPECT_EQ(edit->selectedText(), "kitchen");
    QTest::sendKeyEvent(QTest::Click, handle(), Qt::Key_3, QStringLiteral("\x1b"), Qt::ControlModifier);
    EXPECT_EQ(canvas->actions, QStringList{"showModel:"});
}
