/*
 * Edits one number through a text field and a slider that write the same model property. The
 * slider works in model units and the text field in display units, with currentValueTransformer
 * converting between them. DelegateSlider turns mouse and key input into begin, change and end
 * calls to the field, and a drag keeps the configuration updater suspended until the release.
 * After an edit the controls show what the model took, which may differ from the input, and
 * valueChanged leaves a control alone while the user is working in it. The variants replace the
 * transformer, the unit, the range or the enabling.
 */
#include "Classes/Inspector/FieExactSlider.h"

#include "Classes/Base/MValueTransformerFacade.h"
#include "Classes/Base/Metrics.h"
#include "Classes/Base/ObjectExt.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/MultiSelectionRep.h"
#include "Classes/GUIUtilities/CurrentFormatterFloat.h"
#include "Classes/Inspector/InspectorSeams.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Materials/MConfigUpdater.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/SelectableProtocols.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/SFMarker.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"

#include <cmath>

FW_DEFINE_CLASS(DelegateSlider, fw::Slider, fw::NotArchivable)
FW_DEFINE_CLASS(FieExactSlider, FieBase, fw::NotArchivable)
FW_DEFINE_CLASS(FieExactSliderIdent, FieExactSlider, fw::NotArchivable)
FW_DEFINE_CLASS(FieExactIntSlider, FieExactSlider, fw::NotArchivable)
FW_DEFINE_CLASS(FieExactPercentSlider, FieExactSlider, fw::NotArchivable)
FW_DEFINE_CLASS(FieExactLookUpDownSlider, FieExactSlider, fw::NotArchivable)
FW_DEFINE_CLASS(FieExactRotationSlider, FieExactSlider, fw::NotArchivable)
FW_DEFINE_CLASS(FieExactSliderBanisterDepth, FieExactSlider, fw::NotArchivable)

FIE_REGISTER(FieExactSlider, "ExactSlider")
FIE_REGISTER(FieExactSliderIdent, "ExactSliderIdent")
FIE_REGISTER(FieExactIntSlider, "ExactIntSlider")
FIE_REGISTER(FieExactPercentSlider, "ExactPercentSlider")
FIE_REGISTER(FieExactLookUpDownSlider, "ExactLookUpDownSlider")
FIE_REGISTER(FieExactRotationSlider, "ExactRotationSlider")
FIE_REGISTER(FieExactSliderBanisterDepth, "ExactSliderBanisterDepth")

namespace {
// Runs the scene updates collected so far, so the scene follows each step of a drag instead of
// waiting for the accessor to close. An accessor without a marker has nothing to run.
void flushSceneFeed(AccessorDoc& accessor)
{
    if (SFMarker* marker = accessor.GetSFMarker()) {
        marker->InvokeAllSceneUpdates();
        marker->Validate();
    }
}
}  // namespace

// ---------------------------------------------------------------------------
// DelegateSlider

DelegateSlider::~DelegateSlider() { _endDrag(); }

// Reports the call but still sets up the base slider, without attaching a delegate. The
// initializer below calls the base class directly and so does not pass through here.
void DelegateSlider::initWithFrame(const fw::Rect& frame)
{
    fw::logf("%s - invalid initializer! ('%@')", "-[DelegateSlider initWithFrame:]", className());
    fw::Slider::initWithFrame(frame);
}

void DelegateSlider::initWithFrame_delegate(const fw::Rect& frame, DelegateSliderDelegate* delegate)
{
    fw::Slider::initWithFrame(frame);
    _sliderDelegate = delegate;
    _didInvokeBegin = false;
    _oldValue = 0;
    setAllowsTickMarkValuesOnly(false);
    setContinuous(true);
}

// The drag is closed first, so the updater is resumed and the accessor released even when the
// controls are unbound with the button down. The plain pointer is cleared before the owning
// reference, whose release may destroy the delegate.
void DelegateSlider::releaseDelegate()
{
    _endDrag();
    _sliderDelegate = nullptr;
    _retainedDelegate = nullptr;
}

