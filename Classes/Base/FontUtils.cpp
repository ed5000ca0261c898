/*
 * Makes system fonts and wraps them, with a colour, into text attributes. Each attribute method
 * picks a font through one of the font methods or directly, and the overloads without a colour
 * mostly pass black to the overload that takes one, so a change to the latter reaches both. Zoomed
 * variants divide the point size by the zoom factor, on the expectation that the view's scaling
 * multiplies it again.
 */
#include "Classes/Base/FontUtils.h"

#include "Platform/UI/Control.h"

#include <cmath>

static float rounded(float size) { return std::round(size); }

// A zoom factor that is not a positive number draws at the plain size.
static float sane(float zoomFactor) { return std::isfinite(zoomFactor) && zoomFactor > 0 ? zoomFactor : 1.0f; }

static fw::TextAttributes with(const fw::Ref<fw::Font>& font, const fw::Color& color)
{
    return fw::TextAttributes::withFont(font, color);
}

// Built on the first call and kept for the life of the process, so the reference stays valid for
// the overloads that pass it on.
static const fw::Color& black()
{
    static const fw::Color c = fw::Color::blackColor();
    return c;
}

fw::Ref<fw::Font> FontUtils::controlFontOfSize(float size) { return fw::Font::systemFontOfSize(rounded(size)); }
fw::Ref<fw::Font> FontUtils::boldControlFontOfSize(float size) { return fw::Font::boldSystemFontOfSize(rounded(size)); }
fw::Ref<fw::Font> FontUtils::editorFont() { return fw::Font::systemFontOfSize(11); }
fw::Ref<fw::Font> FontUtils::editorFontBold() { return fw::Font::boldSystemFontOfSize(11); }
fw::Ref<fw::Font> FontUtils::editorFontLarge() { return fw::Font::systemFontOfSize(18); }

fw::Ref<fw::Font> FontUtils::editorFontWithZoomFactor(float zoomFactor)
{
    // The quotient is rounded, not the size on screen: zoom 2 gives 5.5, hence 6 points, which
    // appear as 12; zoom 0.5 gives 22. A zoom of 0 or NaN falls back to 11 points.
    return fw::Font::systemFontOfSize(rounded(11.0f / sane(zoomFactor)));
}

fw::Ref<fw::Font> FontUtils::editorFontLarge(float zoomFactor)
{
    // Same rule from 18 points: zoom 4 gives 4.5, hence 5 points.
    return fw::Font::systemFontOfSize(rounded(18.0f / sane(zoomFactor)));
}

fw::TextAttributes FontUtils::controlAttributes()
{
    // Passes no colour, so the text gets the default of withFont, where controlAttributesOfSize
    // without a colour passes black explicitly.
    return fw::TextAttributes::withFont(controlFontOfSize(float(fw::Font::systemFontSize())));
}

fw::TextAttributes FontUtils::controlAttributesOfColor(const fw::Color& color)
{
    return with(controlFontOfSize(float(fw::Font::systemFontSize())), color);
}

fw::TextAttributes FontUtils::controlAttributesOfSize(float size, const fw::Color& color)
{
    return with(controlFontOfSize(size), color);
}

fw::TextAttributes FontUtils::controlAttributesOfSize(float size) { return controlAttributesOfSize(size, black()); }

fw::TextAttributes FontUtils::boldControlAttributesOfSize(float size, const fw::Color& color)
{
    return with(boldControlFontOfSize(size), color);
}

fw::TextAttributes FontUtils::boldControlAttributesOfSize(float size) { return boldControlAttributesOfSize(size, black()); }
fw::TextAttributes FontUtils::editorAttributesWithColor(const fw::Color& color) { return with(editorFont(), color); }
fw::TextAttributes FontUtils::editorAttributesBoldWithColor(const fw::Color& color) { return with(editorFontBold(), color); }
fw::TextAttributes FontUtils::editorAttributesLargeWithColor(const fw::Color& color) { return with(editorFontLarge(), color); }
fw::TextAttributes FontUtils::editorAttributes() { return editorAttributesWithColor(black()); }
fw::TextAttributes FontUtils::editorAttributesBold() { return editorAttributesBoldWithColor(black()); }
fw::TextAttributes FontUtils::editorAttributesLarge() { return editorAttributesLargeWithColor(black()); }

fw::TextAttributes FontUtils::editorAttributesWithZoomFactor(float zoomFactor, const fw::Color& color)
{
    return with(editorFontWithZoomFactor(zoomFactor), color);
}

fw::TextAttributes FontUtils::editorAttributesWithZoomFactor(float zoomFactor)
{
    return editorAttributesWithZoomFactor(zoomFactor, black());
}

fw::TextAttributes FontUtils::editorAttributesWithZoomFactor_opacity(float zoomFactor, float opacity)
{
    // White 0 is black, so the opacity alone sets how strongly the text shows.
    return editorAttributesWithZoomFactor(zoomFactor, fw::Color::calibratedWhite(0, opacity));
}

fw::TextAttributes FontUtils::editorAttributesLarge(float zoomFactor, const fw::Color& color)
{
    return with(editorFontLarge(zoomFactor), color);
}

fw::TextAttributes FontUtils::editorAttributesLarge(float zoomFactor) { return editorAttributesLarge(zoomFactor, black()); }

fw::TextAttributes FontUtils::attributesOfControl(const fw::Control* control, const fw::Color& color)
{
    // Without a control the platform's standard size is used. Only the size comes from the
    // control; the font is the regular system font, and the size is not rounded here as it is in
    // controlFontOfSize.
    const double size = control ? control->fontSize() : fw::Font::systemFontSize();
    return with(fw::Font::systemFontOfSize(size), color);
}

fw::TextAttributes FontUtils::attributesOfControl(const fw::Control* control) { return attributesOfControl(control, black()); }
