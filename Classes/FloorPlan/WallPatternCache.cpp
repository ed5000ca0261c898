/*
 * Builds pattern images for walls on demand, keeps them by rounded line width, and paints walls
 * with them. DesignUtils::fillWallWithPattern asks the cache for a pattern, then fills the outline
 * with flat grey, repeats the brick image or stretches the grey one. Images are made in pixels at
 * the zoom of the first request, and wallImageFrame scales them back to plan units. The zoom is
 * not part of the key, so flushCache has to run before images for another zoom can be made.
 */
#include "Classes/FloorPlan/WallPatternCache.h"

#include "Classes/Base/LineGeometry.h"
#include "Classes/Model/Wall.h"

#include "Platform/Core/Log.h"
#include "Platform/Graphics/AffineTransform.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <cmath>

FW_DEFINE_CLASS(WallPatternCache, fw::Object, fw::NotArchivable)

namespace {
constexpr double PatternImageWidth = 200;

int patternImageHeight(float width, float zoomFactor)
{
    const long h = std::lround(double(width) * double(zoomFactor));
    if (h < 1) {
        fw::logf("%s - %@", "-[WallPatternCache _buildPatternWithWidth:zoomFactor:]", "imgWidth < 1.0f");
        return 1;
    }
    return int(h);
}

// Whether the picture was there to lay over the pattern.
bool drawOverlay(const char* name, const fw::Size& size)
{
    fw::Ref<fw::Image> overlay = fw::Image::optionalImageNamed(name);
    // Stretched over the whole image and blended, so the grey or brick beneath shows wherever the
    // picture is transparent.
    if (overlay)
        overlay->drawInRect(fw::Rect(fw::Point(), size), fw::Rect(), fw::CompositingOperation::SourceOver, 1.0);
    return overlay != nullptr;
}

// The grey every pattern starts from.
fw::Color patternGrey() { return fw::Color::lightGrayColor(); }

// Left squared because callers only compare it with 1, which gives the same answer as the length
// would.
double squaredLength(const MLine& l)
{
    const double dx = l.end.x - l.start.x, dy = l.end.y - l.start.y;
    return dx * dx + dy * dy;
}

// Scale by 1/zoom (mirrored across the wall when asked), rotate by the wall, move to the start.
// The band covers the frame's y from 0 to the wall's thickness: it starts on whichever side of
// the wall lies towards the frame's negative y, so that it covers the wall whichever way it runs.
fw::AffineTransform wallImageFrame(Wall* wall, fw::Point start, bool flip, float zoomFactor)
{
    const MLine left = wall->leftLine(), right = wall->rightLine();
    const double a = wall->angle() * M_PI / 180.0;
    const fw::Point towardsLeft = vectorFromPointToLine(right.start, left);
    if (-std::sin(a) * towardsLeft.x + std::cos(a) * towardsLeft.y < 0)
        start = PointProjectedOntoLine(start, left);
    const double s = 1.0 / zoomFactor;
    fw::AffineTransform t = fw::AffineTransform::scaling(s, flip ? -s : s);
    // Mirroring sends the band to negative y, and this shift brings it back: at width 20 and zoom
    // 1.5, pixel row 30 goes to -20 and then 0, while row 0 goes to 20. It has to come before the
    // rotation, so that it acts across the wall.
    if (flip)
        t.appendTransform(fw::AffineTransform::translation(0, wall->lineWidth()));
    t.appendTransform(fw::AffineTransform::rotationByDegrees(wall->angle()));
    t.appendTransform(fw::AffineTransform::translation(start.x, start.y));
    return t;
}
}  // namespace

int WallPatternCache::slotForLineWidth(float width)
{
    // Checked before rounding, because lround has no defined result for infinity or a value that
    // is not a number.
    if (!std::isfinite(width))
        return -1;
    const long n = std::lround(width);
    // 299.4 rounds to 299, the last slot, while 299.6 rounds to 300 and gets none.
    return n >= 0 && n < SlotCount ? int(n) : -1;
}

const WallPatternCache::Pattern* WallPatternCache::_lookup(Slots& data, float width, float zoomFactor,
                                                          Pattern (*build)(float, float))
{
    const int n = slotForLineWidth(width);
    if (n < 0) {
        fw::logf("%s - %@ : %f", "-[WallPatternCache patternForLineWidth:zoomFactor:]", "invalid line width", double(width));
        return nullptr;
    }
    // The image is built from the slot's whole number and not from the width asked for, so 19.6
    // and 20.4 share one image for 20. The zoom matters only while the slot is empty.
    if (!data[size_t(n)].image)
        data[size_t(n)] = build(float(n), zoomFactor);
    // Points into the cache's own array: the caller does not own it, and a flush empties what it
    // points to.
    return &data[size_t(n)];
}

const WallPatternCache::Pattern* WallPatternCache::grayPattern(float width, float zoomFactor)
{
    return _lookup(_grayData, width, zoomFactor, &_buildGrayPatternWithWidth);
}

