/*
 * Passes the yard as larger and the foot as smaller scale to setUp; the order decides which one is
 * floored.
 */
#include "Classes/Base/MUnitYardAndFeet.h"

FW_DEFINE_CLASS(MUnitYardAndFeet, MUnitCompound, fw::NotArchivable)

MUnitYardAndFeet* MUnitYardAndFeet::initWithAbbreviation(const QString& abbreviation, const QString& lineFormat,
                                                         const QString& areaFormat)
{
    setUp(abbreviation, lineFormat, areaFormat, _yardScale, _feetScale, 91.44f, 91.44f);
    return this;
}
