/*
 * Builds the menu bar, carries out the commands its items send and decides which items are
 * enabled. A command arrives by selector name, is matched to a MenuController method, and that
 * method finds the current document and hands the work to the document, its plan view or the
 * IWindowCommands seam. Before an item can be chosen, validateUserInterfaceItem answers for the
 * same selector name, so the names in the action table, the menu and the validation have to agree.
 * buildMainMenu stores a few items in members that the launch step and the preference listener
 * change later, so it has to run before applicationDidFinishLaunching.
 */
#include "Classes/Application/MenuController.h"

#include "Classes/Application/DomoviaVersion.h"
#include "Classes/Application/ForwardingWindow.h"
#include "Classes/Application/GUIPrefs.h"
#include "Classes/Application/MainWindowController.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Application/MyDocumentController.h"
#include "Classes/Application/Switch.h"
#include "Classes/Base/UserDefaultsExt.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/SelectionManagers.h"
#include "Classes/FloorPlan/ToolManager.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Building/Building.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/Alert.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/MenuItem.h"
#include "Platform/UI/UndoManager.h"
#include "Platform/UI/Workspace.h"

#include <QtCore/QFileInfo>
#include <QtGui/QDesktopServices>

namespace {
// Answers the window commands when nothing else implements them. The questions return false or
// null, so validation disables the panel, merge and split items, while a command that is called
// anyway only writes a selector name to the log.
struct AbsentWindowCommands final : IWindowCommands {
    bool hasPanel(Panel) const override { return false; }
    void resetCameraPosition(MyDocument*, AccessorDoc&) override { fw::logMissing("-[CameraRep animateToCenterOnScreen]"); }
    void flyAroundSelection(MyDocument*, AccessorDoc&) override { fw::logMissing("-[CameraRep flyAroundSelection:]"); }
    void focusSingleSelection(MyDocument*, AccessorDoc&) override { fw::logMissing("-[CameraRep focusSingleSelection:]"); }
    // Null means there is no camera object to compare with: validation of the fly and focus
    // commands then accepts a single selected object of any kind.
    fw::Object* cameraRep(AccessorDoc&) override { return nullptr; }
    void showImportOpenPanel(MyDocument*) override { fw::logMissing("-[MyDocument showImportOpenPanel:]"); }
    void showImageExportPanel(MyDocument*) override { fw::logMissing("-[MyDocument showImageExportPanel:]"); }
    void showPrintPanel(MyDocument*) override { fw::logMissing("-[MyDocument showPrintPanel:]"); }
    void showPageLayoutPanel(MyDocument*) override { fw::logMissing("-[MyDocument showPageLayoutPanel]"); }
    void showFloorPropertiesPanel(MyDocument*) override { fw::logMissing("-[MyDocument showFloorPropertiesPanel:]"); }
    void showSCEditorPanel(MyDocument*) override { fw::logMissing("-[MyDocument showSCEditorPanel:]"); }
    void showBuildingPropertiesPanel(MyDocument*) override { fw::logMissing("-[MyDocument showBuildingPropertiesPanel:]"); }
    void showBackgroundEditorPanel(MyDocument*) override { fw::logMissing("-[MyDocument showBackgroundEditorPanel:]"); }
    void ensureMaterialGalleryIsOpen(MyDocument*, AccessorDoc&) override { fw::logMissing("-[VKPanelFacade ensureMaterialGalleryIsOpen:]"); }
    void toggleMaterialGallery(MyDocument*, AccessorDoc&) override { fw::logMissing("-[VKPanelFacade ensureMaterialGalleryIsOpen:]"); }
    bool canMerge(AccessorDoc&) override { return false; }
    void merge(AccessorDoc&) override { fw::logMissing("-[MergeManager merge:]"); }
    bool canSplit(AccessorDoc&) override { return false; }
    void split(AccessorDoc&) override { fw::logMissing("-[SplitManager split:]"); }
};

// The actions of the controller's items, by name as the menus send them.
using MenuCommand = void (MenuController::*)();
// Pairs a selector name with the method that runs it. The name is compared whole, so its trailing
// colon belongs to it.
struct MenuActionEntry {
    const char* action;
    MenuCommand command;
};
// A new command needs an entry here, an item in buildMainMenu with the same string, and a case in
// validateUserInterfaceItem; without that case the question falls through to the plan view's own
// validation.
const MenuActionEntry kMenuActions[] = {
    {"showPreferences:", &MenuController::showPreferences},
    {"customUndo:", &MenuController::customUndo},
    {"customRedo:", &MenuController::customRedo},
    {"showInspector:", &MenuController::showInspector},
    {"showLibrary:", &MenuController::showLibrary},
    {"resetCameraPosition:", &MenuController::resetCameraPosition},
    {"flyAroundSelectedObject:", &MenuController::flyAroundSelectedObject},
    {"focusSelectedObject:", &MenuController::focusSelectedObject},
    {"perspectiveStandard:", &MenuController::perspectiveStandard},
    {"perspectiveCAD:", &MenuController::perspectiveCAD},
    {"perspectiveDetail:", &MenuController::perspectiveDetail},
    {"show2DAnd3D:", &MenuController::show2DAnd3D},
    {"show2DOnly:", &MenuController::show2DOnly},
    {"show3DOnly:", &MenuController::show3DOnly},
    {"zoomIn:", &MenuController::zoomIn},
    {"zoomOut:", &MenuController::zoomOut},
    {"zoomDefault:", &MenuController::zoomDefault},
    {"import3DS:", &MenuController::import3DS},
    {"openWarehouseLink:", &MenuController::openWarehouseLink},
    {"exportImage:", &MenuController::exportImage},
    {"printDocument:", &MenuController::printDocument},
    {"pageLayout:", &MenuController::pageLayout},
    {"showFloorProperties:", &MenuController::showFloorProperties},
    {"showSCProperties:", &MenuController::showSCProperties},
    {"showBuildingProperties:", &MenuController::showBuildingProperties},
    {"showBackgroundEditor:", &MenuController::showBackgroundEditor},
    {"showMaterialGallery:", &MenuController::showMaterialGallery},
    {"mergeSelectedObjects:", &MenuController::mergeSelectedObjects},
    {"splitSelectedWall:", &MenuController::splitSelectedWall},
    {"flipSelectedObjects:", &MenuController::flipSelectedObjects},
    {"customizeToolbar:", &MenuController::customizeToolbar},
    {"toggleFullScreen:", &MenuController::toggleFullScreen},
    {"showAbout:", &MenuController::showAbout},
};

// Registers the actions on the class, so a menu item that targets the controller can reach a C++
// method by name. FW_DEFINE_CLASS_WITH below receives this function.
void setupMenuController(fw::Class& c)
{
    for (const MenuActionEntry& e : kMenuActions) {
        // Copied out of the table entry so that the lambda holds the member pointer itself and not
        // a reference to the loop variable.
        const MenuCommand command = e.command;
        // The static_cast relies on the method being registered on MenuController alone: the
        // receiver is then a MenuController or derived from it.
        c.addMethod(e.action, [command](fw::Object* o, const fw::Arguments&) {
            (static_cast<MenuController*>(o)->*command)();
            return fw::Value();
        });
    }
    // The item that carries the Plan Style submenu has this action. It does nothing, but gives the
    // item a name that validation can accept, so that the submenu stays reachable.
    c.addMethod("perspectiveGroup:", [](fw::Object*, const fw::Arguments&) { return fw::Value(); });
    // Registered by hand because openQuickstartGuide is static and returns bool, which does not
    // fit the MenuCommand type of the table.
    c.addMethod("openQuickstartGuide:", [](fw::Object*, const fw::Arguments&) {
        MenuController::openQuickstartGuide();
        return fw::Value();
    });
}
}  // namespace

