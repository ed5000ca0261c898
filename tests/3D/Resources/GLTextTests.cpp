// GL text: glyph pages by size and block, widths, drawing with the pen at the measured widths.
#include "Classes/3D/Resources/FramebufferObject_OpenGL.h"
#include "Classes/3D/Resources/GLText.h"
#include "GLFixture.h"
#include "Platform/Graphics/Color.h"

#include <QtCore/QDir>

namespace {

class GLTextTest : public GLFixture {
public:
    static constexpr int kW = 512;
    static constexpr int kH = 64;

    // Draws the strings (each at its own pen position) in white on black and reads the target back.
    std::vector<uint8_t> draw(const std::vector<std::pair<QString, float>>& strings, unsigned size, float y = 10)
    {
        // Made on the first draw and then reused. It can't be made with the fixture object,
        // because the context becomes current only in SetUp.
        if (!fbo)
            fbo = std::make_unique<FramebufferObject_OpenGL>(kW, kH, false);
        return drawOnBlack(*fbo, kW, kH, [&] {
            for (const auto& [text, x] : strings)
                GLText::Shared()->DrawString(nullptr, text, size, x, y);
        });
    }
    // Counts the columns with at least one pixel whose red is above 40, and answers the outermost
    // two. With nothing lit it returns 0, first is 512 and last is -1. It looks at the first kH
    // rows of the buffer, which are the bottom 64 of a taller target.
    static int litColumns(const std::vector<uint8_t>& px, int* first, int* last)
    {
        int n = 0;
        *first = kW;
        *last = -1;
        for (int x = 0; x < kW; ++x)
            for (int y = 0; y < kH; ++y)
                if (px[(size_t(y) * kW + size_t(x)) * 4] > 40) {
                    *first = std::min(*first, x);
                    *last = std::max(*last, x);
                    ++n;
                    // One lit pixel is enough: going on would count the same column again.
                    break;
                }
        return n;
    }
    // Compares the red bytes alone, which is enough for white on black, and allows a difference of
    // 8: 100 against 108 is equal, 100 against 109 is not. Both buffers must have the same size.
    static int differingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
    {
        int n = 0;
        for (size_t i = 0; i < a.size(); i += 4)
            if (std::abs(int(a[i]) - int(b[i])) > 8)
                ++n;
        return n;
    }
    std::unique_ptr<FramebufferObject_OpenGL> fbo;
};

}  // namespace

TEST_F(GLTextTest, PagesAreMadeForTheBlocksAStringNeeds)
{
    // pageHeight is what the page entry records and textureHeight what GL really holds. They
    // differ at size 100, with 2048 against 1024.
    struct Case {
        unsigned size;
        uint32_t pageHeight, textureHeight;
    } cases[] = {{24, 512, 512}, {12, 256, 256}, {100, 2048, 1024}};
    GLText text;  // its own pages: the shared one keeps those of every earlier test
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        GLFont* font = text.GetFont(c.size);
        // Asking for a font makes no page; measuring a string makes those its characters need,
        // here page 0 and not page 1.
        EXPECT_FALSE(font->pages[0]);
        EXPECT_GT(text.GetStringWidth(QStringLiteral("Abc"), c.size), 0.0f);
        ASSERT_TRUE(font->pages[0]);
        EXPECT_FALSE(font->pages[1]);
        const GLFontEntry& page = *font->pages[0];
        EXPECT_EQ(page.textureWidth, 512u);
        EXPECT_EQ(page.textureHeight, c.pageHeight);
        EXPECT_EQ(page.cellHeight, c.size);
        EXPECT_EQ(textureLevelParameter(page.texture, 0, GL_TEXTURE_WIDTH), 512);
        EXPECT_EQ(textureLevelParameter(page.texture, 0, GL_TEXTURE_HEIGHT), GLint(c.textureHeight));
    }
    // 0x0101 is 257, and with 256 characters to a page that falls on page 1.
    text.GetStringWidth(QString(QChar(0x0101)), 12);
    EXPECT_TRUE(text.GetFont(12)->pages[1]);
    // Asking twice for a size must answer the same font object, or its pages would be made again.
    EXPECT_EQ(text.GetFont(12), text.GetFont(12));
}

