#pragma once
// The editors of storeys and of a stair's reach across them: the stair's floor span (which storey
// of how many, and minus and plus), and, for the floor properties panel's stubs, a floor's room
// summary, its name beside its level, and the buttons that move it up or down. The panel's stubs
// reach these editors through IFieFloorStub.

#include "Classes/Base/PreferenceListeners.h"
#include "Classes/Inspector/FiePair.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/TextField.h"

class AccessorServices;
class Floor;

// What a floor stub of the floor properties panel answers the floor editors.
class IFieFloorStub {
public:
    virtual ~IFieFloorStub() = default;
    virtual QString levelDescription() = 0;
    // The floor whose rooms the summary counts.
    virtual Floor* stubFloor() = 0;
    virtual bool canMoveFloorUp() = 0;
    virtual bool canMoveFloorDown() = 0;
    virtual void doMoveFloorUp(AccessorServices* accessor) = 0;
    virtual void doMoveFloorDown(AccessorServices* accessor) = 0;
};

class FieFloorSpanField_Left : public FieBase {
    FW_OBJECT(FieFloorSpanField_Left, FieBase)
public:
    static float doGetReservedSpace(const FieInitContext&) { return doGetTitleHeight() + 20; }
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    void valueChanged() override;
    void mssClipAndSetValue(const fw::Value&, const QString&, fw::Object*) override {}
    std::vector<fw::Ref<fw::View>> mssSubControls() override { return {}; }
    fw::TextField* label() const { return _label.get(); }

private:
    fw::Ref<fw::TextField> _label;
};

class FieFloorSpanField_Right : public FieBase {
    FW_OBJECT(FieFloorSpanField_Right, FieBase)
public:
    ~FieFloorSpanField_Right() override;
    static float doGetReservedSpace(const FieInitContext&) { return doGetTitleHeight() + 20; }
    QString doGetEditorTitle(const fw::Dictionary&) override { return QString(); }
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    bool doObservesOwnKeyPath() override { return true; }
    void doRegisterKVO() override;
    void doUnregisterKVO() override;
    void observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                void* context) override;
    void valueChanged() override;
    void mssClipAndSetValue(const fw::Value&, const QString&, fw::Object*) override {}
    std::vector<fw::Ref<fw::View>> mssSubControls() override { return {_increaseButton, _decreaseButton}; }
    bool canDecreaseFloorSpan();
    bool canIncreaseFloorSpan();
    void doDecreaseFloorSpan();
    void doIncreaseFloorSpan();
    fw::Button* decreaseButton() const { return _decreaseButton.get(); }
    fw::Button* increaseButton() const { return _increaseButton.get(); }

private:
    fw::Ref<fw::Button> _decreaseButton, _increaseButton;
    fw::Object* _observedBuilding = nullptr;  // not retained: unobserved before the item goes
};

class FieFloorSpanField : public FiePair {
    FW_OBJECT(FieFloorSpanField, FiePair)
public:
    static const FiePairDefinition& definition();
    static float doGetReservedSpace(const FieInitContext&) { return doGetTitleHeight() + 20; }
    const FiePairDefinition* pairDefinition() const override { return &definition(); }
};

class FieFloorInfo : public FieBase {
    FW_OBJECT(FieFloorInfo, FieBase)
public:
    static float doGetReservedSpace(const FieInitContext&) { return doGetTitleHeight() + 22; }
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    void mssClipAndSetValue(const fw::Value&, const QString&, fw::Object*) override;
    std::vector<fw::Ref<fw::View>> mssSubControls() override { return {_textField}; }
    // "<n> room(s), <area>" of the stub's floor.
    virtual QString doGetString();
    fw::TextField* textField() const { return _textField.get(); }

private:
    fw::Ref<fw::TextField> _textField;
};

// The building's summary in its properties panel: "<n> level(s), <n> room(s), <area>" over every
// floor, made once when the editor is built.
class FieBuildingInfo : public FieFloorInfo {
    FW_OBJECT(FieBuildingInfo, FieFloorInfo)
public:
    QString doGetString() override;
    static QString summaryText(int floors, int rooms, float area);
};

class FieFloorNameField : public FieBase, public fw::TextFieldDelegate, public IPreferenceListener<StoreyListPreference> {
    FW_OBJECT(FieFloorNameField, FieBase)
public:
    static float doGetReservedSpace(const FieInitContext&) { return doGetTitleHeight() + 22; }
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    void doUnbindControls() override;
    bool doObservesOwnKeyPath() override { return true; }
    void doRegisterKVO() override;
    void doUnregisterKVO() override;
    void preferenceDidChange(StoreyListPreference) override;
    void valueChanged() override;
    void mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item) override;
    std::vector<fw::Ref<fw::View>> mssSubControls() override { return {_labelFloorDesc, _labelFloorName, _textField}; }
    void controlTextDidBeginEditing(fw::TextField* field) override;
    void controlTextDidChange(fw::TextField* field) override;
    void controlTextDidEndEditing(fw::TextField* field) override;
    // The level description again (the panel's storey list changed).
    void storeyListChanged();
    fw::TextField* textField() const { return _textField.get(); }
    fw::TextField* levelLabel() const { return _labelFloorDesc.get(); }

private:
    fw::Ref<fw::TextField> _labelFloorDesc, _labelFloorName, _textField;
    bool _didInvokeDelegateBegin = false;
    bool _observingStoreys = false;
};

class FieReorderFPStub : public FieBase {
    FW_OBJECT(FieReorderFPStub, FieBase)
public:
    static float doGetReservedSpace(const FieInitContext&) { return doGetTitleHeight() + 20; }
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    void valueChanged() override;
    void mssClipAndSetValue(const fw::Value&, const QString&, fw::Object*) override {}
    std::vector<fw::Ref<fw::View>> mssSubControls() override { return {_buttonUp, _buttonDown}; }
    void doMoveFloorUp();
    void doMoveFloorDown();
    fw::Button* upButton() const { return _buttonUp.get(); }
    fw::Button* downButton() const { return _buttonDown.get(); }

private:
    fw::Ref<fw::Button> _buttonUp, _buttonDown;
};
