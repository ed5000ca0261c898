// Texture uploads: power-of-two stretching, the size cap, row order, the format table, mipmaps, re-uploads.
#include "Classes/3D/Resources/GLDispatch.h"
#include "Classes/3D/Resources/GLTexture.h"
#include "GLFixture.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

namespace {

// Uploads small generated bitmaps through GLTexture and reads the outcome back from GL itself:
// level sizes, internal format, filters, wrap modes and texels. The tests share two helpers, one
// that uploads with the flags off by default and one that fetches level 0 as RGBA bytes. Tests
// about bindings also compare GL's answer with the record kept by cache(), since the two must
// agree. Textures made here belong to the test, which hands them back through DeleteTexture.
class GLTextureTest : public GLFixture {
public:
    GLuint upload(const fw::Ref<fw::BitmapImageRep>& bitmap, bool clamp = false, bool grey = false, bool filtering = false)
    {
        return GLTexture::GetTextureFromBitmapImageRep(bitmap.get(), QStringLiteral("test"), clamp, grey, filtering, 0);
    }
    // Sizes the buffer from what GL reports for level 0, not from the bitmap, because an upload
    // may have stretched or capped the sides. Texture row 0 comes first.
    std::vector<uint8_t> texels(GLuint t)
    {
        const int w = textureLevelParameter(t, 0, GL_TEXTURE_WIDTH);
        const int h = textureLevelParameter(t, 0, GL_TEXTURE_HEIGHT);
        std::vector<uint8_t> out(size_t(w) * size_t(h) * 4);
        GLint previous = 0;
        // The binding is saved and restored with plain GL calls on the active unit, so the record
        // in cache() stays true without being touched.
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glBindTexture(GL_TEXTURE_2D, t);
        // Rows are packed tightly to match the buffer: a pack alignment of 8 left by other code
        // would pad rows of odd width and write past its end.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        glBindTexture(GL_TEXTURE_2D, GLuint(previous));
        return out;
    }
};

}  // namespace

