#pragma once
// Real GL for the tests: the global context current on the main thread, and small drawing helpers.

#include "Classes/3D/Resources/FramebufferObject.h"
#include "Classes/3D/Resources/GLStateCache.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Platform/GL/GL.h"
#include "Platform/GL/GLContext.h"
#include "Platform/Graphics/BitmapImageRep.h"

#include <QtGui/QImage>
#include <gtest/gtest.h>
#include <cstdint>
#include <functional>
#include <vector>

class GLFixture : public ::testing::Test {
public:
    void SetUp() override
    {
        OpenGL::InitializeMutexes();
        OpenGL::InitializeStateCacheMutex();
        global = fw::GLContext::globalGLContext();
        ASSERT_NE(global, nullptr) << "no GL context from Qt";
        OpenGL::MakeCurrentContext(global);
        ASSERT_NE(OpenGL::CurrentStateCache(), nullptr);
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    void TearDown() override { EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)); }

    GLStateCache& cache() { return *OpenGL::CurrentStateCache(); }

    // Pixel-space projection over a w x h viewport (y up, depth -1..1 as glOrtho's near/far span).
    static void pixelProjection(int w, int h)
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, w, 0, h, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    // Runs the drawing on black in pixel coordinates of the w x h target, without lighting and depth
    // test, and answers the target's pixels, bottom row first.
    std::vector<uint8_t> drawOnBlack(FramebufferObject& target, int w, int h, const std::function<void()>& drawing)
    {
        target.Lock();
        target.Begin();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        pixelProjection(w, h);
        cache().SetLightingEnabled(false);
        glDisable(GL_DEPTH_TEST);
        drawing();
        target.End(0);
        std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
        target.ReadRGBA(pixels.data(), uint32_t(w), uint32_t(h));
        target.Unlock();
        return pixels;
    }

    // A w x h RGBA bitmap whose pixel (x, y from the top) is colour(x, y).
    template <class F>
    static fw::Ref<fw::BitmapImageRep> rgbaBitmap(int w, int h, F colour)
    {
        QByteArray rows(w * h * 4, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t c = colour(x, y);  // 0xRRGGBBAA
                uchar* p = reinterpret_cast<uchar*>(rows.data()) + (y * w + x) * 4;
                p[0] = uchar(c >> 24);
                p[1] = uchar(c >> 16);
                p[2] = uchar(c >> 8);
                p[3] = uchar(c);
            }
        return fw::BitmapImageRep::imageRepWithRows(rows, w, h, 32, w * 4, fw::ColorSpace::DeviceRGB);
    }

    static uint32_t rgbaAt(const std::vector<uint8_t>& buffer, int w, int x, int yFromBottom)
    {
        const uint8_t* p = buffer.data() + (size_t(yFromBottom) * size_t(w) + size_t(x)) * 4;
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
    }

    // Bottom-row-first RGBA as a top-row-first image.
    static QImage imageOf(const std::vector<uint8_t>& buffer, int w, int h)
    {
        QImage img(w, h, QImage::Format_RGBA8888);
        for (int y = 0; y < h; ++y)
            std::memcpy(img.scanLine(h - 1 - y), buffer.data() + size_t(y) * size_t(w) * 4, size_t(w) * 4);
        return img;
    }

    static GLint textureLevelParameter(GLuint texture, GLint level, GLenum pname)
    {
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glBindTexture(GL_TEXTURE_2D, texture);
        GLint value = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, pname, &value);
        glBindTexture(GL_TEXTURE_2D, GLuint(previous));
        return value;
    }

    static GLint textureParameter(GLuint texture, GLenum pname)
    {
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glBindTexture(GL_TEXTURE_2D, texture);
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, pname, &value);
        glBindTexture(GL_TEXTURE_2D, GLuint(previous));
        return value;
    }

    fw::GLContext* global = nullptr;
};
