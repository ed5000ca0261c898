// A gap's plan geometry: compass points of its rotated box, outlines, the transform of its
// model's local plan frame, hit tests, bounds with its flaps, and its plan fill.

#include "Classes/Model/Gap.h"

#include "Classes/Model/FlapUtils.h"
#include "Classes/Model/PlanSymbolSeams.h"
#include "Classes/Model/TemplateObjectSeams.h"
#include "Classes/Model/GraphicsUtilities.h"
#include "Classes/Model/Wall.h"

#include "Classes/Base/GeometryFunctions.h"
#include "Classes/Base/PolygonUtils.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <cmath>

namespace {
// Works out where a gap sits on the plan from its origin (the centre of its box), size and angle,
// and paints that box. Points are laid out for an unturned box and then turned about the centre;
// an angle of 0 skips the rotation. Hit tests use an enlarged box, while closeBounds keeps the
// real size. Flap outlines count toward the bounds once flapProperties has evaluated them, so that
// call drops the cached bounds. renderGapOfType paints in a local frame with its corner at (0, 0),
// which affineTransform maps to the plan.
fw::Point turned(fw::Point p, fw::Point about, float angle)
{
    return angle != 0 ? GraphicsUtilities::rotatePoint(p, about, angle) : p;
}

fw::Rect unitedBounds(fw::Rect a, fw::Rect b) { return fw::unionRect(a, b); }
}  // namespace

// North is toward smaller y: an unturned 80 x 20 gap at (100, 50) has its north at (100, 40) and
// its south at (100, 60).
fw::Point Gap::northForOrigin(fw::Point o, fw::Size s, float angle) { return turned(fw::Point(o.x, o.y - s.height / 2), o, angle); }
fw::Point Gap::southForOrigin(fw::Point o, fw::Size s, float angle) { return turned(fw::Point(o.x, o.y + s.height / 2), o, angle); }
// Combines a trial origin with the gap's present size and angle, so a place can be tested before
// the gap moves there.
fw::Point Gap::northForOrigin(fw::Point o) { return northForOrigin(o, size(), angle()); }
fw::Point Gap::southForOrigin(fw::Point o) { return southForOrigin(o, size(), angle()); }
fw::Point Gap::north() { return northForOrigin(origin()); }
fw::Point Gap::south() { return southForOrigin(origin()); }

fw::Point Gap::west()
{
    const fw::Point o = origin();
    return turned(fw::Point(o.x - size().width / 2, o.y), o, angle());
}

fw::Point Gap::east()
{
    const fw::Point o = origin();
    return turned(fw::Point(o.x + size().width / 2, o.y), o, angle());
}

fw::Point Gap::northwest()
{
    const fw::Point o = origin();
    const fw::Size s = size();
    return turned(fw::Point(o.x - s.width / 2, o.y - s.height / 2), o, angle());
}

fw::Point Gap::southwest()
{
    const fw::Point o = origin();
    const fw::Size s = size();
    return turned(fw::Point(o.x - s.width / 2, o.y + s.height / 2), o, angle());
}

// The outline is centred on (0, 0) whatever point is passed; closeBounds adds the origin
// afterwards.
fw::Ref<fw::BezierPath> Gap::simpleBoundsWithOrigin(fw::Point, float w, float d, float angle)
{
    const fw::Point zero;
    const fw::Point corners[4] = {turned({-w / 2.0, -d / 2.0}, zero, angle), turned({w / 2.0, -d / 2.0}, zero, angle),
                                  turned({w / 2.0, d / 2.0}, zero, angle), turned({-w / 2.0, d / 2.0}, zero, angle)};
    return vbpAlloc(corners, 4, "-[Gap simpleBoundsWithOrigin:length:width:angle:]");
}

fw::Ref<fw::BezierPath> Gap::simpleBounds()
{
    const fw::Size s = size();
    return simpleBoundsWithOrigin(origin(), float(s.width), float(s.height), angle());
}

// Axis-parallel box around the turned outline: 80 x 20 at (100, 50), turned by 90 degrees, gives
// (-10, -40, 20, 80) and, once shifted, (90, 10, 20, 80). With no path the result is an empty rect
// at the origin.
fw::Rect Gap::closeBounds()
{
    const fw::Ref<fw::BezierPath> p = simpleBounds();
    fw::Rect r = p && !p->isEmpty() ? p->bounds() : fw::Rect();
    r.origin.x += origin().x;
    r.origin.y += origin().y;
    return r;
}

