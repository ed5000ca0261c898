/*
 * Draws and measures strings, from plain text in a rectangle to lines bent along an arc. Plain and
 * embossed text end in one drawString overload, which takes its attributes from a cache shared by
 * the whole process and leaves the layout to fw::StringDrawing. Attributed strings take a second
 * route: they are broken into OVTextLine records, whose ink bounds and character offsets place
 * glyph outlines filled straight into the given context. The height functions use the same line
 * breaking, so for equal widths they measure the lines that drawing starts from.
 */
#include "Classes/GUIUtilities/OVDrawing_StringDrawingHelper.h"

#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Shadow.h"

#include <cfloat>
#include <cmath>
#include <map>
#include <tuple>

namespace {

// Orders cached sets by value: name and size stand for the font, so two font objects that agree in
// both share an entry. A new input that changes what attributeSet() builds must be added here and
// to tied(), or different requests would get the same set.
struct AttributeKey {
    QString fontName;
    double pointSize;
    float maximumLineHeight;
    int alignment;
    int wordWrap;
    // Keeps "no colour" apart from a real colour equal to fw::Color(), which the next field holds
    // when none was given.
    bool hasColor;
    fw::Color color;

    auto tied() const
    {
        return std::tie(fontName, pointSize, maximumLineHeight, alignment, wordWrap, hasColor, color.red, color.green,
                        color.blue, color.alpha, color.space);
    }
    bool operator<(const AttributeKey& o) const { return tied() < o.tied(); }
};

std::map<AttributeKey, fw::TextAttributes>& attributeCache()
{
    static std::map<AttributeKey, fw::TextAttributes> cache;
    return cache;
}

fw::TextAlignment alignmentFor(int code, fw::TextAlignment fallback)
{
    switch (code) {
    case 1: return fw::TextAlignment::Center;
    case 2: return fw::TextAlignment::Right;
    default: return fallback;
    }
}

// The reference may point into the attributes' own font, so the attributes must outlive its use.
const fw::Font& fontOf(const fw::TextAttributes& a)
{
    static fw::Ref<fw::Font> fallback = fw::Font::systemFontOfSize(0);
    return a.font ? *a.font : *fallback;
}

fw::Rect imageBoundsOf(const QString& text, const fw::TextAttributes& a)
{
    if (text.isEmpty())
        return {};
    return fw::StringDrawing::bezierPathForString(text, fontOf(a))->bounds();
}

// Fills the outline of text with its baseline starting at the point, upright in the context.
void fillLine(fw::GraphicsContext* ctx, const QString& text, const fw::Font& font, const fw::Point& baseline,
              const fw::Color& color)
{
    fw::Ref<fw::BezierPath> outline = fw::StringDrawing::bezierPathForString(text, font);
    ctx->saveState();
    ctx->translateCTM(baseline.x, baseline.y);
    // Outlines are y-up and would appear upside down in a flipped context. Coming after the
    // translation, the flip turns about the baseline: with the baseline at y = 100, a point 5
    // above it lands at 95.
    if (ctx->isFlipped())
        ctx->scaleCTM(1, -1);
    ctx->setFillColor(color);
    ctx->fillPath(*outline);
    ctx->restoreState();
}

}  // namespace

const fw::TextAttributes& OVDrawing_StringDrawingHelper::attributeSet(const fw::Ref<fw::Font>& font,
                                                                      const std::optional<fw::Color>& color,
                                                                      int alignment, int wordWrap,
                                                                      float maximumLineHeight)
{
    // Resolved before the key is built, so a null font and the same system font passed explicitly
    // find one entry.
    fw::Ref<fw::Font> f = font ? font : fw::Font::systemFontOfSize(0);
    const AttributeKey key{f->fontName(), f->pointSize(), maximumLineHeight, alignment, wordWrap, color.has_value(),
                           color.value_or(fw::Color())};
    auto& cache = attributeCache();
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    // With 256 sets held, the next new combination empties the map and becomes its single entry.
    // References returned before that dangle, so a caller that keeps a set across another lookup
    // must copy it.
    if (int(cache.size()) >= maximumAttributeSets())
        cache.clear();
    fw::TextAttributes a;
    a.font = f;
    auto style = fw::ParagraphStyle::defaultParagraphStyle()->copy();
    if (maximumLineHeight > 0)
        style->maximumLineHeight = maximumLineHeight;
    style->alignment = alignmentFor(alignment, style->alignment);
    // Codes outside 0 to 5 keep the default style's mode. Code 0 is a real mode and replaces the
    // default, unlike alignment 0 and height 0, which leave it alone.
    if (wordWrap >= 0 && wordWrap <= 5)
        style->lineBreakMode = fw::LineBreakMode(wordWrap);
    a.paragraphStyle = style;
    a.foregroundColor = color;
    return cache.emplace(key, std::move(a)).first->second;
}

