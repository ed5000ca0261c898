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
    MyDocumentController* controller = MyDocumentController::sharedDocumentController();
    if (controller && controller->isReviewingUnsavedDocuments())
        return;  // asked once already: the questions up answer it
    _myAppIsTerminating = true;
    if (!controller) {
        fw::Application::terminate(code);
        return;
    }
    // The program ends only once every document with unsaved changes was answered for.
    controller->reviewUnsavedDocumentsBeforeQuitting([this, code](bool quit) {
        if (quit)
            fw::Application::terminate(code);
        else
            _myAppIsTerminating = false;
    });
}
