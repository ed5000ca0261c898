// The document's window interface: its GUI preferences, its layout and container set, the view
// controllers embedded into them, and what they do when the window loads and when it closes.
#include "Classes/3D/View/MainGLView.h"
#include "Classes/Application/BarGLController.h"
#include "Classes/Application/FloorViewController.h"
#include "Classes/Inspector/InspectorController.h"
#include "Classes/Application/ForwardingWindow.h"
#include "Classes/Application/GUILayout.h"
#include "Classes/Application/GUIPrefs.h"
#include "Classes/Application/MainWindowController.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Application/SplitViews.h"
#include "Classes/Application/Switch.h"
#include "Classes/Application/ToolbarController.h"
#include "Classes/Materials/LibraryController.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Log.h"

// Builds the document window's content from the stored GUI preferences and takes it down again on
// close. Loading runs in stages: the layout facade, then the container set made by its layout,
// then the view controllers that embed into those containers, and the toolbar last. The stages
// share member pointers and test them before use, so a missing split view or container leaves out
// what would stand in it. Closing tells the controllers while they still have their document, then
// detaches them, and it needs the caller's accessor throughout.
QString MyDocument::matSelectedCategory() { return guiPrefs()->matSelectedCategory(); }

// Creates the preferences on first demand; later calls return the same object.
GUIPrefs* MyDocument::guiPrefs()
{
    if (!_guiPrefs) {
        _guiPrefs = fw::make<GUIPrefs>();
        // The member is already set here, so a call back to guiPrefs() during initialisation gets
        // this object instead of making a second one.
        _guiPrefs->initWithDocument(this);
        // The entry makes the preferences reachable by key path. It is added only by the creating
        // call, so the properties table has to exist by then.
        if (_properties)
            _properties->setObject(fw::Value(static_cast<fw::Object*>(_guiPrefs.get())), QStringLiteral("guiprefs"));
    }
    return _guiPrefs.get();
}

// The key arrives without its leading "properties.". For example,
// "properties.guiprefs.properties.toolIndex" comes in as "guiprefs.properties.toolIndex" and
// splits into three parts, of which the last must be a known key. On false nothing was written,
// and setValueForKeyPath logs the path.
bool MyDocument::_setGUIPrefsValue(const fw::Value& value, const QString& key)
{
    const QStringList parts = key.split(QLatin1Char('.'));
    if (parts.size() != 3 || parts[0] != QLatin1String("guiprefs") || parts[1] != QLatin1String("properties") ||
        !GUIPrefs::knownKeys().contains(parts[2]))
        return false;
    // Called for its side effect: the "guiprefs" entry must be in place before the key path is
    // walked.
    guiPrefs();
    // The base class is named explicitly. The document's own override would see the dot in the key
    // and come straight back here, without end.
    fw::Object::setValueForKeyPath(value, QStringLiteral("properties.") + key);
    return true;
}

ThinSplitView* MyDocument::thinSplitView() const
{
    return _mainWindowController ? _mainWindowController->thinSplitView() : nullptr;
}

// Holds the plan controller before the switch controller, leaving out those not made. The returned
// references keep them alive while _windowWillClose goes through the list twice.
std::vector<fw::Ref<ViewController>> MyDocument::persistentViewControllers() const
{
    std::vector<fw::Ref<ViewController>> controllers;
    if (_floorViewController)
        controllers.push_back(_floorViewController);
    if (_switchController)
        controllers.push_back(_switchController);
    return controllers;
}

// False as well when there is no window yet.
bool MyDocument::mainWindowIsBlockedBySheet() const
{
    fw::Window* w = _mainWindowController ? _mainWindowController->window() : nullptr;
    return w && w->attachedSheet();
}

