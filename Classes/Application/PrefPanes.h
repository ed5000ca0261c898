#pragma once
// The six panes of the preferences window ("PreferencePaneGUI.nib" … "PreferencePaneFloors.nib"),
// built in code: each control bound to its user default both ways, and a factory-settings button
// that restores the pane's group.

#include "Classes/Application/PrefGroups.h"

#include "Platform/UI/View.h"

#include <QtCore/QStringList>
#include <functional>

namespace fw {
class PopUpButton;
}

// A pane's whole content; keeps the pane's preference group and restores it on its button.
class PreferencePaneView : public fw::View, public IKMStepTextsListener {
    FW_OBJECT(PreferencePaneView, fw::View)
public:
    void setGroup(const fw::Ref<fw::Object>& group) { _group = group; }
    fw::Object* group() const { return _group.get(); }
    void setRestore(std::function<void()> restore) { _restore = std::move(restore); }
    void restoreFactorySettings(fw::Object* sender);
    // The control bound to a user default, by its key (the tests' and the panes' own lookups).
    fw::View* controlForKey(const QString& key) const;
    void noteControl(const QString& key, fw::View* control) { _controls.emplace_back(key, control); }
    ~PreferencePaneView() override;

    void kmStepTextsDidChange(PrefGroup2D* group) override;
    // The step menu of the 2D pane takes its texts from the group, which follows the unit.
    void followStepTexts(PrefGroup2D* group, fw::PopUpButton* menu);

private:
    fw::Ref<fw::Object> _group;
    std::function<void()> _restore;
    std::vector<std::pair<QString, fw::View*>> _controls;  // subviews, held by the view tree
    fw::PopUpButton* _stepMenu = nullptr;
    PrefGroup2D* _stepGroup = nullptr;  // the pane's group, held in _group
};

struct PrefPanes {
    struct Pane {
        const char* nibName;
        const char* nameKey;
        const char* icon;
    };
    // The panes in the order the window shows them.
    static const std::vector<Pane>& panes();
    static void registerInterfaceFiles();
};
