/*
 * Builds a document window's toolbar from a fixed list of handlers, one per item, and routes
 * clicks and menu choices back to them. The controller makes and initialises the handlers first,
 * passes them the document's load, and then asks them for items to fill the bar. State is not
 * pushed between handlers: choices are written to the document, its GUI preferences or the user
 * defaults, and bindings, observers and preference listeners bring the controls up to date. What a
 * handler registers on load it takes back on close, so the two calls must come in pairs.
 */
#include "Classes/Application/ToolbarController.h"

#include "Classes/Application/GLPrint.h"
#include "Classes/Application/GUIPrefs.h"
#include "Classes/Application/ImageExport.h"
#include "Classes/Application/MainWindowController.h"
#include "Classes/Application/MenuController.h"
#include "Classes/Application/MyDocumentController.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Application/PrintController.h"
#include "Classes/Application/ToolbarFloorDeleteSheet.h"
#include "Classes/Application/PrintResolution.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorSortOrder.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/UndoFloorCommands.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Graphics/Image.h"
#include "Platform/UI/Alert.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/MenuItem.h"
#include "Platform/UI/PopUpButton.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/Window.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

namespace {
fw::UserDefaults& tbDefaults() { return fw::UserDefaults::standardUserDefaults(); }
IWindowCommands& tbWindowCommands() { return fw::Seam<IWindowCommands>::get(); }
const QString kPerspectiveIndex = PerspectiveIndexPreference::key();

// Controls of the toolbar: textured rounded, 25 points high.
template <class T> void toolbarControlLook(T* control, double width)
{
    // This frame replaces the one given at creation, so the width that counts is the one passed
    // here: the zoom pop-up is created 90 by 10 and ends up 72 by 25.
    control->setFrame(fw::Rect(0, 0, width, 25));
}

// A null action gives an item with an empty selector, used for the face of the share pull-down.
// The target is set on the item directly, so the choice goes to the given handler.
fw::Ref<fw::MenuItem> tbMenuItem(const QString& title, const char* action, fw::Object* target)
{
    auto item = fw::MenuItem::itemWithTitle(title, action ? fw::Selector(action) : fw::Selector(), QString());
    item->setTarget(target);
    return item;
}

// Registers a member function under a selector name, so that menu items and buttons can reach it
// by that name. The wrapper casts the receiver to H without a check, so a method may be registered
// only on the class H itself or on one derived from it. The strings must match those given to the
// menu items and buttons exactly, colon included.
template <class H> void tbAction(fw::Class& c, const char* name, void (H::*m)(fw::Object*))
{
    // A call without arguments reaches the method with a null sender, so handlers that use the
    // sender have to test it first.
    c.addMethod(name, [m](fw::Object* o, const fw::Arguments& a) {
        (static_cast<H*>(o)->*m)(a.empty() ? nullptr : a[0].toObject());
        return fw::Value();
    });
}

void setupPerspectiveHandler(fw::Class& c)
{
    tbAction(c, "selectPerspective:", &TBIHandler_Perspective::selectPerspective);
    tbAction(c, "editBlueprints:", &TBIHandler_Perspective::editBlueprints);
    tbAction(c, "showOptions:", &TBIHandler_Perspective::showOptions);
}

void setupFloorsHandler(fw::Class& c)
{
    tbAction(c, "doSelectFloor:", &TBIHandler_Floors::doSelectFloor);
    tbAction(c, "doEditFloor:", &TBIHandler_Floors::doEditFloor);
    tbAction(c, "doDuplicateCurrentFloor:", &TBIHandler_Floors::doDuplicateCurrentFloor);
    tbAction(c, "doDeleteFloor:", &TBIHandler_Floors::doDeleteFloor);
    tbAction(c, "doShowOptions:", &TBIHandler_Floors::doShowOptions);
}

void setupSCHandler(fw::Class& c) { tbAction(c, "doShowSCEditorPanel:", &TBIHandler_SC::doShowSCEditorPanel); }
void setupOptionsHandler(fw::Class& c)
{
    tbAction(c, "doShowBuildingPropertiesPanel:", &TBIHandler_Options::doShowBuildingPropertiesPanel);
}
// The selector carries an underscore that the C++ method lacks. It is registered once on the tool
// base class; the single tools register nothing of their own.
void setupToolHandler(fw::Class& c) { tbAction(c, "_selectTool:", &TBIHandler_ToolBase::selectTool); }
void setupShareHandler(fw::Class& c)
{
    tbAction(c, "doPrint:", &ShareHandler::doPrint);
    tbAction(c, "doExport:", &ShareHandler::doExport);
    // Registered by hand because sharePicture takes a menu item, not a plain object as tbAction
    // expects. A sender that is missing is passed on as null, and sharePicture returns at once on
    // that.
    c.addMethod("sharePicture:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<ShareHandler*>(o)->sharePicture(a.empty() ? nullptr : a[0].as<fw::MenuItem>());
        return fw::Value();
    });
}
}  // namespace