// Hands out one shared instance, built at the first call. It holds no state, so sharing it between
// callers has no effect on them.
IWindowCommands& IWindowCommands::absent()
{
    static AbsentWindowCommands commands;
    return commands;
}
FW_SEAM_NAME(IWindowCommands);

FW_DEFINE_CLASS_WITH(MenuController, fw::Responder, fw::NotArchivable, setupMenuController)

const QString MenuController::PerspectiveIndexKey = PerspectiveIndexPreference::key();
const QString MenuController::WarehouseURLKey = QStringLiteral("modelWarehouseURL");

// The listener list refers to this object, so it has to be left before the object goes. The flag
// keeps the removal from running a second time after applicationWillTerminate.
MenuController::~MenuController()
{
    if (_observing)
        Preferences::removeListener<PerspectiveIndexPreference>(this);
}

MenuController* MenuController::init()
{
    _fieldEditorBlocks = false;
    return this;
}

MenuController& MenuController::shared()
{
    // Lives to the end of the process: its menu items outlast every window.
    static fw::Ref<MenuController>* controller = [] {
        // The Ref itself is allocated on the heap and never deleted, so static destruction at exit
        // does not release the controller while menu items still have it as their target.
        auto* c = new fw::Ref<MenuController>(fw::make<MenuController>());
        (*c)->init();
        return c;
    }();
    return **controller;
}

// Finishes what needs the built menu: hides the online models item, starts listening for the plan
// style and sets the first tick. If buildMainMenu has not run, the missing item is logged and the
// tick step finds nothing to set.
void MenuController::applicationDidFinishLaunching()
{
    if (_importLinkMenuItem)
        _importLinkMenuItem->setHidden(true);
    else
        fw::logf("%s - unconnected outlet '%@' ( %@ )", "-[MenuController applicationDidFinishLaunching]",
                 "_importLinkMenuItem", className());
    _fieldEditorBlocks = false;
    // A second call must not register the listener again, because the single removal later would
    // leave one registration behind.
    if (!_observing) {
        Preferences::addListener<PerspectiveIndexPreference>(this);
        _observing = true;
    }
    // The listener reports later changes only, so the style already stored has to be shown here.
    _updateMenuStates();
}

void MenuController::applicationWillTerminate()
{
    if (_observing)
        Preferences::removeListener<PerspectiveIndexPreference>(this);
    // Cleared so that the destructor does not remove the listener again.
    _observing = false;
}

// Returns null, with a log line, until buildMainMenu has created the item; callers have to expect
// that.
fw::MenuItem* MenuController::exportImageMenuItem() const
{
    if (!_exportImageMenuItem)
        fw::logf("%s - unconnected outlet '%@' ( %@ )", "-[MenuController exportImageMenuItem]",
                 "_exportImageMenuItem", className());
    return _exportImageMenuItem.get();
}

// ---------------------------------------------------------------------------
// The menu bar

