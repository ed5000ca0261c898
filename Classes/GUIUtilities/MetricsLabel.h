#pragma once
// The unit label beside length fields: the abbreviation of the length unit the user chose, kept current
// while the unit changes in the preferences.

#include "Platform/UI/TextField.h"

// Who follows the length unit ("metricsIndex") or the area unit ("squareMetricsIndex") the user
// chose: told with the default's key once it is written. Listeners are not retained; each removes
// itself before it goes. The units' defaults are observed once for all, while anyone listens.
class IMetricsUnitsListener {
public:
    virtual ~IMetricsUnitsListener() = default;
    virtual void metricsUnitsDidChange(const QString& key) = 0;
};

namespace MetricsUnits {
void addListener(IMetricsUnitsListener* listener);
void removeListener(IMetricsUnitsListener* listener);
}  // namespace MetricsUnits

class MetricsLabel : public fw::TextField, public IMetricsUnitsListener {
    FW_OBJECT(MetricsLabel, fw::TextField)
public:
    MetricsLabel() = default;
    ~MetricsLabel() override;
    static fw::Ref<MetricsLabel> metricsLabel(const fw::Rect& frame);
    // Shows the abbreviation and starts following the unit.
    void awakeFromNib();
    void metricsUnitsDidChange(const QString& key) override;

private:
    void _showAbbreviation();
};