TEST_F(GLTextTest, WidthIsTheSumOfTheAdvances)
{
    const float a = GLText::Shared()->GetStringWidth(QStringLiteral("W"), 20);
    const float i = GLText::Shared()->GetStringWidth(QStringLiteral("i"), 20);
    EXPECT_GT(a, i);
    // Advances are simply added, with no kerning between neighbours.
    EXPECT_FLOAT_EQ(GLText::Shared()->GetStringWidth(QStringLiteral("WiW"), 20), a + i + a);
    EXPECT_EQ(GLText::Shared()->GetStringWidth(QString(), 20), 0.0f);
    // Past the eighth page there is no glyph: no width and no page.
    EXPECT_EQ(GLText::Shared()->GetStringWidth(QString(QChar(0x4E2D)), 20), 0.0f);
    // 0x4E2D would fall on page 78. It adds nothing to the sum, and the characters on either side
    // keep their widths.
    EXPECT_FLOAT_EQ(GLText::Shared()->GetStringWidth(QStringLiteral("W") + QChar(0x4E2D) + QStringLiteral("i"), 20), a + i);
}

TEST_F(GLTextTest, TheDrawnStringIsAsWideAsItsMeasuredWidth)
{
    const unsigned size = 24;
    const QString word = QStringLiteral("Domovia");
    const float w = GLText::Shared()->GetStringWidth(word, size);
    ASSERT_GT(w, 20.0f);
    // The same word drawn again at x + its width continues exactly where a doubled word would.
    const auto twice = draw({{word + word, 20}}, size);
    // The second pen position is the measured width past the first, so an error in the measuring
    // shifts the second word and shows as differing pixels.
    const auto pieces = draw({{word, 20}, {word, 20 + w}}, size);
    EXPECT_EQ(differingPixels(twice, pieces), 0);
    int first = 0, last = 0;
    EXPECT_GT(litColumns(twice, &first, &last), 0);
    EXPECT_GE(first, 20);
    // The bound is rounded up because a glyph may cover part of its last column: with w = 90.4 the
    // text ends at 200.8, so column 201 is allowed.
    EXPECT_LE(last, int(std::ceil(20 + 2 * w)));
    // The last lit column must lie within about one letter of the right end, which fails if the
    // final character was not drawn.
    EXPECT_GT(last, int(20 + 2 * w) - int(GLText::Shared()->GetStringWidth(QStringLiteral("a"), size)));
    QImage img = imageOf(twice, kW, kH);
    // Written to the temporary folder for looking at; whether the save succeeds is not checked.
    img.save(QDir::temp().filePath(QStringLiteral("domovia-gltext-width.png")));
}

TEST_F(GLTextTest, CharactersOfTwoPagesAreDrawnInTwoPassesAtTheirPenPositions)
{
    const unsigned size = 20;
    const QString a = QStringLiteral("A");
    const QString macron = QString(QChar(0x0100));  // page 1
    const float wa = GLText::Shared()->GetStringWidth(a, size);
    const float wm = GLText::Shared()->GetStringWidth(macron, size);
    ASSERT_GT(wm, 0.0f);
    // The string goes from page 0 to page 1 and back, so drawing page by page has to leave gaps
    // for the characters of the other pass.
    const auto mixed = draw({{a + macron + a, 30}}, size);
    // The expected pen positions are 30, then 30 plus the first width, then 30 plus both widths.
    const auto parts = draw({{a, 30}, {macron, 30 + wa}, {a, 30 + wa + wm}}, size);
    EXPECT_EQ(differingPixels(mixed, parts), 0);
    int first = 0, last = 0;
    EXPECT_GT(litColumns(mixed, &first, &last), 0);
    EXPECT_GT(last, int(30 + wa + wm));
}

