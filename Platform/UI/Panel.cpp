/*
 * Makes a window a Qt tool window that stays on top while floating; setFloatingPanel also switches
 * the window level to match.
 */
#include "Platform/UI/Panel.h"

namespace fw {

FW_DEFINE_CLASS(Panel, Window, fw::NotArchivable)

Qt::WindowFlags Panel::qtWindowFlags() const
{
    Qt::WindowFlags f = Window::qtWindowFlags();
    f &= ~Qt::Window;
    f |= Qt::Tool;
    if (floating_)
        f |= Qt::WindowStaysOnTopHint;
    return f;
}

void Panel::setFloatingPanel(bool on)
{
    floating_ = on;
    setLevel(on ? FloatingWindowLevel : NormalWindowLevel);
}

}  // namespace fw
