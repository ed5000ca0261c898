/*
 * Computes a button's width from its title, measured in the system font at the button's own size.
 */
#include "Classes/GUIUtilities/AutosizedButton.h"

#include "Platform/Graphics/StringDrawing.h"

#include <algorithm>
#include <cmath>

FW_DEFINE_CLASS(AutosizedButton, fw::Button, fw::NotArchivable)
FW_DEFINE_CLASS(AutosizedDefaultButton, AutosizedButton, fw::NotArchivable)
FW_DEFINE_CLASS(AutosizedCancelButton, AutosizedButton, fw::NotArchivable)
FW_DEFINE_CLASS(AutosizedApplyButton, AutosizedButton, fw::NotArchivable)

float AutosizedButton::desiredWidthForTitleWidth(double titleWidth)
{
    // A title 30 wide needs 106 and gets the minimum of 120; one 50.3 wide needs 126.3 and gets
    // 127.
    return float(std::ceil(std::max(titleWidth + 38 + 38, 120.0)));
}

float AutosizedButton::desiredWidth() const
{
    const fw::TextAttributes a = fw::TextAttributes::withFont(fw::Font::systemFontOfSize(fontSize()));
    return desiredWidthForTitleWidth(fw::StringDrawing::widthWithAttributes(title(), a));
}
