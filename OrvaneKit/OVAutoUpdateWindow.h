#pragma once
// The update window: Escape goes to the cancel button of the panel shown, and nowhere else.

#include "Platform/UI/Window.h"

class OVAutoUpdate;

class OVAutoUpdateWindow : public fw::Window {
    FW_OBJECT(OVAutoUpdateWindow, fw::Window)
public:
    OVAutoUpdateWindow() = default;
    void sendEvent(fw::Event* e) override;
    OVAutoUpdate* autoUpdater = nullptr;  // the client that owns the window
};