// Each class is registered with its superclass, and those with a setup function also get their
// selectors from it. A new action needs its line in the setup function as well as the C++ method,
// or the selector in the menu finds nothing to call.
FW_DEFINE_CLASS(TBIHandlerBase, fw::Responder, fw::NotArchivable)
FW_DEFINE_CLASS(TBIHandler_Toggle, TBIHandlerBase, fw::NotArchivable)
FW_DEFINE_CLASS(TBIHandler_Zoom, TBIHandlerBase, fw::NotArchivable)
FW_DEFINE_CLASS_WITH(TBIHandler_Perspective, TBIHandlerBase, fw::NotArchivable, setupPerspectiveHandler)
FW_DEFINE_CLASS_WITH(TBIHandler_Floors, TBIHandlerBase, fw::NotArchivable, setupFloorsHandler)
FW_DEFINE_CLASS_WITH(TBIHandler_SC, TBIHandlerBase, fw::NotArchivable, setupSCHandler)
FW_DEFINE_CLASS_WITH(TBIHandler_Options, TBIHandlerBase, fw::NotArchivable, setupOptionsHandler)
FW_DEFINE_CLASS_WITH(ShareHandler, fw::Responder, fw::NotArchivable, setupShareHandler)
FW_DEFINE_CLASS(TBIHandler_Share, TBIHandlerBase, fw::NotArchivable)
FW_DEFINE_CLASS_WITH(TBIHandler_ToolBase, TBIHandlerBase, fw::NotArchivable, setupToolHandler)
FW_DEFINE_CLASS(TBIHandler_DragTool, TBIHandler_ToolBase, fw::NotArchivable)
FW_DEFINE_CLASS(TBIHandler_WallTool, TBIHandler_ToolBase, fw::NotArchivable)
FW_DEFINE_CLASS(TBIHandler_VirtualWallTool, TBIHandler_ToolBase, fw::NotArchivable)
FW_DEFINE_CLASS(TBIHandler_DoorTool, TBIHandler_ToolBase, fw::NotArchivable)
FW_DEFINE_CLASS(TBIHandler_WindowTool, TBIHandler_ToolBase, fw::NotArchivable)
FW_DEFINE_CLASS(TBIHandler_StairTool, TBIHandler_ToolBase, fw::NotArchivable)
FW_DEFINE_CLASS(ToolbarController, fw::Object, fw::NotArchivable)

// --- the common item ------------------------------------------------------------------------

QString TBIHandlerBase::itemIdentifier() const { return fw::localizedText(identifierKey()); }

// The default item has no view of its own. Handlers that show a control hand it to the common
// setup instead.
fw::Ref<fw::ToolbarItem> TBIHandlerBase::makeItem() { return _commonItem(nullptr); }

fw::Ref<fw::ToolbarItem> TBIHandlerBase::_commonItem(const fw::Ref<fw::View>& view)
{
    auto item = fw::ToolbarItem::itemWithItemIdentifier(itemIdentifier());
    _setUpCommonItem(item.get(), view);
    return item;
}

// The identifier is itself the localized title, so it serves as label and palette label too. It
// therefore changes with the user's language and is no stable key to store. The tool handlers
// differ: they use toolName as identifier and take their label from a separate key.
void TBIHandlerBase::_setUpCommonItem(fw::ToolbarItem* item, const fw::Ref<fw::View>& view)
{
    item->setLabel(item->itemIdentifier());
    item->setPaletteLabel(item->itemIdentifier());
    // An empty help key means no tool tip. The key is dereferenced here, so helpKey must return a
    // string, if only an empty one, and not null.
    if (*helpKey())
        item->setToolTip(fw::localizedText(helpKey()));
    if (view)
        item->setView(view);
}

fw::Ref<fw::MenuItem> TBIHandlerBase::_overflowItem(const QString& label, const char* action)
{
    return tbMenuItem(fw::format(fw::localizedText("STR_EDIT_OVERFLOW_FORMAT"), label), action, this);
}

// --- 2D/3D switch ---------------------------------------------------------------------------

void TBIHandler_Toggle::initWithDocument(MyDocument* document)
{
    TBIHandlerBase::initWithDocument(document);
    _segmentedControl = fw::View::create<fw::SegmentedControl>(fw::Rect(0, 0, 130, 10));
    _segmentedControl->setSegmentCount(3);
    const char* images[] = {"Toggle_2D_3D", "Toggle_2D", "Toggle_3D"};
    const char* tips[] = {"STR_TOGGLE_TB_2D_3D_HELP", "STR_TOGGLE_TB_2D_HELP", "STR_TOGGLE_TB_3D_HELP"};
    // The position in these arrays is also the value bound to the document's toggle state: segment
    // 0 is 2D and 3D together, 1 is 2D, 2 is 3D. Images, tool tips and the titles in makeItem must
    // keep the same order. A missing image is logged and the segment stays, so the numbering does
    // not shift.
    for (int i = 0; i < 3; ++i) {
        if (fw::Ref<fw::Image> image = fw::Image::imageNamed(QLatin1String(images[i])))
            _segmentedControl->setImage(image->qimage(), i);
        else
            fw::logf("%s - %@ : %@", "-[TBIHandler_Toggle init]", "no image named", QLatin1String(images[i]));
        // Three segments of 40 points take 120 of the control's 130. The empty labels leave the
        // picture alone to tell the segments apart.
        _segmentedControl->setWidth(40, i);
        _segmentedControl->setLabel(QString(), i);
        _segmentedControl->setToolTip(fw::localizedText(tips[i]), i);
    }
    toolbarControlLook(_segmentedControl.get(), 130);
}

void TBIHandler_Toggle::documentDidLoad(MyDocument* document)
{
    TBIHandlerBase::documentDidLoad(document);
    if (document)
        _segmentedControl->bind("selectedIndex", document, GUIPrefs::keyPathForToggleState2D3D());
}

// Undoes the binding made on load, so the control no longer follows a document that is going away.
void TBIHandler_Toggle::documentWillClose() { _segmentedControl->unbind("selectedIndex"); }

fw::Ref<fw::ToolbarItem> TBIHandler_Toggle::makeItem()
{
    // A group: the bar shows the control, the overflow menu its three choices.
    auto group = fw::ToolbarItemGroup::groupWithItemIdentifier(itemIdentifier());
    // The control belongs to the handler and is created once in initWithDocument; a further call
    // to makeItem makes a new group around the same control.
    _setUpCommonItem(group.get(), _segmentedControl);
    std::vector<fw::Ref<fw::ToolbarItem>> choices;
    // These follow the segment order, so that the first choice in the overflow menu stands for
    // segment 0, and so on.
    for (const char* key : {"STR_TOGGLE_TB_2D_3D", "STR_TOGGLE_TB_2D", "STR_TOGGLE_TB_3D"}) {
        choices.push_back(fw::ToolbarItem::itemWithItemIdentifier(fw::localizedText(key)));
        choices.back()->setLabel(fw::localizedText(key));
    }
    group->setSubitems(choices);
    return group;
}

// --- zoom -----------------------------------------------------------------------------------


