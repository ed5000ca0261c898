#pragma once
// A pop-up button that shows an icon beside its title, the icon upright in the flipped button.

#include "Platform/Graphics/Image.h"
#include "Platform/UI/PopUpButton.h"

class CatPopupButton : public fw::PopUpButton {
    FW_OBJECT(CatPopupButton, fw::PopUpButton)
public:
    static fw::Ref<CatPopupButton> catPopupButton(const fw::Rect& frame);
    fw::Image* image() const { return _image.get(); }
    void setImage(const fw::Ref<fw::Image>& image);
    // The cell's image area: a square of the bounds' height at the left end.
    static fw::Rect imageRectForBounds(const fw::Rect& bounds);
    // Where the icon goes: the image area inset by 2 on every side, one point down.
    static fw::Rect iconRectForBounds(const fw::Rect& bounds);
    void drawRect(const fw::Rect& dirtyRect) override;

private:
    void _renderIcon();
    fw::Ref<fw::Image> _image;
};
