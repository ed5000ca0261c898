/*
 * Walks a view tree recursively and sets the bezel style on each view that proves to be a button
 * at run time.
 */
#include "Classes/GUIUtilities/ControlStyleEnforce.h"

#include "Platform/UI/Button.h"

void ControlStyleEnforce::setBezelStyle(int style, fw::View* inView)
{
    if (inView)
        ViewControlStyleEnforce::controlStyleEnforce_setBezelStyle(inView, style);
}

void ControlStyleEnforce::setBezelStyle(int style, fw::Window* inWindow)
{
    // A window without a content view is harmless, as the view overload ignores null.
    if (inWindow)
        setBezelStyle(style, inWindow->contentView());
}

void ViewControlStyleEnforce::controlStyleEnforce_setBezelStyle(fw::View* view, int style)
{
    // The view itself comes before its subviews, so a button's own subviews are visited too.
    controlStyleEnforce_setBezelStyle_Internal(view, style);
    for (const auto& sub : view->subviews())
        controlStyleEnforce_setBezelStyle(sub.get(), style);
}

void ViewControlStyleEnforce::controlStyleEnforce_setBezelStyle_Internal(fw::View* view, int style)
{
    if (auto* button = dynamic_cast<fw::Button*>(view))
        button->setBezelStyle(style);
}