fw::Ref<fw::Menu> MenuController::buildMainMenu(MyDocumentController* documentController)
{
    // Every call starts a new menu and replaces the stored items, so pointers from itemForAction
    // or exportImageMenuItem taken earlier should not be kept across it.
    _mainMenu = fw::Menu::menuWithTitle(QStringLiteral("Domovia"));
    // The menu that the helpers below append to. They capture it by reference, so assigning it
    // redirects each later add, chain and separator call; the order of the calls is the order on
    // screen.
    fw::Menu* current = nullptr;
    // Adds a top-level item with an empty selector, hangs a new menu under it and makes that menu
    // current. The calls below drop the returned Ref, so the menu lives on through setSubmenu.
    const auto submenu = [&](const QString& title) {
        fw::Ref<fw::Menu> m = fw::Menu::menuWithTitle(title);
        fw::Ref<fw::MenuItem> item = _mainMenu->addItemWithTitle(title, fw::Selector(), QString());
        _mainMenu->setSubmenu(m, item.get());
        current = m.get();
        return m;
    };
    const auto add = [&](const QString& title, const char* action, const QString& key = QString(),
                         unsigned mask = fw::CommandKeyMask, fw::Object* target = nullptr) {
        fw::Ref<fw::MenuItem> item = current->addItemWithTitle(title, fw::Selector(action), key);
        // Without an explicit target the item goes to this controller. The document actions pass
        // dc, so documentController must not be null: they would otherwise target this object,
        // whose action table does not have them.
        item->setTarget(target ? target : this);
        // The modifier mask is set only together with a key; for an item without a shortcut the
        // mask argument has no effect.
        if (!key.isEmpty())
            item->setKeyEquivalentModifierMask(mask);
        return item;
    };
    const auto separator = [&] { current->addItem(fw::MenuItem::separatorItem()); };
    fw::Object* dc = documentController;

    submenu(QStringLiteral("File"));
    add(QStringLiteral("New"), "newDocument:", QStringLiteral("n"), fw::CommandKeyMask, dc);
    add(QStringLiteral("Open…"), "openDocument:", QStringLiteral("o"), fw::CommandKeyMask, dc);
    separator();
    add(QStringLiteral("Close"), "performClose:", QStringLiteral("w"), fw::CommandKeyMask, dc);
    add(QStringLiteral("Save"), "saveDocument:", QStringLiteral("s"), fw::CommandKeyMask, dc);
    add(QStringLiteral("Save As…"), "saveDocumentAs:", QStringLiteral("s"), fw::CommandKeyMask | fw::ShiftKeyMask, dc);
    separator();
    add(QStringLiteral("Import 3D Model…"), "import3DS:");
    _importLinkMenuItem = add(QStringLiteral("Find 3D Models Online…"), "openWarehouseLink:");
    // Made by hand instead of through separator(), which keeps no reference, so that the line next
    // to the export item can be reached later.
    _exportImageSeparator = fw::MenuItem::separatorItem();
    current->addItem(_exportImageSeparator);
    _exportImageMenuItem = add(QStringLiteral("Export Image…"), "exportImage:", QStringLiteral("e"));
    add(QStringLiteral("Page Setup…"), "pageLayout:", QStringLiteral("p"), fw::CommandKeyMask | fw::ShiftKeyMask);
    add(QStringLiteral("Print…"), "printDocument:", QStringLiteral("p"));
    separator();
    add(QStringLiteral("Quit"), "terminate:", QStringLiteral("q"), fw::CommandKeyMask, dc);

    submenu(QStringLiteral("Edit"));
    // Only the starting title: _titleUndoItem rewrites it at each validation with the name of the
    // action that would be undone.
    add(fw::Bundle::mainBundle().localizedString(QStringLiteral("STR_UNDO_CMD"), QString()), "customUndo:", QStringLiteral("z"));
    add(fw::Bundle::mainBundle().localizedString(QStringLiteral("STR_REDO_CMD"), QString()), "customRedo:",
        QStringLiteral("z"), fw::CommandKeyMask | fw::ShiftKeyMask);
    separator();
    // The plan view answers these along the responder chain.
    const auto chain = [&](const QString& title, const char* action, const QString& key, unsigned mask = fw::CommandKeyMask) {
        // Unlike add, this sets no target, which is what leaves the item to the responder chain.
        // Validation has no case for these names and passes them on to the plan view.
        fw::Ref<fw::MenuItem> item = current->addItemWithTitle(title, fw::Selector(action), key);
        if (!key.isEmpty())
            item->setKeyEquivalentModifierMask(mask);
    };
    chain(QStringLiteral("Cut"), "cut:", QStringLiteral("x"));
    chain(QStringLiteral("Copy"), "copy:", QStringLiteral("c"));
    chain(QStringLiteral("Paste"), "paste:", QStringLiteral("v"));
    chain(QStringLiteral("Duplicate"), "duplicate:", QStringLiteral("d"));
    chain(QStringLiteral("Delete"), "delete:", QString());
    separator();
    chain(QStringLiteral("Select All"), "selectAll:", QStringLiteral("a"));
    chain(QStringLiteral("Select None"), "deselectAll:", QStringLiteral("a"), fw::CommandKeyMask | fw::ShiftKeyMask);
    separator();
    add(QStringLiteral("Preferences…"), "showPreferences:", QStringLiteral(","));

    submenu(QStringLiteral("View"));
    add(QStringLiteral("2D and 3D"), "show2DAnd3D:", QStringLiteral("1"));
    add(QStringLiteral("2D Only"), "show2DOnly:", QStringLiteral("2"));
    add(QStringLiteral("3D Only"), "show3DOnly:", QStringLiteral("3"));
    separator();
    // Remembers the View menu while current points at the nested Plan Style menu. Without the
    // assignment back further down, the zoom and camera items would land inside Plan Style.
    fw::Menu* view = current;
    fw::Ref<fw::Menu> styles = fw::Menu::menuWithTitle(QStringLiteral("Plan Style"));
    fw::Ref<fw::MenuItem> group = add(QStringLiteral("Plan Style"), "perspectiveGroup:");
    view->setSubmenu(styles, group.get());
    current = styles.get();
    // The three style items are kept in members so that _updateMenuStates can move the tick
    // between them.
    _perspectiveStandardMenuItem = add(QStringLiteral("Standard"), "perspectiveStandard:");
    _perspectiveCADMenuItem = add(QStringLiteral("CAD"), "perspectiveCAD:");
    _perspectiveDetailMenuItem = add(QStringLiteral("Detail"), "perspectiveDetail:");
    current = view;
    separator();
    add(QStringLiteral("Zoom In"), "zoomIn:", QStringLiteral("+"));
    add(QStringLiteral("Zoom Out"), "zoomOut:", QStringLiteral("-"));
    add(QStringLiteral("Actual Size"), "zoomDefault:", QStringLiteral("0"));
    separator();
    add(QStringLiteral("Show Library"), "showLibrary:", QStringLiteral("l"), fw::CommandKeyMask | fw::ShiftKeyMask);
    add(QStringLiteral("Show Inspector"), "showInspector:", QStringLiteral("i"), fw::CommandKeyMask | fw::ShiftKeyMask);
    separator();
    add(QStringLiteral("Reset Camera"), "resetCameraPosition:", QString());
    add(QStringLiteral("Fly Around Selection"), "flyAroundSelectedObject:", QString());
    add(QStringLiteral("Focus Selection"), "focusSelectedObject:", QString());
    separator();
    add(QStringLiteral("Customize Toolbar…"), "customizeToolbar:", QString());
    // Function key codes follow one another, so F1 + 10 is F11. The mask of 0 overrides the
    // Command default, which makes it the plain key.
    add(QStringLiteral("Full Screen"), "toggleFullScreen:", QString(QChar(ushort(fw::FunctionKey::F1 + 10))), 0);

    submenu(QStringLiteral("Building"));
    add(QStringLiteral("Floor Properties…"), "showFloorProperties:", QString());
    add(QStringLiteral("Sloped Ceilings and Floor Heights…"), "showSCProperties:", QString());
    add(QStringLiteral("Building Properties…"), "showBuildingProperties:", QString());
    add(QStringLiteral("Background Editor…"), "showBackgroundEditor:", QString());
    add(QStringLiteral("Material Gallery…"), "showMaterialGallery:", QString());
    separator();
    add(QStringLiteral("Merge Selected Objects"), "mergeSelectedObjects:", QString());
    add(QStringLiteral("Split Selected Wall"), "splitSelectedWall:", QString());
    add(QStringLiteral("Flip Selected Objects"), "flipSelectedObjects:", QString());

    submenu(QStringLiteral("Help"));
    add(QStringLiteral("Quick-Start Guide"), "openQuickstartGuide:", QString());
    separator();
    add(QStringLiteral("Check for Updates…"), "checkForUpdate:", QString(), fw::CommandKeyMask, dc);
    add(QStringLiteral("About Domovia"), "showAbout:", QString());
    return _mainMenu;
}