// The range and value must be set beforehand: they are checked here, though only logged, and the
// tick marks are counted from them. A range of 2 to 10 gives 8 + 1 = 9 marks, one for each whole
// number, and the slider then stops only on marks.
void DelegateSlider::becomeIntSlider()
{
    auto check = [](double v, const char* what) {
        if (v != std::round(v))
            fw::logf("%s - %@ : %f", "-[DelegateSlider becomeIntSlider]", what, v);
    };
    check(doubleValue(), "slider float value is not an int value");
    check(minValue(), "slider min value is not an int value");
    check(maxValue(), "slider max value is not an int value");
    setNumberOfTickMarks(qint64(std::llround(maxValue() - minValue())) + 1);
    setAllowsTickMarkValuesOnly(true);
}

// The press opens the accessor of the whole drag; its end runs the update graph once.
void DelegateSlider::trackingDidBegin()
{
    if (!_sliderDelegate || !isEnabled())
        return;
    DocumentHandle* document = _sliderDelegate->document();
    // An accessor is opened only when none is current; otherwise the drag joins the one already
    // open. The unique pointer stays empty in that case, so _endDrag does not close an accessor
    // this slider did not open.
    if (IModelDocument* model = IModelDocument::of(document); model && !GetCurrentAccessor())
        _dragAccessor = std::make_unique<AccessorDoc>(model, AccessorReason::MouseDown, true);
    // The updater is remembered so that _endDrag resumes the same one. Each beginSuspend needs its
    // endSuspend, which is why the destructor and releaseDelegate also call _endDrag.
    _suspendedUpdater = mconfigUpdaterOf(document);
    if (_suspendedUpdater)
        _suspendedUpdater->beginSuspend();
    // The value at the press is the mark against which _sliderWillChange recognises a press that
    // has not moved the knob.
    _oldValue = floatValue();
    _sliderDelegate->dsSelectSlider(_oldValue);
    _didInvokeBegin = false;
}

void DelegateSlider::trackingDidEnd()
{
    // The edit must end before the drag does, because the end call still writes a value and should
    // find the drag's accessor open.
    _sliderDidEnd();
    _endDrag();
}

void DelegateSlider::_endDrag()
{
    // Resumes the updater while the drag's accessor still exists, then releases the accessor. Both
    // members are empty afterwards, so a second call does nothing.
    if (_suspendedUpdater) {
        _suspendedUpdater->endSuspend();
        _suspendedUpdater = nullptr;
    }
    _dragAccessor.reset();
}

void DelegateSlider::valueDidChangeByUser()
{
    _sliderWillChange();
    // A change without a drag (a click on the track, a key) is an edit of its own.
    if (!isTracking())
        _sliderDidEnd();
}

void DelegateSlider::_sliderWillChange()
{
    // During a drag the starting value is not sent. Dragging from 10 to 12 and back to 10 sends 12
    // but not the second 10; the release still writes it, because dsValueDidEndEditing applies the
    // final value again.
    if (!_sliderDelegate || (isTracking() && floatValue() == _oldValue))
        return;
    // One step of an edit: the begin call goes out only before the first change, and the scene is
    // brought up to date after each change.
    auto step = [this](AccessorDoc& a) {
        if (!_didInvokeBegin)
            _sliderDelegate->dsValueDidBeginEditing(a);
        _sliderDelegate->dsValueDidChange(floatValue(), a);
        flushSceneFeed(a);
    };
    // Uses the open accessor where there is one, as in a drag. A single click or key press opens
    // its own, which closes at the end of its block. With neither an accessor nor a document model
    // nothing is sent, and the edit does not count as begun.
    if (AccessorDoc* live = GetCurrentAccessor()) {
        step(*live);
    } else if (IModelDocument* model = IModelDocument::of(_sliderDelegate->document())) {
        AccessorDoc own(model, AccessorReason::InspectorEditing, true);
        step(own);
    } else {
        return;
    }
    _didInvokeBegin = true;
}

