/*
 * Both directions read the shared scale at call time: with a scale of 2.5, 5 centimetres show as
 * 2, and a typed 2 reads back as 5.
 */
#include "Classes/GUIUtilities/MetricsField.h"

#include "Classes/Base/Metrics.h"

FW_DEFINE_CLASS(MetricsField, AlertTextFieldSnapRoundPrefs, fw::NotArchivable)

fw::Ref<MetricsField> MetricsField::metricsField(const fw::Rect& frame)
{
    auto f = fw::make<MetricsField>();
    f->AlertTextField::initWithFrame(frame, f.get());
    return f;
}

void MetricsField::setLengthValue(float centimetres)
{
    setDoubleValue(double(centimetres) / double(Metrics::shared()->textFieldScale()));
}

float MetricsField::lengthValue() const
{
    return float(doubleValue() * double(Metrics::shared()->textFieldScale()));
}
