#pragma once
// One bezel style for every button in a view tree, visited depth first.

#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

class ControlStyleEnforce {
public:
    ControlStyleEnforce() = delete;
    static void setBezelStyle(int style, fw::View* inView);
    static void setBezelStyle(int style, fw::Window* inWindow);
};

namespace ViewControlStyleEnforce {
void controlStyleEnforce_setBezelStyle(fw::View* view, int style);
// A button takes the style; other views nothing.
void controlStyleEnforce_setBezelStyle_Internal(fw::View* view, int style);
}  // namespace ViewControlStyleEnforce
