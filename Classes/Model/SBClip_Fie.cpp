/*
 * Scales the whole ratio so that its base axis meets the requested value. An unknown base axis or
 * a ratio component that is not positive is logged, and the request comes back unchanged.
 */
#include "Classes/Model/SBClip_Fie.h"

#include "Platform/Core/Log.h"

#include <algorithm>

SBDimension SBClip_Fie::FindDimension_Unclipped(const SBDimension& q, const SBRatio& k, int f) const
{
    // The mask only chooses which components compete for the divisor; the result scales all three
    // axes.
    float n = 0.0f;
    for (int axis : {SBAxisWidth, SBAxisHeight, SBAxisDepth})
        if (f & axis)
            n = std::max(n, sbComponent(SBDimension{k.width, k.height, k.depth}, axis));
    if (n == 0.0f) {
        fw::logf("%s - %@", "NormalizedByMaximum", "baseSide == 0.0f!");
        n = 1.0f;
    }
    const SBDimension norm{k.width / n, k.height / n, k.depth / n};
    if (baseAxis == SBAxisWidth || baseAxis == SBAxisHeight || baseAxis == SBAxisDepth) {
        const float c = sbComponent(norm, baseAxis);
        if (c > 0.0f) {
            // Ratio 2:1:4 with all axes masked becomes 0.5, 0.25, 1; a requested width of 100
            // gives s = 200 and the box 100 x 50 x 200.
            const float s = sbComponent(q, baseAxis) / c;
            SBDimension r{norm.width * s, norm.height * s, norm.depth * s};
            // Dividing and multiplying again may round, so the edited value is put back exactly.
            sbSetComponent(r, baseAxis, sbComponent(q, baseAxis));
            return r;
        }
        const char* name = baseAxis == SBAxisWidth ? "newRatio.x" : baseAxis == SBAxisHeight ? "newRatio.y" : "newRatio.z";
        fw::logf("%s - %@ : %f", "FindDimension_Unclipped", name, c);
    }
    fw::logf("%s - %@ : %@, %i", "FindDimension_Unclipped", "failed (ration, axis)",
             fw::format("%1.3f, %1.3f, %1.3f", norm.width, norm.height, norm.depth), baseAxis);
    return q;
}
