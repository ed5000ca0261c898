/*
 * Limits the size fields according to the scale mode and the length unit. The delegate's minimum
 * and maximum ask RangeFor anew at each call, while the formatter keeps the numbers it was given.
 * So resetAlertTextFieldFormatter has to run again after the mode or the unit changes.
 */
#include "Classes/Panels/Import/ImportScaleField.h"

#include "Classes/Base/Metrics.h"
#include "Classes/GUIUtilities/CurrentFormatterFloat.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"

FW_DEFINE_CLASS(AlertTextFieldImportScale, AlertTextField, fw::NotArchivable)

namespace {
double importScaleFieldUnit()
{
    // A scale of zero or below counts as 1, so the fields keep a usable range instead of 0 to 0.
    const float scale = Metrics::shared()->textFieldScale();
    return scale > 0 ? scale : 1.0;
}

qint64 importScaleFieldMode() { return fw::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("importDialogScaleModeIndex")); }
}  // namespace

fw::Ref<AlertTextFieldImportScale> AlertTextFieldImportScale::importScaleField(const fw::Rect& frame)
{
    auto f = fw::make<AlertTextFieldImportScale>();
    f->initWithFrame(frame, f.get());
    f->resetAlertTextFieldFormatter();
    return f;
}

AlertTextFieldImportScale::Range AlertTextFieldImportScale::RangeFor(qint64 mode, double textFieldScale)
{
    // The limits are fixed in centimetres and divided by the unit: 100 centimetres per shown unit
    // gives 0.01 to 1000.
    if (mode == 0)
        return textFieldScale > 0 ? Range{1 / textFieldScale, 100000 / textFieldScale} : Range{};
    if (mode == 1)
        return {0.01, 100000};
    fw::logf("%s - %@ : %i", "AlertTextFieldImportScale", QStringLiteral("no value found; importDialogScaleModeIndex"), int(mode));
    return {};
}

float AlertTextFieldImportScale::alrtGetMinimum() { return float(RangeFor(importScaleFieldMode(), importScaleFieldUnit()).minimum); }

float AlertTextFieldImportScale::alrtGetMaximum() { return float(RangeFor(importScaleFieldMode(), importScaleFieldUnit()).maximum); }

void AlertTextFieldImportScale::resetAlertTextFieldFormatter()
{
    fw::Ref<fw::NumberFormatter> formatter = CurrentFormatterFloat::currentFormatterFloat();
    const Range range = RangeFor(importScaleFieldMode(), importScaleFieldUnit());
    formatter->setMinimum(fw::Value(range.minimum));
    formatter->setMaximum(fw::Value(range.maximum));
    setFormatter(formatter);
}