int OVDrawing_StringDrawingHelper::attributeSetCount()
{
    return int(attributeCache().size());
}

void OVDrawing_StringDrawingHelper::forgetAttributeSets()
{
    attributeCache().clear();
}

void OVDrawing_StringDrawingHelper::drawString(const QString& text, const fw::Rect& inRect,
                                               const fw::Ref<fw::Font>& withPlattformFont,
                                               const std::optional<fw::Color>& withPlattformColor, int withAlignment,
                                               int withWordWrap, float andMaximumLineHeight)
{
    // A copy: the cache may start over while the text is drawn.
    const fw::TextAttributes a =
        attributeSet(withPlattformFont, withPlattformColor, withAlignment, withWordWrap, andMaximumLineHeight);
    fw::StringDrawing::drawInRect(text, inRect, a);
}

void OVDrawing_StringDrawingHelper::drawString(const QString& text, const fw::Rect& inRect,
                                               const fw::Ref<fw::Font>& withPlattformFont)
{
    drawString(text, inRect, withPlattformFont, std::nullopt, 0, 0, 0);
}

void OVDrawing_StringDrawingHelper::drawString(const QString& text, const fw::Rect& inRect,
                                               const fw::Ref<fw::Font>& withPlattformFont, int withAlignment)
{
    drawString(text, inRect, withPlattformFont, std::nullopt, withAlignment, 0, 0);
}

void OVDrawing_StringDrawingHelper::drawString(const QString& text, const fw::Rect& inRect,
                                               const fw::Ref<fw::Font>& withPlattformFont, int withAlignment,
                                               int withWordWrap)
{
    drawString(text, inRect, withPlattformFont, std::nullopt, withAlignment, withWordWrap, 0);
}

void OVDrawing_StringDrawingHelper::drawString(const QString& text, const fw::Rect& inRect,
                                               const fw::Ref<fw::Font>& withPlattformFont,
                                               const std::optional<fw::Color>& withPlattformColor, int withAlignment,
                                               int withWordWrap)
{
    drawString(text, inRect, withPlattformFont, withPlattformColor, withAlignment, withWordWrap, 0);
}

void OVDrawing_StringDrawingHelper::_drawEmbossed(bool white, const QString& text, const fw::Rect& rect,
                                                  const fw::Ref<fw::Font>& font, int alignment, int wordWrap,
                                                  float strength, float opacity, float maximumLineHeight)
{
    fw::GraphicsContext* ctx = fw::GraphicsContext::currentContextOrLog("drawEmbossedString");
    if (!ctx)
        return;
    ctx->saveState();
    if (ctx->isDrawingToScreen()) {
        // The relief's offset is in y-up base units: (0, -1) lies below the text.
        const bool below = white ? strength < 0 : strength >= 0;
        // The sign of the strength picks the side, its size the shadow's alpha. Black text at 0.75
        // gets a white shadow of alpha 0.75 at (0, -1); white text at 0.75 gets a black one at (0,
        // 1), and at -0.5 a black one of alpha 0.5 at (0, -1).
        auto shadow = fw::Shadow::shadowWithOffset(fw::Size(0, below ? -1 : 1), 0,
                                                   fw::Color::calibratedWhite(white ? 0 : 1, std::fabs(strength)));
        shadow->set();
    }
    const double c = white ? 1 : 0;
    // The opacity is part of the colour and so of the cache key: 20 different opacities make 20
    // attribute sets.
    drawString(text, rect, font, fw::Color::calibratedRGB(c, c, c, opacity), alignment, wordWrap, maximumLineHeight);
    ctx->restoreState();
}