void DelegateSlider::_sliderDidEnd()
{
    // Without a begin there is no end, so a press that moves nothing, or a loss of focus with no
    // change, sends nothing to the delegate.
    if (!_didInvokeBegin || !_sliderDelegate)
        return;
    if (AccessorDoc* live = GetCurrentAccessor()) {
        _sliderDelegate->dsValueDidEndEditing(floatValue(), *live);
    } else if (IModelDocument* model = IModelDocument::of(_sliderDelegate->document())) {
        AccessorDoc own(model, AccessorReason::InspectorEditing, true);
        _sliderDelegate->dsValueDidEndEditing(floatValue(), own);
    }
    _didInvokeBegin = false;
}

bool DelegateSlider::resignFirstResponder()
{
    // An edit still open is ended before the focus moves on, so it does not run into the next
    // control's edit.
    _sliderDidEnd();
    return fw::Slider::resignFirstResponder();
}

// ---------------------------------------------------------------------------
// FieExactSlider

fw::Rect FieExactSlider::doGetAlertTextFieldRect(const FieBindContext& c)
{
    // Together with the two rectangles below this forms one row under the title. With a left
    // margin of 10 and a width of 300 the field spans 10 to 110, the unit 115 to 145 and the
    // slider 150 to 300; a change to one must keep the others clear.
    return fw::Rect(c.leftMargin, c.titleHeight, 100, 22);
}

fw::Rect FieExactSlider::doGetMetricsFieldRect(const FieBindContext& c)
{
    return fw::Rect(c.leftMargin + 105, c.titleHeight + 4, 30, 14);
}

fw::Rect FieExactSlider::doGetSliderRect(const FieBindContext& c)
{
    return fw::Rect(c.leftMargin + 140, c.titleHeight, c.width - c.leftMargin - 140, 20);
}

void FieExactSlider::doPreinit()
{
    // Null marks a control that is not built yet; valueChanged, _setRowEnabled and
    // doUnbindControls test for it.
    _alertTextField = nullptr;
    _metricsField = nullptr;
    _slider = nullptr;
}

MValueTransformer* FieExactSlider::currentValueTransformer() { return MValueTransformerFacade::metricsValueTransformer(); }

QString FieExactSlider::currentAbbreviation() { return Metrics::shared()->textFieldAbbreviation(); }

// Limits are properties of the item named by prefix and key: "min" and "width" give
// "properties.minwidth". A missing item or property is logged and counts as 0. Both limits missing
// therefore make an empty range, which disables the row at binding unless the description has an
// "enabled" key.
float FieExactSlider::_modelLimit(const char* prefix)
{
    const QString keyPath = fw::format("properties.%s%@", prefix, _key);
    const fw::Value v = _item ? _item->valueForKeyPath(keyPath) : fw::Value();
    if (v.isNull()) {
        fw::logf("%s - %@ : %@", "-[FieExactSlider _modelLimit]", "key not defined", keyPath);
        return 0;
    }
    return float(v.toDouble());
}

float FieExactSlider::_modelMinValue() { return _modelLimit("min"); }
float FieExactSlider::_modelMaxValue() { return _modelLimit("max"); }

// The text field checks its input in display units, so the limits are scaled for it. With a scale
// of 0.01 a model maximum of 250 becomes 2.5.
float FieExactSlider::alrtGetMinimum() { return _modelMinValue() * currentValueTransformer()->modelToDisplayScale(); }
float FieExactSlider::alrtGetMaximum() { return _modelMaxValue() * currentValueTransformer()->modelToDisplayScale(); }

