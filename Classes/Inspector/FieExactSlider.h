#pragma once
// The inspector's editor of one numeric property: a text field for the exact value, the unit, and a
// slider whose range follows the object's own limits. A drag of the slider changes the objects live
// (the scene feed is flushed per step, the update graph runs once at the release) and is one undo
// step; every value is clipped to each object's own limits before it is stored.

#include "Classes/GUIUtilities/AlertTextField.h"
#include "Classes/Inspector/FieBase.h"

#include "Platform/UI/Slider.h"

#include <memory>

class AccessorDoc;
class MValueTransformer;

class DelegateSliderDelegate {
public:
    virtual ~DelegateSliderDelegate() = default;
    virtual DocumentHandle* document() = 0;
    virtual void dsSelectSlider(float value) = 0;
    virtual void dsValueDidBeginEditing(AccessorDoc& accessor) = 0;
    virtual void dsValueDidChange(float value, AccessorDoc& accessor) = 0;
    virtual void dsValueDidEndEditing(float value, AccessorDoc& accessor) = 0;
};

// A slider that reports the beginning, the steps and the end of a drag to its delegate, the whole
// drag under one accessor.
class DelegateSlider : public fw::Slider {
    FW_OBJECT(DelegateSlider, fw::Slider)
public:
    ~DelegateSlider() override;
    void initWithFrame(const fw::Rect& frame) override;  // not to be used
    void initWithFrame_delegate(const fw::Rect& frame, DelegateSliderDelegate* delegate);
    void retainDelegate(fw::Object* holder) { _retainedDelegate = fw::Ref<fw::Object>(holder); }
    void releaseDelegate();
    void becomeIntSlider();
    bool didInvokeBegin() const { return _didInvokeBegin; }
    bool resignFirstResponder() override;

protected:
    void trackingDidBegin() override;
    void trackingDidEnd() override;
    void valueDidChangeByUser() override;

private:
    void _sliderWillChange();
    void _sliderDidEnd();
    void _endDrag();
    DelegateSliderDelegate* _sliderDelegate = nullptr;  // not retained but between retain and release
    fw::Ref<fw::Object> _retainedDelegate;
    bool _didInvokeBegin = false;
    float _oldValue = 0;
    std::unique_ptr<AccessorDoc> _dragAccessor;
    MConfigUpdater* _suspendedUpdater = nullptr;
};

class FieExactSlider : public FieBase, public AlertTextFieldDelegate, public DelegateSliderDelegate {
    FW_OBJECT(FieExactSlider, FieBase)
public:
    static float doGetReservedSpace(const FieInitContext&) { return doGetTitleHeight() + 22; }
    static fw::Rect doGetAlertTextFieldRect(const FieBindContext& c);
    static fw::Rect doGetMetricsFieldRect(const FieBindContext& c);
    static fw::Rect doGetSliderRect(const FieBindContext& c);

    void doPreinit() override;
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    void doUnbindControls() override;
    void valueChanged() override;
    // A value the item takes by another way (a linked size, the item's own limits, undo, the plan)
    // shows at once.
    bool doObservesOwnKeyPath() override { return true; }
    void mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item) override;
    std::vector<fw::Ref<fw::View>> mssSubControls() override;

    virtual MValueTransformer* currentValueTransformer();
    virtual QString currentAbbreviation();

    // AlertTextFieldDelegate
    DocumentHandle* document() override { return FieBase::document(); }
    bool alrtAllowsFloats() override { return true; }
    float alrtGetMinimum() override;
    float alrtGetMaximum() override;
    void alrtTextDidBeginEditing(AccessorServices* accessor) override;
    void alrtTextDidEndEditing(float value, AccessorServices* accessor) override;
    void alrtTextDidChange(float value, AccessorServices* accessor) override;

    // DelegateSliderDelegate
    void dsSelectSlider(float) override {}
    void dsValueDidBeginEditing(AccessorDoc& accessor) override;
    void dsValueDidChange(float value, AccessorDoc& accessor) override;
    void dsValueDidEndEditing(float value, AccessorDoc& accessor) override;

    AlertTextField* alertTextField() const { return _alertTextField.get(); }
    fw::TextField* metricsField() const { return _metricsField.get(); }
    DelegateSlider* slider() const { return _slider.get(); }
    bool rowIsEnabled() const { return _rowEnabled; }
    // The short note beside the title after a typed value was limited ("At most 1.44 m"); empty
    // while the field shows what was typed or the value changed since.
    QString clampHint() const;

protected:
    float _modelMinValue();
    float _modelMaxValue();
    float _modelLimit(const char* prefix);
    void _applyFromTextField(float displayValue);
    void _setRowEnabled(bool on);
    // The typed value (display units) against the one the item took.
    void _noteClamp(float typedModelValue);
    void _clearClampHint();
    fw::Ref<AlertTextField> _alertTextField;
    fw::Ref<fw::TextField> _metricsField;
    fw::Ref<fw::TextField> _clampHint;
    float _clampedValue = 0;  // the model value the hint speaks of
    fw::Ref<DelegateSlider> _slider;
    bool _rowEnabled = true;
    bool _limitsDisable = false;
};

class FieExactSliderIdent : public FieExactSlider {
    FW_OBJECT(FieExactSliderIdent, FieExactSlider)
public:
    MValueTransformer* currentValueTransformer() override;
    QString currentAbbreviation() override { return QStringLiteral(""); }
};

class FieExactIntSlider : public FieExactSlider {
    FW_OBJECT(FieExactIntSlider, FieExactSlider)
public:
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    MValueTransformer* currentValueTransformer() override;
    QString currentAbbreviation() override { return QStringLiteral(""); }
    bool alrtAllowsFloats() override { return false; }
};

class FieExactPercentSlider : public FieExactSlider {
    FW_OBJECT(FieExactPercentSlider, FieExactSlider)
public:
    MValueTransformer* currentValueTransformer() override;
    QString currentAbbreviation() override { return QStringLiteral("%"); }
    bool alrtAllowsFloats() override { return false; }
};

class FieExactLookUpDownSlider : public FieExactSlider {
    FW_OBJECT(FieExactLookUpDownSlider, FieExactSlider)
public:
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    MValueTransformer* currentValueTransformer() override;
    QString currentAbbreviation() override;
};

class FieExactRotationSlider : public FieExactSlider {
    FW_OBJECT(FieExactRotationSlider, FieExactSlider)
public:
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    MValueTransformer* currentValueTransformer() override;
    QString currentAbbreviation() override;
    float alrtGetMinimum() override { return 0; }
    float alrtGetMaximum() override { return 360; }
    void applyValue(const fw::Value& value, const QString& keyPath) override;
    void mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item) override;
};

// Enabled only while a banister is switched on.
class FieExactSliderBanisterDepth : public FieExactSlider {
    FW_OBJECT(FieExactSliderBanisterDepth, FieExactSlider)
public:
    bool doEnableBanisterDepth();
    void valueChanged() override;
};
