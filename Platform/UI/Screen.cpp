/*
 * Wraps Qt's screens in small objects and converts between Qt's y-down coordinates and the y-up
 * ones used here. Each conversion flips y about the primary screen's current height, whichever
 * screen the point lies on, so converted values hold only while that height stays the same.
 */
#include "Platform/UI/Screen.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <cmath>

namespace fw {

FW_DEFINE_CLASS(Screen, Object, fw::NotArchivable)

static double primaryHeight()
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 0;
}

Ref<Screen> Screen::screenFor(QScreen* s)
{
    if (!s)
        return {};
    auto r = make<Screen>();
    r->screen_ = s;
    return r;
}

Ref<Screen> Screen::mainScreen()
{
    return screenFor(QGuiApplication::primaryScreen());
}

Ref<Screen> Screen::deepestScreen()
{
    QScreen* best = QGuiApplication::primaryScreen();
    // The comparison is strict, so the primary screen wins a tie.
    for (QScreen* s : QGuiApplication::screens())
        if (best && s->depth() > best->depth())
            best = s;
    return screenFor(best);
}

std::vector<Ref<Screen>> Screen::screens()
{
    std::vector<Ref<Screen>> out;
    for (QScreen* s : QGuiApplication::screens())
        out.push_back(screenFor(s));
    return out;
}

Rect Screen::frame() const
{
    return screen_ ? rectFromQtGlobal(screen_->geometry()) : Rect();
}

Rect Screen::visibleFrame() const
{
    return screen_ ? rectFromQtGlobal(screen_->availableGeometry()) : Rect();
}

double Screen::backingScaleFactor() const
{
    return screen_ ? screen_->devicePixelRatio() : 1.0;
}

int Screen::depth() const
{
    return screen_ ? screen_->depth() : 24;
}

Point Screen::fromQtGlobal(const QPointF& p)
{
    return Point(p.x(), primaryHeight() - p.y());
}

QPointF Screen::toQtGlobal(const Point& p)
{
    return QPointF(p.x, primaryHeight() - p.y);
}

// The origin moves from the top edge to the bottom one: on a primary screen 1080 high, y 100 with
// height 200 becomes 1080 - 300 = 780.
Rect Screen::rectFromQtGlobal(const QRect& r)
{
    return Rect(r.x(), primaryHeight() - (r.y() + r.height()), r.width(), r.height());
}

QRect Screen::rectToQtGlobal(const Rect& r)
{
    return QRect(int(std::lround(r.origin.x)), int(std::lround(primaryHeight() - (r.origin.y + r.size.height))),
                 int(std::lround(r.size.width)), int(std::lround(r.size.height)));
}

}  // namespace fw
