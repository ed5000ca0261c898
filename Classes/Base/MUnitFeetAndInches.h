/*
 * Adds only the two sizes in centimetres and an initializer to the compound unit.
 */
#pragma once
// Feet and inches.

#include "Classes/Base/MUnitCompound.h"

class MUnitFeetAndInches : public MUnitCompound {
    FW_OBJECT(MUnitFeetAndInches, MUnitCompound)
public:
    MUnitFeetAndInches* initWithAbbreviation(const QString& abbreviation, const QString& lineFormat, const QString& areaFormat);

private:
    // 12 x 2.54 = 30.48, so twelve inches make one whole foot.
    static constexpr float _feetScale = 30.48f;
    static constexpr float _inchesScale = 2.54f;
};
