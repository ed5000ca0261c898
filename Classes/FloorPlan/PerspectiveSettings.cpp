/*
 * Keeps a cached record of one render style's display settings in step with the user defaults.
 * initWithPrefix takes the prefix the keys are built from, fills the record and then observes the
 * keys, so that a later change to one of them reads the whole record again. documentWillClose ends
 * the observation, and the destructor does so itself, with a log line, when that call did not
 * come. The factory values are registered separately through static functions and need no
 * instance. The listener functions at the end share one list and do not touch the record.
 */
#include "Classes/FloorPlan/PerspectiveSettings.h"

#include "Classes/Base/ListenerList.h"

#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"

FW_DEFINE_CLASS(PerspectiveSettingsManager, fw::Object, fw::NotArchivable)

const QStringList& PerspectiveSettingsManager::settingKeySuffixes()
{
    static const QStringList suffixes = {"showWallDetails", "showGapRuler",    "showFlaps",  "showBricks",
                                         "showXMLItemSize", "showCeilingName", "showShadows"};
    return suffixes;
}

fw::Ref<fw::Dictionary> PerspectiveSettingsManager::factorySettings()
{
    // Paired by index with settingKeySuffixes, so both lists must keep the same order and length:
    // index 1 gives showGapRuler 2, index 4 gives showXMLItemSize 2, the others get 0. A suffix
    // added without a value here would read past the array.
    static const int values[] = {0, 2, 0, 0, 2, 0, 0};
    auto d = fw::make<fw::Dictionary>();
    const QStringList& suffixes = settingKeySuffixes();
    for (int i = 0; i < suffixes.size(); ++i)
        d->setObject(fw::Value(values[i]), suffixes[i]);
    return d;
}

void PerspectiveSettingsManager::registerFactoryDefaults(const QStringList& prefixes)
{
    const fw::Ref<fw::Dictionary> factory = factorySettings();
    auto defaults = fw::make<fw::Dictionary>();
    // Each prefix yields fourteen keys, seven for the screen and seven for printing. For a prefix
    // "A", both "A_showGapRuler" and "AForPrinting_showGapRuler" are registered as 2.
    for (const QString& prefix : prefixes)
        for (const QString& p : {prefix, printingPrefix(prefix)})
            for (const QString& suffix : settingKeySuffixes())
                defaults->setObject(factory->objectForKey(suffix), keyForSetting(p, suffix));
    fw::UserDefaults::standardUserDefaults().registerDefaults(*defaults);
}

QString PerspectiveSettingsManager::keyForSetting(const QString& prefix, const QString& suffix)
{
    return fw::format("%@_%@", prefix, suffix);
}

QString PerspectiveSettingsManager::printingPrefix(const QString& prefix)
{
    return fw::format("%@ForPrinting", prefix);
}

PerspectiveSettingsManager::~PerspectiveSettingsManager()
{
    if (_hasPrefix) {
        fw::logf("%s - %@", "-[PerspectiveSettingsManager dealloc]", "_prefix != NULL; was documentWillClose: called?");
        // Observing a dead object would crash the next change notice.
        _unregisterKVO();
    }
}

PerspectiveSettingsManager* PerspectiveSettingsManager::initWithPrefix(const QString& prefix)
{
    // The prefix is set first because _load and _registerKVO both build their keys from it.
    _prefix = prefix;
    _hasPrefix = true;
    _load();
    _registerKVO();
    return this;
}

void PerspectiveSettingsManager::documentWillClose()
{
    // Has to run while _prefix is still set: the removal rebuilds each key from it, and with an
    // empty prefix it would name other keys and leave this object observing the real ones.
    _unregisterKVO();
    _prefix.clear();
    _hasPrefix = false;
}

qint32 PerspectiveSettingsManager::_get(const QString& suffix) const
{
    // A missing key reads as 0.
    return qint32(fw::UserDefaults::standardUserDefaults().integerForKey(keyForSetting(_prefix, suffix)));
}

void PerspectiveSettingsManager::_load()
{
    _settings.showWallDetails = _get("showWallDetails");
    _settings.showGapRuler = _get("showGapRuler");
    _settings.showFlaps = _get("showFlaps");
    _settings.showBricks = _get("showBricks");
    _settings.showXMLItemSize = _get("showXMLItemSize");
    _settings.showCeilingName = _get("showCeilingName");
    _settings.showShadows = _get("showShadows");
}

// Each key once: the three style classes share their suffixes, and a key observed three times
// would reload three times and need three balanced removals.
void PerspectiveSettingsManager::_registerKVO()
{
    if (_observing)
        return;
    for (const QString& suffix : settingKeySuffixes())
        fw::UserDefaults::standardUserDefaults().addObserver(this, keyForSetting(_prefix, suffix), 0);
    _observing = true;
}

void PerspectiveSettingsManager::_unregisterKVO()
{
    // The flag pairs each removal with an earlier registration, so the destructor finds nothing
    // left to remove after documentWillClose.
    if (!_observing)
        return;
    for (const QString& suffix : settingKeySuffixes())
        fw::UserDefaults::standardUserDefaults().removeObserver(this, keyForSetting(_prefix, suffix));
    _observing = false;
}

void PerspectiveSettingsManager::observeValueForKeyPath(const QString&, fw::Object*, const fw::Dictionary&, void*)
{
    // The changed key is ignored; all seven are read again, which keeps the record whole at the
    // price of a few extra lookups.
    _load();
}

namespace {
ListenerList<IPlanAttributesListener>& planAttributesListeners()
{
    // Created on first use, so a listener can be added at any point of start-up without depending
    // on the initialisation order of other globals.
    static ListenerList<IPlanAttributesListener> list;
    return list;
}
}  // namespace

void PlanAttributes::addListener(IPlanAttributesListener* listener) { planAttributesListeners().add(listener); }

void PlanAttributes::removeListener(IPlanAttributesListener* listener) { planAttributesListeners().remove(listener); }

void PlanAttributes::announce()
{
    planAttributesListeners().notify([](IPlanAttributesListener* l) { l->planAttributesDidChange(); });
}