void TBIHandlerBase::_stopTimersWhenMenuOpens(fw::PopUpButton* popUp)
{
    // The pop-up keeps this closure and the handler keeps the pop-up. A strong reference would
    // close the circle and neither would be freed, so the closure holds a weak one and looks the
    // handler up each time the menu opens.
    fw::WeakRef<TBIHandlerBase> weak(this);
    popUp->setMenuWillOpenHandler([weak] {
        const fw::Ref<TBIHandlerBase> self = weak.lock();
        MyDocument* d = self ? self->_document : nullptr;
        // The document, its window controller and the floor view are tested in turn, since the
        // menu may open while one of them is absent; then nothing is stopped.
        if (FloorView* plan = d && d->mainWindowController() ? d->mainWindowController()->floorView() : nullptr)
            plan->stopRunningTimers();
    });
}

void TBIHandler_Zoom::initWithDocument(MyDocument* document)
{
    TBIHandlerBase::initWithDocument(document);
    _popUpButton = fw::PopUpButton::popUpButton(fw::Rect(0, 0, 90, 10));
    // The pop-up is bound by index to the document's zoomIndex on load, so the titles must stay in
    // the order of zoomNames. Without a document the list stays empty.
    if (document)
        _popUpButton->addItemsWithTitles(document->zoomNames());
    toolbarControlLook(_popUpButton.get(), 72);
    _stopTimersWhenMenuOpens(_popUpButton.get());
}

void TBIHandler_Zoom::documentDidLoad(MyDocument* document)
{
    TBIHandlerBase::documentDidLoad(document);
    if (document)
        _popUpButton->bind("selectedIndex", document, QStringLiteral("properties.zoomIndex"));
}

void TBIHandler_Zoom::documentWillClose() { _popUpButton->unbind("selectedIndex"); }

// --- plan style -----------------------------------------------------------------------------

void TBIHandler_Perspective::initWithDocument(MyDocument* document)
{
    TBIHandlerBase::initWithDocument(document);
    _popUpButton = fw::PopUpButton::popUpButton(fw::Rect(0, 0, 90, 10));
    auto menu = fw::Menu::menuWithTitle(QString());
    const char* styles[] = {"STR_PERSPECTIVE_STANDARD", "STR_PERSPECTIVE_CAD", "STR_PERSPECTIVE_DETAILS"};
    // The three styles come first in the menu, so position, tag and stored preference value are
    // the same number, 0 to 2. _reselect relies on this when it uses the preference as a menu
    // position. Further commands belong below the separator, and a fourth style needs the range
    // there widened too.
    for (int i = 0; i < 3; ++i) {
        auto item = tbMenuItem(fw::localizedText(styles[i]), "selectPerspective:", this);
        item->setTag(i);
        menu->addItem(item);
    }
    menu->addItem(fw::MenuItem::separatorItem());
    menu->addItem(tbMenuItem(fw::localizedText("STR_TB_ACTION_EDIT_BLUEPRINTS"), "editBlueprints:", this));
    menu->addItem(fw::MenuItem::separatorItem());
    menu->addItem(tbMenuItem(fw::localizedText("STR_TB_ACTION_OPTIONS"), "showOptions:", this));
    _popUpButton->setMenu(menu);
    // The menu has to be in place before this call, which selects one of its items.
    _reselect();
    toolbarControlLook(_popUpButton.get(), 90);
    _stopTimersWhenMenuOpens(_popUpButton.get());
}

// Puts the pop-up back on the style held in the user defaults. A stored value outside 0 to 2 falls
// back to the first style: 1 selects the second item, while 7 or -1 selects item 0.
void TBIHandler_Perspective::_reselect()
{
    const qint64 index = tbDefaults().integerForKey(kPerspectiveIndex);
    _popUpButton->selectItemAtIndex(index >= 0 && index <= 2 ? index : 0);
}

void TBIHandler_Perspective::documentDidLoad(MyDocument* document)
{
    TBIHandlerBase::documentDidLoad(document);
    // The flag keeps a repeated load from registering the listener a second time. The selection is
    // refreshed on each load all the same.
    if (!_observing) {
        Preferences::addListener<PerspectiveIndexPreference>(this);
        _observing = true;
    }
    _reselect();
}

void TBIHandler_Perspective::documentWillClose()
{
    if (_observing)
        Preferences::removeListener<PerspectiveIndexPreference>(this);
    _observing = false;
}

void TBIHandler_Perspective::preferenceDidChange(PerspectiveIndexPreference) { _reselect(); }

// Only stores the tag as the new preference. The pop-up and the handler's state are not touched
// here: preferenceDidChange answers the changed value and reselects.
void TBIHandler_Perspective::selectPerspective(fw::Object* sender)
{
    if (auto* item = dynamic_cast<fw::MenuItem*>(sender))
        tbDefaults().setInteger(item->tag(), kPerspectiveIndex);
}

bool TBIHandler_Perspective::validateUserInterfaceItem(fw::Object* item)
{
    auto* menuItem = dynamic_cast<fw::MenuItem*>(item);
    // The blueprint command is available only if the window commands offer a background editor
    // panel. Other items, and objects that are not menu items, are valid.
    if (menuItem && menuItem->action() == fw::Selector("editBlueprints:"))
        return tbWindowCommands().hasPanel(IWindowCommands::Panel::BackgroundEditor);
    return true;
}

void TBIHandler_Perspective::editBlueprints(fw::Object*)
{
    // Choosing a command makes it the pop-up's current item, so the style is selected again before
    // the panel opens. Without this the button would show the command's title in place of the
    // style.
    _reselect();
    if (_document)
        tbWindowCommands().showBackgroundEditorPanel(_document);
}

void TBIHandler_Perspective::showOptions(fw::Object*)
{
    _reselect();
    if (MyDocumentController* controller = MyDocumentController::sharedDocumentController())
        controller->openPreferencePanelShowingPerspectivePrefs();
}

// --- floors ---------------------------------------------------------------------------------