// Searches depth first: an item's own action is compared before its submenu is entered, and the
// first match wins. An item without a submenu passes null to the next call, which ends the
// recursion there.
static fw::MenuItem* findMenuItemForAction(fw::Menu* menu, const QString& action)
{
    if (!menu)
        return nullptr;
    for (const auto& item : menu->itemArray()) {
        if (item->action().name() == action)
            return item.get();
        if (fw::MenuItem* inner = findMenuItemForAction(item->submenu(), action))
            return inner;
    }
    return nullptr;
}

// Null if no item has the action or the menu is not built yet. The item stays owned by the menu,
// so the pointer is good only as long as the menu is.
fw::MenuItem* MenuController::itemForAction(const char* action) const
{
    return findMenuItemForAction(_mainMenu.get(), QLatin1String(action));
}

// ---------------------------------------------------------------------------
// Commands

MyDocument* MenuController::currentDocument() const
{
    // A source that has been set replaces the document controller completely: if it answers null
    // there is no current document, and the controller is not asked as well.
    if (_documentSource)
        return _documentSource();
    MyDocumentController* controller = MyDocumentController::sharedDocumentController();
    return controller ? controller->currentDocument() : nullptr;
}

// Callers still have to test the result; function is the name that the log line shows for the
// command that found no document.
MyDocument* MenuController::_documentOrLog(const char* function) const
{
    MyDocument* document = currentDocument();
    if (!document)
        fw::logf("%s - %@ == NULL", function, "document");
    return document;
}

