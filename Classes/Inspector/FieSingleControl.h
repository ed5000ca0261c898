#pragma once
// The editors made of one control below their title (a check box, a pop-up, a segmented control, a
// push button): the row the control takes, its look, its action, the value it follows and how the
// value reaches the model are the same for all of them; each editor fills its control, shows the
// model's value in it and turns the user's change into an edit.

#include "Classes/Inspector/FieBase.h"

#include "Platform/UI/Control.h"

class FieSingleControlBase : public FieBase {
    FW_OBJECT(FieSingleControlBase, FieBase)
public:
    static float doGetReservedSpace(const FieInitContext&) { return doGetTitleHeight() + 20; }
    bool doObservesOwnKeyPath() override { return true; }
    void mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item) override;
    std::vector<fw::Ref<fw::View>> mssSubControls() override { return {_control}; }
    // The control's action: the user changed it.
    virtual void controlChanged() {}

protected:
    // Puts the control in the editor: small, in 10-point type, as wide as the editor, its action
    // sent to controlChanged.
    void adoptControl(const fw::Ref<fw::Control>& control);
    fw::Ref<fw::Control> _control;
};

// The same with the control of its kind.
template <class C>
class FieSingleControl : public FieSingleControlBase {
public:
    C* button() const { return static_cast<C*>(_control.get()); }
};
