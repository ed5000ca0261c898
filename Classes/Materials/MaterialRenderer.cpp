/*
 * Makes preview images of a material configuration through the IMaterialGL seam and can draw them
 * into a rectangle. The work is done in _materialImageWithConfig; materialImageWithConfig calls it
 * with both angles zero, and renderMaterialImageInRect draws what it returns. No image is kept
 * between calls.
 */
#include "Classes/Materials/MaterialRenderer.h"

#include "Classes/Materials/MConfig.h"
#include "Classes/Materials/MaterialSeams.h"

#include "Platform/Core/Log.h"

#include <cmath>

float MaterialRenderer::reducedAngle(float degrees)
{
    // fmod keeps the sign of its first argument, so a negative remainder is lifted by one turn:
    // 725 gives 5, while -30 stays -30 and then becomes 330.
    float r = std::fmod(degrees, 360.0f);
    if (r < 0)
        r += 360.0f;
    return r;
}

fw::Ref<fw::Image> MaterialRenderer::materialImageWithConfig(MConfig* config, IMaterialDocument* document,
                                                             int displayMode, fw::Object* imageFBOContainer)
{
    return _materialImageWithConfig(config, document, displayMode, imageFBOContainer, 0, 0);
}

fw::Ref<fw::Image> MaterialRenderer::_materialImageWithConfig(MConfig* config, IMaterialDocument* document,
                                                              int displayMode, fw::Object* imageFBOContainer,
                                                              float angleX, float angleY)
{
    if (!config) {
        fw::logf("%s - %@ == NULL", "+[MaterialRenderer _materialImageWithConfig:…]", QString("pConfig"));
        return {};
    }
    // The use is held across the whole seam call and given back whether or not an image came of
    // it, so retain and release stay balanced.
    config->retainIn3DUse();
    fw::Ref<fw::Image> image = fw::Seam<IMaterialGL>::get().materialImage(
        config->material(), document, displayMode, imageFBOContainer, reducedAngle(angleX), reducedAngle(angleY));
    config->releaseIn3DUse();
    return image;
}

void MaterialRenderer::renderMaterialImageInRect(const fw::Rect& rect, MConfig* config, IMaterialDocument* document,
                                                 int displayMode, fw::Object* imageFBOContainer, float angleX,
                                                 float angleY)
{
    fw::Ref<fw::Image> image =
        _materialImageWithConfig(config, document, displayMode, imageFBOContainer, angleX, angleY);
    // A null image, from a null config or from the seam, leaves the rectangle as it was.
    if (image)
        image->drawInRect(rect, fw::Rect(), fw::CompositingOperation::SourceOver, 1.0);
}