// The common frame of the commands that work through an accessor: no document means a log line and
// no call of work. The accessor lives only for the duration of work, so work must not keep a
// reference to it.
void MenuController::_withAccessor(const char* function, const std::function<void(MyDocument*, AccessorDoc&)>& work)
{
    MyDocument* document = _documentOrLog(function);
    if (!document)
        return;
    // Keeps the document alive even if the command closes it. It is declared before the accessor
    // so that the accessor is destroyed first, while its document still exists.
    fw::Ref<MyDocument> keep(document);
    AccessorDoc accessor(document, AccessorReason::MenuCommand, true);
    work(document, accessor);
}

// Asked anew for each command instead of being stored, so a command does not hold on to an
// implementation fetched earlier.
static IWindowCommands& windowCommands() { return fw::Seam<IWindowCommands>::get(); }

// Accepts null so that callers can pass the result of _documentOrLog or currentDocument straight
// in and test only the view.
static FloorView* planViewOf(MyDocument* document)
{
    return document ? document->planView() : nullptr;
}

void MenuController::showPreferences()
{
    // No document needed.
    if (MyDocumentController* controller = MyDocumentController::sharedDocumentController())
        controller->openPreferencePanel();
    else
        fw::logf("%s - %@ == NULL", "-[MenuController showPreferences:]", "documentController");
}

// Whether undo is allowed at this moment is decided in validateUserInterfaceItem; here only the
// presence of the document, the facade and its current manager is tested, and a missing one means
// nothing happens.
void MenuController::customUndo()
{
    if (MyDocument* d = _documentOrLog("-[MenuController customUndo:]"))
        if (fw::UndoManager* m = d->undoFacadeObject() ? d->undoFacadeObject()->currentUndoManager() : nullptr)
            m->undo();
}

void MenuController::customRedo()
{
    if (MyDocument* d = _documentOrLog("-[MenuController customRedo:]"))
        if (fw::UndoManager* m = d->undoFacadeObject() ? d->undoFacadeObject()->currentUndoManager() : nullptr)
            m->redo();
}

void MenuController::showInspector()
{
    if (MyDocument* d = _documentOrLog("-[MenuController showInspector:]"))
        if (SwitchController* sc = d->switchController())
            sc->showInspectorContainer(this);
}

void MenuController::showLibrary()
{
    if (MyDocument* d = _documentOrLog("-[MenuController showLibrary:]"))
        if (SwitchController* sc = d->switchController())
            sc->showLibraryContainer(this);
}

void MenuController::resetCameraPosition()
{
    _withAccessor("-[MenuController resetCameraPosition:]", [](MyDocument* d, AccessorDoc& a) { windowCommands().resetCameraPosition(d, a); });
}

void MenuController::flyAroundSelectedObject()
{
    _withAccessor("-[MenuController flyAroundSelectedObject:]", [](MyDocument* d, AccessorDoc& a) { windowCommands().flyAroundSelection(d, a); });
}

void MenuController::focusSelectedObject()
{
    _withAccessor("-[MenuController focusSelectedObject:]", [](MyDocument* d, AccessorDoc& a) { windowCommands().focusSingleSelection(d, a); });
}

// Only stores the index: 0 is Standard, 1 CAD and 2 Detail, as _updateMenuStates reads them. The
// ticks are not touched here but follow from preferenceDidChange.
void MenuController::_setPerspective(int index)
{
    UserDefaultsExt::bcSetInteger(fw::UserDefaults::standardUserDefaults(), index, PerspectiveIndexKey);
}

void MenuController::_setToggle(int state)
{
    MyDocument* d = _documentOrLog("-[MenuController show2DAnd3D:]");
    if (!d)
        return;
    FloorView* plan = planViewOf(d);
    // Repeats the tool test from validation, so a switch that does not come through a validated
    // item is refused too. A missing plan view or tool manager blocks nothing.
    if (plan && plan->toolManager() && plan->toolManager()->blocks2D3DSwitches()) {
        fw::logf("%s - %@", "-[MenuController show2DAnd3D:]", "2d / 3d switches blocked by current tool!");
        return;
    }
    d->guiPrefs()->setToggleState2D3D(state);
}

void MenuController::zoomIn()
{
    if (FloorView* plan = planViewOf(_documentOrLog("-[MenuController zoomIn:]")))
        plan->zoomIn();
}

void MenuController::zoomOut()
{
    if (FloorView* plan = planViewOf(_documentOrLog("-[MenuController zoomOut:]")))
        plan->zoomOut();
}

void MenuController::zoomDefault()
{
    if (FloorView* plan = planViewOf(_documentOrLog("-[MenuController zoomDefault:]")))
        plan->zoomDefault();
}

void MenuController::import3DS()
{
    _withAccessor("-[MenuController import3DS:]", [](MyDocument* d, AccessorDoc&) { windowCommands().showImportOpenPanel(d); });
}

void MenuController::openWarehouseLink()
{
    // A base stored under WarehouseURLKey takes precedence over the built-in one. The path added
    // below starts with a slash, so the stored base needs none at its end.
    QString base = fw::UserDefaults::standardUserDefaults().stringForKey(WarehouseURLKey);
    if (base.isEmpty())
        base = QStringLiteral("https://models.domovia.app");
    const QUrl url(base + QStringLiteral("/3dwarehouse/"));
    // The base can come from the user defaults, so the finished address is checked before it is
    // opened: only https with a host gets through. A base of "models" gives "models/3dwarehouse/",
    // which has no scheme, so it is logged and nothing opens.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        fw::logf("%s - %@ == NULL", "-[MenuController openWarehouseLink:]", "warehouseURL");
        return;
    }
    // The _openURL hook, if set, takes the place of the desktop services. The result is not used
    // here, unlike in openFileWithDefaultApplication.
    _openURL ? _openURL(url) : QDesktopServices::openUrl(url);
}

