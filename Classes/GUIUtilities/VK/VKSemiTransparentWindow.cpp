/*
 * Draws a borderless panel with rounded corners and a pointer, and cuts its window to the same
 * outline. frameForContentSize places the window beside a point, _setUp joins window and content
 * view, and contentFrame says where the inner view goes. Drawing and window shape both start from
 * path, and a change of size or direction goes through _shapeChanged to renew the shape. The
 * inspector's panel adds a close widget that calls onClose, and lets a drag begun elsewhere on it
 * move the window.
 */
#include "Classes/GUIUtilities/VK/VKSemiTransparentWindow.h"

#include "Classes/Base/DrawingFunctions.h"

#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Screen.h"

FW_DEFINE_CLASS(VKSemiTransparentWindowContentView, fw::View, fw::NotArchivable)
FW_DEFINE_CLASS(VKInspectorWindowContentView, VKSemiTransparentWindowContentView, fw::NotArchivable)
FW_DEFINE_CLASS(VKSemiTransparentWindow, fw::Window, fw::NotArchivable)

// Content view

void VKSemiTransparentWindowContentView::initWithFrame(const fw::Rect& frame, int fromDirection)
{
    fw::View::initWithFrame(frame);
    _openTriangleDirection = fromDirection;
    _xTriangleDelta = 0;
    // Until fixTriangle is called, a side pointer sits at the middle of the content's height.
    _hasFixedTrianglePoint = false;
    _drawsCloseWidget = true;
    setAutoresizingMask(fw::ViewWidthSizable | fw::ViewHeightSizable);
    setAutoresizesSubviews(true);
}

void VKSemiTransparentWindowContentView::setDrawsCloseWidget(bool on)
{
    if (on == _drawsCloseWidget)
        return;
    _drawsCloseWidget = on;
    setNeedsDisplay(true);
    // The widget reaches past the panel's corner, so the window's shape has to gain or lose that
    // circle too.
    _shapeChanged();
}

fw::Rect VKSemiTransparentWindowContentView::contentFrame() const
{
    // With bounds of 300 by 400 and direction 4, the inset leaves 288 by 388 at (6, 6), and the
    // pointer's share makes it 272 by 388 at (22, 6).
    fw::Rect r = fw::insetRect(bounds(), 6, 6);
    switch (_openTriangleDirection) {
    case 1: r.size.height -= PointerSize; break;
    case 2: r.origin.y += PointerSize; r.size.height -= PointerSize; break;
    case 4: r.origin.x += PointerSize; r.size.width -= PointerSize; break;
    default: r.size.width -= PointerSize; break;
    }
    return r;
}

void VKSemiTransparentWindowContentView::fixTriangle()
{
    // Only the first call measures; later ones keep the position, including any shift by
    // moveTriangleYBy.
    if (_hasFixedTrianglePoint)
        return;
    _hasFixedTrianglePoint = true;
    const fw::Rect b = fw::insetRect(bounds(), 6, 6);
    _fixedTriangleY = float(b.origin.y + b.size.height / 2);
}

void VKSemiTransparentWindowContentView::moveTriangleXBy(float dx)
{
    _xTriangleDelta += dx;
    setNeedsDisplay(true);
    _shapeChanged();
}

void VKSemiTransparentWindowContentView::setFrame(const fw::Rect& frame)
{
    fw::View::setFrame(frame);
    _shapeChanged();
}

void VKSemiTransparentWindowContentView::_shapeChanged()
{
    fw::Window* w = window();
    // Does nothing until the view is a window's content view, which is why _setUp sets the first
    // shape itself.
    if (w && w->contentView() == this)
        w->setShape(shapePath());
}

bool VKSemiTransparentWindowContentView::_sidePointerIsOnScreen(const fw::Rect& box) const
{
    fw::Window* w = window();
    fw::Ref<fw::Screen> screen = w ? w->screen() : nullptr;
    // Without a window or screen there is nothing to test against, and the pointer counts as
    // visible.
    if (!w || !screen)
        return true;
    return fw::intersectsRect(w->convertRectToScreen(convertRectToView(box, nullptr)), screen->visibleFrame());
}

