#pragma once
// Text of the drawing kit: strings drawn and measured with cached attribute sets, embossed text, text laid
// out in lines and text along an arc. Class operations only.
//
// Alignment codes: 0 the default, 1 centred, 2 right. Word-wrap codes: the line-break modes 0 to 5.
// The laid-out forms place their lines in the context's own coordinates: the first line's baseline half its
// ink height below the rectangle's y in a flipped context (lines run down), above it otherwise.

#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/StringDrawing.h"

#include <optional>
#include <vector>

// One line of laid-out text: its characters, the attributes it is drawn with, its ink bounds (baseline at
// y = 0, y up) and where each character lies along it.
struct OVTextLine {
    QString text;
    fw::TextAttributes attributes;
    fw::Rect imageBounds;
    std::vector<double> characterOffsets;  // text.size() + 1 entries
};

class OVDrawing_StringDrawingHelper {
public:
    OVDrawing_StringDrawingHelper() = delete;

    static void drawString(const QString& text, const fw::Rect& inRect, const fw::Ref<fw::Font>& withPlattformFont,
                           const std::optional<fw::Color>& withPlattformColor, int withAlignment, int withWordWrap,
                           float andMaximumLineHeight);
    static void drawString(const QString& text, const fw::Rect& inRect, const fw::Ref<fw::Font>& withPlattformFont);
    static void drawString(const QString& text, const fw::Rect& inRect, const fw::Ref<fw::Font>& withPlattformFont,
                           int withAlignment);
    static void drawString(const QString& text, const fw::Rect& inRect, const fw::Ref<fw::Font>& withPlattformFont,
                           int withAlignment, int withWordWrap);
    static void drawString(const QString& text, const fw::Rect& inRect, const fw::Ref<fw::Font>& withPlattformFont,
                           const std::optional<fw::Color>& withPlattformColor, int withAlignment, int withWordWrap);

    // Black (white) text with a light (dark) one-point relief when drawing to the screen.
    static void drawBlackEmbossedString(const QString& text, const fw::Rect& inRect,
                                        const fw::Ref<fw::Font>& withPlattformFont, int withAlignment,
                                        int withWordWrap, float withEmbossStrength = 0.75f, float withOpacity = 1.0f,
                                        float andMaximumLineHeight = 0);
    static void drawWhiteEmbossedString(const QString& text, const fw::Rect& inRect,
                                        const fw::Ref<fw::Font>& withPlattformFont, int withAlignment,
                                        int withWordWrap, float withEmbossStrength = 0.75f, float withOpacity = 1.0f,
                                        float andMaximumLineHeight = 0);

    static fw::Size sizeOfString(const QString& text, const fw::Ref<fw::Font>& withPlattformFont,
                                 float andMaximumLineHeight, const fw::Size& constrainedToSize);
    static fw::Size sizeOfString(const QString& text, const fw::Ref<fw::Font>& withPlattformFont,
                                 const fw::Size& constrainedToSize);
    static fw::Size sizeOfString(const QString& text, const fw::Ref<fw::Font>& withPlattformFont);

    // The lines the text breaks into for the width. Lines are laid out with the attributes of the string's
    // first run.
    static std::vector<OVTextLine> createArrayWithCTLinesFromTypesetter(const fw::AttributedString& widthAttributedString,
                                                                         double forWidth);
    static int heightOfAttributedString(const fw::AttributedString& text, int forWidth, fw::GraphicsContext* inContext);
    // The height of lines of the given ink bounds stacked 2 points apart.
    static int heightOfLineBounds(const std::vector<fw::Rect>& lineImageBounds);
    static void drawAttributedString(const fw::AttributedString& text, const fw::Rect& inRect, int andAlignment,
                                     fw::GraphicsContext* inContext);

    // Text along an arc about the context's origin (angles in degrees, counter-clockwise from the x axis in
    // y-up space). Not flipped: upright across the top, lines running inward; flipped: upright across the
    // bottom, lines running outward; lines 14 points apart, kept between the minimum and maximum radius.
    static void drawAttributedString(const fw::AttributedString& text, float onArcWithStartAngle, float toEndAngle,
                                     float withRadius, float andMaxRadius, float andMinRadius, bool andFlipped,
                                     fw::GraphicsContext* inContext);
    static void drawAttributedString(const fw::AttributedString& text, float onArcWithStartAngle, float toEndAngle,
                                     float withRadius, bool andFlipped, fw::GraphicsContext* inContext);
    static int heightOfAttribtedString(const fw::AttributedString& text, float onArcWithStartAngle, float toEndAngle,
                                       float withRadius, bool andFlipped, fw::GraphicsContext* inContext);

    // The cached attribute set of a combination (made on first use). The cache is keyed by the font and
    // colour themselves and holds at most maximumAttributeSets() sets; when full it starts over.
    static const fw::TextAttributes& attributeSet(const fw::Ref<fw::Font>& font, const std::optional<fw::Color>& color,
                                                  int alignment, int wordWrap, float maximumLineHeight);
    static int attributeSetCount();
    static int maximumAttributeSets() { return 256; }
    static void forgetAttributeSets();

private:
    static void _drawEmbossed(bool white, const QString& text, const fw::Rect& rect, const fw::Ref<fw::Font>& font,
                              int alignment, int wordWrap, float strength, float opacity, float maximumLineHeight);
};
