/*
 * Draws text as textured quads from glyph pages that are built when first needed. A font size maps
 * to a GLFont, whose pages each hold 256 character codes in a 16 by 16 grid of cells in one
 * texture. MakeGlyphRun turns a string into codes and advances and builds absent pages on the way,
 * and both measuring and drawing start from it. Drawing goes through the current GLStateCache and
 * does nothing without one.
 */
#include "Classes/3D/Resources/GLText.h"

#include "Classes/3D/Resources/GLStateCache.h"
#include "Classes/3D/Resources/GLTexture.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Graphics/StringDrawing.h"

#include <algorithm>
#include <cmath>

namespace {

// Smallest power of two that holds 16 rows of cells: size 12 needs 192 and gets 256.
uint32_t pageTextureHeight(uint32_t size)
{
    uint32_t h = 1;
    while (h < 16 * size)
        h *= 2;
    return h;
}

// Starts at 72 points and scales down until the font's bounding box fits the cell; it never scales
// up. A box 90 high for a cell of 12 gives 72 * 12 / 90 = 9.6, so 10 is tried next. Rounding can
// return the same size again, and the guard ends the loop then.
fw::Ref<fw::Font> fontForCellHeight(uint32_t s)
{
    double size = 72;
    fw::Ref<fw::Font> font = fw::Font::systemFontOfSize(size);
    for (int guard = 0; guard < 32 && font->boundingRectForFont().size.height > s && size > 1; ++guard) {
        size = std::max(1.0, std::round(size * double(s) / font->boundingRectForFont().size.height));
        font = fw::Font::systemFontOfSize(size);
    }
    return font;
}

}  // namespace

// Glyphs are white on black because the drawing blend lets black add nothing. The grid of 32 by s
// cells is the one DrawStringWithColor computes its texture coordinates from, so both must change
// together.
GLFontEntry::GLFontEntry(int p, uint32_t s) : page(p), size(s), textureHeight(pageTextureHeight(s)), cellHeight(s)
{
    auto image = fw::Image::imageWithPixelSize(int(textureWidth), int(textureHeight),
                                               fw::Size(textureWidth, textureHeight));
    image->lockFocus();
    fw::GraphicsContext* g = fw::GraphicsContext::currentContext();
    g->setFillColor(fw::Color::blackColor());
    g->fillRect(fw::Rect(0, 0, textureWidth, textureHeight));
    fw::TextAttributes attributes = fw::TextAttributes::withFont(fontForCellHeight(s), fw::Color::whiteColor());
    for (int r = 0; r < 16; ++r)
        for (int k = 0; k < 16; ++k) {
            // Page 1, row 4, column 1 holds code 256 + 64 + 1 = 321.
            const char16_t code = char16_t(page * 256 + r * 16 + k);
            const QString text = QString(QChar(code));
            fw::StringDrawing::drawInRect(text, fw::Rect(32 * k, double(s) * r, 32, s), attributes);
            // The full width is kept even if it exceeds the cell, so spacing stays right when the
            // drawn glyph is cut off.
            advances[r * 16 + k] = float(fw::StringDrawing::widthWithAttributes(text, attributes));
        }
    image->unlockFocus();
    texture = GLTexture::GetTextureFromImage(image.get(), QStringLiteral("GLText"), false, false, false, 0);
}

GLFontEntry::~GLFontEntry()
{
    if (texture != GLTexture::kNoTexture)
        GLTexture::DeleteTexture(&texture, QStringLiteral("~GLFontEntry"));
}

GLText* GLText::Shared()
{
    // Never destroyed, so its font textures are not deleted through GL while the process exits.
    static GLText* shared = new GLText();
    return shared;
}

GLFont* GLText::GetFont(unsigned size)
{
    // The list stays sorted by size, and the search result doubles as the place to insert. Fonts
    // sit behind unique_ptr, so pointers returned earlier survive the insertion.
    auto it = std::lower_bound(fonts.begin(), fonts.end(), size,
                               [](const auto& entry, unsigned s) { return entry.first < s; });
    if (it != fonts.end() && it->first == size)
        return it->second.get();
    it = fonts.insert(it, {size, std::make_unique<GLFont>(float(size))});
    return it->second.get();
}

GLText::GlyphRun GLText::MakeGlyphRun(const QString& string, GLFont* font)
{
    GlyphRun run;
    run.codes.reserve(size_t(string.size()));
    run.advances.reserve(size_t(string.size()));
    for (QChar ch : string) {
        const char16_t c = ch.unicode();
        // Code 1046 falls in page 4, cell 22. Codes beyond the last page keep an advance of 0 and
        // are not drawn.
        const int page = c / 256;
        float advance = 0;
        if (page < GLFont::kPageCount) {
            if (!font->pages[page])
                font->pages[page] = std::make_unique<GLFontEntry>(page, uint32_t(font->size));
            advance = font->pages[page]->advances[c % 256];
        }
        run.codes.push_back(c);
        run.advances.push_back(advance);
    }
    return run;
}

