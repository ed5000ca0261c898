/*
 * Shows part of a larger document view by moving its own bounds origin. A new document, a change
 * of the document's frame and a resize each run the origin through constrainBoundsOrigin, which
 * holds it on the document. Document changes and autoscroll also report to the enclosing scroll
 * view through reflectScrolledClipView. scrollToPoint does not constrain its argument, so
 * autoscroll does that first.
 */
#include "Platform/UI/ClipView.h"

#include "Platform/Core/NotificationCenter.h"
#include "Platform/UI/Cursor.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Window.h"

#include <QtWidgets/QWidget>

namespace fw {

FW_DEFINE_CLASS(ClipView, View, fw::NotArchivable)

ClipView::~ClipView()
{
    // The frame handler captures this, so an observer left behind would call into a destroyed
    // view.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void ClipView::initWithFrame(const Rect& frame)
{
    View::initWithFrame(frame);
    setBackgroundColor(background_);
}

void ClipView::setDocumentView(const Ref<View>& view)
{
    if (document_ == view)
        return;
    if (document_) {
        // Has to run while document_ still names the old view, because the observer was registered
        // for that object.
        NotificationCenter::defaultCenter().removeObserver(this, ViewFrameDidChangeNotification, document_.get());
        document_->removeFromSuperview();
    }
    document_ = view;
    if (document_) {
        addSubview(document_);
        NotificationCenter::defaultCenter().addObserver(this, ViewFrameDidChangeNotification, document_.get(),
                                                        [this](const Notification&) { _documentFrameChanged(); });
        // Start at the document's top for a flipped one, its bottom otherwise.
        setBounds(Rect(document_->frame().origin, bounds().size));
        // The document was added before the bounds origin moved, so the subviews' geometry is
        // synced again for the new origin.
        for (auto& sub : subviews())
            sub->_syncGeometry();
    }
    _documentFrameChanged();
}

void ClipView::_documentFrameChanged()
{
    // A document that shrinks can leave the old origin beyond its end; this pulls it back.
    const Point o = constrainBoundsOrigin(bounds().origin);
    if (o != bounds().origin)
        setBoundsOrigin(o);
    if (ScrollView* s = enclosingScrollView())
        s->reflectScrolledClipView(this);
}

void ClipView::setFrame(const Rect& frame)
{
    View::setFrame(frame);
    // The clip view is never scaled: its bounds size is its frame size.
    if (bounds().size != frame.size)
        setBoundsSize(frame.size);
    const Point o = constrainBoundsOrigin(bounds().origin);
    if (o != bounds().origin)
        setBoundsOrigin(o);
}

Point ClipView::constrainBoundsOrigin(const Point& p) const
{
    if (!document_)
        return p;
    const Rect d = document_->frame();
    const Size s = bounds().size;
    // A document 500 high at origin 0 in a view 200 high allows 0 to 300, so 350 becomes 300. One
    // only 100 high would give -100; the max lifts that to 0, which pins the document and keeps
    // the upper bound from falling below the lower, as std::clamp requires.
    const double maxX = std::max(d.origin.x, d.origin.x + d.size.width - s.width);
    const double maxY = std::max(d.origin.y, d.origin.y + d.size.height - s.height);
    return Point(std::clamp(p.x, d.origin.x, maxX), std::clamp(p.y, d.origin.y, maxY));
}

void ClipView::scrollToPoint(const Point& newOrigin)
{
    setBoundsOrigin(newOrigin);
}

Rect ClipView::documentRect() const
{
    if (!document_)
        return bounds();
    // Never smaller than the visible area: a document 100 high in a view 200 high answers 200.
    Rect d = document_->frame();
    d.size.width = std::max(d.size.width, bounds().size.width);
    d.size.height = std::max(d.size.height, bounds().size.height);
    return d;
}

Rect ClipView::documentVisibleRect() const
{
    if (!document_)
        return Rect();
    return document_->convertRectFromView(bounds(), this);
}

bool ClipView::autoscroll(Event* e)
{
    const Point p = convertPointFromView(e->locationInWindow(), nullptr);
    const Rect b = bounds();
    // The origin moves by as much as the point lies outside: with bounds from 0 to 200, a point at
    // 230 asks for 30 more.
    Point o = b.origin;
    if (p.x < b.origin.x)
        o.x -= b.origin.x - p.x;
    else if (p.x > b.origin.x + b.size.width)
        o.x += p.x - (b.origin.x + b.size.width);
    if (p.y < b.origin.y)
        o.y -= b.origin.y - p.y;
    else if (p.y > b.origin.y + b.size.height)
        o.y += p.y - (b.origin.y + b.size.height);
    o = constrainBoundsOrigin(o);
    // At the document's edge the constraint cancels the move, and false says that nothing
    // scrolled.
    if (o == b.origin)
        return false;
    scrollToPoint(o);
    if (ScrollView* s = enclosingScrollView())
        s->reflectScrolledClipView(this);
    return true;
}

void ClipView::setDocumentCursor(const Ref<Cursor>& cursor)
{
    cursor_ = cursor;
    if (window())
        window()->invalidateCursorRectsForView(this);
}

void ClipView::resetCursorRects()
{
    if (cursor_)
        addCursorRect(bounds(), cursor_);
}

void ClipView::setDrawsBackground(bool on)
{
    drawsBackground_ = on;
    // Setting the same colour again carries the new flag to the widget's auto-fill.
    setBackgroundColor(background_);
}

void ClipView::setBackgroundColor(const Color& c)
{
    background_ = c;
    // Without a widget the colour is just kept; initWithFrame applies it later.
    if (QWidget* w = widget()) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha)));
        w->setPalette(pal);
        w->setAutoFillBackground(drawsBackground_);
    }
}

}  // namespace fw
