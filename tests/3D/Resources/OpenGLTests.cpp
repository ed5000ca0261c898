// The context lock, one state cache per context, limits, extension probes and client-array drawing.
#include "Classes/3D/Resources/BufferObject.h"
#include "Classes/3D/Resources/FramebufferObject_OpenGL.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "GLFixture.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"

#include <memory>
#include <vector>

#include <atomic>
#include <future>
#include <thread>

namespace {

// TEST_F takes its suite name from this class, so the empty subclass gives these tests their own
// suite while GLFixture still supplies `global`, `cache()` and the pixel helpers. GoogleTest
// refuses a suite that mixes TEST and TEST_F, so the test without a fixture below uses another
// name.
class OpenGLTest : public GLFixture {};

}  // namespace

TEST_F(OpenGLTest, EachContextHasOneCacheReusedWhenMadeCurrentAgain)
{
    GLStateCache* first = OpenGL::CurrentStateCache();
    // Later checks compare against this count and not a fixed number, because other contexts may
    // already have caches when the test starts.
    const int count = OpenGL::StateCacheCount();
    OpenGL::MakeCurrentContext(global);
    EXPECT_EQ(OpenGL::CurrentStateCache(), first);
    EXPECT_EQ(OpenGL::StateCacheCount(), count);

    fw::Ref<fw::GLContext> second = fw::GLContext::create();
    ASSERT_TRUE(second);
    OpenGL::MakeCurrentContext(second.get());
    GLStateCache* secondCache = OpenGL::CurrentStateCache();
    EXPECT_NE(secondCache, first);
    EXPECT_EQ(secondCache->context, second.get());
    EXPECT_EQ(OpenGL::StateCacheCount(), count + 1);
    EXPECT_TRUE(glIsEnabled(GL_NORMALIZE));  // a new cache's context gets normalisation on
    OpenGL::MakeCurrentContext(second.get());
    EXPECT_EQ(OpenGL::StateCacheCount(), count + 1);
    // Going back must find the first cache again, not build a third one. It also leaves `global`
    // current before `second` drops its reference at the end of the scope.
    OpenGL::MakeCurrentContext(global);
    EXPECT_EQ(OpenGL::CurrentStateCache(), first);
}

TEST_F(OpenGLTest, SharedContextsSeeTheSameTextures)
{
    GLuint t = 0;
    glGenTextures(1, &t);
    // glGenTextures only reserves a name; glIsTexture answers true only once the name has been
    // bound, so the bind is what the other context's check depends on.
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    fw::Ref<fw::GLContext> other = fw::GLContext::create();
    OpenGL::MakeCurrentContext(other.get());
    EXPECT_TRUE(glIsTexture(t));
    OpenGL::MakeCurrentContext(global);
    glDeleteTextures(1, &t);
}

TEST_F(OpenGLTest, LimitsCapTheTextureSizeAt1024)
{
    GLint realMax = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &realMax);
    ASSERT_GT(realMax, 1024);  // llvmpipe's limit is far above the cap
    int limits[2] = {0, 0};
    // The first entry receives the light count and the second the texture size, which is why they
    // are compared with different GL queries below.
    OpenGL::GetLimits(limits);
    GLint lights = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &lights);
    EXPECT_EQ(limits[0], lights);
    // Fixed-function OpenGL guarantees at least eight lights.
    EXPECT_GE(limits[0], 8);
    EXPECT_EQ(limits[1], 1024);
    EXPECT_EQ(OpenGL::SharedLimits()[1], 1024);
}

