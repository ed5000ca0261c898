/*
 * Builds a fixed table of ten display units and forwards each length or area request to the entry
 * whose index is stored in the user defaults. The index is read at each request through
 * unitForDefaultsKey, which checks it and falls back to the locale's default. Positions in the
 * table are therefore a stored format, shared by the preferences, defaultUnitIndex and the two
 * shortcut pointers set at the end of the constructor.
 */
#include "Classes/Base/Metrics.h"

#include "Classes/Base/MUnitFeetAndInches.h"
#include "Classes/Base/MUnitSimple.h"
#include "Classes/Base/MUnitYardAndFeet.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"

#include <QtCore/QLocale>
#include <atomic>

FW_DEFINE_CLASS(Metrics, IMUnit, fw::NotArchivable)

const QString Metrics::MetricsIndexKey = QStringLiteral("metricsIndex");
const QString Metrics::SquareMetricsIndexKey = QStringLiteral("squareMetricsIndex");

namespace {

// An abbreviation from the default table; the empty string when it is missing.
QString abbreviation(const char* key)
{
    // Passed as the fallback and compared afterwards; the control character in front keeps a real
    // translation from being taken for a missing one.
    static const QString missing = QStringLiteral("\x01missing");
    QString s = fw::Bundle::mainBundle().localizedString(QString::fromLatin1(key), missing);
    return s == missing ? QStringLiteral("") : s;
}

QString unitFormat(const char* key)
{
    return fw::Bundle::mainBundle().localizedString(QString::fromLatin1(key), QString(),
                                                    QStringLiteral("MetricsFormats"));
}

fw::Ref<IMUnit> simple(const char* abbr, const char* line, const char* area, float scale, float ruler, float larger,
                       bool metric)
{
    auto u = fw::make<MUnitSimple>();
    u->initWithAbbreviation(abbreviation(abbr), unitFormat(line), unitFormat(area), scale, ruler, larger, metric);
    return u;
}

fw::Ref<IMUnit> separator()
{
    // Fills a slot of the table like any unit, so unitAtIndex(3) and unitAtIndex(7) give this
    // object and not null.
    const QString s = QStringLiteral("separator");
    auto u = fw::make<MUnitSimple>();
    u->initWithAbbreviation(s, s, s, 1, 1, 1, true);
    return u;
}

}  // namespace

Metrics::Metrics()
{
    // The fourth argument is the unit's length in centimetres: 100 for a metre, 0.1 for a
    // millimetre, 2.54 for an inch. Append new units at the end, because moving one changes what a
    // saved index means.
    _units.push_back(simple("STR_METRICS_M_ABBR", "METR_LINE_FORMAT_M", "METR_AREA_FORMAT_M", 100, 20, 100, true));
    _units.push_back(simple("STR_METRICS_CM_ABBR", "METR_LINE_FORMAT_CM", "METR_AREA_FORMAT_CM", 1, 20, 100, true));
    _units.push_back(simple("STR_METRICS_MM_ABBR", "METR_LINE_FORMAT_MM", "METR_AREA_FORMAT_MM", 0.1f, 10, 100, true));
    _units.push_back(separator());
    _units.push_back(simple("STR_METRICS_YD_ABBR", "METR_LINE_FORMAT_YD", "METR_AREA_FORMAT_YD", 91.44f, 91.44f, 91.44f, false));
    _units.push_back(simple("STR_METRICS_FT_ABBR", "METR_LINE_FORMAT_FT", "METR_AREA_FORMAT_FT", 30.48f, 30.48f, 91.44f, false));
    _units.push_back(simple("STR_METRICS_IN_ABBR", "METR_LINE_FORMAT_IN", "METR_AREA_FORMAT_IN", 2.54f, 2.54f, 91.44f, false));
    _units.push_back(separator());
    auto yf = fw::make<MUnitYardAndFeet>();
    yf->initWithAbbreviation(abbreviation("STR_METRICS_YD_ABBR"), unitFormat("METR_LINE_FORMAT_YD_AND_FT"),
                             unitFormat("METR_AREA_FORMAT_YD_AND_FT"));
    _units.push_back(yf);
    auto fi = fw::make<MUnitFeetAndInches>();
    fi->initWithAbbreviation(abbreviation("STR_METRICS_FT_ABBR"), unitFormat("METR_LINE_FORMAT_FT_AND_INCHES"),
                             unitFormat("METR_AREA_FORMAT_FT_AND_INCHES"));
    _units.push_back(fi);
    // Plain pointers to the centimetre and inch entries; the references in _units keep them alive,
    // and 1 and 6 must follow any reordering above.
    _cmUnit = _units[1].get();
    _inchesUnit = _units[6].get();
}

Metrics* Metrics::shared()
{
    static fw::Ref<Metrics> instance = fw::make<Metrics>();
    return instance.get();
}

int Metrics::defaultUnitIndex()
{
    // Both the US and the UK imperial systems count as not metric here and get 9.
    return QLocale().measurementSystem() == QLocale::MetricSystem ? 0 : 9;
}

IMUnit* Metrics::unitAtIndex(int index) const
{
    return index >= 0 && index < int(_units.size()) ? _units[size_t(index)].get() : nullptr;
}

IMUnit* Metrics::unitForDefaultsKey(const QString& key) const
{
    // Kept at 64 bits until the range is checked: cut to int first, 4294967296 would become 0 and
    // pass as metres.
    qint64 index = fw::UserDefaults::standardUserDefaults().integerForKey(key);
    if (index >= 0 && index < qint64(_units.size()))
        return _units[size_t(index)].get();
    // exchange returns the old flag, so one message is logged per process, even with several
    // threads. The flag is shared by both keys, so a bad area index stays silent after a bad
    // length index.
    static std::atomic<bool> warned{false};
    if (!warned.exchange(true))
        fw::logf("%s - %@ : %@, %i", "Metrics", "unit index out of range", key, index);
    return _units[size_t(defaultUnitIndex())].get();
}

IMUnit* Metrics::lengthUnit() const
{
    return unitForDefaultsKey(MetricsIndexKey);
}

IMUnit* Metrics::areaUnit() const
{
    return unitForDefaultsKey(SquareMetricsIndexKey);
}

IMUnit* Metrics::smallestUnit() const
{
    return lengthUnit()->isMetric() ? _cmUnit : _inchesUnit;
}