void TBIHandler_Floors::initWithDocument(MyDocument* document)
{
    TBIHandlerBase::initWithDocument(document);
    _popUpButton = fw::PopUpButton::popUpButton(fw::Rect(0, 0, 160, 10));
    toolbarControlLook(_popUpButton.get(), 128);
    _stopTimersWhenMenuOpens(_popUpButton.get());
}

void TBIHandler_Floors::documentDidLoad(MyDocument* document)
{
    TBIHandlerBase::documentDidLoad(document);
    // The menu is built before the selection, which is found by searching the menu's items. Both
    // run ahead of the building check, so that a repeated load refreshes them even when the
    // observers are already in place.
    rebuildMenu();
    updateSelection();
    Building* building = document ? document->building() : nullptr;
    if (!building) {
        fw::logf("%s - %@ == NULL", "-[TBIHandler_Floors documentDidLoad:]", "building");
        return;
    }
    // A building is observed once. Registering again on a second load would deliver each change
    // twice, while documentWillClose removes each observer once.
    if (_observedBuilding)
        return;
    _observedBuilding = building;
    // The same three keys are removed in documentWillClose, and observeValueForKeyPath has a
    // branch for each. A key added here has to be added in both places.
    for (const char* key : {"_floors", "_selectedFloor", "_floorNamesForFloorsControl"})
        building->addObserver(this, QLatin1String(key), 0);
    Preferences::addListener<UnderlyingFloorPreferences>(this);
    Preferences::addListener<StoreyListPreference>(this);
}

// Works on the building remembered at load, not on the document's present one, so the observers
// come off the object they were put on. When nothing was observed it returns at once, which also
// makes a second close harmless.
void TBIHandler_Floors::documentWillClose()
{
    if (!_observedBuilding)
        return;
    for (const char* key : {"_floors", "_selectedFloor", "_floorNamesForFloorsControl"})
        _observedBuilding->removeObserver(this, QLatin1String(key));
    Preferences::removeListener<UnderlyingFloorPreferences>(this);
    Preferences::removeListener<StoreyListPreference>(this);
    _observedBuilding = nullptr;
}

// Makes a new menu each time and swaps it in whole, with floors on top and commands below. Without
// a building the menu holds just the commands. Callers that need the current floor shown call
// updateSelection afterwards.
void TBIHandler_Floors::rebuildMenu()
{
    if (!_document) {
        fw::logf("%s - %@ == NULL", "-[TBIHandler_Floors _rebuildMenu]", "_document");
        return;
    }
    auto menu = fw::Menu::menuWithTitle(QString());
    if (Building* building = _document->building()) {
        fw::Array* floors = building->floors();
        // Runs from the last floor to the first, so floors A, B, C appear as C, B, A. The index is
        // signed on purpose: with no floors it starts at -1 and the loop ends at once, where an
        // unsigned count minus one would wrap to a huge number.
        for (qint64 i = qint64(floors->count()) - 1; i >= 0; --i)
            if (auto* floor = floors->objectAtIndex(i).as<Floor>()) {
                auto item = tbMenuItem(floor->levelDescriptionAndName(), "doSelectFloor:", this);
                // The item carries the floor's unique string, not its position. Selecting and
                // matching therefore do not depend on the reversed order of the menu or on two
                // floors having the same name.
                item->setRepresentedObject(fw::Value(floor->unique()));
                menu->addItem(item);
            }
    }
    menu->addItem(fw::MenuItem::separatorItem());
    menu->addItem(tbMenuItem(fw::localizedText("STR_TB_ACTION_DUPLICATE_CURRENT_FLOOR"), "doDuplicateCurrentFloor:", this));
    menu->addItem(tbMenuItem(fw::localizedText("STR_TB_ACTION_DELETE_FLOOR"), "doDeleteFloor:", this));
    menu->addItem(fw::MenuItem::separatorItem());
    menu->addItem(tbMenuItem(fw::localizedText("STR_TB_ACTION_EDIT_FLOOR"), "doEditFloor:", this));
    menu->addItem(fw::MenuItem::separatorItem());
    menu->addItem(tbMenuItem(fw::localizedText("STR_TB_ACTION_OPTIONS"), "doShowOptions:", this));
    _popUpButton->setMenu(menu);
}

// Finds the menu item of the selected floor by its unique string and selects it. The search looks
// only at items with the floor action, since separators and commands carry no floor. If none
// matches, the state is logged and the pop-up is left as it was.
void TBIHandler_Floors::updateSelection()
{
    static const char* const function = "-[TBIHandler_Floors _updateSelection]";
    Building* building = _document ? _document->building() : nullptr;
    const QString unique = building && building->selectedFloor() ? building->selectedFloor()->unique() : QString();
    qint64 found = -1;
    fw::Menu* menu = _popUpButton->menu();
    for (qint64 i = 0; i < menu->numberOfItems(); ++i) {
        fw::MenuItem* item = menu->itemAtIndex(i);
        if (item->action() == fw::Selector("doSelectFloor:") && item->representedObject().toString() == unique)
            found = i;
    }
    if (found < 0) {
        fw::logf("%s - %@", function, "currentFloorIndex == NSNotFound");
        fw::logf("%s - %@ : %i", function, "itemCount", menu->numberOfItems());
        fw::logf("%s - %@ : %@", function, "currentFloorUnique", unique);
        return;
    }
    _popUpButton->selectItemAtIndex(found);
}

void TBIHandler_Floors::observeValueForKeyPath(const QString& k, fw::Object*, const fw::Dictionary&, void*)
{
    if (k == QLatin1String("_floors")) {
        rebuildMenu();
    } else if (k == QLatin1String("_selectedFloor")) {
        updateSelection();
    } else if (k == QLatin1String("_floorNamesForFloorsControl")) {
        rebuildMenu();
        updateSelection();
    }
}

void TBIHandler_Floors::preferenceDidChange(UnderlyingFloorPreferences) { updateSelection(); }

void TBIHandler_Floors::preferenceDidChange(StoreyListPreference)
{
    rebuildMenu();
    updateSelection();
}

