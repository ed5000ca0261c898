/*
 * Builds the inspector rows for a stair's floor span, the room summaries of a floor and of the
 * whole building, a floor's name and a floor's place in the stack. Controls are created in
 * doBindControls, while the bound _item is cast to Stair or IFieFloorStub at the moment of use,
 * and the result is tested because the item may be of another kind. Button commands and typing
 * change the model inside withAccessor, the summaries read it there under AdHocRead. Changes made
 * elsewhere arrive through an observer on the building's floors and a listener on the storey list,
 * and both registrations must be paired with their removal.
 */
#include "Classes/Inspector/FieFloorFields.h"

#include "Classes/Base/FontUtils.h"
#include "Classes/Base/Metrics.h"
#include "Classes/Base/ObjectExt.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/CSelectable.h"
#include "Classes/Building/Floor.h"
#include "Classes/Inspector/FieEnumEditors.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Model/SelectableProtocols.h"
#include "Classes/Model/Stair.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"

namespace {
// Ties selector strings to methods. The strings must match, colon included, those that
// doBindControls hands to smallButton, since the button knows its action by that string alone.
void setupRight(fw::Class& c)
{
    FieAddAction<FieFloorSpanField_Right, &FieFloorSpanField_Right::doDecreaseFloorSpan>(c, "doDecreaseFloorSpan:");
    FieAddAction<FieFloorSpanField_Right, &FieFloorSpanField_Right::doIncreaseFloorSpan>(c, "doIncreaseFloorSpan:");
}
void setupReorder(fw::Class& c)
{
    FieAddAction<FieReorderFPStub, &FieReorderFPStub::doMoveFloorUp>(c, "doMoveFloorUp:");
    FieAddAction<FieReorderFPStub, &FieReorderFPStub::doMoveFloorDown>(c, "doMoveFloorDown:");
}

// The key is read as Latin-1 but the fallback as UTF-8, so a fallback may hold accented text while
// a key must not.
QString floorLocalized(const char* key, const char* fallback)
{
    return fw::Bundle::mainBundle().localizedString(QString::fromLatin1(key), QString::fromUtf8(fallback));
}

fw::Ref<fw::TextField> readOnlyText(const fw::Rect& frame, float fontSize)
{
    auto f = fw::TextField::labelWithString(QString(), frame);
    f->setBordered(false);
    f->setDrawsBackground(false);
    f->setEditable(false);
    f->setFontSize(fontSize);
    return f;
}

fw::Ref<fw::Button> smallButton(const QString& title, const fw::Rect& frame, fw::Object* target, const char* action)
{
    auto b = fw::Button::buttonWithTitle(title, frame);
    b->setControlSize(fw::ControlSize::Small);
    b->setFontSize(10);
    // The left margin is the flexible one, so a button placed by its distance from the row's right
    // edge keeps that distance when the row is widened.
    b->setAutoresizingMask(fw::ViewMinXMargin);
    b->setTarget(target);
    b->setAction(fw::Selector(action));
    return b;
}

// Null for a null item, for one that is not InspectorEditable and for one without a building;
// callers must test the result.
Building* buildingOf(fw::Object* item)
{
    auto* e = dynamic_cast<InspectorEditable*>(item);
    return e ? e->building() : nullptr;
}
}  // namespace

// The two rows with buttons are defined with a setup function that registers their actions. The
// strings given to FIE_REGISTER are also how FieFloorSpanField::definition names its two halves,
// so a changed string has to be changed in both places.
FW_DEFINE_CLASS(FieFloorSpanField_Left, FieBase, fw::NotArchivable)
FW_DEFINE_CLASS_WITH(FieFloorSpanField_Right, FieBase, fw::NotArchivable, setupRight)
FW_DEFINE_CLASS(FieFloorSpanField, FiePair, fw::NotArchivable)
FW_DEFINE_CLASS(FieFloorInfo, FieBase, fw::NotArchivable)
FW_DEFINE_CLASS(FieBuildingInfo, FieFloorInfo, fw::NotArchivable)
FW_DEFINE_CLASS(FieFloorNameField, FieBase, fw::NotArchivable)
FW_DEFINE_CLASS_WITH(FieReorderFPStub, FieBase, fw::NotArchivable, setupReorder)

