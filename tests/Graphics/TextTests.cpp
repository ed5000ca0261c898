/*
 * Checks how text is measured, shortened, broken into lines and drawn. Widths depend on the system
 * font, so expected numbers are mostly taken from other measurements, as ratios or bounds, instead
 * of being written down. Drawing is judged by inkBox and inkInRow, which find the dark pixels of a
 * canvas and count rows from the top whichever way the context's y axis runs; one test goes
 * further and compares pixels with text drawn through QPainter.
 */
#include "GraphicsTestSupport.h"

#include "Platform/Graphics/AffineTransform.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/Painting.h"
#include "Platform/Graphics/StringDrawing.h"

#include <QtCore/QRect>
#include <QtGui/QPainter>
#include <gtest/gtest.h>

using namespace fw;
using namespace gfxtest;

namespace {

// Black text suits inkBox, which takes a pixel for ink when its red is below 0.5. Tests that want
// the glyphs themselves to vanish set the foreground to white afterwards.
TextAttributes attrs(double size, bool bold = false)
{
    return TextAttributes::withFont(bold ? Font::boldSystemFontOfSize(size) : Font::systemFontOfSize(size),
                                    Color::blackColor());
}

double width(const QString& s, const TextAttributes& a) { return StringDrawing::widthWithAttributes(s, a); }

// Bitmap box of the pixels darker than mid grey.
QRect inkBox(const Image& img)
{
    // Starts as a null rectangle, which united ignores, so the first dark pixel sets the box and a
    // canvas without ink returns an empty one. QRect's right and bottom are inclusive: ink in
    // columns 10 to 12 gives left 10, right 12 and width 3.
    QRect box;
    for (int y = 0; y < img.pixelsHigh(); ++y)
        for (int x = 0; x < img.pixelsWide(); ++x)
            if (img.colorAtPixel(x, y).red < 0.5)
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

int inkInRow(const Image& img, int y)
{
    int n = 0;
    for (int x = 0; x < img.pixelsWide(); ++x)
        n += img.colorAtPixel(x, y).red < 0.5;
    return n;
}

}  // namespace

TEST(Text, WidthsScaleWithTextSizeAndWeight)
{
    const TextAttributes a = attrs(12);
    EXPECT_LT(width(QStringLiteral("iiii"), a), width(QStringLiteral("WWWW"), a));
    EXPECT_NEAR(width(QStringLiteral("abcabc"), a), 2 * width(QStringLiteral("abc"), a), 1.0);
    EXPECT_NEAR(width(QStringLiteral("Kitchen"), attrs(24)), 2 * width(QStringLiteral("Kitchen"), a),
                0.06 * width(QStringLiteral("Kitchen"), attrs(24)));
    EXPECT_GE(width(QStringLiteral("Kitchen"), attrs(12, true)), width(QStringLiteral("Kitchen"), a));
    EXPECT_EQ(StringDrawing::sizeWithAttributes(QString(), a), Size());
    const Size one = StringDrawing::sizeWithAttributes(QStringLiteral("Hall"), a);
    const Size two = StringDrawing::sizeWithAttributes(QStringLiteral("Hall\nBath"), a);
    EXPECT_NEAR(two.height, 2 * one.height, 1e-9);
    auto f = Font::systemFontOfSize(12);
    EXPECT_GT(f->ascender(), 0);
    EXPECT_LT(f->descender(), 0);
    EXPECT_NEAR(f->defaultLineHeight(), one.height, 1.0);
    EXPECT_EQ(Font::boldSystemFontOfSize(11)->fontName(), f->familyName() + QStringLiteral("-Bold"));
    // An unknown family gives a null font here, while the call below falls back to another font
    // and still honours the Bold ending of the name.
    EXPECT_FALSE(Font::fontWithName(QStringLiteral("No Such Family Anywhere"), 12));
    EXPECT_TRUE(Font::fontWithNameOrSystemFont(QStringLiteral("No Such Family-Bold"), 12)->isBold());
}

TEST(Text, CharacterOffsetsRunAlongTheLine)
{
    const TextAttributes a = attrs(12);
    const QString text = QStringLiteral("Wall iW");
    const auto offsets = StringDrawing::characterOffsets(text, a);
    // One offset for the start of each character plus one for the end of the line: 7 characters
    // give 8 offsets, and offsets[i + 1] - offsets[i] is the width of character i. In this text
    // the letter i is character 5.
    ASSERT_EQ(offsets.size(), size_t(text.size()) + 1);
    EXPECT_EQ(offsets.front(), 0);
    for (size_t i = 1; i < offsets.size(); ++i)
        EXPECT_GT(offsets[i], offsets[i - 1]);
    EXPECT_NEAR(offsets.back(), width(text, a), 1.0);
    EXPECT_GT(offsets[1] - offsets[0], offsets[6] - offsets[5]);  // "W" is wider than "i"
}

TEST(Text, TruncationInTheMiddleAndAtTheEnds)
{
    const TextAttributes a = attrs(12);
    const QString text = QStringLiteral("The quick brown fox jumps over the lazy dog");
    const double full = width(text, a);
    EXPECT_EQ(StringDrawing::truncatedString(text, full + 1, a, LineBreakMode::ByTruncatingMiddle), text);
    const QString ellipsis(QChar(0x2026));
    struct Case {
        LineBreakMode mode;
        bool startKept, endKept;
    } cases[] = {
        {LineBreakMode::ByTruncatingMiddle, true, true},
        {LineBreakMode::ByTruncatingTail, true, false},
        {LineBreakMode::ByTruncatingHead, false, true},
    };
    for (const Case& c : cases) {
        const QString t = StringDrawing::truncatedString(text, full / 2, a, c.mode);
        EXPECT_TRUE(t.contains(ellipsis)) << t.toStdString();
        EXPECT_LE(width(t, a), full / 2 + 0.01) << t.toStdString();
        // The lower bound rules out a result that fits only because far too much was cut, such as
        // a lone ellipsis.
        EXPECT_GT(width(t, a), full / 3) << t.toStdString();
        EXPECT_EQ(t.startsWith(QStringLiteral("The")), c.startKept) << t.toStdString();
        EXPECT_EQ(t.endsWith(QStringLiteral("dog")), c.endKept) << t.toStdString();
    }
    // At width 0 not even the ellipsis fits. At width 2 a lone ellipsis is accepted too, but no
    // letter of the text.
    EXPECT_TRUE(StringDrawing::truncatedString(text, 0, a, LineBreakMode::ByTruncatingTail).isEmpty());
    const QString tiny = StringDrawing::truncatedString(text, 2, a, LineBreakMode::ByTruncatingMiddle);
    EXPECT_TRUE(tiny.isEmpty() || tiny == ellipsis);
}

TEST(Text, LinesBreakAtWordsWithinTheWidth)
{
    const TextAttributes a = attrs(12);
    const QString text = QStringLiteral("Living room with a very long name indeed");
    const double w = width(QStringLiteral("Living room with"), a) + 1;
    const auto lines = StringDrawing::linesForWidth(text, w, a);
    ASSERT_GE(lines.size(), 2u);
    QString joined;
    for (const QString& l : lines) {
        // A line keeps the space it was broken at, which may stand out beyond the width, so only
        // the trimmed line is measured. The joined lines must give back the text with no space
        // lost.
        EXPECT_LE(width(l.trimmed(), a), w) << l.toStdString();
        joined += l;
    }
    EXPECT_EQ(joined, text);
    EXPECT_EQ(lines.front().trimmed(), QStringLiteral("Living room with"));
    // A word longer than the line breaks between characters.
    const auto broken = StringDrawing::linesForWidth(QStringLiteral("Supercalifragilistic"), 30, a);
    EXPECT_GE(broken.size(), 2u);
    // The height of 0 sets no limit: the result is as tall as all the lines together, for instance
    // three line heights for three lines.
    const Rect r = StringDrawing::boundingRectWithSize(text, Size(w, 0), StringDrawingUsesLineFragmentOrigin, a);
    EXPECT_NEAR(r.size.height, lines.size() * StringDrawing::sizeWithAttributes(QStringLiteral("x"), a).height, 1e-6);
    EXPECT_LE(r.size.width, w);
}

TEST(Text, DrawnTextStandsUprightInBothKindsOfContext)
{
    const TextAttributes a = attrs(30);
    const Size s = StringDrawing::sizeWithAttributes(QStringLiteral("T"), a);
    for (bool flipped : {false, true}) {
        auto img = canvas(80, 80, [&] { StringDrawing::drawAtPoint(QStringLiteral("T"), Point(10, 10), a); }, flipped);
        // A T drawn upside down would have its wide bar at the bottom, so comparing the ink near
        // both ends of the box tells the two apart.
        const QRect box = inkBox(*img);
        ASSERT_FALSE(box.isEmpty()) << flipped;
        // The T's bar is at the top of the bitmap in both.
        EXPECT_GT(inkInRow(*img, box.top() + 1), 2 * inkInRow(*img, box.bottom() - 1)) << flipped;
        EXPECT_GE(box.left(), 10);
        EXPECT_LE(box.right(), 10 + s.width + 1);
        // The line box: from the point down in flipped contexts, up in y-up ones.
        const int boxTop = flipped ? 10 : int(80 - 10 - s.height), boxBottom = flipped ? int(10 + s.height) : 70;
        // A line height of 36, say, gives rows 10 to 46 in the flipped context and 34 to 70 in the
        // other, as 80 - 10 - 36 is 34. One pixel of slack covers rounding and soft edges.
        EXPECT_GE(box.top(), boxTop - 1) << flipped;
        EXPECT_LE(box.bottom(), boxBottom + 1) << flipped;
    }
}

TEST(Text, ShadowAttributeCastsAShadowOfTheGlyphs)
{
    TextAttributes a = attrs(30);
    a.foregroundColor = Color::whiteColor();  // invisible on white: only the shadow shows
    // Without blur the shadow has the shape of the glyph, so its box can be compared edge by edge
    // with that of the same letter drawn in black at the same point.
    a.shadow = Shadow::shadowWithOffset(Size(5, -5), 0, Color::blackColor());
    auto img = canvas(80, 80, [&] { StringDrawing::drawAtPoint(QStringLiteral("H"), Point(10, 10), a); });
    const QRect shadow = inkBox(*img);
    ASSERT_FALSE(shadow.isEmpty());
    TextAttributes plain = attrs(30);
    const QRect ink = inkBox(*canvas(80, 80, [&] { StringDrawing::drawAtPoint(QStringLiteral("H"), Point(10, 10), plain); }));
    EXPECT_NEAR(shadow.left() - ink.left(), 5, 1);
    EXPECT_NEAR(shadow.top() - ink.top(), 5, 1);  // down on the bitmap: offsets are y up
}

TEST(Text, DrawInRectWrapsAndClips)
{
    TextAttributes a = attrs(14);
    auto img = canvas(120, 120, [&] {
        StringDrawing::drawInRect(QStringLiteral("Bedroom Bedroom Bedroom Bedroom Bedroom Bedroom Bedroom"),
                                  Rect(10, 40, 80, 50), a);
    });
    const QRect box = inkBox(*img);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_GE(box.left(), 10);
    EXPECT_LE(box.right(), 90);
    // The rectangle reaches from y = 40 to y = 90 counted upwards, which is rows 30 to 80 on a
    // bitmap 120 high.
    EXPECT_GE(box.top(), 120 - 90);
    EXPECT_LE(box.bottom(), 120 - 40);
    EXPECT_GT(box.height(), 25);  // more than one line

    auto style = ParagraphStyle::defaultParagraphStyle();
    style->alignment = TextAlignment::Right;
    a.paragraphStyle = style;
    auto right = canvas(120, 40, [&] { StringDrawing::drawInRect(QStringLiteral("Hall"), Rect(0, 0, 120, 40), a); });
    EXPECT_GT(inkBox(*right).right(), 110);
    // Being right aligned, the word lies wholly in the right half; centred text would start left
    // of column 60.
    EXPECT_GT(inkBox(*right).left(), 60);
}

TEST(Text, AttributedRunsShareOneLine)
{
    auto s = AttributedString::attributedStringWithString(QStringLiteral("Area "), attrs(12));
    s->appendString(QStringLiteral("12 m²"), attrs(12, true));
    EXPECT_EQ(s->string(), QStringLiteral("Area 12 m²"));
    EXPECT_NEAR(s->size().width, width(QStringLiteral("Area "), attrs(12)) + width(QStringLiteral("12 m²"), attrs(12, true)),
                1e-9);
    auto img = canvas(150, 30, [&] { s->drawAtPoint(Point(5, 5)); });
    const QRect box = inkBox(*img);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_GT(box.width(), s->size().width * 0.8);
}

// Fonts and widths are kept per font description: a font of another size, weight or stretch must never take the width measured in the one before, and a new font object of the same
// description measures as the font itself does.
TEST(Text, EachFontDescriptionIsMeasuredInItsOwnFont)
{
    const QString text = QStringLiteral("Living room 24.5 m²");
    TextAttributes wide = attrs(12);
    // The expansion is the natural logarithm of the stretch: log(1.5), about 0.405, makes the
    // glyphs 1.5 times as wide.
    wide.expansion = std::log(1.5);
    struct Case {
        const char* name;
        TextAttributes a;
    };
    // The last case repeats the first with attributes built afresh, after three other descriptions
    // have been measured in between. A width kept under too coarse a key would show up as a
    // difference between the two.
    const std::vector<Case> cases = {{"12", attrs(12)}, {"24", attrs(24)},      {"bold", attrs(12, true)},
                                     {"wide", wide},    {"12 again", attrs(12)}};
    std::vector<double> first;
    for (const Case& c : cases)
        first.push_back(width(text, c.a));
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(width(text, cases[i].a), first[i]) << cases[i].name;  // measured again, the same
    const double plain = first[0];
    EXPECT_EQ(first[4], plain);
    EXPECT_DOUBLE_EQ(plain, Font::systemFontOfSize(12)->widthOfString(text));
    EXPECT_NEAR(first[1], 2 * plain, 0.1 * plain);
    EXPECT_GT(first[2], plain);
    EXPECT_GT(first[3], 1.2 * plain);
    // A line's height follows its own font too.
    EXPECT_NEAR(StringDrawing::sizeWithAttributes(text, attrs(24)).height,
                2 * StringDrawing::sizeWithAttributes(text, attrs(12)).height, 2);
}

// What drawAtPoint puts down is what Qt draws of the font for the device at the line's baseline:
// the fonts and shaped lines kept between calls and the box left unmeasured change no pixel, cold
// or warm, at fractional origins, turned and scaled, in either script direction and with a tab.
TEST(Text, DrawnTextIsQtsOwnDrawingOfTheFont)
{
    const struct {
        const char* name;
        double angle, scale;
    } frames[] = {{"plain", 0, 1}, {"turned", 33, 1}, {"half size, turned back", -71, 0.5}};
    const QString texts[] = {QStringLiteral("Bedroom 3"), QStringLiteral("3.57 m\u00B2"),
                             QStringLiteral("\u05D7\u05D3\u05E8 12"), QStringLiteral("a\tb")};
    for (double size : {9.0, 17.0}) {
        Ref<Font> font = Font::systemFontOfSize(size);
        const TextAttributes a = TextAttributes::withFont(font, Color::blackColor());
        const double ascent = font->ascender();
        for (const auto& f : frames)
            for (const QString& text : texts) {
                // Moves the origin to the middle of the canvas, turns and scales there, then
                // shifts back so that the text lies around the middle. In the plain frame its
                // corner lands on 80 - 40.25 + 7.3 = 47.05 and 60 - 10.4 + 6.15 = 55.75, off the
                // pixel grid.
                const auto frame = [&] {
                    AffineTransform t = AffineTransform::translation(80, 60);
                    t.rotateByDegrees(f.angle);
                    t.scaleBy(f.scale);
                    t.translateXBy(-40.25, -10.4);
                    t.concat();
                };
                auto reference = canvas(
                    160, 120,
                    [&] {
                        frame();
                        GraphicsContext::currentContext()->paint([&](QPainter& p) {
                            // QPainter places text by its baseline, whereas drawAtPoint takes the
                            // top of the line in a flipped context, so the reference goes down by
                            // the ascent to meet it. The frame set before applies to this painter
                            // as well.
                            p.translate(7.3, 6.15);
                            p.setFont(qfontForDevice(*font, p.device()));
                            p.setPen(QColor(Qt::black));
                            p.drawText(QPointF(0, ascent), text);
                        });
                    },
                    true);
                for (int pass = 0; pass < 2; ++pass) {
                    auto drawn = canvas(
                        160, 120,
                        [&] {
                            frame();
                            StringDrawing::drawAtPoint(text, Point(7.3, 6.15), a);
                        },
                        true);
                    // Two blank canvases would match pixel for pixel, so the drawing must first be
                    // seen to hold ink.
                    ASSERT_FALSE(inkBox(*drawn).isEmpty());
                    int differing = 0;
                    for (int y = 0; y < drawn->pixelsHigh(); ++y)
                        for (int x = 0; x < drawn->pixelsWide(); ++x)
                            differing += !(drawn->colorAtPixel(x, y) == reference->colorAtPixel(x, y));
                    EXPECT_EQ(differing, 0) << size << " " << f.name << " " << text.toStdString() << " pass " << pass;
                }
            }
    }
}

// A background needs the lines' widths even with no shadow to draw.
TEST(Text, BackgroundSpansTheLongestLine)
{
    TextAttributes a = attrs(14);
    // White glyphs on a black ground only make holes, so inkBox finds the outline of the
    // background. It must be as wide as the longer second line and as tall as both.
    a.foregroundColor = Color::whiteColor();
    a.backgroundColor = Color::blackColor();
    const QString text = QStringLiteral("Hall\nStorage room");
    const Size s = StringDrawing::sizeWithAttributes(text, a);
    auto img = canvas(200, 80, [&] { StringDrawing::drawAtPoint(text, Point(10, 10), a); }, true);
    const QRect box = inkBox(*img);
    EXPECT_EQ(box.left(), 10);
    EXPECT_NEAR(box.width(), s.width, 1.5);
    EXPECT_NEAR(box.height(), s.height, 1.5);
}

// A text longer than can be drawn is measured as far as it is drawn: every measure of a name of
// megabytes equals that of its drawn part, a pair of surrogates at the cut stays whole, and a
// text within the bound is measured whole.
TEST(Text, ATextIsMeasuredOnlyAsFarAsItCanBeDrawn)
{
    const TextAttributes a = attrs(12);
    const qsizetype limit = StringDrawing::MaxDrawnLength;
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two UTF-16 units
    struct Case {
        const char* what;
        QString text;
        qsizetype drawn;
    };
    // In the third case the pair starts at the last unit within the limit; cutting at the limit
    // would leave half a character, so the part is one unit shorter. In the last case each line
    // takes 41 units with its newline: a limit of 4100 would give 200 lines and 8200 units, twice
    // the limit.
    const std::vector<Case> cases = {
        {"within the bound", QString(limit, QChar('m')), limit},
        {"a name of ten megabytes", QString(10 * 1024 * 1024, QChar('m')), limit},
        {"a pair of surrogates across the cut", QString(limit - 1, QChar('m')) + face + QString(100, QChar('i')), limit - 1},
        {"lines past the bound", (QString(40, QChar('w')) + "\n").repeated(2 * limit / 41), limit},
    };
    for (const Case& c : cases) {
        const QString drawn = StringDrawing::drawnPart(c.text);
        ASSERT_EQ(drawn.size(), c.drawn) << c.what;
        EXPECT_TRUE(c.text.startsWith(drawn)) << c.what;
        EXPECT_EQ(StringDrawing::sizeWithAttributes(c.text, a), StringDrawing::sizeWithAttributes(drawn, a)) << c.what;
        EXPECT_DOUBLE_EQ(a.font->widthOfString(c.text), a.font->widthOfString(drawn)) << c.what;
        EXPECT_EQ(StringDrawing::boundingRectWithSize(c.text, Size(300, 0), StringDrawingUsesLineFragmentOrigin, a),
                  StringDrawing::boundingRectWithSize(drawn, Size(300, 0), StringDrawingUsesLineFragmentOrigin, a))
            << c.what;
        EXPECT_EQ(StringDrawing::truncatedString(c.text, 200, a, LineBreakMode::ByTruncatingTail),
                  StringDrawing::truncatedString(drawn, 200, a, LineBreakMode::ByTruncatingTail))
            << c.what;
    }
    // Every position of a cut text has an offset; those past the cut stand at its end.
    const QString longer = QString(limit + 50, QChar('m'));
    // A text of limit + 50 units has limit + 51 offsets. The one at index limit is the end of the
    // last drawn character, and the final entry must equal it.
    const std::vector<double> offsets = StringDrawing::characterOffsets(longer, a);
    ASSERT_EQ(offsets.size(), size_t(longer.size()) + 1);
    EXPECT_GT(offsets[size_t(limit)], offsets[1]);
    EXPECT_EQ(offsets.back(), offsets[size_t(limit)]);
    EXPECT_GT(width(QString(limit, QChar('m')), a), width(QString(limit / 2, QChar('m')), a));  // not cut short of it
}