// Ends each menu action that found what it needed. Choosing a command has made it the pop-up's
// current item, so the menu is rebuilt and the selected floor is shown again.
void TBIHandler_Floors::_finish()
{
    Building* building = _document ? _document->building() : nullptr;
    if (!building) {
        fw::logf("%s - %@ == NULL", "-[TBIHandler_Floors _finish]", "building");
        return;
    }
    rebuildMenu();
    updateSelection();
}

void TBIHandler_Floors::doSelectFloor(fw::Object* sender)
{
    auto* item = dynamic_cast<fw::MenuItem*>(sender);
    Building* building = _document ? _document->building() : nullptr;
    if (item && building) {
        // The accessor lives for this block alone and is gone before _finish reads the selected
        // floor.
        AccessorDoc accessor(_document, AccessorReason::EditCommand, true);
        building->selectFloorWithUnique(item->representedObject().toString());
    }
    // Runs even if the sender was no menu item, so that the pop-up returns to the floor that is
    // really selected.
    _finish();
}

void TBIHandler_Floors::doEditFloor(fw::Object*)
{
    if (_document)
        tbWindowCommands().showFloorPropertiesPanel(_document);
    _finish();
}

void TBIHandler_Floors::doDuplicateCurrentFloor(fw::Object*)
{
    Building* building = _document ? _document->building() : nullptr;
    if (!building) {
        fw::logf("%s - %@ == NULL", "-[TBIHandler_Floors doDuplicateCurrentFloor:]", "building");
        return;
    }
    // Taken before anything changes, so the later steps go on referring to the floor that was
    // selected at the start. It may be null; then the new floor is created with an empty template
    // string and no items are copied.
    Floor* templateFloor = building->selectedFloor();
    {
        // Each stage below has its own accessor in its own block, so one is destroyed before the
        // next is made. Keep the order: clear the selection, create the floor, copy the items into
        // it, then announce the changed stack.
        AccessorDoc accessor(_document, AccessorReason::Miscellaneous, true);
        accessor.ClearSelection();
    }
    Floor* newFloor = nullptr;
    {
        AccessorDoc accessor(_document, AccessorReason::Miscellaneous, true);
        // The reference keeps the sort order alive while createFloorAndSetupUndo works with the
        // bare pointer.
        const fw::Ref<FloorSortOrder_Add> order =
            FloorSortOrderFactory::order(*building->currentFloorSortOrder(), templateFloor ? templateFloor->unique() : QString());
        newFloor = building->createFloorAndSetupUndo(accessor, order.get(), false, true);
        // The floor is told of the load by hand, because it is created after the document's own
        // load. This comes before the template's items are copied into it.
        if (newFloor)
            newFloor->documentDidLoad();
    }
    if (newFloor && templateFloor) {
        AccessorDoc accessor(_document, AccessorReason::Miscellaneous, true);
        newFloor->copyItemsFromTemplateFloor(templateFloor, accessor);
    }
    {
        AccessorDoc accessor(_document, AccessorReason::Miscellaneous, true);
        FloorStackDidChange(accessor, true);
    }
    _finish();
}

void TBIHandler_Floors::doDeleteFloor(fw::Object*)
{
    Building* building = _document ? _document->building() : nullptr;
    if (!building) {
        fw::logf("%s - %@ == NULL", "-[TBIHandler_Floors doDeleteFloor:]", "building");
        return;
    }
    // The floor goes only when the user says so.
    FPDeleteSheetController::askDeleteFloor(building->selectedFloor(), building, _document);
    _finish();
}

void TBIHandler_Floors::doShowOptions(fw::Object*)
{
    if (MyDocumentController* controller = MyDocumentController::sharedDocumentController())
        controller->openPreferencePanelShowingFloorPrefs();
    _finish();
}

bool TBIHandler_Floors::validateUserInterfaceItem(fw::Object* item)
{
    auto* menuItem = dynamic_cast<fw::MenuItem*>(item);
    if (menuItem && menuItem->action() == fw::Selector("doDeleteFloor:")) {
        Building* building = _document ? _document->building() : nullptr;
        // A building keeps at least one floor: with a count of 1 the delete command is disabled,
        // with 2 it is enabled. Without a building it is disabled as well.
        return building && building->floors()->count() > 1;
    }
    if (menuItem && menuItem->action() == fw::Selector("doEditFloor:"))
        return tbWindowCommands().hasPanel(IWindowCommands::Panel::FloorProperties);
    return true;
}

fw::Ref<fw::MenuItem> TBIHandler_Floors::makeMenuFormRepresentation()
{
    return _overflowItem(itemIdentifier(), "doEditFloor:");
}

// --- sloped ceilings and building options ---------------------------------------------------

namespace {
// A button whose panel the window commands do not offer stays disabled.
fw::Ref<fw::ToolbarItem> buttonItem(TBIHandlerBase* handler, const char* image, const char* action, IWindowCommands::Panel panel)
{
    auto button = fw::Button::buttonWithTitle(QString(), fw::Rect(0, 0, 70, 10));
    // Decided once, when the item is made; the validate methods ask the same question again for
    // the overflow menu's entry.
    button->setEnabled(tbWindowCommands().hasPanel(panel));
    if (fw::Ref<fw::Image> picture = fw::Image::imageNamed(QLatin1String(image)))
        button->setImage(picture->qimage());
    button->setBezelStyle(11);
    button->setTarget(handler);
    button->setAction(fw::Selector(action));
    toolbarControlLook(button.get(), 50);
    fw::Ref<fw::ToolbarItem> item = fw::ToolbarItem::itemWithItemIdentifier(handler->itemIdentifier());
    item->setLabel(handler->itemIdentifier());
    item->setPaletteLabel(handler->itemIdentifier());
    item->setToolTip(fw::Bundle::mainBundle().localizedString(QLatin1String(handler->helpKey())));
    item->setView(button);
    // Target and action are set on the button and on the item alike, so either of them leads to
    // the same handler method.
    item->setTarget(handler);
    item->setAction(fw::Selector(action));
    return item;
}
}  // namespace

