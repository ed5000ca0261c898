// What the user sees: a room drawn with the wall tool, a chain being drawn after it, and the
// align handle beside a chain connected to a free wall.
#include "WallToolFixture.h"

#include "Platform/Graphics/GraphicsContext.h"

#include <QtCore/QDir>
#include <QtCore/QThreadPool>
#include <QtGui/QImage>

#include <algorithm>
#include <cstdlib>

using fw::Point;

namespace {
struct WallToolScreen : WallToolFixture {
    QImage shoot(const char* name)
    {
        view->display();
        const QImage shot = window->grabContents().convertToFormat(QImage::Format_RGB32);
        if (const QByteArray dir = qgetenv("DOMOVIA_SCREENSHOT_DIR"); !dir.isEmpty())
            shot.save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
        return shot;
    }
    // Window y runs up, image rows down.
    QColor pixel(const QImage& shot, Point model) const
    {
        const Point w = windowPoint(model);
        return QColor(shot.pixel(int(w.x), shot.height() - 1 - int(w.y)));
    }
    Point bodyMiddle(Wall* w) const
    {
        const fw::Rect b = w->intersectionPath()->bounds();
        return Point(b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2);
    }
};
}  // namespace

TEST_F(WallToolScreen, ARoomDrawnWithTheWallToolAndAChainBeingDrawn)
{
    selectTool(ToolManager::WallToolIndex);
    for (Point p : {at(0, 0), at(400, 0), at(400, 300), at(0, 300), at(0, 0)})
        click(p);
    ASSERT_EQ(rooms().size(), 1u);
    selectTool(ToolManager::WallToolIndex);
    click(at(500, 0));
    click(at(500, 300));
    move(at(600, 350));
    const QImage shot = shoot("walltool-room.png");
    ASSERT_FALSE(shot.isNull());
    // Every wall's body, the cursor wall's too, is drawn darker than the room it encloses, and the
    // room lighter than the plan around it is not.
    const int room = pixel(shot, at(300, 100)).lightness();
    EXPECT_GT(room, 200);
    EXPECT_LT(room, 250);
    EXPECT_GT(pixel(shot, at(450, 150)).lightness(), 250);
    for (Wall* w : walls())
        EXPECT_LT(pixel(shot, bodyMiddle(w)).lightness(), room - 30) << w->unique().toStdString();
    key(fw::KeyCode::Escape);
}

TEST_F(WallToolScreen, TheAlignHandleBesideAChainConnectedToAFreeWall)
{
    Node* a = addNode(at(0, 300));
    Node* b = addNode(at(400, 300));
    addWall(a, b);
    selectTool(ToolManager::WallToolIndex);
    for (Point p : {at(100, 0), at(400, 0), at(400, 300)})
        click(p);
    AlignHandle* handle = align().alignHandle();
    ASSERT_TRUE(handle);
    move(handle->leftArea()->center());
    const QImage shot = shoot("walltool-alignhandle.png");
    const QColor hovered = pixel(shot, handle->leftArea()->center());
    const QColor other = pixel(shot, handle->rightArea()->center());
    // The hovered button is the light blue, the other the strong blue.
    EXPECT_GT(hovered.blue(), 200);
    EXPECT_GT(hovered.red(), 120);
    EXPECT_GT(other.blue(), 180);
    EXPECT_LT(other.red(), 90);
}

// The window's own frame, painted in bands by the pool's threads, is the frame drawn in place (one
// band when the pool has one thread), the shadow group of the walls and the hints included: a line
// crossing a band's edge may be a level off along it, no more.
TEST_F(WallToolScreen, TheWindowsFrameInBandsIsTheFrameDrawnInPlace)
{
    selectTool(ToolManager::WallToolIndex);
    for (Point p : {at(0, 0), at(400, 0), at(400, 300), at(0, 300), at(0, 0)})
        click(p);
    click(at(500, 0));
    move(at(600, 350));
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(std::max(threads, 4));
    ASSERT_GT(fw::GraphicsContext::bandCount(), 1);
    view->setNeedsDisplay(true);
    const QImage banded = shoot("walltool-banded.png");
    pool->setMaxThreadCount(1);
    view->setNeedsDisplay(true);
    const QImage inPlace = shoot("walltool-inplace.png");
    pool->setMaxThreadCount(threads);
    ASSERT_EQ(banded.size(), inPlace.size());
    int off = 0, levels = 0;
    for (int y = 0; y < banded.height(); ++y)
        for (int x = 0; x < banded.width(); ++x) {
            const QRgb a = banded.pixel(x, y), b = inPlace.pixel(x, y);
            const int l = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            off += l > 0;
            levels = std::max(levels, l);
        }
    EXPECT_LE(levels, 1) << off << " pixels differ";
    EXPECT_LE(off, banded.width() * banded.height() / 1000);
    // And the frame shows the plan: the room lighter than the walls around it.
    EXPECT_LT(pixel(banded, bodyMiddle(walls()[0])).lightness(), pixel(banded, at(300, 100)).lightness() - 30);
    key(fw::KeyCode::Escape);
}
