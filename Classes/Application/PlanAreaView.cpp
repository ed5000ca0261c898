/*
 * Draws the selected floor as a plan, with walls as filled outlines and nodes as small dots,
 * scaled evenly and centred in the view. The floor is fetched from the document on each call and
 * nothing is cached, so a redraw shows whatever floor is selected then. modelBounds measures the
 * floor in model coordinates, and drawRect derives from it the one scale and offset that it
 * applies to the points it draws.
 */
#include "Classes/Application/PlanAreaView.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorInternals.h"
#include "Classes/Model/Intersection.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"

#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"

FW_DEFINE_CLASS(PlanAreaView, fw::View, fw::NotArchivable)

namespace {
Floor* shownFloor(MyDocument* document)
{
    Building* building = document ? document->building() : nullptr;
    return building ? building->selectedFloor() : nullptr;
}

std::vector<fw::Point> wallOutline(Wall* wall)
{
    std::vector<fw::Point> points;
    for (const auto& corner : wall->intersections(nullptr))
        points.push_back(corner->origin());
    return points;
}
}  // namespace

fw::Rect PlanAreaView::modelBounds() const
{
    Floor* floor = shownFloor(_document);
    if (!floor)
        return {};
    // The edges start inverted so that the first point sets all four. If no point arrives, minX
    // stays above maxX, which is the test for an empty floor below.
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    const auto grow = [&](const fw::Point& p) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    };
    for (const fw::Value& v : *floor->floorInternals().nodes)
        if (auto* node = v.as<Node>())
            grow(node->origin());
    for (const fw::Value& v : *floor->floorInternals().walls)
        if (auto* wall = v.as<Wall>())
            for (const fw::Point& p : wallOutline(wall))
                grow(p);
    if (minX > maxX)
        return {};
    return fw::Rect(minX, minY, maxX - minX, maxY - minY);
}

void PlanAreaView::drawRect(const fw::Rect&)
{
    fw::Color(0.96, 0.96, 0.94).setFill();
    fw::BezierPath::fillRect(bounds());
    Floor* floor = shownFloor(_document);
    const fw::Rect model = modelBounds();
    // A single node has an extent of zero by zero and ends here with only the background drawn.
    // The check also keeps the divisions below from dividing by zero.
    if (!floor || model.size.width <= 0 || model.size.height <= 0)
        return;
    const double margin = 40;
    // The smaller ratio wins so that both directions fit. A view of 880 by 480 and a model of 400
    // by 400 give ratios 2 and 1, so the scale is 1 and the offset 240, 40.
    const double scale = std::min((bounds().size.width - 2 * margin) / model.size.width,
                                  (bounds().size.height - 2 * margin) / model.size.height);
    // Happens when the view is no wider or no higher than its two margins, 80 in all.
    if (scale <= 0)
        return;
    const fw::Point offset(bounds().origin.x + (bounds().size.width - model.size.width * scale) / 2,
                           bounds().origin.y + (bounds().size.height - model.size.height * scale) / 2);
    const auto toView = [&](const fw::Point& p) {
        return fw::Point(offset.x + (p.x - model.origin.x) * scale, offset.y + (p.y - model.origin.y) * scale);
    };
    for (const fw::Value& v : *floor->floorInternals().walls) {
        auto* wall = v.as<Wall>();
        if (!wall)
            continue;
        std::vector<fw::Point> outline = wallOutline(wall);
        for (fw::Point& p : outline)
            p = toView(p);
        // Fewer than three corners enclose no area to fill, so such a wall is drawn like a virtual
        // one, as a line between its two nodes.
        if (wall->isVirtualWall() || outline.size() < 3) {
            fw::Color(0.45, 0.55, 0.75).setStroke();
            fw::BezierPath::strokeLineFromPoint(toView(wall->originNodeOrigin()), toView(wall->destinationNodeOrigin()));
            continue;
        }
        fw::Ref<fw::BezierPath> path = fw::BezierPath::bezierPathWithPolygon(outline);
        fw::Color(0.35, 0.35, 0.38).setFill();
        path->fill();
        fw::Color(0.1, 0.1, 0.12).setStroke();
        path->setLineWidth(1);
        path->stroke();
    }
    // Nodes come after the walls so that their dots lie on top. The dot is sized in view units and
    // stays 6 wide at every scale.
    for (const fw::Value& v : *floor->floorInternals().nodes)
        if (auto* node = v.as<Node>()) {
            const fw::Point c = toView(node->origin());
            fw::Color(0.8, 0.2, 0.15).setFill();
            fw::BezierPath::bezierPathWithOvalInRect(fw::Rect(c.x - 3, c.y - 3, 6, 6))->fill();
        }
}
