#pragma once
// Operations on arrays of plan points: cyclic index ranges, valid cuts through a polygon,
// the centre, insetting. Lists are arrays of boxed points; the C-array forms take a count.

#include "Platform/Core/Array.h"

class PointArrayUtils {
public:
    // The number of indices in the cyclic range from ... to, inclusive.
    static int cycleFrom(unsigned from, unsigned to, unsigned count);
    static bool indexInCycle(unsigned index, unsigned from, unsigned to, unsigned count);
    // The points from ... to inclusive, wrapping past the end; empty (and logged) for a bad index.
    static fw::Ref<fw::Array> partInRangeFrom(unsigned from, unsigned to, const fw::Array& array);
    // Whether the cut between two points of a closed polygon spans at least 3 points and
    // crosses none of its edges.
    static bool cutIsValidFrom(unsigned from, unsigned to, const fw::Array& array);
    // The mean of the points; not a number for no points.
    static fw::Point centerOfPointArray(const fw::Point* points, int count);
    // Moves every point toward the centre by the inset on each axis (outward when negative).
    static void insetPointArray(fw::Point* points, int count, float inset);
    static fw::Ref<fw::Array> insettedCopyOfPointArray(const fw::Array& array, float inset);
    static void logPointArray(const fw::Array& array);
};
