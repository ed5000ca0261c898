#include "Classes/Application/MyApplication.h"

#include "Classes/Application/MyDocumentController.h"

#include "Platform/UI/Event.h"

FW_DEFINE_CLASS(MyApplication, fw::Application, fw::NotArchivable)

void MyApplication::sendEvent(fw::Event* event)
{
    if (event && event->type() == fw::EventType::KeyUp)
        if (MyDocumentController* controller = MyDocumentController::sharedDocumentController())
            controller->myBroadcastKeyUp(event);
    fw::Application::sendEvent(event);
}

void MyApplication::terminate(int code)
{
    _myAppIsTerminating = true;
    fw::Application::terminate(code);
}
