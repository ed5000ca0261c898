// Screens of the placing tools and the context menu: a door and a window placed with their tools
// into a room drawn in the window, and the wall's menu popped up over the plan. With
// DOMOVIA_SCREENSHOT_DIR set the pictures are kept there.
#include "GapToolFixture.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <functional>

using namespace gaptool_test;
using fw::Point;

namespace {
struct GapToolScreen : GapToolFixture {
    void SetUp() override
    {
        GapToolFixture::SetUp();
        makeStandardView();
        window->makeKeyAndOrderFront(nullptr);
    }
    static void keep(const QImage& image, const char* name)
    {
        if (const QByteArray dir = qgetenv("DOMOVIA_SCREENSHOT_DIR"); !dir.isEmpty())
            image.save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(name)));
    }
    static void spin(int ms, const std::function<bool()>& done = {})
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms && !(done && done()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QColor pixel(const QImage& shot, Point model)
    {
        // Window y runs up, image rows down.
        const Point w = windowPoint(model);
        return QColor(shot.pixel(int(w.x), shot.height() - 1 - int(w.y)));
    }
};
}  // namespace

TEST_F(GapToolScreen, ADoorAndAWindowPlacedWithTheirToolsOpenTheirWalls)
{
    setToolIndex(ToolManager::DoorToolIndex);
    click(Point(200, 0));
    setToolIndex(ToolManager::WindowToolIndex);
    click(Point(400, 150));
    setToolIndex(ToolManager::DragToolIndex);
    const std::vector<Gap*> gaps = itemsOf<Gap>(true);
    ASSERT_EQ(gaps.size(), 2u);
    // The test's document reads no templates: the openings take the sizes their models give.
    gaps[0]->setSize(fw::Size(90, 12));
    gaps[1]->setSize(fw::Size(120, 12));
    {
        AccessorDoc a(&document, AccessorReason::EditCommand, true);
        a.ClearSelection();
    }
    view->setNeedsDisplay(true);
    const QImage shot = window->grabContents().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shot.isNull());
    keep(shot, "gaptools-door-window.png");
    // Beside the openings the walls keep their one fill; where an opening sits the fill changes.
    auto distance = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    const QColor wall = pixel(shot, Point(100, -6));
    EXPECT_LT(distance(pixel(shot, Point(320, -6)), wall), 10);
    EXPECT_LT(distance(pixel(shot, Point(406, 40)), wall), 10);
    EXPECT_GT(distance(pixel(shot, Point(200, -6)), wall), 45);
    EXPECT_GT(distance(pixel(shot, Point(406, 150)), wall), 45);
}

TEST_F(GapToolScreen, ARightClickOnAWallPopsUpItsMenuOverThePlan)
{
    send(fw::EventType::RightMouseDown, Point(200, -6));
    // The menu pops up from the event loop; a loaded machine may take a while. Its items are read
    // as soon as it is up: another test's window on the shared display can close it.
    QPointer<QMenu> popup;
    spin(5000, [&] {
        popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return popup != nullptr;
    });
    ASSERT_TRUE(popup);
    QStringList titles;
    for (QAction* a : popup->actions())
        if (!a->isSeparator())
            titles << a->text() + (a->isEnabled() ? "+" : "-");
    EXPECT_EQ(titles.mid(0, 4), (QStringList{"Wall Orientation+", "Split+", "Focus in 3D View+", "Fly Around+"}));
    spin(100);
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    keep(screen, "gaptools-context-menu.png");
    EXPECT_FALSE(screen.isNull());
    if (popup)
        popup->close();
    spin(50);
}

TEST_F(GapToolScreen, TheStairToolsHintFollowsTheMouseAndLeavesWithTheTool)
{
    setToolIndex(ToolManager::StairToolIndex);
    {
        AccessorDoc a(&document, AccessorReason::MouseMoved, true);
        view->stairHintManager()->mouseMovedWithLocalCor(Point(200, 150), a);
    }
    view->setNeedsDisplay(true);
    const QImage withHint = window->grabContents().convertToFormat(QImage::Format_RGB32);
    keep(withHint, "gaptools-stair-hint.png");
    setToolIndex(ToolManager::DragToolIndex);
    view->setNeedsDisplay(true);
    const QImage without = window->grabContents().convertToFormat(QImage::Format_RGB32);
    // A tread line of the hint 25 cm below its top edge, and the room's own fill once the tool is gone.
    const QColor a = pixel(withHint, Point(180, 25)), b = pixel(without, Point(180, 25));
    EXPECT_GT(std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()), 30);
    EXPECT_EQ(pixel(without, Point(180, 25)), pixel(without, Point(180, 230)));
}
