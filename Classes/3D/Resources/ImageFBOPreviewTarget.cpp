/*
 * Lets a material draw its preview into the framebuffer object of an image container and hands the
 * result back as an image. The adapter forwards each preview step to that object, while the
 * function at the end builds a short-lived material from plain values and has it render through
 * the adapter. The container is held by reference, so it has to outlive the adapter.
 */
#include "Classes/3D/Resources/ImageFBOPreviewTarget.h"

#include "Classes/3D/Resources/FramebufferObject.h"
#include "Classes/3D/Resources/GLStateCache.h"
#include "Classes/3D/Resources/ImageFBOContainer.h"
#include "Classes/3D/Resources/MaterialPreviewImage.h"
#include "Classes/3D/Resources/OpenGL.h"

int ImageFBOPreviewTarget::Width() const
{
    return int(container.GetFramebufferObject()->GetWidth());
}

int ImageFBOPreviewTarget::Height() const
{
    return int(container.GetFramebufferObject()->GetHeight());
}

void ImageFBOPreviewTarget::Lock()
{
    container.GetFramebufferObject()->Lock();
}

void ImageFBOPreviewTarget::Begin()
{
    container.GetFramebufferObject()->Begin();
}

void ImageFBOPreviewTarget::End()
{
    container.GetFramebufferObject()->End(0);
    // The read comes after the framebuffer's own End, so the cache records the state that End
    // leaves behind; without a current cache there is nothing to bring up to date.
    if (GLStateCache* cache = OpenGL::CurrentStateCache())
        cache->ReadState();
}

void ImageFBOPreviewTarget::ReadRGBA(uint8_t* buffer, int w, int h)
{
    // Checked before the casts: a width of -1 would turn into 4294967295. With an empty size the
    // buffer is left unwritten.
    if (w > 0 && h > 0)
        container.GetFramebufferObject()->ReadRGBA(buffer, uint32_t(w), uint32_t(h));
}

void ImageFBOPreviewTarget::Unlock()
{
    container.GetFramebufferObject()->Unlock();
}

QImage MaterialPreviewImage(const MaterialPreviewValues& values, int displayMode, ImageFBOContainer& container,
                            float angleX, float angleY)
{
    Material material(nullptr);
    if (values.hasDiffuseColor)
        material.SetDiffuseColor(values.diffuseColor[0], values.diffuseColor[1], values.diffuseColor[2]);
    if (!values.textureIncompletePath.isEmpty()) {
        material.texture = MaterialTexture(values.textureIncompletePath);
        // The caller's id stands for whichever form the colour rule picks.
        for (GLTexRef* ref : {material.texture.fullColorRef, material.texture.grayscaleRef}) {
            ref->id = values.textureID;
            ref->loaded = true;
        }
    }
    material.textureScaleFactor = values.textureScaleFactor;
    material.textureRotation = values.textureRotation;
    material.translation[0] = values.translation[0];
    material.translation[1] = values.translation[1];
    material.opacity = values.opacity;
    material.reflectiveness = values.reflectiveness;
    material.specular = values.specular;
    material.diffusion = values.diffusion;
    material.colorMode = values.colorMode;
    ImageFBOPreviewTarget target(container);
    return material.GetImage(nullptr, displayMode, target, angleX, angleY);
}
