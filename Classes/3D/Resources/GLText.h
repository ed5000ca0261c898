#pragma once
// Text in GL views drawn as textured quads from glyph pages: one page per 256-code block and size, 16 x 16
// cells of 32 x size pixels, made the first time a character of the block is needed. Main thread only,
// with the view's GL context current.

#include "Platform/GL/GL.h"

#include <QtCore/QString>
#include <array>
#include <memory>
#include <vector>

namespace fw {
struct Color;
}
class RenderContext;

// One glyph page.
struct GLFontEntry {
    GLFontEntry(int page, uint32_t size);
    ~GLFontEntry();
    GLFontEntry(const GLFontEntry&) = delete;
    GLFontEntry& operator=(const GLFontEntry&) = delete;

    int32_t page;
    uint32_t size;  // the font size and the cell height in pixels
    GLuint texture = 1281;
    float advances[256] = {};
    uint32_t textureWidth = 512;
    uint32_t textureHeight = 0;  // the smallest power of two >= 16 x size
    uint32_t cellWidth = 32;
    uint32_t cellHeight = 0;
};

struct GLFont {
    static constexpr int kPageCount = 8;
    explicit GLFont(float s) : size(s) {}
    float size;
    std::array<std::unique_ptr<GLFontEntry>, kPageCount> pages;
};

class GLText {
public:
    static GLText* Shared();

    float GetStringWidth(const QString& string, unsigned size);
    void DrawString(RenderContext* context, const QString& string, unsigned size, float x, float y);
    void DrawStringWithColor(RenderContext* context, const QString& string, unsigned size, float x, float y, float red,
                             float green, float blue, float alpha);
    void DrawStringWithColor(RenderContext* context, const QString& string, unsigned size, float x, float y,
                             const fw::Color& color);
    void PreloadFont(unsigned size);

    // The font of a size (made on first use, kept sorted by size).
    GLFont* GetFont(unsigned size);
    int FontCount() const { return int(fonts.size()); }

    struct GlyphRun {
        std::vector<char16_t> codes;
        std::vector<float> advances;
    };
    // Makes the pages the string needs. Characters past the last page have no glyph and no advance.
    GlyphRun MakeGlyphRun(const QString& string, GLFont* font);

    GLText() = default;

private:
    std::vector<std::pair<unsigned, std::unique_ptr<GLFont>>> fonts;  // sorted by size
};
