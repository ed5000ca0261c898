/*
 * Lays subviews out along one axis with a gap for a divider between neighbours, and lets the mouse
 * move those gaps. The frames themselves are the layout: a divider's position is read from the
 * frame of the subview before it. adjustSubviews() scales all the lengths and setPosition() shifts
 * one divider, and both pass their result to _place(), which writes the frames. A drag is a run of
 * setPosition() calls between mouseDown() and mouseUp(), with dragging_ naming the divider.
 */
#include "Platform/UI/SplitView.h"

#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/UI/Cursor.h"
#include "Platform/UI/Window.h"

namespace fw {

FW_DEFINE_CLASS(SplitView, View, fw::NotArchivable)

void SplitView::setVertical(bool on)
{
    vertical_ = on;
    adjustSubviews();
}

void SplitView::setDividerStyle(SplitViewDividerStyle s)
{
    style_ = s;
    adjustSubviews();
}

double SplitView::_length(const View* v) const
{
    // A hidden subview counts as zero long, so the next layout gives it no room, though the gap
    // for its divider remains.
    return v->isHidden() ? 0 : _axis(v->frame().size);
}

// Needs one length for each subview, in the same order; negative ones are placed as zero.
void SplitView::_place(const std::vector<double>& lengths)
{
    const Size b = bounds().size;
    double at = 0;
    for (size_t i = 0; i < subviews().size(); ++i) {
        View* v = subviews()[i].get();
        const double len = std::max(0.0, lengths[i]);
        v->setFrame(vertical_ ? Rect(at, 0, len, b.height) : Rect(0, at, b.width, len));
        at += len + dividerThickness();
    }
    // The cursor areas lie on the dividers, which have just moved.
    if (window())
        window()->invalidateCursorRectsForView(this);
    setNeedsDisplay(true);
}

void SplitView::adjustSubviews()
{
    const size_t n = subviews().size();
    if (n == 0)
        return;
    // Three subviews of 100, 100 and 200 in a width of 818 with dividers of 9 share 800, and so
    // become 200, 200 and 400.
    const double available = std::max(0.0, _axis(bounds().size) - dividerThickness() * double(n - 1));
    double total = 0;
    for (auto& v : subviews())
        total += _length(v.get());
    std::vector<double> lengths;
    // When all lengths are zero there are no proportions to keep, and the subviews get equal
    // shares.
    for (auto& v : subviews())
        lengths.push_back(total > 0 ? _length(v.get()) * available / total : available / double(n));
    _place(lengths);
}

void SplitView::didAddSubview(View* v)
{
    // The caller lays the panes out with adjustSubviews once they are all in.
}

void SplitView::resizeSubviewsWithOldSize(const Size& oldSize)
{
    adjustSubviews();
}

double SplitView::positionOfDividerAtIndex(qint64 i) const
{
    // The last subview has no divider after it, so n subviews have dividers 0 to n - 2.
    if (i < 0 || i + 1 >= qint64(subviews().size()))
        return 0;
    const Rect f = subviews()[size_t(i)]->frame();
    return vertical_ ? f.origin.x + f.size.width : f.origin.y + f.size.height;
}

Rect SplitView::dividerRect(qint64 i) const
{
    const double p = positionOfDividerAtIndex(i);
    const Size b = bounds().size;
    return vertical_ ? Rect(p, 0, dividerThickness(), b.height) : Rect(0, p, b.width, dividerThickness());
}

void SplitView::setPosition(double position, qint64 i)
{
    if (i < 0 || i + 1 >= qint64(subviews().size()))
        return;
    // The maximum hook receives the position already raised by the minimum hook and so has the
    // last word between them; the clamp to the neighbours below overrides both.
    if (constrainMinCoordinate)
        position = std::max(position, constrainMinCoordinate(this, position, i));
    if (constrainMaxCoordinate)
        position = std::min(position, constrainMaxCoordinate(this, position, i));
    // The divider stays between its neighbours' outer edges.
    const double start = i == 0 ? 0 : positionOfDividerAtIndex(i - 1) + dividerThickness();
    const double end = i + 2 < qint64(subviews().size()) ? positionOfDividerAtIndex(i + 1) : _axis(bounds().size);
    // The inner std::max keeps the upper bound from falling below start when there is no room for
    // the divider, as std::clamp requires.
    position = std::clamp(position, start, std::max(start, end - dividerThickness()));
    std::vector<double> lengths;
    for (auto& v : subviews())
        lengths.push_back(_length(v.get()));
    // Only the two subviews beside the divider change, and their sum stays the same: with 100 and
    // 200 and the first divider moved to 130, they become 130 and 170.
    const double before = lengths[size_t(i)];
    lengths[size_t(i)] = position - start;
    lengths[size_t(i + 1)] += before - lengths[size_t(i)];
    _place(lengths);
}

bool SplitView::isSubviewCollapsed(View* v) const
{
    // Hidden subviews count as collapsed too, because _length() gives 0 for them.
    return v && v->superview() == this && _length(v) <= 0;
}

void SplitView::mouseDown(Event* e)
{
    const Point p = convertPointFromView(e->locationInWindow(), nullptr);
    for (qint64 i = 0; i + 1 < qint64(subviews().size()); ++i) {
        const Rect r = dividerRect(i);
        // Thin dividers are grabbed a little beyond their line.
        const Rect grab = vertical_ ? Rect(r.origin.x - 3, r.origin.y, r.size.width + 6, r.size.height)
                                    : Rect(r.origin.x, r.origin.y - 3, r.size.width, r.size.height + 6);
        if (mouseInRect(p, grab)) {
            dragging_ = i;
            // Keeps the grabbed point under the pointer: a divider at 200 taken at 203 goes to 247
            // when the pointer reaches 250, instead of jumping to it.
            dragOffset_ = (vertical_ ? p.x : p.y) - positionOfDividerAtIndex(i);
            return;
        }
    }
    View::mouseDown(e);
}

void SplitView::mouseDragged(Event* e)
{
    // The press hit no divider, so the drag belongs to the base class.
    if (dragging_ < 0) {
        View::mouseDragged(e);
        return;
    }
    const Point p = convertPointFromView(e->locationInWindow(), nullptr);
    setPosition((vertical_ ? p.x : p.y) - dragOffset_, dragging_);
}

void SplitView::mouseUp(Event* e)
{
    if (dragging_ < 0)
        View::mouseUp(e);
    dragging_ = -1;
}

void SplitView::drawDividerInRect(const Rect& rect)
{
    Color::deviceWhite(0.6, 1.0).set();
    BezierPath::fillRect(rect);
}

void SplitView::drawRect(const Rect& dirtyRect)
{
    for (qint64 i = 0; i + 1 < qint64(subviews().size()); ++i) {
        const Rect r = dividerRect(i);
        if (intersectsRect(r, dirtyRect))
            drawDividerInRect(r);
    }
}

void SplitView::resetCursorRects()
{
    for (qint64 i = 0; i + 1 < qint64(subviews().size()); ++i)
        addCursorRect(dividerRect(i), vertical_ ? Cursor::resizeLeftRightCursor() : Cursor::resizeUpDownCursor());
}

}  // namespace fw
