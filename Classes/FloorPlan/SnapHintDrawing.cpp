/*
 * Draws the snap hints straight into the current graphics context. Each renderer reads the zoom,
 * divides pixel sizes by it to get plan lengths, and sets its colours just before painting, so
 * nothing depends on colours left by an earlier call. Closed shapes share one fill-and-stroke
 * helper. Arrows are computed by suArrowPoints and painted by _suRenderArrowAt, which the wall
 * move and axis lock hints call for each arrow. The default line width is shared by all line
 * strokes, so code that changes it sets it back to 1.0. The zoom must not be zero, since sizes are
 * divided by it.
 */
#include "Classes/FloorPlan/SnapHintDrawing.h"

#include "Classes/Base/GeometryFunctions.h"
#include "Classes/Base/LineGeometry.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Graphics/AffineTransform.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <cmath>

fw::Color suHintBlue(double alpha) { return fw::Color::calibratedRGB(0.2, 0.4, 0.9, alpha); }

// At zoom 2, 10.3 becomes 20.6 pixels, rounds to 21 and comes back as 10.5.
double suPixelAligned(double v, double z) { return std::round(v * z) / z; }

double suDirectionAngle(fw::Point v) { return AngleFromPointToPoint(fw::Point(), v); }

namespace {
fw::Rect suAlignedRect(fw::Rect r, double z)
{
    // Origin and size are rounded separately, so the far edge, a sum of two grid values, also lies
    // on the grid. A side shorter than half a pixel rounds to 0.
    return fw::Rect(suPixelAligned(r.origin.x, z), suPixelAligned(r.origin.y, z), suPixelAligned(r.size.width, z),
                    suPixelAligned(r.size.height, z));
}

void suFillAndStroke(const fw::BezierPath& path, double fillAlpha, double strokeAlpha)
{
    // The fill comes first because the stroke straddles the edge and its inner half would
    // otherwise be painted over.
    suHintBlue(fillAlpha).setFill();
    path.fill();
    suHintBlue(strokeAlpha).setStroke();
    path.stroke();
}
}  // namespace

void _suRenderWallHighlight(Wall* wall, AccessorDoc& accessor)
{
    if (!wall || !wall->longEnough())
        return;
    const float z = accessor.zoomFactor;
    // A virtual wall is hinted as a line between its two nodes, 2 pixels wide, and its outline is
    // never asked for.
    if (wall->isVirtualWall()) {
        suHintBlue(0.9).set();
        fw::BezierPath::setDefaultLineWidth(2.0 / z);
        fw::BezierPath::strokeLineFromPoint(wall->originNodeOrigin(), wall->destinationNodeOrigin());
        fw::BezierPath::setDefaultLineWidth(1.0);
        return;
    }
    if (fw::BezierPath* outline = wall->intersectionPath())
        suFillAndStroke(*outline, 0.36, 0.9);
}

void _suRenderNodeCircle(Node* node, fw::Point center, AccessorDoc& accessor, float extraPixels)
{
    const float z = accessor.zoomFactor;
    // Without a node the radius is 0 and the square below has no area.
    const double r = node ? node->zoomedNodeRadius(z, extraPixels) : 0.0;
    const fw::Rect square = suAlignedRect(fw::Rect(center.x - r, center.y - r, 2 * r, 2 * r), z);
    suFillAndStroke(*fw::BezierPath::bezierPathWithOvalInRect(square), 0.36, 0.9);
}

void _suRenderWallMoveArrows(Wall* wall, AccessorDoc& accessor)
{
    if (!wall)
        return;
    const float z = accessor.zoomFactor;
    if (fw::BezierPath* outline = wall->intersectionPath()) {
        // The outline is shared with the wall's own drawing: widen a copy.
        auto path = outline->copy();
        path->setLineWidth(3.0 / z);
        suHintBlue(0.9).setStroke();
        path->stroke();
    }
    // theta runs along the wall and n is the normal, 90 degrees further. For theta 0 the normal u
    // is (0, 1) and a is (20 / z, 0), which moves each arrow 20 pixels inward from the wall's end.
    const double theta = ReducedAngle(wall->angle());
    const double n = ReducedAngle(float(theta) + 90.0f);
    const double rad = M_PI / 180.0;
    const fw::Point u(std::cos(n * rad), std::sin(n * rad));
    const fw::Point a(20.0 / z * std::cos(theta * rad), 20.0 / z * std::sin(theta * rad));
    const fw::Point o = wall->originNodeOrigin();
    const MLine right = wall->rLineFull(wall->originNode(), wall->lineWidth());
    const MLine left = wall->lLineFull(wall->originNode(), wall->lineWidth());
    const fw::Point minusU(-u.x, -u.y);
    // The side lines are relative to the origin node, hence the added o. An arrow points against
    // the direction it is given, so at theta 0 the right side's arrows point to -y and the left
    // side's to +y.
    _suRenderArrowAt(fw::Point(o.x + right.start.x + a.x, o.y + right.start.y + a.y), u, z);
    _suRenderArrowAt(fw::Point(o.x + left.start.x + a.x, o.y + left.start.y + a.y), minusU, z);
    _suRenderArrowAt(fw::Point(o.x + right.end.x - a.x, o.y + right.end.y - a.y), u, z);
    _suRenderArrowAt(fw::Point(o.x + left.end.x - a.x, o.y + left.end.y - a.y), minusU, z);
}

