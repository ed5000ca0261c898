#include "OrvaneKit/OVAutoUpdateWindow.h"

#include "OrvaneKit/OVAutoUpdate.h"
#include "Platform/UI/Event.h"

FW_DEFINE_CLASS(OVAutoUpdateWindow, fw::Window, fw::NotArchivable)

void OVAutoUpdateWindow::sendEvent(fw::Event* e)
{
    if (e && e->type() == fw::EventType::KeyDown && e->keyCode() == fw::KeyCode::Escape) {
        if (autoUpdater)
            autoUpdater->sendEventToCancelButton(e);
        return;
    }
    fw::Window::sendEvent(e);
}
