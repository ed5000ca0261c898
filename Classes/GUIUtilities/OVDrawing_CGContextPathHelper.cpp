/*
 * Builds a closed rounded rectangle from four quarter arcs, each centred one radius inside its
 * corner.
 */
#include "Classes/GUIUtilities/OVDrawing_CGContextPathHelper.h"

#include <cmath>

void OVDrawing_CGContextPathHelper::appendRoundRectPathInCGContext(fw::BezierPath& path, const fw::Rect& inRect,
                                                                   float withCornerRadius)
{
    // The radius is used as given, so it should be at most half the shorter side: a 100 by 40
    // rectangle takes up to 20 before the corner centres cross.
    const double r = withCornerRadius;
    const double minX = inRect.minX(), minY = inRect.minY(), maxX = inRect.maxX(), maxY = inRect.maxY();
    path.removeAllPoints();
    path.moveToPoint(fw::Point(minX + r, minY));
    const struct {
        double cx, cy, from, to;
    } corners[] = {{maxX - r, minY + r, 3 * M_PI / 2, 2 * M_PI},
                   {maxX - r, maxY - r, 0, M_PI / 2},
                   {minX + r, maxY - r, M_PI / 2, M_PI},
                   {minX + r, minY + r, M_PI, 3 * M_PI / 2}};
    // Each arc joins the point before it with a straight line.
    for (const auto& c : corners)
        path.appendBezierPathWithArcWithCenterRadians(fw::Point(c.cx, c.cy), r, c.from, c.to, false);
    path.closePath();
}
