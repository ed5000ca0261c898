/*
 * Hands out shared cursors for the standard Qt shapes and builds custom ones from images. Each
 * cursor keeps a picture, a hot spot and a scale, and qcursor() turns these into the QCursor that
 * both ways of showing it use. set() records the cursor as current and gives it to window widgets,
 * while push() and pop() keep a stack of their own in step with Qt's override cursors.
 * currentCursor() reads the stack first, then the cursor last set, then falls back to the arrow.
 */
#include "Platform/UI/Cursor.h"

#include "Platform/UI/Application.h"
#include "Platform/UI/Window.h"

#if __has_include("Platform/Graphics/Image.h")
#include "Platform/Graphics/Image.h"
#define FW_HAS_IMAGE 1
#endif

#include <QtGui/QGuiApplication>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>
#include <unordered_map>

namespace fw {

FW_DEFINE_CLASS(Cursor, Object, fw::NotArchivable)

// 16 by 16 pictures: '#' outline, '.' fill, ' ' clear.
static const char* const kArrow[] = {
    "#               ", "##              ", "#.#             ", "#..#            ", "#...#           ",
    "#....#          ", "#.....#         ", "#......#        ", "#.......#       ", "#........#      ",
    "#.....#####     ", "#..#..#         ", "#.# #..#        ", "##  #..#        ", "#    #..#       ",
    "     ####       "};
static const char* const kOpenHand[] = {
    "       ##       ", "   ## #..###    ", "  #..##..#..#   ", "  #..##..#..# # ", "   #..#..#..##.#",
    "   #..#..#..#..#", " ## #.......#..#", "#..##..........#", "#...#.........# ", " #............# ",
    "  #...........# ", "  #..........#  ", "   #.........#  ", "    #.......#   ", "     #......#   ",
    "     #......#   "};
static const char* const kClosedHand[] = {
    "                ", "                ", "                ", "                ", "    ## ## ##    ",
    "   #..#..#..##  ", "   #........#.# ", "    #.........# ", "   ##.........# ", "  #...........# ",
    "  #...........# ", "  #..........#  ", "   #.........#  ", "    #.......#   ", "     #......#   ",
    "     #......#   "};
static const char* const kCrosshair[] = {
    "       #        ", "       #        ", "       #        ", "       #        ", "       #        ",
    "       #        ", "                ", "######   ###### ", "                ", "       #        ",
    "       #        ", "       #        ", "       #        ", "       #        ", "       #        ",
    "                "};

// Reads exactly 16 rows of 16 characters, so a new picture must have that size. Null art gives a
// fully clear image.
static QImage imageFromArt(const char* const* art)
{
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    if (!art)
        return img;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const char c = art[y][x];
            if (c == '#')
                img.setPixel(x, y, qRgba(0, 0, 0, 255));
            else if (c == '.')
                img.setPixel(x, y, qRgba(255, 255, 255, 255));
        }
    return img;
}

Ref<Cursor> Cursor::standard(Qt::CursorShape shape, const char* const* art, Point hotSpot)
{
    // The key is the shape alone: the first call for a shape fixes its picture and hot spot for
    // every later call. The cache also holds a reference for good, so a borrowed pointer to a
    // standard cursor stays valid.
    static std::unordered_map<int, Ref<Cursor>> cache;
    auto it = cache.find(int(shape));
    if (it != cache.end())
        return it->second;
    auto c = make<Cursor>();
    c->shape_ = shape;
    // A shape without art borrows the arrow's picture for qimage() and image(), with the hot spot
    // at the corner. On screen it still gets its own look, since qcursor() goes by the shape.
    c->image_ = imageFromArt(art ? art : kArrow);
    c->hotSpot_ = art ? hotSpot : Point(0, 0);
    cache.emplace(int(shape), c);
    return c;
}

Ref<Cursor> Cursor::arrowCursor() { return standard(Qt::ArrowCursor, kArrow, Point(0, 0)); }
Ref<Cursor> Cursor::IBeamCursor() { return standard(Qt::IBeamCursor, nullptr, Point()); }
Ref<Cursor> Cursor::crosshairCursor() { return standard(Qt::CrossCursor, kCrosshair, Point(7, 7)); }
Ref<Cursor> Cursor::openHandCursor() { return standard(Qt::OpenHandCursor, kOpenHand, Point(8, 8)); }
Ref<Cursor> Cursor::closedHandCursor() { return standard(Qt::ClosedHandCursor, kClosedHand, Point(8, 8)); }
Ref<Cursor> Cursor::pointingHandCursor() { return standard(Qt::PointingHandCursor, nullptr, Point()); }
Ref<Cursor> Cursor::resizeLeftRightCursor() { return standard(Qt::SizeHorCursor, nullptr, Point()); }
Ref<Cursor> Cursor::resizeUpDownCursor() { return standard(Qt::SizeVerCursor, nullptr, Point()); }
Ref<Cursor> Cursor::operationNotAllowedCursor() { return standard(Qt::ForbiddenCursor, nullptr, Point()); }
Ref<Cursor> Cursor::dragCopyCursor() { return standard(Qt::DragCopyCursor, nullptr, Point()); }
Ref<Cursor> Cursor::dragLinkCursor() { return standard(Qt::DragLinkCursor, nullptr, Point()); }