void _suRenderAxisLockHint(fw::Rect rect, bool horizontal, bool vertical, AccessorDoc& accessor)
{
    const float z = accessor.zoomFactor;
    const double w = rect.size.width, h = rect.size.height;
    fw::GraphicsContext::saveGraphicsState();
    // With the origin at the rectangle's centre, the edge middles are simply half a width or
    // height away. The saved state keeps this shift from reaching later drawing.
    fw::AffineTransform::translation(rect.origin.x + w / 2, rect.origin.y + h / 2).concat();
    auto frame = fw::BezierPath::bezierPathWithRect(suAlignedRect(fw::Rect(-w / 2, -h / 2, w, h), z));
    frame->setLineWidth(3.0 / z);
    suHintBlue(0.9).setStroke();
    frame->stroke();
    if (horizontal) {
        _suRenderArrowAt(fw::Point(-w / 2, 0), fw::Point(1, 0), z);
        _suRenderArrowAt(fw::Point(w / 2, 0), fw::Point(-1, 0), z);
    }
    if (vertical) {
        _suRenderArrowAt(fw::Point(0, -h / 2), fw::Point(0, 1), z);
        _suRenderArrowAt(fw::Point(0, h / 2), fw::Point(0, -1), z);
    }
    fw::GraphicsContext::restoreGraphicsState();
}

void _suRenderAlignmentLine(fw::Point p, fw::Point q, AccessorDoc& accessor)
{
    suHintBlue(0.9).set();
    _suStrokePixelLine(p, q, accessor.zoomFactor);
}

void _suRenderIntersection(fw::Point center, AccessorDoc& accessor, double diameter)
{
    const float z = accessor.zoomFactor;
    // The diameter is a plan length and grows on screen with the zoom, unlike the arrow sizes.
    const fw::Rect square(suPixelAligned(center.x - diameter / 2, z), suPixelAligned(center.y - diameter / 2, z),
                          suPixelAligned(diameter, z), suPixelAligned(diameter, z));
    suFillAndStroke(*fw::BezierPath::bezierPathWithOvalInRect(square), 0.18, 0.36);
}

std::array<fw::Point, 7> suArrowPoints(fw::Point point, fw::Point direction, float z)
{
    // Lengths round to whole plan units: at zoom 2 the sizes 6, 15, 18, 20 and 40 become 3, 8, 9,
    // 10 and 20.
    auto len = [z](float l) { return std::roundf(l / z); };
    // The extra half pixel puts a corner at a pixel's centre: at zoom 2, 3 becomes 3.25.
    auto place = [z](double c) { return std::round(c * z) / z + 0.5 / z; };
    const float l6 = len(6), l15 = len(15), l18 = len(18), l20 = len(20), l40 = len(40);
    const fw::Point shape[7] = {{-l6, 0}, {-l6, l20}, {-l15, l18}, {0, l40}, {l15, l18}, {l6, l20}, {l6, 0}};
    // The unturned arrow points to +y, so a direction of (1, 0) gives a turn of 90 degrees and a
    // tip towards -x.
    const float turn = float(suDirectionAngle(direction)) + 90.0f;
    const double rad = double(turn) * M_PI / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    const fw::Point at(suPixelAligned(point.x, z), suPixelAligned(point.y, z));
    std::array<fw::Point, 7> out;
    for (int i = 0; i < 7; ++i) {
        const double x = place(shape[i].x), y = place(shape[i].y);
        out[size_t(i)] = fw::Point(at.x + c * x - s * y, at.y + s * x + c * y);
    }
    return out;
}

void _suRenderArrowAt(fw::Point point, fw::Point direction, float z)
{
    const auto points = suArrowPoints(point, direction, z);
    auto path = vbpAlloc(points.data(), points.size(), QStringLiteral("_suRenderArrowAt"));
    path->setLineWidth(2.0 / z);
    suFillAndStroke(*path, 0.36, 0.9);
}

void _suStrokePixelLine(fw::Point p, fw::Point q, float z)
{
    // Through pixel centres a one pixel line fills one row instead of blurring over two: at zoom
    // 1, 10.2 becomes 10.5.
    auto place = [z](double c) { return std::round(c * z) / z + 0.5 / z; };
    fw::BezierPath::setDefaultLineWidth(1.0 / z);
    fw::BezierPath::strokeLineFromPoint(fw::Point(place(p.x), place(p.y)), fw::Point(place(q.x), place(q.y)));
    fw::BezierPath::setDefaultLineWidth(1.0);
}
