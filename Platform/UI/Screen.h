#pragma once
// Screens. Screen coordinates have their origin at the bottom left of the primary screen, y up.

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QPointF>
#include <QtCore/QRect>
#include <vector>

class QScreen;

namespace fw {

class Screen : public Object {
    FW_OBJECT(Screen, Object)
public:
    Screen() = default;
    static Ref<Screen> mainScreen();
    static Ref<Screen> deepestScreen();
    static std::vector<Ref<Screen>> screens();
    static Ref<Screen> screenFor(QScreen* s);

    Rect frame() const;
    Rect visibleFrame() const;
    double backingScaleFactor() const;
    int depth() const;
    QScreen* qscreen() const { return screen_; }

    // Between Qt's global coordinates (origin top left, y down) and screen coordinates.
    static Point fromQtGlobal(const QPointF& p);
    static QPointF toQtGlobal(const Point& p);
    static Rect rectFromQtGlobal(const QRect& r);
    static QRect rectToQtGlobal(const Rect& r);

private:
    QScreen* screen_ = nullptr;
};

}  // namespace fw
