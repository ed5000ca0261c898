// Render targets: the framebuffer object, its size policy, the fallback window, handles and the shared
// image targets.
#include "Classes/3D/Resources/FramebufferObject.h"
#include "Classes/3D/Resources/FramebufferObjectHandle.h"
#include "Classes/3D/Resources/FramebufferObject_Fallback.h"
#include "Classes/3D/Resources/FramebufferObject_OpenGL.h"
#include "Classes/3D/Resources/ImageFBOContainer.h"
#include "Classes/3D/Resources/ImageFBOPreviewTarget.h"
#include "Classes/3D/Resources/GLTexture.h"
#include "Classes/3D/Resources/MaterialPreviewImage.h"
#include "GLFixture.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"

namespace {

// Both helpers are static and leave framebuffer 0 bound when they finish, so a test can call them
// in any order but can't count on a framebuffer of its own staying bound across a call.
class FramebufferObjectTest : public GLFixture {
public:
    // Clears the target to the colour and reads it back.
    static std::vector<uint8_t> clearAndRead(FramebufferObject& fbo, float r, float g, float b, uint32_t w, uint32_t h)
    {
        // The 0x55 fill matches none of the colours the tests expect, so a read that copies
        // nothing or stops early shows up. Widening to size_t before multiplying keeps the byte
        // count out of 32-bit arithmetic.
        std::vector<uint8_t> pixels(size_t(w) * h * 4, 0x55);
        // The lock spans both the drawing and the read. The read comes after End, so it has to
        // find the target's pixels without the target still being begun.
        fbo.Lock();
        EXPECT_TRUE(fbo.Begin());
        glClearColor(r, g, b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        fbo.End(0);
        fbo.ReadRGBA(pixels.data(), w, h);
        fbo.Unlock();
        return pixels;
    }
    static GLint attachmentType(GLuint framebuffer, GLenum attachment)
    {
        glBindFramebuffer(GL_FRAMEBUFFER_EXT, framebuffer);
        // A query that fails writes nothing and leaves -1, which differs from GL_NONE, so an error
        // can't pass for a missing attachment.
        GLint type = -1;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER_EXT, attachment,
                                                 GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE_EXT, &type);
        glBindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
        return type;
    }
};

}  // namespace

TEST_F(FramebufferObjectTest, CreateGivesTheKindGLSupports)
{
    ASSERT_TRUE(OpenGL::SupportsFramebufferObject());
    std::unique_ptr<FramebufferObject> fbo(FramebufferObject::Create(32, 16, false, true, false));
    EXPECT_NE(dynamic_cast<FramebufferObject_OpenGL*>(fbo.get()), nullptr);
    EXPECT_EQ(fbo->GetWidth(), 32u);
    EXPECT_EQ(fbo->GetHeight(), 16u);
    // 1281 is what the base class and the fallback answer from GetTexture, so any other value
    // shows that a real texture was made.
    EXPECT_NE(fbo->GetTexture(), 1281u);
    // A new target starts uncounted; the count rises only when a handle takes it.
    EXPECT_EQ(fbo->referenceCount.load(), 0);
}

TEST_F(FramebufferObjectTest, TheDoNothingTargetAnswersNeutralValues)
{
    FramebufferObject nothing;
    EXPECT_FALSE(nothing.Begin());
    EXPECT_FALSE(nothing.BeginNoClear());
    EXPECT_EQ(nothing.GetFramebufferID(), 0u);
    EXPECT_EQ(nothing.GetWidth(), 0u);
    EXPECT_EQ(nothing.GetTexture(), 1281u);
    // The nines show that ReadRGBA on the base class leaves the caller's buffer as it was, rather
    // than clearing it.
    uint8_t untouched[4] = {9, 9, 9, 9};
    nothing.ReadRGBA(untouched, 1, 1);
    EXPECT_EQ(untouched[0], 9);
}