fw::Ref<fw::ToolbarItem> TBIHandler_SC::makeItem() { return buttonItem(this, "SCSettings", "doShowSCEditorPanel:", IWindowCommands::Panel::SlopedCeilings); }
fw::Ref<fw::MenuItem> TBIHandler_SC::makeMenuFormRepresentation()
{
    return _overflowItem(itemIdentifier(), "doShowSCEditorPanel:");
}
bool TBIHandler_SC::validateUserInterfaceItem(fw::Object*)
{
    return tbWindowCommands().hasPanel(IWindowCommands::Panel::SlopedCeilings);
}
void TBIHandler_SC::doShowSCEditorPanel(fw::Object*)
{
    if (_document)
        tbWindowCommands().showSCEditorPanel(_document);
}

fw::Ref<fw::ToolbarItem> TBIHandler_Options::makeItem()
{
    return buttonItem(this, "BuildingSettings", "doShowBuildingPropertiesPanel:", IWindowCommands::Panel::BuildingProperties);
}
fw::Ref<fw::MenuItem> TBIHandler_Options::makeMenuFormRepresentation()
{
    return _overflowItem(itemIdentifier(), "doShowBuildingPropertiesPanel:");
}
bool TBIHandler_Options::validateUserInterfaceItem(fw::Object*)
{
    return tbWindowCommands().hasPanel(IWindowCommands::Panel::BuildingProperties);
}
void TBIHandler_Options::doShowBuildingPropertiesPanel(fw::Object*)
{
    if (_document)
        tbWindowCommands().showBuildingPropertiesPanel(_document);
}

// --- share ----------------------------------------------------------------------------------

void ShareHandler::setupPopUpMenu(fw::Menu* menu)
{
    // The pull-down's face (menu items carry no pictures here).
    menu->addItem(tbMenuItem(fw::localizedText("STR_SHARE_TBID"), nullptr, this));
    // The title is borrowed from the application's export item, so both menus read the same. The
    // fixed text stands in when that item does not exist.
    fw::MenuItem* exportItem = MenuController::shared().exportImageMenuItem();
    menu->addItem(tbMenuItem(exportItem ? exportItem->title() : QStringLiteral("Export Image…"), "doExport:", this));
    menu->addItem(fw::MenuItem::separatorItem());
    menu->addItem(tbMenuItem(fw::localizedText("STR_PRINT"), "doPrint:", this));
    // The desktop has no sharing services: the picture is opened with its default program or
    // shown in the file manager. One item for each, with no submenus: the pull-down's list shows
    // none, and an item with one would do nothing.
    const char* pictures[] = {"STR_SHARE_2D_PICTURE", "STR_SHARE_3D_PICTURE"};
    for (int kind = 0; kind < 2; ++kind) {
        menu->addItem(fw::MenuItem::separatorItem());
        const char* ways[] = {"STR_SHARE_OPEN_FORMAT", "STR_SHARE_REVEAL_FORMAT"};
        for (int way = 0; way < 2; ++way) {
            auto entry = tbMenuItem(fw::format(fw::localizedText(ways[way]), fw::localizedText(pictures[kind])),
                                    "sharePicture:", this);
            // The tag packs both choices into one number: 0 opens the 2D picture, 1 reveals it, 2
            // opens the 3D picture, 3 reveals it. sharePicture takes it apart again, so the order
            // of both arrays matters.
            entry->setTag(kind * 2 + way);
            menu->addItem(entry);
        }
    }
}

void ShareHandler::doPrint(fw::Object*)
{
    if (_document)
        PrintController::showPanel(_document, 1);
}

void ShareHandler::doExport(fw::Object*)
{
    if (_document)
        PrintController::showPanel(_document, 2);
}

// Renders the picture, writes it as a PNG into a folder in the user's cache and returns its path.
// An empty path means failure. The error text is filled in only when the write fails, and a caller
// may pass null for it.
QString ShareHandler::writeSharedPicture(bool threeD, QString* error)
{
    if (!_document)
        return {};
    QByteArray bytes;
    if (threeD) {
        // The temporary resolution object lives until the end of this statement, which is long
        // enough for the image call that receives its bare pointer.
        const fw::Ref<fw::Image> image = GLPrint::image(_document, GLPrintResolution::resForSharing().get());
        bytes = image ? image->PNGRepresentation() : QByteArray();
    } else {
        // Always the plan of the selected floor at 1280 × 720, whatever the export settings say.
        bytes = ImageExportData::exportDataForDocument(_document, 0, 0, 2)->getNSData();
    }
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath("Shared");
    QDir().mkpath(folder);
    // completeBaseName drops only the last suffix, so a document shown as "Villa.2.domovia" gives
    // "Villa.2 2D.png". The added 2D or 3D keeps the two pictures of one document from overwriting
    // each other.
    const QString name = QFileInfo(_document->displayName()).completeBaseName();
    const QString path = QDir(folder).filePath(fw::format("%@ %@.png", name, threeD ? QStringLiteral("3D") : QStringLiteral("2D")));
    QString reason;
    if (!ImageExportData::writeDataAtomically(bytes, path, &reason)) {
        if (error)
            *error = reason;
        return {};
    }
    return path;
}

void ShareHandler::sharePicture(fw::MenuItem* item)
{
    if (!item)
        return;
    // Reverses the packing of setupPopUpMenu. Tag 3, for example, is at least 2, hence 3D, and
    // odd, hence reveal.
    const bool threeD = item->tag() >= 2;
    const bool reveal = item->tag() % 2 == 1;
    QString error;
    const QString path = writeSharedPicture(threeD, &error);
    if (path.isEmpty()) {
        fw::logf("%s - %@ : %@", "-[ShareHandler sharePicture:]", "couldn't write file", error);
        MyDocumentController* controller = MyDocumentController::sharedDocumentController();
        // The alert blocks until it is answered, so it is shown only in an interactive session.
        // Otherwise the log line is the only report.
        if (controller && controller->isInteractive()) {
            fw::Ref<fw::Alert> alert = fw::Alert::alert();
            alert->setMessageText(QStringLiteral("The picture could not be made."));
            alert->setInformativeText(error);
            alert->addButtonWithTitle(fw::Bundle::mainBundle().localizedString(QStringLiteral("STR_OK"), QStringLiteral("OK")));
            alert->runModal();
        }
        return;
    }
    // Revealing passes the folder that holds the picture instead of the picture, so the default
    // program for folders opens it.
    MenuController::openFileWithDefaultApplication(reveal ? QFileInfo(path).absolutePath() : path);
}

