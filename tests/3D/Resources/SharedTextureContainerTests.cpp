// The shared scene textures, the sky data and the sky blend timer.
#include "Classes/3D/Resources/FramebufferObject_OpenGL.h"
#include "Classes/3D/Resources/GLTexture.h"
#include "Classes/3D/Resources/SharedTextureContainer.h"
#include "Classes/3D/Resources/SkyboxBlendTimer.h"
#include "Classes/3D/Resources/SkyboxData.h"
#include "GLFixture.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/Seam.h"
#include "Platform/Graphics/Image.h"

#include <QtCore/QDir>

namespace {

class SharedTextureContainerTest : public GLFixture {};

// Stands in for the environment node: blends for a number of steps and records them.
struct FakeBlending : ISkyboxBlending {
    // Calls until the blend reports itself complete. Starting from 3, the calls return true, true
    // and false, since the counter is lowered before it is compared with 0.
    int stepsLeft = 3;
    std::vector<float> steps;
    bool AdvanceSkyBoxBlend(ObjectNode*, SceneNode*, float step) override
    {
        steps.push_back(step);
        return --stepsLeft > 0;
    }
};

}  // namespace

TEST_F(SharedTextureContainerTest, RetainingTwiceLoadsTheTexturesOnce)
{
    SharedTextureContainer* first = SharedTextureContainer::Retain();
    ASSERT_NE(first, nullptr);
    const GLuint ground = first->groundPlane;
    SharedTextureContainer* second = SharedTextureContainer::Retain();
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->groundPlane, ground);
    // At least 2 rather than exactly 2: other tests here retain the container without releasing
    // it, so the count depends on which tests ran before.
    EXPECT_GE(SharedTextureContainer::UserCount(), 2);
    // Balances the second retain only. The first stays outstanding, so the reads through first
    // below do not rest on the container outliving its last user.
    SharedTextureContainer::Release();
    EXPECT_EQ(SharedTextureContainer::Shared(), first);  // kept for the process

    for (GLuint t : {first->groundPlane, first->flare, first->glass, first->bottom, first->paving, first->pavingBorder}) {
        EXPECT_NE(t, GLTexture::kNoTexture);
        // Stricter than the test for a nonzero name: GL answers false for a name that was
        // generated but never bound.
        EXPECT_TRUE(glIsTexture(t));
    }
    struct Clamp {
        GLuint texture;
        GLint wrap;
    } clamps[] = {{first->groundPlane, GL_REPEAT}, {first->flare, GL_CLAMP_TO_EDGE}, {first->glass, GL_CLAMP_TO_EDGE},
                  {first->paving, GL_REPEAT}};
    for (const Clamp& c : clamps)
        EXPECT_EQ(textureParameter(c.texture, GL_TEXTURE_WRAP_S), c.wrap);
    EXPECT_EQ(textureParameter(first->flare, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_NEAREST);
    // Retaining the container does not load the sky, so a day face may still be empty here.
    // Whether it is depends on an earlier test having retained the day sky.
    for (GLuint t : first->daySky)
        EXPECT_TRUE(t == GLTexture::kNoTexture || glIsTexture(t));
}

TEST_F(SharedTextureContainerTest, OverlaysKeepTheSizesOfTheirPowerOfTwoImages)
{
    SharedTextureContainer* c = SharedTextureContainer::Retain();
    struct Case {
        int index;
        double w, h;
    } cases[] = {{0, 128, 128}, {2, 64, 128}, {6, 64, 128}, {20, 128, 64}};
    for (const Case& k : cases) {
        SCOPED_TRACE(SharedTextureContainer::kOverlayNames[k.index]);
        EXPECT_TRUE(glIsTexture(c->overlays[k.index].texture));
        EXPECT_EQ(c->overlays[k.index].size[0], k.w);
        EXPECT_EQ(c->overlays[k.index].size[1], k.h);
        // The recorded size must match what was really uploaded: overlay 2, recorded as 64 by 128,
        // must have a level 0 that is 64 texels wide.
        EXPECT_EQ(textureLevelParameter(c->overlays[k.index].texture, 0, GL_TEXTURE_WIDTH), int(k.w));
    }
    SCMarkTextureContainer* marks = SCMarkTextureContainer::Retain();
    EXPECT_EQ(SCMarkTextureContainer::Retain(), marks);
    for (const SharedOverlayImage& image : marks->images) {
        EXPECT_TRUE(glIsTexture(image.texture));
        EXPECT_EQ(image.size[0], 16.0);
    }
}

