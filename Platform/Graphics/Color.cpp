#include "Platform/Graphics/Color.h"

#include "Platform/Graphics/Geometry.h"

namespace fw {

QString Color::description() const
{
    switch (space) {
    case Space::CalibratedWhite:
        return QStringLiteral("white %1 %2").arg(numberText(red), numberText(alpha));
    case Space::DeviceRGB:
        return QStringLiteral("deviceRGB %1 %2 %3 %4")
            .arg(numberText(red), numberText(green), numberText(blue), numberText(alpha));
    case Space::CalibratedRGB:
        break;
    }
    return QStringLiteral("RGB %1 %2 %3 %4")
        .arg(numberText(red), numberText(green), numberText(blue), numberText(alpha));
}

}  // namespace fw
