/*
 * Runs the sheet from which a document's plan or 3D view is printed or exported, and supplies the
 * window commands that open this and other panels. One controller exists per document, held in a
 * map while its sheet is open, and a delegate chosen by mode decides what printing and exporting
 * do differently. The choices made in the sheet live in the user defaults, which the controller
 * observes to drop the cached 3D image or redraw the preview. Confirming closes the sheet first
 * and only then prints or asks for a file. Closing goes through sheetDidEnd, which unregisters the
 * observers while the document is still set and then releases the controller.
 */
#include "Classes/Application/PrintController.h"
#include "Classes/Application/MaterialEditorSupport.h"

#include "Classes/Application/ImportPanelSupport.h"
#include "Classes/Inspector/VKMaterialGalleryWindow.h"
#include "Classes/Model/CameraRep.h"

#include "Classes/Application/DocumentFloorSwitch.h"
#include "Classes/Application/FloorPropertiesPanelSupport.h"
#include "Classes/Application/GLPrint.h"
#include "Classes/Application/HeightEditorPanel.h"
#include "Classes/Application/ImageExport.h"
#include "Classes/Application/MainWindowController.h"
#include "Classes/Application/MenuController.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Application/MyDocumentController.h"
#include "Classes/Application/PConfig.h"
#include "Classes/Application/PrintContents.h"
#include "Classes/Application/PrintPreview.h"
#include "Classes/Application/PrintResolution.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/MergeManager.h"
#include "Classes/FloorPlan/SplitManager.h"
#include "Classes/FloorPlan/PerspectiveSettings.h"
#include "Classes/FloorPlan/StandardStyle.h"
#include "Classes/GUIUtilities/FloorSwitchControl.h"
#include "Classes/GUIUtilities/IFloorSwitchDocument.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/Seam.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/Alert.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/MenuItem.h"
#include "Platform/UI/PopUpButton.h"
#include "Platform/UI/SavePanel.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Slider.h"
#include "Platform/UI/TabView.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Window.h"

#include <QtPrintSupport/QPageSetupDialog>
#include <QtPrintSupport/QPrinter>

#include <map>
#include <vector>

namespace {
// These settings are shared by the whole application: with two documents' panels open, a change
// made in one reaches the observers of both.
fw::UserDefaults& printDefaults() { return fw::UserDefaults::standardUserDefaults(); }

// The map's reference is what keeps an open panel's controller alive, since showPanel hands out
// only a plain pointer. The key is the bare document pointer, so an entry has to be gone before
// its document is, which documentIsClosing and sheetDidEnd see to.
std::map<fw::Object*, fw::Ref<PrintController>>& printControllers()
{
    // Allocated once and not destroyed at exit, so no controller is torn down by static
    // destruction after the objects it observes.
    static auto* controllers = new std::map<fw::Object*, fw::Ref<PrintController>>;
    return *controllers;
}

// Empty unless a test sets it through setSavePanelRunner; doConfirm then takes its path from the
// runner instead of showing the modal panel.
PrintControllerDelegate_Export::SavePanelRunner& savePanelRunner()
{
    static PrintControllerDelegate_Export::SavePanelRunner runner;
    return runner;
}

// Adding and removing observers both walk this list, and it is built only once, so the two stay
// symmetrical. A new setting that changes the printed picture belongs here, or the preview will
// not follow it.
const QStringList& observedDefaultsKeys()
{
    static const QStringList keys = [] {
        QStringList k = {"printContentMode",          "metricsIndex",          "perspectiveIndexForPrinting",
                         "drawSkyAndTerrainAsBackground", "skyboxModeForPrinting_PDF", "skyboxModeForPrinting_PNG",
                         "exportImagesAsType",        "pngResolutionMode",     "pngResolutionCustomX",
                         "pngResolutionCustomY",      "printTextScale"};
        // The plan style settings are stored separately for printing, hence the printing prefix.
        // With n suffixes this appends 3n keys to the 11 fixed ones: 4 suffixes would give 23 keys
        // in all.
        for (const QString& style : {StandardPerspective::factoryPrefix(), CADPerspective::factoryPrefix(),
                                     DetailPerspective::factoryPrefix()})
            for (const QString& key : PerspectiveSettingsManager::settingKeySuffixes())
                k << PConfig::prefixedKey(PConfig::prefixForPrinting(style), key);
        return k;
    }();
    return keys;
}

// The camera's place, height and both turns change the 3D picture.
const std::vector<const char*>& cameraKeys()
{
    static const std::vector<const char*> keys = {"properties.origin", "properties.height", "properties.rotation",
                                                  "properties.rotationX"};
    return keys;
}

void logUnconnected(const char* outlet)
{
    fw::logf("%s - unconnected outlet '%@' ( %@ )", "-[PrintController printDocument:delegateType:accessor:]",
             QLatin1String(outlet), "PrintController");
}

// Makes the button actions reachable by selector name. The names must match the selectors the
// controls send, such as the one updateBackgroundPopUp sets on the popup; a method missing here
// cannot be found by its name.
void setupPrintController(fw::Class& c)
{
    const auto action = [&c](const char* name, void (PrintController::*m)(fw::Object*)) {
        // The sender is optional: called without arguments, the action receives null.
        // updateFromBackgroundModeButton depends on the sender and returns early then, while the
        // other three ignore it.
        c.addMethod(name, [m](fw::Object* o, const fw::Arguments& a) {
            (static_cast<PrintController*>(o)->*m)(a.empty() ? nullptr : a[0].toObject());
            return fw::Value();
        });
    };
    action("doPrint:", &PrintController::doPrint);
    action("doPageLayout:", &PrintController::doPageLayout);
    action("doCancel:", &PrintController::doCancel);
    action("_updateFromBackgroundModeButton:", &PrintController::updateFromBackgroundModeButton);
}
}  // namespace

