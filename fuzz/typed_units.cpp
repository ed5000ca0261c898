// Lengths and areas as the user types them, in every display unit and both number forms: any
// text reads or is refused (no undefined conversion), and a value a unit shows reads back.

#include "Classes/Base/IMUnit.h"
#include "Classes/Base/Metrics.h"
#include "Platform/Core/Log.h"

#include <QtCore/QString>
#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fw::LogCapture quiet;
    quiet.clear();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (int i = 0; i < Metrics::UnitCount; ++i) {
        IMUnit* unit = Metrics::shared()->unitAtIndex(i);
        if (!unit)
            std::abort();
        // The menu's separator rows are units in the table that show no number.
        const bool showsNumbers = unit->textFieldAbbreviation() != QLatin1String("separator");
        for (fw::FormatLocale locale : {fw::FormatLocale::C, fw::FormatLocale::User}) {
            float length = 0, area = 0;
            if (unit->lineValueFromString(text, &length, locale) && std::isfinite(length) && showsNumbers) {
                float back = 0;
                if (!unit->lineValueFromString(unit->lineStringFromValue(length, locale), &back, locale))
                    std::abort();
            }
            if (unit->areaValueFromString(text, &area, locale) && std::isfinite(area) && showsNumbers) {
                float back = 0;
                if (!unit->areaValueFromString(unit->areaStringFromValue(area, locale), &back, locale))
                    std::abort();
            }
        }
    }
    return 0;
}