AABB Gap::calculateAABB(AccessorServices* accessor)
{
    // The origin is the opening's centre on the wall and the opening turns with the wall: the
    // close bounds hold both.
    const float b = fw::Seam<ITemplateObjectFloors>::get().stackHeightStart(floor()) + doGetNewBaseHeight(accessor);
    return AABBOverPlanRect(closeBounds(), b, b + height());
}

// A square on the longer side about the same centre: (90, 10, 20, 80) becomes (60, 10, 80, 80).
fw::Rect Gap::closeBoundsForPrinting()
{
    const fw::Rect r = closeBounds();
    const double side = std::max(r.size.width, r.size.height);
    const double cx = r.origin.x + r.size.width / 2, cy = r.origin.y + r.size.height / 2;
    return fw::Rect(cx - side / 2, cy - side / 2, side, side);
}

fw::AffineTransform Gap::affineTransform(float)
{
    const fw::Point o = origin();
    const fw::Size s = size();
    fw::AffineTransform t = fw::AffineTransform::translation(float(o.x), float(o.y));
    t.rotateByDegrees(angle());
    // This half-size shift puts the centre of the local box, (w/2, h/2), on the origin, so the gap
    // turns about its centre and local (0, 0) is its northwest corner.
    t.translateXBy(-s.width / 2, -s.height / 2);
    return t;
}

fw::Rect Gap::checkPtRect()
{
    const fw::Point o = origin();
    const double w = size().width;
    const double d = _wall ? std::max(size().height, double(_wall->lineWidth())) : size().height;
    const double e = 25.0 / documentZoomFactor();
    // Each side grows to at least 25 / zoom, so a small gap can still be hit when zoomed out: at
    // zoom 0.5, e is 50 and a depth of 24 gains 26, while a width of 80 stays.
    const double W = w + std::max(0.0, e - w), D = d + std::max(0.0, e - d);
    return fw::Rect(o.x - W / 2, o.y - D / 2, W, D);
}

