#pragma once
// Preview pictures of one material configuration: a sphere (display mode 0), a cube (1) or a torus
// (2) wearing the material, rendered off screen by the scene material into a render target. The
// configuration is in 3D use for the picture, so its texture is loaded for it and let go after.

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"
#include "Platform/Graphics/Image.h"

class MConfig;
class IMaterialDocument;

class MaterialRenderer {
public:
    static fw::Ref<fw::Image> materialImageWithConfig(MConfig* config, IMaterialDocument* document, int displayMode,
                                                      fw::Object* imageFBOContainer);
    static fw::Ref<fw::Image> _materialImageWithConfig(MConfig* config, IMaterialDocument* document, int displayMode,
                                                       fw::Object* imageFBOContainer, float angleX, float angleY);
    static void renderMaterialImageInRect(const fw::Rect& rect, MConfig* config, IMaterialDocument* document,
                                          int displayMode, fw::Object* imageFBOContainer, float angleX, float angleY);
    // The turns the picture is drawn with: -(35 + angleX) about the vertical axis and -(45 + angleY)
    // about the horizontal one, each angle reduced into 0..360 first.
    static float reducedAngle(float degrees);
};