TEST_F(GLTextureTest, SidesBecomePowersOfTwoStretchedAndCappedAt1024)
{
    struct Case {
        // A side goes up to the next power of two and then stops at 1024: 300 becomes 512, 200
        // becomes 256, and 1025 would need 2048 but is capped. 256 and 1 are already powers of two
        // and stay.
        int w, h, textureW, textureH;
    } cases[] = {{300, 200, 512, 256}, {2048, 2048, 1024, 1024}, {256, 256, 256, 256}, {3, 1, 4, 1}, {1025, 8, 1024, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        // Red with a green right quarter: stretching keeps green at the right edge, padding would not.
        auto bitmap = rgbaBitmap(c.w, c.h, [&](int x, int) { return x >= c.w - std::max(1, c.w / 4) ? 0x00FF00FFu : 0xFF0000FFu; });
        // At width 300 the green starts at x = 225. At width 3 the quarter rounds down to 0, so
        // the max keeps one green column.
        GLuint t = upload(bitmap);
        ASSERT_NE(t, GLTexture::kNoTexture);
        EXPECT_EQ(textureLevelParameter(t, 0, GL_TEXTURE_WIDTH), c.textureW);
        EXPECT_EQ(textureLevelParameter(t, 0, GL_TEXTURE_HEIGHT), c.textureH);
        const auto px = texels(t);
        EXPECT_EQ(rgbaAt(px, c.textureW, 0, 0), 0xFF0000FFu);
        if (c.w > 1) {
            EXPECT_EQ(rgbaAt(px, c.textureW, c.textureW - 1, c.textureH - 1), 0x00FF00FFu);
        }
        GLTexture::DeleteTexture(&t, QStringLiteral("test"));
    }
}

TEST_F(GLTextureTest, TheBitmapsTopRowIsTheTexturesLastRow)
{
    // A 4 x 4 bitmap needs no stretching, so no blending between rows can blur which row went
    // where.
    auto bitmap = rgbaBitmap(4, 4, [](int, int y) { return y == 0 ? 0xFFFFFFFFu : 0x000000FFu; });
    GLuint t = upload(bitmap);
    const auto px = texels(t);
    // Bitmap row y lands in texture row 3 - y: the white row 0 is found at 3, and texture row 0
    // holds the bitmap's black bottom row.
    EXPECT_EQ(rgbaAt(px, 4, 2, 3), 0xFFFFFFFFu);
    EXPECT_EQ(rgbaAt(px, 4, 2, 0), 0x000000FFu);
    GLTexture::DeleteTexture(&t, QStringLiteral("test"));
}

TEST_F(GLTextureTest, InternalFormatFollowsBitsPerPixelAndTheGreyFlag)
{
    // The grey flag decides for luminance, not the colour space: 8-bit white without the flag is
    // still stored as GL_RGB, and 24-bit RGB with it becomes GL_LUMINANCE.
    struct Case {
        int bitsPerPixel;
        fw::ColorSpace space;
        bool grey;
        GLint internalFormat;
    } cases[] = {
        {8, fw::ColorSpace::CalibratedWhite, false, GL_RGB},
        {8, fw::ColorSpace::DeviceWhite, true, GL_LUMINANCE},
        {24, fw::ColorSpace::DeviceRGB, false, GL_RGB},
        {24, fw::ColorSpace::DeviceRGB, true, GL_LUMINANCE},
        {32, fw::ColorSpace::DeviceRGB, false, GL_RGBA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bitsPerPixel);
        const int w = 6;  // rows of 18 bytes at 24 bits: not four-byte aligned
        // At 24 bits this gives 6 * 24 / 8 = 18 bytes. GL's default unpack alignment of 4 would
        // step 20 bytes from row to row.
        const int bpr = w * c.bitsPerPixel / 8;
        QByteArray rows(bpr * 4, char(0x80));
        auto bitmap = fw::BitmapImageRep::imageRepWithRows(rows, w, 4, c.bitsPerPixel, bpr, c.space);
        ASSERT_TRUE(bitmap);
        GLuint t = upload(bitmap, false, c.grey);
        ASSERT_NE(t, GLTexture::kNoTexture);
        EXPECT_EQ(textureLevelParameter(t, 0, GL_TEXTURE_INTERNAL_FORMAT), c.internalFormat);
        const auto px = texels(t);
        // Only the first byte is compared, because a luminance texture read as RGBA returns its
        // value in red and zero in green and blue.
        EXPECT_EQ(px[0], 0x80);
        GLTexture::DeleteTexture(&t, QStringLiteral("test"));
    }
}

TEST_F(GLTextureTest, LayoutsWithoutAnUploadAreLoggedAndAnswerNoTexture)
{
    fw::LogCapture log;
    // 8 x 4 pixels of 2 bytes make 16 bytes a row. The bitmap itself is accepted, so the refusal
    // below comes from the upload.
    auto bitmap = fw::BitmapImageRep::imageRepWithRows(QByteArray(8 * 4 * 2, 0), 8, 4, 16, 16, fw::ColorSpace::DeviceRGB);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(upload(bitmap), GLTexture::kNoTexture);
    EXPECT_TRUE(log.contains(
        QStringLiteral("GLDispatch_GetTextureFromBitmapImageRep - Invalid BitsPerPixel : test, 16")));
}

TEST_F(GLTextureTest, NoBitmapLogsAndAnswersNoTexture)
{
    fw::LogCapture log;
    EXPECT_EQ(GLTexture::GetTextureFromBitmapImageRep(nullptr, QStringLiteral("missing"), false, false, false, 0),
              GLTexture::kNoTexture);
    EXPECT_TRUE(log.contains(QStringLiteral("GLDispatch_GetTextureFromBitmapImageRep - NULL image : missing")));
    // The image entry point reports a null image with a message of its own, so both paths need
    // checking.
    EXPECT_EQ(GLTexture::GetTextureFromImage(nullptr, QStringLiteral("none"), false, false, false, 0),
              GLTexture::kNoTexture);
    EXPECT_TRUE(log.contains(QStringLiteral("GetTextureFromImage - bitmap == NULL")));
}

TEST_F(GLTextureTest, FilteringBuildsMipmapsAndClampingClampsBothAxes)
{
    struct Case {
        bool clamp, filtering;
        // Without filtering the minifying filter must be one that reads no mipmaps: GL's default
        // one does, and a texture with level 0 alone would then be incomplete.
        GLint minFilter, magFilter, wrap;
        bool hasLevel1;
    } cases[] = {
        {false, false, GL_NEAREST, GL_NEAREST, GL_REPEAT, false},
        {true, true, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, GL_CLAMP_TO_EDGE, true},
    };
    for (const Case& c : cases) {
        auto bitmap = rgbaBitmap(16, 8, [](int x, int) { return x < 8 ? 0xFF0000FFu : 0x0000FFFFu; });
        GLuint t = upload(bitmap, c.clamp, false, c.filtering);
        EXPECT_EQ(textureParameter(t, GL_TEXTURE_MIN_FILTER), c.minFilter);
        EXPECT_EQ(textureParameter(t, GL_TEXTURE_MAG_FILTER), c.magFilter);
        EXPECT_EQ(textureParameter(t, GL_TEXTURE_WRAP_S), c.wrap);
        EXPECT_EQ(textureParameter(t, GL_TEXTURE_WRAP_T), c.wrap);
        // Level 1 halves the 16 x 8 base, so it is 8 wide. A level that was never defined reports
        // width 0.
        EXPECT_EQ(textureLevelParameter(t, 1, GL_TEXTURE_WIDTH), c.hasLevel1 ? 8 : 0);
        GLTexture::DeleteTexture(&t, QStringLiteral("test"));
    }
}

TEST_F(GLTextureTest, UploadsLeaveUnitZeroActiveWithItsPreviousTexture)
{
    GLuint mine = 0;
    glGenTextures(1, &mine);
    // The upload starts with unit 2 active while unit 0 holds a texture, so both a wrong final
    // unit and a lost binding would show.
    cache().BindTexture(1, 0);
    cache().BindTexture(0, mine);
    cache().SetActiveTexture(2);
    auto bitmap = rgbaBitmap(4, 4, [](int, int) { return 0xFFFFFFFFu; });
    GLuint t = upload(bitmap);
    EXPECT_EQ(cache().activeTexture, 0);
    EXPECT_EQ(cache().boundTexture[0], mine);
    GLint bound = 0;
    // Asks GL directly, since a cache record can look right while the real binding differs.
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), mine);

    // A re-upload keeps the bitmap's own size and gives the remembered unit back.
    cache().SetActiveTexture(3);
    auto other = rgbaBitmap(100, 60, [](int, int) { return 0x00FF00FFu; });
    // Unlike the first upload, this one neither rounds 100 x 60 up to 128 x 64 nor ends on unit 0:
    // unit 3 stays active.
    GLTexture::SetTextureFromBitmapImageRep(t, other.get(), false, false, false);
    EXPECT_EQ(cache().activeTexture, 3);
    EXPECT_EQ(cache().boundTexture[0], mine);
    EXPECT_EQ(textureLevelParameter(t, 0, GL_TEXTURE_WIDTH), 100);
    EXPECT_EQ(textureLevelParameter(t, 0, GL_TEXTURE_HEIGHT), 60);
    EXPECT_EQ(rgbaAt(texels(t), 100, 50, 30), 0x00FF00FFu);

    cache().SetActiveTexture(0);
    GLTexture::DeleteTexture(&t, QStringLiteral("test"));
    glDeleteTextures(1, &mine);
    // The plain glDeleteTextures above unbinds the texture in GL without telling the cache, so the
    // record is set to 0 by hand. A stale name could make a later bind of a reused name look
    // redundant.
    cache().boundTexture[0] = 0;
}