FIE_REGISTER(FieFloorSpanField_Left, "FloorSpanField_Left")
FIE_REGISTER(FieFloorSpanField_Right, "FloorSpanField_Right")
FIE_REGISTER(FieFloorSpanField, "FloorSpanField")
FIE_REGISTER(FieFloorInfo, "FloorInfo")
FIE_REGISTER(FieBuildingInfo, "BuildingInfo")
FIE_REGISTER(FieFloorNameField, "FloorNameField")
FIE_REGISTER(FieReorderFPStub, "ReorderFPStub")

// ---------------------------------------------------------------------------
// The stair's floor span

const FiePairDefinition& FieFloorSpanField::definition()
{
    // Both key functions return the key unchanged, so the two halves work on the same key as the
    // pair. The definition is built on the first call and shared afterwards, which makes the
    // returned reference valid for good.
    static const FiePairDefinition d = {
        "FloorSpanField_Left", "FloorSpanField_Right", [](const QString& k) { return k; }, [](const QString& k) { return k; },
        []() -> std::unique_ptr<IFiePairConfig> { return std::make_unique<FiePairConfig_LeftExpandable>(102); }};
    return d;
}

void FieFloorSpanField_Left::doBindControls(const fw::Dictionary&, const FieBindContext& bind, AccessorDoc*)
{
    const fw::Rect b = bounds();
    _label = readOnlyText(fw::Rect(bind.leftMargin, b.size.height - 20, b.size.width - bind.leftMargin, 20), 10);
    _label->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewMaxXMargin);
    addSubview(_label);
}

// Shows the reach as a floor number counted from 1: a clipped span of 2 in a building of 5 floors
// reads "Reaches floor 3 of 5". With no building the total is 0; with no stair the label keeps its
// text.
void FieFloorSpanField_Left::valueChanged()
{
    auto* stair = dynamic_cast<Stair*>(_item.get());
    Building* building = buildingOf(_item.get());
    if (!_label || !stair)
        return;
    const int floors = building && building->floors() ? int(building->floors()->count()) : 0;
    _label->setStringValue(fw::format(floorLocalized("STR_FLOOR_SPAN_NUMBER_FORMAT", "Reaches floor %i of %i"),
                                      int(stair->clippedFloorSpan()) + 1, floors));
}

// Covers a field destroyed while still observing. After doUnregisterKVO the pointer is null, so
// the observer is not removed twice.
FieFloorSpanField_Right::~FieFloorSpanField_Right()
{
    if (_observedBuilding)
        _observedBuilding->removeObserver(this, QStringLiteral("_floors"));
}

void FieFloorSpanField_Right::doBindControls(const fw::Dictionary&, const FieBindContext& bind, AccessorDoc*)
{
    const float w = bind.width;
    _decreaseButton = smallButton(QStringLiteral("-"), fw::Rect(w - 100, bind.titleHeight, 50, 20), this, "doDecreaseFloorSpan:");
    _increaseButton = smallButton(QStringLiteral("+"), fw::Rect(w - 50, bind.titleHeight, 50, 20), this, "doIncreaseFloorSpan:");
    addSubview(_decreaseButton);
    addSubview(_increaseButton);
}

void FieFloorSpanField_Right::doRegisterKVO()
{
    FieBase::doRegisterKVO();
    // A repeated call must not add a second observer, as one removal would then leave the other
    // behind.
    if (_observedBuilding)
        return;
    if (Building* b = buildingOf(_item.get())) {
        b->addObserver(this, QStringLiteral("_floors"), 0, nullptr);
        // Remembered so that the removal goes to the building that was observed, whatever _item is
        // by then.
        _observedBuilding = b;
    }
}

void FieFloorSpanField_Right::doUnregisterKVO()
{
    FieBase::doUnregisterKVO();
    if (_observedBuilding)
        _observedBuilding->removeObserver(this, QStringLiteral("_floors"));
    _observedBuilding = nullptr;
}

void FieFloorSpanField_Right::observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                                     void* context)
{
    // Adding or removing a floor can change how far the stair may reach as well as the total in
    // the label, though the stair's own value stays the same. Other key paths belong to FieBase.
    if (of == _observedBuilding && keyPath == QLatin1String("_floors")) {
        valueChanged();
        return;
    }
    FieBase::observeValueForKeyPath(keyPath, of, change, context);
}

