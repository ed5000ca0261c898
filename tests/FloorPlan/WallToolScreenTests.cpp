// What the user sees: a room drawn with the wall tool, a chain being drawn after it, and the
// align handle beside a chain connected to a free wall.
#include "WallToolFixture.h"

#include <QtCore/QDir>
#include <QtGui/QImage>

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
