#pragma once
// Split views: subviews side by side (vertical dividers) or stacked, with draggable dividers.

#include "Platform/UI/View.h"

#include <functional>

namespace fw {

enum class SplitViewDividerStyle { Thick = 1, Thin = 2, PaneSplitter = 3 };

class SplitView : public View {
    FW_OBJECT(SplitView, View)
public:
    SplitView() = default;
    bool isFlipped() const override { return true; }

    // Vertical: dividers are vertical, subviews side by side.
    bool isVertical() const { return vertical_; }
    void setVertical(bool on);
    SplitViewDividerStyle dividerStyle() const { return style_; }
    void setDividerStyle(SplitViewDividerStyle s);
    virtual double dividerThickness() const { return style_ == SplitViewDividerStyle::Thin ? 1 : 9; }
    // Draws one divider; the default fills it in a mid grey.
    virtual void drawDividerInRect(const Rect& rect);
    void drawRect(const Rect& dirtyRect) override;
    // Moves the divider after subview i to a position along the split axis.
    void setPosition(double position, qint64 ofDividerAtIndex);
    double positionOfDividerAtIndex(qint64 i) const;
    Rect dividerRect(qint64 i) const;
    // Fits the subviews to the bounds, keeping their proportions.
    void adjustSubviews();
    bool isSubviewCollapsed(View* v) const;

    // Delegate hooks: limits for a divider's position.
    std::function<double(SplitView*, double proposed, qint64 divider)> constrainMinCoordinate;
    std::function<double(SplitView*, double proposed, qint64 divider)> constrainMaxCoordinate;

    void didAddSubview(View* v) override;
    void resizeSubviewsWithOldSize(const Size& oldSize) override;
    void mouseDown(Event* e) override;
    void mouseDragged(Event* e) override;
    void mouseUp(Event* e) override;
    void resetCursorRects() override;

private:
    double _length(const View* v) const;
    double _axis(const Size& s) const { return vertical_ ? s.width : s.height; }
    void _place(const std::vector<double>& lengths);
    bool vertical_ = true;
    SplitViewDividerStyle style_ = SplitViewDividerStyle::Thick;
    qint64 dragging_ = -1;
    double dragOffset_ = 0;
};

}  // namespace fw
