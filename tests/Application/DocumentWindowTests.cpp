// The document window as a user meets it, with mouse and key events through the window system: its
// menus open by click and by Alt and their letter, the menus' keys reach their commands with the plan
// or the 3D view in focus, its frame comes back as it was saved however often it opens, and a file
// the desktop cannot open (the quick-start guide, a shared picture) is told about in an alert.
#include "WindowFixture.h"

#include "Classes/3D/View/MainGLView.h"
#include "Classes/Application/MenuController.h"
#include "Classes/Application/MyDocumentController.h"
#include "Classes/Application/StartupSheet.h"
#include "Classes/Application/ToolbarController.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/Transactions/UndoFacade.h"
#include "tests/support/FakeOpener.h"
#include "tests/support/WindowFrames.h"

#include "Platform/UI/Alert.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/MenuItem.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/UndoManager.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

namespace {

// The program's menu bar over the documents of an interactive document controller.
struct DocumentWindowTest : DocumentTest {
    void SetUp() override
    {
        DocumentTest::SetUp();
        fw::UserDefaults::standardUserDefaults().setInteger(0, "showStartupSheet");
        controller.setInteractive(true);
        fw::Application::sharedApplication()->setMainMenu(MenuController::shared().buildMainMenu(&controller));
    }
    void TearDown() override
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        controller.setInteractive(false);
        controller.applicationWillTerminate();
        fw::Application::sharedApplication()->setMainMenu(nullptr);
        DocumentTest::TearDown();
    }
    MyDocument* openWindow(MyDocument* doc)
    {
        fw::Window* window = doc->mainWindowController()->window();
        window->makeKeyAndOrderFront(nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window->widget()));
        return doc;
    }
    static QWindow* handle(MyDocument* doc) { return doc->mainWindowController()->window()->widget()->windowHandle(); }
    static QMenuBar* menuBar(MyDocument* doc) { return doc->mainWindowController()->window()->widget()->findChild<QMenuBar*>(); }
    static void key(MyDocument* doc, Qt::Key k, const QString& text, Qt::KeyboardModifiers modifiers)
    {
        QTest::sendKeyEvent(QTest::Click, handle(doc), k, text, modifiers);
        QTest::qWait(10);
    }
    // A click in the middle of a view, where the window system puts the pointer.
    static void clickInto(MyDocument* doc, fw::View* view)
    {
        QWidget* host = doc->mainWindowController()->window()->widget();
        QTest::mouseClick(handle(doc), Qt::LeftButton, {}, view->widget()->mapTo(host, view->widget()->rect().center()));
        QTest::qWait(10);
    }
    // The menu that popped up; a loaded machine may take a while to show it.
    static QMenu* openMenu()
    {
        // The caller checks the menu it gets.
        (void)QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 3000);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    static void closeMenu()
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            QTest::keyClick(popup->windowHandle(), Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 3000)) << "the menu closed";
    }
    static fw::Menu* barMenu(const char* title)
    {
        fw::MenuItem* item = fw::Application::sharedApplication()->mainMenu()->itemWithTitle(QLatin1String(title));
        return item ? item->submenu() : nullptr;
    }

    MyDocumentController controller;
};

// The texts of an alert's panel, as the user reads them.
QString panelText(fw::Window* panel)
{
    QStringList texts;
    std::vector<fw::View*> open{panel->contentView()};
    while (!open.empty()) {
        fw::View* v = open.back();
        open.pop_back();
        if (auto* label = dynamic_cast<fw::TextField*>(v))
            texts << label->stringValue();
        for (const auto& sub : v->subviews())
            open.push_back(sub.get());
    }
    return texts.join('\n');
}

// Presses the alert's one button.
void dismiss(fw::Window* panel)
{
    std::vector<fw::View*> open{panel->contentView()};
    while (!open.empty()) {
        fw::View* v = open.back();
        open.pop_back();
        if (auto* b = dynamic_cast<fw::Button*>(v)) {
            b->performClick(nullptr);
            return;
        }
        for (const auto& sub : v->subviews())
            open.push_back(sub.get());
    }
}

}  // namespace

