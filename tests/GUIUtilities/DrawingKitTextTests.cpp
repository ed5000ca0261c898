// The drawing kit's colours, fonts and strings: text forms, distinct colours, colours in the defaults,
// the attribute cache and laid-out heights.
#include "Classes/GUIUtilities/OVDrawing_ColorsHelper.h"
#include "Classes/GUIUtilities/OVDrawing_FontsHelper.h"
#include "Classes/GUIUtilities/OVDrawing_StringDrawingHelper.h"

#include "Platform/Core/Log.h"

#include <gtest/gtest.h>
#include <cmath>
#include <set>

using Colors = OVDrawing_ColorsHelper;
using fw::Color;

// The tolerance of 1e-3 absorbs rounded expectations such as 0.533 for 136 / 255, yet is finer
// than one colour step of 1 / 255 = 0.0039. The ASSERT leaves only this helper, so an empty
// optional is never read while the calling test goes on.
static void expectRGBA(const std::optional<Color>& c, double r, double g, double b, double a)
{
    ASSERT_TRUE(c.has_value());
    EXPECT_NEAR(c->red, r, 1e-3);
    EXPECT_NEAR(c->green, g, 1e-3);
    EXPECT_NEAR(c->blue, b, 1e-3);
    EXPECT_NEAR(c->alpha, a, 1e-6);
}

TEST(DrawingKitColors, ComponentTextFormWritesAlphaOnlyWhenTranslucentAndRoundTrips)
{
    EXPECT_EQ(Colors::stringFromPlattformColor(Color::calibratedRGB(1, 0, 0)), QStringLiteral("1.000000;0.000000;0.000000"));
    EXPECT_EQ(Colors::stringFromPlattformColor(Color::calibratedRGB(1, 0, 0, 0.5)),
              QStringLiteral("1.000000;0.000000;0.000000;0.500000"));
    // A grey is written as three equal components, so the text does not tell that it was a
    // white-based colour.
    EXPECT_EQ(Colors::stringFromPlattformColor(Color::calibratedWhite(0.25)), QStringLiteral("0.250000;0.250000;0.250000"));
    for (const Color& c : {Color::calibratedRGB(0.1, 0.2, 0.3), Color::calibratedRGB(0.9, 0.5, 0, 0.25)})
        expectRGBA(Colors::plattformColorFromString(Colors::stringFromPlattformColor(c)), c.red, c.green, c.blue, c.alpha);
    // Fewer decimals are accepted when reading, and a missing fourth part means alpha 1.
    expectRGBA(Colors::plattformColorFromString(QStringLiteral("1;0.5;0")), 1, 0.5, 0, 1);

    fw::LogCapture log;
    // Only three or four parts make a colour. Two and five parts are each refused with a message.
    EXPECT_FALSE(Colors::plattformColorFromString(QStringLiteral("1;0.5")));
    EXPECT_FALSE(Colors::plattformColorFromString(QStringLiteral("1;0;0;0.5;9")));
    EXPECT_EQ(log.count("Error parsing Color: "), 2);
    EXPECT_FALSE(Colors::plattformColorFromString(QString()));
    EXPECT_EQ(log.count("Error parsing Color: "), 2);  // empty text: nil without a log
}