void MenuController::exportImage()
{
    _withAccessor("-[MenuController exportImage:]", [](MyDocument* d, AccessorDoc&) { windowCommands().showImageExportPanel(d); });
}

void MenuController::printDocument()
{
    _withAccessor("-[MenuController printDocument:]", [](MyDocument* d, AccessorDoc&) { windowCommands().showPrintPanel(d); });
}

void MenuController::pageLayout()
{
    // Runs without an accessor, and therefore also without the Ref that _withAccessor holds on the
    // document during the call.
    if (MyDocument* d = _documentOrLog("-[MenuController pageLayout:]"))
        windowCommands().showPageLayoutPanel(d);
}

void MenuController::showFloorProperties()
{
    _withAccessor("-[MenuController showFloorProperties:]", [](MyDocument* d, AccessorDoc&) { windowCommands().showFloorPropertiesPanel(d); });
}

void MenuController::showSCProperties()
{
    _withAccessor("-[MenuController showSCProperties:]", [](MyDocument* d, AccessorDoc&) { windowCommands().showSCEditorPanel(d); });
}

void MenuController::showBuildingProperties()
{
    _withAccessor("-[MenuController showBuildingProperties:]", [](MyDocument* d, AccessorDoc&) { windowCommands().showBuildingPropertiesPanel(d); });
}

void MenuController::showBackgroundEditor()
{
    _withAccessor("-[MenuController showBackgroundEditor:]", [](MyDocument* d, AccessorDoc&) { windowCommands().showBackgroundEditorPanel(d); });
}

void MenuController::showMaterialGallery()
{
    _withAccessor("-[MenuController showMaterialGallery:]", [](MyDocument* d, AccessorDoc& a) { windowCommands().toggleMaterialGallery(d, a); });
}

// Like _withAccessor, but opened on the selected floor instead of the document. The callers pass
// the result of _documentOrLog, so a missing document is already logged; a missing building or
// floor ends the command silently.
static void withSelectedFloorAccessor(MyDocument* d, const std::function<void(AccessorDoc&)>& work)
{
    Floor* floor = d && d->building() ? d->building()->selectedFloor() : nullptr;
    if (!floor)
        return;
    AccessorFloor accessor(floor, AccessorReason::MenuCommand, true);
    work(accessor);
}

void MenuController::mergeSelectedObjects()
{
    withSelectedFloorAccessor(_documentOrLog("-[MenuController mergeSelectedObjects:]"), [](AccessorDoc& a) { windowCommands().merge(a); });
}

void MenuController::splitSelectedWall()
{
    withSelectedFloorAccessor(_documentOrLog("-[MenuController splitSelectedWall:]"), [](AccessorDoc& a) { windowCommands().split(a); });
}

void MenuController::flipSelectedObjects()
{
    _withAccessor("-[MenuController flipSelectedObjects:]", [](MyDocument* d, AccessorDoc& a) {
        // A document may be without a plan view, and a plan view without a flip manager; the
        // command then does nothing, and validation disables its item on the same two conditions.
        if (FloorView* plan = planViewOf(d); plan && plan->flipManager())
            plan->flipManager()->flip(a);
    });
}

void MenuController::customizeToolbar()
{
    if (MyDocument* d = _documentOrLog("-[MenuController customizeToolbar:]"))
        if (d->mainWindowController())
            d->mainWindowController()->mainWindow()->runToolbarCustomizationPalette(this);
}

void MenuController::toggleFullScreen()
{
    if (MyDocument* d = _documentOrLog("-[MenuController toggleFullScreen:]"))
        if (d->mainWindowController())
            d->mainWindowController()->mainWindow()->toggleFullScreen();
}

void MenuController::showAbout()
{
    fw::Ref<fw::Alert> alert = fw::Alert::alert();
    alert->setMessageText(QStringLiteral("Domovia ") + DomoviaVersionString());
    alert->setInformativeText(QStringLiteral("Plan a home in 2D and look at it in 3D."));
    alert->addButtonWithTitle(fw::Bundle::mainBundle().localizedString(QStringLiteral("STR_OK"), QStringLiteral("OK")));
    alert->runModal();
}

// Looks the file name up in the GUIConfig string table, so a localization can name its own guide,
// and then looks for that file among the bundle's resources. An empty result means that it was not
// found.
QString MenuController::_makeUserGuidePath()
{
    const QString name = fw::Bundle::mainBundle().localizedString(QStringLiteral("UserGuide_Domovia.pdf"), QString(),
                                                                  QStringLiteral("GUIConfig"));
    // The resource lookup wants name and extension apart. completeBaseName cuts at the last dot
    // only, so "Guide.v2.pdf" becomes "Guide.v2" and "pdf".
    const QFileInfo file(name);
    return fw::Bundle::mainBundle().pathForResource(file.completeBaseName(), file.suffix());
}

