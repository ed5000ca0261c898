#pragma once
// The six snapping switches of the preferences, mirrored from the user defaults into one record
// that every snapping rule reads, and the one switch through which rotations and key moves keep
// the drag snapping managers from showing their highlights meanwhile.

#include "Classes/Base/PreferenceListeners.h"
#include "Classes/FloorPlan/Manager.h"

#include <QtCore/QString>

struct SnappingSettings {
    bool snapToGrid = true;
    bool snapParallelAndPerpendicular = true;
    bool snapByAngles = true;
    bool snapByDocking = true;
    bool snapByModifiers = true;
    bool snapByUnderlyingFloor = true;
};

// The six snapping switches, as one preference.
struct SnappingPreferences {
    static QStringList keys();
};

class SettingsManager : public Manager, public IPreferenceListener<SnappingPreferences> {
    FW_OBJECT(SettingsManager, Manager)
public:
    ~SettingsManager() override;
    Manager* initWithAccessor(AccessorDoc& accessor) override;
    const SnappingSettings* settings() const { return &_settings; }
    void documentDidLoad(AccessorDoc& accessor) override;
    void removeFromDocument() override;
    void itemWillBeDeleted(fw::Object*, AccessorDoc&) override {}
    void preferenceDidChange(SnappingPreferences) override;

    // The user-defaults key of an option: "snappingConfig_<option>" (stored 0 means on).
    static QString keyForOption(const QString& option);
    static const QString* optionNames();  // six, in the record's order

private:
    bool _getSnapToGrid() const;
    bool _getSnapParallelAndPerpendicular() const;
    bool _getSnapByAngles() const;
    bool _getSnapByDocking() const;
    bool _getSnapByModifiers() const;
    bool _getSnapByUnderlyingFloor() const;
    void _readSettings();
    SnappingSettings _settings;
    bool _observing = false;
};

class SyncManager : public Manager {
    FW_OBJECT(SyncManager, Manager)
public:
    bool allowDragSnapping() const { return _allowDragSnapping; }
    void setAllowDragSnapping(bool on) { _allowDragSnapping = on; }
    void itemWillBeDeleted(fw::Object*, AccessorDoc&) override {}

private:
    bool _allowDragSnapping = true;
};
