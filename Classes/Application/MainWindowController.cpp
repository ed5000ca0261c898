#include "Classes/Application/MainWindowController.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Application/MyDocumentController.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/FloorViewDocument.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/NotificationCenter.h"
#include "Platform/UI/ScrollView.h"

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
    _planArea = fw::View::create<fw::ScrollView>(fw::Rect(0, 0, 1100, 720));
    _planArea->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewHeightSizable);
    _floorViewDocument = fw::make<FloorViewDocument>();
    _floorViewDocument->initWithModelDocument(document);
    {
        AccessorDoc accessor(document, AccessorReason::DocumentInit, true);
        _floorView = fw::make<FloorView>();
        _floorView->initWithAccessor(accessor, _floorViewDocument.get());
    }
    _planArea->setDocumentView(_floorView);
    // Until the container set of the window's layouts exists, the plan area fills the window.
    _window->setContentView(_planArea);
    _window->setAcceptsMouseMovedEvents(true);
    _window->setDelegate(this);
    synchronizeWindowTitleWithDocumentName();
    return this;
}

fw::View* MainWindowController::containerAtIndex(int index)
{
    return index == PlanContainer ? planArea() : nullptr;
}

fw::View* MainWindowController::planArea() const { return _planArea.get(); }

void MainWindowController::showWindow()
{
    _window->center();
    _window->makeKeyAndOrderFront(nullptr);
    // The floor view starts once its window stands.
    if (!_floorViewLoaded && _document) {
        _floorViewLoaded = true;
        AccessorDoc accessor(_document, AccessorReason::WindowDidLoad, true);
        _floorView->documentDidLoad(accessor);
    }
}

void MainWindowController::synchronizeWindowTitleWithDocumentName()
{
    if (!_window || !_document)
        return;
    _window->setTitle(_document->displayName() + (_document->isDocumentEdited() ? QStringLiteral(" *") : QString()));
}

void MainWindowController::planNeedsDisplay()
{
    if (_floorView)
        _floorView->setNeedsDisplay(true);
}

void MainWindowController::documentWillClose()
{
    // The document closes under its own accessor.
    if (_floorView && _floorViewLoaded)
        if (AccessorDoc* accessor = GetCurrentAccessorDoc())
            _floorView->documentWillClose(*accessor);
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