TEST(DrawingKitColors, HexAndCSSForms)
{
    // Each short digit is doubled: F80 reads as FF8800, and 0x88 / 255 = 0.533.
    expectRGBA(Colors::plattformColorFromHexString(QStringLiteral("#F80")), 1, 0.533, 0, 1);
    // Five digits fit neither the short nor the long form, and G is no hex digit. Repeated leading
    // # signs, however, are accepted.
    EXPECT_FALSE(Colors::plattformColorFromHexString(QStringLiteral("F8000")));
    EXPECT_FALSE(Colors::plattformColorFromHexString(QStringLiteral("#GG0000")));
    expectRGBA(Colors::plattformColorFromHexString(QStringLiteral("##ff8800")), 1, 0x88 / 255.0, 0, 1);
    // Components are truncated: 0.5 * 255 = 127.5 becomes 127, which is 7F. Rounding would give
    // 80.
    EXPECT_EQ(Colors::hexStringFromPlattformColor(Color::calibratedWhite(0.5)), QStringLiteral("#7F7F7F"));
    const Color orange = Color::calibratedRGB(1, 0x88 / 255.0, 0);
    // Losing one step to truncation on the way out would change green by 0.0039 and fail here, so
    // 0x88 has to survive exactly.
    expectRGBA(Colors::plattformColorFromHexString(Colors::hexStringFromPlattformColor(orange)), 1, 0x88 / 255.0, 0, 1);

    // The colour parts run from 0 to 255 but alpha from 0 to 1, so 128 becomes 0.502 while 0.5
    // stays as it is.
    expectRGBA(Colors::plattformColorFromCSSRGBAString(QStringLiteral("rgba(255,128,0,0.5)")), 1, 0.502, 0, 0.5);
    EXPECT_FALSE(Colors::plattformColorFromCSSRGBAString(QStringLiteral("rgb(1,2,3)")));
    EXPECT_FALSE(Colors::plattformColorFromCSSRGBAString(QString()));
    // The CSS form truncates too, 127.5 to 127, and writes alpha with six decimals.
    EXPECT_EQ(Colors::CSSRGBAStringFromPlattformColor(Color::calibratedRGB(1, 0.5, 0, 0.25)),
              QStringLiteral("rgba(255,127,0,0.250000)"));
    expectRGBA(Colors::plattformColorFromCSSRGBAString(Colors::CSSRGBAStringFromPlattformColor(orange)), 1, 0x88 / 255.0, 0, 1);
}

TEST(DrawingKitColors, DistinctColoursSpreadHuesOverPassesAndAreShuffled)
{
    const auto three = Colors::distinctPlattformColors(3);
    ASSERT_EQ(three.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Three colours divide the hue circle evenly, at 0, 1/3 and 2/3, all at full brightness.
        EXPECT_NEAR(three[size_t(i)].hueComponent(), i / 3.0, 1e-5);
        EXPECT_NEAR(three[size_t(i)].brightnessComponent(), 1, 1e-6);
    }
    const auto many = Colors::distinctPlattformColors(250);
    ASSERT_EQ(many.size(), 250u);
    std::map<int, int> perBrightness;
    // Brightness is rounded to thousandths to give whole-number keys; raw doubles could split one
    // pass into several groups.
    for (const Color& c : many)
        ++perBrightness[int(std::lround(c.brightnessComponent() * 1000))];
    // A pass holds at most 100 hues and each further pass is darker, so 250 colours split into
    // 100, 100 and 50.
    EXPECT_EQ(perBrightness, (std::map<int, int>{{1000, 100}, {833, 100}, {667, 50}}));

    // A fixed seed makes a shuffle that draws on rand() repeatable. That matters for the last
    // check, because a random order may well leave the first colour in place.
    std::srand(7);
    const auto shuffled = Colors::generateRandomPlattformColors(250);
    ASSERT_EQ(shuffled.size(), 250u);
    // std::set needs an ordering, which the tuple of components supplies.
    auto key = [](const Color& c) { return std::make_tuple(c.red, c.green, c.blue); };
    std::set<std::tuple<double, double, double>> a, b;
    for (size_t i = 0; i < 250; ++i) {
        a.insert(key(many[i]));
        b.insert(key(shuffled[i]));
    }
    // Equal sets show that shuffling adds and loses no colour; only the order may differ.
    EXPECT_EQ(a, b);
    EXPECT_NE(key(many[0]), key(shuffled[0]));
}

