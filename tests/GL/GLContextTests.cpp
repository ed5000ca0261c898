// GL contexts from Qt: the global context, shared contexts, the window-backed kind, thread rules.
#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"
#include "Platform/GL/GL.h"
#include "Platform/GL/GLContext.h"

#include <gtest/gtest.h>
#include <thread>

TEST(GLContextTest, TheGlobalContextIsMadeOnceAndGivesACompatibilityContext)
{
    fw::GLContext* global = fw::GLContext::globalGLContext();
    ASSERT_NE(global, nullptr);
    EXPECT_TRUE(fw::GLContext::globalGLContextExists());
    EXPECT_EQ(fw::GLContext::globalGLContext(), global);
    EXPECT_EQ(fw::GLContext::existingGlobalContext(), global);
    EXPECT_EQ(fw::GLContext::globalGLContext_IsLocked(false), global);
    ASSERT_TRUE(global->makeCurrent());
    EXPECT_EQ(fw::GLContext::currentContext(), global);
    EXPECT_TRUE(fw::GLContext::anyContextIsCurrent());
    // Fixed-function calls work: the compatibility profile.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glPopMatrix();
    // A core profile would reject the matrix calls above with GL_INVALID_OPERATION, and the error
    // would show here.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    GLint stencil = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    EXPECT_GE(stencil, 0);
}

TEST(GLContextTest, LockingTheGlobalContextAnswersItAndCanBeTakenAgainAfterUnlock)
{
    fw::GLContext* global = fw::GLContext::globalGLContext();
    EXPECT_EQ(fw::GLContext::lockGlobalContext(), global);
    EXPECT_EQ(fw::GLContext::globalGLContext_IsLocked(true), global);  // does not take the mutex again
    fw::GLContext::unlockGlobalContext();
    EXPECT_EQ(fw::GLContext::lockGlobalContext(), global);
    fw::GLContext::unlockGlobalContext();
}

TEST(GLContextTest, ContextsShareObjectsWithTheGlobalOne)
{
    fw::GLContext* global = fw::GLContext::globalGLContext();
    ASSERT_TRUE(global->makeCurrent());
    GLuint t = 0;
    glGenTextures(1, &t);
    // glGenTextures merely reserves a name. It becomes a texture object at its first bind, and
    // glIsTexture answers false before that.
    glBindTexture(GL_TEXTURE_2D, t);
    glBindTexture(GL_TEXTURE_2D, 0);
    fw::Ref<fw::GLContext> other = fw::GLContext::create();
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->makeCurrent());
    EXPECT_EQ(fw::GLContext::currentContext(), other.get());
    // The texture was made in the global context, so the name is known here because the two
    // contexts share objects.
    EXPECT_TRUE(glIsTexture(t));
    other->doneCurrent();
    EXPECT_EQ(fw::GLContext::currentContext(), nullptr);
    // After doneCurrent no context is current on this thread, and GL calls need one: the texture
    // could not be deleted without this.
    global->makeCurrent();
    glDeleteTextures(1, &t);
}

TEST(GLContextTest, AWindowContextDrawsIntoItsBackBufferAndResizes)
{
    fw::Ref<fw::GLContext> c = fw::GLContext::createWithWindow(8, 6);
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->hasWindow());
    c->setWindowSize(12, 10);
    ASSERT_TRUE(c->makeCurrent());
    glViewport(0, 0, 12, 10);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glFlush();
    uint8_t px[4] = {0, 0, 0, 0};
    glReadBuffer(GL_BACK);
    // Reads the last pixel of the 12 by 10 window. It lies outside the first size of 8 by 6, so
    // its green shows that the back buffer has grown. The buffers are not swapped, which is why
    // the back buffer is read.
    glReadPixels(11, 9, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(px[1], 255);
    EXPECT_GE(c->backingScaleFactor(), 1.0);
    c->doneCurrent();
}

TEST(GLContextTest, OtherThreadsCannotMakeAContextCurrent)
{
    fw::GLContext* global = fw::GLContext::globalGLContext();
    // Forgets which one-time messages were already logged; otherwise an earlier occurrence in the
    // same process could keep this one from the capture.
    fw::resetLogOnce();
    fw::LogCapture log;
    // Starts as true, so the false expected below has to come from makeCurrent.
    bool made = true;
    std::thread t([&] { made = global->makeCurrent(); });
    // The join comes before made is read, so the thread's write is finished and visible. The same
    // holds for fromThread below.
    t.join();
    EXPECT_FALSE(made);
    EXPECT_TRUE(log.contains(QStringLiteral("GLContext::makeCurrent - a GL context is made current on its own")));
    fw::Ref<fw::GLContext> fromThread;
    std::thread maker([&] { fromThread = fw::GLContext::create(); });
    maker.join();
    EXPECT_FALSE(fromThread);
}