bool FieFloorSpanField_Right::canDecreaseFloorSpan()
{
    auto* stair = dynamic_cast<Stair*>(_item.get());
    return stair && stair->canDecreaseFloorSpan();
}

bool FieFloorSpanField_Right::canIncreaseFloorSpan()
{
    auto* stair = dynamic_cast<Stair*>(_item.get());
    return stair && stair->canIncreaseFloorSpan();
}

// Refreshes both halves of the pair: the buttons here, then the label through the superview.
// Outside a FiePair the cast fails and just the buttons are updated.
void FieFloorSpanField_Right::valueChanged()
{
    if (_decreaseButton)
        _decreaseButton->setEnabled(canDecreaseFloorSpan());
    if (_increaseButton)
        _increaseButton->setEnabled(canIncreaseFloorSpan());
    // The label beside shows the new reach too.
    if (auto* pair = dynamic_cast<FiePair*>(superview()))
        if (FieBase* left = pair->leftField())
            left->valueChanged();
}

void FieFloorSpanField_Right::doDecreaseFloorSpan()
{
    auto* stair = dynamic_cast<Stair*>(_item.get());
    // The limit is asked again here and not left to the button's enabled state, which dates from
    // the last valueChanged.
    if (!stair || !canDecreaseFloorSpan())
        return;
    withAccessor(AccessorReason::EditCommand, true, [&](AccessorDoc& a) { stair->doDecreaseFloorSpan(a.services.get()); });
}

void FieFloorSpanField_Right::doIncreaseFloorSpan()
{
    auto* stair = dynamic_cast<Stair*>(_item.get());
    if (!stair || !canIncreaseFloorSpan())
        return;
    withAccessor(AccessorReason::EditCommand, true, [&](AccessorDoc& a) { stair->doIncreaseFloorSpan(a.services.get()); });
}

// ---------------------------------------------------------------------------
// A floor's room summary

void FieFloorInfo::doBindControls(const fw::Dictionary&, const FieBindContext& bind, AccessorDoc*)
{
    _textField = readOnlyText(FieControlRect(bind, 22), 11);
    _textField->setAutoresizingMask(fw::ViewWidthSizable);
    // The text is computed at binding, so _item must already be set by then.
    _textField->setStringValue(doGetString());
    addSubview(_textField);
}

// Counts the floor's ceiling groups as rooms and sums their areas: two groups of 12 and 8 give "2
// rooms, " followed by the area text for 20. Without a floor the result is 0 rooms and area 0, in
// the plural form.
QString FieFloorInfo::doGetString()
{
    auto* stub = dynamic_cast<IFieFloorStub*>(_item.get());
    Floor* floor = stub ? stub->stubFloor() : nullptr;
    int n = 0;
    float area = 0;
    // The lambda fills n and area by reference and they are read right after, so this relies on
    // withAccessor running it before returning.
    if (floor)
        withAccessor(AccessorReason::AdHocRead, false, [&](AccessorDoc& a) {
            fw::Array* groups = floor->getCeilingGroups(a);
            // A null array ends the loop at once, and an entry that is not a CSelectable adds
            // neither to the count nor to the area.
            for (qint64 i = 0; groups && i < groups->count(); ++i)
                if (auto* g = groups->objectAtIndex(i).as<CSelectable>()) {
                    ++n;
                    area += g->area();
                }
        });
    const QString word = n == 1 ? floorLocalized("STR_SINGLE_ROOM", "room") : floorLocalized("STR_MULTIPLE_ROOMS", "rooms");
    return fw::format("%i %@, ", n, word) + Metrics::shared()->areaStringFromValue(area);
}

QString FieBuildingInfo::doGetString()
{
    int floors = 0, rooms = 0;
    float area = 0;
    withAccessor(AccessorReason::AdHocRead, false, [&](AccessorDoc& a) {
        // The accessor's own building comes first, then that of its document; with neither, the
        // summary shows zeros. The bound item plays no part here.
        Building* building = a.building ? a.building : a.document ? a.document->building() : nullptr;
        fw::Array* all = building ? building->floors() : nullptr;
        for (qint64 f = 0; all && f < all->count(); ++f) {
            auto* floor = all->objectAtIndex(f).as<Floor>();
            if (!floor)
                continue;
            // Counted before its groups are read, so a floor without rooms still counts as a
            // level.
            ++floors;
            fw::Array* groups = floor->getCeilingGroups(a);
            for (qint64 i = 0; groups && i < groups->count(); ++i)
                if (auto* g = groups->objectAtIndex(i).as<CSelectable>()) {
                    ++rooms;
                    area += g->area();
                }
        }
    });
    return summaryText(floors, rooms, area);
}