// True means that the guide was found and handed on, not that an application has opened it: a
// failure to open is reported by openFileWithDefaultApplication itself.
bool MenuController::openQuickstartGuide()
{
    const QString path = _makeUserGuidePath();
    if (path.isEmpty()) {
        _reportUnopenedFile(QStringLiteral("UserGuide_Domovia.pdf"), QStringLiteral("The guide is not among the program's files."));
        return false;
    }
    openFileWithDefaultApplication(path);
    return true;
}

void MenuController::openFileWithDefaultApplication(const QString& path)
{
    // Captures the path by value, so the callback does not depend on the caller's string still
    // existing when it is called.
    const auto failed = [path](const QString& reason) { _reportUnopenedFile(path, reason); };
    // The method is static, so the hook has to come from the shared controller. A hook reports
    // failure by returning false and gives no reason, hence the empty string below.
    MenuController& self = shared();
    if (!self._openURL)
        fw::Workspace::openFile(path, failed);
    else if (!self._openURL(QUrl::fromLocalFile(path)))
        failed(QString());
}

// The log line is written in every case; the alert appears only if there is a document controller
// and it is interactive, so that a run without a user does not stop at a dialog.
void MenuController::_reportUnopenedFile(const QString& path, const QString& reason)
{
    fw::logf("%s - %@ : %@ %@", "+[MenuController openFileWithDefaultApplication:]", "no application could open", path, reason);
    MyDocumentController* controller = MyDocumentController::sharedDocumentController();
    if (!controller || !controller->isInteractive())
        return;
    fw::Ref<fw::Alert> alert = fw::Alert::alert();
    alert->setMessageText(fw::format("“%@” could not be opened.", QFileInfo(path).fileName()));
    // The path and the reason stand in the log: the alert's text does not wrap.
    alert->setInformativeText(QStringLiteral("No application on this computer could open it."));
    alert->addButtonWithTitle(fw::Bundle::mainBundle().localizedString(QStringLiteral("STR_OK"), QStringLiteral("OK")));
    // Over the window the user is in; on its own when that already shows a sheet.
    fw::Window* key = fw::Application::sharedApplication()->keyWindow();
    if (key && key->isVisible() && !key->isSheet() && !key->attachedSheet())
        alert->beginSheetModalForWindow(key, [](int) {});
    else
        alert->runModal();
}

// ---------------------------------------------------------------------------
// Validation

bool MenuController::_isFree(MyDocument* document) const
{
    // A null document counts as not free. Validation relies on this: after _isFree(d) has returned
    // true, d can be dereferenced.
    return document && !document->mainWindowIsBlockedBySheet();
}

// Puts the name of the pending action into the format string, or falls back to the plain title
// when there is no name or no undo manager. The plain branch also clears a name left from an
// earlier action or another document.
void MenuController::_titleUndoItem(fw::MenuItem* item, bool redo, MyDocument* document) const
{
    fw::UndoManager* m = document && document->undoFacadeObject() ? document->undoFacadeObject()->currentUndoManager() : nullptr;
    const QString name = m ? (redo ? m->redoActionName() : m->undoActionName()) : QString();
    const fw::Bundle& bundle = fw::Bundle::mainBundle();
    if (!name.isEmpty())
        item->setTitle(fw::format(bundle.localizedString(QLatin1String(redo ? "STR_REDO_CMD_FORMAT" : "STR_UNDO_CMD_FORMAT"), QString()), name));
    else
        item->setTitle(bundle.localizedString(QLatin1String(redo ? "STR_REDO_CMD" : "STR_UNDO_CMD"), QString()));
}

