#pragma once
// Buttons of the sheet panels that know their width from their title; the three kinds only tell the panel
// that the right button went into each place.

#include "Platform/UI/Button.h"

class AutosizedButton : public fw::Button {
    FW_OBJECT(AutosizedButton, fw::Button)
public:
    // The title's width plus 76, at least 120, rounded up.
    float desiredWidth() const;
    static float desiredWidthForTitleWidth(double titleWidth);
};

class AutosizedDefaultButton : public AutosizedButton {
    FW_OBJECT(AutosizedDefaultButton, AutosizedButton)
};

class AutosizedCancelButton : public AutosizedButton {
    FW_OBJECT(AutosizedCancelButton, AutosizedButton)
};

class AutosizedApplyButton : public AutosizedButton {
    FW_OBJECT(AutosizedApplyButton, AutosizedButton)
};
