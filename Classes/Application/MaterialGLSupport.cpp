/*
 * Gives the materials their GL textures and rendered previews through one shared IMaterialGL
 * object. Texture calls pass straight to GLTexture. A preview request is moved to the main thread
 * if needed, then the material's values are copied into a plain structure, drawn in the caller's
 * offscreen container and wrapped as an image.
 */
#include "Classes/Application/MaterialGLSupport.h"

#include "Classes/3D/Resources/GLTexture.h"
#include "Classes/3D/Resources/ImageFBOContainer.h"
#include "Classes/3D/Resources/MaterialPreviewImage.h"
#include "Classes/Materials/MConfigMaterial.h"
#include "Classes/Materials/MaterialDocument.h"
#include "Classes/Materials/MaterialSeams.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Graphics/Image.h"

namespace {

struct MaterialGLSupport final : IMaterialGL {
    unsigned textureFromImage(const fw::Image& image, const QString& name, bool clampToEdge, bool grayScale,
                              bool filtering, int logFlag) override
    {
        // The upload only reads the image.
        return GLTexture::GetTextureFromImage(const_cast<fw::Image*>(&image), name, clampToEdge, grayScale, filtering,
                                              logFlag);
    }

    void deleteTexture(unsigned textureID, const QString& label) override
    {
        // DeleteTexture wants a pointer, so it gets a local copy; whatever it writes there does
        // not reach the caller.
        GLuint name = textureID;
        GLTexture::DeleteTexture(&name, label);
    }

    fw::Ref<fw::Image> materialImage(MConfigMaterial* material, IMaterialDocument* document, int displayMode,
                                     fw::Object* imageFBOContainer, float angleX, float angleY) override
    {
        if (!fw::RunLoop::isMainThread()) {
            // Every context belongs to the main thread: the picture is drawn there, and the caller waits.
            fw::Ref<fw::Image> picture;
            // The same method is called again on the main thread, where the test above fails and
            // the drawing goes on. The final true makes the call wait, which the lambda needs
            // because it captures locals by reference.
            fw::RunLoop::main().performOnMainThread(
                [&] { picture = materialImage(material, document, displayMode, imageFBOContainer, angleX, angleY); },
                true);
            return picture;
        }
        // The container arrives as a plain object; null or another class both come out as null
        // here.
        auto* container = dynamic_cast<ImageFBOContainer*>(imageFBOContainer);
        if (!material || !container) {
            // If both are missing, the log names the material.
            fw::logf("%s - %@ == NULL", "Material::GetImage", QString(material ? "container" : "material"));
            return {};
        }
        const MConfigMaterial::Values v = material->values();
        MaterialPreviewValues values;
        // The colour is optional. Without one, hasDiffuseColor keeps its default and no components
        // are copied.
        if (v.diffuseColor) {
            values.hasDiffuseColor = true;
            values.diffuseColor[0] = v.diffuseColor->r;
            values.diffuseColor[1] = v.diffuseColor->g;
            values.diffuseColor[2] = v.diffuseColor->b;
        }
        values.textureScaleFactor = v.textureScaleFactor;
        values.textureRotation = v.textureRotation;
        values.translation[0] = v.translationX;
        values.translation[1] = v.translationY;
        values.reflectiveness = v.reflectiveness;
        values.diffusion = v.diffusion;
        values.opacity = v.opacity;
        values.specular = v.specular;
        values.colorMode = v.colorMode;
        values.textureIncompletePath = v.textureIncompletePath;
        // A texture is looked up only when the material names one. A null document gives a null
        // cache, and the lookup is still made.
        if (!values.textureIncompletePath.isEmpty())
            values.textureID = material->textureIDForDrawing(document ? document->materialCache() : nullptr);
        const QImage picture = MaterialPreviewImage(values, displayMode, *container, angleX, angleY);
        if (picture.isNull())
            return {};
        // The size equals the pixel count: a 128 x 128 picture becomes an image of size 128 x 128.
        return fw::Image::imageWithQImage(picture, fw::Size(picture.width(), picture.height()));
    }
};

}  // namespace

IMaterialGL& applicationMaterialGL()
{
    static MaterialGLSupport gl;
    return gl;
}
