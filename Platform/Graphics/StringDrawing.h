#pragma once
// Drawing and measuring text with attributes: font, colour, paragraph style, shadow, expansion.
// Text stands upright in flipped and unflipped contexts; drawAtPoint puts the top-left (flipped) or
// bottom-left (unflipped) corner of the line box at the point.

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/Geometry.h"
#include "Platform/Graphics/Shadow.h"

#include <QtCore/QString>
#include <optional>
#include <vector>

namespace fw {

class BezierPath;

enum class TextAlignment { Left, Right, Center, Justified, Natural };
// The platform's line-break modes, numbered 0 to 5.
enum class LineBreakMode {
    ByWordWrapping = 0,
    ByCharWrapping = 1,
    ByClipping = 2,
    ByTruncatingHead = 3,
    ByTruncatingTail = 4,
    ByTruncatingMiddle = 5
};

class ParagraphStyle : public Object {
    FW_OBJECT(ParagraphStyle, Object)
public:
    static Ref<ParagraphStyle> defaultParagraphStyle();
    Ref<ParagraphStyle> copy() const;

    TextAlignment alignment = TextAlignment::Natural;
    LineBreakMode lineBreakMode = LineBreakMode::ByWordWrapping;
    double maximumLineHeight = 0;  // 0: no limit
    double minimumLineHeight = 0;
    double lineSpacing = 0;
};

// The attribute set of a run of text. No font: the system font at its size; no colour: black.
struct TextAttributes {
    Ref<Font> font;
    std::optional<Color> foregroundColor;
    std::optional<Color> backgroundColor;
    Ref<ParagraphStyle> paragraphStyle;
    Ref<Shadow> shadow;
    double expansion = 0;  // log of the horizontal stretch factor (0: none)
    double kern = 0;       // extra advance between characters, in points

    static TextAttributes withFont(const Ref<Font>& font, const std::optional<Color>& color = std::nullopt);
};

// Options of boundingRectWithSize.
enum StringDrawingOptions : int {
    StringDrawingUsesLineFragmentOrigin = 1,
    StringDrawingUsesFontLeading = 2,
    StringDrawingTruncatesLastVisibleLine = 32,
};

class StringDrawing {
public:
    // Text is measured and drawn up to its first MaxDrawnLength UTF-16 units (a surrogate pair kept
    // whole): at two pixels a character that is past the widest image the raster engine draws, and
    // a longer text (a name of megabytes) would be shaped whole at every measure for nothing.
    static constexpr qsizetype MaxDrawnLength = 16384;
    static QString drawnPart(const QString& text);

    // Size of the text in one line per hard line break (no wrapping).
    static Size sizeWithAttributes(const QString& text, const TextAttributes& attributes);
    static double widthWithAttributes(const QString& text, const TextAttributes& attributes);
    // Draws into the current context.
    static void drawAtPoint(const QString& text, const Point& point, const TextAttributes& attributes);
    // Wraps or truncates as the paragraph style's line-break mode says, aligned in the rect, clipped to it.
    static void drawInRect(const QString& text, const Rect& rect, const TextAttributes& attributes);
    // The rect the text takes when laid out within size.width (wrapping as the paragraph style says),
    // its origin at (0, 0) with UsesLineFragmentOrigin, else at the first baseline's offset.
    static Rect boundingRectWithSize(const QString& text, const Size& size, int options,
                                     const TextAttributes& attributes);
    // The text cut to fit width with an ellipsis (U+2026) at the end, the start or in the middle; the
    // text itself when it fits; only the ellipsis (or nothing) when not even one character fits with it.
    static QString truncatedString(const QString& text, double width, const TextAttributes& attributes,
                                   LineBreakMode mode);
    // The lines the text breaks into within width (word wrap, falling back to characters in long words).
    static std::vector<QString> linesForWidth(const QString& text, double width, const TextAttributes& attributes,
                                              LineBreakMode mode = LineBreakMode::ByWordWrapping);
    // Where each UTF-16 position of the text falls along its one laid-out line (size + 1 offsets, from 0 to
    // the width), for placing characters one by one (text along a curve, per-glyph drawing).
    static std::vector<double> characterOffsets(const QString& text, const TextAttributes& attributes);
    // The glyph outlines of the text laid out in one line, after a move to (0, 0), baseline at y = 0.
    static Ref<BezierPath> bezierPathForString(const QString& text, const Font& font);
};

// Text whose runs carry their own attributes.
class AttributedString : public Object {
    FW_OBJECT(AttributedString, Object)
public:
    struct Run {
        QString text;
        TextAttributes attributes;
    };
    static Ref<AttributedString> attributedStringWithString(const QString& text, const TextAttributes& attributes);
    void appendString(const QString& text, const TextAttributes& attributes);
    QString string() const;
    qint64 length() const { return string().size(); }
    const std::vector<Run>& runs() const { return runs_; }

    Size size() const;  // one line
    void drawAtPoint(const Point& point) const;
    void drawInRect(const Rect& rect) const;  // one line, clipped, aligned by the first run's paragraph style

private:
    std::vector<Run> runs_;
};

}  // namespace fw