// Words the totals, with the singular for exactly 1: 1 floor and 5 rooms give "1 level, 5 rooms, "
// and then the area, while 0 takes the plural.
QString FieBuildingInfo::summaryText(int floors, int rooms, float area)
{
    const QString levels = floors == 1 ? floorLocalized("STR_SINGLE_LEVEL", "level") : floorLocalized("STR_MULTIPLE_LEVELS", "levels");
    const QString roomWord = rooms == 1 ? floorLocalized("STR_SINGLE_ROOM", "room") : floorLocalized("STR_MULTIPLE_ROOMS", "rooms");
    return fw::format("%i %@, ", floors, levels) + fw::format("%i %@, ", rooms, roomWord) +
           Metrics::shared()->areaStringFromValue(area);
}

// The row is read-only, so a value sent to it is logged and dropped, and the item stays as it was.
void FieFloorInfo::mssClipAndSetValue(const fw::Value&, const QString&, fw::Object*)
{
    fw::logf("%s - call forbidden! '%@'", "-[FieFloorInfo mssClipAndSetValue:forKeyPath:inItem:]", "doesn't edit data");
}

// ---------------------------------------------------------------------------
// A floor's name

void FieFloorNameField::doBindControls(const fw::Dictionary&, const FieBindContext& bind, AccessorDoc*)
{
    const float l = bind.leftMargin, t = bind.titleHeight;
    _labelFloorDesc = readOnlyText(fw::Rect(l, t, 100, 22), 11);
    _labelFloorName = readOnlyText(fw::Rect(l + 140, t, 70, 22), 11);
    _labelFloorName->setStringValue(floorLocalized("STR_ITEM_NAME", "Name"));
    // The field takes what is left of the row: with a width of 400 and a left margin of 10 it
    // starts at 220, is 180 wide and so ends at the row's right edge.
    _textField = fw::TextField::textField(fw::Rect(l + 210, t - 5, bind.width - l - 210, 22));
    _textField->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewMaxXMargin);
    _textField->setDelegate(this);
    _textField->setContinuous(true);
    for (const auto& f : {_labelFloorDesc, _labelFloorName, _textField})
        addSubview(f);
    // Has to come after the controls are created, because storeyListChanged writes to
    // _labelFloorDesc without testing it.
    storeyListChanged();
}

void FieFloorNameField::doUnbindControls()
{
    // Cuts the way back into this object, so a text field that outlives the binding cannot report
    // to it.
    if (_textField)
        _textField->setDelegate(nullptr);
}

void FieFloorNameField::doRegisterKVO()
{
    FieBase::doRegisterKVO();
    // The flag keeps repeated registrations down to one listener, which the single removeListener
    // in doUnregisterKVO then matches.
    if (!_observingStoreys) {
        Preferences::addListener<StoreyListPreference>(this);
        _observingStoreys = true;
    }
}

void FieFloorNameField::doUnregisterKVO()
{
    FieBase::doUnregisterKVO();
    if (_observingStoreys)
        Preferences::removeListener<StoreyListPreference>(this);
    _observingStoreys = false;
}

void FieFloorNameField::preferenceDidChange(StoreyListPreference) { storeyListChanged(); }

void FieFloorNameField::storeyListChanged()
{
    if (auto* stub = dynamic_cast<IFieFloorStub*>(_item.get())) {
        _labelFloorDesc->setStringValue(stub->levelDescription());
        // An unnamed level is called by its place: the empty field says so, greyed.
        if (_textField)
            _textField->setPlaceholderString(stub->levelDescription());
    }
}

