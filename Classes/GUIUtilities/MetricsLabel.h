#pragma once
// The unit label beside length fields: the abbreviation of the length unit the user chose, kept current
// while the unit changes in the preferences.

#include "Platform/UI/TextField.h"

class MetricsLabel : public fw::TextField {
    FW_OBJECT(MetricsLabel, fw::TextField)
public:
    MetricsLabel() = default;
    ~MetricsLabel() override;
    static fw::Ref<MetricsLabel> metricsLabel(const fw::Rect& frame);
    // Shows the abbreviation and starts following the unit.
    void awakeFromNib();
    void observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                void* context) override;

private:
    void _showAbbreviation();
    bool _observing = false;
};