void FieExactSlider::doBindControls(const fw::Dictionary& ui, const FieBindContext& bind, AccessorDoc*)
{
    _alertTextField = AlertTextField::alertTextField(doGetAlertTextFieldRect(bind), this);
    _alertTextField->setEditable(true);
    _alertTextField->setSelectable(true);

    _metricsField = fw::TextField::labelWithString(currentAbbreviation(), doGetMetricsFieldRect(bind));
    _metricsField->setBordered(false);
    _metricsField->setDrawsBackground(false);
    _metricsField->setEditable(false);
    _metricsField->setFontSize(11);

    _slider = fw::make<DelegateSlider>();
    _slider->initWithFrame_delegate(doGetSliderRect(bind), this);
    // The slider holds a reference to this editor while the editor holds the slider.
    // doUnbindControls has to release it, or the two keep each other alive.
    _slider->retainDelegate(this);
    _slider->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewMaxXMargin);
    _slider->setControlSize(fw::ControlSize::Small);
    _slider->setNumberOfTickMarks(11);
    _slider->setAllowsTickMarkValuesOnly(false);
    if (ui.objectForKey("circular").toBool()) {
        _slider->setSliderType(fw::SliderType::Circular);
        _slider->setNumberOfTickMarks(0);
    }
    const float lo = _modelMinValue(), hi = _modelMaxValue();
    _slider->setMinValue(lo);
    _slider->setMaxValue(hi);
    const bool hasEnabled = ui.containsKey("enabled");
    // An "enabled" key in the description decides by itself, even for an empty range. Without the
    // key the row is disabled when the limits are practically equal: 90 to 90 disables it, 0 to 90
    // does not.
    _limitsDisable = (hasEnabled || std::fabs(hi - lo) < 0.0001f) && !ui.objectForKey("enabled").toBool();
    addSubview(_slider);
    addSubview(_alertTextField);
    addSubview(_metricsField);
    // In the title line, right-aligned, hidden until a typed value is limited.
    const double hintX = bind.leftMargin + 100;
    _clampHint = fw::TextField::labelWithString(QString(), fw::Rect(hintX, 0, std::max(0.0, double(bind.width) - hintX - 4),
                                                                    std::max(12.0, double(bind.titleHeight))));
    _clampHint->setBordered(false);
    _clampHint->setDrawsBackground(false);
    _clampHint->setEditable(false);
    _clampHint->setSelectable(false);
    _clampHint->setFontSize(10);
    _clampHint->setAlignment(fw::TextAlignment::Right);
    _clampHint->setTextColor(fw::Color::deviceRGB(0.7, 0.25, 0.0));
    _clampHint->setAutoresizingMask(fw::ViewWidthSizable);
    _clampHint->setHidden(true);
    addSubview(_clampHint);
    // Comes last because _setRowEnabled skips controls that do not exist yet.
    _setRowEnabled(!_limitsDisable);
}

QString FieExactSlider::clampHint() const { return _clampHint && !_clampHint->isHidden() ? _clampHint->stringValue() : QString(); }

void FieExactSlider::_clearClampHint()
{
    if (_clampHint && !_clampHint->isHidden()) {
        _clampHint->setStringValue(QString());
        _clampHint->setHidden(true);
    }
}

// Expects the typed number in model units and must run after the value was applied, since it reads
// back what the model took. With a maximum of 250, typing 300 leaves 250 in the model, and the
// hint names 250 as the maximum.
void FieExactSlider::_noteClamp(float typed)
{
    if (!_clampHint)
        return;
    const float taken = float(modelValue().toDouble());
    MValueTransformer* t = currentValueTransformer();
    const fw::Value shownTaken = t->transformedValue(fw::Value(double(taken)));
    const fw::Value shownTyped = t->transformedValue(fw::Value(double(typed)));
    // Limited only where the field shows another number than was typed.
    const fw::Formatter* f = _alertTextField ? _alertTextField->formatter() : nullptr;
    // The comparison uses the text the field would show, so a difference lost in formatting raises
    // no hint and removes an older one.
    const QString takenText = f ? f->stringForObjectValue(shownTaken) : shownTaken.description();
    const QString typedText = f ? f->stringForObjectValue(shownTyped) : shownTyped.description();
    if (takenText == typedText) {
        _clearClampHint();
        return;
    }
    const QString unit = currentAbbreviation();
    const QString value = unit.isEmpty() ? takenText : takenText + QLatin1Char(' ') + unit;
    const char* key = typed > taken ? "STR_FIELD_LIMITED_TO_MAXIMUM" : "STR_FIELD_LIMITED_TO_MINIMUM";
    // Kept so that valueChanged can tell when the model has moved away from the limited value and
    // the hint no longer applies.
    _clampedValue = taken;
    _clampHint->setStringValue(fw::format(fw::Bundle::mainBundle().localizedString(QString::fromLatin1(key), QString()), value));
    _clampHint->setHidden(false);
}

