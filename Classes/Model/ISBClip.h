#pragma once
// Proportional resizing of boxes: a box dimension, a ratio between dimensions, and the
// strategy that fits a requested dimension to the ratio.

#include <memory>

// Width (plan x), height (vertical) and depth (plan y).
struct SBDimension {
    float width = 0;
    float height = 0;
    float depth = 0;
    bool operator==(const SBDimension& o) const { return width == o.width && height == o.height && depth == o.depth; }
};

// Axis masks, combinable.
enum SBAxis : int { SBAxisWidth = 1, SBAxisHeight = 2, SBAxisDepth = 4, SBAxisAll = 7 };

class ISBClip;

struct SBRatio {
    float width = 1;
    float height = 1;
    float depth = 1;
    std::unique_ptr<ISBClip> clip;  // owned; null: no clip
    int flags = 0;                  // the axes the ratio ties together

    // The requested dimension fitted to the ratio, then grown or shrunk as a whole into
    // [minimum, maximum] on the tied axes; untied axes keep the request.
    SBDimension clipDimension(const SBDimension& requested, const SBDimension& minimum, const SBDimension& maximum) const;
};

class ISBClip {
public:
    virtual ~ISBClip() = default;
    virtual SBDimension FindDimension_Unclipped(const SBDimension& requested, const SBRatio& ratio, int mask) const = 0;
};

// Component of a dimension by single-axis mask (1, 2 or 4).
float sbComponent(const SBDimension& d, int axis);
void sbSetComponent(SBDimension& d, int axis, float value);