const WallPatternCache::Pattern* WallPatternCache::redPattern(float width, float zoomFactor)
{
    return _lookup(_redData, width, zoomFactor, &_buildRedPatternWithWidth);
}

fw::Image* WallPatternCache::grayPatternForLineWidth(float width, float zoomFactor)
{
    const Pattern* p = grayPattern(width, zoomFactor);
    return p ? p->image.get() : nullptr;
}

fw::Image* WallPatternCache::redPatternForLineWidth(float width, float zoomFactor)
{
    const Pattern* p = redPattern(width, zoomFactor);
    return p ? p->image.get() : nullptr;
}

void WallPatternCache::flushCache()
{
    // An empty Pattern drops the cache's reference to the image and marks the slot for rebuilding
    // on the next request.
    for (auto& slot : _grayData)
        slot = Pattern();
    for (auto& slot : _redData)
        slot = Pattern();
}

int WallPatternCache::filledSlotCount() const
{
    int n = 0;
    for (const Slots* data : {&_grayData, &_redData})
        for (const auto& slot : *data)
            n += slot.image ? 1 : 0;
    return n;
}

WallPatternCache::Pattern WallPatternCache::_buildGrayPatternWithWidth(float width, float zoomFactor)
{
    const fw::Size size(PatternImageWidth, patternImageHeight(width, zoomFactor));
    fw::Ref<fw::Image> image = fw::Image::imageWithSize(size);
    // Drawing goes into the image from here until unlockFocus, so the fill and the overlay must
    // both lie between the two calls.
    image->lockFocus();
    patternGrey().setFill();
    fw::BezierPath::fillRect(fw::Rect(fw::Point(), size));
    const bool overlaid = drawOverlay("WallOverlayGray", size);
    image->unlockFocus();
    // A missing overlay still yields a stored image; the plain flag tells the painter that a flat
    // fill will do.
    return Pattern{image, !overlaid};
}

WallPatternCache::Pattern WallPatternCache::_buildRedPatternWithWidth(float width, float zoomFactor)
{
    const fw::Size size(PatternImageWidth, patternImageHeight(width, zoomFactor));
    fw::Ref<fw::Image> image = fw::Image::imageWithSize(size);
    image->lockFocus();
    patternGrey().setFill();
    fw::BezierPath::fillRect(fw::Rect(fw::Point(), size));
    bool laid = false;
    if (fw::Ref<fw::Image> brick = fw::Image::optionalImageNamed("BrickPattern")) {
        const fw::Size b = brick->size();
        if (b.width > 0 && b.height > 0) {
            // Rounded up so that the tiles reach the far edges: a brick picture 64 by 32 on an
            // image 200 by 30 takes 4 columns and 1 row, and what overhangs is cut off by the
            // image.
            const int columns = int(std::ceil(size.width / b.width)), rows = int(std::ceil(size.height / b.height));
            for (int c = 0; c < columns; ++c)
                for (int r = 0; r < rows; ++r)
                    brick->drawInRect(fw::Rect(c * b.width, r * b.height, b.width, b.height), fw::Rect(),
                                      fw::CompositingOperation::SourceOver, 1.0);
            laid = columns > 0 && rows > 0;
        }
    }
    // The overlay goes on top of the bricks, so it is drawn after them. The |= form makes the call
    // even when bricks were laid, where a short-circuiting || would skip it.
    laid |= drawOverlay("WallOverlay", size);
    image->unlockFocus();
    return Pattern{image, !laid};
}

void DesignUtils::fillWallWithPattern(Wall* wall, float zoomFactor, WallPatternCache* cache, float opacity)
{
    if (!wall || !cache)
        return;
    // With both patterns of the width one colour (no brick or overlay picture there), the wall's kind,
    // a lookup in the floor's maps, only matters for a side shorter than a unit.
    const float width = wall->lineWidth();
    // An invalid width gives null from both lookups, and the wall is then not painted at all.
    if (const WallPatternCache::Pattern* grey = cache->grayPattern(width, zoomFactor); grey && grey->plain)
        if (const WallPatternCache::Pattern* red = cache->redPattern(width, zoomFactor); red && red->plain) {
            // Keeps the result the same as the separate branches below: a brick wall with a side
            // under one unit is not filled, while an ordinary wall is filled at any length. The
            // wall's kind is asked for only when a side is that short.
            if ((squaredLength(wall->leftLine()) >= 1 && squaredLength(wall->rightLine()) >= 1) || !wall->isBrickWall())
                fillWithPlainPattern(wall, opacity);
            return;
        }
    if (wall->isBrickWall()) {
        if (const WallPatternCache::Pattern* p = cache->redPattern(width, zoomFactor)) {
            // The alignment decides the mirroring, so a wall aligned left shows the image turned
            // over across its thickness.
            if (!p->plain)
                loopImage(p->image.get(), wall, wall->isAlignedLeft(), opacity, zoomFactor);
            else if (squaredLength(wall->leftLine()) >= 1 && squaredLength(wall->rightLine()) >= 1)
                fillWithPlainPattern(wall, opacity);
        }
    } else if (const WallPatternCache::Pattern* p = cache->grayPattern(width, zoomFactor)) {
        if (p->plain)
            fillWithPlainPattern(wall, opacity);
        else
            stretchImage(p->image.get(), wall, wall->isAlignedLeft(), opacity, zoomFactor);
    }
}

