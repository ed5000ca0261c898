/*
 * Puts a switch above an exact slider and ties it to a second property of the same object, which
 * decides whether the slider row is enabled. Binding moves the slider down, looks up the switch's
 * key and creates the control; both properties are then observed, and a change to either refreshes
 * the whole editor. A click on the switch is written to all selected objects through the base's
 * applyValue, and mssClipAndSetValue tells the two properties apart by key path. The variants
 * replace the key lookup, and the stair one also the control, the way its state is read and shown,
 * and an extra label.
 */
#include "Classes/Inspector/FieCheckboxedSliders.h"

#include "Classes/Base/Metrics.h"
#include "Classes/Base/ObjectExt.h"
#include "Classes/Inspector/FieEnumEditors.h"
#include "Classes/Base/MValueTransformerFacade.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/SelectableProtocols.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"

namespace {
void setupCheckboxed(fw::Class& c)
{
    // The name must match the selector set on the switch controls exactly. The stair variant
    // registers no method of its own and relies on this one; its different control is handled by
    // the virtual doGetControlState.
    c.addMethod("doCheckBoxChanged:", [](fw::Object* o, const fw::Arguments&) {
        static_cast<FieCheckboxedSliderFloat*>(o)->doCheckBoxChanged();
        return fw::Value();
    });
}

QString localized(const char* key)
{
    return fw::Bundle::mainBundle().localizedString(QString::fromLatin1(key), QString());
}

// Uses the unshifted context: with a title height of 16 the switch covers y 16 to 36.
fw::Rect switchFrame(const FieBindContext& bind) { return FieControlRect(bind, 20); }
}  // namespace

FW_DEFINE_CLASS_WITH(FieCheckboxedSliderFloat, FieExactSlider, fw::NotArchivable, setupCheckboxed)
FW_DEFINE_CLASS(FieCheckboxedSliderInt, FieCheckboxedSliderFloat, fw::NotArchivable)
FW_DEFINE_CLASS(FieCheckboxedKnobSlider, FieCheckboxedSliderFloat, fw::NotArchivable)
FW_DEFINE_CLASS(FieCheckboxedStairCountSlider, FieCheckboxedSliderInt, fw::NotArchivable)

FIE_REGISTER(FieCheckboxedKnobSlider, "CheckboxedKnobSlider")
FIE_REGISTER(FieCheckboxedStairCountSlider, "CheckboxedStairCountSlider")

// ---------------------------------------------------------------------------
// FieCheckboxedSliderFloat

void FieCheckboxedSliderFloat::doPreinit()
{
    FieExactSlider::doPreinit();
    // Runs before binding, so the tests for a missing control or label hold until the real ones
    // are made.
    _checkBoxButton = nullptr;
    _checkBoxKey.clear();
    _checkBoxKeyPath.clear();
}

void FieCheckboxedSliderFloat::doBindControls(const fw::Dictionary& ui, const FieBindContext& bind, AccessorDoc* accessor)
{
    FieBindContext below = bind;
    // Only the copy is shifted. With a title height of 16 the slider's controls are laid out from
    // 40, four points below the switch, while the switch and the extra controls still use the
    // original context.
    below.titleHeight += 24;
    FieExactSlider::doBindControls(ui, below, accessor);
    // The key must be known before the control is made, because doMakeCheckBoxButton takes its
    // title from it. Both key and path must also be set before the base's init calls valueChanged
    // and registers the observers.
    _checkBoxKey = doGetCheckBoxKey(_key);
    _checkBoxKeyPath = fw::format("properties.%@", _checkBoxKey);
    _checkBoxButton = doMakeCheckBoxButton(bind);
    if (_checkBoxButton)
        addSubview(_checkBoxButton);
    // The offset counts from the bottom of the title, so an extra control starts at y 66 when the
    // title is 16 high.
    doBindAdditionalSubControls(bind, 50);
    // The switch's steps carry the slider's title.
    FieNameUndoStepsOfKey(this, _checkBoxKey, bind.editorTitle);
}

QString FieCheckboxedSliderFloat::doGetCheckBoxKey(const QString& key)
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[FieCheckboxedSliderFloat doGetCheckBoxKey:]", key);
    return QString();
}

fw::Ref<fw::Control> FieCheckboxedSliderFloat::doMakeCheckBoxButton(const FieBindContext& bind)
{
    auto box = fw::Button::buttonWithTitle(FieBase::localizeKey(_checkBoxKey), switchFrame(bind), fw::ButtonType::Switch);
    box->setFontSize(10);
    box->setAutoresizingMask(fw::ViewWidthSizable);
    box->setControlSize(fw::ControlSize::Small);
    box->setTarget(this);
    box->setAction(fw::Selector("doCheckBoxChanged:"));
    return box;
}

