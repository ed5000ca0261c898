/*
 * Implements a tree of views in which each view has a frame in its superview's coordinates, bounds
 * in its own, and usually a Qt widget that shows it. Changes to frame, bounds or parent are pushed
 * to the widgets by _syncGeometry, which recomputes pixel rectangles down the subtree. Coordinates
 * run upwards unless a view is flipped, while widget pixels run downwards, so conversions go
 * through the distance from the top edge. Redraw requests gather in one dirty rectangle until
 * _paint clears it and calls drawRect. Adding and removing keeps superview, responder, widget
 * parent and window in step.
 */
#include "Platform/UI/View.h"

#include "Platform/Core/Log.h"

#include <algorithm>
#include "Platform/Core/NotificationCenter.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ClipView.h"
#include "Platform/UI/Cursor.h"
#include "Platform/UI/DragAndDrop.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TrackingArea.h"
#include "Platform/UI/UIGeometry.h"
#include "Platform/UI/ViewHost.h"
#include "Platform/UI/Window.h"

#if __has_include("Platform/Graphics/GraphicsContext.h")
#include "Platform/Graphics/GraphicsContext.h"
#define FW_HAS_GRAPHICS_CONTEXT 1
#endif

#include <QtGui/QPainter>
#include <QtWidgets/QWidget>
#include <cmath>

