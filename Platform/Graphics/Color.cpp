/*
 * Converts colours between RGB, hue-based, grey and Qt forms, and hands them to the current
 * graphics context. The space field is a tag: switching it leaves the component numbers alone,
 * except that going to white first reduces them to one grey. White colours made by the factories
 * carry that grey in red, green and blue alike, which is why the RGB arithmetic here works on them
 * unconverted.
 */
#include "Platform/Graphics/Color.h"

#include "Platform/Graphics/Geometry.h"

namespace fw {

QString Color::description() const
{
    switch (space) {
    case Space::CalibratedWhite:
        return QStringLiteral("white %1 %2").arg(numberText(red), numberText(alpha));
    case Space::DeviceWhite:
        return QStringLiteral("deviceWhite %1 %2").arg(numberText(red), numberText(alpha));
    case Space::DeviceRGB:
        return QStringLiteral("deviceRGB %1 %2 %3 %4")
            .arg(numberText(red), numberText(green), numberText(blue), numberText(alpha));
    // Shares the return after the switch, so a space value outside the enum also prints as RGB.
    case Space::CalibratedRGB:
        break;
    }
    return QStringLiteral("RGB %1 %2 %3 %4")
        .arg(numberText(red), numberText(green), numberText(blue), numberText(alpha));
}

}  // namespace fw

#include "Platform/Graphics/GraphicsContext.h"

#include <QtGui/QColor>
#include <algorithm>
#include <cmath>

namespace fw {

namespace {
Color hsb(double h, double s, double v, double a, Color::Space space)
{
    // Hue wraps instead of clamping: 1.25 and -0.75 both become 0.25.
    h = h - std::floor(h);
    s = std::clamp(s, 0.0, 1.0);
    v = std::clamp(v, 0.0, 1.0);
    const double hh = h * 6.0;
    // A tiny negative hue can round up to exactly 1 when wrapped, giving sector 6; the remainder
    // brings it back to 0, red. Example: hue 0.25, saturation 1, brightness 0.8 gives hh 1.5,
    // sector 1, f 0.5, q 0.4, and so the colour (0.4, 0.8, 0).
    const int i = int(std::floor(hh)) % 6;
    const double f = hh - std::floor(hh);
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r = v, g = t, b = p;
    switch (i) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
    }
    return {r, g, b, a, space};
}
}  // namespace

Color Color::calibratedHSB(double hue, double saturation, double brightness, double a)
{
    return hsb(hue, saturation, brightness, a, Space::CalibratedRGB);
}

Color Color::deviceHSB(double hue, double saturation, double brightness, double a)
{
    return hsb(hue, saturation, brightness, a, Space::DeviceRGB);
}

double Color::whiteComponent() const
{
    if (isWhiteSpace())
        return red;
    return 0.299 * red + 0.587 * green + 0.114 * blue;
}

double Color::brightnessComponent() const { return std::max({red, green, blue}); }

double Color::saturationComponent() const
{
    const double mx = std::max({red, green, blue}), mn = std::min({red, green, blue});
    // Black would divide by zero, so it counts as unsaturated.
    return mx <= 0 ? 0 : (mx - mn) / mx;
}

double Color::hueComponent() const
{
    const double mx = std::max({red, green, blue}), mn = std::min({red, green, blue});
    const double d = mx - mn;
    // Greys have no hue; answering 0 also avoids dividing by zero.
    if (d <= 0)
        return 0;
    double h;
    // The exact comparison is sound because mx is a copy of one of the components. On a tie red
    // wins over green, and green over blue.
    if (mx == red)
        h = (green - blue) / d;
    else if (mx == green)
        h = 2 + (blue - red) / d;
    else
        h = 4 + (red - green) / d;
    h /= 6;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.5 / 6, about -0.083, which
    // wraps to 0.917.
    return h < 0 ? h + 1 : h;
}

Color Color::colorWithAlphaComponent(double a) const
{
    Color c = *this;
    c.alpha = std::clamp(a, 0.0, 1.0);
    return c;
}

Color Color::colorUsingCalibratedRGB() const
{
    Color c = *this;
    c.space = Space::CalibratedRGB;
    return c;
}

Color Color::colorUsingDeviceRGB() const
{
    Color c = *this;
    c.space = Space::DeviceRGB;
    return c;
}

Color Color::colorUsingCalibratedWhite() const
{
    const double w = whiteComponent();
    return calibratedWhite(w, alpha);
}

Color Color::blendedColorWithFraction(double fraction, const Color& other) const
{
    // std::clamp passes NaN through, so it is caught first and leaves this colour's components
    // unmixed.
    const double f = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    const double g = 1.0 - f;
    // The result is tagged RGB even for two whites, so a white colour blended with fraction 0 no
    // longer compares equal to itself.
    Color c(red * g + other.red * f, green * g + other.green * f, blue * g + other.blue * f,
            alpha * g + other.alpha * f, space == Space::DeviceRGB || space == Space::DeviceWhite ? Space::DeviceRGB : Space::CalibratedRGB);
    return c;
}

QColor Color::qcolor() const
{
    // NaN becomes 0, which for alpha means fully transparent. The space tag is lost here, and
    // fromQColor always answers CalibratedRGB.
    auto c = [](double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); };
    return QColor::fromRgbF(float(c(red)), float(c(green)), float(c(blue)), float(c(alpha)));
}

Color Color::fromQColor(const QColor& q)
{
    // The QColor may be held as HSV or CMYK, so it is brought to RGB before its components are
    // read.
    const QColor r = q.toRgb();
    return calibratedRGB(r.redF(), r.greenF(), r.blueF(), r.alphaF());
}

void Color::set() const
{
    // Without a current context neither colour is set.
    if (GraphicsContext* ctx = GraphicsContext::currentContextOrLog("Color::set")) {
        ctx->setFillColor(*this);
        ctx->setStrokeColor(*this);
    }
}

void Color::setFill() const
{
    if (GraphicsContext* ctx = GraphicsContext::currentContextOrLog("Color::setFill"))
        ctx->setFillColor(*this);
}

void Color::setStroke() const
{
    if (GraphicsContext* ctx = GraphicsContext::currentContextOrLog("Color::setStroke"))
        ctx->setStrokeColor(*this);
}

}  // namespace fw