void FieFloorNameField::valueChanged()
{
    const fw::Value v = modelValue();
    if (v.isNull()) {
        fw::logf("%s - %@ == NULL ( %@ )", "-[FieFloorNameField valueChanged]", "str", _keyPath);
        return;
    }
    // While a typing session is open the field is left alone. Otherwise the change that applyValue
    // makes on a keystroke could come back here and replace the text under the user's cursor.
    if (_textField && !_didInvokeDelegateBegin)
        _textField->setStringValue(v.toString());
}

// Names have no range, so the value is stored as given, with no clipping.
void FieFloorNameField::mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item)
{
    ObjectExt::fiePutValue(item, value, keyPath);
}

// Entering the field does not yet open an edit on the item; that waits for the first change, so
// clicking in and out without typing leaves the item untouched.
void FieFloorNameField::controlTextDidBeginEditing(fw::TextField*) { _didInvokeDelegateBegin = false; }

// Stores the name on each change. Typing "Attic" letter by letter gives one editDidBeginForKey,
// five applyValue calls and, on leaving the field, one editDidEndForKey.
void FieFloorNameField::controlTextDidChange(fw::TextField* field)
{
    InspectorEditable* e = editable();
    if (!e)
        return;
    const QString text = field->text();
    withAccessor(AccessorReason::InspectorEditing, true, [&](AccessorDoc& a) {
        if (!_didInvokeDelegateBegin) {
            e->editDidBeginForKey(_key, a.services.get());
            // Set before applyValue, because valueChanged tests this flag to decide whether it may
            // overwrite the field.
            _didInvokeDelegateBegin = true;
        }
        applyValue(fw::Value(text), _keyPath);
    });
}

void FieFloorNameField::controlTextDidEndEditing(fw::TextField*)
{
    InspectorEditable* e = editable();
    // The end is reported only if a beginning was, which keeps the item's begin and end calls in
    // pairs. The flag is cleared in either case, so valueChanged may write to the field again.
    if (e && _didInvokeDelegateBegin)
        withAccessor(AccessorReason::InspectorEditing, true, [&](AccessorDoc& a) { e->editDidEndForKey(_key, a.services.get()); });
    _didInvokeDelegateBegin = false;
}

// ---------------------------------------------------------------------------
// Moving a floor up or down

void FieReorderFPStub::doBindControls(const fw::Dictionary&, const FieBindContext& bind, AccessorDoc*)
{
    // Counted from the right edge: Move Up takes the last 140 units and Move Down the 140 before
    // them, so the two meet without overlapping.
    const float w = bind.width;
    _buttonUp = smallButton(floorLocalized("STR_MOVE_FP_STUB_UP", "Move Up"), fw::Rect(w - 140, bind.titleHeight, 140, 20), this,
                            "doMoveFloorUp:");
    _buttonDown = smallButton(floorLocalized("STR_MOVE_FP_STUB_DOWN", "Move Down"), fw::Rect(w - 280, bind.titleHeight, 140, 20),
                              this, "doMoveFloorDown:");
    addSubview(_buttonUp);
    addSubview(_buttonDown);
}

// An item that is not a floor stub disables both buttons; otherwise the stub decides for each
// direction.
void FieReorderFPStub::valueChanged()
{
    auto* stub = dynamic_cast<IFieFloorStub*>(_item.get());
    if (_buttonUp)
        _buttonUp->setEnabled(stub && stub->canMoveFloorUp());
    if (_buttonDown)
        _buttonDown->setEnabled(stub && stub->canMoveFloorDown());
}

// Tests the limit again before opening an edit, so a refused move creates no edit command.
void FieReorderFPStub::doMoveFloorUp()
{
    auto* stub = dynamic_cast<IFieFloorStub*>(_item.get());
    if (stub && stub->canMoveFloorUp())
        withAccessor(AccessorReason::EditCommand, true, [&](AccessorDoc& a) { stub->doMoveFloorUp(a.services.get()); });
    // Runs after the edit has finished and also when nothing moved: the floor may now be at the
    // end of the stack, and the buttons must follow its new place.
    valueChanged();
}

void FieReorderFPStub::doMoveFloorDown()
{
    auto* stub = dynamic_cast<IFieFloorStub*>(_item.get());
    if (stub && stub->canMoveFloorDown())
        withAccessor(AccessorReason::EditCommand, true, [&](AccessorDoc& a) { stub->doMoveFloorDown(a.services.get()); });
    valueChanged();
}
