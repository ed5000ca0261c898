/*
 * Turns files, bitmaps and images into GL textures by reducing each source to a bitmap and handing
 * it to GLDispatch. Files and images pass through the shared IBMBehaviour for that conversion,
 * while a ready bitmap goes straight on. Named images are looked up first and then follow the
 * image route. A source that fails to load travels on as a null bitmap in the Get functions,
 * whereas SetTextureFromImage stops before the dispatch.
 */
#include "Classes/3D/Resources/GLTexture.h"

#include "Classes/3D/Resources/GLDispatch.h"
#include "Classes/3D/Resources/IBMBehaviour.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

static fw::Ref<fw::Image> GLTexture_pow2ExpandedImageNamed(const QString& name);

namespace GLTexture {

GLuint GetTextureFromFile(const QString& path, bool clampToEdge, bool grayScale, bool filtering, int logFlag)
{
    fw::Ref<fw::BitmapImageRep> bitmap = IBMBehaviour::Shared()->BitmapFromFile(path);
    return GLDispatch::performGetTextureFromBitmapImageRep(bitmap.get(), path, clampToEdge, grayScale, filtering, logFlag);
}

GLuint GetTextureFromBitmapImageRep(fw::BitmapImageRep* bitmap, const QString& imageName, bool clampToEdge,
                                    bool grayScale, bool filtering, int logFlag)
{
    return GLDispatch::performGetTextureFromBitmapImageRep(bitmap, imageName, clampToEdge, grayScale, filtering, logFlag);
}

// A null image gives a null bitmap, which is logged and still dispatched, so the answer for a
// missing image is whatever GLDispatch returns for null.
GLuint GetTextureFromImage(fw::Image* image, const QString& imageName, bool clampToEdge, bool grayScale,
                           bool filtering, int logFlag)
{
    fw::Ref<fw::BitmapImageRep> bitmap = IBMBehaviour::Shared()->BitmapFromImage(image);
    if (!bitmap)
        fw::logf("%s - %@ == NULL", "GetTextureFromImage", QStringLiteral("bitmap"));
    return GLDispatch::performGetTextureFromBitmapImageRep(bitmap.get(), imageName, clampToEdge, grayScale, filtering,
                                                           logFlag);
}

GLuint GetTextureFromImageNamed(const QString& name, bool clampToEdge, bool grayScale, bool filtering, int logFlag)
{
    fw::Ref<fw::Image> image = fw::Image::imageNamed(name);
    return GetTextureFromImage(image.get(), name, clampToEdge, grayScale, filtering, logFlag);
}

// The size reported is that of the expanded canvas in points, not the source's and not pixels; a
// missing image reports 0 x 0. The pointer must have room for two doubles.
GLuint GetTextureForImageName(const QString& name, double* size)
{
    fw::Ref<fw::Image> image = GLTexture_pow2ExpandedImageNamed(name);
    if (size) {
        size[0] = image ? image->size().width : 0;
        size[1] = image ? image->size().height : 0;
    }
    return GetTextureFromImage(image.get(), name, false, false, false, 0);
}

void SetTextureFromBitmapImageRep(GLuint texture, fw::BitmapImageRep* bitmap, bool clampToEdge, bool grayScale,
                                  bool filtering)
{
    GLDispatch::performSetTextureFromBitmapImageRep(texture, bitmap, clampToEdge, grayScale, filtering);
}

void SetTextureFromImage(GLuint texture, fw::Image* image, bool clampToEdge, bool grayScale, bool filtering)
{
    fw::Ref<fw::BitmapImageRep> bitmap = IBMBehaviour::Shared()->BitmapFromImage(image);
    // Returning here leaves the existing texture without an update request when the image has no
    // bitmap.
    if (!bitmap) {
        fw::log(QStringLiteral("GLTexture : SetTextureFromImage, bitmap == NULL"));
        return;
    }
    GLDispatch::performSetTextureFromBitmapImageRep(texture, bitmap.get(), clampToEdge, grayScale, filtering);
}

void DeleteTexture(GLuint* texture, const QString& label)
{
    // The old name has to be handed over before the variable is overwritten, or the deletion would
    // be asked for kNoTexture.
    GLDispatch::performDeleteTexture(*texture, label);
    *texture = kNoTexture;
}

}  // namespace GLTexture

// The canvas of a named image grown to powers of two (the materials keep the full family of these;
// this folder sits below them).
static fw::Ref<fw::Image> GLTexture_pow2ExpandedImageNamed(const QString& name)
{
    fw::Ref<fw::Image> source = fw::Image::imageNamed(name);
    if (!source) {
        fw::logf("%s - %@ == NULL ( %@ )", "imagePow2ExpandedForName", QStringLiteral("srcImage"), name);
        return {};
    }
    const int w = source->pixelsWide();
    const int h = source->pixelsHigh();
    const int W = GLDispatch_PowerOfTwoCeil(w);
    const int H = GLDispatch_PowerOfTwoCeil(h);
    // No copy is made when both sides already fit; the caller gets the looked-up image itself.
    if (W == w && H == h)
        return source;
    QImage canvas(W, H, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so the margin must be cleared before the source is
    // drawn.
    canvas.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the canvas is passed on.
        QPainter p(&canvas);
        // The source stays in the top left corner, so the added margin lies to the right and
        // below.
        p.drawImage(0, 0, source->qimage());
    }
    // Pixels per point, taken from the width and applied to both sides so that the drawn part
    // keeps its size in points. A 300 x 200 pixel image of 150 x 100 points has scale 2; its 512 x
    // 256 canvas becomes 256 x 128 points. A zero width falls back to 1.
    const double scale = source->size().width > 0 ? double(w) / source->size().width : 1.0;
    return fw::Image::imageWithQImage(canvas, fw::Size(W / scale, H / scale));
}
