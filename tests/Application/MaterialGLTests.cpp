// The materials' GL: textures made and deleted on the main thread, and material pictures drawn into
// the shared image targets, on real GL.
#include "Classes/3D/Resources/ImageFBOContainer.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/Materials/MConfig.h"
#include "Classes/Materials/MConfigMaterial.h"
#include "Classes/Materials/MaterialSeams.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/Seam.h"
#include "Platform/GL/GL.h"
#include "Platform/GL/GLContext.h"
#include "Platform/Graphics/Image.h"

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace {

// Each test begins with the OpenGL mutexes set up and the global context current on the test's own
// thread, because the bodies call GL directly as well as through the seam. The context check is a
// fatal assertion, so a machine without GL fails here and the test body does not run.
class MaterialGLTest : public ::testing::Test {
public:
    void SetUp() override
    {
        OpenGL::InitializeMutexes();
        OpenGL::InitializeStateCacheMutex();
        fw::GLContext* global = fw::GLContext::globalGLContext();
        ASSERT_NE(global, nullptr) << "no GL context from Qt";
        OpenGL::MakeCurrentContext(global);
    }
    IMaterialGL& gl() { return fw::Seam<IMaterialGL>::get(); }
};

}  // namespace

TEST_F(MaterialGLTest, TexturesAreMadeFromImagesAndDeletedLater)
{
    ASSERT_TRUE(fw::Seam<IMaterialGL>::connected());
    QImage picture(8, 8, QImage::Format_RGBA8888);
    picture.fill(QColor(10, 200, 30));
    fw::Ref<fw::Image> image = fw::Image::imageWithQImage(picture);
    // The id is checked with glIsTexture too, since a number other than kNoTexture alone does not
    // prove that GL knows the texture.
    const unsigned id = gl().textureFromImage(*image, "/materials/wood.png", true, false, true, 0);
    ASSERT_NE(id, kNoTexture);
    EXPECT_TRUE(glIsTexture(id));
    GLint wrap = 0, bound = 0;
    // Bound back as found: the GL state cache, which later frames trust, knows nothing of this.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, id);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);

    // Deletion is only put off here: the name must still be valid right after the call and go once
    // the main run loop has turned.
    gl().deleteTexture(id, "test");
    EXPECT_TRUE(glIsTexture(id)) << "deleting does not wait";
    fw::RunLoop::main().runFor(0.05);
    EXPECT_FALSE(glIsTexture(id));
}

TEST_F(MaterialGLTest, AMaterialPictureIsDrawnInItsColourIntoTheGivenContainer)
{
    auto material = fw::make<MConfigMaterial>();
    material->setDiffuseColor({0.1f, 0.2f, 0.9f});
    fw::Ref<fw::Image> image =
        gl().materialImage(material.get(), nullptr, 0, ImageFBOContainer::GetSharedThumbnail(), 0, 0);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->pixelsWide(), 192);
    ASSERT_EQ(image->pixelsHigh(), 192);
    // The centre of the 192 by 192 picture has to lie on the drawn shape. Blue must beat red by
    // more than 30 instead of matching 0.9 exactly, which leaves room for shading.
    const QColor middle = image->qimage().pixelColor(96, 96);
    EXPECT_EQ(middle.alpha(), 255);
    EXPECT_GT(middle.blue(), middle.red() + 30);
    // The corner lies outside the shape and must stay fully transparent.
    EXPECT_EQ(image->qimage().pixelColor(1, 1).alpha(), 0);
    image->qimage().save(QDir::temp().filePath("material_gl_picture.png"));
}

TEST_F(MaterialGLTest, AnotherThreadGetsItsPictureDrawnOnTheMainThread)
{
    auto material = fw::make<MConfigMaterial>();
    material->setDiffuseColor({0.9f, 0.1f, 0.1f});
    std::atomic<bool> done{false};
    fw::Ref<fw::Image> image;
    // The worker waits inside materialImage until the main thread has drawn. It writes image
    // before it sets done, and image is read only after the join.
    std::thread worker([&] {
        image = gl().materialImage(material.get(), nullptr, 2, ImageFBOContainer::GetSharedThumbnail(), 0, 0);
        done = true;
    });
    // The main thread must run its loop here, or the worker's request would never be served. The
    // wait ends as soon as done is set, after 20 seconds at the latest.
    EXPECT_TRUE(fw::RunLoop::main().runFor(20, [&] { return done.load(); }));
    worker.join();
    ASSERT_TRUE(image);
    // Every fourth pixel is sampled in both directions, 48 by 48 or 2304 samples, and more than
    // 230 of them must be opaque and clearly red.
    int reddish = 0;
    for (int y = 0; y < 192; y += 4)
        for (int x = 0; x < 192; x += 4) {
            const QColor c = image->qimage().pixelColor(x, y);
            reddish += c.alpha() == 255 && c.red() > c.blue() + 30;
        }
    EXPECT_GT(reddish, 48 * 48 / 10);
}

TEST_F(MaterialGLTest, APictureWithoutAContainerIsRefused)
{
    // The capture starts before the calls, so the count of 2 covers both refusals: an object of
    // the wrong class and a null pointer.
    fw::LogCapture log;
    auto material = fw::make<MConfigMaterial>();
    auto notAContainer = fw::make<fw::Object>();
    EXPECT_FALSE(gl().materialImage(material.get(), nullptr, 0, notAContainer.get(), 0, 0));
    EXPECT_FALSE(gl().materialImage(material.get(), nullptr, 0, nullptr, 0, 0));
    EXPECT_EQ(log.count("Material::GetImage - container == NULL"), 2);
}
