/*
 * Fills a pop-up menu with a document's floors and keeps its selection in step with the building.
 * Setup stores the document, builds the items, selects the current floor and then registers for
 * two sources of change: the building's selected floor, which moves the selection, and the storey
 * list preference, which ends the setup and runs it again. A choice in the menu goes the other
 * way, through doSelectFloor to the document. Setup has to come before use, and shutdown before
 * the control is destroyed.
 */
#include "Classes/GUIUtilities/FloorSwitchControl.h"

#include "Classes/Model/AccessorServices.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/MenuItem.h"

#include <cmath>

const QString FloorSwitchControl::StoreyListIndexKey = StoreyListPreference::key();
const QString FloorSwitchControl::SelectedFloorKey = QStringLiteral("_selectedFloor");

static void setupFloorSwitchControlClass(fw::Class& c)
{
    // Menu items reach the control by this selector text, so it must match the one set in
    // setupFloorSwitchControl. A call without arguments passes on a null item, which doSelectFloor
    // ignores.
    c.addMethod("doSelectFloor:", [](fw::Object* o, const fw::Arguments& args) {
        fw::MenuItem* item = args.empty() ? nullptr : args[0].as<fw::MenuItem>();
        static_cast<FloorSwitchControl*>(o)->doSelectFloor(item);
        return fw::Value();
    });
}
FW_DEFINE_CLASS_WITH(FloorSwitchControl, fw::PopUpButton, fw::NotArchivable, setupFloorSwitchControlClass)

FloorSwitchControl::~FloorSwitchControl()
{
    // These checks only log. The cleanup after them goes by the observer state itself, so a
    // control that was not shut down is still deregistered.
    if (!_didInit)
        fw::logf("%s - %@", "FloorSwitchControl::dealloc", QStringLiteral("!_didInit; was 'setupFloorSwitchControl' called?"));
    else if (!_didShutdown)
        fw::logf("%s - %@", "FloorSwitchControl::dealloc",
                 QStringLiteral("!_didShutdown; was 'shutdownFloorSwitchControl' called?"));
    // Observers never outlive the control.
    if (_observingDefaults)
        Preferences::removeListener<StoreyListPreference>(this);
    if (_observedBuilding)
        _observedBuilding->removeObserver(this, SelectedFloorKey);
}

fw::Ref<FloorSwitchControl> FloorSwitchControl::floorSwitchControl(const fw::Rect& frame)
{
    auto c = fw::make<FloorSwitchControl>();
    c->initWithFrame(frame);
    // Forces the width and resets the setup state: a frame 200 wide ends up 160 wide.
    c->awakeFromNib();
    return c;
}

void FloorSwitchControl::awakeFromNib()
{
    fw::Rect f = frame();
    f.size.width = Width;
    setFrame(f);
    _document = nullptr;
    _didInit = false;
    _didShutdown = false;
}

void FloorSwitchControl::setupFloorSwitchControl(IFloorSwitchDocument* document)
{
    if (!document) {
        fw::logf("%s - %@ == NULL", "FloorSwitchControl::setupFloorSwitchControl", QStringLiteral("pDocument"));
        return;
    }
    _document = document;
    removeAllItems();
    const std::vector<FloorSwitchEntry> floors = document->floors();
    // The document gives the lowest floor first, the menu shows the top floor first: floors A, B,
    // C become items C, B, A. A menu index is therefore not a floor index, and each item carries
    // its floor's unique instead.
    for (auto it = floors.rbegin(); it != floors.rend(); ++it) {
        addItemWithTitle(it->title);
        fw::MenuItem* item = lastItem();
        item->setAction(fw::Selector("doSelectFloor:"));
        item->setTarget(this);
        item->setKeyEquivalent(QString());
        item->setRepresentedObject(fw::Value(it->unique));
    }
    synchronizeTitleAndSelectedItem();
    _selectBuildingFloor();
    _registerKVO();
    _didInit = true;
}

void FloorSwitchControl::_selectBuildingFloor()
{
    const qint64 index = getSelectedIndex(menu(), _document);
    if (index == fw::Range::NotFound) {
        fw::logf("%s - %@", "FloorSwitchControl", QStringLiteral("selectedIndex == NSNotFound"));
        return;
    }
    selectItemAtIndex(index);
}

