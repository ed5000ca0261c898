#pragma once
// The plan paths of a gap's flaps: a swing wedge or a sliding panel at the flap's opening
// angle or fully opened, in the model's local plan frame (its x and z axes) or, through the
// gap's transform, on the plan.

#include "Classes/Base/FlapNodeProperties.h"

#include "Platform/Graphics/BezierPath.h"

class Gap;

class FlapUtils {
public:
    // The flap at its maxangle; null for direction 0 and for unknown kinds (logged).
    static fw::Ref<fw::BezierPath> createRelativePath(const FlapNodeProperties& flap, const fw::Rect& ignored);
    // The flap fully opened (a sliding flap: its whole rectangle).
    static fw::Ref<fw::BezierPath> createRelativePath_180(const FlapNodeProperties& flap, const fw::Rect& ignored);
    static fw::Ref<fw::BezierPath> createAbsolutePath(const FlapNodeProperties& flap, Gap* gap);
    static fw::Ref<fw::BezierPath> createAbsolutePath_180(const FlapNodeProperties& flap, Gap* gap);

    // The flap's plan rectangle: (pos x, pos z, size x, size z).
    static fw::Rect flapRect(const FlapNodeProperties& flap);

protected:
    friend struct FlapUtilsTestPeer;  // the symbol tests draw the single shapes directly
    static fw::Ref<fw::BezierPath> _arcInRect(int wedge, const fw::Rect& r, float maxangle);
    static fw::Ref<fw::BezierPath> _slideDoorInRectLeft(const fw::Rect& r, float maxangle);
    static fw::Ref<fw::BezierPath> _slideDoorInRectRight(const fw::Rect& r, float maxangle);
    static fw::Ref<fw::BezierPath> _slideDoorInRect180(const fw::Rect& r);

private:
    static fw::Ref<fw::BezierPath> _relative(const FlapNodeProperties& flap, bool fullyOpened, const char* function);
};