// Answers whether an item is enabled, by its action name. The tests run from general to
// particular: the field editor block, the actions that need no document, then one case for each
// action or group, and at the end the plan view's own validation. Since the first matching case
// returns, a name has to stand in one group only.
bool MenuController::validateUserInterfaceItem(fw::Object* object)
{
    auto* item = dynamic_cast<fw::UserInterfaceItem*>(object);
    if (!item)
        return false;
    // Stands before the list of actions that need no document, so while a field editor blocks,
    // those are refused as well, each with a beep.
    if (_fieldEditorBlocks) {
        _beep ? _beep() : fw::Application::beep();
        return false;
    }
    const QString action = item->action().name();
    const auto is = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (action == QLatin1String(n))
                return true;
        return false;
    };
    // Answered before the document is looked up, so these stay enabled when no document is open.
    if (is({"showPreferences:", "perspectiveGroup:", "perspectiveStandard:", "perspectiveCAD:", "perspectiveDetail:",
            "openQuickstartGuide:", "openWarehouseLink:", "showAbout:"}))
        return true;
    MyDocument* d = currentDocument();
    FloorView* plan = planViewOf(d);
    // Builds the accessor directly on d, which must not be null. The callers therefore test plan
    // or _isFree(d) first: a plan view exists only with a document, and && keeps the accessor from
    // being opened otherwise.
    const auto withReadAccessor = [&](const std::function<bool(AccessorDoc&)>& question) {
        AccessorDoc accessor(d, AccessorReason::AdHocRead, false);
        return question(accessor);
    };
    if (is({"duplicateSelection:"}))
        return plan && withReadAccessor([&](AccessorDoc& a) { return plan->canDuplicate(a); });
    if (is({"zoomIn:"}))
        return plan && withReadAccessor([&](AccessorDoc& a) { return plan->canZoomIn(a); });
    if (is({"zoomOut:"}))
        return plan && withReadAccessor([&](AccessorDoc& a) { return plan->canZoomOut(a); });
    if (is({"zoomDefault:"}))
        return plan != nullptr;
    if (is({"showLibrary:", "showInspector:"}))
        // Only layout 1 has the combined pane; an unknown index shows layout 0.
        return _isFree(d) && fw::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("guiLayoutIndex_new")) == 1;
    // In navigation mode 2 the three camera commands are off: this one here, and the fly and focus
    // commands in the next case.
    if (is({"resetCameraPosition:"}))
        return _isFree(d) && d->navMode() != 2;
    if (is({"flyAroundSelectedObject:", "focusSelectedObject:"})) {
        if (!_isFree(d) || d->navMode() == 2)
            return false;
        return withReadAccessor([&](AccessorDoc& a) {
            // A missing selection counts as an empty one, and either disables the item.
            const qint64 n = a.newSelection ? a.newSelection->count() : 0;
            if (n == 0)
                return false;
            fw::Object* camera = windowCommands().cameraRep(a);
            // The camera alone is no target for its own movement. One selected wall enables the
            // item, the camera as the only selection disables it, and the camera together with a
            // second object (n = 2) enables it again.
            return !(n == 1 && camera && a.newSelection->objectAtIndex(0).toObject() == camera);
        });
    }
    using Panel = IWindowCommands::Panel;
    // Ties each action to the panel it opens. hasPanel lets the item be disabled when the current
    // IWindowCommands has no such panel, so the user does not choose a command that would only be
    // logged.
    static const std::pair<const char*, Panel> panels[] = {
        {"import3DS:", Panel::Import}, {"exportImage:", Panel::ImageExport}, {"printDocument:", Panel::Print},
        {"pageLayout:", Panel::PageLayout}, {"showFloorProperties:", Panel::FloorProperties},
        {"showSCProperties:", Panel::SlopedCeilings}, {"showBuildingProperties:", Panel::BuildingProperties},
        {"showBackgroundEditor:", Panel::BackgroundEditor}, {"showMaterialGallery:", Panel::MaterialGallery}};
    for (const auto& [name, panel] : panels)
        if (action == QLatin1String(name))
            return _isFree(d) && windowCommands().hasPanel(panel);
    if (is({"customizeToolbar:", "toggleFullScreen:"}))
        return _isFree(d);
    if (is({"mergeSelectedObjects:"}))
        return _isFree(d) && withReadAccessor([&](AccessorDoc& a) { return windowCommands().canMerge(a); });
    if (is({"splitSelectedWall:"}))
        return _isFree(d) && withReadAccessor([&](AccessorDoc& a) { return windowCommands().canSplit(a); });
    if (is({"flipSelectedObjects:"}))
        return _isFree(d) && plan && plan->flipManager() &&
               withReadAccessor([&](AccessorDoc& a) { return plan->flipManager()->canFlip(a); });
    // Undo and redo share one case: redo picks the title, the manager's question and nothing else.
    if (is({"customUndo:", "customRedo:"})) {
        const bool redo = action == QLatin1String("customRedo:");
        // The title is renewed before the tests below, so it is right even when the item ends up
        // disabled. Items that are not menu items, such as toolbar buttons, keep their own label.
        if (auto* menuItem = dynamic_cast<fw::MenuItem*>(object))
            _titleUndoItem(menuItem, redo, d);
        fw::UndoManager* m = d && d->undoFacadeObject() ? d->undoFacadeObject()->currentUndoManager() : nullptr;
        const bool can = m && (redo ? m->canRedo() : m->canUndo());
        const bool toolBlocks = plan && plan->toolManager() && plan->toolManager()->blocksUndo();
        // Goes by the window's own mainWindowIsAllowingUndo and not by _isFree, so a blocking
        // sheet does not decide the answer in this case.
        return d && can && !toolBlocks && d->mainWindowIsAllowingUndo();
    }
    if (is({"show2DAnd3D:", "show2DOnly:", "show3DOnly:"})) {
        // The same tool test as in _setToggle. The frozen resize flag of the plan view is an
        // additional condition that is tested only here; without a plan view neither of them
        // blocks.
        const bool toolBlocks = plan && plan->toolManager() && plan->toolManager()->blocks2D3DSwitches();
        return _isFree(d) && !toolBlocks && !(plan && plan->freezeResizeFlagHasRestraints());
    }
    // The document's own validation: the plan view answers the actions it takes.
    return plan && plan->validateUserInterfaceItem(object);
}

// The argument only says which preference changed; the new index is read from the user defaults.
void MenuController::preferenceDidChange(PerspectiveIndexPreference) { _updateMenuStates(); }

// Ticks the one style that matches the stored index and clears the others, so an index of 1 gives
// off, on, off. An index outside 0 to 2 leaves all three clear. Items that buildMainMenu has not
// created yet are skipped, which allows a call before the menu exists.
void MenuController::_updateMenuStates()
{
    const qint64 index = fw::UserDefaults::standardUserDefaults().integerForKey(PerspectiveIndexKey);
    if (_perspectiveStandardMenuItem)
        _perspectiveStandardMenuItem->setState(index == 0 ? 1 : 0);
    if (_perspectiveCADMenuItem)
        _perspectiveCADMenuItem->setState(index == 1 ? 1 : 0);
    if (_perspectiveDetailMenuItem)
        _perspectiveDetailMenuItem->setState(index == 2 ? 1 : 0);
}