TEST_F(SharedTextureContainerTest, SkyFacesLoadOnTheirFirstRetainAndOtherKindsOnlyLog)
{
    SharedTextureContainer* c = SharedTextureContainer::Retain();
    c->RetainSkyboxTextures(1);
    GLuint faces[6];
    // The names are copied out because the container's array is the very thing a second load would
    // overwrite. New names would then differ from this copy.
    std::copy(c->nightSky, c->nightSky + 6, faces);
    c->RetainSkyboxTextures(1);
    EXPECT_TRUE(std::equal(faces, faces + 6, c->nightSky));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(glIsTexture(c->nightSky[i]));
        // Faces 0 to 4 clamp, which keeps linear filtering at an edge from mixing in texels of the
        // opposite edge. Face 5 is the exception and repeats.
        EXPECT_EQ(textureParameter(c->nightSky[i], GL_TEXTURE_WRAP_S), i == 5 ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        EXPECT_EQ(textureParameter(c->nightSky[i], GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_NEAREST);
    }
    EXPECT_GE(c->nightRetainCount, 2);
    // Capturing starts only now, so the line found below comes from the call with kind 2 and not
    // from the loads above.
    fw::LogCapture log;
    c->RetainSkyboxTextures(2);
    EXPECT_TRUE(log.contains(QStringLiteral("RetainSkyboxTextures - unhandled case : 2")));
}

TEST_F(SharedTextureContainerTest, SkyDataOfDayAndNight)
{
    SharedTextureContainer* c = SharedTextureContainer::Retain();
    SkyboxData day, night;
    day.InitDay();
    night.InitNight();
    EXPECT_FLOAT_EQ(day.globalLightIntensity, 1.5f);
    EXPECT_EQ(day.color, (pilColorRGBA<float>(1, 1, 1, 1)));
    EXPECT_FLOAT_EQ(night.globalLightIntensity, 0.1f);
    EXPECT_EQ(night.color.r, 0.24705882f);
    EXPECT_EQ(night.color.a, 1.0f);
    for (int i = 0; i < 6; ++i) {
        // The sky data points at the container's slots instead of copying texture names. It can
        // therefore be set up before the faces are loaded, as here, and sees the names once they
        // are stored.
        EXPECT_EQ(day.faces[i], &c->daySky[i]);
        EXPECT_EQ(night.faces[i], &c->nightSky[i]);
    }
}

TEST_F(SharedTextureContainerTest, TheBlendStepsTwiceTheSecondsElapsedAndEndsWhenComplete)
{
    SharedTextureContainer::Retain();
    FakeBlending blending;
    // Declared after the fake and before the timer. C++ destroys them in reverse order, so the
    // timer goes first and the fake outlives the scope that refers to it.
    fw::Seam<ISkyboxBlending>::Scope scope(&blending);
    auto timer = fw::make<SkyboxBlendTimer>();
    timer->initWithSceneNode(nullptr, nullptr);
    EXPECT_EQ(timer->timeInterval(), -1);
    timer->startTimer();
    ASSERT_TRUE(timer->isRunning());
    // The first tick has no earlier one to measure from and takes a fixed step of 1/15. The next
    // comes 0.1 s later and steps 2 * 0.1 = 0.2. The run loop is not run in this test, so the
    // times given here are the only ticks.
    EXPECT_FLOAT_EQ(timer->updateAt(100.0), 1.0f / 15.0f);
    EXPECT_NEAR(timer->updateAt(100.1), 0.2f, 1e-5);
    EXPECT_TRUE(timer->isRunning());
    EXPECT_EQ(fw::RunLoop::main().pendingPerformCount(timer.get()), 0);
    timer->updateAt(100.2);  // the third step completes the blend
    EXPECT_FALSE(timer->isRunning());
    EXPECT_EQ(blending.steps.size(), 3u);
    EXPECT_EQ(fw::RunLoop::main().pendingPerformCount(timer.get()), 1);  // textures let go 2 s later
    fw::LogCapture log;
    // A tick that arrives after the end is skipped: it returns a step of 0 and logs, instead of
    // advancing a finished blend.
    EXPECT_EQ(timer->updateAt(101), 0.0f);
    EXPECT_TRUE(log.contains(QStringLiteral("-[SkyboxBlendTimer update:] - skip")));
    // Letting the textures go is still only pending at this point, so both skies remain retained
    // although the timer has stopped.
    EXPECT_GE(SharedTextureContainer::Shared()->dayRetainCount, 1);
    EXPECT_GE(SharedTextureContainer::Shared()->nightRetainCount, 1);
}

TEST_F(SharedTextureContainerTest, TheTimerRunsOnTheRunLoopUntilTheBlendIsComplete)
{
    SharedTextureContainer::Retain();
    FakeBlending blending;
    blending.stepsLeft = 4;
    fw::Seam<ISkyboxBlending>::Scope scope(&blending);
    auto timer = fw::make<SkyboxBlendTimer>();
    timer->initWithSceneNode(nullptr, nullptr);
    timer->startTimer();
    timer->startTimer();  // already running: no second timer
    // The 5 s are an upper bound. The run ends as soon as the predicate sees the timer stopped,
    // which the fake brings about on its fourth step.
    EXPECT_TRUE(fw::RunLoop::main().runFor(5, [&] { return !timer->isRunning(); }));
    ASSERT_EQ(blending.steps.size(), 4u);
    EXPECT_FLOAT_EQ(blending.steps[0], 1.0f / 15.0f);
    // Later steps are twice the time between ticks (checked exactly above); how long a tick takes
    // depends on the machine's load, so here they only have to move the blend on.
    for (size_t i = 1; i < blending.steps.size(); ++i)
        EXPECT_GT(blending.steps[i], 0.0f);
}

// The blend starts from the run loop, where no context need be current: the sky faces are still
// made, quietly, as textures of the context every view shares with.
TEST_F(SharedTextureContainerTest, TheSkyFacesAreMadeWhenTheBlendStartsWithNoContextCurrent)
{
    SharedTextureContainer* c = SharedTextureContainer::Retain();
    FakeBlending blending;
    fw::Seam<ISkyboxBlending>::Scope scope(&blending);
    // As if the faces were retained for the first time.
    const int32_t day = c->dayRetainCount, night = c->nightRetainCount;
    // Earlier tests may have loaded the faces already. With both counts at 0 the timer's retain
    // takes the loading path again, which is the path that needs a context.
    c->dayRetainCount = c->nightRetainCount = 0;
    global->doneCurrent();
    ASSERT_FALSE(fw::GLContext::anyContextIsCurrent());
    fw::LogCapture log;
    auto timer = fw::make<SkyboxBlendTimer>();
    timer->initWithSceneNode(nullptr, nullptr);
    timer->startTimer();
    // glIsTexture needs a current context, so one is made current again before the faces are
    // checked.
    OpenGL::MakeCurrentContext(global);
    EXPECT_FALSE(log.contains(QStringLiteral("no current GL context")));
    for (const GLuint* faces : {c->daySky, c->nightSky})
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE(glIsTexture(faces[i])) << "face " << i;
    // Added rather than assigned, so the retains the timer took meanwhile stay counted. With 2
    // saved and 1 taken the count becomes 3, and the timer's later release brings it back to 2.
    c->dayRetainCount += day;
    c->nightRetainCount += night;
}

TEST_F(SharedTextureContainerTest, WithoutTheEnvironmentNodeTheBlendEndsAtOnce)
{
    SharedTextureContainer::Retain();
    // The message is logged once per run. Without this reset, an earlier test that triggered it
    // would leave nothing for the capture to find.
    fw::resetLogOnce();
    fw::LogCapture log;
    // The start-up connects the scene's environment node; this is the timer without one.
    fw::Seam<ISkyboxBlending>::Scope absent(&ISkyboxBlending::absent());
    auto timer = fw::make<SkyboxBlendTimer>();
    timer->initWithSceneNode(nullptr, nullptr);
    timer->startTimer();
    timer->updateAt(5);
    EXPECT_FALSE(timer->isRunning());
    EXPECT_TRUE(log.contains(QStringLiteral("EnvironmentNode::AdvanceSkyBoxBlend - not connected")));
}

TEST_F(SharedTextureContainerTest, SkyFacesForALook)
{
    SharedTextureContainer* c = SharedTextureContainer::Retain();
    c->RetainSkyboxTextures(0);
    c->RetainSkyboxTextures(1);
    // Front face of day and night side by side, then the two mixed half and half as a blend shows them.
    FramebufferObject_OpenGL fbo(384, 128, false);
    fbo.Lock();
    fbo.Begin();
    pixelProjection(384, 128);
    cache().SetLightingEnabled(false);
    glDisable(GL_DEPTH_TEST);
    // Modulating multiplies the texture by the current colour, so the alpha given to quad reaches
    // the blend function. With lighting off, that colour is exactly the one set by glColor4f.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Draws a face as a 128 pixel square whose left edge is at x, so x of 0, 128 and 256 fill the
    // three parts of the 384 pixel target.
    auto quad = [&](GLuint texture, float x, float alpha) {
        cache().SetTexture2DEnabled(0, true);
        cache().BindTexture(0, texture);
        glColor4f(1, 1, 1, alpha);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(x, 0);
        glTexCoord2f(1, 0);
        glVertex2f(x + 128, 0);
        glTexCoord2f(1, 1);
        glVertex2f(x + 128, 128);
        glTexCoord2f(0, 1);
        glVertex2f(x, 128);
        glEnd();
    };
    quad(c->daySky[3], 0, 1);
    quad(c->nightSky[3], 128, 1);
    quad(c->daySky[3], 256, 1);
    // Night at alpha 0.5 goes over the opaque day face already drawn at 256, which gives 0.5 *
    // night + 0.5 * day for opaque textures.
    cache().SetBlendEnabled(true);
    cache().SetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    quad(c->nightSky[3], 256, 0.5f);
    cache().SetBlendEnabled(false);
    cache().SetTexture2DEnabled(0, false);
    glColor4f(1, 1, 1, 1);
    fbo.End(0);
    std::vector<uint8_t> px(384 * 128 * 4);
    fbo.ReadRGBA(px.data(), 384, 128);
    fbo.Unlock();
    // Top rows are sky, bottom rows ground: the day sky is brighter blue than the night's.
    const uint32_t daySkyPixel = rgbaAt(px, 384, 64, 120);
    // Each sample is taken at the middle of its square: 64, 128 + 64 = 192 and 256 + 64 = 320.
    const uint32_t nightSkyPixel = rgbaAt(px, 384, 192, 120);
    const uint32_t mixedPixel = rgbaAt(px, 384, 320, 120);
    // Blue is the second lowest byte of the packed pixel: 0x102030FF gives 0x30, which is 48.
    auto blue = [](uint32_t c) { return int((c >> 8) & 0xFF); };
    // The wide gap also gives the next check its force: the midpoint is then at least 50 away from
    // either sky, so a tolerance of 3 cannot accept an unmixed face.
    EXPECT_GT(blue(daySkyPixel), blue(nightSkyPixel) + 100);
    EXPECT_NEAR(blue(mixedPixel), (blue(daySkyPixel) + blue(nightSkyPixel)) / 2, 3);
    // Nothing compares this image; it is written to the temporary directory for viewing by eye.
    imageOf(px, 384, 128).save(QDir::temp().filePath(QStringLiteral("domovia-sky-faces.png")));
}
