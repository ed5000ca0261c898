/*
 * Compares UID objects by their number, so separate instances with the same value are equal, and
 * formats them for display.
 */
#include "Platform/Archive/PropertyListUID.h"

namespace fw {

FW_DEFINE_CLASS(PropertyListUID, Object, NotArchivable)

bool PropertyListUID::isEqual(const Object* other) const
{
    auto* o = dynamic_cast<const PropertyListUID*>(other);
    return o && o->value_ == value_;
}

QString PropertyListUID::description() const { return QStringLiteral("<UID %1>").arg(value_); }

}  // namespace fw