void TBIHandler_Share::initWithDocument(MyDocument* document)
{
    TBIHandlerBase::initWithDocument(document);
    // The share menu has a handler object of its own, which is the target of the menu's items. It
    // must exist and know the document before setupPopUpMenu runs.
    _shareHandler = fw::make<ShareHandler>();
    _shareHandler->initWithDocument(document);
    _popUpButton = fw::PopUpButton::popUpButton(fw::Rect(0, 0, 44, 10), true);
    auto menu = fw::Menu::menuWithTitle(QString());
    _shareHandler->setupPopUpMenu(menu.get());
    _popUpButton->setMenu(menu);
    toolbarControlLook(_popUpButton.get(), 80);
}

void TBIHandler_Share::documentWillClose() { _shareHandler = nullptr; }

// --- tools ----------------------------------------------------------------------------------

namespace {
// Shared by the base versions of the tool properties below. It names the actual class in the log,
// which shows which tool forgot an override.
void logToolOverwrite(const char* function, const fw::Object* self)
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", function, self->className());
}

QImage toolImage(const QString& name)
{
    if (fw::Ref<fw::Image> image = fw::Image::imageNamed(name))
        return image->qimage();
    fw::logf("%s - %@ : %@", "-[TBIHandler_ToolBase makeItem]", "no image named", name);
    return {};
}
}  // namespace

// This and the next five methods describe one tool and are meant to be overridden. The base
// versions log and return an empty string or 0 instead of stopping the program, so a tool with a
// missing override still gets an item, though a wrong one.
QString TBIHandler_ToolBase::toolName() const
{
    logToolOverwrite("-[TBIHandler_ToolBase toolName]", this);
    return {};
}
const char* TBIHandler_ToolBase::labelKey() const
{
    logToolOverwrite("-[TBIHandler_ToolBase labelKey]", this);
    return "";
}
const char* TBIHandler_ToolBase::toolTipKey() const
{
    logToolOverwrite("-[TBIHandler_ToolBase toolTipKey]", this);
    return "";
}
QString TBIHandler_ToolBase::grayImageName() const
{
    logToolOverwrite("-[TBIHandler_ToolBase grayImageName]", this);
    return {};
}
QString TBIHandler_ToolBase::blueImageName() const
{
    logToolOverwrite("-[TBIHandler_ToolBase blueImageName]", this);
    return {};
}
qint64 TBIHandler_ToolBase::toolIndex() const
{
    logToolOverwrite("-[TBIHandler_ToolBase toolIndex]", this);
    return 0;
}

fw::Ref<fw::ToolbarItem> TBIHandler_ToolBase::makeItem()
{
    auto item = fw::ToolbarItem::itemWithItemIdentifier(toolName());
    // The identifier must be toolName: _makeHandlers files the handler under it, and
    // observeValueForKeyPath searches the toolbar for it.
    item->setLabel(fw::localizedText(labelKey()));
    item->setPaletteLabel(fw::localizedText(labelKey()));
    item->setToolTip(fw::localizedText(toolTipKey()));
    item->setMinSize(fw::Size(80, 32));
    item->setMaxSize(fw::Size(80, 32));
    // Without a document or its preferences tool 0 counts as current, so the tool with that index
    // is drawn blue and the others gray.
    const qint64 current = _document && _document->guiPrefs() ? _document->guiPrefs()->toolIndex() : 0;
    item->setImage(toolImage(current == toolIndex() ? blueImageName() : grayImageName()));
    item->setTarget(this);
    item->setAction(fw::Selector("_selectTool:"));
    return item;
}

// Writes the index through the key path and leaves the picture alone. The tool handlers observe
// that path, so the old tool turns gray and the new one blue, also when the index is changed from
// elsewhere.
void TBIHandler_ToolBase::selectTool(fw::Object*)
{
    if (_document)
        _document->setValueForKeyPath(fw::Value(toolIndex()), GUIPrefs::keyPathForToolIndex());
}

void TBIHandler_ToolBase::documentDidLoad(MyDocument* document)
{
    TBIHandlerBase::documentDidLoad(document);
    if (document && !_observing) {
        // Both the old and the new value are requested because the observer compares them; without
        // them it would read null for both and take every change for none.
        document->addObserver(this, GUIPrefs::keyPathForToolIndex(), fw::KVONew | fw::KVOOld);
        _observing = true;
    }
}

void TBIHandler_ToolBase::documentWillClose()
{
    // The observer is removed only if it was added, and the flag is cleared so that a later load
    // can register again.
    if (_document && _observing)
        _document->removeObserver(this, GUIPrefs::keyPathForToolIndex());
    _observing = false;
}

void TBIHandler_ToolBase::observeValueForKeyPath(const QString&, fw::Object*, const fw::Dictionary& change, void*)
{
    const fw::Value oldValue = change.objectForKey("old");
    const fw::Value newValue = change.objectForKey("new");
    // A missing value becomes -1, so a change from nothing to tool 0 still counts as a change.
    // Setting the same tool again is dropped here and loads no picture.
    const qint64 previous = oldValue.isNull() ? -1 : oldValue.toInt();
    const qint64 now = newValue.isNull() ? -1 : newValue.toInt();
    if (previous == now)
        return;
    ToolbarController* controller = _document ? _document->toolbarController() : nullptr;
    fw::Toolbar* toolbar = controller ? controller->toolbar() : nullptr;
    fw::ToolbarItem* mine = nullptr;
    if (toolbar)
        for (const auto& item : toolbar->items())
            if (item->itemIdentifier() == toolName())
                mine = item.get();
    if (!mine) {
        fw::logf("%s - %@ : %@", "-[TBIHandler_ToolBase observeValueForKeyPath:ofObject:change:context:]",
                 "no toolbar item found for identifer", toolName());
        return;
    }
    // Each tool handler sees the same change and repaints only its own item. If the index goes
    // from 1 to 2, the handler of tool 1 sets gray, that of tool 2 sets blue, and the others set
    // gray once more.
    mine->setImage(toolImage(now == toolIndex() ? blueImageName() : grayImageName()));
}