fw::Ref<fw::BezierPath> Gap::checkPtPath()
{
    const fw::Rect r = checkPtRect();
    const fw::Point c(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    const float a = angle();
    const fw::Point corners[4] = {turned(r.origin, c, a), turned({r.origin.x + r.size.width, r.origin.y}, c, a),
                                  turned({r.origin.x + r.size.width, r.origin.y + r.size.height}, c, a),
                                  turned({r.origin.x, r.origin.y + r.size.height}, c, a)};
    return vbpAlloc(corners, 4, "-[Gap checkPtPath]");
}

bool Gap::checkPointInObject(fw::Point p)
{
    const fw::Ref<fw::BezierPath> path = checkPtPath();
    return path && vbpBezierPathContainsPoint(*path, p);
}

bool Gap::checkObjectInRect(fw::Rect r)
{
    const fw::Point o = origin();
    if (fw::pointInRect(o, r))
        return true;
    const fw::Size s = size();
    const float a = angle();
    // The corners follow one another around the box, as a polygon needs. This is the real size,
    // without the margin of checkPtRect.
    const std::vector<fw::Point> corners = {turned({o.x - s.width / 2, o.y - s.height / 2}, o, a),
                                            turned({o.x - s.width / 2, o.y + s.height / 2}, o, a),
                                            turned({o.x + s.width / 2, o.y + s.height / 2}, o, a),
                                            turned({o.x + s.width / 2, o.y - s.height / 2}, o, a)};
    return PolygonUtils::nodeStubPolygon(corners, r);
}

fw::Rect Gap::doGetBoundsExcludingKnobs()
{
    const fw::Point o = origin();
    const fw::Size s = size();
    return fw::Rect(o.x - s.width / 2, o.y - s.height / 2, s.width, s.height);
}

fw::Rect Gap::doGetBoundsIncludingKnobs()
{
    fw::logf("%s - call forbidden! '%@'", "-[Gap(Knobs) doGetBoundsIncludingKnobs]", "gaps don't have knobs");
    return doGetBoundsExcludingKnobs();
}

fw::Rect Gap::_rebuildBounds()
{
    const float z = documentZoomFactor();
    fw::Rect r = doGetBoundsExcludingKnobs();
    // Takes just the flaps already loaded: evaluating them here would call invalidateBounds in the
    // middle of rebuilding the bounds.
    if (hasLoadedFlapProperties())
        for (const FlapNodeProperties& f : *_gapRefs->flapProperties)
            if (fw::Ref<fw::BezierPath> p = FlapUtils::createAbsolutePath_180(f, this))
                r = unitedBounds(r, p->bounds());
    // A docked gap's bounds take in its whole wall; a free one's take in its warning, if there is
    // one.
    if (_wall) {
        r = unitedBounds(r, _wall->bounds(z));
    } else if (std::optional<fw::Rect> warning = fw::Seam<IGapEditing>::get().undockedWarningRect(this, nullptr)) {
        r = unitedBounds(r, *warning);
    }
    // A margin of 10 / z goes on each side: at z = 2, an x of 90.3 and a width of 80.5 give
    // round(85.3) = 85 and ceil(90.5) = 91.
    const double x = std::round(r.origin.x - 10.0 / z), y = std::round(r.origin.y - 10.0 / z);
    return fw::Rect(x, y, std::ceil(r.size.width + 20.0 / z), std::ceil(r.size.height + 20.0 / z));
}

ViewRegion Gap::boundsForViewFrameCheck(float zoom)
{
    // Unlike _rebuildBounds, this takes the zoom from the caller and adds the selection handles,
    // but not the wall or the undocked warning.
    fw::Rect r = SelectableBox::sbo_boundsIncludingHandles(doGetHasHandles(), origin(), size(), angle(), zoom);
    if (hasLoadedFlapProperties())
        for (const FlapNodeProperties& f : *_gapRefs->flapProperties)
            if (fw::Ref<fw::BezierPath> p = FlapUtils::createAbsolutePath_180(f, this))
                r = unitedBounds(r, p->bounds());
    return ViewRegion{false, r};
}

const std::vector<FlapNodeProperties>& Gap::flapProperties()
{
    if (!_gapRefs->flapProperties) {
        _gapRefs->flapProperties = std::make_unique<std::vector<FlapNodeProperties>>(
            fw::Seam<IPlanSymbols>::get().flaps(_incompletePath, *_properties, document()));
        // Bounds built before now left the flaps out. They are dropped after the flaps are stored,
        // so the next rebuild finds them.
        dropCachedBounds();
        invalidateBounds();
    }
    return *_gapRefs->flapProperties;
}

// ---------------------------------------------------------------------------
// Plan fill

void Gap::renderGapOfType(Gap* kind, float opacity, float w, float h, float, const QString& overrideConfigID, bool cad,
                          float zoom)
{
    if (!kind)
        return;
    fw::GraphicsContext* context = fw::GraphicsContext::currentContextOrLog("+[Gap(Render) renderGapOfType:opacity:width:height:angle:overrideConfigID:document:zoomFactor:]");
    if (!context)
        return;
    const fw::Ref<fw::BezierPath> path = fw::BezierPath::bezierPathWithRect(fw::Rect(0, 0, w, h));
    if (!overrideConfigID.isEmpty())
        fw::logOnce("Gap pattern fill", "+[Gap(Render) renderGapOfType:...] - material patterns are drawn by the plan styles");
    const fw::Color fill = cad ? kind->doGetBackgroundColor_CAD(opacity) : kind->doGetBackgroundColor_Std(opacity);
    context->setFillColor(fill);
    path->fill();
    context->setStrokeColor(fw::Color::calibratedWhite(double(0.333f), opacity));
    // Dividing by the zoom keeps the outline one unit wide on screen: 0.25 at zoom 4. The default
    // width is shared with other paths, so it goes back to 1 at the end.
    fw::BezierPath::setDefaultLineWidth(1.0 / zoom);
    path->setLineWidth(1.0 / zoom);
    path->stroke();
    fw::BezierPath::setDefaultLineWidth(1);
}

void Gap::renderGapWithOpacity(float opacity, float zoom, bool cad)
{
    // The box is drawn from (0, 0), so the context must already be in the gap's local frame.
    renderGapOfType(this, opacity, float(size().width), float(size().height), _wall ? _wall->angle() : 0.0f, QString(),
                    cad, zoom);
}
