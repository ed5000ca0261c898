/*
 * Converts the drawing classes' paths, image tiles and fonts into the Qt pens, brushes and fonts
 * that paint them. Lengths are taken in user units and rescaled to what Qt expects. Text is sized
 * against a device's dpi, with measuringDevice standing in when no device is given.
 */
#include "Platform/Graphics/Painting.h"

#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/Image.h"

#include <QtGui/QImage>
#include <algorithm>
#include <cmath>

namespace fw {

QPen penForPath(const BezierPath& path, const QColor& color)
{
    const double w = std::isfinite(path.lineWidth()) && path.lineWidth() > 0 ? path.lineWidth() : 0.0;
    QPen pen(color);
    pen.setWidthF(w);  // 0: the thinnest line the device draws
    switch (path.lineCapStyle()) {
    case LineCapStyle::Butt: pen.setCapStyle(Qt::FlatCap); break;
    case LineCapStyle::Round: pen.setCapStyle(Qt::RoundCap); break;
    case LineCapStyle::Square: pen.setCapStyle(Qt::SquareCap); break;
    }
    switch (path.lineJoinStyle()) {
    case LineJoinStyle::Miter: pen.setJoinStyle(Qt::MiterJoin); break;
    case LineJoinStyle::Round: pen.setJoinStyle(Qt::RoundJoin); break;
    case LineJoinStyle::Bevel: pen.setJoinStyle(Qt::BevelJoin); break;
    }
    pen.setMiterLimit(path.miterLimit());
    const std::vector<double>& dash = path.lineDash();
    double total = 0;
    for (double d : dash)
        total += std::isfinite(d) && d > 0 ? d : 0;
    if (!dash.empty() && total > 0) {
        // Qt measures dashes in pen widths and wants an even count.
        const double unit = w > 0 ? w : 1.0;
        QList<qreal> pattern;
        // Zero, negative and non-finite lengths become tiny ones rather than being dropped, so
        // dashes and gaps keep their turns.
        for (double d : dash)
            pattern.append(std::max(std::isfinite(d) ? d : 0.0, 1e-6) / unit);
        if (pattern.size() % 2)
            pattern.append(pattern);
        pen.setDashPattern(pattern);
        pen.setDashOffset(path.lineDashPhase() / unit);
    }
    return pen;
}

QBrush patternBrush(const GraphicsContext& context, const Image& tile)
{
    QBrush brush(tile.qimage());
    const Size s = tile.size();
    const double kx = tile.pixelsWide() > 0 ? s.width / tile.pixelsWide() : 1;
    const double ky = tile.pixelsHigh() > 0 ? s.height / tile.pixelsHigh() : 1;
    // The phase lies in the space the current transform maps to, so it goes through the inverse to
    // reach user space.
    AffineTransform toUser = context.currentTransform();
    toUser.invert();
    const Point origin = toUser.transformPoint(context.patternPhase());
    const bool upright = context.isFlipped() != tile.isFlipped();
    // When the orientations differ, the negative scale puts the image's first row at origin.y +
    // s.height and its last at origin.y.
    QTransform t = upright ? QTransform(kx, 0, 0, ky, origin.x, origin.y)
                           : QTransform(kx, 0, 0, -ky, origin.x, origin.y + s.height);
    brush.setTransform(t);
    return brush;
}

const QPaintDevice* measuringDevice()
{
    // Created once, on first use, and kept for the life of the process, so the pointer can be held
    // freely.
    static const QImage* device = [] {
        auto* img = new QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        img->setDotsPerMeterX(2835);  // 72 dpi
        img->setDotsPerMeterY(2835);
        return img;
    }();
    return device;
}

QFont qfontForDevice(const Font& font, const QPaintDevice* device)
{
    QFont f = font.qfont();
    const QPaintDevice* d = device ? device : measuringDevice();
    const double dpi = d->logicalDpiY() > 0 ? d->logicalDpiY() : 72;
    // A 12-point font on a 96-dpi device is set to 9 points, which is 12 device pixels. The lower
    // bound is there because Qt rejects sizes of 0 or less.
    f.setPointSizeF(std::max(0.01, font.pointSize() * 72.0 / dpi));
    return f;
}

}  // namespace fw
