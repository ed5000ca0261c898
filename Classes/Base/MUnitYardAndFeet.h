/*
 * Adds only the two sizes in centimetres and an initializer to the compound unit.
 */
#pragma once
// Yards and feet.

#include "Classes/Base/MUnitCompound.h"

class MUnitYardAndFeet : public MUnitCompound {
    FW_OBJECT(MUnitYardAndFeet, MUnitCompound)
public:
    MUnitYardAndFeet* initWithAbbreviation(const QString& abbreviation, const QString& lineFormat, const QString& areaFormat);

private:
    // 3 x 30.48 = 91.44, so three feet make one whole yard.
    static constexpr float _yardScale = 91.44f;
    static constexpr float _feetScale = 30.48f;
};