void OVDrawing_StringDrawingHelper::drawBlackEmbossedString(const QString& text, const fw::Rect& inRect,
                                                            const fw::Ref<fw::Font>& withPlattformFont,
                                                            int withAlignment, int withWordWrap,
                                                            float withEmbossStrength, float withOpacity,
                                                            float andMaximumLineHeight)
{
    _drawEmbossed(false, text, inRect, withPlattformFont, withAlignment, withWordWrap, withEmbossStrength, withOpacity,
                  andMaximumLineHeight);
}

void OVDrawing_StringDrawingHelper::drawWhiteEmbossedString(const QString& text, const fw::Rect& inRect,
                                                            const fw::Ref<fw::Font>& withPlattformFont,
                                                            int withAlignment, int withWordWrap,
                                                            float withEmbossStrength, float withOpacity,
                                                            float andMaximumLineHeight)
{
    _drawEmbossed(true, text, inRect, withPlattformFont, withAlignment, withWordWrap, withEmbossStrength, withOpacity,
                  andMaximumLineHeight);
}

// Measures with attributes built for this call, so it neither fills the cache nor ends the life of
// a set held elsewhere.
fw::Size OVDrawing_StringDrawingHelper::sizeOfString(const QString& text, const fw::Ref<fw::Font>& withPlattformFont,
                                                     float andMaximumLineHeight, const fw::Size& constrainedToSize)
{
    if (text.isEmpty())
        return {};
    fw::TextAttributes a;
    a.font = withPlattformFont;
    if (andMaximumLineHeight > 0) {
        auto style = fw::ParagraphStyle::defaultParagraphStyle()->copy();
        style->maximumLineHeight = andMaximumLineHeight;
        a.paragraphStyle = style;
    }
    return fw::StringDrawing::boundingRectWithSize(text, constrainedToSize, fw::StringDrawingUsesLineFragmentOrigin, a)
        .size;
}

fw::Size OVDrawing_StringDrawingHelper::sizeOfString(const QString& text, const fw::Ref<fw::Font>& withPlattformFont,
                                                     const fw::Size& constrainedToSize)
{
    return sizeOfString(text, withPlattformFont, 0, constrainedToSize);
}

fw::Size OVDrawing_StringDrawingHelper::sizeOfString(const QString& text, const fw::Ref<fw::Font>& withPlattformFont)
{
    return sizeOfString(text, withPlattformFont, fw::Size(FLT_MAX, FLT_MAX));
}

std::vector<OVTextLine> OVDrawing_StringDrawingHelper::createArrayWithCTLinesFromTypesetter(
    const fw::AttributedString& widthAttributedString, double forWidth)
{
    std::vector<OVTextLine> lines;
    const QString text = widthAttributedString.string();
    if (text.isEmpty())
        return lines;
    fw::TextAttributes a;
    if (!widthAttributedString.runs().empty())
        a = widthAttributedString.runs().front().attributes;
    // A zero or negative width is raised to 1, so the line breaker gets a positive one.
    for (const QString& part : fw::StringDrawing::linesForWidth(text, std::max(forWidth, 1.0), a)) {
        OVTextLine line;
        line.text = part;
        line.attributes = a;
        line.imageBounds = imageBoundsOf(part, a);
        // Entry i + 1 minus entry i is the advance of UTF-16 unit i, for the last unit too; the
        // arc drawing depends on the extra entry.
        line.characterOffsets = fw::StringDrawing::characterOffsets(part, a);
        lines.push_back(std::move(line));
    }
    return lines;
}

// Returns the height of the union, cut to a whole number; no lines give 0. Take two lines with ink
// from -3 to 9, so 12 high: the second moves by 14 to 11..23, the union runs from -3 to 23, and
// the result is 26, or 12 + 2 + 12.
int OVDrawing_StringDrawingHelper::heightOfLineBounds(const std::vector<fw::Rect>& lineImageBounds)
{
    fw::Rect all;
    double offset = 0;
    bool first = true;
    for (const fw::Rect& b : lineImageBounds) {
        const fw::Rect moved(b.origin.x, b.origin.y + offset, b.size.width, b.size.height);
        all = first ? moved : fw::unionRect(all, moved);
        first = false;
        // The fraction is dropped at each step: heights of 10.6 give offsets 0, 12, 24, not 0,
        // 12.6, 25.2.
        offset = std::trunc(offset + b.size.height + 2);
    }
    return int(all.size.height);
}

