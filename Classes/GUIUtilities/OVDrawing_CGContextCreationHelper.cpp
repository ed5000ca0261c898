/*
 * Opens, nests and closes offscreen bitmaps that are drawn into through the current graphics
 * context. Begin creates the image and its context and pushes that context; release finishes the
 * drawing, copies the picture, pops once and marks the bitmap closed. The count kept in the bitmap
 * ties pops to pushes, so an end without a matching begin pops nothing. Release undoes a single
 * push, so each extra begin on a bitmap needs its own end, in stack order.
 */
#include "Classes/GUIUtilities/OVDrawing_CGContextCreationHelper.h"

#include "Classes/GUIUtilities/OVDrawing_ImagesHelper.h"

#include "Platform/Core/Log.h"

#include <QtGui/QImage>
#include <cmath>

FW_DEFINE_CLASS(OVDrawing_BitmapContext, fw::Object, fw::NotArchivable)

int OVDrawing_BitmapContext::pixelsWide() const
{
    return _image ? _image->pixelsWide() : 0;
}

int OVDrawing_BitmapContext::pixelsHigh() const
{
    return _image ? _image->pixelsHigh() : 0;
}

fw::Ref<OVDrawing_BitmapContext> OVDrawing_CGContextCreationHelper::beginCGContextWithSize(const fw::Size& size,
                                                                                            bool hasAlphaChannel)
{
    const double w = std::trunc(size.width), h = std::trunc(size.height);
    // Truncation comes first: 10.7 by 5.2 gives 10 by 5 pixels, while a width of 0.9 becomes 0 and
    // is refused. The finite test is needed because NaN would slip through all the comparisons and
    // reach the int conversion.
    if (!std::isfinite(w) || !std::isfinite(h) || w < 1 || h < 1 || w * h > double(fw::Image::maximumPixelCount())) {
        fw::logf("OVDrawing_CGContextCreationHelper::beginCGContextWithSize - cannot make a bitmap of %@",
                 fw::stringFromSize(size));
        return nullptr;
    }
    auto bitmap = fw::make<OVDrawing_BitmapContext>();
    bitmap->_image = fw::Image::imageWithPixelSize(int(w), int(h), fw::Size(w, h));
    if (!bitmap->_image || !bitmap->_image->isValid()) {
        fw::logf("OVDrawing_CGContextCreationHelper::beginCGContextWithSize - cannot make a bitmap of %@",
                 fw::stringFromSize(size));
        return nullptr;
    }
    if (!hasAlphaChannel)
        bitmap->_image->mutableQImage().fill(Qt::black);
    bitmap->_context = fw::GraphicsContext::graphicsContextWithImage(bitmap->_image, false);
    beginPlattformContextWithCGContext(bitmap.get());
    return bitmap;
}

fw::Ref<OVDrawing_BitmapContext> OVDrawing_CGContextCreationHelper::beginCGContextWithSize(const fw::Size& size)
{
    return beginCGContextWithSize(size, true);
}

void OVDrawing_CGContextCreationHelper::beginPlattformContextWithCGContext(OVDrawing_BitmapContext* context, bool)
{
    // A released bitmap has given up its context, so there is nothing left to push.
    if (!context || context->_released) {
        fw::log(QStringLiteral("OVDrawing_CGContextCreationHelper::beginPlattformContextWithCGContext - no open bitmap"));
        return;
    }
    fw::GraphicsContext::pushContext(context->_context);
    ++context->_pushed;
}

void OVDrawing_CGContextCreationHelper::endPlattformContextWithCGContext(OVDrawing_BitmapContext* context)
{
    if (!context || context->_pushed == 0) {
        fw::log(QStringLiteral("OVDrawing_CGContextCreationHelper::endPlattformContextWithCGContext - nothing to end"));
        return;
    }
    --context->_pushed;
    fw::GraphicsContext::popContext();
}

fw::Ref<fw::Image> OVDrawing_CGContextCreationHelper::releaseCGContextAndCreateImage(OVDrawing_BitmapContext* context)
{
    if (!context || context->_released)
        return nullptr;
    // The order matters: drawing is finished before the pixels are copied, and the context is
    // popped before the bitmap drops its reference. The copy keeps the returned picture separate
    // from the bitmap's own image.
    context->_context->finish();
    fw::Ref<fw::Image> picture = context->_image->copy();
    endPlattformContextWithCGContext(context);
    context->_released = true;
    context->_context = nullptr;
    return picture;
}

fw::Ref<fw::Image> OVDrawing_CGContextCreationHelper::releaseContextAndCreatePlattformImage(
    OVDrawing_BitmapContext* context)
{
    return OVDrawing_ImagesHelper::platformImageFromCGImage(releaseCGContextAndCreateImage(context).get());
}
