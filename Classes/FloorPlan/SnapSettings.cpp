/*
 * Keeps an in-memory copy of the snapping switches in step with the user defaults. The record is
 * filled once on initialisation; documentDidLoad then subscribes to the preference, and each
 * change rereads the whole record. removeFromDocument ends the subscription.
 */
#include "Classes/FloorPlan/SnapSettings.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/UserDefaults.h"

FW_DEFINE_CLASS(SettingsManager, Manager, fw::NotArchivable)
FW_DEFINE_CLASS(SyncManager, Manager, fw::NotArchivable)

namespace {
const QString kSnappingPrefix = QStringLiteral("snappingConfig");
// The getters below pick names by position, so the order must stay as it is. The spellings are
// part of the stored keys: changing one would lose the user's saved choice.
const QString kSnapOptionNames[6] = {"snapToGrid", "snapParallelAndPerpendicular", "snapByAngles",
                                     "snapByDocking", "snapByModifiers", "snapByUnderlayingFloor"};

// Stored with inverted sense: 0 (or no value) means on.
bool snapOptionIsOn(int option)
{
    return fw::UserDefaults::standardUserDefaults().integerForKey(SettingsManager::keyForOption(kSnapOptionNames[option])) == 0;
}
}  // namespace

SettingsManager::~SettingsManager()
{
    // The listener registration refers to this object and must end before it is gone. If the
    // document was already left, the call does nothing.
    removeFromDocument();
}

QStringList SnappingPreferences::keys()
{
    QStringList keys;
    for (const QString& option : kSnapOptionNames)
        keys << SettingsManager::keyForOption(option);
    return keys;
}

QString SettingsManager::keyForOption(const QString& option)
{
    return fw::format("%@_%@", kSnappingPrefix, option);
}

const QString* SettingsManager::optionNames()
{
    return kSnapOptionNames;
}

Manager* SettingsManager::initWithAccessor(AccessorDoc& accessor)
{
    Manager::initWithAccessor(accessor);
    _readSettings();
    return this;
}

bool SettingsManager::_getSnapToGrid() const { return snapOptionIsOn(0); }
bool SettingsManager::_getSnapParallelAndPerpendicular() const { return snapOptionIsOn(1); }
bool SettingsManager::_getSnapByAngles() const { return snapOptionIsOn(2); }
bool SettingsManager::_getSnapByDocking() const { return snapOptionIsOn(3); }
bool SettingsManager::_getSnapByModifiers() const { return snapOptionIsOn(4); }
bool SettingsManager::_getSnapByUnderlyingFloor() const { return snapOptionIsOn(5); }

void SettingsManager::_readSettings()
{
    _settings.snapToGrid = _getSnapToGrid();
    _settings.snapParallelAndPerpendicular = _getSnapParallelAndPerpendicular();
    _settings.snapByAngles = _getSnapByAngles();
    _settings.snapByDocking = _getSnapByDocking();
    _settings.snapByModifiers = _getSnapByModifiers();
    _settings.snapByUnderlyingFloor = _getSnapByUnderlyingFloor();
}

void SettingsManager::documentDidLoad(AccessorDoc&)
{
    // The flag keeps repeated loads from registering twice, and lets removal run more than once.
    if (_observing)
        return;
    _observing = true;
    Preferences::addListener<SnappingPreferences>(this);
}

void SettingsManager::removeFromDocument()
{
    if (!_observing)
        return;
    _observing = false;
    Preferences::removeListener<SnappingPreferences>(this);
}

// The notice does not say which switch changed, so all are read again.
void SettingsManager::preferenceDidChange(SnappingPreferences) { _readSettings(); }
