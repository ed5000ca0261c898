#pragma once
// A field without controls of its own that shows, inside its frame, the group of editors the
// library's dependency set lists for the current value of one property (a door's style, say). A
// change of that property from anywhere replaces the group, and the list re-stacks when the
// group's size changes. And the slider that is usable only while a flag of its object is set.

#include "Classes/Inspector/FieDependencyDefinition.h"
#include "Classes/Inspector/FieExactSlider.h"

class FieDependencyField : public FieBase {
    FW_OBJECT(FieDependencyField, FieBase)
public:
    ~FieDependencyField() override;
    static float doGetReservedSpace(const FieInitContext& context);
    static float doGetLeftMargin() { return 0; }
    static float doGetRightMargin() { return 0; }
    static float doGetLowerMargin() { return 0; }
    float leftMargin() const override { return 0; }
    QString doGetEditorTitle(const fw::Dictionary&) override { return QString(); }

    void doPreinit() override;
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    void doUnbindControls() override;
    // The sub-editors show the model's values again.
    void valueChanged() override;
    void doRegisterKVO() override;
    void doUnregisterKVO() override;
    void observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                void* context) override;
    void mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item) override;
    std::vector<fw::Ref<fw::View>> mssSubControls() override;
    std::vector<fw::Ref<FieBase>> fieldEditors() override { return _subcontrols; }

    // The base, then the group for the current value at the height it needs.
    void initWithFrame_context(const fw::Rect& frame, const FieInitContext& context) override;
    QString dependencyKeyPath() const;
    int dependencyValue() const;
    void flushSubcontrols();
    void rebuildSubcontrols();
    FieBase* findTopic() const;
    const std::vector<fw::Ref<FieBase>>& subcontrols() const { return _subcontrols; }

private:
    const FieDependency* _dependency = nullptr;  // owned by the shared definition
    FieInitContext _initContext;                 // what sub-editors are made with
    std::vector<fw::Ref<FieBase>> _subcontrols;
    bool _observingDependency = false;
};

class FieDependantExactSlider : public FieExactSlider {
    FW_OBJECT(FieDependantExactSlider, FieExactSlider)
public:
    void doPreinit() override;
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    void valueChanged() override;
    bool doObservesOwnKeyPath() override { return true; }
    void doRegisterKVO() override;
    void doUnregisterKVO() override;
    void observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                void* context) override;
    QString dependentKeyPath() const { return _dependentKeyPath; }
    bool dependentFlag() const;

private:
    QString _dependentKeyPath;
    bool _observingFlag = false;
};