void FloorSwitchControl::shutdownFloorSwitchControl()
{
    if (!_didInit) {
        fw::logf("%s - %@", "FloorSwitchControl::shutdownFloorSwitchControl", QStringLiteral("!_didInit"));
        return;
    }
    _unregisterKVO();
    _didShutdown = true;
}

void FloorSwitchControl::resetFloorSwitchControl()
{
    IFloorSwitchDocument* document = _document;
    shutdownFloorSwitchControl();
    _didInit = false;
    _didShutdown = false;
    setupFloorSwitchControl(document);
}

void FloorSwitchControl::doSelectFloor(fw::MenuItem* item)
{
    if (!_document) {
        fw::logf("%s - %@ == NULL", "FloorSwitchControl::doSelectFloor", QStringLiteral("_document"));
        return;
    }
    if (!item)
        return;
    const QString unique = item->representedObject().toString();
    // The change runs inside a transaction: the one in effect, else one of its own.
    if (AccessorServices* current = AccessorServices::GetCurrentAccessor()) {
        _document->selectFloorWithUnique(unique, current);
        return;
    }
    // Declared outside the if so that the accessor lives until the selection is done. It stays
    // null when the document has no handle.
    std::unique_ptr<AccessorServices> accessor;
    if (DocumentHandle* doc = _document->myDocument())
        accessor = AccessorServices::makeDocumentAccessor(doc, AccessorReason::MenuCommand, true);
    _document->selectFloorWithUnique(unique, accessor.get());
}

qint64 FloorSwitchControl::getSelectedIndex(fw::Menu* menu, IFloorSwitchDocument* document)
{
    if (!menu || !document)
        return fw::Range::NotFound;
    const QString selected = document->selectedFloorUnique();
    qint64 found = fw::Range::NotFound;
    // The loop runs on after a match, so the last of several equal items wins. With items C, B, A
    // and B selected, the result is 1.
    for (qint64 i = 0; i < menu->numberOfItems(); ++i) {
        if (menu->itemAtIndex(i)->representedObject() == fw::Value(selected))
            found = i;
    }
    return found;
}

void FloorSwitchControl::_registerKVO()
{
    // Dropping earlier registrations first keeps a repeated setup from registering the control
    // twice.
    _unregisterKVO();
    Preferences::addListener<StoreyListPreference>(this);
    _observingDefaults = true;
    fw::Object* building = _document ? _document->building() : nullptr;
    // Without a building the preference listener stays registered, so a later change of the naming
    // scheme runs setup again and asks for the building anew.
    if (!building) {
        fw::logf("%s - %@ == NULL", "FloorSwitchControl::_registerKVO", QStringLiteral("building"));
        return;
    }
    building->addObserver(this, SelectedFloorKey, 0, nullptr);
    _observedBuilding = building;
}

void FloorSwitchControl::_unregisterKVO()
{
    if (_observingDefaults)
        Preferences::removeListener<StoreyListPreference>(this);
    _observingDefaults = false;
    if (_observedBuilding)
        _observedBuilding->removeObserver(this, SelectedFloorKey);
    _observedBuilding = nullptr;
}

void FloorSwitchControl::observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                                void* context)
{
    if (keyPath == SelectedFloorKey && of == _observedBuilding) {
        _selectBuildingFloor();
        return;
    }
    fw::PopUpButton::observeValueForKeyPath(keyPath, of, change, context);
}

void FloorSwitchControl::preferenceDidChange(StoreyListPreference) { resetFloorSwitchControl(); }

void FloorSwitchControl::drawRect(const fw::Rect& dirtyRect)
{
    fw::PopUpButton::drawRect(dirtyRect);
    // Truncation lets fractions above the width pass: 160.7 counts as 160, while 159.9 gives 159
    // and is logged.
    if (int(std::trunc(bounds().size.width)) != int(Width))
        fw::logf("%s - %@", "FloorSwitchControl::drawRect", QStringLiteral("invalid width"));
}
