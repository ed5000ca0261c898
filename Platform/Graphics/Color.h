#pragma once
// An RGBA colour value with components in 0..1.

#include <QtCore/QString>

namespace fw {

struct Color {
    enum class Space : unsigned char { CalibratedRGB, DeviceRGB, CalibratedWhite };
    double red = 0, green = 0, blue = 0, alpha = 1;
    Space space = Space::CalibratedRGB;

    constexpr Color() = default;
    constexpr Color(double r, double g, double b, double a = 1, Space s = Space::CalibratedRGB)
        : red(r), green(g), blue(b), alpha(a), space(s) {}

    static constexpr Color calibratedRGB(double r, double g, double b, double a = 1) { return {r, g, b, a, Space::CalibratedRGB}; }
    static constexpr Color deviceRGB(double r, double g, double b, double a = 1) { return {r, g, b, a, Space::DeviceRGB}; }
    static constexpr Color calibratedWhite(double w, double a = 1) { return {w, w, w, a, Space::CalibratedWhite}; }

    bool operator==(const Color& o) const
    {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha && space == o.space;
    }
    bool operator!=(const Color& o) const { return !(*this == o); }

    QString description() const;
};

}  // namespace fw