float GLText::GetStringWidth(const QString& string, unsigned size)
{
    // Measuring may create page textures, so it needs the same GL conditions as drawing.
    const GlyphRun run = MakeGlyphRun(string, GetFont(size));
    float width = 0;
    for (float a : run.advances)
        width += a;
    return width;
}

void GLText::DrawString(RenderContext* context, const QString& string, unsigned size, float x, float y)
{
    DrawStringWithColor(context, string, size, x, y, 1, 1, 1, 1);
}

void GLText::DrawStringWithColor(RenderContext* context, const QString& string, unsigned size, float x, float y,
                                 const fw::Color& color)
{
    const fw::Color c = color.colorUsingCalibratedRGB();
    DrawStringWithColor(context, string, size, x, y, float(c.red), float(c.green), float(c.blue), float(c.alpha));
}

void GLText::DrawStringWithColor(RenderContext*, const QString& string, unsigned size, float x, float y, float red,
                                 float green, float blue, float alpha)
{
    GLStateCache* cache = OpenGL::CurrentStateCache();
    if (!cache)
        return;
    GLFont* font = GetFont(size);
    // Builds the pages before any state is saved or a quad begun, since a new page uploads a
    // texture, which GL forbids between glBegin and glEnd.
    const GlyphRun run = MakeGlyphRun(string, font);

    const bool texture2DWasOn = cache->texture2DEnabled[cache->activeTexture];
    cache->SetActiveTexture(0);
    cache->SetTexture2DEnabled(0, true);
    const GLuint previousTexture = cache->boundTexture[0];
    const GLenum previousTarget = cache->boundTarget[0];
    const bool blendWasOn = cache->enableBlend;
    const GLint previousBlend[2] = {cache->blendFunc[0], cache->blendFunc[1]};
    cache->SetBlendEnabled(true);
    // The result is source * (1 - background) + background: a black source leaves the background
    // as it is, a white one gives 1.
    cache->SetBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ONE);
    OpenGL::Color4f(red, green, blue, alpha);

    // One pass per page, so that a texture is bound once for all its glyphs. Each pass walks the
    // whole string, moving the pen over glyphs of other pages too, which keeps every glyph in its
    // place.
    for (int p = 0; p < GLFont::kPageCount; ++p) {
        const GLFontEntry* page = font->pages[p].get();
        if (!page)
            continue;
        cache->BindTexture(0, page->texture);
        const float s = float(page->size);
        const float H = float(page->textureHeight);
        float pen = x;
        glBegin(GL_QUADS);
        for (size_t i = 0; i < run.codes.size(); ++i) {
            const float advance = run.advances[i];
            // A glyph is drawn at most a cell wide: past it lies the next cell's glyph.
            const float a = std::min(advance, float(page->cellWidth));
            if (run.codes[i] / 256 == p) {
                const int cell = run.codes[i] % 256;
                const int row = cell / 16;
                const int column = cell % 16;
                // For cell 65 with s = 12, H = 256 and a = 8: row 4, column 1, u from 0.0625 to
                // 0.078125 and v from 0.1875 to 0.234375.
                const float u0 = 32.0f * column / 512.0f;
                const float u1 = (32.0f * column + a) / 512.0f;
                const float v0 = row * s / H;
                const float v1 = (row * s + s) / H;
                glTexCoord2f(u0, v0);
                glVertex3f(pen, y, 0.5f);
                glTexCoord2f(u1, v0);
                glVertex3f(pen + a, y, 0.5f);
                glTexCoord2f(u1, v1);
                glVertex3f(pen + a, y + s, 0.5f);
                glTexCoord2f(u0, v1);
                glVertex3f(pen, y + s, 0.5f);
            }
            pen += advance;
        }
        glEnd();
    }

    cache->SetTexture2DEnabled(0, texture2DWasOn);
    // The target goes back with the name, as the earlier texture may not have been a 2D one.
    cache->BindTexture(0, previousTexture, previousTarget);
    cache->SetBlendFunc(previousBlend[0], previousBlend[1]);
    cache->SetBlendEnabled(blendWasOn);
}

// Builds the page for codes 0 to 255 ahead of time, so the first string drawn from it does not
// wait for the glyphs.
void GLText::PreloadFont(unsigned size)
{
    GLFont* font = GetFont(size);
    if (!font->pages[0])
        font->pages[0] = std::make_unique<GLFontEntry>(0, uint32_t(font->size));
}
