#pragma once
// The two font families of the system's own drawing: control fonts (the system font at the platform's
// size) and editor fonts for texts on the plan, which shrink and grow with the zoom factor so that they
// keep their size on screen; and the attribute sets made from them.

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/StringDrawing.h"

namespace fw {
class Control;
}

class FontUtils {
public:
    // Sizes are rounded to whole points (halves away from zero, single precision).
    static fw::Ref<fw::Font> controlFontOfSize(float size);
    static fw::Ref<fw::Font> boldControlFontOfSize(float size);
    static fw::Ref<fw::Font> editorFont();       // 11 points
    static fw::Ref<fw::Font> editorFontBold();   // 11 points
    static fw::Ref<fw::Font> editorFontLarge();  // 18 points
    static fw::Ref<fw::Font> editorFontWithZoomFactor(float zoomFactor);  // 11 / zoom
    static fw::Ref<fw::Font> editorFontLarge(float zoomFactor);           // 18 / zoom

    static fw::TextAttributes controlAttributes();
    static fw::TextAttributes controlAttributesOfColor(const fw::Color& color);
    static fw::TextAttributes controlAttributesOfSize(float size, const fw::Color& color);
    static fw::TextAttributes controlAttributesOfSize(float size);
    static fw::TextAttributes boldControlAttributesOfSize(float size, const fw::Color& color);
    static fw::TextAttributes boldControlAttributesOfSize(float size);
    static fw::TextAttributes editorAttributesWithColor(const fw::Color& color);
    static fw::TextAttributes editorAttributesBoldWithColor(const fw::Color& color);
    static fw::TextAttributes editorAttributesLargeWithColor(const fw::Color& color);
    static fw::TextAttributes editorAttributes();
    static fw::TextAttributes editorAttributesBold();
    static fw::TextAttributes editorAttributesLarge();
    static fw::TextAttributes editorAttributesWithZoomFactor(float zoomFactor, const fw::Color& color);
    static fw::TextAttributes editorAttributesWithZoomFactor(float zoomFactor);
    static fw::TextAttributes editorAttributesWithZoomFactor_opacity(float zoomFactor, float opacity);
    static fw::TextAttributes editorAttributesLarge(float zoomFactor, const fw::Color& color);
    static fw::TextAttributes editorAttributesLarge(float zoomFactor);
    // The control's own font.
    static fw::TextAttributes attributesOfControl(const fw::Control* control, const fw::Color& color);
    static fw::TextAttributes attributesOfControl(const fw::Control* control);
};