TEST(OpenGLExtensionTest, WordsAreMatchedWholeAtSingleBlanks)
{
    // The near misses each break one end of the word: `_x` continues it, the leading `X` joins on
    // in front, and the cut-off form lacks its last letter. The last row has a doubled and a
    // trailing blank, so empty words between blanks must not stop the search.
    struct Case {
        const char* extensions;
        bool expect;
    } cases[] = {
        {"GL_EXT_framebuffer_object", true},
        {"GL_ARB_a GL_EXT_framebuffer_object GL_ARB_b", true},
        {"GL_ARB_a GL_EXT_framebuffer_object", true},
        {"GL_EXT_framebuffer_object_x GL_ARB_b", false},
        {"GL_EXT_framebuffer_objec", false},
        {"XGL_EXT_framebuffer_object", false},
        {"", false},
        {"GL_ARB_a  GL_EXT_framebuffer_object ", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpenGL::ExtensionStringContains(c.extensions, "GL_EXT_framebuffer_object"), c.expect) << c.extensions;
}

TEST_F(OpenGLTest, ProbesFindTheExtensionsMesaHas)
{
    EXPECT_TRUE(OpenGL::SupportsFramebufferObject());
    EXPECT_TRUE(OpenGL::SupportsMultisample());
}

TEST_F(OpenGLTest, ExitingWithAnotherContextLogsAndStillUnlocks)
{
    fw::Ref<fw::GLContext> other = fw::GLContext::create();
    fw::LogCapture log;
    OpenGL::EnterContext(global, 20);
    EXPECT_EQ(OpenGL::EnteredContext(), global);
    EXPECT_EQ(OpenGL::EnteredCallerTag(), 20);
    // The caller tag matches the entry and only the context differs, so the logged message comes
    // from the context comparison.
    OpenGL::ExitContext(other.get(), 20);
    EXPECT_TRUE(log.contains(QStringLiteral("ExitContext - ExitContext doesn't match previous OpenGL::EnterContext")));
    // Another thread can take the lock now (it never makes a context current there).
    auto entered = std::async(std::launch::async, [] {
        OpenGL::EnterContext(nullptr, 3);
        OpenGL::ExitContext(nullptr, 3);
        return true;
    });
    ASSERT_EQ(entered.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(entered.get());
    // The mismatched exit makes no promise here about which context it leaves current, so the test
    // sets `global` itself.
    OpenGL::MakeCurrentContext(global);
}

TEST_F(OpenGLTest, TheThreadHoldingTheLockMayEnterAgainAndGetsItsContextBack)
{
    // A frame holds the lock while a texture or framebuffer made during drawing brackets its
    // own work: that must not wait for itself.
    fw::Ref<fw::GLContext> frameContext = fw::GLContext::create();
    ASSERT_NE(frameContext, nullptr);
    fw::LogCapture log;
    OpenGL::EnterContext(frameContext.get(), 2);
    // The second entry nests on the same thread: context and tag become `global` and 20, while the
    // outer pair, `frameContext` and 2, has to be remembered for the matching exit.
    OpenGL::EnterContext(global, 20);
    EXPECT_EQ(OpenGL::EnteredContext(), global);
    EXPECT_EQ(fw::GLContext::currentContext(), global);
    OpenGL::ExitContext(global, 20);
    EXPECT_EQ(OpenGL::EnteredContext(), frameContext.get());
    EXPECT_EQ(OpenGL::EnteredCallerTag(), 2);
    EXPECT_EQ(fw::GLContext::currentContext(), frameContext.get());
    // Still held: another thread waits until the outer exit.
    std::atomic<bool> otherEntered{false};
    std::thread other([&] {
        OpenGL::EnterContext(nullptr, 3);
        otherEntered = true;
        OpenGL::ExitContext(nullptr, 3);
    });
    // The pause gives the other thread time to reach EnterContext, so a flag that is still false
    // points to waiting and not to a late start.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(otherEntered.load());
    // This outer exit must come before the join. The other thread can't finish while the lock is
    // held, so joining first would wait forever.
    OpenGL::ExitContext(frameContext.get(), 2);
    other.join();
    EXPECT_TRUE(otherEntered.load());
    EXPECT_FALSE(log.contains(QStringLiteral("ExitContext doesn't match")));
    OpenGL::MakeCurrentContext(global);
}

TEST_F(OpenGLTest, TheContextLockKeepsThreadsApart)
{
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            for (int k = 0; k < 200; ++k) {
                OpenGL::EnterContext(nullptr, 1);
                // fetch_add returns the old value, which is 0 when no other thread is between
                // enter and exit. With two threads inside, the second would read 1 and count an
                // overlap. Four threads make 800 entries in total.
                if (inside.fetch_add(1) != 0)
                    ++overlaps;
                inside.fetch_sub(1);
                OpenGL::ExitContext(nullptr, 1);
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(overlaps.load(), 0);
}

TEST_F(OpenGLTest, ClientArraysDrawAndTheCacheRecordsTheirState)
{
    FramebufferObject_OpenGL fbo(16, 16, false);
    fbo.Lock();
    fbo.Begin();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    pixelProjection(16, 16);
    // Lighting and texturing go off so that the pixels show the vertex colours unchanged and can
    // be compared exactly.
    cache().SetLightingEnabled(false);
    cache().SetTexture2DEnabled(0, false);
    glDisable(GL_DEPTH_TEST);
    // Two triangles split the 16 by 16 square along its diagonal: vertices 0 to 2 cover the half
    // where x exceeds y, vertices 3 to 5 the other half.
    const float vertices[] = {0, 0, 0, 16, 0, 0, 16, 16, 0, 0, 0, 0, 16, 16, 0, 0, 16, 0};
    // Three bytes per vertex: red for the first triangle, green for the second.
    const uint8_t colors[] = {255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0};
    const float texCoords[12] = {};
    ClientArrays arrays;
    arrays.vertex = true;
    arrays.vertices = vertices;
    arrays.color = true;
    arrays.colors = colors;
    // Using unit 2 while units 0 and 1 stay off shows that arrays are tracked per unit, and leaves
    // the client active unit at 2.
    arrays.texCoord[2] = true;
    arrays.texCoords[2] = texCoords;
    glShadeModel(GL_FLAT);
    OpenGL::DrawArrays(arrays, GL_TRIANGLES, 0, 6);
    EXPECT_TRUE(cache().vertexArrayEnabled);
    EXPECT_TRUE(cache().colorArrayEnabled);
    EXPECT_FALSE(cache().normalArrayEnabled);
    EXPECT_TRUE(cache().texCoordArrayEnabled[2]);
    EXPECT_EQ(cache().clientActiveTexture, 2);
    EXPECT_TRUE(glIsEnabled(GL_COLOR_ARRAY));
    // GL_TEXTURE_COORD_ARRAY is reported for the client active unit, so unit 2 has to be selected
    // before asking GL.
    glClientActiveTexture(GL_TEXTURE2);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));

    // Indexed: the upper-left triangle again in blue through the same arrays, colours off.
    arrays.color = false;
    arrays.texCoord[2] = false;
    // Drawing with a colour array leaves the current colour undefined, so it's set after
    // DrawArrays; with the array off, the next draw takes this blue.
    glColor3f(0, 0, 1);
    // Indices 3, 4 and 5 pick the second triangle, so the red one stays as it was.
    const GLuint indices[] = {3, 4, 5};
    OpenGL::DrawElements(arrays, GL_TRIANGLES, 3, GL_UNSIGNED_INT, indices);
    EXPECT_FALSE(cache().colorArrayEnabled);
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_FALSE(cache().texCoordArrayEnabled[2]);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    fbo.End(0);
    std::vector<uint8_t> pixels(16 * 16 * 4);
    fbo.ReadRGBA(pixels.data(), 16, 16);
    fbo.Unlock();
    glShadeModel(GL_SMOOTH);

    // At x 12, y 2 the pixel lies clear of the diagonal. The packed value has red in the top byte
    // and alpha in the lowest.
    EXPECT_EQ(rgbaAt(pixels, 16, 12, 2), 0xFF0000FFu);  // lower-right triangle, red
    EXPECT_EQ(rgbaAt(pixels, 16, 2, 12), 0x0000FFFFu);  // upper-left, drawn blue over green
    arrays.vertex = false;
    // Setting the arrays without a draw must also switch off what the last draw enabled.
    OpenGL::SetClientArrays(arrays);
    EXPECT_FALSE(cache().vertexArrayEnabled);
}

TEST_F(OpenGLTest, PreferencesWindowExtraWidthDefaultsToZero)
{
    EXPECT_EQ(OpenGL::PrefWindowExtraWidth(), 0.0);
}

namespace {
// Reads the buffer back from GL. The result starts as -1, a value `fill` never writes here, so
// floats that were not read stand out. Binding goes through GLStateCache to keep the recorded
// binding in step, and ends at 0.
std::vector<float> glCopyOf(GLuint name, int floats)
{
    std::vector<float> out(size_t(floats), -1.0f);
    GLStateCache::BindArrayBuffer(name);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(floats * sizeof(float)), out.data());
    GLStateCache::BindArrayBuffer(0);
    return out;
}
// Writes 16 consecutive values, so the storage must hold at least 64 bytes. After the unlock the
// GL copy counts as out of date.
void fill(BufferObject& b, float first)
{
    auto* f = static_cast<float*>(b.LockWrite());
    ASSERT_NE(f, nullptr);
    for (int i = 0; i < 16; ++i)
        f[i] = first + float(i);
    b.UnlockWrite(true);
}
}  // namespace

