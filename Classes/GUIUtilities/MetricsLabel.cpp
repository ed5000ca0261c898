#include "Classes/GUIUtilities/MetricsLabel.h"

#include "Classes/Base/Metrics.h"

#include "Platform/Core/UserDefaults.h"

FW_DEFINE_CLASS(MetricsLabel, fw::TextField, fw::NotArchivable)

MetricsLabel::~MetricsLabel()
{
    if (_observing)
        fw::UserDefaults::standardUserDefaults().removeObserver(this, Metrics::MetricsIndexKey);
}

fw::Ref<MetricsLabel> MetricsLabel::metricsLabel(const fw::Rect& frame)
{
    auto l = fw::make<MetricsLabel>();
    l->setEditable(false);
    l->setSelectable(false);
    l->setBezeled(false);
    l->setDrawsBackground(false);
    l->initWithFrame(frame);
    l->awakeFromNib();
    return l;
}

void MetricsLabel::awakeFromNib()
{
    _showAbbreviation();
    if (_observing)
        return;
    fw::UserDefaults::standardUserDefaults().addObserver(this, Metrics::MetricsIndexKey, 0, nullptr);
    _observing = true;
}

void MetricsLabel::_showAbbreviation()
{
    setStringValue(Metrics::shared()->textFieldAbbreviation());
    setNeedsDisplay(true);
}

void MetricsLabel::observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                          void* context)
{
    if (keyPath == Metrics::MetricsIndexKey) {
        _showAbbreviation();
        return;
    }
    fw::TextField::observeValueForKeyPath(keyPath, of, change, context);
}
