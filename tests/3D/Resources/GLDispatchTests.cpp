// Work handed to the main thread: framebuffer objects, uploads and read-backs asked for by other threads.
#include "Classes/3D/Resources/FramebufferObject_OpenGL.h"
#include "Classes/3D/Resources/GLDispatch.h"
#include "Classes/3D/Resources/GLTexture.h"
#include "GLFixture.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"

#include <atomic>
#include <thread>

namespace {

class GLDispatchTest : public GLFixture {};

// Colours are 0xRRGGBBAA and y counts from the top, so (0, 0) is red, (40, 0) green, (0, 40) blue
// and (40, 40) white. Four different quadrants make a flip or a swap along either axis show up as
// wrong pixels.
uint32_t quadrantColour(int x, int y)
{
    const bool right = x >= 32;
    const bool bottom = y >= 32;
    if (!bottom)
        return right ? 0x00FF00FFu : 0xFF0000FFu;
    return right ? 0xFFFFFFFFu : 0x0000FFFFu;
}

// Draws the texture over the whole target, one texel per pixel.
void drawTextureFullTarget(GLStateCache& cache, GLuint texture, int w, int h)
{
    // This sets the matrices and leaves the viewport alone, so one texel covers one pixel only if
    // the viewport is already w x h.
    GLFixture::pixelProjection(w, h);
    cache.SetLightingEnabled(false);
    cache.SetBlendEnabled(false);
    cache.SetTexture2DEnabled(0, true);
    cache.BindTexture(0, texture);
    // GL_REPLACE writes the texel as it is. Under GL_MODULATE, which is put back after the quad, a
    // current colour left by an earlier draw would tint it.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, 0);
    glTexCoord2f(1, 0);
    glVertex2f(float(w), 0);
    glTexCoord2f(1, 1);
    glVertex2f(float(w), float(h));
    glTexCoord2f(0, 1);
    glVertex2f(0, float(h));
    glEnd();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    cache.SetTexture2DEnabled(0, false);
}

}  // namespace

TEST_F(GLDispatchTest, WorkerGetsBackThePixelsItDrewThroughTheMainThread)
{
    // The test body holds the bitmap until after the join, so the raw pointer the worker passes on
    // stays valid.
    auto bitmap = rgbaBitmap(64, 64, quadrantColour);
    ASSERT_TRUE(bitmap);
    // Read here while the worker still runs, hence atomic. The plain variables are checked after
    // join(), which orders the worker's writes before those reads.
    std::atomic<bool> done{false};
    std::vector<uint8_t> pixels;
    GLuint framebufferName = 0;
    GLuint texture = GLTexture::kNoTexture;
    bool creatorWasMainThread = true;

    std::thread worker([&] {
        creatorWasMainThread = fw::RunLoop::isMainThread();
        auto* fbo = new FramebufferObject_OpenGL(64, 64, false);  // waits for the main thread
        framebufferName = fbo->GetFramebufferID();
        texture = GLTexture::GetTextureFromBitmapImageRep(bitmap.get(), QStringLiteral("quadrants"), false, false,
                                                          false, 0);
        std::vector<uint8_t> read(64 * 64 * 4, 0);
        // The trailing true makes the worker wait. The block uses the worker's locals by
        // reference, and the copy into pixels needs the finished read-back.
        fw::RunLoop::main().performOnMainThread(
            [&] {
                fbo->Lock();
                fbo->Begin();
                // Transparent black matches none of the quadrants, whose alpha is 0xFF, so a pixel
                // the quad misses counts as wrong.
                glClearColor(0, 0, 0, 0);
                glClear(GL_COLOR_BUFFER_BIT);
                drawTextureFullTarget(*OpenGL::CurrentStateCache(), texture, 64, 64);
                fbo->End(0);
                fbo->ReadRGBA(read.data(), 64, 64);
                fbo->Unlock();
            },
            true);
        pixels = read;
        delete fbo;                                              // does not wait
        GLTexture::DeleteTexture(&texture, QStringLiteral("test"));  // does not wait
        done = true;
    });
    // The loop has to run before the join: the worker waits for blocks that are served here, and
    // joining first would leave both threads waiting for each other.
    EXPECT_TRUE(fw::RunLoop::main().runFor(20, [&] { return done.load(); }));
    worker.join();
    // The two deletions may still be queued when done turns true. This extra turn lets them run
    // before the names are checked.
    fw::RunLoop::main().runFor(0.05);

    EXPECT_FALSE(creatorWasMainThread);
    EXPECT_NE(framebufferName, 1281u);
    // Stops the test on a short buffer, since the loop below indexes it without a bounds check.
    ASSERT_EQ(pixels.size(), size_t(64 * 64 * 4));
    int wrong = 0;
    // y counts from the bitmap's top and the read-back from the bottom: bitmap row 0 is expected
    // in read row 63, and row 63 in read row 0.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (rgbaAt(pixels, 64, x, 63 - y) != quadrantColour(x, y))
                ++wrong;
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(texture, GLTexture::kNoTexture);
    EXPECT_FALSE(glIsFramebuffer(framebufferName));
}