TEST_F(DocumentWindowTest, EveryMenuOpensByClickAndByAltAndItsLetter)
{
    MyDocument* doc = openWindow(controller.newDocument());
    QMenuBar* bar = menuBar(doc);
    ASSERT_TRUE(bar);
    QWidget* host = doc->mainWindowController()->window()->widget();
    const struct {
        const char* title;
        Qt::Key letter;
    } menus[] = {{"File", Qt::Key_F}, {"Edit", Qt::Key_E}, {"View", Qt::Key_V}, {"Building", Qt::Key_B}, {"Help", Qt::Key_H}};
    for (const auto& m : menus) {
        fw::Menu* menu = barMenu(m.title);
        ASSERT_TRUE(menu) << m.title;
        const QRect title = bar->actionGeometry(menu->_qmenu()->menuAction());
        QTest::mouseClick(handle(doc), Qt::LeftButton, {}, bar->mapTo(host, title.center()));
        EXPECT_EQ(openMenu(), menu->_qmenu()) << "click on " << m.title;
        closeMenu();
        // With the plan in focus, as while working. Alt and a letter is a shortcut of the active
        // window (the test's display is its own: no other test's window takes the activation).
        clickInto(doc, doc->floorView());
        host->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host, 5000)) << m.title;
        key(doc, m.letter, QString(QChar(m.letter).toLower()), Qt::AltModifier);
        EXPECT_EQ(openMenu(), menu->_qmenu()) << "Alt and the letter of " << m.title;
        closeMenu();
    }
}

