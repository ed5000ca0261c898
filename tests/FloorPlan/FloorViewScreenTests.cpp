// The floor view in a window draws a plan of a few rooms, the floor below faintly under it.
#include "FloorViewFixture.h"

#include <QtCore/QDir>
#include <QtGui/QImage>

using fw::Point;

namespace {
struct FloorViewScreen : FloorViewFixture {
    // Walls between shared nodes: an outer rectangle split into three rooms.
    std::vector<fw::Object*> addRooms(Floor* floor)
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        const Point p[] = {{0, 0}, {450, 0}, {800, 0}, {800, 250}, {800, 500}, {450, 500}, {0, 500}, {450, 250}};
        std::vector<fw::Object*> n;
        for (const Point& q : p)
            n.push_back(FloorItemFactory::createNode(q, nullptr, 250, false, a));
        const std::pair<int, int> walls[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 0}, {1, 7}, {7, 5}, {7, 3}};
        std::vector<fw::Object*> made;
        for (const auto& [from, to] : walls)
            made.push_back(FloorItemFactory::createWall(n[size_t(from)], n[size_t(to)], nullptr, false, a));
        return made;
    }
};
}  // namespace

TEST_F(FloorViewScreen, APlanOfAFewRoomsIsDrawnInTheWindow)
{
    Floor* below = addFloor(true);
    addRoom(below, fw::Rect(-150, -100, 1100, 700));
    Floor* ground = addFloor(true);
    const auto walls = addRooms(ground);
    makeView(nullptr);
    {
        AccessorDoc a(&document, AccessorReason::EditCommand, true);
        a.SetSelection(walls[7]);
    }
    window->makeKeyAndOrderFront(nullptr);
    const QImage shot = window->grabContents().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shot.isNull());
    if (const QByteArray dir = qgetenv("DOMOVIA_SCREENSHOT_DIR"); !dir.isEmpty())
        shot.save(QDir(QString::fromLocal8Bit(dir)).filePath("floorview.png"));

    // Window y runs up, image rows down.
    auto at = [&](Point model) {
        const Point w = windowPoint(model);
        return QColor(shot.pixel(int(w.x), shot.height() - 1 - int(w.y)));
    };
    // A wall of the selected floor is dark, the middle of a room lightly tinted, the floor below's
    // wall faint.
    EXPECT_LT(at(Point(225, 0)).lightness(), 140);
    EXPECT_GT(at(Point(225, 250)).lightness(), 200);
    const int faint = at(Point(-150, 300)).lightness();
    EXPECT_LT(faint, 250);
    EXPECT_GT(faint, 140);
}
