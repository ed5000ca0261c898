#include "Classes/Base/RectUtils.h"

#include <algorithm>
#include <cmath>

fw::Rect RectUtils::rectOfSize(const fw::Size& size, const fw::Rect& rect)
{
    fw::Size s;
    if (size.width / rect.size.width > size.height / rect.size.height)
        s = fw::Size(rect.size.width, size.height / size.width * rect.size.width);
    else
        s = fw::Size(size.width / size.height * rect.size.height, rect.size.height);
    return fw::Rect(rect.origin.x + (rect.size.width - s.width) / 2, rect.origin.y + (rect.size.height - s.height) / 2,
                    s.width, s.height);
}

fw::Size RectUtils::sizeOfSize(const fw::Size& size, const fw::Size& inSize)
{
    return rectOfSize(size, fw::Rect(fw::Point(), inSize)).size;
}

fw::Rect RectUtils::boundsOfPoints(const fw::Point* points, size_t count)
{
    if (count == 0)
        return fw::Rect();
    double minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (size_t i = 1; i < count; ++i) {
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y);
        maxY = std::max(maxY, points[i].y);
    }
    return fw::Rect(minX, minY, maxX - minX, maxY - minY);
}

fw::Rect BoundsOfRotatedRect(double x, double y, double width, double height, float angle, float margin)
{
    const double x0 = x - margin, y0 = y - margin, x1 = x + width + margin, y1 = y + height + margin;
    fw::Point corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (std::fabs(angle) > 1e-7f) {
        // A plan rotation: an offset (dx, dy) becomes (dx cos a - dy sin a, dx sin a + dy cos a).
        const double a = double(angle) * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
        const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        for (fw::Point& p : corners) {
            const double dx = p.x - cx, dy = p.y - cy;
            p = fw::Point(cx + dx * c - dy * s, cy + dx * s + dy * c);
        }
    }
    return RectUtils::boundsOfPoints(corners, 4);
}

fw::Rect BoundsOfRotatedRect(const fw::Rect& rect, float angle, float margin)
{
    return BoundsOfRotatedRect(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height, angle, margin);
}
