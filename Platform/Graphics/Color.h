#pragma once
// An RGBA colour value with components in 0..1.

#include <QtCore/QString>

class QColor;

namespace fw {

struct Color {
    // New spaces go at the end: stored colours keep their numbers.
    enum class Space : unsigned char { CalibratedRGB, DeviceRGB, CalibratedWhite, DeviceWhite };
    double red = 0, green = 0, blue = 0, alpha = 1;
    Space space = Space::CalibratedRGB;

    constexpr Color() = default;
    constexpr Color(double r, double g, double b, double a = 1, Space s = Space::CalibratedRGB)
        : red(r), green(g), blue(b), alpha(a), space(s) {}

    static constexpr Color calibratedRGB(double r, double g, double b, double a = 1) { return {r, g, b, a, Space::CalibratedRGB}; }
    static constexpr Color deviceRGB(double r, double g, double b, double a = 1) { return {r, g, b, a, Space::DeviceRGB}; }
    static constexpr Color calibratedWhite(double w, double a = 1) { return {w, w, w, a, Space::CalibratedWhite}; }
    static constexpr Color deviceWhite(double w, double a = 1) { return {w, w, w, a, Space::DeviceWhite}; }
    // Hue, saturation and brightness in 0..1.
    static Color calibratedHSB(double hue, double saturation, double brightness, double a = 1);
    static Color deviceHSB(double hue, double saturation, double brightness, double a = 1);

    // Named colours.
    static constexpr Color blackColor() { return calibratedWhite(0); }
    static constexpr Color whiteColor() { return calibratedWhite(1); }
    static constexpr Color clearColor() { return calibratedWhite(0, 0); }
    static constexpr Color grayColor() { return calibratedWhite(0.5); }
    static constexpr Color lightGrayColor() { return calibratedWhite(2.0 / 3.0); }
    static constexpr Color darkGrayColor() { return calibratedWhite(1.0 / 3.0); }
    static constexpr Color redColor() { return calibratedRGB(1, 0, 0); }
    static constexpr Color greenColor() { return calibratedRGB(0, 1, 0); }
    static constexpr Color blueColor() { return calibratedRGB(0, 0, 1); }
    static constexpr Color yellowColor() { return calibratedRGB(1, 1, 0); }
    static constexpr Color cyanColor() { return calibratedRGB(0, 1, 1); }
    static constexpr Color magentaColor() { return calibratedRGB(1, 0, 1); }
    static constexpr Color orangeColor() { return calibratedRGB(1, 0.5, 0); }
    static constexpr Color purpleColor() { return calibratedRGB(0.5, 0, 0.5); }
    static constexpr Color brownColor() { return calibratedRGB(0.6, 0.4, 0.2); }
    // System colours (fixed values: the look of selection on this desktop).
    static constexpr Color selectedControlColor() { return deviceRGB(0.643, 0.800, 1.0); }
    static constexpr Color selectedMenuItemColor() { return deviceRGB(0.220, 0.459, 0.843); }
    static constexpr Color alternateSelectedControlColor() { return deviceRGB(0.020, 0.322, 0.839); }
    static constexpr Color controlColor() { return calibratedWhite(0.91); }
    static constexpr Color controlTextColor() { return calibratedWhite(0); }
    static constexpr Color windowBackgroundColor() { return calibratedWhite(0.93); }
    static constexpr Color systemBlueColor() { return deviceRGB(0.0, 0.478, 1.0); }
    static constexpr Color systemGrayColor() { return deviceRGB(0.557, 0.557, 0.576); }
    static constexpr Color systemRedColor() { return deviceRGB(1.0, 0.231, 0.188); }
    static constexpr Color systemGreenColor() { return deviceRGB(0.204, 0.780, 0.349); }
    static constexpr Color systemYellowColor() { return deviceRGB(1.0, 0.800, 0.0); }
    static constexpr Color systemOrangeColor() { return deviceRGB(1.0, 0.584, 0.0); }

    // Components (white spaces answer their grey for red, green and blue).
    double redComponent() const { return red; }
    double greenComponent() const { return green; }
    double blueComponent() const { return blue; }
    double alphaComponent() const { return alpha; }
    // Grey of a white colour; luminance of an RGB one.
    double whiteComponent() const;
    double hueComponent() const;
    double saturationComponent() const;
    double brightnessComponent() const;
    bool isWhiteSpace() const { return space == Space::CalibratedWhite || space == Space::DeviceWhite; }

    Color colorWithAlphaComponent(double a) const;
    // The same components in another space (white spaces to RGB keep the grey; RGB to white takes the luminance).
    Color colorUsingCalibratedRGB() const;
    Color colorUsingDeviceRGB() const;
    Color colorUsingCalibratedWhite() const;
    // Mixes fraction (clamped to 0..1) of other into this colour, component by component in RGB, alpha too;
    // the result is in this colour's RGB space.
    Color blendedColorWithFraction(double fraction, const Color& other) const;

    // Makes this the fill and stroke colour (set), or one of them, of the current graphics context.
    void set() const;
    void setFill() const;
    void setStroke() const;

    bool operator==(const Color& o) const
    {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha && space == o.space;
    }
    bool operator!=(const Color& o) const { return !(*this == o); }

    QString description() const;
    QColor qcolor() const;  // components clamped to 0..1
    static Color fromQColor(const QColor& c);
};

}  // namespace fw