TEST_F(DocumentWindowTest, TheMenusKeysReachTheirCommandsFromThePlanAndFromThe3DView)
{
    MyDocument* doc = openWindow(controller.newDocument());
    doc->mainWindowController()->showWindow();
    FloorView* plan = doc->planView();
    ASSERT_TRUE(doc->glController() && doc->glController()->glView());
    fw::View* glView = doc->glController()->glView();
    auto* window = doc->mainWindowController()->mainWindow();
    fw::UndoManager* undo = doc->undoFacadeObject()->currentUndoManager();
    ASSERT_TRUE(undo);
    int value = 1;
    for (fw::View* focus : {static_cast<fw::View*>(plan), glView}) {
        const std::string where = focus == plan ? "plan" : "3D view";
        clickInto(doc, focus);
        ASSERT_EQ(window->firstResponder(), focus) << where;

        // The text is what the X server sends with Control held. The hidden pane's focus passes to a
        // pop-up button of the toolbar or the library, which takes the next keys unless the menus do.
        key(doc, Qt::Key_3, QStringLiteral("\x1b"), Qt::ControlModifier);
        ASSERT_EQ(doc->guiPrefs()->toggleState2D3D(), 2) << where;
        key(doc, Qt::Key_2, QString(QChar(0)), Qt::ControlModifier);
        ASSERT_EQ(doc->guiPrefs()->toggleState2D3D(), 1) << where;
        key(doc, Qt::Key_1, QStringLiteral("1"), Qt::ControlModifier);
        ASSERT_EQ(doc->guiPrefs()->toggleState2D3D(), 0) << where;
        clickInto(doc, focus);

        const float start = plan->zoomFactor();
        key(doc, Qt::Key_Plus, QStringLiteral("+"), Qt::ControlModifier | Qt::ShiftModifier);
        const float zoomedIn = plan->zoomFactor();
        EXPECT_GT(zoomedIn, start) << where;
        key(doc, Qt::Key_Minus, QStringLiteral("-"), Qt::ControlModifier);
        key(doc, Qt::Key_Minus, QStringLiteral("-"), Qt::ControlModifier);
        EXPECT_LT(plan->zoomFactor(), start) << where;
        key(doc, Qt::Key_0, QStringLiteral("0"), Qt::ControlModifier);
        EXPECT_EQ(plan->zoomFactor(), start) << where;

        undo->beginUndoGrouping();
        undo->registerUndoWithTarget(this, [&, undo] {
            value = 0;
            undo->registerUndoWithTarget(this, [&] { value = 1; });
        });
        undo->setActionName("Move Wall");
        undo->endUndoGrouping();
        key(doc, Qt::Key_Z, QStringLiteral("\x1a"), Qt::ControlModifier);
        EXPECT_EQ(value, 0) << where;
        key(doc, Qt::Key_Z, QStringLiteral("\x1a"), Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(value, 1) << where;

        key(doc, Qt::Key_F11, QString(), Qt::NoModifier);
        EXPECT_TRUE(window->isFullScreen()) << where;
        key(doc, Qt::Key_F11, QString(), Qt::NoModifier);
        EXPECT_FALSE(window->isFullScreen()) << where;
    }
    // View ▸ 3D Only by the mouse.
    fw::Menu* view = barMenu("View");
    QMenuBar* bar = menuBar(doc);
    QTest::mouseClick(handle(doc), Qt::LeftButton, {},
                      bar->mapTo(window->widget(), bar->actionGeometry(view->_qmenu()->menuAction()).center()));
    QMenu* open = openMenu();
    ASSERT_EQ(open, view->_qmenu());
    fw::MenuItem* only3D = MenuController::shared().itemForAction("show3DOnly:");
    QTest::mouseClick(open->windowHandle(), Qt::LeftButton, {}, open->actionGeometry(only3D->_action()).center());
    QTest::qWait(20);
    EXPECT_EQ(doc->guiPrefs()->toggleState2D3D(), 2);
}

TEST_F(DocumentWindowTest, CtrlSSavesTheDocumentAndCtrlWClosesIt)
{
    {
        fw::Ref<MyDocument> planned = makePlannedDocument();
        QString error;
        ASSERT_TRUE(planned->saveToURL(path("Flat.domovia"), &error)) << error.toStdString();
        planned->close();
    }
    MyDocument* other = openWindow(controller.newDocument());
    ASSERT_TRUE(other);
    QString error;
    MyDocument* doc = openWindow(controller.openDocumentWithContentsOfURL(path("Flat.domovia"), true, &error));
    ASSERT_TRUE(doc) << error.toStdString();
    doc->mainWindowController()->showWindow();
    clickInto(doc, doc->floorView());
    Floor* ground = doc->building()->floors()->objectAtIndex(0).as<Floor>();
    const qint64 walls = ground->floorInternals().walls->count();
    drawFlat(*doc, ground, 2000, 0, 300, 200, 100);
    ASSERT_GT(ground->floorInternals().walls->count(), walls);

    key(doc, Qt::Key_S, QStringLiteral("\x13"), Qt::ControlModifier);
    fw::Ref<MyDocument> read = fw::make<MyDocument>();
    read->init();
    ASSERT_TRUE(read->readFromURL(path("Flat.domovia"), MyDocument::DocumentType, &error)) << error.toStdString();
    EXPECT_EQ(read->building()->floors()->objectAtIndex(0).as<Floor>()->floorInternals().walls->count(),
              ground->floorInternals().walls->count());
    read->close();

    key(doc, Qt::Key_W, QStringLiteral("\x17"), Qt::ControlModifier);
    ASSERT_EQ(controller.documents().size(), 1u);
    EXPECT_EQ(controller.documents()[0].get(), other);
}

TEST_F(DocumentWindowTest, TheWindowOpensWithTheFrameItWasClosedWith)
{
    WindowFrames frames;
    const fw::Rect v = fw::Screen::mainScreen()->visibleFrame();
    const fw::Rect filling(v.origin.x + 2, v.origin.y + 2, v.size.width - 4, v.size.height - 4);
    for (int open = 0; open < 6; ++open) {
        fw::Ref<MyDocument> doc = makeWindowedDocument(0);
        fw::Window* window = doc->mainWindowController()->window();
        frames.frame(window->widget(), QMargins(1, 25, 1, 1));
        doc->mainWindowController()->showWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->widget()));
        // On a loaded display the frame the window was mapped with may reach Qt after it is exposed.
        (void)QTest::qWaitFor([&] { return fw::stringFromRect(window->frame()) == fw::stringFromRect(filling); }, 2000);
        // The first time the window fills the screen; from then on it has the frame it had.
        EXPECT_EQ(fw::stringFromRect(window->frame()).toStdString(), fw::stringFromRect(filling).toStdString())
            << "open " << open;
        EXPECT_EQ(fw::UserDefaults::standardUserDefaults().stringForKey("NSWindow Frame DMV_MainWindow").toStdString(),
                  fw::stringFromRect(filling).toStdString())
            << "open " << open;
        doc->close();
    }
}