// Buffer objects are used where they pay: not on a rasteriser on the processor (the tests' llvmpipe),
// unless asked for; either path can be forced, and the choice given back.
TEST_F(OpenGLTest, BufferObjectsAreLeftToTheContextUnlessForced)
{
    ASSERT_TRUE(OpenGL::SupportsBufferObjects());
    // Lower-cased because `contains` compares case by default and the names searched for are in
    // lower case.
    const QByteArray renderer = QByteArray(reinterpret_cast<const char*>(glGetString(GL_RENDERER))).toLower();
    const bool software = renderer.contains("llvmpipe") || renderer.contains("softpipe") || renderer.contains("swrast");
    EXPECT_EQ(OpenGL::BufferObjectsInUse(), !software) << renderer.toStdString();
    OpenGL::SetBufferObjectsAllowed(true);
    EXPECT_TRUE(OpenGL::BufferObjectsInUse());
    OpenGL::SetBufferObjectsAllowed(false);
    EXPECT_FALSE(OpenGL::BufferObjectsInUse());
    // Gives the choice back to the renderer test, so the forced setting doesn't carry over into
    // later tests.
    OpenGL::ResetBufferObjectsAllowed();
    EXPECT_EQ(OpenGL::BufferObjectsInUse(), !software);
}

// The GL copy of a render buffer: made at the first draw, made again only after the storage
// changed, none while a writer holds it, and deleted on the main thread after the buffer went.
TEST_F(OpenGLTest, ABufferObjectCopiesItsStorageAgainOnlyAfterAChange)
{
    ASSERT_TRUE(OpenGL::SupportsBufferObjects());
    std::unique_ptr<BufferObject> b(BufferObject_Fallback::Create());
    EXPECT_EQ(b->GLArrayBuffer(), 0u);  // no storage yet
    b->Resize(16 * sizeof(float));
    // The second array starts after eight floats, at byte 32, and GetArrayOffset(1) must return
    // just that.
    b->OffsetTable() = {0, 8 * sizeof(float)};
    fill(*b, 1);
    bool uploaded = false;
    // `uploaded` tells whether this call copied the storage; the name alone can't, since it stays
    // the same across uploads.
    const GLuint name = b->GLArrayBuffer(&uploaded);
    ASSERT_NE(name, 0u);
    EXPECT_TRUE(uploaded);
    EXPECT_TRUE(glIsBuffer(name));
    EXPECT_EQ(b->GetArrayOffset(1), 8 * sizeof(float));
    // The last float is 1 + 15 = 16, so the copy reached the end of the storage.
    EXPECT_EQ(glCopyOf(name, 16)[15], 16.0f);
    EXPECT_EQ(b->GLArrayBuffer(&uploaded), name);
    EXPECT_FALSE(uploaded);
    EXPECT_TRUE(b->IsGLCopyCurrent());
    // Uploading must not leave a read lock behind, or a later writer would find the buffer in use.
    EXPECT_EQ(b->GetReaders(), 0);

    fill(*b, 100);
    EXPECT_FALSE(b->IsGLCopyCurrent());
    ASSERT_NE(b->LockWrite(), nullptr);
    EXPECT_EQ(b->GLArrayBuffer(), 0u);  // the writer is busy: client arrays this time
    b->UnlockWrite(false);
    EXPECT_EQ(b->GLArrayBuffer(&uploaded), name);
    EXPECT_TRUE(uploaded);
    const std::vector<float> copy = glCopyOf(name, 16);
    EXPECT_EQ(copy[0], 100.0f);
    EXPECT_EQ(copy[15], 115.0f);
    // glCopyOf left 0 bound, so the name is bound again to cover deletion of a buffer that the
    // cache still records as bound.
    GLStateCache::BindArrayBuffer(name);  // still bound when it goes

    // Destroying the object only queues the GL name. The run loop below then gets up to two
    // seconds to delete it, stopping early once the count reaches 0.
    b.reset();
    EXPECT_GE(OpenGL::RetiredArrayBufferCount(), 1);
    fw::RunLoop::main().runFor(2, [] { return OpenGL::RetiredArrayBufferCount() == 0; });
    EXPECT_EQ(OpenGL::RetiredArrayBufferCount(), 0);
    OpenGL::MakeCurrentContext(global);
    EXPECT_FALSE(glIsBuffer(name));
    // The name may come back for another buffer: no cache takes it for bound.
    EXPECT_NE(cache().arrayBuffer, name);
}