TEST_F(GLTextTest, DrawingLeavesUnitZeroActiveWithItsTextureAndTheBlendSettings)
{
    GLuint mine = 0;
    glGenTextures(1, &mine);
    // The state is chosen to be unlike what drawing text needs: another texture, texturing and
    // blending off, and unit 2 active.
    cache().BindTexture(0, mine);
    cache().SetTexture2DEnabled(0, false);
    cache().SetBlendEnabled(false);
    cache().SetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    cache().SetActiveTexture(2);
    GLText::Shared()->DrawString(nullptr, QStringLiteral("state"), 16, 5, 5);
    // The caller's unit 2 is not put back: code that draws text must select its own unit again
    // afterwards.
    EXPECT_EQ(cache().activeTexture, 0);
    EXPECT_EQ(cache().boundTexture[0], mine);
    EXPECT_FALSE(cache().texture2DEnabled[0]);
    EXPECT_FALSE(cache().enableBlend);
    EXPECT_EQ(cache().blendFunc[0], GL_SRC_ALPHA);
    EXPECT_EQ(cache().blendFunc[1], GL_ONE_MINUS_SRC_ALPHA);
    // GL is asked as well, since a cache that was merely set back to the old values would pass the
    // checks above.
    GLint src = 0, bound = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(GLuint(bound), mine);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    cache().SetBlendFunc(GL_ONE, GL_ZERO);
    // Unbound through the cache before the name is deleted, so the cache doesn't go on holding a
    // dead texture.
    cache().BindTexture(0, 0);
    glDeleteTextures(1, &mine);
}

TEST_F(GLTextTest, SeveralSizesAndColoursForALook)
{
    std::vector<uint8_t> pixels;
    // A local target 200 rows high that hides the fixture's 64-row one for this test.
    auto fbo = std::make_unique<FramebufferObject_OpenGL>(kW, 200, false);
    fbo->Lock();
    fbo->Begin();
    // Red 0.1 is read back as about 26, below the limit of 40 in litColumns, so the background
    // does not count as lit.
    glClearColor(0.1f, 0.1f, 0.15f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    pixelProjection(kW, 200);
    cache().SetLightingEnabled(false);
    glDisable(GL_DEPTH_TEST);
    GLText::Shared()->DrawStringWithColor(nullptr, QStringLiteral("Living room 24.5 m\u00B2"), 24, 10, 150, 1, 1, 1, 1);
    GLText::Shared()->DrawStringWithColor(nullptr, QStringLiteral("Kitchen \u0100\u0101 3.20 m"), 16, 10, 110,
                                          fw::Color::calibratedRGB(1, 0.8, 0.2));
    GLText::Shared()->DrawString(nullptr, QStringLiteral("Small label 12"), 12, 10, 80);
    GLText::Shared()->DrawString(nullptr, QStringLiteral("Big 48 ok"), 48, 200, 10);
    GLText::Shared()->DrawString(nullptr, QStringLiteral("Wm"), 100, 10, 0);
    fbo->End(0);
    pixels.resize(size_t(kW) * 200 * 4);
    fbo->ReadRGBA(pixels.data(), kW, 200);
    fbo->Unlock();
    int first = 0, last = 0;
    // Just the bottom 64 rows are looked at, where the two largest strings begin; the smaller ones
    // above are left to the saved image.
    EXPECT_GT(litColumns(pixels, &first, &last), 100);
    imageOf(pixels, kW, 200).save(QDir::temp().filePath(QStringLiteral("domovia-gltext-look.png")));
}

TEST_F(GLTextTest, AGlyphWiderThanItsCellDoesNotShowItsNeighbour)
{
    const unsigned size = 100;
    const float w = GLText::Shared()->GetStringWidth(QStringLiteral("W"), size);
    ASSERT_GT(w, 32.0f);  // wider than a cell
    // At size 100 the glyph may be taller than the 64 rows of the target; the test concerns its
    // columns alone.
    const auto pixels = draw({{QStringLiteral("W"), 40}}, size, 0);
    int first = 0, last = 0;
    EXPECT_GT(litColumns(pixels, &first, &last), 0);
    EXPECT_GE(first, 40);
    // With the pen at 40 and a cell 32 wide, nothing may be lit past column 72 although the
    // glyph's advance is larger. Light further right would come from the next cell of the page.
    EXPECT_LE(last, 40 + 32);
}