namespace fw {

const QString ViewFrameDidChangeNotification = QStringLiteral("ViewFrameDidChangeNotification");
const QString ViewBoundsDidChangeNotification = QStringLiteral("ViewBoundsDidChangeNotification");

FW_DEFINE_CLASS(View, Responder, fw::NotArchivable)

View::View() = default;

View::~View()
{
    for (auto& sub : subviews_) {
        // Subviews may be held elsewhere and outlive this view, so their back pointers are cut.
        // Their widgets are taken out of this host as well, since Qt deletes child widgets along
        // with their parent.
        sub->superview_ = nullptr;
        sub->setNextResponder(nullptr);
        if (sub->host_)
            sub->host_->setParent(nullptr);
    }
    if (host_) {
        if (auto* h = dynamic_cast<ViewHost*>(host_.data()))
            h->detach();
        // The Qt widgets inside call back into this view through their signals; none may
        // reach it while they wait for deletion (hiding moves focus, which emits).
        for (QObject* o : host_->findChildren<QObject*>())
            QObject::disconnect(o, nullptr, nullptr, nullptr);
        host_->hide();
        // Deletion waits for the event loop, so a widget whose event handler is still on the call
        // stack is not destroyed underneath it.
        host_->deleteLater();
    }
}

QWidget* View::makeHostWidget()
{
    return new ViewHost(this);
}

// Starts with bounds at the origin and at the size of the frame, which is a scale of 1. A second
// call resets both but keeps the existing host widget.
void View::initWithFrame(const Rect& frame)
{
    frame_ = frame;
    bounds_ = Rect(Point(), frame.size);
    if (!host_)
        host_ = makeHostWidget();
    _syncGeometry();
}

// ---------------------------------------------------------------------------
// Geometry

static double scaleOf(double frameLen, double boundsLen)
{
    // Frame length per unit of bounds: a frame 200 wide over bounds 100 wide gives 2. Empty bounds
    // count as scale 1 to avoid a division by zero.
    return boundsLen != 0 ? frameLen / boundsLen : 1.0;
}

void View::setFrame(const Rect& f)
{
    const Size old = frame_.size;
    // The scale is read before frame_ changes. With a frame 100 wide over bounds 50 wide it is 2,
    // so a new width of 200 gives bounds 100 wide. If an old length is 0 there is no scale to
    // keep, and the bounds simply take the frame's size.
    const double sx = scaleOf(old.width, bounds_.size.width);
    const double sy = scaleOf(old.height, bounds_.size.height);
    const bool moved = f != frame_;
    frame_ = f;
    if (old != f.size) {
        // The bounds keep their scale.
        if (old.width == 0 || old.height == 0 || bounds_.size.width == 0 || bounds_.size.height == 0)
            bounds_.size = f.size;
        else
            bounds_.size = Size(f.size.width / sx, f.size.height / sy);
    }
    _syncGeometry();
    if (old != f.size && autoresizesSubviews_)
        resizeSubviewsWithOldSize(old);
    // True for a change of origin or size. A pure move posts the notification but asks for no
    // redraw, as the content is the same.
    if (moved) {
        if (old != f.size)
            setNeedsDisplay(true);
        _postFrameChanged();
    }
}

void View::setBounds(const Rect& b)
{
    if (b == bounds_)
        return;
    bounds_ = b;
    // Subview frames do not change, but their pixel positions depend on the origin and scale of
    // these bounds, so their widgets are placed again.
    for (auto& sub : subviews_)
        sub->_syncGeometry();
    setNeedsDisplay(true);
    _postBoundsChanged();
}

void View::_postFrameChanged()
{
    if (postsFrame_)
        NotificationCenter::defaultCenter().postNotification(ViewFrameDidChangeNotification, this);
}

void View::_postBoundsChanged()
{
    if (postsBounds_)
        NotificationCenter::defaultCenter().postNotification(ViewBoundsDidChangeNotification, this);
}

void View::setHidden(bool hidden)
{
    if (hidden_ == hidden)
        return;
    hidden_ = hidden;
    // A widget without a parent would open as a window of its own when shown, so a view outside a
    // superview and window just records the flag. addSubview applies it later.
    if (host_ && (superview_ || window_))
        host_->setVisible(!hidden);
    if (hidden && window_)
        window_->_viewHidden(this);
}

bool View::isHiddenOrHasHiddenAncestor() const
{
    for (const View* v = this; v; v = v->superview_)
        if (v->hidden_)
            return true;
    return false;
}

void View::resizeSubviewsWithOldSize(const Size& oldSize)
{
    for (auto& sub : subviews_)
        sub->resizeWithOldSuperviewSize(oldSize);
}

// Shares a change of length among the flexible parts, in proportion to their lengths.
static void distribute(double delta, bool flexA, bool flexB, bool flexC, double& a, double& b, double& c)
{
    // With a change of 30 and flexible lengths of 10 and 20, the parts grow by 10 and 20.
    // Inflexible parts stay as they are, and with none flexible the change is not shared out at
    // all.
    const int count = int(flexA) + int(flexB) + int(flexC);
    if (count == 0 || delta == 0)
        return;
    double total = (flexA ? a : 0) + (flexB ? b : 0) + (flexC ? c : 0);
    // Lengths that add up to nothing give no proportion to follow, so the parts get equal shares:
    // a change of 30 over two parts adds 15 to each.
    if (total <= 0) {
        const double share = delta / count;
        if (flexA) a += share;
        if (flexB) b += share;
        if (flexC) c += share;
        return;
    }
    const double da = flexA ? delta * a / total : 0, db = flexB ? delta * b / total : 0, dc = flexC ? delta * c / total : 0;
    a += da;
    b += db;
    c += dc;
}

void View::resizeWithOldSuperviewSize(const Size& oldSize)
{
    if (!superview_ || autoresizingMask_ == ViewNotSizable)
        return;
    const Size now = superview_->bounds_.size;
    Rect f = frame_;
    // Splits the old superview width into left margin, view and right margin. In a superview 100
    // wide, a view at 10 with width 80 has 10 on the right; if the superview grows to 150 and just
    // the width is flexible, the view becomes 130 wide.
    double left = f.origin.x, width = f.size.width, right = oldSize.width - f.origin.x - f.size.width;
    distribute(now.width - oldSize.width, autoresizingMask_ & ViewMinXMargin, autoresizingMask_ & ViewWidthSizable,
               autoresizingMask_ & ViewMaxXMargin, left, width, right);
    if (!(autoresizingMask_ & (ViewMinXMargin | ViewWidthSizable | ViewMaxXMargin)))
        left = f.origin.x;
    double bottom = f.origin.y, height = f.size.height, top = oldSize.height - f.origin.y - f.size.height;
    distribute(now.height - oldSize.height, autoresizingMask_ & ViewMinYMargin, autoresizingMask_ & ViewHeightSizable,
               autoresizingMask_ & ViewMaxYMargin, bottom, height, top);
    // A shrinking superview can push a flexible length below zero, so width and height stop at 0.
    setFrame(Rect(left, bottom, std::max(0.0, width), std::max(0.0, height)));
}

// ---------------------------------------------------------------------------
// The tree

void View::addSubview(const Ref<View>& view)
{
    addSubview(view, WindowOrderingMode::Above, nullptr);
}

void View::addSubview(const Ref<View>& view, WindowOrderingMode place, View* relativeTo)
{
    // isDescendantOf also catches ancestors of this view; adding one would close a loop, and the
    // walks up superview_ would never end.
    if (!view || view.get() == this || isDescendantOf(view.get())) {
        log(QStringLiteral("-[View addSubview:] - invalid subview"));
        return;
    }
    Ref<View> keep = view;
    if (view->superview_)
        view->removeFromSuperview();
    view->viewWillMoveToSuperview(this);
    // Looked up after the view has left its old superview: that may be this same view, and the
    // erase would have invalidated the iterator.
    auto it = subviews_.end();
    // In the order [A, B], Below B and Above A both give [A, new, B]. A relativeTo that is not a
    // subview puts the new view last, even with Below; without relativeTo, Below means first.
    if (relativeTo) {
        auto rel = std::find_if(subviews_.begin(), subviews_.end(), [&](const Ref<View>& v) { return v.get() == relativeTo; });
        if (rel != subviews_.end())
            it = place == WindowOrderingMode::Below ? rel : rel + 1;
    } else if (place == WindowOrderingMode::Below) {
        it = subviews_.begin();
    }
    subviews_.insert(it, view);
    view->superview_ = this;
    view->setNextResponder(this);
    if (view->host_ && host_) {
        view->host_->setParent(host_);
        // Qt stacks later siblings on top; restack to the subview order.
        for (auto& sub : subviews_)
            if (sub->host_)
                sub->host_->raise();
        view->_syncGeometry();
        // Qt hides a widget when its parent changes, so it has to be shown again unless the view
        // is hidden.
        view->host_->setVisible(!view->hidden_);
    }
    // Follows the linking of superview and widget, so the window hooks run with the view already
    // in the tree.
    view->_setWindow(window_);
    view->viewDidMoveToSuperview();
    didAddSubview(view.get());
    if (window_)
        window_->invalidateCursorRectsForView(view.get());
}

void View::sortSubviewsUsing(const std::function<bool(View* a, View* b)>& before)
{
    // Stable, so views that compare as equal keep their stacking order. The widgets are then
    // raised in the new order, which leaves the last subview on top.
    std::stable_sort(subviews_.begin(), subviews_.end(),
                     [&](const Ref<View>& a, const Ref<View>& b) { return before(a.get(), b.get()); });
    for (auto& sub : subviews_)
        if (sub->host_)
            sub->host_->raise();
    setNeedsDisplay(true);
}

void View::removeFromSuperview()
{
    View* sup = superview_;
    if (!sup)
        return;
    // The superview may hold the last reference. Without this one, erasing the view from subviews_
    // would destroy it while its members are still in use below.
    Ref<View> keep(this);
    sup->willRemoveSubview(this);
    // The window is told while window_ is still set and the view is still in the tree; _setWindow
    // clears the pointer for the whole subtree afterwards.
    if (window_)
        window_->_viewRemoved(this);
    viewWillMoveToSuperview(nullptr);
    _setWindow(nullptr);
    if (host_) {
        // Hidden before it loses its parent, since a parentless widget is a top-level window in
        // Qt.
        host_->hide();
        host_->setParent(nullptr);
    }
    std::erase_if(sup->subviews_, [&](const Ref<View>& v) { return v.get() == this; });
    superview_ = nullptr;
    setNextResponder(nullptr);
    viewDidMoveToSuperview();
    // frame_ is in the superview's coordinates, so it names exactly the area that the view
    // uncovers.
    sup->setNeedsDisplayInRect(frame_);
}

void View::replaceSubview(View* oldView, const Ref<View>& newView)
{
    if (!oldView || oldView->superview_ != this) {
        addSubview(newView);
        return;
    }
    Ref<View> keep(oldView);
    // Inserting next to the old view before removing it keeps the place in the stacking order: [A,
    // old, B] becomes [A, old, new, B] and then [A, new, B].
    addSubview(newView, WindowOrderingMode::Above, oldView);
    oldView->removeFromSuperview();
}

bool View::isDescendantOf(const View* view) const
{
    for (const View* v = this; v; v = v->superview_)
        if (v == view)
            return true;
    return false;
}

// Searches depth first, testing a view before its subviews, so with duplicate tags the first match
// in that order wins.
View* View::viewWithTag(qint64 tag)
{
    if (tag_ == tag)
        return this;
    for (auto& sub : subviews_)
        if (View* v = sub->viewWithTag(tag))
            return v;
    return nullptr;
}

// The will-move hook runs with the old window still set. The did-move hook runs after all subviews
// have switched, so it sees a subtree that agrees on its window.
void View::_setWindow(Window* w)
{
    if (window_ == w)
        return;
    viewWillMoveToWindow(w);
    window_ = w;
    for (auto& sub : subviews_)
        sub->_setWindow(w);
    viewDidMoveToWindow();
    updateTrackingAreas();
}

bool View::inLiveResize() const
{
    return window_ && window_->inLiveResize();
}

double View::backingScaleFactor() const
{
    if (window_)
        return window_->backingScaleFactor();
    return host_ ? host_->devicePixelRatioF() : 1.0;
}

void View::_backingChanged()
{
    viewDidChangeBackingProperties();
    for (auto& sub : subviews_)
        sub->_backingChanged();
}

// ---------------------------------------------------------------------------
// Coordinates

Point View::_toSuperview(const Point& p) const
{
    // Takes a frame at (10, 20) of size 200 by 100 over bounds of 100 by 50 at the origin, nothing
    // flipped. The point (10, 5) is scaled by 2, lies 90 below the top edge and comes out at (30,
    // 30). A view without a superview converts as if into an unflipped one.
    const double sx = scaleOf(frame_.size.width, bounds_.size.width);
    const double sy = scaleOf(frame_.size.height, bounds_.size.height);
    const double u = (p.x - bounds_.origin.x) * sx;
    // Distance from the top edge of the frame, in the superview's units.
    const double fromTop = isFlipped() ? (p.y - bounds_.origin.y) * sy
                                       : (bounds_.origin.y + bounds_.size.height - p.y) * sy;
    const bool superFlipped = superview_ && superview_->isFlipped();
    return Point(frame_.origin.x + u, superFlipped ? frame_.origin.y + fromTop
                                                   : frame_.origin.y + frame_.size.height - fromTop);
}

Point View::_fromSuperview(const Point& p) const
{
    // Inverts _toSuperview step by step, so both must change together: (30, 30) in that example is
    // 90 below the top, which is 45 in bounds units, and gives (10, 5) again.
    const double sx = scaleOf(frame_.size.width, bounds_.size.width);
    const double sy = scaleOf(frame_.size.height, bounds_.size.height);
    const bool superFlipped = superview_ && superview_->isFlipped();
    const double fromTop = superFlipped ? p.y - frame_.origin.y : frame_.origin.y + frame_.size.height - p.y;
    const double x = bounds_.origin.x + (p.x - frame_.origin.x) / sx;
    const double y = isFlipped() ? bounds_.origin.y + fromTop / sy : bounds_.origin.y + bounds_.size.height - fromTop / sy;
    return Point(x, y);
}

Point View::convertPointToView(const Point& p, const View* to) const
{
    // Up to the top of the tree (the window's base coordinates for a window's views).
    Point q = p;
    const View* v = this;
    // Climbs until it meets the target or an ancestor of it. With a null target it runs past the
    // root, so the root's own frame is applied too and the result is in base coordinates.
    while (v && v != to) {
        if (to && to->isDescendantOf(v))
            break;
        q = v->_toSuperview(q);
        v = v->superview_;
    }
    if (v == to || !to)
        return q;
    // Down from the common ancestor v into `to`.
    std::vector<const View*> chain;
    // Collected from the target upwards but applied in reverse, because each step down needs a
    // point in the coordinates of the view above. If the two views share no ancestor, v is null
    // and the chain reaches the target's root, treating both base systems as one.
    for (const View* w = to; w && w != v; w = w->superview_)
        chain.push_back(w);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        q = (*it)->_fromSuperview(q);
    return q;
}

Point View::convertPointFromView(const Point& p, const View* from) const
{
    // Uses the other direction from the source view; a null source means base coordinates, so the
    // point is taken down from the root to this view.
    if (from)
        return from->convertPointToView(p, this);
    std::vector<const View*> chain;
    for (const View* w = this; w; w = w->superview_)
        chain.push_back(w);
    Point q = p;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        q = (*it)->_fromSuperview(q);
    return q;
}

Rect View::convertRectToView(const Rect& r, const View* to) const
{
    // Converts two opposite corners and rebuilds the rectangle from them, because a change of
    // flipping swaps which corner has the smaller y.
    const Point a = convertPointToView(r.origin, to);
    const Point b = convertPointToView(Point(r.origin.x + r.size.width, r.origin.y + r.size.height), to);
    return uigeom::fromPoints(a, b);
}

Rect View::convertRectFromView(const Rect& r, const View* from) const
{
    const Point a = convertPointFromView(r.origin, from);
    const Point b = convertPointFromView(Point(r.origin.x + r.size.width, r.origin.y + r.size.height), from);
    return uigeom::fromPoints(a, b);
}

Size View::convertSizeToView(const Size& s, const View* to) const
{
    // The position drops out, so just the scales between the two views affect the result.
    const Rect r = convertRectToView(Rect(Point(), s), to);
    return r.size;
}

Size View::convertSizeFromView(const Size& s, const View* from) const
{
    const Rect r = convertRectFromView(Rect(Point(), s), from);
    return r.size;
}

// Pixels of the host widget per unit of the bounds, from the top of the tree down.
static void pixelScale(const View* v, double& sx, double& sy)
{
    sx = 1;
    sy = 1;
    std::vector<const View*> chain;
    for (const View* w = v; w; w = w->superview())
        chain.push_back(w);
    // Multiplies the scales of the view and all its ancestors: a scale of 2 inside a superview of
    // scale 3 gives 6 pixels per unit.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        sx *= scaleOf((*it)->frame().size.width, (*it)->bounds().size.width);
        sy *= scaleOf((*it)->frame().size.height, (*it)->bounds().size.height);
    }
}

