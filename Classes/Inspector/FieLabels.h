/*
 * Declares inspector rows that share FieBase's life cycle: a static height to reserve, controls
 * built in doBindControls(), and a redisplay through valueChanged() where there is a value to
 * show. The static size and margin functions are hidden by redeclaration, not overridden, so a
 * subclass that changes one must also redeclare those that use it. The reserved heights and the
 * control heights passed to FieControlRect() have to agree.
 */
#pragma once
// The plain field editors: a fixed label and its title-less warning, a topic heading, a one-line
// text field, a segmented control that picks an index, and a light's colour well.

#include "Classes/Inspector/FieSingleControl.h"

#include "Platform/UI/ColorWell.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/TextField.h"

class FieLabel : public FieBase {
    FW_OBJECT(FieLabel, FieBase)
public:
    // The 22 points below the title are the height of the label that doBindControls() creates.
    static float doGetReservedSpace(const FieInitContext&) { return doGetTitleHeight() + 22; }
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    void mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item) override;
    std::vector<fw::Ref<fw::View>> mssSubControls() override;
    fw::TextField* textField() const { return _textField.get(); }

protected:
    // The text a label derives from its item; null for a fixed label.
    virtual QString _currentText() { return QString(); }
    // Null until doBindControls() has run; protected so that subclasses can reach the label.
    fw::Ref<fw::TextField> _textField;
};

// A label without a title row; text and binding are inherited unchanged.
class FieWarning : public FieLabel {
    FW_OBJECT(FieWarning, FieLabel)
public:
    static float doGetTitleHeight() { return 0; }
    // Must be redeclared along with doGetTitleHeight(): the inherited static version is bound to
    // the base class's title height and would still reserve room for a title.
    static float doGetReservedSpace(const FieInitContext&) { return 0 + 22; }
    float titleHeight() const override { return 0; }
    QString doGetEditorTitle(const fw::Dictionary&) override { return QString(); }
};

// Draws its heading itself in drawRect() and has no controls. The editor title is empty so that
// the text isn't shown a second time.
class FieTopic : public FieBase {
    FW_OBJECT(FieTopic, FieBase)
public:
    static float doGetReservedSpace(const FieInitContext&) { return 20; }
    static float doGetLeftMargin() { return 0; }
    static float doGetRightMargin() { return 0; }
    static float doGetLowerMargin() { return 0; }
    // A topic that isn't first gets 8 points above it to set it off from the group before.
    static float doGetUpperMargin(bool first) { return first ? 0 : 8; }
    // The virtual counterpart of doGetLeftMargin(); the two must return the same value.
    float leftMargin() const override { return 0; }
    QString doGetEditorTitle(const fw::Dictionary&) override { return QString(); }
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    void mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item) override;
    void drawRect(const fw::Rect& dirty) override;
    QString topicTitle() const { return _topicTitle; }

private:
    QString _topicTitle;
};

// Writes the text to the item at each change while typing, between a begin and an end call on the
// item.
class FieTextField : public FieBase, public fw::TextFieldDelegate {
    FW_OBJECT(FieTextField, FieBase)
public:
    static float doGetReservedSpace(const FieInitContext&) { return doGetTitleHeight() + 22; }
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    void doUnbindControls() override;
    // Has the editor's own key path observed, so that changes made elsewhere reach the field.
    bool doObservesOwnKeyPath() override { return true; }
    void valueChanged() override;
    void mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item) override;
    std::vector<fw::Ref<fw::View>> mssSubControls() override;
    void controlTextDidBeginEditing(fw::TextField* field) override;
    void controlTextDidChange(fw::TextField* field) override;
    void controlTextDidEndEditing(fw::TextField* field) override;
    fw::TextField* textField() const { return _textField.get(); }

private:
    fw::Ref<fw::TextField> _textField;
    // True only while the user's text is being written, when valueChanged() must leave the field
    // alone.
    bool _applying = false;
};

class FieSegmentControl : public FieSingleControl<fw::SegmentedControl> {
    // The class is registered under FieSingleControlBase, not under the FieSingleControl template
    // it derives from.
    FW_OBJECT(FieSegmentControl, FieSingleControlBase)
public:
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    void valueChanged() override;
    void controlChanged() override;
};

// Edits properties.colorR, colorG and colorB as one colour, and therefore registers its own
// observers for the three paths.
class FieLightColor : public FieBase {
    FW_OBJECT(FieLightColor, FieBase)
public:
    static float doGetReservedSpace(const FieInitContext&) { return doGetTitleHeight() + 22; }
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    void doUnbindControls() override;
    void doRegisterKVO() override;
    void doUnregisterKVO() override;
    void observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                void* context) override;
    void valueChanged() override;
    void mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item) override;
    std::vector<fw::Ref<fw::View>> mssSubControls() override;
    void colorWellChanged();
    fw::ColorWell* colorWell() const { return _colorWell.get(); }

private:
    fw::Ref<fw::ColorWell> _colorWell;
    // True while the three observers are attached to _item; guards against adding or removing them
    // twice.
    bool _observingColor = false;
};
