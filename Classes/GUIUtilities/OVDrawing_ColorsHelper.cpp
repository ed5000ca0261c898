/*
 * Converts colours to and from semicolon, hex and CSS texts, archived preferences, float
 * components and device colours, and generates sets of distinct colours. The text parsers answer
 * with no value when the text has the wrong shape, but in the semicolon and CSS forms a single
 * unreadable part just counts as 0. The text writers and the component reader convert to
 * calibrated RGB first, so colours of other spaces also yield red, green and blue.
 */
#include "Classes/GUIUtilities/OVDrawing_ColorsHelper.h"

#include "Platform/Archive/Archiver.h"
#include "Platform/Archive/Unarchiver.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"

#include <cmath>
#include <cstdlib>

using fw::Color;

Color OVDrawing_ColorsHelper::plattformColorWithRed(float red, float green, float blue, float alpha)
{
    return Color::calibratedRGB(red, green, blue, alpha);
}

Color OVDrawing_ColorsHelper::plattformColorBrightness(float brightness, float alpha)
{
    return Color::calibratedRGB(brightness, brightness, brightness, alpha);
}

Color OVDrawing_ColorsHelper::plattformColorWithHue(float hue, float saturation, float brightness, float alpha)
{
    return Color::calibratedHSB(hue, saturation, brightness, alpha);
}

Color OVDrawing_ColorsHelper::plattformColor(const Color& color, const Color& blendedWithColor, float withFraction)
{
    return color.blendedColorWithFraction(withFraction, blendedWithColor);
}

Color OVDrawing_ColorsHelper::plattformColor(const Color& color, float withAlpa)
{
    return color.colorWithAlphaComponent(withAlpa);
}

// Blanks around the number are ignored, and Qt reads it in the C locale, so the decimal sign is a
// point whatever the user's settings. An overflow can leave infinity in the output along with
// false, which is why callers set 0 themselves.
static bool readFloat(const QString& part, float* out)
{
    bool ok = false;
    *out = part.trimmed().toFloat(&ok);
    return ok;
}

std::optional<Color> OVDrawing_ColorsHelper::plattformColorFromString(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QStringList parts = text.split(QLatin1Char(';'));
    // Empty parts count: "1;0;0;" has four parts and its empty alpha reads as 0, while "1;0;0" has
    // three and keeps the preset alpha of 1.
    if (parts.size() != 3 && parts.size() != 4) {
        fw::logf("Error parsing Color: %@", text);
        return std::nullopt;
    }
    float c[4] = {0, 0, 0, 1};
    for (int i = 0; i < parts.size(); ++i) {
        // A part that is no number reads as 0, as the platform's float reading does.
        if (!readFloat(parts[i], &c[i]))
            c[i] = 0;
    }
    return Color::calibratedRGB(c[0], c[1], c[2], c[3]);
}

QString OVDrawing_ColorsHelper::stringFromPlattformColor(const Color& color)
{
    const Color c = color.colorUsingCalibratedRGB();
    // Alpha is written only below 1; the three-part text is read back as opaque, so nothing is
    // lost by leaving it out.
    if (c.alpha < 1)
        return fw::format("%f;%f;%f;%f", c.red, c.green, c.blue, c.alpha);
    return fw::format("%f;%f;%f", c.red, c.green, c.blue);
}

