#pragma once
// Helpers shared by the drawing classes of this folder (not for use outside it).

#include "Platform/Graphics/GraphicsContext.h"

#include <QtGui/QBrush>
#include <QtGui/QFont>
#include <QtGui/QPainter>
#include <QtGui/QPen>
#include <memory>

class QPaintDevice;

namespace fw {

class BezierPath;
class Font;
class Image;

QPainter::CompositionMode qtCompositionMode(CompositingOperation op, bool* exact);
bool isNonSeparableBlend(CompositingOperation op);
// A pen with the path's width, caps, joins, miter limit and dash (dash lengths taken in user units).
QPen penForPath(const BezierPath& path, const QColor& color);
// A brush tiling the image from the context's pattern phase, in user space.
QBrush patternBrush(const GraphicsContext& context, const Image& tile);
// The font sized so that one point is one unit of user space on that device (null: the measuring device).
QFont qfontForDevice(const Font& font, const QPaintDevice* device);
// A 72-dpi device on which font metrics come out in points.
const QPaintDevice* measuringDevice();
// A clear image of the painter's device size and pixel ratio.
std::unique_ptr<QImage> deviceSizedImage(QPainter* like);

}  // namespace fw