void FieExactSlider::_setRowEnabled(bool on)
{
    _rowEnabled = on;
    if (_alertTextField) {
        _alertTextField->setEditable(on);
        _alertTextField->setSelectable(on);
        _alertTextField->setEnabled(on);
    }
    if (_metricsField)
        _metricsField->setEnabled(on);
    if (_slider)
        _slider->setEnabled(on);
}

void FieExactSlider::valueChanged()
{
    if (!_slider || !_alertTextField)
        return;
    const fw::Value v = modelValue();
    // The limits are read again each time, as they belong to the item and may have changed since
    // binding. They are set before the value so that the knob is placed within the current range.
    _slider->setMinValue(_modelMinValue());
    _slider->setMaxValue(_modelMaxValue());
    // A slider being dragged and a field being typed in keep the user's input; the other control
    // still follows the model.
    if (!_slider->isTracking())
        _slider->setDoubleValue(v.toDouble());
    if (!_alertTextField->alrtIsEditing())
        _alertTextField->setObjectValue(currentValueTransformer()->transformedValue(fw::Value(v.toDouble())));
    if (_metricsField)
        _metricsField->setStringValue(currentAbbreviation());
    // The note speaks of the value the item took; an undo, a drag or another edit moves it on.
    if (std::fabs(float(v.toDouble()) - _clampedValue) > 1e-4f)
        _clearClampHint();
}

void FieExactSlider::doUnbindControls()
{
    // Both controls point back to this editor and may outlive the binding, so both links are cut
    // here.
    if (_slider)
        _slider->releaseDelegate();
    if (_alertTextField)
        _alertTextField->setAlertTextFieldDelegate(nullptr);
}

void FieExactSlider::_applyFromTextField(float displayValue)
{
    // Turns the shown number into model units: with a scale of 0.01, 2.5 becomes 250. A scale of 0
    // leaves the number as it is, which avoids a division by zero.
    const float scale = currentValueTransformer()->modelToDisplayScale();
    applyValue(fw::Value(scale != 0 ? displayValue / scale : displayValue), _keyPath);
}

void FieExactSlider::alrtTextDidBeginEditing(AccessorServices* accessor)
{
    // The step is opened when the typing ends: a step opened at the first keystroke would be
    // dropped at the end of that event, its value not having changed yet.
    if (!accessor)
        fw::logf("%s - %@ == NULL", "-[FieExactSlider alrtTextDidBeginEditing:]", "pAccessor");
}

void FieExactSlider::alrtTextDidEndEditing(float value, AccessorServices* accessor)
{
    if (!accessor) {
        fw::logf("%s - %@ == NULL", "-[FieExactSlider alrtTextDidEndEditing:accessor:]", "pAccessor");
        return;
    }
    // An item that is not InspectorEditable still gets the value, just without the begin and end
    // calls around it.
    InspectorEditable* e = editable();
    if (e)
        e->editDidBeginForKey(_key, accessor);
    _applyFromTextField(value);
    if (e)
        e->editDidEndForKey(_key, accessor);
    // The field shows what the item took (clipped, or moved by its proportions), and says so
    // when that is not what was typed.
    valueChanged();
    // The hint compares in model units, so the typed number is divided by the scale in the same
    // way as when it was applied.
    const float scale = currentValueTransformer()->modelToDisplayScale();
    _noteClamp(scale != 0 ? value / scale : value);
}