TEST_F(FramebufferObjectTest, DrawingGoesIntoTheColourTextureOfTheCurrentIndex)
{
    FramebufferObject_OpenGL fbo(8, 4, true);
    const GLuint first = fbo.GetTexture();
    auto red = clearAndRead(fbo, 1, 0, 0, 8, 4);
    // rgbaAt packs red in the top byte and alpha in the lowest, so opaque red is 0xFF0000FF. Pixel
    // (7, 3) is the far corner of the 8 x 4 target.
    EXPECT_EQ(rgbaAt(red, 8, 7, 3), 0xFF0000FFu);
    fbo.SetCurrentIndex(1);
    EXPECT_NE(fbo.GetTexture(), first);
    auto green = clearAndRead(fbo, 0, 1, 0, 8, 4);
    EXPECT_EQ(rgbaAt(green, 8, 0, 0), 0x00FF00FFu);
    // Going back to index 0 and reading without drawing again proves that the green clear went
    // only to the texture of index 1.
    fbo.SetCurrentIndex(0);
    std::vector<uint8_t> again(8 * 4 * 4);
    fbo.ReadRGBA(again.data(), 8, 4);
    EXPECT_EQ(rgbaAt(again, 8, 3, 2), 0xFF0000FFu);
}

TEST_F(FramebufferObjectTest, EnsureSizeKeepsALargerAllocationUntilARequestFallsBelowHalf)
{
    // Each side is judged alone against its 512. 300 and 256 are at least half, so 512 stays; 200,
    // 100 and 255 fall below 256, so the side shrinks to the request; 600 and 700 don't fit, so it
    // grows to exactly that.
    struct Case {
        uint32_t w, h, expectW, expectH;
    } cases[] = {{300, 300, 512, 512}, {200, 600, 200, 600}, {512, 512, 512, 512}, {256, 100, 512, 100}, {700, 255, 700, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        // A fresh 512 x 512 target for each case keeps one case's resize from changing the
        // starting size of the next.
        FramebufferObject_OpenGL fbo(512, 512, false);
        // The viewport is asked for at half the request, so it can't be mistaken for the requested
        // or the allocated size in the checks below.
        fbo.EnsureSize(c.w, c.h, c.w / 2, c.h / 2);
        EXPECT_EQ(fbo.GetWidth(), c.expectW);
        EXPECT_EQ(fbo.GetHeight(), c.expectH);
        EXPECT_EQ(fbo.GetViewportWidth(), c.w / 2);
        EXPECT_EQ(fbo.GetViewportHeight(), c.h / 2);
        // GL is asked for the texture's real width, since GetWidth alone could report a size the
        // storage doesn't have.
        GLint textureWidth = 0;
        glBindTexture(GL_TEXTURE_RECTANGLE_ARB, fbo.GetTexture());
        glGetTexLevelParameteriv(GL_TEXTURE_RECTANGLE_ARB, 0, GL_TEXTURE_WIDTH, &textureWidth);
        glBindTexture(GL_TEXTURE_RECTANGLE_ARB, 0);
        EXPECT_EQ(uint32_t(textureWidth), c.expectW);
    }
}

TEST_F(FramebufferObjectTest, ASideOfZeroLeavesNoStorageAndNoAttachments)
{
    FramebufferObject_OpenGL fbo(16, 16, false);
    // The attachments are confirmed first; otherwise the GL_NONE checks after the resize would
    // also pass on a target that never had any.
    EXPECT_EQ(attachmentType(fbo.GetFramebufferID(), GL_COLOR_ATTACHMENT0_EXT), GL_TEXTURE);
    EXPECT_EQ(attachmentType(fbo.GetFramebufferID(), GL_DEPTH_ATTACHMENT_EXT), GL_RENDERBUFFER_EXT);
    // One zero side is enough to drop everything, even though the height stays 16.
    fbo.SetSize(0, 16);
    EXPECT_EQ(fbo.GetWidth(), 0u);
    EXPECT_EQ(attachmentType(fbo.GetFramebufferID(), GL_COLOR_ATTACHMENT0_EXT), GL_NONE);
    EXPECT_EQ(attachmentType(fbo.GetFramebufferID(), GL_DEPTH_ATTACHMENT_EXT), GL_NONE);
    EXPECT_EQ(attachmentType(fbo.GetFramebufferID(), GL_STENCIL_ATTACHMENT_EXT), GL_NONE);
}

TEST_F(FramebufferObjectTest, ASecondBeginWhileInUseOnlyLogs)
{
    FramebufferObject_OpenGL fbo(4, 4, false);
    fw::LogCapture log;
    fbo.Lock();
    fbo.Begin();
    // This second begin comes without an End between, and it is the one expected to log. The two
    // End calls that follow must add no further message of that text and must leave framebuffer 0
    // bound.
    fbo.BeginNoClear();
    fbo.End(0);
    fbo.End(0);
    fbo.Unlock();
    EXPECT_EQ(log.count(QStringLiteral("FramebufferObject already in use!")), 1);
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
    EXPECT_EQ(bound, 0);
}

TEST_F(FramebufferObjectTest, ReadingIntoASmallerBufferCopiesOnlyItsPart)
{
    FramebufferObject_OpenGL fbo(64, 64, false);
    fbo.EnsureSize(40, 40, 40, 40);  // keeps the 64 x 64 allocation
    ASSERT_EQ(fbo.GetWidth(), 64u);
    auto pixels = clearAndRead(fbo, 0, 0, 1, 40, 40);
    EXPECT_EQ(pixels.size(), size_t(40 * 40 * 4));
    // Pixel (39, 39) is index 39 * 40 + 39 = 1599, the last of the 1600 in the buffer, so the copy
    // has to reach the end of the smaller area. A pixel it missed would still read 0x55555555.
    EXPECT_EQ(rgbaAt(pixels, 40, 39, 39), 0x0000FFFFu);
}

TEST_F(FramebufferObjectTest, DeletingHandsTheNamesToTheMainThread)
{
    auto* fbo = new FramebufferObject_OpenGL(4, 4, true);
    const GLuint framebuffer = fbo->GetFramebufferID();
    const GLuint texture = fbo->GetTexture();
    // Binding through the cache gives it an entry for this texture, so the last check can tell
    // that the deletion also resets the cache to 0. A name left there could be taken for bound
    // after GL reuses it.
    cache().BindTexture(0, texture, GL_TEXTURE_RECTANGLE_ARB);
    delete fbo;  // queued even on the main thread
    EXPECT_TRUE(glIsFramebuffer(framebuffer));
    // The predicate watches only the framebuffer, yet the texture is checked straight afterwards,
    // so both names have to go in the same turn of the loop.
    fw::RunLoop::main().runFor(1, [&] { return !glIsFramebuffer(framebuffer); });
    EXPECT_FALSE(glIsFramebuffer(framebuffer));
    EXPECT_FALSE(glIsTexture(texture));
    EXPECT_EQ(cache().boundTexture[0], 0u);
}

TEST_F(FramebufferObjectTest, TheLastHandleDeletesItsTarget)
{
    // The name is kept outside the block because no handle is left to ask once the block ends.
    GLuint framebuffer = 0;
    {
        FramebufferObjectHandle a;
        a.Create(8, 8, false);
        ASSERT_TRUE(a);
        framebuffer = a->GetFramebufferID();
        EXPECT_EQ(a->referenceCount.load(), 1);
        FramebufferObjectHandle b(a);
        FramebufferObjectHandle c;
        // The copy constructor brings the count to 2 and this assignment to 3. Assigning an empty
        // handle to c then releases its share, giving 2, and the end of the block releases the
        // rest.
        c = b;
        EXPECT_EQ(a->referenceCount.load(), 3);
        c = FramebufferObjectHandle();
        EXPECT_EQ(a->referenceCount.load(), 2);
        EXPECT_TRUE(glIsFramebuffer(framebuffer));
    }
    fw::RunLoop::main().runFor(1, [&] { return !glIsFramebuffer(framebuffer); });
    EXPECT_FALSE(glIsFramebuffer(framebuffer));
}

TEST_F(FramebufferObjectTest, AnEmptyHandleLogsOnAccess)
{
    fw::LogCapture log;
    FramebufferObjectHandle empty;
    // The operator is called by name so that the null pointer it returns can be compared without
    // being dereferenced.
    EXPECT_EQ(empty.operator->(), nullptr);
    EXPECT_TRUE(log.contains(QStringLiteral("accessing invalid framebufferObject")));
}

TEST_F(FramebufferObjectTest, TheFallbackDrawsIntoItsBackBufferAndNeverShrinks)
{
    FramebufferObject_Fallback fallback(20, 10, false);
    ASSERT_NE(fallback.GetContext(), nullptr);
    EXPECT_EQ(fallback.GetFramebufferID(), 0u);
    EXPECT_EQ(fallback.GetTexture(), 1281u);
    auto pixels = clearAndRead(fallback, 1, 1, 0, 20, 10);
    // Setting the low byte on the pixel read leaves alpha out of the comparison; only the yellow
    // has to match.
    EXPECT_EQ(rgbaAt(pixels, 20, 19, 9) | 0xFFu, 0xFFFF00FFu);
    // Each side keeps the larger of old and asked: 20 against 10 stays 20, 10 against 30 becomes
    // 30. Unlike the OpenGL kind, a request of 5, well below half, changes nothing.
    fallback.EnsureSize(10, 30, 10, 30);
    EXPECT_EQ(fallback.GetWidth(), 20u);
    EXPECT_EQ(fallback.GetHeight(), 30u);
    fallback.EnsureSize(5, 5, 5, 5);
    EXPECT_EQ(fallback.GetWidth(), 20u);
    EXPECT_EQ(fallback.GetHeight(), 30u);
    // The fallback has a context of its own, so the global one is made current again before later
    // GL calls.
    OpenGL::MakeCurrentContext(global);
}

TEST_F(FramebufferObjectTest, SharedImageTargetsAreCappedAndGrowAsAsked)
{
    ImageFBOContainer* thumbnail = ImageFBOContainer::GetSharedThumbnail();
    EXPECT_EQ(thumbnail, ImageFBOContainer::GetSharedThumbnail());
    EXPECT_EQ(thumbnail->GetFramebufferObject()->GetWidth(), 192u);
    EXPECT_EQ(thumbnail->GetFramebufferObject()->GetHeight(), 192u);

    ImageFBOContainer* image = ImageFBOContainer::GetShared(100, 50, 1);
    EXPECT_NE(image, thumbnail);
    // The pointer is fetched once and read after later GetShared calls, so this relies on the
    // container resizing its target in place rather than replacing it.
    FramebufferObject* target = image->GetFramebufferObject();
    // A side comes out as request * 2 * third argument: 100 * 2 * 1 = 200 here, and 10.2 * 2 * 2 =
    // 40.8 further down, rounded up to 41.
    EXPECT_EQ(target->GetWidth(), 200u);
    EXPECT_EQ(target->GetHeight(), 100u);
    EXPECT_EQ(ImageFBOContainer::GetShared(150, 20, 1), image);  // 300 grows, 40 is below half of 100
    EXPECT_EQ(target->GetWidth(), 300u);
    EXPECT_EQ(target->GetHeight(), 40u);
    ImageFBOContainer::GetShared(400, 10.2, 2);  // 1600 capped, ceil(40.8)
    EXPECT_EQ(target->GetWidth(), 1024u);
    EXPECT_EQ(target->GetHeight(), 41u);
    // A container made directly takes its sides as pixels, without doubling, but the cap of 1024
    // still applies. Asking for 10 x 10 then shrinks both sides, as 10 is below half of 1024 and
    // of 30.
    ImageFBOContainer own(2000, 30);
    EXPECT_EQ(own.GetFramebufferObject()->GetWidth(), 1024u);
    own.EnsureSize(10, 10);
    EXPECT_EQ(own.GetFramebufferObject()->GetWidth(), 10u);
    EXPECT_EQ(own.GetFramebufferObject()->GetHeight(), 10u);
}

// The rule is a static function of two numbers, so this needs no GL fixture. The pair 256 and 255
// marks the exact edge at half of 512, and the zeros cover releasing a side and allocating one
// from nothing.
TEST(FramebufferObjectPolicyTest, EnsuredSidePerAxis)
{
    struct Case {
        uint32_t request, allocated, expect;
    } cases[] = {{300, 512, 512}, {256, 512, 512}, {255, 512, 255}, {600, 512, 600}, {0, 512, 0}, {7, 0, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(FramebufferObject_OpenGL::EnsuredSide(c.request, c.allocated), c.expect)
            << c.request << " of " << c.allocated;
}

TEST_F(FramebufferObjectTest, AMaterialPreviewIsDrawnIntoTheSharedThumbnailAndTheCacheKeepsUp)
{
    ImageFBOPreviewTarget target(*ImageFBOContainer::GetSharedThumbnail());
    ASSERT_EQ(target.Width(), 192);
    // Both states are switched off through the cache first, so that the preview turning them on is
    // a real change the cache could miss.
    cache().SetLightingEnabled(false);
    cache().SetCullFaceEnabled(false);
    Material material(nullptr, 0.8f, 0.3f, 0.1f);
    const QImage image = material.GetImage(nullptr, 1, target, 0, 0);
    ASSERT_EQ(image.size(), QSize(192, 192));
    const QColor middle = image.pixelColor(96, 96);
    // The middle must be opaque and the corner region fully transparent, so the drawn shape covers
    // the centre without filling the image.
    EXPECT_EQ(middle.alpha(), 255);
    EXPECT_GT(middle.red(), middle.blue());
    EXPECT_EQ(image.pixelColor(2, 2).alpha(), 0);

    // The preview turned lighting and culling on directly; the cache says so too.
    GLStateCache fromGL(global);
    // Lighting is checked for true as well as for equality, because the two caches would also
    // agree if the preview had left it off.
    EXPECT_TRUE(cache().enableLighting);
    EXPECT_EQ(cache().enableLighting, fromGL.enableLighting);
    EXPECT_EQ(cache().enableCullFace, fromGL.enableCullFace);
    EXPECT_EQ(cache().depthFunc, fromGL.depthFunc);
    EXPECT_EQ(cache().activeTexture, fromGL.activeTexture);
    EXPECT_EQ(cache().texture2DEnabled[0], fromGL.texture2DEnabled[0]);
    cache().SetLightingEnabled(false);
    cache().SetCullFaceEnabled(false);
    glDisable(GL_DEPTH_TEST);
}

TEST_F(FramebufferObjectTest, APreviewFromValuesWearsTheTextureItIsGiven)
{
    auto green = rgbaBitmap(4, 4, [](int, int) { return 0x00FF00FFu; });
    GLuint texture = GLTexture::GetTextureFromBitmapImageRep(green.get(), QStringLiteral("green"), false, false, false, 0);
    ASSERT_NE(texture, GLTexture::kNoTexture);
    MaterialPreviewValues values;
    values.textureIncompletePath = QStringLiteral("/textures/green.png");
    values.textureID = texture;
    values.specular = 0;
    struct Case {
        GLuint id;
        bool greenWins;
    } cases[] = {{texture, true}, {GLTexture::kNoTexture, false}};
    for (const Case& c : cases) {
        // Only the ID changes between the cases while the path stays set, so it is the ID that
        // decides whether the texture is worn.
        values.textureID = c.id;
        const QImage image = MaterialPreviewImage(values, 0, *ImageFBOContainer::GetSharedThumbnail(), 0, 0);
        ASSERT_EQ(image.size(), QSize(192, 192));
        const QColor middle = image.pixelColor(96, 96);
        EXPECT_EQ(middle.alpha(), 255);
        // Green has to beat twice the red by more than 10. A grey middle of 100 gives 100 > 210,
        // which is false, while green 100 with red 0 gives 100 > 10, which is true.
        EXPECT_EQ(middle.green() > 2 * middle.red() + 10, c.greenWins) << middle.name().toStdString();
    }
    // No texture is made for the name that stands for none.
    EXPECT_FALSE(glIsTexture(GLTexture::kNoTexture));
    GLTexture::DeleteTexture(&texture, QStringLiteral("test"));
    fw::RunLoop::main().runFor(0.05);
    // The preview leaves lighting, culling and the depth test changed, so they are switched off
    // again for whatever runs next in this context.
    cache().SetLightingEnabled(false);
    cache().SetCullFaceEnabled(false);
    glDisable(GL_DEPTH_TEST);
}
