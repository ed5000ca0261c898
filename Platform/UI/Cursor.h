#pragma once
// Pointer shapes: the standard ones and custom ones from an image with a hot spot.

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

#include <QtGui/QCursor>
#include <QtGui/QImage>

namespace fw {

class Image;

class Cursor : public Object {
    FW_OBJECT(Cursor, Object)
public:
    Cursor() = default;

    static Ref<Cursor> arrowCursor();
    static Ref<Cursor> IBeamCursor();
    static Ref<Cursor> crosshairCursor();
    static Ref<Cursor> openHandCursor();
    static Ref<Cursor> closedHandCursor();
    static Ref<Cursor> pointingHandCursor();
    static Ref<Cursor> resizeLeftRightCursor();
    static Ref<Cursor> resizeUpDownCursor();
    static Ref<Cursor> operationNotAllowedCursor();
    static Ref<Cursor> dragCopyCursor();
    static Ref<Cursor> dragLinkCursor();

    // A custom cursor; the hot spot is in the image's points from its top left. An image whose point
    // size is smaller than its pixel size (a double-resolution picture) keeps its point size on screen.
    static Ref<Cursor> cursorWithImage(const QImage& image, const Point& hotSpot);
#if __has_include("Platform/Graphics/Image.h")
    static Ref<Cursor> cursorWithImage(const Ref<Image>& image, const Point& hotSpot);
    Ref<Image> image() const;
#endif

    // The cursor's picture (the standard ones too), its size in points and hot spot.
    const QImage& qimage() const { return image_; }
    Size size() const;
    Point hotSpot() const { return hotSpot_; }
    QCursor qcursor() const;

    // Makes this the cursor of the window under the pointer (and remembers it as current).
    void set();
    // A stack of cursors over everything; pop restores the one below.
    void push();
    static void pop();
    static Cursor* currentCursor();

private:
    static Ref<Cursor> standard(Qt::CursorShape shape, const char* const* art, Point hotSpot);
    Qt::CursorShape shape_ = Qt::BitmapCursor;
    QImage image_;
    Point hotSpot_;
    double pixelsPerPoint_ = 1;
};

}  // namespace fw