void MyDocument::_windowDidLoad()
{
    AccessorDoc accessor(this, AccessorReason::WindowDidLoad, true);
    // The facade, the switch behaviour and the toolbar controller are made once and kept if this
    // runs again, unlike the pane controllers, which _blInitFacades makes anew.
    if (!_guiLayoutFacade) {
        _guiLayoutFacade = fw::make<GUILayoutFacade>();
        _guiLayoutFacade->initWithDocument(this);
    }
    if (!_ilSwitchBehaviour) {
        _ilSwitchBehaviour = fw::make<ILSwitchBehaviour>();
        _ilSwitchBehaviour->initWithDocument(this);
    }
    // Must precede _blInitFacades, which returns at once without a container set.
    _blInitContainerSet();
    _blInitFacades(accessor);
    _guiLayoutFacade->documentDidLoad();
    if (!_toolbarController) {
        _toolbarController = fw::make<ToolbarController>();
        _toolbarController->initWithDocument(this);
    }
    _toolbarController->documentDidLoad(accessor);
}

void MyDocument::_blInitContainerSet()
{
    ThinSplitView* thin = thinSplitView();
    IGUILayout* layout = _guiLayoutFacade ? _guiLayoutFacade->layout() : nullptr;
    if (!layout || !thin)
        return;
    _containerSet = layout->makeContainerSetInThinSplitView(thin, guiPrefs());
    thin->documentDidLoad(this);
    if (ThickSplitView* thick = _containerSet->thickSplitviewIfAny()) {
        thick->documentDidLoad(this);
        // A stored set may ask for 2D only or 3D only.
        thick->applyToggleState(guiPrefs()->toggleState2D3D());
    }
}

void MyDocument::_blReleaseContainerSet()
{
    // Removing a view changes the split view's own list, so the loop walks a copy, whose
    // references also keep the views alive meanwhile.
    if (ThinSplitView* thin = thinSplitView())
        for (const fw::Ref<fw::View>& sub : std::vector<fw::Ref<fw::View>>(thin->subviews()))
            sub->removeFromSuperview();
    _containerSet = nullptr;
}

void MyDocument::_blInitFacades(AccessorDoc& accessor)
{
    if (!_containerSet)
        return;
    // The plan pane takes the editor placeholder and shows the document's floor view.
    FloorViewController::registerInterfaceFile();
    _floorViewController = fw::make<FloorViewController>();
    _floorViewController->initWithDocument(this);
    _floorViewController->loadViewControllerNibContents();
    _floorViewController->documentDidLoad(accessor);
    _floorViewController->embedd();
    // The switch controller comes first: the library and inspector embed into its containers.
    _switchController = SwitchController::makeFromPrefs();
    _switchController->initWithDocument(this);
    _switchController->loadViewControllerNibContents();
    _switchController->documentDidLoad(accessor);
    _switchController->embedd();
    // The furniture library fills its container (the left pane, or the library tab of the switch).
    IGUILayout* layout = _guiLayoutFacade ? _guiLayoutFacade->layout() : nullptr;
    if (fw::View* outer = layout ? layout->getLibraryControllerOuterContainer(_containerSet.get()) : nullptr) {
        _libraryController = fw::make<LibraryController>();
        // The closures ask for the preferences at call time, so the selected category is read from
        // and written to the document's preferences with no copy held here.
        _libraryController->initWithDocument(
            this, {[this] { return guiPrefs()->librarySelectedCategory(); },
                   [this](const QString& c) { guiPrefs()->setLibrarySelectedCategory(c); }});
        _libraryController->documentDidLoad(outer->bounds());
        outer->addSubview(fw::Ref<fw::View>(_libraryController->libraryBackground()));
    }
    // The inspector fills its pane (container 3, or the inspector tab of the switch).
    if (_inspectorController) {
        // Dropping the controller alone would leave its old panel in the view tree, since a
        // superview holds references to its subviews.
        _inspectorController->releasePreview();
        if (InspectorPanel* panel = _inspectorController->panel())
            panel->removeFromSuperview();
        _inspectorController = nullptr;
    }
    if (fw::View* outer = layout ? layout->getInspectorControllerOuterContainer(_containerSet.get()) : nullptr) {
        _inspectorController = fw::make<InspectorController>();
        _inspectorController->initWithDocument(this, this);
        _inspectorController->documentDidLoad(accessor, outer->bounds());
        outer->addSubview(fw::Ref<fw::View>(_inspectorController->panel()));
    }
    // The 3D pane shows the building's scene in the container set's 3D container.
    if (fw::View* glContainer = _containerSet->glContainer()) {
        _glController = fw::make<GLController>();
        _glController->initWithDocument(this);
        // The bar's view exists before the 3D view loads: the navigation panel made then keeps to it.
        BarGLController::registerInterfaceFile();
        _barGLController = fw::make<BarGLController>();
        _barGLController->initWithDocument(this);
        _barGLController->loadViewControllerNibContents();
        _glController->doDocumentDidLoad(accessor, glContainer);
        // Paired with the unregistering in _closeGLController.
        if (MainWindow* window = _mainWindowController ? _mainWindowController->mainWindow() : nullptr)
            window->registerForForwardedMouseMovedEvents(_glController->glView());
        _barGLController->documentDidLoad(accessor);
        _barGLController->embedd();
    }
}

