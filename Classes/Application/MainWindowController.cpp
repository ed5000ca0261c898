/*
 * Builds a document's main window and its floor view, places the window on screen and takes both
 * down when the document closes. Initialisation makes the views under a short-lived accessor, then
 * hooks up events, frame and title; the floor view loads its document only at the first
 * showWindow. A click on the close button goes to the document controller, and documentWillClose
 * later undoes the links to building, notifications and delegate.
 */
#include "Classes/Application/MainWindowController.h"
#include "Classes/Building/Building.h"

#include "Classes/Application/FloorViewController.h"
#include "Classes/Application/ForwardingWindow.h"
#include "Classes/Application/GUILayout.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Application/MyDocumentController.h"
#include "Classes/Application/PlanDocument.h"
#include "Classes/Application/SplitViews.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/FloorViewDocument.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ScrollView.h"

FW_DEFINE_CLASS(MainWindowController, fw::Object, fw::NotArchivable)

MainWindowController::~MainWindowController()
{
    // Without a window initWithDocument never ran, so there is no observer or delegate to take
    // back.
    if (_window) {
        fw::NotificationCenter::defaultCenter().removeObserver(this);
        _window->setDelegate(nullptr);
    }
}

MainWindowController* MainWindowController::initWithDocument(MyDocument* document)
{
    _document = document;
    _window = fw::Window::create<MainWindow>(fw::Rect(100, 100, 1100, 720),
                                             fw::WindowStyleTitled | fw::WindowStyleClosable |
                                                 fw::WindowStyleMiniaturizable | fw::WindowStyleResizable);
    _window->setDocument(document);
    _window->setMinSize(fw::Size(640, 400));
    _thinSplitView = fw::View::create<ThinSplitView>(fw::Rect(0, 0, 1100, 720));
    _window->setContentView(_thinSplitView);
    _floorViewDocument = fw::make<PlanDocument>();
    _floorViewDocument->initWithDocument(document);
    {
        // The accessor lives only for this block: the floor view is made and tied to the building
        // under it, and it ends before the window starts to send events.
        AccessorDoc accessor(document, AccessorReason::DocumentInit, true);
        _floorView = fw::make<FloorView>();
        _floorView->initWithAccessor(accessor, _floorViewDocument.get());
        // The building's items invalidate their bounds in the plan view that shows them.
        if (Building* building = document->building())
            building->setGraphicsView(_floorView.get());
    }
    _window->registerForForwardedMouseMovedEvents(_floorView.get());
    _window->setDelegate(this);
    // The handler captures this as a bare pointer, so the observer has to be removed before the
    // controller goes; documentWillClose and the destructor both do so.
    fw::NotificationCenter::defaultCenter().addObserver(this, fw::WindowDidMiniaturizeNotification, _window.get(),
                                                        [this](const fw::Notification&) { windowWillMiniaturize(); });
    windowDidLoad();
    synchronizeWindowTitleWithDocumentName();
    return this;
}

fw::Window* MainWindowController::window() const { return _window.get(); }

void MainWindowController::windowDidLoad()
{
    // A saved frame wins over the screen-filling one; nothing is saved while the first frame is set.
    _window->setFrameAutosaveName(QString());
    if (fw::Ref<fw::Screen> screen = fw::Screen::mainScreen()) {
        const fw::Rect v = screen->visibleFrame();
        // A visible frame at (0, 25) of 1440 x 875 gives a window at (2, 27) of 1436 x 871.
        _window->setFrame(fw::Rect(v.origin.x + 2, v.origin.y + 2, v.size.width - 4, v.size.height - 4), false);
    } else {
        fw::logf("%s - %@ == NULL", "-[MainWindowController windowDidLoad]", "screen");
    }
    _window->setCollectionBehavior(128);
    // Must follow the screen-filling frame, which would otherwise overwrite the restored one;
    // autosaving gets its name last.
    _window->setFrameUsingName(MainWindow::FrameAutosaveName);
    _window->setFrameAutosaveName(MainWindow::FrameAutosaveName);
}

void MainWindowController::windowWillMiniaturize()
{
    if (_window)
        _window->mainWindowWillMiniaturize();
}

fw::View* MainWindowController::containerAtIndex(int index)
{
    if (index == PlanContainer)
        return planArea();
    // The GL container comes from the document's container set and is null until a thick split
    // view exists there. Asking for it here does not build one.
    ContainerSet* set = _document ? _document->guiContainerSet() : nullptr;
    if (index == GLContainer)
        return set && set->thickSplitviewIfAny() ? set->thickSplitviewIfAny()->doGetContainer(index) : nullptr;
    // The range test leans on the numeric order of the container constants; the plan and GL
    // indexes have already returned above.
    if (index >= LibraryContainer && index <= CombinedContainer && _thinSplitView)
        return _thinSplitView->doGetContainer(index);
    return nullptr;
}

fw::View* MainWindowController::planArea() const
{
    FloorViewController* controller = _document ? _document->floorViewController() : nullptr;
    return controller ? controller->container() : nullptr;
}

void MainWindowController::showWindow()
{
    _window->makeKeyAndOrderFront(nullptr);
    // The floor view starts once its window stands.
    if (!_floorViewLoaded && _document) {
        // Set before the call, so a showWindow that comes back in during loading does not load the
        // view twice.
        _floorViewLoaded = true;
        AccessorDoc accessor(_document, AccessorReason::WindowDidLoad, true);
        _floorView->documentDidLoad(accessor);
    }
}

void MainWindowController::synchronizeWindowTitleWithDocumentName()
{
    if (!_window || !_document)
        return;
    // A document named "House" shows as "House *" while it has unsaved changes. The title is built
    // anew each time, so the mark never piles up.
    _window->setTitle(_document->displayName() + (_document->isDocumentEdited() ? QStringLiteral(" *") : QString()));
}

void MainWindowController::planNeedsDisplay()
{
    if (_floorView)
        _floorView->setNeedsDisplay(true);
}

// Runs while the document and its building still exist. The floor view is told first, and only if
// it was loaded; then the building lets go of the view, and the window is hidden last.
void MainWindowController::documentWillClose()
{
    // The document closes under its own accessor.
    if (_floorView && _floorViewLoaded)
        if (AccessorDoc* accessor = GetCurrentAccessorDoc())
            _floorView->documentWillClose(*accessor);
    // The building's view is cleared only if it is this one, so a view set by someone else stays.
    if (Building* building = _document ? _document->building() : nullptr; building && building->graphicsView() == _floorView.get())
        building->setGraphicsView(nullptr);
    fw::NotificationCenter::defaultCenter().removeObserver(this);
    if (_window) {
        _window->setDelegate(nullptr);
        _window->setFrameAutosaveName(QString());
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
