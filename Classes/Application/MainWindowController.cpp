#include "Classes/Application/MainWindowController.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Application/MyDocumentController.h"
#include "Classes/Application/PlanAreaView.h"

#include "Platform/Core/NotificationCenter.h"

FW_DEFINE_CLASS(MainWindowController, fw::Object, fw::NotArchivable)

MainWindowController::~MainWindowController()
{
    if (_window) {
        fw::NotificationCenter::defaultCenter().removeObserver(this);
        _window->setDelegate(nullptr);
    }
}

MainWindowController* MainWindowController::initWithDocument(MyDocument* document)
{
    _document = document;
    _window = fw::Window::create(fw::Rect(100, 100, 1100, 720), fw::WindowStyleTitled | fw::WindowStyleClosable |
                                                                    fw::WindowStyleMiniaturizable |
                                                                    fw::WindowStyleResizable);
    _window->setMinSize(fw::Size(400, 300));
    _planArea = fw::View::create<PlanAreaView>(fw::Rect(0, 0, 1100, 720));
    _planArea->setDocument(document);
    _planArea->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewHeightSizable);
    // Until the container set of the window's layouts exists, the plan area fills the window.
    _window->setContentView(_planArea);
    _window->setDelegate(this);
    synchronizeWindowTitleWithDocumentName();
    return this;
}

fw::View* MainWindowController::containerAtIndex(int index)
{
    return index == PlanContainer ? static_cast<fw::View*>(_planArea.get()) : nullptr;
}

void MainWindowController::showWindow()
{
    _window->center();
    _window->makeKeyAndOrderFront(nullptr);
}

void MainWindowController::synchronizeWindowTitleWithDocumentName()
{
    if (!_window || !_document)
        return;
    _window->setTitle(_document->displayName() + (_document->isDocumentEdited() ? QStringLiteral(" *") : QString()));
}

void MainWindowController::planNeedsDisplay()
{
    if (_planArea)
        _planArea->setNeedsDisplay(true);
}

void MainWindowController::documentWillClose()
{
    if (_window) {
        _window->setDelegate(nullptr);
        _window->orderOut(nullptr);
    }
}

bool MainWindowController::windowShouldClose(fw::Window*)
{
    MyDocumentController* controller = MyDocumentController::sharedDocumentController();
    if (controller && _document)
        controller->closeDocumentAskingToSave(_document);
    return false;  // the controller closes the window with the document
}