void MyDocument::_blReleaseFacades()
{
    _libraryController = nullptr;
    if (_inspectorController)
        _inspectorController->releasePreview();
    _inspectorController = nullptr;
    _switchController = nullptr;
    _floorViewController = nullptr;
    // Runs while both controllers are still set: with the 3D controller already null it would
    // return early, and the view would stay registered with the window.
    _closeGLController();
    _barGLController = nullptr;
    _glController = nullptr;
}

void MyDocument::_closeGLController()
{
    if (!_glController || !_glController->glView() || !_glController->glView()->superview())
        return;  // closed already
    if (_barGLController) {
        // A live accessor is reused; otherwise one is opened just for the bar's closing.
        if (AccessorDoc* live = GetCurrentAccessor()) {
            _barGLController->documentWillClose(*live);
        } else {
            AccessorDoc own(this, AccessorReason::DocumentClose, false);
            _barGLController->documentWillClose(own);
        }
        _barGLController->removeFromDocument();
        _barGLController->setDocumentToNull();
    }
    // Unregistered before the 3D controller closes, while its view can still be fetched from it.
    if (MainWindow* window = _mainWindowController ? _mainWindowController->mainWindow() : nullptr)
        window->unregisterForForwardedMouseMovedEvents(_glController->glView());
    _glController->documentWillClose();
}

void MyDocument::_windowWillClose(AccessorDoc& accessor)
{
    const std::vector<fw::Ref<ViewController>> controllers = persistentViewControllers();
    // Two passes: the plan and switch controllers both hear of the closing before either is
    // detached, so neither meets a sibling without a document.
    for (const auto& c : controllers)
        c->documentWillClose(accessor);
    if (_libraryController) {
        _libraryController->documentWillClose();
        _libraryController->removeFromDocument();
    }
    if (_inspectorController)
        _inspectorController->documentWillClose(accessor);
    for (const auto& c : controllers) {
        c->removeFromDocument();
        c->setDocumentToNull();
    }
    _closeGLController();
    if (ThinSplitView* thin = thinSplitView())
        thin->documentWillClose();
    if (ThickSplitView* thick = _containerSet ? _containerSet->thickSplitviewIfAny() : nullptr)
        thick->documentWillClose();
    if (_guiLayoutFacade)
        _guiLayoutFacade->documentWillClose();
    // Tests the member rather than calling guiPrefs(), which would create preferences just to
    // close them.
    if (_guiPrefs)
        _guiPrefs->documentWillClose();
    if (_toolbarController) {
        _toolbarController->documentWillClose(accessor);
        _toolbarController->setDocumentToNull();
    }
}
