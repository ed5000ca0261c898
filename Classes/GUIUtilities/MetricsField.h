#pragma once
// A length field of the preferences. It shows a length (centimetres in the model) in the length unit the
// user chose, and reads what the user typed back in that unit.

#include "Classes/GUIUtilities/AlertTextFieldSnapRoundPrefs.h"

class MetricsField : public AlertTextFieldSnapRoundPrefs {
    FW_OBJECT(MetricsField, AlertTextFieldSnapRoundPrefs)
public:
    static fw::Ref<MetricsField> metricsField(const fw::Rect& frame);

    // The shown number is the length divided by the unit's centimetres per text-field unit.
    void setLengthValue(float centimetres);
    float lengthValue() const;
};
