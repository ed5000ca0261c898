#pragma once
// Offscreen bitmaps of the drawing kit. A bitmap is opened with one of the begin operations, which also
// make its context the current one, and closed with releaseCGContextAndCreateImage, which gives the picture
// and makes the context that was current before current again. Class operations only.
//
// A bitmap that cannot be made (an empty or non-finite size, more pixels than images may have) is refused
// with a log line and a null answer; nothing is pushed then.

#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

// An open bitmap: its pixels and the y-up drawing context over them.
class OVDrawing_BitmapContext : public fw::Object {
    FW_OBJECT(OVDrawing_BitmapContext, fw::Object)
public:
    fw::GraphicsContext* context() const { return _context.get(); }
    fw::Image* image() const { return _image.get(); }
    int pixelsWide() const;
    int pixelsHigh() const;
    bool isReleased() const { return _released; }

private:
    friend class OVDrawing_CGContextCreationHelper;
    fw::Ref<fw::Image> _image;
    fw::Ref<fw::GraphicsContext> _context;
    int _pushed = 0;  // framework contexts this bitmap pushed and has not popped
    bool _released = false;
};

class OVDrawing_CGContextCreationHelper {
public:
    OVDrawing_CGContextCreationHelper() = delete;

    // 8 bits per channel, premultiplied alpha (or opaque black to start with, without alpha); the size
    // truncated to whole pixels. The bitmap's context becomes current.
    static fw::Ref<OVDrawing_BitmapContext> beginCGContextWithSize(const fw::Size& size, bool hasAlphaChannel);
    static fw::Ref<OVDrawing_BitmapContext> beginCGContextWithSize(const fw::Size& size);
    // The picture of the bitmap; pops the context the begin pushed and ends the bitmap. Null for null.
    static fw::Ref<fw::Image> releaseCGContextAndCreateImage(OVDrawing_BitmapContext* context);
    static fw::Ref<fw::Image> releaseContextAndCreatePlattformImage(OVDrawing_BitmapContext* context);
    // Makes the bitmap's context current again (saving the current one); the flag is kept for callers that
    // ask, the bitmap's coordinates stay y-up.
    static void beginPlattformContextWithCGContext(OVDrawing_BitmapContext* context, bool flipped = true);
    static void endPlattformContextWithCGContext(OVDrawing_BitmapContext* context);
};