// A point of a view's bounds in its host's pixels (origin top left).
static QPointF boundsToWidget(const View* v, const Point& p)
{
    double sx, sy;
    pixelScale(v, sx, sy);
    const Rect b = v->bounds();
    // Widget y counts down from the top. In unflipped bounds 50 high at a scale of 2, y = 5 lands
    // on pixel (50 - 5) * 2 = 90; in flipped bounds it lands on 10.
    const double y = v->isFlipped() ? (p.y - b.origin.y) * sy : (b.origin.y + b.size.height - p.y) * sy;
    return QPointF((p.x - b.origin.x) * sx, y);
}

static Point widgetToBounds(const View* v, const QPointF& w)
{
    // Inverse of boundsToWidget; the two have to use the same scale and flip rule, or repaint
    // areas would miss what was marked.
    double sx, sy;
    pixelScale(v, sx, sy);
    const Rect b = v->bounds();
    const double x = b.origin.x + w.x() / sx;
    const double y = v->isFlipped() ? b.origin.y + w.y() / sy : b.origin.y + b.size.height - w.y() / sy;
    return Point(x, y);
}

QPointF View::_superviewWidgetPoint(const Point& p) const
{
    return superview_ ? boundsToWidget(superview_, p) : QPointF(p.x, frame_.size.height - p.y);
}