int OVDrawing_StringDrawingHelper::heightOfAttributedString(const fw::AttributedString& text, int forWidth,
                                                            fw::GraphicsContext*)
{
    std::vector<fw::Rect> bounds;
    for (const OVTextLine& line : createArrayWithCTLinesFromTypesetter(text, forWidth))
        bounds.push_back(line.imageBounds);
    return heightOfLineBounds(bounds);
}

void OVDrawing_StringDrawingHelper::drawAttributedString(const fw::AttributedString& text, const fw::Rect& inRect,
                                                         int andAlignment, fw::GraphicsContext* inContext)
{
    if (!inContext)
        return;
    double y = inRect.origin.y;
    for (const OVTextLine& line : createArrayWithCTLinesFromTypesetter(text, inRect.size.width)) {
        const double bw = line.imageBounds.size.width, bh = line.imageBounds.size.height;
        double x = inRect.origin.x;
        // Ink width decides the place: in a rectangle at x = 10, 100 wide, 40 of ink starts at 40
        // when centred and at 70 when right-aligned. Other codes keep the left edge.
        if (andAlignment == 1)
            x = inRect.origin.x + inRect.size.width / 2 - bw / 2;
        else if (andAlignment == 2)
            x = inRect.origin.x + inRect.size.width - bw;
        const double direction = inContext->isFlipped() ? 1 : -1;
        fillLine(inContext, line.text, fontOf(line.attributes), fw::Point(x, y + direction * bh / 2),
                 line.attributes.foregroundColor.value_or(fw::Color::blackColor()));
        // Steps over the ink height plus the gap: flipped, with y = 20 and ink heights of 10, the
        // baselines fall at 25 and 37. The rectangle's height is not consulted, so long text runs
        // past it.
        y += direction * (bh + 2);
    }
}

namespace {

constexpr float ArcLinePitch = 14;

// Links angles and lengths: an angle times this is a line width, an offset divided by it is in
// degrees. Radius 100 gives about 1.745 per degree.
float arcLengthPerDegree(float radius)
{
    return float(2 * M_PI * radius / 360.0);
}

}  // namespace

