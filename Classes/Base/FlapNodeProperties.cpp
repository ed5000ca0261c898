/*
 * Formats a flap record as text, its fields separated by carriage returns.
 */
#include "Classes/Base/FlapNodeProperties.h"

#include <cmath>

namespace {
// Halves round away from zero: (1.5, -2.5, 0.2) gives "2;-3;0".
QString roundedVector(const pilVector3D<float>& v)
{
    return QString::asprintf("%i;%i;%i", int(std::lround(v.x)), int(std::lround(v.y)), int(std::lround(v.z)));
}
}  // namespace

QString FlapNodeProperties::Describe() const
{
    return QStringLiteral("\rpos=%1\rsize=%2\rdirection=%3\r").arg(roundedVector(pos), roundedVector(size)).arg(direction) +
           QString::asprintf("maxAngle=%f", double(maxAngle));
}
