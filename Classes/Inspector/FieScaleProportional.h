#pragma once
// The pop-up that chooses how an item keeps its proportions when one of its sizes changes, and
// the behaviours that fill it: a piece of furniture stores the entry's index, a stair only its
// free (0) and front (3) modes. The background editor's plan image has a pop-up of its own.

#include "Classes/Inspector/FieBase.h"

#include "Platform/UI/PopUpButton.h"

#include <memory>

class ISPFieldBehaviour {
public:
    virtual ~ISPFieldBehaviour() = default;
    // One entry per key of the group, in its order, each tagged with the value it stores.
    virtual void fillButtonMenu(const QString& enumGroup, fw::PopUpButton* button) = 0;
};

class SPFieldBehaviour_Furniture : public ISPFieldBehaviour {
public:
    void fillButtonMenu(const QString& enumGroup, fw::PopUpButton* button) override;
};

class SPFieldBehaviour_Stair : public ISPFieldBehaviour {
public:
    void fillButtonMenu(const QString& enumGroup, fw::PopUpButton* button) override;
};

class SPFieldBehaviourFacade {
public:
    static std::unique_ptr<ISPFieldBehaviour> behaviourForItem(fw::Object* item);
};

class FieScaleProportionalField : public FieBase {
    FW_OBJECT(FieScaleProportionalField, FieBase)
public:
    static float doGetReservedSpace(const FieInitContext&) { return doGetTitleHeight() + 20; }
    static float doGetLeftMargin() { return 10; }
    float leftMargin() const override { return 10; }
    float doGetEditorTitleLeftOffset() override { return 10; }
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    bool doObservesOwnKeyPath() override { return true; }
    void valueChanged() override;
    void mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item) override;
    std::vector<fw::Ref<fw::View>> mssSubControls() override { return {_button}; }
    void buttonChanged();
    fw::PopUpButton* button() const { return _button.get(); }

private:
    fw::Ref<fw::PopUpButton> _button;
    std::unique_ptr<ISPFieldBehaviour> _behaviour;
};

class FieScaleProportionalBGField : public FieBase {
    FW_OBJECT(FieScaleProportionalBGField, FieBase)
public:
    static float doGetReservedSpace(const FieInitContext&) { return doGetTitleHeight() + 20; }
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    bool doObservesOwnKeyPath() override { return true; }
    void valueChanged() override;
    void mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item) override;
    std::vector<fw::Ref<fw::View>> mssSubControls() override { return {_popupButton}; }
    void checkBoxChanged();
    fw::PopUpButton* button() const { return _popupButton.get(); }

private:
    fw::Ref<fw::PopUpButton> _popupButton;
};
