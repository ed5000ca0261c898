#pragma once
// Fits a box to a ratio for an edit of one dimension in the inspector: the edited (base)
// axis keeps the requested value, the tied axes follow the ratio.

#include "Classes/Model/ISBClip.h"

class SBClip_Fie : public ISBClip {
public:
    explicit SBClip_Fie(int baseAxis) : baseAxis(baseAxis) {}
    SBDimension FindDimension_Unclipped(const SBDimension& requested, const SBRatio& ratio, int mask) const override;
    int baseAxis;
};
