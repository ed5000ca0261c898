/*
 * Declares the scroll view, which owns a clip view and leaves the document, background and cursor
 * to it. What a caller asks for is kept apart from what tile currently shows, so
 * hasVerticalScroller can be true while isVerticalScrollerShown is false.
 */
#pragma once
// A view that shows part of a document view through a clip view, with scrollers.

#include "Platform/UI/ClipView.h"

class QScrollBar;

namespace fw {

enum class BorderType { None = 0, Line = 1, Bezel = 2, Groove = 3 };
enum class ScrollElasticity { Automatic = 0, None = 1, Allowed = 2 };

class ScrollView : public View {
    FW_OBJECT(ScrollView, View)
public:
    ScrollView() = default;
    ~ScrollView() override;
    void initWithFrame(const Rect& frame) override;
    // tile counts y from the top: the clip view starts at the border inset and the horizontal bar
    // lies beneath it.
    bool isFlipped() const override { return true; }

    ClipView* contentView() const { return clip_.get(); }
    void setContentView(const Ref<ClipView>& clip);
    // The document is held by the clip view, so there is none before a clip view exists.
    View* documentView() const { return clip_ ? clip_->documentView() : nullptr; }
    void setDocumentView(const Ref<View>& view);
    Size contentSize() const;
    Rect documentVisibleRect() const;

    bool hasVerticalScroller() const { return hasV_; }
    void setHasVerticalScroller(bool on);
    bool hasHorizontalScroller() const { return hasH_; }
    void setHasHorizontalScroller(bool on);
    bool autohidesScrollers() const { return autohides_; }
    void setAutohidesScrollers(bool on);
    BorderType borderType() const { return border_; }
    void setBorderType(BorderType t);
    bool drawsBackground() const { return clip_ && clip_->drawsBackground(); }
    // Passed on to the clip view and not stored here; without one the call does nothing, as with
    // the background colour and the document cursor.
    void setDrawsBackground(bool on);
    Color backgroundColor() const { return clip_ ? clip_->backgroundColor() : Color(); }
    void setBackgroundColor(const Color& c);
    ScrollElasticity horizontalScrollElasticity() const { return hElastic_; }
    void setHorizontalScrollElasticity(ScrollElasticity e) { hElastic_ = e; }
    ScrollElasticity verticalScrollElasticity() const { return vElastic_; }
    void setVerticalScrollElasticity(ScrollElasticity e) { vElastic_ = e; }
    double lineScroll() const { return lineScroll_; }
    // Used unrounded for the wheel but cut to a whole number for the bars' single step: 2.5
    // scrolls 2.5 per wheel line and 2 per arrow click.
    void setLineScroll(double d) { lineScroll_ = d; }
    double pageScroll() const { return pageScroll_; }
    void setPageScroll(double d) { pageScroll_ = d; }
    Cursor* documentCursor() const { return clip_ ? clip_->documentCursor() : nullptr; }
    void setDocumentCursor(const Ref<Cursor>& c);
    bool scrollsDynamically() const { return true; }

    // Brings the scrollers in line with the clip view's position and the document's size.
    virtual void reflectScrolledClipView(ClipView* clip);
    // Lays out the clip view and the scrollers.
    virtual void tile();
    void scrollWheel(Event* e) override;
    void setFrame(const Rect& frame) override;

    // Whether each scroller shows now (after autohiding).
    bool isVerticalScrollerShown() const;
    bool isHorizontalScrollerShown() const;
    QScrollBar* _verticalScrollBar() const { return v_; }
    QScrollBar* _horizontalScrollBar() const { return h_; }

private:
    void _scrollerMoved();
    Ref<ClipView> clip_;
    // Null until initWithFrame; they are children of the view's widget, so Qt deletes them with
    // it.
    QScrollBar* v_ = nullptr;
    QScrollBar* h_ = nullptr;
    bool hasV_ = false, hasH_ = false, autohides_ = false;
    // Worked out by tile from the flags above and the document's size, and read by contentSize;
    // setting them elsewhere would be undone at the next tile.
    bool showV_ = false, showH_ = false;
    // True while the bars are being set from the clip view, so that _scrollerMoved ignores changes
    // the user didn't make.
    bool reflecting_ = false;
    BorderType border_ = BorderType::None;
    ScrollElasticity hElastic_ = ScrollElasticity::Automatic, vElastic_ = ScrollElasticity::Automatic;
    double lineScroll_ = 10, pageScroll_ = 10;
};

}  // namespace fw
