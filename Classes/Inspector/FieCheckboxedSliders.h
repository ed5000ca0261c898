#pragma once
// Exact sliders with a switch above them: a second property of the same object says whether the
// slider row may be used (a knob's extension switched on, a stair's manual step count). While the
// switch is off the row still shows its value, disabled. A switch change is one undo step.

#include "Classes/Inspector/FieExactSlider.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/SegmentedControl.h"

class FieCheckboxedSliderFloat : public FieExactSlider {
    FW_OBJECT(FieCheckboxedSliderFloat, FieExactSlider)
public:
    static float doGetSpaceForAdditionalSubControls() { return 0; }
    static float doGetReservedSpace(const FieInitContext&) { return doGetTitleHeight() + 20 + 24; }

    void doPreinit() override;
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    void valueChanged() override;
    void mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item) override;
    std::vector<fw::Ref<fw::View>> mssSubControls() override;
    bool doObservesOwnKeyPath() override { return true; }
    void doRegisterKVO() override;
    void doUnregisterKVO() override;
    void observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                void* context) override;

    // The switch property of an editor key; empty (logged) for a key without one.
    virtual QString doGetCheckBoxKey(const QString& key);
    virtual fw::Ref<fw::Control> doMakeCheckBoxButton(const FieBindContext& bind);
    // The state the switch control shows: 0 off, 1 on.
    virtual int doGetControlState();
    virtual void doValueChangedForCheckBox();
    virtual void doBindAdditionalSubControls(const FieBindContext&, float /*relativeHeight*/) {}
    virtual void doValueChangedForAdditionalSubControls() {}
    void doCheckBoxChanged();

    QString checkBoxKey() const { return _checkBoxKey; }
    QString checkBoxKeyPath() const { return _checkBoxKeyPath; }
    fw::Control* checkBoxControl() const { return _checkBoxButton.get(); }
    // The switch property of the primary item, truncated.
    int switchValue() const;

protected:
    fw::Ref<fw::Control> _checkBoxButton;
    QString _checkBoxKey;
    QString _checkBoxKeyPath;
    bool _observingSwitch = false;
};

class FieCheckboxedSliderInt : public FieCheckboxedSliderFloat {
    FW_OBJECT(FieCheckboxedSliderInt, FieCheckboxedSliderFloat)
public:
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    MValueTransformer* currentValueTransformer() override;
    QString currentAbbreviation() override { return QStringLiteral(""); }
    bool alrtAllowsFloats() override { return false; }
};

class FieCheckboxedKnobSlider : public FieCheckboxedSliderFloat {
    FW_OBJECT(FieCheckboxedKnobSlider, FieCheckboxedSliderFloat)
public:
    static float doGetSpaceForAdditionalSubControls() { return 20; }
    static float doGetReservedSpace(const FieInitContext&) { return doGetTitleHeight() + 20 + 24 + 20; }
    QString doGetCheckBoxKey(const QString& key) override;
};

class FieCheckboxedStairCountSlider : public FieCheckboxedSliderInt {
    FW_OBJECT(FieCheckboxedStairCountSlider, FieCheckboxedSliderInt)
public:
    static float doGetSpaceForAdditionalSubControls() { return 22; }
    static float doGetReservedSpace(const FieInitContext&) { return doGetTitleHeight() + 20 + 24 + 22; }
    void doPreinit() override;
    QString doGetCheckBoxKey(const QString& key) override;
    fw::Ref<fw::Control> doMakeCheckBoxButton(const FieBindContext& bind) override;
    int doGetControlState() override;
    void doValueChangedForCheckBox() override;
    void doBindAdditionalSubControls(const FieBindContext& bind, float relativeHeight) override;
    void doValueChangedForAdditionalSubControls() override;
    fw::TextField* stepHeightLabel() const { return _stepHeightLabel.get(); }
    fw::SegmentedControl* modeControl() const;

private:
    fw::Ref<fw::TextField> _stepHeightLabel;
};