// --- the controller -------------------------------------------------------------------------

const QString ToolbarController::ToolbarIdentifier = QStringLiteral("Domovia_Toolbar__");

// The document is stored before the handlers are made, since each of them is initialised with it.
ToolbarController* ToolbarController::initWithDocument(MyDocument* document)
{
    _document = document;
    _makeHandlers();
    return this;
}

void ToolbarController::_makeHandlers()
{
    // The order here is the default order of the toolbar, and toolbarDefaultItemIdentifiers counts
    // positions in it. Inserting or moving a handler means adjusting the positions there.
    const std::vector<fw::Ref<TBIHandlerBase>> handlers = {
        fw::make<TBIHandler_Toggle>(),      fw::make<TBIHandler_Zoom>(),      fw::make<TBIHandler_Perspective>(),
        fw::make<TBIHandler_DragTool>(),    fw::make<TBIHandler_WallTool>(),  fw::make<TBIHandler_VirtualWallTool>(),
        fw::make<TBIHandler_DoorTool>(),    fw::make<TBIHandler_WindowTool>(), fw::make<TBIHandler_StairTool>(),
        fw::make<TBIHandler_Share>(),       fw::make<TBIHandler_Floors>(),    fw::make<TBIHandler_SC>(),
        fw::make<TBIHandler_Options>()};
    for (const auto& h : handlers) {
        h->initWithDocument(_document);
        auto* tool = dynamic_cast<TBIHandler_ToolBase*>(h.get());
        // Stored under the identifier that the handler's item will bear: toolName for tools, the
        // localized title for the rest. The lookup in handlerForIdentifier compares against this
        // string.
        _handlers.emplace_back(tool ? tool->toolName() : h->itemIdentifier(), h);
    }
}

// Returns a bare pointer to a handler that the list goes on owning, or null for an unknown
// identifier. If two were filed under one identifier, the first would be returned.
ITBIHandler* ToolbarController::handlerForIdentifier(const QString& identifier) const
{
    for (const auto& [id, h] : _handlers)
        if (id == identifier)
            return h.get();
    return nullptr;
}

QStringList ToolbarController::toolbarAllowedItemIdentifiers() const
{
    QStringList ids;
    for (const auto& entry : _handlers)
        ids << entry.first;
    ids << fw::ToolbarFlexibleSpaceItemIdentifier;
    return ids;
}

QStringList ToolbarController::toolbarDefaultItemIdentifiers() const
{
    QStringList ids;
    for (size_t i = 0; i < _handlers.size(); ++i) {
        // Flexible spaces go before position 3, the drag tool, and position 9, the share item.
        // This splits the bar into view controls, the six tools, and share with the floor and
        // building items. The 13 handlers and 2 spaces give 15 identifiers.
        if (i == 3 || i == 9)
            ids << fw::ToolbarFlexibleSpaceItemIdentifier;
        ids << _handlers[i].first;
    }
    return ids;
}

fw::Ref<fw::ToolbarItem> ToolbarController::itemForItemIdentifier(const QString& identifier)
{
    // The flexible space has no handler, so it is answered before the lookup, which would log it
    // as unhandled.
    if (identifier == fw::ToolbarFlexibleSpaceItemIdentifier)
        return fw::ToolbarItem::itemWithItemIdentifier(identifier);
    ITBIHandler* handler = handlerForIdentifier(identifier);
    if (!handler) {
        fw::logf("%s - %@ : %@", "-[ToolbarController toolbar:itemForItemIdentifier:willBeInsertedIntoToolbar:]",
                 "unhandled itemIdentifier", identifier);
        return nullptr;
    }
    fw::Ref<fw::ToolbarItem> item = handler->makeItem();
    // What the overflow menu shows when the item does not fit.
    if (item)
        if (fw::Ref<fw::MenuItem> form = handler->makeMenuFormRepresentation())
            item->setMenuFormRepresentation(form);
    return item;
}

// Every load is passed on to the handlers, but the toolbar is built just the first time; the
// handlers guard their own observers against repeats.
void ToolbarController::documentDidLoad(AccessorDoc& accessor)
{
    if (auto* document = dynamic_cast<MyDocument*>(accessor.document))
        _document = document;
    // The handlers hear of the load before the items are made, so the controls are bound and
    // filled by the time they appear in the bar.
    for (const auto& [id, h] : _handlers)
        h->documentDidLoad(_document);
    if (_toolbar)
        return;
    _toolbar = fw::Toolbar::toolbarWithIdentifier(ToolbarIdentifier);
    _toolbar->setDelegate(this);
    // An identifier that yields no item is skipped. Inserting at the current count appends, so the
    // remaining items keep their order without a gap.
    for (const QString& id : toolbarDefaultItemIdentifiers())
        if (fw::Ref<fw::ToolbarItem> item = itemForItemIdentifier(id))
            _toolbar->insertItem(item, qint64(_toolbar->items().size()));
    if (fw::Window* window = _document && _document->mainWindowController() ? _document->mainWindowController()->window() : nullptr)
        window->setToolbar(_toolbar);
}

void ToolbarController::documentWillClose(AccessorDoc&)
{
    // The window keeps the toolbar; it no longer asks this controller for items.
    if (_toolbar)
        _toolbar->setDelegate(nullptr);
    // The handlers are told to let go of the document but stay in the list, so the controls still
    // shown in the window keep their owners until the controller itself goes.
    for (const auto& [id, h] : _handlers)
        h->documentWillClose();
}