void FieExactSlider::alrtTextDidChange(float value, AccessorServices*) { _applyFromTextField(value); }

void FieExactSlider::dsValueDidBeginEditing(AccessorDoc& accessor)
{
    if (InspectorEditable* e = editable())
        e->editDidBeginForKey(_key, accessor.services.get());
}

void FieExactSlider::dsValueDidChange(float value, AccessorDoc&)
{
    // The slider's range is already in model units, so its value is applied without conversion.
    // The text field then shows the model's value, not the slider's, because applying may have
    // limited it.
    applyValue(fw::Value(value), _keyPath);
    if (_alertTextField && !_alertTextField->alrtIsEditing())
        _alertTextField->setObjectValue(currentValueTransformer()->transformedValue(modelValue()));
}

void FieExactSlider::dsValueDidEndEditing(float value, AccessorDoc& accessor)
{
    // Applies the final value once more before the edit closes, so it is written even when
    // _sliderWillChange skipped it.
    dsValueDidChange(value, accessor);
    if (InspectorEditable* e = editable())
        e->editDidEndForKey(_key, accessor.services.get());
}

void FieExactSlider::mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item)
{
    if (!item)
        return;
    // These two keys have no limits of their own and borrow those of the width and the depth:
    // "virtualHeightForHeightSlider" is limited by "properties.mindepth" and
    // "properties.maxdepth".
    const QString limitsKey = _key == "virtualWidthForWidthSlider"    ? QStringLiteral("width")
                              : _key == "virtualHeightForHeightSlider" ? QStringLiteral("depth")
                                                                       : _key;
    // The limits come from the object passed in, not from _item, so each object is limited by its
    // own range. For 50 to 250 a value of 300 becomes 250 and 20 becomes 50. The maximum is
    // applied last and wins if the two limits cross.
    const float lo = floatProperty(item, "properties.min" + limitsKey);
    const float hi = floatProperty(item, "properties.max" + limitsKey);
    float v = float(value.toDouble());
    v = std::max(v, lo);
    v = std::min(v, hi);
    ObjectExt::fiePutValue(item, fw::Value(v), keyPath);
}

std::vector<fw::Ref<fw::View>> FieExactSlider::mssSubControls()
{
    std::vector<fw::Ref<fw::View>> controls;
    if (_alertTextField)
        controls.push_back(_alertTextField);
    if (_slider)
        controls.push_back(_slider);
    return controls;
}

// ---------------------------------------------------------------------------
// Variants

MValueTransformer* FieExactSliderIdent::currentValueTransformer() { return MValueTransformerFacade::identValueTransformerFloat(); }

void FieExactIntSlider::doBindControls(const fw::Dictionary& ui, const FieBindContext& bind, AccessorDoc* accessor)
{
    FieExactSlider::doBindControls(ui, bind, accessor);
    // The base class sets the range but not the value. The value has to be in place before
    // becomeIntSlider, which checks it for being whole.
    _slider->setDoubleValue(modelValue().toDouble());
    _slider->becomeIntSlider();
}

MValueTransformer* FieExactIntSlider::currentValueTransformer() { return MValueTransformerFacade::identValueTransformerInt(); }

MValueTransformer* FieExactPercentSlider::currentValueTransformer() { return MValueTransformerFacade::percentValueTransformer(); }

namespace {
QString degreeSign() { return fw::Bundle::mainBundle().localizedString(QStringLiteral("STR_CHAR_DEGR"), QStringLiteral("°")); }
}  // namespace

void FieExactLookUpDownSlider::doBindControls(const fw::Dictionary& ui, const FieBindContext& bind, AccessorDoc* accessor)
{
    FieExactSlider::doBindControls(ui, bind, accessor);
    // Set after the base class has created the field. _noteClamp formats with it too, so it also
    // decides when two numbers look alike.
    _alertTextField->setFormatter(CurrentFormatterFloat::currentFormatterFloat(1));
}

