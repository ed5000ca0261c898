// A star of walls of assorted widths drawn into an image: the outlines close around the junction
// without gaps between neighbours and without corners shooting out.
#include "WallFixture.h"

#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Image.h"

#include <QtCore/QCoreApplication>
#include <cmath>

using StarImageTest = WallFixture;

namespace {
fw::Ref<fw::BezierPath> pathOf(const std::vector<fw::Point>& plan, double scale, fw::Point centre)
{
    std::vector<fw::Point> view;
    for (const fw::Point& p : plan)
        view.emplace_back(centre.x + p.x * scale, centre.y - p.y * scale);
    return fw::BezierPath::bezierPathWithPolygon(view);
}
}  // namespace

TEST_F(StarImageTest, StarOutlinesCloseAroundTheJunction)
{
    const double angles[] = {0, 50, 100, 160, 200, 250, 310};
    const float widths[] = {10, 20, 30, 15, 25, 40, 12};
    const double pi = 3.14159265358979;
    Node* centre = node(0, 0);
    std::vector<Wall*> walls;
    for (int i = 0; i < 7; ++i) {
        Node* far = node(250 * std::cos(angles[i] * pi / 180), 250 * std::sin(angles[i] * pi / 180));
        // Drawn alternately into and out of the junction.
        walls.push_back(i % 2 ? wall(far, centre, widths[i], 0) : wall(centre, far, widths[i], 0));
    }
    ASSERT_EQ(centre->wallsSplittedByGroups(nullptr).size(), 1u);
    const IntersectionList junction = centre->intersections(nullptr);
    ASSERT_EQ(junction.size(), 7u);

    // No gaps: each corner of the junction is the corner of exactly two walls' outlines, the
    // same object; no spikes: every corner stays within the widest wall's reach of the node.
    for (const auto& corner : junction) {
        int owners = 0;
        for (Wall* w : walls)
            for (const auto& c : w->intersections(nullptr))
                owners += c.get() == corner.get();
        EXPECT_EQ(owners, 2);
        const fw::Point p = corner->origin();
        EXPECT_LT(std::sqrt(p.x * p.x + p.y * p.y), 60);
    }
    for (Wall* w : walls) {
        const std::vector<fw::Point> outline = points(w->intersections(nullptr));
        ASSERT_EQ(outline.size(), 4u);
        // A convex quadrilateral whose area is about its width times its length.
        double cross = 0;
        bool convex = true;
        for (size_t i = 0; i < 4; ++i) {
            const fw::Point a = outline[i], b = outline[(i + 1) % 4], c = outline[(i + 2) % 4];
            const double z = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
            convex = convex && (cross == 0 || z * cross > 0);
            cross = z;
        }
        EXPECT_TRUE(convex) << describe(outline);
        EXPECT_NEAR(std::fabs(polygonArea(outline)), w->lineWidth() * 250, w->lineWidth() * 40);
    }

    // The picture, for a look with the eye: outlines in grey with black edges, the junction in red.
    auto image = fw::Image::imageWithPixelSize(700, 700, fw::Size(700, 700));
    image->lockFocus();
    fw::Color::whiteColor().setFill();
    fw::BezierPath::fillRect(fw::Rect(fw::Point(0, 0), fw::Size(700, 700)));
    const fw::Point mid(350, 350);
    for (Wall* w : walls) {
        auto path = pathOf(points(w->intersections(nullptr)), 1.2, mid);
        fw::Color::calibratedWhite(0.8).setFill();
        path->fill();
        fw::Color::blackColor().setStroke();
        path->setLineWidth(1);
        path->stroke();
    }
    auto node = pathOf(points(junction), 1.2, mid);
    fw::Color::calibratedRGB(0.9, 0.2, 0.2, 0.7).setFill();
    node->fill();
    image->unlockFocus();
    const QString file = QCoreApplication::applicationDirPath() + "/walls_star.png";
    EXPECT_TRUE(image->writeToFile(file, image->PNGRepresentation()));
    // The junction is filled: no white showing at the node.
    const fw::Color atNode = image->colorAtPixel(350, 350);
    EXPECT_LT(atNode.green, 0.9);
}