FW_DEFINE_CLASS(PrintControllerDelegate, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(PrintControllerDelegate_Print, PrintControllerDelegate, fw::NotArchivable)
FW_DEFINE_CLASS(PrintControllerDelegate_Export, PrintControllerDelegate, fw::NotArchivable)
FW_DEFINE_CLASS(PrintWindow, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS_WITH(PrintController, PanelController, fw::NotArchivable, setupPrintController)

// --- the modes ------------------------------------------------------------------------------

fw::Ref<PrintControllerDelegate> PrintControllerDelegate::delegateForType(qint64 type)
{
    // The mode numbers are those passed by showPrintPanel (1) and showImageExportPanel (2). Any
    // other number yields null, so the controller tests its delegate before each use and has
    // fallback answers.
    switch (type) {
    case 1: return fw::make<PrintControllerDelegate_Print>();
    case 2: return fw::make<PrintControllerDelegate_Export>();
    default: fw::logf("%s - unhandled case : %i", "+[PrintControllerDelegate delegateForType:]", type); return nullptr;
    }
}

namespace {
// The base class methods are not pure virtual: a subclass that lacks one still runs, with a
// neutral answer (0, false, an empty name or no menu) and a log line that names the object's
// actual class.
void logDelegateOverwrite(const char* function, const fw::Object* self)
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", function, self->className());
}
}  // namespace

qint64 PrintControllerDelegate::delegateType() const
{
    logDelegateOverwrite("-[PrintControllerDelegate delegateType]", this);
    return 0;
}
void PrintControllerDelegate::setupDefaultButton(fw::Button*, fw::Button*)
{
    logDelegateOverwrite("-[PrintControllerDelegate setupDefaultButton:cancelButton:]", this);
}
void PrintControllerDelegate::setupPageLayoutButton(fw::Button*, fw::TabView*)
{
    logDelegateOverwrite("-[PrintControllerDelegate setupPageLayoutButton:tabView:]", this);
}
QString PrintControllerDelegate::confirmName() const
{
    logDelegateOverwrite("-[PrintControllerDelegate confirmName]", this);
    return {};
}
void PrintControllerDelegate::doConfirm(MyDocument*, PrintController*)
{
    logDelegateOverwrite("-[PrintControllerDelegate doConfirm:printController:]", this);
}
qint64 PrintControllerDelegate::formatOptionsTabIndex() const
{
    logDelegateOverwrite("-[PrintControllerDelegate formatOptionsTabIndex]", this);
    return 0;
}
bool PrintControllerDelegate::pngOptionsAreVisible() const
{
    logDelegateOverwrite("-[PrintControllerDelegate pngOptionsAreVisible]", this);
    return false;
}
qint64 PrintControllerDelegate::skyboxModeForPrinting() const
{
    logDelegateOverwrite("-[PrintControllerDelegate skyboxModeForPrinting]", this);
    return 0;
}
void PrintControllerDelegate::setSkyboxModeForPrinting(qint64)
{
    logDelegateOverwrite("-[PrintControllerDelegate setSkyboxModeForPrinting:]", this);
}
fw::Ref<fw::Menu> PrintControllerDelegate::backgroundModeMenu() const
{
    fw::logf("%s - unimplemented! ('%@')", "-[PrintControllerDelegate backgroundModeMenu]", className());
    return nullptr;
}
// The size is in points here, whereas the export delegate answers in pixels for a PNG. Callers
// should therefore use it for proportions and not assume a unit.
fw::Size PrintControllerDelegate::paperFormatSize() const { return PrintInfo::imageableSize(); }

// The tags are the values stored under the skyboxModeForPrinting keys, and updateBackgroundPopUp
// selects by tag. Renumbering them would change the meaning of settings already saved; the order
// of the entries, by contrast, is free.
fw::Ref<fw::Menu> PrintControllerDelegate::backgroundMenu(bool withTransparent)
{
    auto menu = fw::Menu::menuWithTitle(QString());
    const auto add = [&](const char* key, qint64 tag) {
        auto item = fw::MenuItem::itemWithTitle(fw::localizedText(key));
        item->setTag(tag);
        menu->addItem(item);
    };
    if (withTransparent)
        add("STR_TRANSPARENT_BACKGROUND", 0);
    add("STR_BLACK_BACKGROUND", 1);
    add("STR_WHITE_BACKGROUND", 2);
    return menu;
}

// Makes room by fixed offsets on the current frames, so it must run just once per loaded
// interface: a second call would move everything by another 30. Each outlet is handled on its own,
// and a missing one is logged without stopping the other.
void PrintControllerDelegate_Print::setupPageLayoutButton(fw::Button* pageLayoutButton, fw::TabView* tabView)
{
    static const char* const function = "-[PrintControllerDelegate_Print setupPageLayoutButton:tabView:]";
    if (!tabView) {
        fw::logf("%s - %@ == NULL", function, "pTabView");
    } else {
        fw::Rect f = tabView->frame();
        f.size.height += 30;
        tabView->setFrame(f);
    }
    if (!pageLayoutButton) {
        fw::logf("%s - %@ == NULL", function, "pPageLayoutButton");
    } else {
        fw::Rect f = pageLayoutButton->frame();
        f.origin.y += 30;
        pageLayoutButton->setFrame(f);
    }
}

QString PrintControllerDelegate_Print::confirmName() const { return fw::localizedText("STR_PRINT"); }

// The controller's document is cleared by now, so the document comes as an argument. contentID
// still works because it reads the defaults and not the document.
void PrintControllerDelegate_Print::doConfirm(MyDocument* document, PrintController* controller)
{
    PrintOp::shared().printDocument(document, controller->contentID(), this);
}

// Printing goes on paper: the popup, the stored value and the rendered background all use the paper key.
qint64 PrintControllerDelegate_Print::skyboxModeForPrinting() const { return printDefaults().integerForKey("skyboxModeForPrinting_PDF"); }
void PrintControllerDelegate_Print::setSkyboxModeForPrinting(qint64 mode) { printDefaults().setInteger(mode, "skyboxModeForPrinting_PDF"); }

// Widens the confirm button to the left for the longer title. Like the page layout variant this
// shifts the current frames, so it may run only once per loaded interface.
void PrintControllerDelegate_Export::setupDefaultButton(fw::Button* defaultButton, fw::Button* cancelButton)
{
    static const char* const function = "-[PrintControllerDelegate_Export setupDefaultButton:cancelButton:]";
    if (!defaultButton) {
        fw::logf("%s - %@ == NULL", function, "pDefaultButton");
    } else {
        fw::Rect f = defaultButton->frame();
        // Origin and width change by the same 15, which keeps the right edge in place: x 300 with
        // width 80 becomes x 285 with width 95, and both end at 380.
        f.origin.x -= 15;
        f.size.width += 15;
        defaultButton->setFrame(f);
    }
    if (!cancelButton) {
        fw::logf("%s - %@ == NULL", function, "pCancelButton");
    } else {
        fw::Rect f = cancelButton->frame();
        // The cancel button moves by the amount the other one grew, so the gap between them stays
        // the same.
        f.origin.x -= 15;
        cancelButton->setFrame(f);
    }
}

QString PrintControllerDelegate_Export::confirmName() const { return fw::localizedText("STR_SAVE_AS"); }
// Type 0 is PNG and shows tab 0 with the pixel options; every other type is laid out on a page and
// shows tab 1.
qint64 PrintControllerDelegate_Export::formatOptionsTabIndex() const { return printDefaults().integerForKey("exportImagesAsType") == 0 ? 0 : 1; }
bool PrintControllerDelegate_Export::pngOptionsAreVisible() const { return printDefaults().integerForKey("exportImagesAsType") == 0; }

// PNG and page formats remember their backgrounds under separate keys. A transparent background
// (0) chosen for a PNG is therefore not carried over to a PDF, whose menu does not offer it.
qint64 PrintControllerDelegate_Export::skyboxModeForPrinting() const
{
    return printDefaults().integerForKey(printDefaults().integerForKey("exportImagesAsType") != 0 ? "skyboxModeForPrinting_PDF"
                                                                                                  : "skyboxModeForPrinting_PNG");
}

// Must pick the key by the same test as the getter; otherwise the popup would show one value and
// store another.
void PrintControllerDelegate_Export::setSkyboxModeForPrinting(qint64 mode)
{
    printDefaults().setInteger(mode, printDefaults().integerForKey("exportImagesAsType") != 0 ? "skyboxModeForPrinting_PDF"
                                                                                             : "skyboxModeForPrinting_PNG");
}

// Only a PNG gets the transparent entry. The menu thus depends on the export type and has to be
// rebuilt when that changes, as observeValueForKeyPath does.
fw::Ref<fw::Menu> PrintControllerDelegate_Export::backgroundModeMenu() const
{
    return backgroundMenu(printDefaults().integerForKey("exportImagesAsType") == 0);
}

// A PNG is measured by the pixels of the chosen resolution mode, the other types by the imageable
// area of the shared page layout.
fw::Size PrintControllerDelegate_Export::paperFormatSize() const
{
    if (printDefaults().integerForKey("exportImagesAsType") != 0)
        return PrintControllerDelegate::paperFormatSize();
    const fw::Ref<GLPrintResolution> r = GLPrintResolution::resForPNG(printDefaults().integerForKey("pngResolutionMode"));
    return fw::Size(r->xres(), r->yres());
}

void PrintControllerDelegate_Export::setSavePanelRunner(SavePanelRunner runner) { savePanelRunner() = std::move(runner); }

// Runs after the sheet has closed: builds the export data from the current settings, lets the user
// choose a path and writes the file. An empty path means the user cancelled, which ends the export
// silently.
void PrintControllerDelegate_Export::doConfirm(MyDocument* document, PrintController* controller)
{
    static const char* const function = "-[PrintControllerDelegate_Export doConfirm:printController:]";
    // Both settings are read once, before the save panel opens, so the file type offered in the
    // panel and the data written come from the same choice.
    const qint64 type = printDefaults().integerForKey("exportImagesAsType");
    const qint64 mode = printDefaults().integerForKey("pngResolutionMode");
    _exportData = ImageExportData::exportDataForDocument(document, controller->contentID(), type, mode);
    const fw::Ref<fw::SavePanel> panel = fw::SavePanel::savePanel();
    panel->setAllowedFileTypes({_exportData->getRequiredFileType()});
    panel->setNameFieldStringValue(_exportData->getFileName());
    if (MyDocumentController* documents = MyDocumentController::sharedDocumentController())
        panel->setDirectoryURL(documents->folderBesideDocument(document));
    QString path;
    if (savePanelRunner())
        path = savePanelRunner()(*panel);
    else if (panel->runModal() == fw::ModalResponseOK)
        path = panel->URL();
    if (!path.isEmpty()) {
        QString reason;
        if (!_exportData->exportToURL(path, &reason)) {
            fw::logf("%s - %@ : %@", function, "couldn't write file", path);
            // The sheet is gone already: the user hears of the failure here.
            auto alert = fw::Alert::alert();
            alert->setAlertStyle(fw::AlertStyle::Warning);
            alert->setMessageText(fw::format(fw::localizedText("STR_EXPORT_FAILED_FORMAT"), path));
            alert->setInformativeText(reason);
            alert->addButtonWithTitle(fw::Bundle::mainBundle().localizedString(QStringLiteral("STR_OK"), QStringLiteral("OK")));
            // The alert hangs on the document's main window when there is one; without a window it
            // runs as a separate modal alert, so the failure is reported either way.
            fw::Window* window = document && document->mainWindowController() ? document->mainWindowController()->window() : nullptr;
            if (window)
                alert->beginSheetModalForWindow(window, [](int) {});
            else
                alert->runModal();
        }
    }
    // The export data is needed only for this one run; dropping it here covers success, failure
    // and cancelling alike.
    _exportData = nullptr;
}

// --- the controller -------------------------------------------------------------------------

PrintController::~PrintController() { _removeObservers(); }

PrintController* PrintController::initWithDocument(MyDocument* document)
{
    ViewController::initWithDocument(document);
    if (!document)
        fw::logf("%s - %@ == NULL", "-[PrintController initWithDocument:]", "_document");
    // The member is used without a null test by the observer, light map and page layout code, so
    // this call has to come before any of them can run.
    _glPrintCache = GLPrintCache::cacheForDocument(document);
    return this;
}

// Opens the panel, or returns the one already open for the document, in which case the requested
// mode is ignored: asking for export while the print sheet is up gives back the print controller.
// The returned pointer is not owned by the caller and stays valid only while the map holds the
// controller.
PrintController* PrintController::showPanel(MyDocument* document, qint64 mode)
{
    if (!document)
        return nullptr;
    if (PrintController* open = controllerForDocument(document))
        return open;  // one sheet at a time
    auto controller = fw::make<PrintController>();
    controller->initWithDocument(document);
    // Entered before the interface loads, so a second request arriving meanwhile finds this
    // controller instead of creating another.
    printControllers()[document] = controller;
    // From the menus the command's accessor is open already: a second one would nest.
    if (AccessorDoc* current = GetCurrentAccessorDoc(); current && current->document == document) {
        controller->printDocument(document, mode, *current);
        return controller.get();
    }
    // Without an open accessor for this document the panel opens its own, which lives until the
    // sheet has been set up and not until it is closed.
    AccessorDoc accessor(document, AccessorReason::MenuCommand, true);
    controller->printDocument(document, mode, accessor);
    return controller.get();
}

PrintController* PrintController::controllerForDocument(fw::Object* document)
{
    auto it = printControllers().find(document);
    return it == printControllers().end() ? nullptr : it->second.get();
}

// Has to be called before the document goes away, because closing the panel still uses the
// document's building and notices. It does nothing when no panel is open.
void PrintController::documentIsClosing(MyDocument* document)
{
    if (PrintController* c = controllerForDocument(document))
        c->removeFromDocumentAndClose();
}

// Sets the panel up in a fixed order: the delegate first, because button titles, menus, tabs and
// the window title depend on it, then the interface, and the sheet last, when its contents are
// ready.
void PrintController::printDocument(MyDocument* document, qint64 type, AccessorDoc& accessor)
{
    _printControllerDelegate = PrintControllerDelegate::delegateForType(type);
    if (FloorView* view = document ? document->planView() : nullptr)
        view->cancelCurrentTool();
    // Each opening starts from the style the plan currently shows; a style picked in the panel
    // affects printing only and is not written back to perspectiveIndex. On the first load this
    // happens before the observers are registered, so it triggers no redraw.
    printDefaults().setInteger(printDefaults().integerForKey("perspectiveIndex"), "perspectiveIndexForPrinting");
    if (!_documentDidLoad) {
        _registerInterfaceFile();
        loadViewControllerNibContents();
        documentDidLoad(accessor);
    }
    if (_printControllerDelegate) {
        // The delegate shifts the two buttons as a pair, so with one of them missing neither is
        // moved, and the log names the first one that is absent.
        if (_defaultButton && _cancelButton)
            _printControllerDelegate->setupDefaultButton(_defaultButton, _cancelButton);
        else
            logUnconnected(!_defaultButton ? "defaultButton" : "cancelButton");
        if (_defaultButton)
            _defaultButton->setTitle(_printControllerDelegate->confirmName());
        if (_pageLayoutButton && _pageLayoutTabView)
            _printControllerDelegate->setupPageLayoutButton(_pageLayoutButton, _pageLayoutTabView);
        else
            logUnconnected(!_pageLayoutButton ? "pageLayoutButton" : "pageLayoutTabView");
        // Exporting offers no page setup from this panel, so the button is hidden in that mode.
        if (_pageLayoutButton)
            _pageLayoutButton->setHidden(isInExportMode());
    }
    updateBackgroundPopUp();
    _announce("formatOptionsTabIndex");
    _announce("pngOptionsAreHidden");
    _showSheet();
}

// Connects the views to the document once. The flag is set at the end and also tells printDocument
// not to load the interface again.
void PrintController::doDocumentDidLoad(AccessorDoc& accessor)
{
    if (_documentDidLoad)
        return;
    MyDocument* document = dynamic_cast<MyDocument*>(accessor.document);
    if (!document)
        fw::logf("%s - %@ == NULL", "-[PrintController documentDidLoad:]", "pAccessor.document");
    if (_preview2D)
        _preview2D->documentDidLoad(document, this, _lightmapHintView);
    if (_floorSwitchControl) {
        // The control is given a plain pointer while the controller owns the object, so the
        // control has to be shut down before the controller is destroyed; documentWillClose does
        // that.
        _floorSwitchDocument = std::make_unique<DocumentFloorSwitch>(document);
        _floorSwitchControl->setupFloorSwitchControl(_floorSwitchDocument.get());
    }
    _registerObservers(accessor);
    _documentDidLoad = true;
}

// These values are computed from the mode and the defaults, not stored, so there is nothing to
// assign between the two calls. The pair only tells bound controls to ask valueForKey again.
void PrintController::_announce(const char* key)
{
    willChangeValueForKey(QLatin1String(key));
    didChangeValueForKey(QLatin1String(key));
    // The layout selects the option tab the mode asks for.
    if (qstrcmp(key, "formatOptionsTabIndex") == 0 && _pageLayoutTabView)
        _pageLayoutTabView->selectTabViewItemAtIndex(formatOptionsTabIndex());
}

qint64 PrintController::contentID() const { return printDefaults().integerForKey("printContentMode"); }
qint64 PrintController::delegateType() const { return _printControllerDelegate ? _printControllerDelegate->delegateType() : 0; }
fw::Size PrintController::paperFormatSize() const
{
    return _printControllerDelegate ? _printControllerDelegate->paperFormatSize() : PrintInfo::imageableSize();
}
QStringList PrintController::pngResolutionModeNames() const { return PNGResolutionModeNames(); }
// Without a delegate the page options (1) are the fallback, in line with paperFormatSize, which
// then answers with the paper's size.
qint64 PrintController::formatOptionsTabIndex() const
{
    return _printControllerDelegate ? _printControllerDelegate->formatOptionsTabIndex() : 1;
}
bool PrintController::pngOptionsAreVisible() const { return _printControllerDelegate && _printControllerDelegate->pngOptionsAreVisible(); }
// The custom size fields show only for a PNG with resolution mode 0. Export type 0 with mode 0
// gives false; mode 2, or any page format, gives true.
bool PrintController::pngCustomResolutionOptionsAreHidden() const
{
    return pngOptionsAreHidden() || printDefaults().integerForKey("pngResolutionMode") != 0;
}

// Answers the keys that bindings read but that are computed or kept under another name; other keys
// go to the base class. A key added here that depends on a setting also needs an _announce when
// that setting changes.
fw::Value PrintController::valueForKey(const QString& key)
{
    if (key == QLatin1String("skyboxModeForPrinting"))
        return fw::Value(_printControllerDelegate ? _printControllerDelegate->skyboxModeForPrinting() : 0);
    if (key == QLatin1String("formatOptionsTabIndex"))
        return fw::Value(formatOptionsTabIndex());
    if (key == QLatin1String("pngOptionsAreHidden"))
        return fw::Value(pngOptionsAreHidden());
    if (key == QLatin1String("pngCustomResolutionOptionsAreHidden"))
        return fw::Value(pngCustomResolutionOptionsAreHidden());
    if (key == QLatin1String("isInPrintMode"))
        return fw::Value(!isInExportMode());
    return PanelController::valueForKey(key);
}

void PrintController::setValueForKey(const fw::Value& value, const QString& key)
{
    // Written through the delegate, which knows the defaults key in effect. The return stands
    // outside the inner test, so without a delegate the value is dropped and does not reach the
    // base class as an unknown key.
    if (key == QLatin1String("skyboxModeForPrinting")) {
        if (_printControllerDelegate)
            _printControllerDelegate->setSkyboxModeForPrinting(value.toInt());
        return;
    }
    PanelController::setValueForKey(value, key);
}

// Any of these may be null: the methods here test an outlet before calling it, and printDocument
// logs missing buttons and the missing tab view.
void PrintController::setOutlets(Preview* preview, fw::Button* defaultButton, fw::Button* cancelButton,
                                 fw::Button* pageLayoutButton, fw::TabView* tabView, FloorSwitchControl* floorSwitch,
                                 fw::PopUpButton* skyboxPopUp, LightmapHintView* hintView)
{
    _preview2D = preview;
    _defaultButton = defaultButton;
    _cancelButton = cancelButton;
    _pageLayoutButton = pageLayoutButton;
    _pageLayoutTabView = tabView;
    _floorSwitchControl = floorSwitch;
    _skyboxModePopUpButton = skyboxPopUp;
    _lightmapHintView = hintView;
}

// Observes the defaults, the selected floor, the light map notices and the camera. A missing
// building, document or camera is logged and the remaining sources are still observed.
void PrintController::_registerObservers(AccessorDoc& accessor)
{
    if (_observing)
        return;
    _observing = true;
    for (const QString& key : observedDefaultsKeys())
        printDefaults().addObserver(this, key, 0);
    Building* building = _document ? _document->building() : nullptr;
    if (building) {
        building->addObserver(this, "_selectedFloor", 0);
        // The observed building and camera are remembered so that _removeObservers unregisters
        // from the very objects used here, even if the document has changed its own by then.
        _observedBuilding = building;
    } else {
        fw::logf("%s - %@ == NULL", "-[PrintController _registerKVO:]", "building");
    }
    if (_document)
        LightMapNotices::addListener(_document, this);
    else
        fw::logf("%s - %@ == NULL", "-[PrintController _registerKVO:]", "_document");
    fw::Object* cameraRep = _document ? fw::Seam<IWindowCommands>::get().cameraRep(accessor) : nullptr;
    if (cameraRep) {
        _observedCameraRep = fw::Ref<fw::Object>(cameraRep);
        for (const char* key : cameraKeys())
            cameraRep->addObserver(this, key, 0);
    } else {
        fw::logf("%s - %@ == NULL", "-[PrintController _registerKVO:]", "cameraRep");
    }
}

// Called from documentWillClose and again from the destructor; the flag makes the second call do
// nothing. It must run while _document is still set, because the light map listener is removed
// through it.
void PrintController::_removeObservers()
{
    if (!_observing)
        return;
    _observing = false;
    for (const QString& key : observedDefaultsKeys())
        printDefaults().removeObserver(this, key);
    if (_observedBuilding)
        _observedBuilding->removeObserver(this, "_selectedFloor");
    _observedBuilding = nullptr;
    if (_document)
        LightMapNotices::removeListener(_document, this);
    if (_observedCameraRep) {
        for (const char* key : cameraKeys())
            _observedCameraRep->removeObserver(this, key);
        _observedCameraRep = nullptr;
    }
}

// Sorts changes by what they make stale. Background, export type, resolution and camera keys flush
// the cached 3D image, while others, such as metricsIndex or _selectedFloor, only redraw the
// preview. Flushing for everything would render the 3D view again for changes that do not touch
// it.
void PrintController::observeValueForKeyPath(const QString& k, fw::Object*, const fw::Dictionary&, void*)
{
    // A change made on another thread: the views hear it on the main thread.
    if (!fw::RunLoop::isMainThread()) {
        // The weak reference lets the panel close before the main thread gets to the call, which
        // then does nothing. Only the key travels along, since the handler uses neither the object
        // nor the change dictionary.
        fw::WeakRef<PrintController> weak(this);
        fw::RunLoop::main().performOnMainThread(
            [weak, k] {
                if (const fw::Ref<PrintController> self = weak.lock())
                    self->observeValueForKeyPath(k, nullptr, fw::Dictionary(), nullptr);
            },
            false);
        return;
    }
    if (k == QLatin1String("perspectiveIndexForPrinting")) {
        // The sketch images of furniture are made per print style; none are cached here yet.
    } else if (k == QLatin1String("skyboxModeForPrinting_PDF") || k == QLatin1String("skyboxModeForPrinting_PNG") ||
               k == QLatin1String("drawSkyAndTerrainAsBackground")) {
        _glPrintCache->flushImage();
    } else if (k == QLatin1String("exportImagesAsType") || k == QLatin1String("pngResolutionMode")) {
        // Both settings decide which PNG fields are visible, and the export type also switches the
        // background key, so the dependent values are announced together.
        _announce("pngOptionsAreHidden");
        _announce("pngCustomResolutionOptionsAreHidden");
        _announce("skyboxModeForPrinting");
        _glPrintCache->flushImage();
    } else if (k == QLatin1String("pngResolutionCustomX") || k == QLatin1String("pngResolutionCustomY") ||
               k.startsWith(QLatin1String("properties."))) {
        _glPrintCache->flushImage();
    }
    // A separate test and not part of the chain above, because the export type needs those steps
    // as well as a new option tab and a new background menu.
    if (k == QLatin1String("exportImagesAsType")) {
        _announce("formatOptionsTabIndex");
        updateBackgroundPopUp();
    }
    if (_preview2D)
        _preview2D->setNeedsDisplay(true);
}

// New light maps change the look of the 3D view, so the cached image is dropped even though no
// setting has changed.
void PrintController::lightMapCalculationsDidFinish()
{
    _glPrintCache->flushImage();
    if (_preview2D)
        _preview2D->setNeedsDisplay(true);
}

void PrintController::updateBackgroundPopUp()
{
    if (!_skyboxModePopUpButton || !_printControllerDelegate)
        return;
    // The menu has to be replaced before the selection is made, because the tag is looked up among
    // the entries of the new menu.
    _skyboxModePopUpButton->setMenu(_printControllerDelegate->backgroundModeMenu());
    _skyboxModePopUpButton->selectItemWithTag(_printControllerDelegate->skyboxModeForPrinting());
    _skyboxModePopUpButton->setTarget(this);
    _skyboxModePopUpButton->setAction(fw::Selector("_updateFromBackgroundModeButton:"));
    _announce("skyboxModeForPrinting");
}

// Only stores the choice. The write to the defaults comes back through observeValueForKeyPath,
// which flushes the cached image and redraws the preview.
void PrintController::updateFromBackgroundModeButton(fw::Object* sender)
{
    auto* popup = dynamic_cast<fw::PopUpButton*>(sender);
    if (!popup || !_printControllerDelegate)
        return;
    _printControllerDelegate->setSkyboxModeForPrinting(popup->selectedTag());
}

// Wraps the loaded container in a window, once, and attaches it as a sheet to the document's main
// window. Without a parent or a window it logs and shows nothing.
void PrintController::_showSheet()
{
    if (!_window && _container) {
        _window = fw::Window::create(_container->frame(), fw::WindowStyleTitled | fw::WindowStyleResizable);
        _window->setMinSize(fw::Size(MinWidth, MinHeight));
        _window->setContentView(_container);
        _window->setTitle(fw::localizedText(isInExportMode() ? "STR_EXPORT_IMAGE_TITLE" : "STR_PRINT_TITLE"));
    }
    fw::Window* parent = _document && _document->mainWindowController() ? _document->mainWindowController()->window() : nullptr;
    if (!parent || !_window) {
        fw::logf("%s - %@ == NULL", "-[PrintController _showSheet]", "[[_document floorView] window]");
        return;
    }
    // The end handler holds the controller weakly, so that controller and window do not keep each
    // other alive; the map holds the strong reference.
    fw::WeakRef<PrintController> weak(this);
    parent->beginSheet(_window.get(), [weak](int code) {
        if (const fw::Ref<PrintController> self = weak.lock())
            self->sheetDidEnd(code);
    });
    if (_preview2D)
        _preview2D->rescale();
}

// Takes the sheet down; the clean-up happens in the end handler given to beginSheet. Callers hold
// a reference to the controller across this call, since the clean-up can release the map's one.
void PrintController::_closeWindow()
{
    if (!_window) {
        fw::logf("%s - %@ == NULL", "-[PrintController _closeWindow]", "_window");
        return;
    }
    // Takes the focus from a field being edited while the window is still there, before the
    // settings are used for printing or exporting.
    _window->makeFirstResponder(nullptr);
    // The member is cleared before the sheet ends, so code run by the end handler already sees the
    // panel as closed, while the local reference keeps the window alive through the call.
    const fw::Ref<fw::Window> window = _window;
    _window = nullptr;
    if (fw::Window* parent = window->sheetParent())
        parent->endSheet(window.get(), 0);
    else
        window->orderOut(nullptr);
}

// The single place where a panel is dismantled, reached from the sheet's end handler or directly
// from removeFromDocumentAndClose. Observers and views are disconnected first because they need
// the document, which is set to null last.
void PrintController::sheetDidEnd(int)
{
    // The document lets go of its controller; the caller keeps it until its own step returns.
    if (_document) {
        AccessorDoc accessor(_document, AccessorReason::AdHocChange, true);
        documentWillClose(accessor);
    }
    removeFromDocument();
    // Erasing the map entry may release the last other reference; this one keeps the object valid
    // for the lines that follow.
    const fw::Ref<PrintController> keep(this);
    // Searched by controller and not by key, so it works whatever state _document is in. The loop
    // must stop after erasing, because the iterator is invalid from then on.
    for (auto it = printControllers().begin(); it != printControllers().end(); ++it)
        if (it->second.get() == this) {
            printControllers().erase(it);
            break;
        }
    setDocumentToNull();
}

// Closes the sheet before confirming, so that the print dialog, save panel or failure alert does
// not compete with it for the document's window.
void PrintController::doPrint(fw::Object*)
{
    const fw::Ref<PrintController> keep(this);
    // Closing can run sheetDidEnd, which clears _document and drops the map's reference, so
    // delegate and document are copied beforehand.
    const fw::Ref<PrintControllerDelegate> delegate = _printControllerDelegate;
    MyDocument* document = _document;
    _closeWindow();
    if (delegate)
        delegate->doConfirm(document, this);
}

void PrintController::doCancel(fw::Object*)
{
    const fw::Ref<PrintController> keep(this);
    _closeWindow();
}

// The setup dialog edits a printer, so the shared layout is copied into a temporary one and taken
// back only if the user accepts. The result applies to every later print and PDF, not just to this
// document.
void PrintController::doPageLayout(fw::Object*)
{
    QPrinter printer;
    printer.setPageLayout(PrintInfo::shared());
    QPageSetupDialog dialog(&printer);
    if (dialog.exec() == QDialog::Accepted)
        PrintInfo::shared() = printer.pageLayout();
    pageLayoutDidEnd();
}

// Another paper or orientation changes the shape of the page, so the cached 3D image no longer
// fits and the preview has to be scaled anew. After a cancelled dialog this only costs a new
// rendering.
void PrintController::pageLayoutDidEnd()
{
    _glPrintCache->flushImage();
    if (_preview2D)
        _preview2D->rescale();
}

// Disconnects the views from the controller and the document before either goes away: the floor
// switch from its adapter, the popup from its target and the controller from what it observes.
void PrintController::documentWillClose(AccessorDoc&)
{
    if (_floorSwitchControl)
        _floorSwitchControl->shutdownFloorSwitchControl();
    if (_preview2D && _lightmapHintView)
        _preview2D->endLightmapHints();
    if (_skyboxModePopUpButton)
        _skyboxModePopUpButton->setTarget(nullptr);
    _removeObservers();
    if (_preview2D)
        _preview2D->documentWillClose();
}

// Closes the panel from outside, as when the document closes. With a window the clean-up follows
// from ending the sheet; without one no end handler will run, so sheetDidEnd is called directly.
void PrintController::removeFromDocumentAndClose()
{
    const fw::Ref<PrintController> keep(this);
    if (_window)
        _window->makeFirstResponder(nullptr);
    if (_window)
        _closeWindow();
    else
        sheetDidEnd(0);
}

// --- the window commands of printing ---------------------------------------------------------

namespace {
// The panels and the camera commands; the background editor's panel is added by its support.
struct PrintingWindowCommands final : IWindowCommands {
    IWindowCommands& rest() { return IWindowCommands::absent(); }
    // Must list the panels whose show methods are implemented below; the rest is left to the
    // fallback object, so that panels added elsewhere are still reported.
    bool hasPanel(Panel panel) const override
    {
        return panel == Panel::ImageExport || panel == Panel::Print || panel == Panel::PageLayout ||
               panel == Panel::SlopedCeilings || panel == Panel::FloorProperties ||
               panel == Panel::BuildingProperties || panel == Panel::Import || panel == Panel::MaterialGallery ||
               IWindowCommands::absent().hasPanel(panel);
    }
    // The camera commands of the View menu move the accessor's camera representation.
    void resetCameraPosition(MyDocument*, AccessorDoc& a) override
    {
        // The cast gives null when the accessor carries no camera representation, and the command
        // then does nothing. The two commands below work the same way.
        if (auto* camera = dynamic_cast<CameraRep*>(a.newCameraRep))
            camera->animateToCenterOnScreen();
    }
    void flyAroundSelection(MyDocument*, AccessorDoc& a) override
    {
        if (auto* camera = dynamic_cast<CameraRep*>(a.newCameraRep))
            camera->flyAroundSelection(a.services.get());
    }
    void focusSingleSelection(MyDocument*, AccessorDoc& a) override
    {
        if (auto* camera = dynamic_cast<CameraRep*>(a.newCameraRep))
            camera->focusSingleSelection(a.services.get());
    }
    // The document's camera, which the plan and the 3D view move.
    fw::Object* cameraRep(AccessorDoc& a) override
    {
        // PrintController observes the object returned here, so it must be the camera that really
        // moves; without a building in the accessor the fallback answers.
        return a.building ? a.building->buildingRefs().cameraRep.get() : rest().cameraRep(a);
    }
    void showImportOpenPanel(MyDocument* d) override { ImportPanels::showImportOpenPanel(d); }
    void showImageExportPanel(MyDocument* d) override { PrintController::showPanel(d, 2); }
    void showPrintPanel(MyDocument* d) override { PrintController::showPanel(d, 1); }
    void showPageLayoutPanel(MyDocument*) override
    {
        QPrinter printer;
        printer.setPageLayout(PrintInfo::shared());
        QPageSetupDialog dialog(&printer);
        if (dialog.exec() == QDialog::Accepted)
            PrintInfo::shared() = printer.pageLayout();
    }
    void showFloorPropertiesPanel(MyDocument* d) override { ::showFloorPropertiesPanel(d); }
    // The height editor on what the plan selects, under the menu's accessor.
    void showSCEditorPanel(MyDocument* d) override
    {
        // An accessor already open for the menu command is reused, so that the height edits join
        // its transaction; only without one is a separate accessor opened for the call.
        AccessorServices* current = AccessorServices::GetCurrentAccessor();
        if (AccessorDoc* a = current ? current->transaction() : nullptr) {
            HeightEditorPanel::showSCEditorPanelWithFieSender(d, nullptr, *a);
            return;
        }
        AccessorDoc own(d, AccessorReason::MenuCommand, true);
        HeightEditorPanel::showSCEditorPanelWithFieSender(d, nullptr, own);
    }
    void showBuildingPropertiesPanel(MyDocument* d) override { MaterialEditorSupport::showBuildingPropertiesPanel(d); }
    void showBackgroundEditorPanel(MyDocument* d) override { rest().showBackgroundEditorPanel(d); }
    void ensureMaterialGalleryIsOpen(MyDocument* d, AccessorDoc& a) override
    {
        if (VKPanelFacade* facade = VKPanelFacade::forDocument(d))
            facade->ensureMaterialGalleryIsOpen(a);
    }
    void toggleMaterialGallery(MyDocument* d, AccessorDoc& a) override
    {
        if (VKPanelFacade* facade = VKPanelFacade::forDocument(d))
            facade->toggleMaterialGallery(a);
    }
    // Merge and split are the plan view's managers' work, under the menu's floor accessor.
    static FloorView* planOf(AccessorDoc& a) { return FloorView::of(a.floorView); }
    // Without a plan view the answer is false, which keeps the command unavailable; canSplit
    // follows the same pattern.
    bool canMerge(AccessorDoc& a) override { return planOf(a) && planOf(a)->mergeManager()->canMerge(a); }
    void merge(AccessorDoc& a) override
    {
        // The floor accessor is asked for only when there is a plan view, and a null one means
        // there is nothing to merge. The manager can therefore be used without another test; split
        // works alike.
        if (AccessorFloor* f = planOf(a) ? ManagerAccessorFloor(a) : nullptr)
            planOf(a)->mergeManager()->merge(*f);
    }
    bool canSplit(AccessorDoc& a) override { return planOf(a) && planOf(a)->splitManager()->canSplit(a); }
    void split(AccessorDoc& a) override
    {
        if (AccessorFloor* f = planOf(a) ? ManagerAccessorFloor(a) : nullptr)
            planOf(a)->splitManager()->split(*f);
    }
};
}  // namespace

IWindowCommands& printingWindowCommands()
{
    // Created on the first call and shared afterwards, so callers may keep the reference. The
    // object has no state of its own.
    static PrintingWindowCommands commands;
    return commands;
}