// Truncation means that a stored 0.9 counts as off.
int FieCheckboxedSliderFloat::switchValue() const { return int(floatProperty(_item.get(), _checkBoxKeyPath)); }

int FieCheckboxedSliderFloat::doGetControlState()
{
    // The cast fails for a control that is not a button, and the state then reads as 0. A variant
    // with another kind of control must override both this and doValueChangedForCheckBox.
    auto* box = dynamic_cast<fw::Button*>(_checkBoxButton.get());
    return box ? box->state() : 0;
}

void FieCheckboxedSliderFloat::doValueChangedForCheckBox()
{
    if (auto* box = dynamic_cast<fw::Button*>(_checkBoxButton.get()))
        box->setState(switchValue());
}

void FieCheckboxedSliderFloat::valueChanged()
{
    // The parent refreshes first, so the enabled state set below has the last word. _limitsDisable
    // can keep the row disabled even while the switch is on.
    FieExactSlider::valueChanged();
    doValueChangedForCheckBox();
    // The row is usable exactly while the switch is on.
    _setRowEnabled(!_limitsDisable && switchValue() != 0);
    doValueChangedForAdditionalSubControls();
}

void FieCheckboxedSliderFloat::doCheckBoxChanged()
{
    const int state = doGetControlState();
    InspectorEditable* e = editable();
    // When the control already agrees with the primary item, for example after a click on the
    // segment already chosen, nothing is written and no undo step opens.
    if (!e || state == switchValue())
        return;
    // Follows the same begin, write, end sequence as performEdit, which cannot be used here
    // because it works on the slider's key. The new state goes to every selected object, whatever
    // each one held before.
    withAccessor(AccessorReason::InspectorControl, true, [&](AccessorDoc& a) {
        e->editDidBeginForKey(_checkBoxKey, a.services.get());
        applyValue(fw::Value(float(state)), _checkBoxKeyPath);
        e->editDidEndForKey(_checkBoxKey, a.services.get());
    });
}

void FieCheckboxedSliderFloat::mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item)
{
    // applyValue sends both properties through here. The slider's value takes the parent's path,
    // the switch's 0 or 1 is stored as it is, and any other key path is logged and not written.
    if (keyPath == _keyPath) {
        FieExactSlider::mssClipAndSetValue(value, keyPath, item);
    } else if (keyPath == _checkBoxKeyPath) {
        ObjectExt::fiePutValue(item, value, keyPath);
    } else {
        fw::logf("%s - %@ : %@", "-[FieCheckboxedSliderFloat mssClipAndSetValue:forKeyPath:inItem:]", "unhandled key path",
                 keyPath);
    }
}

std::vector<fw::Ref<fw::View>> FieCheckboxedSliderFloat::mssSubControls()
{
    // In tab order the switch comes after the slider's controls, although it sits above them.
    std::vector<fw::Ref<fw::View>> controls = FieExactSlider::mssSubControls();
    if (_checkBoxButton)
        controls.push_back(_checkBoxButton);
    return controls;
}

void FieCheckboxedSliderFloat::doRegisterKVO()
{
    // Handles the slider's own key path, which doObservesOwnKeyPath turns on for this class. The
    // switch has a separate flag, so each observation is added and removed independently of the
    // other.
    FieBase::doRegisterKVO();
    if (!_item || _observingSwitch || _checkBoxKey.isEmpty())
        return;
    _item->addObserver(this, _checkBoxKeyPath, 0, nullptr);
    _observingSwitch = true;
}

void FieCheckboxedSliderFloat::doUnregisterKVO()
{
    FieBase::doUnregisterKVO();
    if (!_item || !_observingSwitch)
        return;
    // Must use the same path as the registration, so _checkBoxKeyPath may not change while the
    // flag is set.
    _item->removeObserver(this, _checkBoxKeyPath);
    _observingSwitch = false;
}

void FieCheckboxedSliderFloat::observeValueForKeyPath(const QString& keyPath, fw::Object* of,
                                                      const fw::Dictionary& change, void* context)
{
    // Both properties lead to a full refresh, since the switch also decides whether the slider row
    // is enabled. Other notifications go on to the parent.
    if (of == _item.get() && (keyPath == _checkBoxKeyPath || keyPath == _keyPath)) {
        valueChanged();
        return;
    }
    FieExactSlider::observeValueForKeyPath(keyPath, of, change, context);
}

// ---------------------------------------------------------------------------
// Whole numbers

void FieCheckboxedSliderInt::doBindControls(const fw::Dictionary& ui, const FieBindContext& bind, AccessorDoc* accessor)
{
    FieCheckboxedSliderFloat::doBindControls(ui, bind, accessor);
    // Relies on the parent's binding having created _slider, so it cannot move above that call.
    _slider->setDoubleValue(modelValue().toDouble());
    _slider->becomeIntSlider();
}