// Builds a new path on each call, running from the bottom left along the bottom, up the right side
// and back over the top. The pointer is inserted into the edge its direction names; direction 5
// matches none and gives a plain rounded panel.
fw::Ref<fw::BezierPath> VKSemiTransparentWindowContentView::path() const
{
    const fw::Rect c = contentFrame();
    const double right = c.maxX(), top = c.maxY(), s = triangleSize();
    const double tx = float(c.origin.x + c.size.width / 2 + _xTriangleDelta);
    // A fixed pointer is measured down from the top, so it holds its place when the height changes
    // and the top edge stays.
    const double ty = _hasFixedTrianglePoint ? float(top - _fixedTriangleY) : float(c.origin.y + c.size.height / 2);
    const int d = _openTriangleDirection;
    auto p = fw::BezierPath::bezierPath();
    p->moveToPoint(fw::Point(c.origin.x + 14, c.origin.y));
    if (d == 2) {
        p->lineToPoint(fw::Point(tx - s, c.origin.y));
        p->lineToPoint(fw::Point(tx, c.origin.y - s));
        p->lineToPoint(fw::Point(tx + s, c.origin.y));
    }
    p->lineToPoint(fw::Point(right - 14, c.origin.y));
    // Both control points lie on the corner itself, which rounds off the last 14 units of each
    // edge.
    p->curveToPoint(fw::Point(right, c.origin.y + 14), fw::Point(right, c.origin.y), fw::Point(right, c.origin.y));
    if (d == 3 && _sidePointerIsOnScreen(fw::Rect(right, ty - s, s, 2 * s))) {
        p->lineToPoint(fw::Point(right, ty - s));
        p->lineToPoint(fw::Point(right + s, ty));
        p->lineToPoint(fw::Point(right, ty + s));
    }
    p->lineToPoint(fw::Point(right, top - 14));
    p->curveToPoint(fw::Point(right - 14, top), fw::Point(right, top), fw::Point(right, top));
    if (d == 1) {
        p->lineToPoint(fw::Point(tx + s, top));
        p->lineToPoint(fw::Point(tx, top + s));
        p->lineToPoint(fw::Point(tx - s, top));
    }
    p->lineToPoint(fw::Point(c.origin.x + 14, top));
    p->curveToPoint(fw::Point(c.origin.x, top - 14), fw::Point(c.origin.x, top), fw::Point(c.origin.x, top));
    if (d == 4) {
        p->lineToPoint(fw::Point(c.origin.x, ty + s));
        p->lineToPoint(fw::Point(c.origin.x - s, ty));
        p->lineToPoint(fw::Point(c.origin.x, ty - s));
    }
    p->lineToPoint(fw::Point(c.origin.x, c.origin.y + 14));
    p->curveToPoint(fw::Point(c.origin.x + 14, c.origin.y), fw::Point(c.origin.x, c.origin.y),
                    fw::Point(c.origin.x, c.origin.y));
    p->closePath();
    return p;
}

// Inspector content view

void VKInspectorWindowContentView::setGradientStartColor(const fw::Color& c)
{
    _gradientStartColor = c;
    setNeedsDisplay(true);
}

void VKInspectorWindowContentView::setGradientEndColor(const fw::Color& c)
{
    _gradientEndColor = c;
    setNeedsDisplay(true);
}

// Lies over the top right corner, 15 units inside and 7.8 outside. The whole square takes clicks,
// though the circle drawn in it is only 16.8 wide.
fw::Rect VKInspectorWindowContentView::disclosureWidgetRect() const
{
    const fw::Rect c = contentFrame();
    return fw::Rect(c.maxX() - 15, c.maxY() - 15, 22.8, 22.8);
}

fw::Ref<fw::BezierPath> VKInspectorWindowContentView::shapePath() const
{
    fw::Ref<fw::BezierPath> shape = path();
    // The circle is added one unit larger all round, or the window's shape would cut off the part
    // beyond the corner.
    if (drawsCloseWidget())
        shape->appendBezierPathWithOvalInRect(fw::insetRect(disclosureWidgetRect(), -1, -1));
    return shape;
}

void VKInspectorWindowContentView::drawRect(const fw::Rect&)
{
    fw::Ref<fw::BezierPath> outline = path();
    BezierPathTools::fillPath(outline.get(), _gradientStartColor, _gradientEndColor);
    fw::Color::darkGrayColor().setStroke();
    outline->setLineWidth(2);
    outline->stroke();
    const fw::Rect c = contentFrame();
    if (fw::GraphicsContext* ctx = fw::GraphicsContext::currentContext()) {
        ctx->saveState();
        ctx->clipToPath(*outline);
        fw::Color::calibratedWhite(1, 0.4).setFill();
        // The gloss starts 28 below the top and runs far above it; the clip keeps just the part
        // inside the outline.
        CurvedCornerRectPath(fw::Rect(c.origin.x, c.maxY() - 28, c.size.width, c.size.height), 28)->fill();
        // The clip must end here, as the close widget is partly outside the outline.
        ctx->restoreState();
    }
    if (!drawsCloseWidget())
        return;
    const fw::Rect circle = fw::insetRect(disclosureWidgetRect(), 3, 3);
    auto round = fw::BezierPath::bezierPathWithOvalInRect(circle);
    round->setLineWidth(2);
    fw::Color::blackColor().setFill();
    round->fill();
    fw::Color::whiteColor().setStroke();
    round->stroke();
    // A quarter of 16.8 off each side leaves a cross 8.4 wide, stroked in the white still set from
    // the ring.
    const fw::Rect cross = fw::insetRect(circle, circle.size.width / 4, circle.size.height / 4);
    auto lines = fw::BezierPath::bezierPath();
    lines->moveToPoint(fw::Point(cross.minX(), cross.maxY()));
    lines->lineToPoint(fw::Point(cross.maxX(), cross.minY()));
    lines->moveToPoint(fw::Point(cross.minX(), cross.minY()));
    lines->lineToPoint(fw::Point(cross.maxX(), cross.maxY()));
    lines->setLineWidth(2);
    lines->stroke();
}

