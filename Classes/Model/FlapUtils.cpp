/*
 * Turns a flap's box, direction and angle into a closed plan path. The public relative methods
 * both go through _relative, which picks the shape by direction; the absolute ones take that local
 * path and map it through the gap's transform at the document's zoom. A null path from the first
 * step stays null through the second.
 */
#include "Classes/Model/FlapUtils.h"

#include "Classes/Model/Gap.h"

#include "Platform/Core/Log.h"
#include "Platform/Graphics/AffineTransform.h"

fw::Rect FlapUtils::flapRect(const FlapNodeProperties& f) { return fw::Rect(f.pos.x, f.pos.z, f.size.x, f.size.z); }

fw::Ref<fw::BezierPath> FlapUtils::_arcInRect(int wedge, const fw::Rect& r, float a)
{
    // The wedge is centred on the middle of one long edge of the box, with the box's height as its
    // radius. Angle a is measured from 0 in cases 1 and 4 and back from 180 in cases 2 and 3: for
    // a = 90, case 3 sweeps 90 to 180. At a = 180 both kinds sweep the full 0 to 180.
    const double x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    fw::Point centre;
    float radius = 0;
    double start = 0, end = 0;
    switch (wedge) {
    case 1: centre = fw::Point(x + w / 2, y + h); radius = float(-h); start = 0; end = a; break;
    case 2: centre = fw::Point(x + w / 2, y + h); radius = float(-h); start = 180 - a; end = 180; break;
    case 3: centre = fw::Point(x + w / 2, y); radius = float(h); start = 180 - a; end = 180; break;
    default: centre = fw::Point(x + w / 2, y); radius = float(h); start = 0; end = a; break;
    }
    auto path = fw::make<fw::BezierPath>();
    // Starting at the centre makes closePath return there, which gives a wedge instead of a bare
    // arc segment.
    path->moveToPoint(centre);
    path->appendBezierPathWithArcWithCenter(centre, radius, start, end);
    path->closePath();
    return path;
}

fw::Ref<fw::BezierPath> FlapUtils::_slideDoorInRectLeft(const fw::Rect& r, float a)
{
    // The panel is half the box wide and travels the other half over 180 degrees. For a box 2 wide
    // at x = 0 and a = 90, it starts at 0.5.
    const double half = r.size.width / 2;
    return fw::BezierPath::bezierPathWithRect(fw::Rect(r.origin.x + (a / 180.0) * half, r.origin.y, half, r.size.height));
}

fw::Ref<fw::BezierPath> FlapUtils::_slideDoorInRectRight(const fw::Rect& r, float a)
{
    // Mirror of the left slide: the panel starts in the right half at angle 0 and reaches the
    // box's left edge at 180.
    const double half = r.size.width / 2;
    return fw::BezierPath::bezierPathWithRect(
        fw::Rect(r.origin.x + half - (a / 180.0) * half, r.origin.y, half, r.size.height));
}

fw::Ref<fw::BezierPath> FlapUtils::_slideDoorInRect180(const fw::Rect& r) { return fw::BezierPath::bezierPathWithRect(r); }

fw::Ref<fw::BezierPath> FlapUtils::_relative(const FlapNodeProperties& f, bool fullyOpened, const char* function)
{
    const fw::Rect r = flapRect(f);
    const float a = fullyOpened ? 180.0f : f.maxAngle;
    switch (f.direction) {
    // No flap to draw is a normal case, so it returns null without the log entry that unknown
    // directions get.
    case 0: return {};
    case 1:
    case 2:
    case 3:
    case 4: return _arcInRect(f.direction, r, a);
    case 101: return fullyOpened ? _slideDoorInRect180(r) : _slideDoorInRectRight(r, a);
    case 102: return fullyOpened ? _slideDoorInRect180(r) : _slideDoorInRectLeft(r, a);
    default: fw::logf("%s - unhandled case : %i", function, f.direction); return {};
    }
}

fw::Ref<fw::BezierPath> FlapUtils::createRelativePath(const FlapNodeProperties& f, const fw::Rect&)
{
    return _relative(f, false, "+[FlapUtils createRelativePath:xmlSelectableFrame:]");
}

fw::Ref<fw::BezierPath> FlapUtils::createRelativePath_180(const FlapNodeProperties& f, const fw::Rect&)
{
    return _relative(f, true, "+[FlapUtils createRelativePath_180:xmlSelectableFrame:]");
}

namespace {
fw::Ref<fw::BezierPath> onPlan(fw::Ref<fw::BezierPath> relative, Gap* gap)
{
    // Checked before the dereference below, since flaps of direction 0 arrive here as null.
    if (!relative || !gap)
        return {};
    return gap->affineTransform(gap->documentZoomFactor()).transformBezierPath(*relative);
}
}  // namespace

fw::Ref<fw::BezierPath> FlapUtils::createAbsolutePath(const FlapNodeProperties& f, Gap* gap)
{
    return onPlan(createRelativePath(f, fw::Rect()), gap);
}

fw::Ref<fw::BezierPath> FlapUtils::createAbsolutePath_180(const FlapNodeProperties& f, Gap* gap)
{
    return onPlan(createRelativePath_180(f, fw::Rect()), gap);
}
