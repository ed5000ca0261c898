#pragma once
// The view a scroll view shows its document through: its bounds origin is the scroll position.

#include "Platform/Graphics/Color.h"
#include "Platform/UI/Cursor.h"
#include "Platform/UI/View.h"

namespace fw {

class ClipView : public View {
    FW_OBJECT(ClipView, View)
public:
    ClipView() = default;
    ~ClipView() override;
    void initWithFrame(const Rect& frame) override;

    View* documentView() const { return document_.get(); }
    void setDocumentView(const Ref<View>& view);
    // Follows the document: a flipped document scrolls from its top.
    bool isFlipped() const override { return document_ ? document_->isFlipped() : false; }

    // Scrolls so that the point (in the clip view's coordinates) is the bounds origin.
    void scrollToPoint(const Point& newOrigin);
    // The nearest origin that keeps the document filling the clip view.
    Point constrainBoundsOrigin(const Point& proposed) const;
    Rect documentRect() const;
    Rect documentVisibleRect() const;
    // Scrolls toward a point of a drag outside the bounds; answers whether it moved.
    bool autoscroll(Event* e);

    Cursor* documentCursor() const { return cursor_.get(); }
    void setDocumentCursor(const Ref<Cursor>& cursor);
    void resetCursorRects() override;
    bool drawsBackground() const { return drawsBackground_; }
    void setDrawsBackground(bool on);
    Color backgroundColor() const { return background_; }
    void setBackgroundColor(const Color& c);
    bool copiesOnScroll() const { return copiesOnScroll_; }
    void setCopiesOnScroll(bool on) { copiesOnScroll_ = on; }

    void setFrame(const Rect& frame) override;

private:
    void _documentFrameChanged();
    Ref<View> document_;
    Ref<Cursor> cursor_;
    bool drawsBackground_ = true;
    bool copiesOnScroll_ = true;
    Color background_ = Color::calibratedWhite(1.0);
};

}  // namespace fw
