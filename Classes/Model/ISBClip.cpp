/*
 * Fits a box dimension to a ratio and then scales it as a whole towards a minimum and a maximum;
 * two helpers reach a component by its axis mask.
 */
#include "Classes/Model/ISBClip.h"
#include <algorithm>

// A combined mask such as 3 matches no case and gives 0.
float sbComponent(const SBDimension& d, int axis)
{
    switch (axis) {
    case SBAxisWidth: return d.width;
    case SBAxisHeight: return d.height;
    case SBAxisDepth: return d.depth;
    default: return 0;
    }
}

void sbSetComponent(SBDimension& d, int axis, float value)
{
    switch (axis) {
    case SBAxisWidth: d.width = value; break;
    case SBAxisHeight: d.height = value; break;
    case SBAxisDepth: d.depth = value; break;
    default: break;
    }
}

SBDimension SBRatio::clipDimension(const SBDimension& requested, const SBDimension& minimum, const SBDimension& maximum) const
{
    SBDimension r = clip ? clip->FindDimension_Unclipped(requested, *this, flags) : requested;
    // The strongest factor of the tied axes wins: width 50 against a minimum of 100 and height 40
    // against 60 give grow = max(2, 1.5) = 2, and all three sides double, so the proportions hold.
    float grow = 1.0f;
    float shrink = 1.0f;
    for (int axis : {SBAxisWidth, SBAxisHeight, SBAxisDepth}) {
        if (!(flags & axis))
            continue;
        const float v = sbComponent(r, axis);
        if (v < sbComponent(minimum, axis))
            grow = std::max(grow, sbComponent(minimum, axis) / v);
        if (v > sbComponent(maximum, axis))
            shrink = std::min(shrink, sbComponent(maximum, axis) / v);
    }
    const float m = grow * shrink;
    if (m != 1.0f) {
        r.width *= m;
        r.height *= m;
        r.depth *= m;
    }
    // The scaling also touched the untied axes, so their requested values are put back.
    for (int axis : {SBAxisWidth, SBAxisHeight, SBAxisDepth})
        if (!(flags & axis))
            sbSetComponent(r, axis, sbComponent(requested, axis));
    return r;
}
