#pragma once
// A numeric field of the preferences that is its own delegate: decimal numbers from 0 to 1000, no
// document, and nothing to tell.

#include "Classes/GUIUtilities/AlertTextField.h"

class AlertTextFieldSnapRoundPrefs : public AlertTextField, public AlertTextFieldDelegate {
    FW_OBJECT(AlertTextFieldSnapRoundPrefs, AlertTextField)
public:
    static fw::Ref<AlertTextFieldSnapRoundPrefs> snapRoundPrefsField(const fw::Rect& frame);
    void awakeFromNib();

    DocumentHandle* document() override { return nullptr; }
    bool alrtAllowsFloats() override { return true; }
    float alrtGetMinimum() override { return 0; }
    float alrtGetMaximum() override { return 1000; }
    void alrtTextDidBeginEditing(AccessorServices*) override {}
    void alrtTextDidEndEditing(float, AccessorServices*) override {}
    void alrtTextDidChange(float, AccessorServices*) override {}
};