TEST_F(DocumentWindowTest, AGuideNoProgramCanShowIsToldAboutAndTheWelcomeWindowStays)
{
    controller.showStartupSheet();
    StartupSheetController* sheet = controller.startupSheet();
    ASSERT_TRUE(sheet && sheet->window());
    fw::Window* welcome = sheet->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(welcome->widget()));
    // No PDF viewer: the desktop's opener finds no program for the guide.
    FakeOpener opener(3);
    sheet->doOpenQuickstartGuide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return welcome->attachedSheet() != nullptr; }, 5000));
    EXPECT_EQ(opener.opened().size(), 1);
    const QString text = panelText(welcome->attachedSheet());
    EXPECT_TRUE(text.contains("“UserGuide_Domovia.pdf” could not be opened.")) << text.toStdString();
    EXPECT_TRUE(text.contains("No application")) << text.toStdString();
    dismiss(welcome->attachedSheet());
    QTest::qWait(50);
    // The program goes on: the welcome window is still up and still the controller's.
    EXPECT_EQ(controller.startupSheet(), sheet);
    EXPECT_TRUE(welcome->isVisible());
    EXPECT_EQ(welcome->attachedSheet(), nullptr);

    // With a viewer the guide opens beside the welcome window, which stays too.
    FakeOpener viewer(0);
    sheet->doOpenQuickstartGuide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer.opened().size() == 1; }, 5000));
    QTest::qWait(100);
    EXPECT_EQ(welcome->attachedSheet(), nullptr);
    EXPECT_EQ(controller.startupSheet(), sheet);
    EXPECT_TRUE(viewer.opened()[0].endsWith("/UserGuide_Domovia.pdf"));
}

TEST_F(DocumentWindowTest, APictureOfThePlanNoProgramCanShowIsToldAbout)
{
    MyDocument* doc = openWindow(controller.newDocument());
    doc->mainWindowController()->showWindow();
    fw::Window* window = doc->mainWindowController()->window();
    ShareHandler share;
    share.initWithDocument(doc);
    auto menu = fw::Menu::menuWithTitle(QString());
    share.setupPopUpMenu(menu.get());
    fw::MenuItem* openPlan = menu->itemAtIndex(5);
    ASSERT_EQ(openPlan->title(), "Open Picture of the Plan");
    FakeOpener opener(3);
    ASSERT_TRUE(openPlan->performAction());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->attachedSheet() != nullptr; }, 5000));
    ASSERT_EQ(opener.opened().size(), 1);
    const QString picture = opener.opened()[0];
    EXPECT_EQ(QImage(picture).size(), QSize(1280, 720));
    const QString text = panelText(window->attachedSheet());
    EXPECT_TRUE(text.contains(QFileInfo(picture).fileName() + "” could not be opened.")) << text.toStdString();
    dismiss(window->attachedSheet());
}

TEST_F(DocumentWindowTest, ARoomsSurfacesOfAnOpenedDocumentHangUnderTheirStoreysMirrorPlane)
{
    {
        fw::Ref<MyDocument> planned = makePlannedDocument();
        QString error;
        ASSERT_TRUE(planned->saveToURL(path("Flat.domovia"), &error)) << error.toStdString();
        planned->close();
    }
    // The floors are read before the window's scene exists; their planes come with the scene.
    fw::LogCapture log;
    QString error;
    MyDocument* doc = openWindow(controller.openDocumentWithContentsOfURL(path("Flat.domovia"), true, &error));
    ASSERT_TRUE(doc) << error.toStdString();
    for (const fw::Value& v : *doc->building()->floors())
        EXPECT_NE(v.as<Floor>()->reflectionPlaneForCeilingFloors(), nullptr);
    EXPECT_FALSE(log.contains("reflectionPlaneForCeilingFloors == NULL")) << log.lines().join('\n').toStdString();
    EXPECT_FALSE(log.contains("_createReflectionPlane")) << log.lines().join('\n').toStdString();
    doc->close();
}
