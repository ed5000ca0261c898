// Material previews: the configuration is in 3D use for the picture only.

#include "MaterialsFixture.h"

#include "Classes/Materials/MaterialRenderer.h"

#include "Platform/Graphics/GraphicsContext.h"

using MaterialRendererTest = MaterialsFixture;

TEST_F(MaterialRendererTest, PictureBindsTheTextureOnlyWhileItIsMade)
{
    MConfig* oak = addConfig("Oak", "Textures:Woods/Oak1.png");
    // The angles are brought into one turn before they reach the GL: 370 becomes 10 and -30
    // becomes 330.
    fw::Ref<fw::Image> image = MaterialRenderer::_materialImageWithConfig(oak, document.get(), 2, nullptr, 370, -30);
    ASSERT_TRUE(image);
    ASSERT_EQ(gl.renders.size(), 1u);
    EXPECT_EQ(gl.renders[0].boundTexture, "Textures:Woods/Oak1.png");
    EXPECT_EQ(gl.renders[0].displayMode, 2);
    EXPECT_FLOAT_EQ(gl.renders[0].angleX, 10);
    EXPECT_FLOAT_EQ(gl.renders[0].angleY, 330);
    // Making the picture retains the configuration and must release it again, or its texture would
    // stay in the cache for good.
    EXPECT_EQ(oak->useCount3D(), 0);
    EXPECT_TRUE(cache()->prototypes().empty()) << "a texture used nowhere else is let go right after";

    // Held elsewhere, it stays.
    oak->retainIn3DUse();
    MaterialRenderer::materialImageWithConfig(oak, document.get(), 0, nullptr);
    EXPECT_EQ(cache()->prototypes().size(), 1u);
    // The count of 1 is the test's own retain; the one taken for the picture has already been
    // given back.
    EXPECT_EQ(cache()->prototypes()[0].counter, 1);
    // Needed for the check further down that the cache is empty: the plain material adds nothing,
    // but this texture would still be there.
    oak->releaseIn3DUse();

    // Without a texture nothing enters the cache; 0 and 360 degrees are the same picture.
    MConfig* plain = addConfig("Plain", kNoMConfigIncompletePath);
    MaterialRenderer::_materialImageWithConfig(plain, document.get(), 1, nullptr, 0, 0);
    MaterialRenderer::_materialImageWithConfig(plain, document.get(), 1, nullptr, 360, 360);
    EXPECT_TRUE(cache()->prototypes().empty());
    // Renders 0 and 1 were the oak's, so the plain material's pictures are numbers 2 and 3.
    EXPECT_TRUE(gl.renders[2].boundTexture.isEmpty());
    EXPECT_FLOAT_EQ(gl.renders[2].angleX, gl.renders[3].angleX);
    EXPECT_FLOAT_EQ(gl.renders[2].angleY, gl.renders[3].angleY);
}

TEST_F(MaterialRendererTest, NoConfigurationDrawsNothing)
{
    EXPECT_FALSE(MaterialRenderer::materialImageWithConfig(nullptr, document.get(), 0, nullptr));
    EXPECT_TRUE(log.contains("pConfig == NULL"));
    fw::Ref<fw::Image> canvas = fw::Image::imageWithPixelSize(16, 16, fw::Size(16, 16));
    canvas->lockFocus();
    // Drawing into a rectangle takes a missing configuration too and must leave the canvas
    // untouched, without asking the GL for a picture.
    MaterialRenderer::renderMaterialImageInRect(fw::Rect(0, 0, 16, 16), nullptr, document.get(), 0, nullptr, 0, 0);
    canvas->unlockFocus();
    EXPECT_LT(canvas->colorAtPixel(8, 8).alpha, 0.01) << "still clear";
    EXPECT_TRUE(gl.renders.empty());

    MConfig* red = addConfig("Red", kNoMConfigIncompletePath);
    red->setValueForKeyPath(MConfig::archivedColor(1, 0, 0), "properties.color");
    red->setValueForKeyPath(fw::Value(true), "properties.hasColor");
    canvas->lockFocus();
    // Same canvas and rectangle as before, so the configuration alone makes the difference. The
    // test GL answers with a square in the diffuse colour, which has to cover the middle pixel.
    MaterialRenderer::renderMaterialImageInRect(fw::Rect(0, 0, 16, 16), red, document.get(), 0, nullptr, 0, 0);
    canvas->unlockFocus();
    EXPECT_GT(canvas->colorAtPixel(8, 8).red, 0.9);
    EXPECT_LT(canvas->colorAtPixel(8, 8).green, 0.1);
}
