#pragma once
// Panels: auxiliary windows that float and do not become the main window; borderless,
// semi-transparent ones serve as child windows over a view.

#include "Platform/UI/Window.h"

namespace fw {

class Panel : public Window {
    FW_OBJECT(Panel, Window)
public:
    Panel() = default;
    bool isFloatingPanel() const { return floating_; }
    void setFloatingPanel(bool on);
    bool becomesKeyOnlyIfNeeded() const { return keyOnlyIfNeeded_; }
    void setBecomesKeyOnlyIfNeeded(bool on) { keyOnlyIfNeeded_ = on; }
    bool worksWhenModal() const { return worksWhenModal_; }
    void setWorksWhenModal(bool on) { worksWhenModal_ = on; }
    bool hidesOnDeactivate() const { return hidesOnDeactivate_; }
    void setHidesOnDeactivate(bool on) { hidesOnDeactivate_ = on; }

    bool canBecomeMainWindow() const override { return false; }
    bool canBecomeKeyWindow() const override { return Window::canBecomeKeyWindow() || keyable_; }
    // Borderless panels take the keyboard only when allowed to.
    void setCanBecomeKeyWindow(bool on) { keyable_ = on; }

protected:
    Qt::WindowFlags qtWindowFlags() const override;

private:
    bool floating_ = false, keyOnlyIfNeeded_ = false, worksWhenModal_ = false, hidesOnDeactivate_ = false;
    bool keyable_ = false;
};

}  // namespace fw
