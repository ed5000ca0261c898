/*
 * Declares a control whose value is an image, along with the scaling and alignment that decide
 * where it is drawn. The image lives in the inherited value, so image() and objectValue() can't
 * disagree.
 */
#pragma once
// An image shown in a view, scaled and aligned.

#include "Platform/UI/Control.h"

namespace fw {

class Image;

// Explicit numbers, with the two proportional modes at opposite ends; compare by name, not by
// order.
enum class ImageScaling { ProportionallyDown = 0, AxesIndependently = 1, None = 2, ProportionallyUpOrDown = 3 };
enum class ImageAlignment { Center = 0, Top = 1, TopLeft = 2, TopRight = 3, Left = 4, Bottom = 5, BottomLeft = 6,
                            BottomRight = 7, Right = 8 };

class ImageView : public Control {
    FW_OBJECT(ImageView, Control)
public:
    ImageView() = default;
    // Borrowed from the stored value; take a Ref to keep it beyond the next change of value.
    Image* image() const;
    void setImage(const Ref<Image>& image);
    ImageScaling imageScaling() const { return scaling_; }
    // Affects the computed rectangle, not the image, so a redraw is enough.
    void setImageScaling(ImageScaling s) { scaling_ = s; setNeedsDisplay(true); }
    ImageAlignment imageAlignment() const { return alignment_; }
    void setImageAlignment(ImageAlignment a) { alignment_ = a; setNeedsDisplay(true); }
    bool isEditable() const { return editable_; }
    void setEditable(bool on) { editable_ = on; }

    // Where the image lands in the bounds.
    Rect imageRect() const;
    // Relies on imageRect(), so code that needs the drawn position can call that and get the same
    // answer.
    void drawRect(const Rect& dirtyRect) override;
    Value objectValue() const override { return value_; }
    void setObjectValue(const Value& v) override;

private:
    // By default large images shrink to fit and small ones keep their size.
    ImageScaling scaling_ = ImageScaling::ProportionallyDown;
    ImageAlignment alignment_ = ImageAlignment::Center;
    bool editable_ = false;
};

}  // namespace fw
