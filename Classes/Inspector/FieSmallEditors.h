#pragma once
// The small field editors: the kind-of-object heading, an area label that follows its object, an
// action button that calls an operation of the object, and the button that shows or hides a room's
// ceiling or floor in the 3D view.

#include "Classes/Inspector/FieLabels.h"
#include "Classes/Inspector/FieSingleControl.h"

#include "Platform/UI/Button.h"

class FieClassName : public FieBase {
    FW_OBJECT(FieClassName, FieBase)
public:
    static float doGetReservedSpace(const FieInitContext&) { return 32; }
    void doBindControls(const fw::Dictionary&, const FieBindContext&, AccessorDoc*) override {}
    bool isFlipped() const override { return false; }
    void drawRect(const fw::Rect& dirty) override;
    void mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item) override;
    // The heading of the selection: the kind of one object, the count of several.
    QString titleForSelection() const;
    static QString titleForItem(fw::Object* item);
};

class FieAreaLabel : public FieLabel {
    FW_OBJECT(FieAreaLabel, FieLabel)
public:
    bool doObservesOwnKeyPath() override { return true; }
    void valueChanged() override;

protected:
    QString _currentText() override { return modelValue().toString(); }
};

// The small push button of an action field, put in the editor: it sends the selector of the
// description's "selectorWrap" (its absence is logged under the operation's name).
fw::Ref<fw::Button> FieMakeActionButton(FieBase* editor, const QString& title, const fw::Rect& frame,
                                        const fw::Dictionary& uiProperties, const char* operation);

class FieActionButton : public FieBase {
    FW_OBJECT(FieActionButton, FieBase)
public:
    static float doGetReservedSpace(const FieInitContext& context);
    float titleHeight() const override { return 0; }
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    void mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item) override;
    std::vector<fw::Ref<fw::View>> mssSubControls() override { return {_button}; }
    fw::Button* button() const { return _button.get(); }

private:
    fw::Ref<fw::Button> _button;
};

class FieCeilingOrFloorToggleButton : public FieSingleControl<fw::Button> {
    FW_OBJECT(FieCeilingOrFloorToggleButton, FieSingleControlBase)
public:
    // The button says what it does; a room's placeholder title ("NO TITLE") is no title line.
    QString doGetEditorTitle(const fw::Dictionary& uiProperties) override;
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    void valueChanged() override;
    // A press shows what was hidden or hides what was shown.
    void controlChanged() override;
    // The button's title for the mode (1 ceiling, 2 floor) and the shown value (1 shown, 0 hidden).
    static void fieCOFSetButtonTitle(fw::Button* button, int mode, int value);

private:
    int _mode = 0;
};