MValueTransformer* FieExactLookUpDownSlider::currentValueTransformer() { return MValueTransformerFacade::identValueTransformerFloat(); }
QString FieExactLookUpDownSlider::currentAbbreviation() { return degreeSign(); }

void FieExactRotationSlider::doBindControls(const fw::Dictionary& ui, const FieBindContext& bind, AccessorDoc* accessor)
{
    // With several objects selected the slider turns the selection as a whole.
    auto* view = accessor ? FloorView::of(accessor->floorView) : nullptr;
    MultiSelectionRotateManager* rotate = view ? view->multiSelectionRotateManager() : nullptr;
    // The representative of the selection takes the item's place before the base class binds,
    // because the limits read there come from _item. Without a representative the single item
    // stays.
    if (MultiSelectionRep* rep = rotate ? rotate->multiSelectionRep() : nullptr)
        _item = fw::Ref<fw::Object>(rep);
    FieExactSlider::doBindControls(ui, bind, accessor);
    // Replaces the range the base class has just taken from the model with a full turn.
    _slider->setMinValue(0);
    _slider->setMaxValue(360);
    fw::Rect r = _slider->frame();
    // Makes the frame square, and the mask below drops the stretching so that it stays square when
    // the inspector gets wider.
    r.size.width = r.size.height;
    _slider->setFrame(r);
    _slider->setAutoresizingMask(fw::ViewMaxXMargin);
    _alertTextField->setFormatter(CurrentFormatterFloat::currentFormatterFloat(1));
    // Undoes the disabling the base class may have decided from the limits or the "enabled" key,
    // so rotation is open for editing after binding.
    _setRowEnabled(true);
}

MValueTransformer* FieExactRotationSlider::currentValueTransformer() { return MValueTransformerFacade::rotationValueTransformer(); }
QString FieExactRotationSlider::currentAbbreviation() { return degreeSign(); }

void FieExactRotationSlider::applyValue(const fw::Value& value, const QString& keyPath)
{
    auto* rep = dynamic_cast<MultiSelectionRep*>(_item.get());
    if (!rep) {
        FieExactSlider::applyValue(value, keyPath);
        return;
    }
    // The whole selection is turned by one write to its representative, with the updater and the
    // representative both suspended around it. They are resumed in reverse order, the updater
    // last, once the representative is done.
    MConfigUpdater* updater = mconfigUpdaterOf(_document);
    if (updater)
        updater->beginSuspend();
    rep->beginSuspend();
    mssClipAndSetValue(value, keyPath, rep);
    rep->endSuspend();
    if (updater)
        updater->endSuspend();
}

void FieExactRotationSlider::mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item)
{
    // An angle wraps around instead of stopping at a limit: 370 becomes 10, -90 becomes 270 and
    // 360 becomes 0. The result is at least 0 and below 360, and the item's minimum and maximum
    // are not consulted.
    double v = value.toDouble();
    while (v >= 360)
        v -= 360;
    while (v < 0)
        v += 360;
    ObjectExt::fiePutValue(item, fw::Value(float(v)), keyPath);
}

bool FieExactSliderBanisterDepth::doEnableBanisterDepth()
{
    // One banister on any of the three sides is enough. The styles are stored as floats and
    // rounded, so 0.4 counts as none and 0.6 as a style.
    for (const char* k : {"properties.style_banister_left", "properties.style_banister_right", "properties.style_banister_top"})
        if (std::lround(floatProperty(_item.get(), QString::fromLatin1(k))) != 0)
            return true;
    return false;
}

void FieExactSliderBanisterDepth::valueChanged()
{
    FieExactSlider::valueChanged();
    // Decided anew at each refresh, since the styles can change while the editor is shown. A row
    // disabled at binding stays disabled whatever the styles are.
    _setRowEnabled(!_limitsDisable && doEnableBanisterDepth());
}
