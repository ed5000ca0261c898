#pragma once
// The update pane of the preferences window: three check boxes over the update client's
// defaults and the time of the last answered check.

#include "OrvaneKit/OrvPreferencePane.h"
#include "Platform/UI/Button.h"
#include "OrvaneKit/OrvWrappingLabel.h"
#include "Platform/UI/TextField.h"

class OVAutoUpdatePrefPane : public OrvPreferencePane {
    FW_OBJECT(OVAutoUpdatePrefPane, OrvPreferencePane)
public:
    OVAutoUpdatePrefPane() = default;
    void init() override;
    void loadNib() override;
    void update() override;

    void checkForUpdatesClicked(fw::Object* sender);
    void accpetsBetasClicked(fw::Object* sender);
    void sendAnonymousSystemProfileClicked(fw::Object* sender);

    // The last-check line for a date (null: never).
    static QString lastCheckText(const fw::Value& date);

    fw::Ref<fw::Button> checkForUpdatesCheckBox, accpetsBetasCheckBox, sendAnonymousSystemProfileCheckBox;
    fw::Ref<OrvWrappingLabel> systemProfileInfoTextField;
    fw::Ref<fw::TextField> lastUpdateCheckTextField;
};
