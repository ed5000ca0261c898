#pragma once
// The import panel's width, height and depth fields: numeric fields that are their own delegate and
// accept only sizes between 1 cm and 100000 cm in the length unit, or 0.01 % to 100000 % of the
// model's own size in percent.

#include "Classes/GUIUtilities/AlertTextField.h"

class AlertTextFieldImportScale : public AlertTextField, public AlertTextFieldDelegate {
    FW_OBJECT(AlertTextFieldImportScale, AlertTextField)
public:
    static fw::Ref<AlertTextFieldImportScale> importScaleField(const fw::Rect& frame);

    // A fresh formatter with the bounds of the current scale mode and length unit.
    void resetAlertTextFieldFormatter();

    struct Range {
        double minimum = 0, maximum = 0;
    };
    // The bounds for a scale mode (0 length unit, 1 percent) and the unit's centimetres per shown unit.
    static Range RangeFor(qint64 scaleMode, double textFieldScale);

    DocumentHandle* document() override { return nullptr; }
    bool alrtAllowsFloats() override { return true; }
    float alrtGetMinimum() override;
    float alrtGetMaximum() override;
    // The value reaches the panel through the field's action.
    void alrtTextDidBeginEditing(AccessorServices*) override {}
    void alrtTextDidEndEditing(float, AccessorServices*) override {}
    void alrtTextDidChange(float, AccessorServices*) override {}
};
