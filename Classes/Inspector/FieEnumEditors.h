#pragma once
// The editors of a property that holds one choice out of a list, stored as the choice's index: a
// check box for 0 or 1, a pop-up menu and a segmented control whose entries come from a named
// enumeration group of the library. A choice reaches every selected object as one undo step.

#include "Classes/Inspector/FieSingleControl.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/PopUpButton.h"
#include "Platform/UI/SegmentedControl.h"

// A target-action selector of an editor class that calls the editor's operation.
template <class T, void (T::*Action)()>
void FieAddAction(fw::Class& c, const char* selector)
{
    c.addMethod(selector, [](fw::Object* o, const fw::Arguments&) {
        (static_cast<T*>(o)->*Action)();
        return fw::Value();
    });
}

// An entry key (or tooltip) of an enumeration group as the inspector shows it.
QString FieEnumEntryText(const QString& key);

// One choice of the user: the background accessor in the background editor's window, else the
// document's; the item's edit begins, the value reaches every selected object, the edit ends.
void FieApplyChoice(FieBase* editor, const fw::Value& value);

// An object names an edit's undo step after its description of the key; a key that no field of
// the list shows (a slider's switch, the proportional mode beside the rotation) has none, so its
// objects get one that holds only the title.
void FieNameUndoStepsOfKey(FieBase* editor, const QString& key, const QString& title);

class FieEnum01 : public FieSingleControl<fw::Button> {
    FW_OBJECT(FieEnum01, FieSingleControlBase)
public:
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    void valueChanged() override;
    void controlChanged() override;
};

class EnumGroup;

class FieEnumN : public FieSingleControl<fw::PopUpButton> {
    FW_OBJECT(FieEnumN, FieSingleControlBase)
public:
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    void valueChanged() override;
    void controlChanged() override;
    // The entries of a group in the menu: its keys' texts with their index as tag, each with the
    // group's icon of its index; tooltips only in a group with icons. Counts that differ are logged.
    static void addEntriesOfGroup(fw::Menu* menu, const EnumGroup& groups, const QString& group, const QStringList& keys,
                                  const char* operation);
};

class FieEnumSegments : public FieSingleControl<fw::SegmentedControl> {
    FW_OBJECT(FieEnumSegments, FieSingleControlBase)
public:
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    void valueChanged() override;
    void controlChanged() override;
};
