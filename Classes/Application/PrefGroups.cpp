/*
 * Keeps the factory values of the preferences in one table per group and writes them to the
 * standard user defaults. ensureFactorySettingsExist fills in missing keys and leaves stored
 * values alone, while restoreFactorySettings overwrites them, except in the print and other
 * groups, where it only logs. Both work from the same tables through the two writers in
 * PrefGroupBase, so a changed default needs editing in one place. The remaining functions read
 * single settings and turn stored indexes into factors or texts.
 */
#include "Classes/Application/PrefGroups.h"

#include "Classes/Base/Metrics.h"
#include "Classes/Base/UserDefaultsExt.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"

#include <QtCore/QLocale>

FW_DEFINE_CLASS(PrefGroupBase, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(PrefGroupGUI, PrefGroupBase, fw::NotArchivable)
FW_DEFINE_CLASS(PrefGroup2D, PrefGroupBase, fw::NotArchivable)
FW_DEFINE_CLASS(PrefGroup3D, PrefGroupBase, fw::NotArchivable)
FW_DEFINE_CLASS(PrefGroupFloors, PrefGroupBase, fw::NotArchivable)
FW_DEFINE_CLASS(PrefGroupPrint, PrefGroupBase, fw::NotArchivable)
FW_DEFINE_CLASS(PrefGroupOther, PrefGroupBase, fw::NotArchivable)

namespace {
// The type tag set by these helpers picks the setter in both writers, so it has to match the kind
// of value wrapped beside it.
PrefFactoryEntry prefInt(const char* key, qint64 v) { return {QString::fromLatin1(key), PrefFactoryEntry::Integer, fw::Value(v)}; }
PrefFactoryEntry prefFloat(const char* key, float v) { return {QString::fromLatin1(key), PrefFactoryEntry::Float, fw::Value(v)}; }
PrefFactoryEntry prefBool(const char* key, bool v) { return {QString::fromLatin1(key), PrefFactoryEntry::Boolean, fw::Value(v)}; }
PrefFactoryEntry prefString(const char* key, const char* v)
{
    return {QString::fromLatin1(key), PrefFactoryEntry::String, fw::Value(QString::fromLatin1(v))};
}

fw::UserDefaults& prefDefaults() { return fw::UserDefaults::standardUserDefaults(); }

void logNoPane(const char* function)
{
    fw::logf("%s - call forbidden! '%@'", function, "not needed, no pane in preference settings");
}
}  // namespace

// --- shared ---------------------------------------------------------------------------------

bool PrefGroupBase::localeIsMetric()
{
    // Qt has separate values for the US and UK imperial systems; both count as not metric here.
    return QLocale().measurementSystem() == QLocale::MetricSystem;
}

// Can be run again and again: a key that already holds something is skipped, so the user's choices
// survive. A new key added to a table reaches existing users through this path.
void PrefGroupBase::writeMissingEntries(const std::vector<PrefFactoryEntry>& entries)
{
    fw::UserDefaults& defaults = prefDefaults();
    for (const PrefFactoryEntry& e : entries) {
        // Tests for a missing object, not for zero or false, so a setting deliberately turned off
        // is not switched back on.
        if (!defaults.objectForKey(e.key).isNull())
            continue;
        switch (e.type) {
        case PrefFactoryEntry::Integer: defaults.setInteger(e.value.toInt(), e.key); break;
        case PrefFactoryEntry::Float: defaults.setFloat(float(e.value.toDouble()), e.key); break;
        case PrefFactoryEntry::Boolean: defaults.setBool(e.value.toBool(), e.key); break;
        case PrefFactoryEntry::String: defaults.setObject(fw::Value(e.value.toString()), e.key); break;
        }
    }
}

// Overwrites whatever the user has stored with the table's values. Keys that are not in the table
// stay untouched.
void PrefGroupBase::writeChangedEntries(const std::vector<PrefFactoryEntry>& entries)
{
    fw::UserDefaults& defaults = prefDefaults();
    for (const PrefFactoryEntry& e : entries) {
        switch (e.type) {
        case PrefFactoryEntry::Integer: UserDefaultsExt::bcSetInteger(defaults, e.value.toInt(), e.key); break;
        case PrefFactoryEntry::Float: UserDefaultsExt::bcSetFloat(defaults, float(e.value.toDouble()), e.key); break;
        case PrefFactoryEntry::Boolean: UserDefaultsExt::bcSetBool(defaults, e.value.toBool(), e.key); break;
        case PrefFactoryEntry::String:
            // An equal string is not written again, so restoring unchanged settings causes no
            // write for it.
            if (defaults.stringForKey(e.key) != e.value.toString())
                defaults.setObject(fw::Value(e.value.toString()), e.key);
            break;
        }
    }
}

QStringList PrefGroupBase::allFactoryKeys()
{
    QStringList keys;
    // Only the keys are collected, and the metric flag changes values but not keys, so passing
    // true gives the same list as false would.
    for (const auto& table :
         {PrefGroupGUI::factoryEntries(), PrefGroup2D::factoryEntries(true), PrefGroup3D::factoryEntries(),
          PrefGroupFloors::factoryEntries(true), PrefGroupPrint::factoryEntries(), PrefGroupOther::factoryEntries()})
        for (const PrefFactoryEntry& e : table)
            keys << e.key;
    return keys;
}

// The groups can run in any order, because no key appears in two tables.
void EnsureAllFactorySettingsExist()
{
    PrefGroupGUI::ensureFactorySettingsExist();
    PrefGroup2D::ensureFactorySettingsExist();
    PrefGroup3D::ensureFactorySettingsExist();
    PrefGroupFloors::ensureFactorySettingsExist();
    PrefGroupPrint::ensureFactorySettingsExist();
    PrefGroupOther::ensureFactorySettingsExist();
}

// --- GUI ------------------------------------------------------------------------------------

std::vector<PrefFactoryEntry> PrefGroupGUI::factoryEntries()
{
    return {prefInt("guiLayoutIndex_new", 0), prefInt("ilSwitchBehaviour", 1), prefInt("showStartupSheet", 1)};
}

void PrefGroupGUI::ensureFactorySettingsExist() { writeMissingEntries(factoryEntries()); }
void PrefGroupGUI::restoreFactorySettings(fw::Object*) { writeChangedEntries(factoryEntries()); }

// --- 2D -------------------------------------------------------------------------------------

const QString PrefGroup2D::KMStepIndexKey = QStringLiteral("kmStepIndex");

std::vector<PrefFactoryEntry> PrefGroup2D::factoryEntries(bool metric)
{
    // The locale decides only the two unit indexes, 0 for metric and 9 otherwise. Step index 2
    // selects factor 1.0, so the default step equals kmStepBase.
    return {prefInt("metricsIndex", metric ? 0 : 9), prefInt("squareMetricsIndex", metric ? 0 : 9),
            prefBool("highlightManagerIsActive", true), prefInt("kmStepIndex", 2)};
}

void PrefGroup2D::ensureFactorySettingsExist() { writeMissingEntries(factoryEntries(localeIsMetric())); }
void PrefGroup2D::restoreFactorySettings(fw::Object*) { writeChangedEntries(factoryEntries(localeIsMetric())); }

// The index is a position in the table: 0 gives 0.1 and 4 gives 20. Anything outside 0 to 4 is
// logged and gives 0, so a caller that divides by the factor has to check it.
float PrefGroup2D::kmStepFactorForIndex(qint64 index)
{
    static const float factors[] = {0.1f, 0.5f, 1.0f, 2.0f, 20.0f};
    if (index < 0 || index > 4) {
        fw::logf("%s - %@ : %i", "+[PrefGroup2D kmStepFactor]", "unhandled mode", index);
        return 0;
    }
    return factors[index];
}

// The stored index is passed on as it is; the range check happens in kmStepFactorForIndex.
float PrefGroup2D::kmStepFactor() { return kmStepFactorForIndex(prefDefaults().integerForKey(KMStepIndexKey)); }

float PrefGroup2D::kmStepBase() { return Metrics::shared()->isMetric() ? 1.0f : 1.27f; }

QStringList PrefGroup2D::kmStepDescs() const
{
    QStringList descs;
    IMUnit* unit = Metrics::shared()->smallestUnit();
    const float base = kmStepBase();
    // The position of each text equals the kmStepIndex it describes. The bound of 5 has to match
    // the factor table: a larger one would log and add a text for 0.
    for (int i = 0; i < 5; ++i)
        descs << unit->lineStringFromValue(kmStepFactorForIndex(i) * base);
    return descs;
}

// Listening starts when the object is loaded from its interface file, so an instance created in
// code does not receive unit changes unless this is called.
void PrefGroup2D::awakeFromNib() { MetricsUnits::addListener(this); }

// Also runs for an instance that never awoke from an interface file, so removeListener has to
// accept a listener that was not added.
PrefGroup2D::~PrefGroup2D() { MetricsUnits::removeListener(this); }

void PrefGroup2D::metricsUnitsDidChange(const QString& key)
{
    // The step texts are lengths, so a change under another key, such as the one for square units,
    // leaves them as they are.
    if (key != Metrics::MetricsIndexKey)
        return;
    _stepTextsListeners.notify([this](IKMStepTextsListener* l) { l->kmStepTextsDidChange(this); });
}

// --- 3D -------------------------------------------------------------------------------------

std::vector<PrefFactoryEntry> PrefGroup3D::factoryEntries()
{
    // Both gallery size modes start at 1, which scaleFactorForSizeMode turns into 1.0, the
    // unscaled size.
    return {prefFloat("cameraSensitivity", 1.0f), prefInt("matLibDisplayMode", 0), prefInt("matGalleryItemSizeMode", 1),
            prefInt("libGalleryItemSizeMode", 1)};
}

void PrefGroup3D::ensureFactorySettingsExist() { writeMissingEntries(factoryEntries()); }
void PrefGroup3D::restoreFactorySettings(fw::Object*) { writeChangedEntries(factoryEntries()); }

float PrefGroup3D::scaleFactorForSizeMode(qint64 mode)
{
    switch (mode) {
    case 0: return 0.7f;
    case 1: return 1.0f;
    case 2: return 1.5f;
    // An unknown mode falls back to the unscaled size, so items do not shrink to nothing. The
    // material and library galleries share this log text, so the message does not tell which
    // setting was out of range.
    default: fw::logf("%s - unhandled case : %i", "+[PrefGroup3D preferredItemScaleFactor]", mode); return 1.0f;
    }
}

float PrefGroup3D::matPreferredItemScaleFactor()
{
    // The material and library galleries have separate keys, so each keeps its own size.
    return scaleFactorForSizeMode(prefDefaults().integerForKey(QStringLiteral("matGalleryItemSizeMode")));
}

float PrefGroup3D::libPreferredItemScaleFactor()
{
    return scaleFactorForSizeMode(prefDefaults().integerForKey(QStringLiteral("libGalleryItemSizeMode")));
}

// --- floors ---------------------------------------------------------------------------------

std::vector<PrefFactoryEntry> PrefGroupFloors::factoryEntries(bool metric)
{
    // Only storeyListIndex depends on the locale: 0 for metric, 1 otherwise.
    return {prefInt("showUnderlayingFootprint", 1), prefInt("showUnderlayingInterior", 0),
            prefInt("autoNavigateAfterFloorChange", 1), prefInt("autoFloorChangeAfterNavigation", 1),
            prefInt("storeyListIndex", metric ? 0 : 1)};
}

void PrefGroupFloors::ensureFactorySettingsExist() { writeMissingEntries(factoryEntries(localeIsMetric())); }
// The locale is asked again on each call, so restoring after it has changed can write a different
// storeyListIndex than the first start did.
void PrefGroupFloors::restoreFactorySettings(fw::Object*) { writeChangedEntries(factoryEntries(localeIsMetric())); }

// --- print ----------------------------------------------------------------------------------

std::vector<PrefFactoryEntry> PrefGroupPrint::factoryEntries()
{
    return {prefInt("printContentMode", 0),          prefInt("perspectiveIndexForPrinting", 0),
            prefInt("drawSkyAndTerrainAsBackground", 1), prefInt("skyboxModeForPrinting_PDF", 2),
            prefInt("skyboxModeForPrinting_PNG", 0),  prefInt("exportImagesAsType", 0),
            prefInt("pngResolutionMode", 2),          prefInt("pngResolutionCustomX", 800),
            prefInt("pngResolutionCustomY", 600),     prefFloat("printTextScale", 1.0f)};
}

void PrefGroupPrint::ensureFactorySettingsExist() { writeMissingEntries(factoryEntries()); }
// Leaves the stored print settings as they are. The table above takes effect only through
// ensureFactorySettingsExist, for keys that are missing.
void PrefGroupPrint::restoreFactorySettings(fw::Object*) { logNoPane("-[PrefGroupPrint restoreFactorySettings:]"); }

// --- other ----------------------------------------------------------------------------------

std::vector<PrefFactoryEntry> PrefGroupOther::factoryEntries()
{
    // The default references are strings although they look like numbers: "-130" is stored as
    // text, and a reader has to fetch it as text. perspectiveIndex starts at 0, within the range
    // that ensureFactorySettingsExist accepts.
    return {prefBool("valueNO", false),
            prefString("myUserDefaultsVersion", "1.0"),
            prefInt("matPreviewDisplayMode", 0),
            prefInt("perspectiveIndex", 0),
            prefInt("importDialogScaleModeIndex", 0),
            prefInt("scEditorKeyMode", 0),
            prefInt("fpEditorHasTransparentWalls", 1),
            prefInt("fpEditorHasTransparentFloorsAndCeilings", 0),
            prefInt("bgPreviewZoomIndex", 3),
            prefInt("bgHintMode", 0),
            prefFloat("bgItemOpacity", 0.5f),
            prefInt("bgItemFilterMode", 0),
            prefInt("compLargestAllowedHierLevel", 5),
            prefInt("navMode", 0),
            prefInt("sunlightIntensityMode", 0),
            prefInt("extWallForcedOpacity", 1),
            prefFloat("defaultWallWidth", 18.0f),
            prefString("defaultBrickRef", "-130"),
            prefString("defaultBrickstubRef", "-140"),
            prefString("defaultWallTextureRef", "-140"),
            prefString("defaultCeilingTextureRefForFloor", "-60"),
            prefString("defaultCeilingTextureRefForCeiling", "-140")};
}

void PrefGroupOther::ensureFactorySettingsExist()
{
    // Missing keys are filled first, so the perspective index read next is either the user's or
    // the factory 0.
    writeMissingEntries(factoryEntries());
    fw::UserDefaults& defaults = prefDefaults();
    const qint64 index = defaults.integerForKey(QStringLiteral("perspectiveIndex"));
    // A stored index of 3 or more is replaced for good: 5 is logged and becomes 0, while 2 stays.
    // This is the one place where ensuring the settings changes a value that already exists.
    if (index >= 3) {
        fw::logf("%s - %@ : %i", "+[PrefGroupOther ensureFactorySettingsExist]", "perspective index to -> 0", index);
        defaults.setInteger(0, QStringLiteral("perspectiveIndex"));
    }
}

void PrefGroupOther::restoreFactorySettings(fw::Object*) { logNoPane("-[PrefGroupOther restoreFactorySettings:]"); }

float PrefGroupOther::bgItemOpacity()
{
    // Read as an object so that a missing key can be told from a stored opacity of 0. The fallback
    // 0.5 repeats the factory value and should change together with it.
    const fw::Value v = prefDefaults().objectForKey(QStringLiteral("bgItemOpacity"));
    if (v.isNull()) {
        fw::logf("%s - %@ == NULL", "+[PrefGroupOther bgItemOpacity]", "bgItemOpacity");
        return 0.5f;
    }
    return float(v.toDouble());
}

void PrefGroupOther::setBgItemOpacity(float opacity) { prefDefaults().setFloat(opacity, QStringLiteral("bgItemOpacity")); }

qint64 PrefGroupOther::bgItemFilterMode()
{
    // Here too the object is fetched first, because mode 0 is a valid stored value and only a
    // missing key should be logged. The fallback equals the table's 0.
    const fw::Value v = prefDefaults().objectForKey(QStringLiteral("bgItemFilterMode"));
    if (v.isNull()) {
        fw::logf("%s - %@ == NULL", "+[PrefGroupOther bgItemFilterMode]", "bgItemFilterMode");
        return 0;
    }
    return v.toInt();
}

void PrefGroupOther::setBgItemFilterMode(qint64 mode) { prefDefaults().setInteger(mode, QStringLiteral("bgItemFilterMode")); }