void VKInspectorWindowContentView::mouseDown(fw::Event* e)
{
    const fw::Point p = convertPointFromView(e->locationInWindow(), nullptr);
    // With no onClose set, a press on the widget starts a drag like any other.
    if (drawsCloseWidget() && fw::pointInRect(p, disclosureWidgetRect()) && onClose) {
        // Closing may destroy this view and its onClose, so a copy is run and no member is touched
        // afterwards.
        const std::function<void()> close = onClose;
        close();
        return;
    }
    fw::Window* w = window();
    _movingWindow = w != nullptr;
    if (w) {
        // Taken in screen coordinates, because positions relative to the window would shift as it
        // moves.
        _moveStartMouse = fw::Event::mouseLocation();
        _moveStartOrigin = w->frame().origin;
    }
}

void VKInspectorWindowContentView::mouseDragged(fw::Event*)
{
    fw::Window* w = window();
    if (!_movingWindow || !w)
        return;
    const fw::Point now = fw::Event::mouseLocation();
    // Always counted from the start of the drag: origin (100, 200) with the mouse going from (150,
    // 500) to (170, 490) gives (120, 190).
    const fw::Point to(_moveStartOrigin.x + now.x - _moveStartMouse.x, _moveStartOrigin.y + now.y - _moveStartMouse.y);
    // Without a real change the window is not moved, so a plain press does not detach it.
    if (to == w->frame().origin)
        return;
    // Moved by hand, the panel floats freely (the window's will-move detaches it).
    w->setFrameOrigin(to);
}

void VKInspectorWindowContentView::mouseUp(fw::Event*)
{
    _movingWindow = false;
}

// Window

fw::Rect VKSemiTransparentWindow::frameForContentSize(const fw::Size& size, const fw::Point& o, int direction)
{
    // The extra 16 on one axis is the room contentFrame takes off again for the pointer. For 300
    // by 400 at (500, 600) from direction 4 the frame is (514, 400, 316, 400), centred on the
    // point's height, and the inner view gets 288 by 388.
    const double w = size.width, h = size.height;
    switch (direction) {
    case 1: return fw::Rect(o.x - w / 2 + 14, o.y - h - 22, w, h + 16);
    case 2: return fw::Rect(o.x - w / 2 + 14, o.y + 6, w, h + 16);
    case 3: return fw::Rect(o.x - w - 14, o.y - h / 2, w + 16, h);
    default: return fw::Rect(o.x + 14, o.y - h / 2, w + 16, h);
    }
}

void VKSemiTransparentWindow::_setUp(const fw::Rect& frame, const fw::Point& originPoint,
                                     const fw::Ref<VKSemiTransparentWindowContentView>& content, int direction,
                                     const fw::Ref<fw::View>& view)
{
    _initialOriginPoint = originPoint;
    _mySize = frame.size;
    setBackgroundColor(fw::Color::clearColor());
    setLevel(fw::StatusWindowLevel);
    setAlphaValue(1);
    setOpaque(false);
    setHasShadow(true);
    // Has to come before the inner view is added, whose frame depends on these bounds and the
    // direction.
    content->initWithFrame(fw::Rect(fw::Point(), frame.size), direction);
    _myContentView = content;
    setContentView(content);
    setShape(content->shapePath());
    if (view)
        setTransparentContentView(view);
}

void VKSemiTransparentWindow::setTransparentContentView(const fw::Ref<fw::View>& view)
{
    // The frame is set once here; a later change of direction does not lay the view out again.
    view->setFrame(_myContentView->contentFrame());
    _myContentView->addSubview(view);
}

void VKSemiTransparentWindow::addAsChildToWindow(fw::Window* parent)
{
    // Without a parent the window is simply shown on its own.
    if (parent)
        parent->addChildWindow(this, fw::WindowOrderingMode::Above);
    makeKeyAndOrderFront(nullptr);
}

void VKSemiTransparentWindow::moveOriginPointTo(const fw::Point& p, bool animated)
{
    // Shifts the present frame by the change of the point, so earlier moves are kept, but takes
    // the size from creation. A point going from (500, 600) to (520, 590) moves the window by 20
    // and -10.
    const fw::Rect f = frame();
    setFrame(fw::Rect(f.origin.x + (p.x - _initialOriginPoint.x), f.origin.y + (p.y - _initialOriginPoint.y),
                      _mySize.width, _mySize.height),
             false, animated);
    _initialOriginPoint = p;
}
