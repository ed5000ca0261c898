/*
 * Draws a pop-up button and then paints an optional icon over its left end, in a square derived
 * from the button's height.
 */
#include "Classes/GUIUtilities/CatPopupButton.h"

#include "Classes/Base/ImageExt.h"

FW_DEFINE_CLASS(CatPopupButton, fw::PopUpButton, fw::NotArchivable)

fw::Ref<CatPopupButton> CatPopupButton::catPopupButton(const fw::Rect& frame)
{
    auto b = fw::make<CatPopupButton>();
    b->initWithFrame(frame);
    return b;
}

void CatPopupButton::setImage(const fw::Ref<fw::Image>& image)
{
    _image = image;
    setNeedsDisplay(true);
}

fw::Rect CatPopupButton::imageRectForBounds(const fw::Rect& bounds)
{
    return fw::Rect(bounds.origin.x, bounds.origin.y, bounds.size.height, bounds.size.height);
}

// Bounds of 80 by 20 at the origin give an image area of 20 by 20 and an icon rect of (2, 3, 16,
// 16).
fw::Rect CatPopupButton::iconRectForBounds(const fw::Rect& bounds)
{
    const fw::Rect r = fw::insetRect(imageRectForBounds(bounds), 2, 2);
    return fw::offsetRect(r, 0, 1);
}

void CatPopupButton::_renderIcon()
{
    if (_image)
        ImageExt::myDrawFlippedInRect(_image, iconRectForBounds(bounds()), 1.0f, bounds());
}

void CatPopupButton::drawRect(const fw::Rect& dirtyRect)
{
    // The base class draws first, so its drawing cannot cover the icon.
    fw::PopUpButton::drawRect(dirtyRect);
    _renderIcon();
}