QRect View::widgetGeometryForFrame() const
{
    // A root view fills its host from the top left corner, so its frame origin is not used here.
    if (!superview_)
        return QRect(0, 0, int(std::lround(frame_.size.width)), int(std::lround(frame_.size.height)));
    const bool superFlipped = superview_->isFlipped();
    const Point topLeft(frame_.origin.x, superFlipped ? frame_.origin.y : frame_.origin.y + frame_.size.height);
    const Point bottomRight(frame_.origin.x + frame_.size.width,
                            superFlipped ? frame_.origin.y + frame_.size.height : frame_.origin.y);
    const QPointF a = boundsToWidget(superview_, topLeft);
    const QPointF b = boundsToWidget(superview_, bottomRight);
    // Edges are rounded, not sizes, so neighbours that share an edge also share a pixel column.
    // Edges at 10.4 and 20.6 give x = 10 and width 11, and a neighbour that begins at 20.6 starts
    // at pixel 21.
    const int x0 = int(std::lround(std::min(a.x(), b.x()))), x1 = int(std::lround(std::max(a.x(), b.x())));
    const int y0 = int(std::lround(std::min(a.y(), b.y()))), y1 = int(std::lround(std::max(a.y(), b.y())));
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

void View::_syncGeometry()
{
    if (!host_)
        return;
    // Without a superview or window just the size is applied, and the widget's position is left
    // alone.
    if (superview_ || window_) {
        const QRect g = widgetGeometryForFrame();
        if (host_->geometry() != g)
            host_->setGeometry(g);
    } else {
        host_->resize(int(std::lround(frame_.size.width)), int(std::lround(frame_.size.height)));
    }
    // Subview pixels depend on every scale above them, so the whole subtree is placed again.
    for (auto& sub : subviews_)
        sub->_syncGeometry();
}

View* View::hitTest(const Point& pointInSuperview)
{
    // Hiding a view takes its subviews out of hit testing as well, as does a point outside its
    // bounds, even where a subview reaches beyond them.
    if (hidden_)
        return nullptr;
    const Point p = _fromSuperview(pointInSuperview);
    if (!mouseInRect(p, bounds_))
        return nullptr;
    // Goes from last to first because later subviews are stacked on top; p is already in the
    // coordinates their frames use.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it)
        if (View* hit = (*it)->hitTest(p))
            return hit;
    return this;
}

bool View::mouseInRect(const Point& p, const Rect& r) const
{
    // One edge of each pair is left out, so a point on a shared border belongs to one rectangle
    // only. Unflipped, a rectangle from y = 0 to 10 contains 10 but not 0, and its neighbour from
    // 10 to 20 does not contain 10. Flipped, the lower value is the one included.
    const bool inX = p.x >= r.origin.x && p.x < r.origin.x + r.size.width;
    const bool inY = isFlipped() ? (p.y >= r.origin.y && p.y < r.origin.y + r.size.height)
                                 : (p.y > r.origin.y && p.y <= r.origin.y + r.size.height);
    return inX && inY;
}

// ---------------------------------------------------------------------------
// Drawing

void View::setNeedsDisplay(bool flag)
{
    // Forgets the dirty area but does not cancel an update already queued on the widget.
    if (!flag) {
        needsDisplay_ = false;
        dirty_ = Rect();
        return;
    }
    setNeedsDisplayInRect(bounds_);
}

void View::setNeedsDisplayInRect(const Rect& rect)
{
    const Rect r = uigeom::intersect(rect, bounds_);
    if (uigeom::empty(r))
        return;
    needsDisplay_ = true;
    // One rectangle holds all requests, so two small areas far apart also mark the space between
    // them.
    dirty_ = uigeom::unite(dirty_, r);
    if (!host_)
        return;
    const QPointF a = boundsToWidget(this, r.origin);
    const QPointF b = boundsToWidget(this, Point(r.origin.x + r.size.width, r.origin.y + r.size.height));
    // The corners can come out with y reversed, as in an unflipped view, so the rectangle is
    // normalized before it is widened to whole pixels.
    const QRectF wr = QRectF(a, b).normalized();
    host_->update(wr.toAlignedRect().adjusted(-1, -1, 1, 1));
}

void View::display()
{
    if (!host_ || !host_->isVisible())
        return;
    const QRect all = host_->rect();
    QRect region = all;
    // Narrows the repaint to the dirty area when there is one; an explicit call on a view that is
    // not marked repaints everything.
    if (needsDisplay_ && !uigeom::empty(dirty_)) {
        const QPointF a = boundsToWidget(this, dirty_.origin);
        const QPointF b = boundsToWidget(this, Point(dirty_.origin.x + dirty_.size.width, dirty_.origin.y + dirty_.size.height));
        region = QRectF(a, b).normalized().toAlignedRect().intersected(all);
    }
    host_->repaint(region);
    // _paint clears needsDisplay_ and records lastDrawn_, so a flag still set, or an empty record,
    // means that nothing was drawn.
    if (!needsDisplay_ && !uigeom::empty(lastDrawn_))
        return;
    // A window the platform has not exposed yet does not paint: draw into an image instead,
    // so that drawing happens now as asked.
    QImage scratch(host_->size(), QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    host_->render(&scratch, QPoint(), QRegion(region), QWidget::DrawChildren);
}

void View::displayIfNeeded()
{
    if (needsDisplay_)
        display();
    // Subviews carry their own flags and are visited even if this view had nothing to draw.
    for (auto& sub : subviews_)
        sub->displayIfNeeded();
}

void View::_paint(QPainter& painter, const QRect& dirtyPixels)
{
    const Point a = widgetToBounds(this, QPointF(dirtyPixels.topLeft()));
    // Adds the width and height to the corner because QRect::bottomRight() is one pixel short of
    // the true edge.
    const Point b = widgetToBounds(this, QPointF(dirtyPixels.x() + dirtyPixels.width(), dirtyPixels.y() + dirtyPixels.height()));
    const Rect dirty = uigeom::intersect(uigeom::fromPoints(a, b), bounds_);
    // Reset before drawRect runs, so a redraw requested during drawing is kept for the next pass.
    needsDisplay_ = false;
    dirty_ = Rect();
    lastDrawn_ = dirty;
#ifdef FW_HAS_GRAPHICS_CONTEXT
    double sx, sy;
    pixelScale(this, sx, sy);
    auto ctx = GraphicsContext::graphicsContextWithPainter(&painter, isFlipped(), host_ ? host_->height() : frame_.size.height);
    GraphicsContextScope scope(ctx);
    // The scale comes first so that the translation is in bounds units: with a scale of 2 and
    // bounds starting at x = 10, x = 15 is drawn at pixel 10.
    ctx->scaleCTM(sx, sy);
    ctx->translateCTM(-bounds_.origin.x, -bounds_.origin.y);
    ctx->clipToRect(dirty);
    drawRect(dirty);
#else
    (void)painter;
    drawRect(dirty);
#endif
}

Rect View::visibleRect() const
{
    // Works in base coordinates, where this view, all its ancestors and the window's content area
    // can be intersected directly, and converts just the final rectangle back.
    Rect r = convertRectToView(bounds_, nullptr);
    for (const View* v = superview_; v; v = v->superview_)
        r = uigeom::intersect(r, v->convertRectToView(v->bounds_, nullptr));
    if (window_)
        r = uigeom::intersect(r, Rect(Point(), window_->contentView() ? window_->contentView()->frame().size : Size()));
    if (uigeom::empty(r))
        return Rect();
    return uigeom::intersect(convertRectFromView(r, nullptr), bounds_);
}

// ---------------------------------------------------------------------------
// Scrolling

ScrollView* View::enclosingScrollView() const
{
    // Begins at the superview, so a scroll view asking for its own enclosing one gets an outer one
    // or null.
    for (View* v = superview_; v; v = v->superview_)
        if (auto* s = dynamic_cast<ScrollView*>(v))
            return s;
    return nullptr;
}

static ClipView* enclosingClipView(const View* view)
{
    for (View* v = view->superview(); v; v = v->superview())
        if (auto* c = dynamic_cast<ClipView*>(v))
            return c;
    return nullptr;
}

void View::scrollPoint(const Point& p)
{
    ClipView* clip = enclosingClipView(this);
    if (!clip)
        return;
    // Moves the clip view's origin to the point, within the limits set by constrainBoundsOrigin,
    // so p need not end up exactly at the origin.
    clip->scrollToPoint(clip->constrainBoundsOrigin(clip->convertPointFromView(p, this)));
    if (ScrollView* s = clip->enclosingScrollView())
        s->reflectScrolledClipView(clip);
}

bool View::scrollRectToVisible(const Rect& r)
{
    ClipView* clip = enclosingClipView(this);
    if (!clip)
        return false;
    const Rect target = clip->convertRectFromView(r, this);
    const Rect vis = clip->bounds();
    // Scrolls no further than needed on each axis. With 0 to 100 visible and a target from 90 to
    // 130, the origin moves to 30. A target from 50 to 250 does not fit, so the smaller of 50 and
    // 150 wins and its near edge is shown.
    Point o = vis.origin;
    if (target.origin.x < vis.origin.x)
        o.x = target.origin.x;
    else if (target.origin.x + target.size.width > vis.origin.x + vis.size.width)
        o.x = std::min(target.origin.x, target.origin.x + target.size.width - vis.size.width);
    if (target.origin.y < vis.origin.y)
        o.y = target.origin.y;
    else if (target.origin.y + target.size.height > vis.origin.y + vis.size.height)
        o.y = std::min(target.origin.y, target.origin.y + target.size.height - vis.size.height);
    o = clip->constrainBoundsOrigin(o);
    // Also reached when the constraint cancels the move, so true means that the origin really
    // changed.
    if (o == vis.origin)
        return false;
    clip->scrollToPoint(o);
    if (ScrollView* s = clip->enclosingScrollView())
        s->reflectScrolledClipView(clip);
    return true;
}

bool View::autoscroll(Event* e)
{
    ClipView* clip = enclosingClipView(this);
    return clip && e ? clip->autoscroll(e) : false;
}

// ---------------------------------------------------------------------------
// Tracking, cursors, tool tips

void View::addTrackingArea(const Ref<TrackingArea>& area)
{
    if (!area)
        return;
    // Tags come from the counter that tool tip rectangles use too, so a tag is not shared between
    // the two kinds.
    area->_setView(this, nextTag_++);
    trackingAreas_.push_back(area);
}

void View::removeTrackingArea(TrackingArea* area)
{
    std::erase_if(trackingAreas_, [&](const Ref<TrackingArea>& a) {
        if (a.get() != area)
            return false;
        // The area may be held elsewhere, so its link to this view is cleared before the reference
        // is dropped.
        a->_setView(nullptr, 0);
        return true;
    });
}

qint64 View::addTrackingRect(const Rect& rect, Responder* owner, const Value& userData, bool assumeInside)
{
    auto area = TrackingArea::trackingArea(rect, TrackingMouseEnteredAndExited | TrackingActiveAlways |
                                                     (assumeInside ? TrackingAssumeInside : 0u),
                                           owner, userData);
    addTrackingArea(area);
    return area->tag();
}

void View::removeTrackingRect(qint64 tag)
{
    for (auto& a : trackingAreas_)
        if (a->tag() == tag) {
            removeTrackingArea(a.get());
            // Leaves at once, since the removal changed the vector that this loop is walking.
            return;
        }
}

void View::addCursorRect(const Rect& rect, const Ref<Cursor>& cursor)
{
    // A null cursor or an empty rectangle is ignored without a message.
    if (cursor && !uigeom::empty(rect))
        cursorRects_.push_back({rect, cursor});
}

void View::removeCursorRect(const Rect& rect, Cursor* cursor)
{
    std::erase_if(cursorRects_, [&](const CursorRect& c) { return c.rect == rect && c.cursor.get() == cursor; });
}

void View::discardCursorRects()
{
    cursorRects_.clear();
}

void View::setToolTip(const QString& tip)
{
    toolTip_ = tip;
    if (host_)
        host_->setToolTip(tip);
}

qint64 View::addToolTipRect(const Rect& rect, ToolTipProvider provider, const Value& userData)
{
    const qint64 tag = nextTag_++;
    toolTipRects_.push_back({tag, rect, std::move(provider), userData});
    return tag;
}

void View::removeToolTip(qint64 tag)
{
    std::erase_if(toolTipRects_, [&](const ToolTipRect& t) { return t.tag == tag; });
}

void View::removeAllToolTips()
{
    toolTipRects_.clear();
}

QString View::toolTipAtPoint(const Point& p)
{
    // The rectangle added last wins where several overlap; one without a provider is passed over,
    // and the view's general tip is the fallback.
    for (auto it = toolTipRects_.rbegin(); it != toolTipRects_.rend(); ++it)
        if (mouseInRect(p, it->rect) && it->provider)
            return it->provider(this, it->tag, p, it->userData);
    return toolTip_;
}

// ---------------------------------------------------------------------------
// Menus, drags, keys

void View::rightMouseDown(Event* e)
{
    // Without a menu for the event, the click goes on to the inherited responder handling.
    if (Menu* m = menuForEvent(e)) {
        Menu::popUpContextMenu(m, e, this);
        return;
    }
    Responder::rightMouseDown(e);
}

void View::registerForDraggedTypes(const QStringList& types)
{
    // Types accumulate over calls without duplicates, and the widget accepts drops as soon as
    // there is one.
    for (const QString& t : types)
        if (!draggedTypes_.contains(t))
            draggedTypes_.append(t);
    if (host_)
        host_->setAcceptDrops(!draggedTypes_.isEmpty());
}

unsigned View::draggingUpdated(DraggingInfo* info)
{
    return info ? info->_lastOperation() : DragOperationNone;
}

UndoManager* View::undoManager()
{
    // Views in a window share its undo manager; outside a window the inherited lookup applies.
    if (window_)
        return window_->undoManager();
    return Responder::undoManager();
}

bool View::performKeyEquivalent(Event* e)
{
    // The first subview that handles the key ends the search, and a hidden subview is skipped with
    // everything below it.
    for (auto& sub : subviews_)
        if (!sub->hidden_ && sub->performKeyEquivalent(e))
            return true;
    return false;
}

}  // namespace fw