Ref<Cursor> Cursor::cursorWithImage(const QImage& image, const Point& hotSpot)
{
    auto c = make<Cursor>();
    c->shape_ = Qt::BitmapCursor;
    c->image_ = image.convertToFormat(QImage::Format_ARGB32);
    // Keeps the hot spot on a pixel of the image: with a width of 16, an x of 20 becomes 15. The
    // inner max keeps the upper bound at 0 for an empty image, because std::clamp needs low <=
    // high.
    c->hotSpot_ = Point(std::clamp(hotSpot.x, 0.0, double(std::max(0, image.width() - 1))),
                        std::clamp(hotSpot.y, 0.0, double(std::max(0, image.height() - 1))));
    return c;
}

#ifdef FW_HAS_IMAGE
Ref<Cursor> Cursor::cursorWithImage(const Ref<Image>& image, const Point& hotSpot)
{
    // A missing or empty image yields a cursor with a null picture, which qcursor() shows as the
    // arrow. The check also keeps the division below from a zero width.
    if (!image || image->size().width <= 0 || image->size().height <= 0)
        return cursorWithImage(QImage(), hotSpot);
    auto c = cursorWithImage(image->qimage(), Point());
    // Must be set before size() is called, which divides by it. A picture 64 pixels wide shown at
    // 32 points gives 2, so its size is 32 and the hot spot's x may go up to 31. The ratio never
    // falls below 1.
    c->pixelsPerPoint_ = std::max(1.0, image->pixelsWide() / image->size().width);
    const Size s = c->size();
    c->hotSpot_ = Point(std::clamp(hotSpot.x, 0.0, std::max(0.0, s.width - 1)),
                        std::clamp(hotSpot.y, 0.0, std::max(0.0, s.height - 1)));
    return c;
}

Ref<Image> Cursor::image() const
{
    return Image::imageWithQImage(image_, size());
}
#endif

Size Cursor::size() const
{
    return Size(image_.width() / pixelsPerPoint_, image_.height() / pixelsPerPoint_);
}

QCursor Cursor::qcursor() const
{
    // Standard shapes are left to Qt, so their art never reaches the screen from here.
    if (shape_ != Qt::BitmapCursor)
        return QCursor(shape_);
    if (image_.isNull())
        return QCursor(Qt::ArrowCursor);
    QPixmap pixmap = QPixmap::fromImage(image_);
    // The ratio makes Qt draw the pixmap at its size in points, the same unit as the hot spot.
    pixmap.setDevicePixelRatio(pixelsPerPoint_);
    return QCursor(pixmap, int(hotSpot_.x), int(hotSpot_.y));
}

static Ref<Cursor> g_current;
static std::vector<Ref<Cursor>> g_stack;

void Cursor::set()
{
    // Holds a reference, so the cursor outlives the caller's own.
    g_current = Ref<Cursor>(this);
    Application* app = Application::sharedApplication();
    for (Window* w : app->windows())
        if (w->isVisible() && w->widget())
            w->widget()->setCursor(qcursor());
}

void Cursor::push()
{
    // The stack is kept even without a Qt application; only the override needs one.
    g_stack.push_back(Ref<Cursor>(this));
    if (qApp)
        QGuiApplication::setOverrideCursor(qcursor());
}

void Cursor::pop()
{
    // An extra pop returns before touching Qt, so an override cursor set elsewhere is not removed
    // by it.
    if (g_stack.empty())
        return;
    g_stack.pop_back();
    if (qApp)
        QGuiApplication::restoreOverrideCursor();
}

// The pointer is borrowed. Falling back to the arrow is sound because standard() keeps a reference
// to it after the temporary here is gone.
Cursor* Cursor::currentCursor()
{
    if (!g_stack.empty())
        return g_stack.back().get();
    return g_current ? g_current.get() : arrowCursor().get();
}

}  // namespace fw