TEST(DrawingKitColors, ColoursKeptInTheDefaultsAndDrawingLibraryColours)
{
    Colors::setPlattformColor(Color::deviceRGB(0.2, 0.4, 0.6, 0.8), QStringLiteral("kitTestColor"));
    expectRGBA(Colors::plattformColorForNameFromPreferences(QStringLiteral("kitTestColor")), 0.2, 0.4, 0.6, 0.8);
    EXPECT_FALSE(Colors::plattformColorForNameFromPreferences(QStringLiteral("kitNoSuchColor")));

    // A grey keeps a white-based space and only moves from calibrated to device. RGB components
    // are carried over unchanged.
    EXPECT_EQ(Colors::createCGColorRefFromPlattformColor(Color::calibratedWhite(0.3, 0.5)).space, Color::Space::DeviceWhite);
    EXPECT_EQ(Colors::createCGColorRefFromPlattformColor(Color::calibratedRGB(0.1, 0.2, 0.3)),
              Color::deviceRGB(0.1, 0.2, 0.3));
    float rgba[4];
    // A grey still fills the array as RGBA, with alpha in the last place.
    EXPECT_TRUE(Colors::getRGBAComponents(rgba, Color::calibratedWhite(0.5, 0.25)));
    EXPECT_FLOAT_EQ(rgba[0], 0.5f);
    EXPECT_FLOAT_EQ(rgba[3], 0.25f);
    // The type of the value decides, so text that names a colour does not count as one.
    EXPECT_TRUE(Colors::isPlattformColor(fw::Value(Color::redColor())));
    EXPECT_FALSE(Colors::isPlattformColor(fw::Value(QStringLiteral("red"))));
}

TEST(DrawingKitFonts, TextFormRoundTripsAndRefusesOtherPartCounts)
{
    auto font = OVDrawing_FontsHelper::defaultPlattformFontOfSize(12);
    const QString text = OVDrawing_FontsHelper::stringFromPlattformFont(*font);
    // The form is name;size with six decimals. Style has no part of its own.
    EXPECT_EQ(text, font->fontName() + QStringLiteral(";12.000000"));
    auto back = OVDrawing_FontsHelper::plattformFontFromString(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->fontName(), font->fontName());
    EXPECT_EQ(back->pointSize(), 12);
    auto bold = OVDrawing_FontsHelper::convertPlattformFontToBold(*font);
    // With only a name and a size in the text, boldness has to come back through the font's name.
    auto boldBack = OVDrawing_FontsHelper::plattformFontFromString(OVDrawing_FontsHelper::stringFromPlattformFont(*bold));
    ASSERT_TRUE(boldBack);
    EXPECT_TRUE(boldBack->isBold());
    EXPECT_EQ(OVDrawing_FontsHelper::boldSystemFontName(), OVDrawing_FontsHelper::defaultBoldPlattformFontOfSize(10)->fontName());
    // Exactly two parts are accepted, so both a third part and a bare name are refused.
    EXPECT_FALSE(OVDrawing_FontsHelper::plattformFontFromString(font->fontName() + QStringLiteral(";12;bold")));
    EXPECT_FALSE(OVDrawing_FontsHelper::plattformFontFromString(font->fontName()));
    // An unknown family gives null; no substitute font is returned.
    EXPECT_FALSE(OVDrawing_FontsHelper::plattformFontFromString(QStringLiteral("No Such Font Family;12")));
    EXPECT_EQ(OVDrawing_FontsHelper::sizeOfPlattformFont(*OVDrawing_FontsHelper::convertPlattformFont(*font, 20)), 20);
}