TEST_F(GLTextureTest, ADeletedTextureDoesNotStayInTheCache)
{
    auto bitmap = rgbaBitmap(4, 4, [](int, int) { return 0xFF00FFFFu; });
    GLuint t = upload(bitmap);
    // Kept apart because DeleteTexture is given the address of t, and the old name is still needed
    // for the wait below.
    const GLuint name = t;
    cache().BindTexture(0, t);
    GLTexture::DeleteTexture(&t, QStringLiteral("test"));
    // The deletion need not be finished when DeleteTexture returns, so the main run loop is run
    // until GL no longer knows the name or the time is up.
    fw::RunLoop::main().runFor(1, [&] { return !glIsTexture(name); });
    EXPECT_EQ(cache().boundTexture[0], 0u);
    // GL may hand the name out again: binding it through the cache must reach GL.
    GLuint again = upload(bitmap);
    cache().BindTexture(0, again);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), again);
    GLTexture::DeleteTexture(&again, QStringLiteral("test"));
}

TEST_F(GLTextureTest, SetTextureWithoutABitmapLogs)
{
    fw::LogCapture log;
    // No texture is generated for the name 1: with a null bitmap the calls are only expected to
    // log, each entry point with its own message.
    GLTexture::SetTextureFromImage(1, nullptr, false, false, false);
    EXPECT_TRUE(log.contains(QStringLiteral("GLTexture : SetTextureFromImage, bitmap == NULL")));
    GLTexture::SetTextureFromBitmapImageRep(1, nullptr, false, false, false);
    EXPECT_TRUE(log.contains(QStringLiteral("GLDispatch_SetTextureFromBitmapImageRep - fpImage == NULL")));
}

TEST_F(GLTextureTest, ImagesAndFilesGoThroughTheirBitmaps)
{
    auto image = fw::Image::imageWithPixelSize(30, 20, fw::Size(30, 20));
    image->lockFocus();
    fw::GraphicsContext::currentContext()->setFillColor(fw::Color::calibratedRGB(0, 0, 1));
    fw::GraphicsContext::currentContext()->fillRect(fw::Rect(0, 0, 30, 20));
    image->unlockFocus();
    GLuint fromImage = GLTexture::GetTextureFromImage(image.get(), QStringLiteral("blue"), false, false, false, 0);
    // Both sides of the 30 x 20 image round up to 32, so the width is checked here and the height
    // on the texture loaded from the file.
    EXPECT_EQ(textureLevelParameter(fromImage, 0, GL_TEXTURE_WIDTH), 32);
    EXPECT_EQ(rgbaAt(texels(fromImage), 32, 5, 5), 0x0000FFFFu);

    const QString path = QDir::temp().filePath(QStringLiteral("domovia-gltexture-test.png"));
    ASSERT_TRUE(image->writeToFile(path, image->PNGRepresentation()));
    GLuint fromFile = GLTexture::GetTextureFromFile(path, false, false, false, 0);
    EXPECT_EQ(textureLevelParameter(fromFile, 0, GL_TEXTURE_HEIGHT), 32);
    EXPECT_EQ(rgbaAt(texels(fromFile), 32, 5, 5), 0x0000FFFFu);
    QFile::remove(path);
    GLTexture::DeleteTexture(&fromImage, QStringLiteral("test"));
    GLTexture::DeleteTexture(&fromFile, QStringLiteral("test"));
}