void OVDrawing_StringDrawingHelper::drawAttributedString(const fw::AttributedString& text, float onArcWithStartAngle,
                                                         float toEndAngle, float withRadius, float andMaxRadius,
                                                         float andMinRadius, bool andFlipped,
                                                         fw::GraphicsContext* inContext)
{
    if (!inContext)
        return;
    const float delta = toEndAngle - onArcWithStartAngle;
    const float g = arcLengthPerDegree(withRadius);
    // Written this way the test also turns away NaN; g is a divisor further down and must be
    // positive.
    if (!(g > 0))
        return;
    const std::vector<OVTextLine> lines = createArrayWithCTLinesFromTypesetter(text, std::fabs(g * delta));
    if (lines.empty())
        return;
    // Centres the block of lines about the radius, with the baselines 3.5 toward the glyphs' feet
    // so that the letters straddle it. Three lines give m = 10.5: unflipped baselines lie at r +
    // 10.5, r - 3.5 and r - 17.5, flipped ones at r - 10.5, r + 3.5 and r + 17.5.
    const float m = (float(lines.size()) - 1) * ArcLinePitch / 2 - 3.5f;
    float t = andFlipped ? withRadius - m : withRadius + m;
    // Flipped glyphs point inward, so the first baseline keeps one pitch clear of the minimum: at
    // radius 60 with m = 10.5 and a minimum of 40, 49.5 - 14 is under 40 and t becomes 54.
    if (andFlipped && t - ArcLinePitch < andMinRadius)
        t = andMinRadius + ArcLinePitch;
    if (!andFlipped && t + ArcLinePitch > andMaxRadius)
        t = andMaxRadius - ArcLinePitch;
    const double mu = (onArcWithStartAngle + delta / 2) * M_PI / 180.0;

    inContext->saveState();
    // The arc is laid out in y-up space.
    if (inContext->isFlipped())
        inContext->scaleCTM(1, -1);
    for (size_t l = 0; l < lines.size(); ++l) {
        const OVTextLine& line = lines[l];
        const fw::Font& font = fontOf(line.attributes);
        const double lineWidth = line.imageBounds.size.width;
        for (qsizetype i = 0; i < line.text.size(); ++i) {
            // A surrogate pair must be drawn as one glyph. A high surrogate that ends the line
            // counts as one unit, so i + n stays within the offsets.
            const qsizetype n = line.text[i].isHighSurrogate() && i + 1 < line.text.size() ? 2 : 1;
            const QString glyph = line.text.mid(i, n);
            const double px = line.characterOffsets[size_t(i)];
            const double advance = line.characterOffsets[size_t(i + n)] - px;
            // The loop's own ++i adds the last unit. This must precede the blank test, whose
            // continue would skip it.
            i += n - 1;
            if (glyph.trimmed().isEmpty())
                continue;
            // The glyph's middle sits on the arc.
            const double xPrime = px + advance / 2 - lineWidth / 2;
            // The angle comes from the radius asked for, not from t: at radius 100 an offset of
            // 17.45 is 10 degrees on each line, so glyphs stand further apart on outer lines.
            const double d = (xPrime / g) * M_PI / 180.0;
            inContext->saveState();
            // The first rotation points the x axis at the glyph's place, the shift goes out to the
            // baseline, and the last rotation aims the glyph's top outward (-90) or inward (90).
            // Unflipped text subtracts d because reading across the top runs clockwise.
            inContext->rotateCTM((andFlipped ? mu + d : mu - d) * 180.0 / M_PI);
            inContext->translateCTM(t, 0);
            inContext->rotateCTM(andFlipped ? 90 : -90);
            fw::Ref<fw::BezierPath> outline = fw::StringDrawing::bezierPathForString(glyph, font);
            outline->transformUsingAffineTransform(fw::AffineTransform::translation(-advance / 2, 0));
            inContext->setFillColor(fw::Color::blackColor());
            inContext->fillPath(*outline);
            inContext->restoreState();
        }
        if (andFlipped) {
            // Tested after a line is drawn, so the first line appears however narrow the band is,
            // and lines that don't fit are dropped. The break still reaches the closing
            // restoreState().
            if (t + ArcLinePitch > andMaxRadius)
                break;
            t += ArcLinePitch;
        } else {
            // From t = 86 with a minimum of 60, lines are drawn at 86 and 72; 58 would lie too far
            // in.
            if (t - ArcLinePitch < andMinRadius)
                break;
            t -= ArcLinePitch;
        }
    }
    inContext->restoreState();
}

void OVDrawing_StringDrawingHelper::drawAttributedString(const fw::AttributedString& text, float onArcWithStartAngle,
                                                         float toEndAngle, float withRadius, bool andFlipped,
                                                         fw::GraphicsContext* inContext)
{
    // FLT_MIN is the smallest positive normal float, in effect 0, so the centre still limits the
    // text: a flipped line at radius 5 is moved out to 14.
    drawAttributedString(text, onArcWithStartAngle, toEndAngle, withRadius, FLT_MAX, FLT_MIN, andFlipped, inContext);
}

int OVDrawing_StringDrawingHelper::heightOfAttribtedString(const fw::AttributedString& text, float onArcWithStartAngle,
                                                           float toEndAngle, float withRadius, bool,
                                                           fw::GraphicsContext*)
{
    const float g = arcLengthPerDegree(withRadius);
    const std::vector<OVTextLine> lines =
        createArrayWithCTLinesFromTypesetter(text, std::fabs(g * (toEndAngle - onArcWithStartAngle)));
    fw::Rect all;
    // The bounds are united with their baselines all at 0, without the stacking of
    // heightOfLineBounds(), so the result spans the lowest to the highest ink found in any line.
    for (size_t i = 0; i < lines.size(); ++i)
        all = i == 0 ? lines[i].imageBounds : fw::unionRect(all, lines[i].imageBounds);
    return int(all.size.height);
}
