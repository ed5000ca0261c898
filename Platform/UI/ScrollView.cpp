/*
 * Keeps a clip view and two Qt scroll bars in step. Changes to the frame, border, document or
 * scroller settings go through tile, which decides which bars show, places everything and then
 * calls reflectScrolledClipView to set the bars from the clip view. A bar moved by the user takes
 * the opposite path through _scrollerMoved, while the wheel moves the clip view first and the bars
 * after it.
 */
#include "Platform/UI/ScrollView.h"

#include "Platform/UI/Event.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <cmath>

namespace fw {

FW_DEFINE_CLASS(ScrollView, View, fw::NotArchivable)

ScrollView::~ScrollView() = default;

void ScrollView::initWithFrame(const Rect& frame)
{
    View::initWithFrame(frame);
    QWidget* host = widget();
    v_ = new QScrollBar(Qt::Vertical, host);
    h_ = new QScrollBar(Qt::Horizontal, host);
    v_->hide();
    h_->hide();
    QObject::connect(v_, &QScrollBar::valueChanged, host, [this](int) { _scrollerMoved(); });
    QObject::connect(h_, &QScrollBar::valueChanged, host, [this](int) { _scrollerMoved(); });
    // Comes after the bars are made, since it calls tile, which places them.
    setContentView(View::create<ClipView>(Rect(Point(), frame.size)));
}

// The current document moves to the new clip view unless that one brings its own; the local
// reference keeps it alive in between. Null is ignored, so a clip view once set is never left
// empty.
void ScrollView::setContentView(const Ref<ClipView>& clip)
{
    if (!clip)
        return;
    Ref<View> doc = clip_ ? Ref<View>(clip_->documentView()) : Ref<View>();
    if (clip_)
        clip_->removeFromSuperview();
    clip_ = clip;
    addSubview(clip_);
    if (doc && !clip_->documentView())
        clip_->setDocumentView(doc);
    tile();
}

void ScrollView::setDocumentView(const Ref<View>& view)
{
    if (clip_)
        clip_->setDocumentView(view);
    tile();
}

static double scrollerWidth()
{
    return 15;
}

// Uses the shown flags, so tile must set them first. A 200 by 100 view with a border and a
// vertical bar leaves 200 - 2 - 15 = 183 by 98, and never less than zero.
Size ScrollView::contentSize() const
{
    const double inset = border_ == BorderType::None ? 0 : 1;
    Size s(bounds().size.width - 2 * inset, bounds().size.height - 2 * inset);
    if (isVerticalScrollerShown())
        s.width -= scrollerWidth();
    if (isHorizontalScrollerShown())
        s.height -= scrollerWidth();
    return Size(std::max(0.0, s.width), std::max(0.0, s.height));
}

Rect ScrollView::documentVisibleRect() const
{
    return clip_ ? clip_->documentVisibleRect() : Rect();
}

bool ScrollView::isVerticalScrollerShown() const
{
    return showV_;
}

bool ScrollView::isHorizontalScrollerShown() const
{
    return showH_;
}

void ScrollView::setHasVerticalScroller(bool on)
{
    hasV_ = on;
    tile();
}

void ScrollView::setHasHorizontalScroller(bool on)
{
    hasH_ = on;
    tile();
}

void ScrollView::setAutohidesScrollers(bool on)
{
    autohides_ = on;
    tile();
}

void ScrollView::setBorderType(BorderType t)
{
    border_ = t;
    tile();
}

void ScrollView::setDrawsBackground(bool on)
{
    if (clip_)
        clip_->setDrawsBackground(on);
}

void ScrollView::setBackgroundColor(const Color& c)
{
    if (clip_)
        clip_->setBackgroundColor(c);
}

void ScrollView::setDocumentCursor(const Ref<Cursor>& c)
{
    if (clip_)
        clip_->setDocumentCursor(c);
}

void ScrollView::setFrame(const Rect& frame)
{
    View::setFrame(frame);
    tile();
}

void ScrollView::tile()
{
    if (!clip_)
        return;
    const double inset = border_ == BorderType::None ? 0 : 1;
    const Size full(bounds().size.width - 2 * inset, bounds().size.height - 2 * inset);
    const Rect doc = clip_->documentView() ? clip_->documentView()->frame() : Rect();
    // Autohidden scrollers show only when the document overflows.
    showV_ = hasV_ && (!autohides_ || doc.size.height > full.height);
    showH_ = hasH_ && (!autohides_ || doc.size.width > full.width - (showV_ ? scrollerWidth() : 0));
    // The horizontal bar takes height from the document, so the vertical one is tested again. In a
    // 200 by 100 view without a border, a 250 by 95 document fits in height at first, but not in
    // the 85 left above the horizontal bar.
    if (hasV_ && autohides_ && !showV_ && showH_)
        showV_ = doc.size.height > full.height - scrollerWidth();
    const Size cs = contentSize();
    clip_->setFrame(Rect(inset, inset, cs.width, cs.height));
    const double sw = scrollerWidth();
    if (v_) {
        v_->setVisible(showV_);
        v_->setGeometry(int(std::lround(inset + cs.width)), int(std::lround(inset)), int(sw), int(std::lround(cs.height)));
    }
    if (h_) {
        h_->setVisible(showH_);
        h_->setGeometry(int(std::lround(inset)), int(std::lround(inset + cs.height)), int(std::lround(cs.width)), int(sw));
    }
    // Must follow the clip view's new frame, because the ranges and page steps come from its size.
    reflectScrolledClipView(clip_.get());
}

void ScrollView::reflectScrolledClipView(ClipView* clip)
{
    if (!clip || clip != clip_.get() || !v_ || !h_)
        return;
    reflecting_ = true;
    const Rect doc = clip->documentRect();
    const Rect b = clip->bounds();
    // setRange and setValue can both emit valueChanged; the blockers and reflecting_ keep that
    // from scrolling the clip view again with half-updated bars.
    const QSignalBlocker bv(v_), bh(h_);
    // If the document is smaller than the clip view, the maximum falls below the minimum and Qt
    // narrows the range to the minimum alone.
    h_->setRange(int(std::lround(doc.origin.x)), int(std::lround(doc.origin.x + doc.size.width - b.size.width)));
    h_->setPageStep(int(std::lround(b.size.width)));
    h_->setSingleStep(int(lineScroll_));
    h_->setValue(int(std::lround(b.origin.x)));
    // The scroller's top is the document's top: flipped documents count down, others up.
    const double maxY = doc.origin.y + doc.size.height - b.size.height;
    v_->setRange(int(std::lround(doc.origin.y)), int(std::lround(maxY)));
    v_->setPageStep(int(std::lround(b.size.height)));
    v_->setSingleStep(int(lineScroll_));
    // With a document 500 high at origin 0 and a clip view 100 high, maxY is 400. Unflipped, the
    // top is at bounds y 400 and gives bar value 0, while y 0 gives 400.
    v_->setValue(int(std::lround(clip->isFlipped() ? b.origin.y : doc.origin.y + maxY - b.origin.y)));
    reflecting_ = false;
}

void ScrollView::_scrollerMoved()
{
    if (reflecting_ || !clip_)
        return;
    const Rect doc = clip_->documentRect();
    const Rect b = clip_->bounds();
    const double maxY = doc.origin.y + doc.size.height - b.size.height;
    // The inverse of the mapping in reflectScrolledClipView; the two must change together.
    const double y = clip_->isFlipped() ? v_->value() : doc.origin.y + maxY - v_->value();
    clip_->scrollToPoint(clip_->constrainBoundsOrigin(Point(h_->value(), y)));
}

void ScrollView::scrollWheel(Event* e)
{
    if (!clip_ || !clip_->documentView()) {
        View::scrollWheel(e);
        return;
    }
    // Precise deltas are distances already; others count lines, so a delta of 3 moves 30 at the
    // default lineScroll_ of 10.
    const double dx = e->hasPreciseScrollingDeltas() ? e->scrollingDeltaX() : e->deltaX() * lineScroll_;
    const double dy = e->hasPreciseScrollingDeltas() ? e->scrollingDeltaY() : e->deltaY() * lineScroll_;
    const Point o = clip_->bounds().origin;
    // A positive delta shows more of the document's top (or left).
    const Point next(o.x - dx, clip_->isFlipped() ? o.y - dy : o.y + dy);
    const Point c = clip_->constrainBoundsOrigin(next);
    // At the document's edge the constrained point equals the old one and nothing moves.
    if (c != o) {
        clip_->scrollToPoint(c);
        reflectScrolledClipView(clip_.get());
    }
}

}  // namespace fw