MValueTransformer* FieCheckboxedSliderInt::currentValueTransformer()
{
    return MValueTransformerFacade::identValueTransformerFloat();
}

// ---------------------------------------------------------------------------
// Knob extensions

QString FieCheckboxedKnobSlider::doGetCheckBoxKey(const QString& key)
{
    // Each row pairs a slider's key with its switch's key, so "w_extend_pos" gives
    // "w_has_extend_pos". Matching is exact, and a new extension key needs a row here or it ends
    // in the log below.
    static const char* const pairs[][2] = {{"w_extend_pos", "w_has_extend_pos"}, {"w_extend_neg", "w_has_extend_neg"},
                                           {"h_extend_pos", "h_has_extend_pos"}, {"h_extend_neg", "h_has_extend_neg"},
                                           {"d_extend_pos", "d_has_extend_pos"}, {"d_extend_neg", "d_has_extend_neg"}};
    for (const auto& p : pairs)
        if (key == QLatin1String(p[0]))
            return QString::fromLatin1(p[1]);
    fw::logf("%s - %@ : %@", "-[FieCheckboxedKnobSlider doGetCheckBoxKey:]", "unsupported key", key);
    return QStringLiteral("");
}

// ---------------------------------------------------------------------------
// A stair's step count

void FieCheckboxedStairCountSlider::doPreinit()
{
    FieCheckboxedSliderInt::doPreinit();
    _stepHeightLabel = nullptr;
}

QString FieCheckboxedStairCountSlider::doGetCheckBoxKey(const QString& key)
{
    if (key == QLatin1String("stairCount"))
        return QStringLiteral("hasManualStairCount");
    fw::logf("%s - %@ : %@", "-[FieCheckboxedStairCountSlider doGetCheckBoxKey:]", "unsupported key", key);
    return QStringLiteral("");
}

fw::Ref<fw::Control> FieCheckboxedStairCountSlider::doMakeCheckBoxButton(const FieBindContext& bind)
{
    // The order of the segments is part of the data: the index is stored as hasManualStairCount,
    // so 0 must stay automatic and 1 manual. Swapping the labels would invert the setting.
    auto modes = fw::SegmentedControl::segmentedControl(
        switchFrame(bind), {localized("STR_STEP_COUNT_AUTOMATIC"), localized("STR_STEP_COUNT_MANUAL")});
    modes->setFontSize(10);
    modes->setAutoresizingMask(fw::ViewWidthSizable);
    modes->setControlSize(fw::ControlSize::Small);
    modes->setTarget(this);
    modes->setAction(fw::Selector("doCheckBoxChanged:"));
    return modes;
}

fw::SegmentedControl* FieCheckboxedStairCountSlider::modeControl() const
{
    // The base keeps the switch as a plain control; this cast gives null until the segmented
    // control exists, and the callers test for that.
    return dynamic_cast<fw::SegmentedControl*>(_checkBoxButton.get());
}

int FieCheckboxedStairCountSlider::doGetControlState()
{
    const fw::SegmentedControl* modes = modeControl();
    return modes ? int(modes->selectedSegment()) : 0;
}

void FieCheckboxedStairCountSlider::doValueChangedForCheckBox()
{
    if (fw::SegmentedControl* modes = modeControl())
        modes->setSelectedSegment(switchValue());
}

void FieCheckboxedStairCountSlider::doBindAdditionalSubControls(const FieBindContext& bind, float relativeHeight)
{
    // The label starts without text; the first valueChanged, which the base's init calls after
    // binding, fills it in.
    _stepHeightLabel = fw::TextField::labelWithString(
        QString(), fw::Rect(bind.leftMargin, bind.titleHeight + relativeHeight, 180, 18));
    _stepHeightLabel->setBordered(false);
    _stepHeightLabel->setDrawsBackground(false);
    _stepHeightLabel->setEditable(false);
    _stepHeightLabel->setFontSize(10);
    addSubview(_stepHeightLabel);
}

void FieCheckboxedStairCountSlider::doValueChangedForAdditionalSubControls()
{
    // The step height is taken from the primary item only. An item that is not Furniture leaves
    // the label as it was. The text is renewed with each valueChanged, so it follows both the step
    // count and the automatic or manual choice.
    auto* furniture = dynamic_cast<Furniture*>(_item.get());
    if (!_stepHeightLabel || !furniture)
        return;
    const QString length = Metrics::shared()->lineStringFromValue(furniture->doCalculateHeightPerStep());
    _stepHeightLabel->setStringValue(fw::format("%@ %@", localized("STR_SIZE_PER_STEP"), length));
}