std::optional<Color> OVDrawing_ColorsHelper::plattformColorFromHexString(const QString& text)
{
    QString hex = text;
    hex.remove(QLatin1Char('#'));
    // Short form with one digit per channel: "f80" becomes "ff8800".
    if (hex.size() == 3) {
        QString doubled;
        for (QChar ch : hex)
            doubled += QString(2, ch);
        hex = doubled;
    }
    if (hex.size() != 6)
        return std::nullopt;
    bool ok = false;
    const uint v = hex.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    // For "ff8800" the shifts give 255, 136 and 0, thus 1, about 0.533 and 0.
    return Color::calibratedRGB(((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0, 1);
}

static int byteOf(double component)
{
    // Truncates instead of rounding: 0.5 gives 127.5 and so 127. Components from 0 to 1 give 0 to
    // 255; others are not limited here.
    return int(std::trunc(component * 255));
}

QString OVDrawing_ColorsHelper::hexStringFromPlattformColor(const Color& color)
{
    const Color c = color.colorUsingCalibratedRGB();
    return fw::format("#%.2X%.2X%.2X", byteOf(c.red), byteOf(c.green), byteOf(c.blue));
}

std::optional<Color> OVDrawing_ColorsHelper::plattformColorFromCSSRGBAString(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    QString body = text;
    body.remove(QStringLiteral("rgba("));
    body.remove(QLatin1Char(')'));
    const QStringList parts = body.split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    // The colour parts must be whole numbers on a scale of 255, the alpha a fraction:
    // "rgba(255,51,0,0.5)" gives 1, 0.2, 0 and 0.5. A part such as "12.5" fails toInt and becomes
    // 0.
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        rgb[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            rgb[i] = 0;
    }
    float a = 0;
    if (!readFloat(parts[3], &a))
        a = 0;
    return Color::calibratedRGB(rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0, a);
}

QString OVDrawing_ColorsHelper::CSSRGBAStringFromPlattformColor(const Color& color)
{
    const Color c = color.colorUsingCalibratedRGB();
    return fw::format("rgba(%d,%d,%d,%f)", byteOf(c.red), byteOf(c.green), byteOf(c.blue), c.alpha);
}

std::optional<Color> OVDrawing_ColorsHelper::plattformColorForNameFromPreferences(const QString& key)
{
    const fw::Value stored = fw::UserDefaults::standardUserDefaults().objectForKey(key);
    // A missing key or a plain value stops here; the check after unarchiving does the same for
    // data that holds something other than a colour.
    if (stored.type() != fw::Value::Type::Data)
        return std::nullopt;
    QString error;
    const fw::Value v = fw::Unarchiver::unarchiveObjectWithData(stored.toData(), &error);
    if (v.type() != fw::Value::Type::Color)
        return std::nullopt;
    return v.toColor().colorUsingCalibratedRGB();
}

void OVDrawing_ColorsHelper::setPlattformColor(const Color& color, const QString& forNameInPreferences)
{
    // The colour is archived without conversion; plattformColorForNameFromPreferences converts to
    // calibrated RGB when it reads.
    fw::UserDefaults::standardUserDefaults().setObject(fw::Archiver::archivedDataWithRootObject(fw::Value(color)),
                                                       forNameInPreferences);
}

void OVDrawing_ColorsHelper::setPlattformColorInCurrentContext(const Color& color)
{
    color.set();
}

bool OVDrawing_ColorsHelper::isPlattformColor(const fw::Value& object)
{
    return object.type() == fw::Value::Type::Color;
}

bool OVDrawing_ColorsHelper::getRGBAComponents(float rgba[4], const Color& fromPlattformColor)
{
    const Color c = fromPlattformColor.colorUsingCalibratedRGB();
    rgba[0] = float(c.red);
    rgba[1] = float(c.green);
    rgba[2] = float(c.blue);
    rgba[3] = float(c.alpha);
    return true;
}

Color OVDrawing_ColorsHelper::createCGColorRefWithRed(float red, float green, float blue, float alpha)
{
    return Color::deviceRGB(red, green, blue, alpha);
}

Color OVDrawing_ColorsHelper::createCGColorRefFromPlattformColor(const Color& color)
{
    // Whites stay single-channel. For the other spaces the red, green and blue numbers are carried
    // over unchanged and only labelled as device RGB.
    if (color.space != Color::Space::CalibratedWhite && color.space != Color::Space::DeviceWhite)
        return Color::deviceRGB(color.red, color.green, color.blue, color.alpha);
    return Color::deviceWhite(color.whiteComponent(), color.alpha);
}

std::vector<Color> OVDrawing_ColorsHelper::distinctPlattformColors(int count)
{
    std::vector<Color> colors;
    if (count <= 0)
        return colors;
    // Up to 100 colours fit in one pass, with hues 1/count apart. Larger counts use hue steps of
    // 0.01, thus 100 colours a pass, each pass darker: 250 gives three passes at brightness 1,
    // 0.833 and 0.667, the last stopping after 50.
    const int passes = count <= 100 ? 1 : count / 100 + 1;
    const float step = count <= 100 ? 1.0f / float(count) : 0.01f;
    for (int pass = 0; pass < passes && int(colors.size()) < count; ++pass) {
        const float brightness = 1.0f - 0.5f * float(pass) / float(passes);
        for (int i = 0; int(colors.size()) < count; ++i) {
            const float hue = step * float(i);
            // Hue 1 is the same red as hue 0, so going on would repeat colours within the pass.
            if (hue >= 1.0f)
                break;
            colors.push_back(Color::calibratedHSB(hue, 1, brightness, 1));
        }
    }
    return colors;
}

std::vector<Color> OVDrawing_ColorsHelper::generateRandomPlattformColors(int count)
{
    std::vector<Color> left = distinctPlattformColors(count);
    std::vector<Color> shuffled;
    shuffled.reserve(left.size());
    while (!left.empty()) {
        // Drawing from the colours still left and erasing the pick uses each one exactly once. The
        // generator is not seeded here, so the order repeats from run to run unless the program
        // calls srand.
        const size_t pick = size_t(std::rand()) % left.size();
        shuffled.push_back(left[pick]);
        left.erase(left.begin() + qsizetype(pick));
    }
    return shuffled;
}