TEST_F(GLDispatchTest, OnTheMainThreadAGetAnswersTheNameWithinTheCall)
{
    auto bitmap = rgbaBitmap(8, 8, [](int, int) { return 0x336699FFu; });
    GLuint t = GLTexture::GetTextureFromBitmapImageRep(bitmap.get(), QStringLiteral("inline"), false, false, false, 0);
    ASSERT_NE(t, GLTexture::kNoTexture);
    // No loop runs in this test, so an upload that was merely queued would fail here. glIsTexture
    // also needs more than a reserved name: the texture must have been bound once.
    EXPECT_TRUE(glIsTexture(t));
    GLTexture::DeleteTexture(&t, QStringLiteral("test"));
    EXPECT_EQ(t, GLTexture::kNoTexture);
}

TEST_F(GLDispatchTest, DeletingFromAnotherThreadClearsTheNameAtOnceAndTheGLNameLater)
{
    auto bitmap = rgbaBitmap(8, 8, [](int, int) { return 0xFFFFFFFFu; });
    GLuint t = GLTexture::GetTextureFromBitmapImageRep(bitmap.get(), QStringLiteral("later"), false, false, false, 0);
    // Kept apart because DeleteTexture overwrites t, and GL is still to be asked about the old
    // name.
    const GLuint name = t;
    ASSERT_TRUE(glIsTexture(name));
    std::thread worker([&] { GLTexture::DeleteTexture(&t, QStringLiteral("worker")); });
    worker.join();  // the main thread has not run its loop: the deletion is still queued
    EXPECT_EQ(t, GLTexture::kNoTexture);
    EXPECT_TRUE(glIsTexture(name));
    // The condition ends the run as soon as the texture is gone; the time is just the upper limit.
    fw::RunLoop::main().runFor(0.05, [&] { return !glIsTexture(name); });
    EXPECT_FALSE(glIsTexture(name));
}

TEST_F(GLDispatchTest, WaitingGetsFromManyThreadsEachAnswerTheirOwnTexture)
{
    constexpr int kThreads = 4;
    // Each thread writes its own element and the vector is never resized meanwhile, so no lock is
    // needed.
    std::vector<GLuint> names(kThreads, GLTexture::kNoTexture);
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            // The red byte tells the textures apart: thread 0 gives 0x100000FF, thread 3 gives
            // 0x400000FF.
            auto bitmap = rgbaBitmap(4, 4, [i](int, int) { return uint32_t(0x10 * (i + 1)) << 24 | 0xFFu; });
            names[size_t(i)] = GLTexture::GetTextureFromBitmapImageRep(bitmap.get(), QStringLiteral("many"), false,
                                                                      false, false, 0);
            ++finished;
        });
    EXPECT_TRUE(fw::RunLoop::main().runFor(20, [&] { return finished.load() == kThreads; }));
    for (auto& t : threads)
        t.join();
    for (int i = 0; i < kThreads; ++i) {
        ASSERT_NE(names[size_t(i)], GLTexture::kNoTexture);
        std::vector<uint8_t> texel(4 * 4 * 4);
        glBindTexture(GL_TEXTURE_2D, names[size_t(i)]);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel.data());
        // The bind above went past the cache, so the texture the cache believes bound is put back.
        glBindTexture(GL_TEXTURE_2D, cache().boundTexture[cache().activeTexture]);
        EXPECT_EQ(texel[0], 0x10 * (i + 1));
    }
    for (GLuint& t : names)
        GLTexture::DeleteTexture(&t, QStringLiteral("test"));
}

TEST(GLDispatchPtrWrapTest, PlainInitialisationIsRefusedWithItsLogLine)
{
    fw::LogCapture log;
    auto wrap = fw::make<GLDispatchPtrWrap>();
    wrap->init();
    EXPECT_TRUE(log.contains(QStringLiteral("-[GLDispatchPtrWrap init] - invalid initializer! ('GLDispatchPtrWrap')")));
    EXPECT_EQ(wrap->pointerValue(), nullptr);
}

TEST(GLDispatchPtrWrapTest, ReleasingTheWrapDeletesItsDescriptor)
{
    // The flag lives outside the probe, so it can still be read once the probe is gone.
    struct Probe : GLDispatchData {
        explicit Probe(bool* flag) : deleted(flag) {}
        ~Probe() override { *deleted = true; }
        bool* deleted;
    };
    bool deleted = false;
    {
        // The inner block ends the wrap's only reference. The test has no delete of its own,
        // because the wrap owns the probe.
        auto wrap = fw::make<GLDispatchPtrWrap>();
        wrap->initWithPointer(new Probe(&deleted));
        EXPECT_FALSE(deleted);
    }
    EXPECT_TRUE(deleted);
}
