/*
 * Counts down first and tests afterwards: 1 to 0 is silent, 0 to -1 is logged.
 */
#include "Classes/Base/MCSInt.h"

#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(MCSInt, fw::Object, fw::NotArchivable)

void MCSInt::decrement(const fw::Value& object)
{
    --_intValue;
    if (_intValue < 0)
        fw::logf("%s - %@ : %@, %i", "-[MCSInt decrement:]", "invalid retainCount", object, _intValue);
}
