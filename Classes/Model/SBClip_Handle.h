#pragma once
// Fits a box to a ratio for a handle drag: the largest box along the ratio's direction
// that fits into the dragged plan size.

#include "Classes/Model/ISBClip.h"

class SBClip_Handle : public ISBClip {
public:
    SBDimension FindDimension_Unclipped(const SBDimension& requested, const SBRatio& ratio, int mask) const override;
};
