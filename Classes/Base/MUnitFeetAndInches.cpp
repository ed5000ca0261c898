/*
 * Hands the foot and inch sizes to setUp of the base class, which keeps them for all formatting
 * and parsing.
 */
#include "Classes/Base/MUnitFeetAndInches.h"

FW_DEFINE_CLASS(MUnitFeetAndInches, MUnitCompound, fw::NotArchivable)

MUnitFeetAndInches* MUnitFeetAndInches::initWithAbbreviation(const QString& abbreviation, const QString& lineFormat,
                                                             const QString& areaFormat)
{
    setUp(abbreviation, lineFormat, areaFormat, _feetScale, _inchesScale, 30.48f, 91.44f);
    return this;
}