void DesignUtils::fillWithPlainPattern(Wall* wall, float opacity)
{
    fw::BezierPath* outline = wall->intersectionPath();
    if (!outline)
        return;
    // The image drawn at a fraction: its opaque grey at the opacity.
    patternGrey().colorWithAlphaComponent(patternGrey().alphaComponent() * opacity).setFill();
    outline->fill();
}

void DesignUtils::loopImage(fw::Image* image, Wall* wall, bool flip, float opacity, float zoomFactor)
{
    // Brick walls with a side shorter than one unit get no image, in step with the plain case in
    // fillWallWithPattern.
    if (squaredLength(wall->leftLine()) < 1 || squaredLength(wall->rightLine()) < 1)
        return;
    fw::BezierPath* outline = wall->intersectionPath();
    if (!outline)
        return;
    const fw::Size is = image->size();
    const MLine pq = wall->lengthIncludingLine();
    fw::GraphicsContext::saveGraphicsState();
    // The clip is set before the frame is applied, since the outline is in plan coordinates and
    // not in image pixels. Saving first lets the restore at the end undo both.
    outline->addClip();
    wallImageFrame(wall, PointProjectedOntoLine(pq.start, wall->rightLine()), flip, zoomFactor).concat();
    const float length = float(std::hypot(pq.end.x - pq.start.x, pq.end.y - pq.start.y));
    // Counts the copies needed to cover the length: 450 units at zoom 2 with an image 200 wide,
    // which covers 100 units, gives 4.5 and so 5 copies. The clip trims the last one.
    const int n = int(std::ceil(double(length) / is.width / (1.0 / zoomFactor)));
    // Each copy one unit wider than the image: neighbours overlap and leave no seam.
    for (int i = 0; i < n; ++i)
        image->drawInRect(fw::Rect(i * is.width, 0, is.width + 1, is.height), fw::Rect(fw::Point(), is),
                          fw::CompositingOperation::SourceOver, opacity);
    fw::GraphicsContext::restoreGraphicsState();
}

void DesignUtils::stretchImage(fw::Image* image, Wall* wall, bool flip, float opacity, float zoomFactor)
{
    fw::BezierPath* outline = wall->intersectionPath();
    if (!outline)
        return;
    const fw::Size is = image->size();
    const MLine left = wall->leftLine(), right = wall->rightLine();
    // Drops both ends of the left line onto the right one, so that the span also covers the part
    // where the left side is longer, as at a slanted end.
    const fw::Point va = vectorFromPointToLine(left.start, right), vb = vectorFromPointToLine(left.end, right);
    const fw::Point a(left.start.x + va.x, left.start.y + va.y), b(left.end.x + vb.x, left.end.y + vb.y);
    const MLine span = WallImageSpan(right, a, b);
    fw::GraphicsContext::saveGraphicsState();
    outline->addClip();
    wallImageFrame(wall, span.start, flip, zoomFactor).concat();
    const float length = float(std::hypot(span.end.x - span.start.x, span.end.y - span.start.y));
    const int n = int(std::ceil(double(length) / is.width / (1.0 / zoomFactor)));
    // One draw, widened to a whole number of image widths: a span of 450 units at zoom 2 gives
    // 1000 pixels, or 500 units, and the clip removes the extra 50.
    image->drawInRect(fw::Rect(0, 0, n * is.width, is.height), fw::Rect(fw::Point(), is),
                      fw::CompositingOperation::SourceOver, opacity);
    fw::GraphicsContext::restoreGraphicsState();
}

MLine WallImageSpan(const MLine& line, fw::Point a, fw::Point b)
{
    const double xs[4] = {a.x, b.x, line.start.x, line.end.x}, ys[4] = {a.y, b.y, line.start.y, line.end.y};
    double minX = xs[0], maxX = xs[0], minY = ys[0], maxY = ys[0];
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, xs[i]), maxX = std::max(maxX, xs[i]);
        minY = std::min(minY, ys[i]), maxY = std::max(maxY, ys[i]);
    }
    const fw::Point c((minX + maxX) / 2, (minY + maxY) / 2);
    // For points on one line, as stretchImage passes them, the diagonal is exactly their extent. A
    // line from (0,0) to (100,0) with a at (-10,0) and b at (110,0) has its centre at (50,0) and a
    // half length of 60, giving (-10,0) to (110,0).
    const double h = double(float(std::hypot(maxX - minX, maxY - minY))) / 2;
    // The angle comes from the line because the box has lost its direction; the span's start thus
    // lies on the side of the line's start.
    const double theta = LineAngle(line) * M_PI / 180.0;
    const fw::Point d(h * std::cos(theta), h * std::sin(theta));
    return MLine(fw::Point(c.x - d.x, c.y - d.y), fw::Point(c.x + d.x, c.y + d.y));
}