TEST(DrawingKitStrings, AttributeSetsAreSharedPerCombinationAndBounded)
{
    // The cache is shared by the whole process, and sets left by other tests would upset the
    // counts below.
    OVDrawing_StringDrawingHelper::forgetAttributeSets();
    auto font = fw::Font::systemFontOfSize(12);
    const auto& a = OVDrawing_StringDrawingHelper::attributeSet(font, Color::redColor(), 1, 4, 0);
    // The font is requested afresh here, yet the same set must come back. The addresses are
    // compared to show that it is shared and not merely equal.
    const auto& b = OVDrawing_StringDrawingHelper::attributeSet(fw::Font::systemFontOfSize(12), Color::redColor(), 1, 4, 0);
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(OVDrawing_StringDrawingHelper::attributeSetCount(), 1);
    // The plain numbers 1 and 4 stand for centred text and truncation at the tail. The last
    // argument limits the line height, as the set made with 14 shows.
    EXPECT_EQ(a.paragraphStyle->alignment, fw::TextAlignment::Center);
    EXPECT_EQ(a.paragraphStyle->lineBreakMode, fw::LineBreakMode::ByTruncatingTail);
    const auto& c = OVDrawing_StringDrawingHelper::attributeSet(font, Color::redColor(), 1, 4, 14);
    EXPECT_NE(&a, &c);
    EXPECT_EQ(c.paragraphStyle->maximumLineHeight, 14);
    // Fonts and colours that differ never share a set, however they hash.
    OVDrawing_StringDrawingHelper::attributeSet(fw::Font::systemFontOfSize(13), Color::redColor(), 1, 4, 0);
    OVDrawing_StringDrawingHelper::attributeSet(font, Color::blueColor(), 1, 4, 0);
    OVDrawing_StringDrawingHelper::attributeSet(font, std::nullopt, 1, 4, 0);
    // Five combinations so far: 12 point red, the same with height 14, 13 point red, 12 point
    // blue, and 12 point without a colour. No colour is a key of its own.
    EXPECT_EQ(OVDrawing_StringDrawingHelper::attributeSetCount(), 5);
    // Each pass uses a new line height from 1 to 600, so every request is a new combination and
    // the cache has to hold to its limit.
    for (int i = 0; i < 600; ++i)
        OVDrawing_StringDrawingHelper::attributeSet(font, std::nullopt, 0, 0, float(i + 1));
    EXPECT_LE(OVDrawing_StringDrawingHelper::attributeSetCount(), OVDrawing_StringDrawingHelper::maximumAttributeSets());
}

TEST(DrawingKitStrings, StackedLinesAreTwoPointsApart)
{
    // Three heights of 10 and two gaps of 2 make 34. Gaps lie only between lines, so none is added
    // after the last, and no lines at all give 0.
    EXPECT_EQ(OVDrawing_StringDrawingHelper::heightOfLineBounds({fw::Rect(0, 0, 50, 10), fw::Rect(0, 0, 40, 10),
                                                                 fw::Rect(0, 0, 30, 10)}),
              34);
    EXPECT_EQ(OVDrawing_StringDrawingHelper::heightOfLineBounds({}), 0);
    auto text = fw::AttributedString::attributedStringWithString(
        QStringLiteral("one two three four five six seven"), fw::TextAttributes::withFont(fw::Font::systemFontOfSize(12)));
    const auto lines = OVDrawing_StringDrawingHelper::createArrayWithCTLinesFromTypesetter(*text, 60);
    ASSERT_GT(lines.size(), 2u);
    for (const auto& l : lines)
        EXPECT_EQ(l.characterOffsets.size(), size_t(l.text.size() + 1));
    // At a width of 10000 the text stays on one line, which serves as the measure for the wrapped
    // height below.
    const int oneLine = OVDrawing_StringDrawingHelper::heightOfAttributedString(*text, 10000, nullptr);
    EXPECT_GT(OVDrawing_StringDrawingHelper::heightOfAttributedString(*text, 60, nullptr), oneLine * 2);
    // Empty text measures zero in both directions, not one line's height.
    EXPECT_EQ(OVDrawing_StringDrawingHelper::sizeOfString(QString(), fw::Font::systemFontOfSize(12)), fw::Size());
    const fw::Size one = OVDrawing_StringDrawingHelper::sizeOfString(QStringLiteral("Wall"), fw::Font::systemFontOfSize(12));
    // Real widths depend on the system font of the machine, so the checks ask only that the text
    // has some width and that it grows with the size.
    EXPECT_GT(one.width, 0);
    EXPECT_GT(OVDrawing_StringDrawingHelper::sizeOfString(QStringLiteral("Wall"), fw::Font::systemFontOfSize(24)).width,
              one.width);
}
