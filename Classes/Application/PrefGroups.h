#pragma once
// The settings of the preference panes, grouped by pane (GUI, 2D editor, 3D, floors) plus printing
// and the values without a pane. Each group writes its factory values when they are missing (at
// every launch, before anything reads a setting); the groups with a pane also restore them on the
// pane's factory-settings button, writing only what differs so that observers hear real changes.

#include "Classes/Base/ListenerList.h"
#include "Classes/GUIUtilities/MetricsLabel.h"

#include "Platform/Core/Object.h"
#include "Platform/Core/Value.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <vector>

// One factory value: the key, how it is written and the value.
struct PrefFactoryEntry {
    enum Type { Integer, Float, Boolean, String };
    QString key;
    Type type = Integer;
    fw::Value value;
};

// The shared behaviour: the table, writing the missing entries, restoring changed ones.
class PrefGroupBase : public fw::Object {
    FW_OBJECT(PrefGroupBase, fw::Object)
public:
    // Whether the current locale uses the metric system.
    static bool localeIsMetric();
    static void writeMissingEntries(const std::vector<PrefFactoryEntry>& entries);
    static void writeChangedEntries(const std::vector<PrefFactoryEntry>& entries);
    // Every key of the six groups, in table order (for the panes and the tests).
    static QStringList allFactoryKeys();
};

class PrefGroupGUI : public PrefGroupBase {
    FW_OBJECT(PrefGroupGUI, PrefGroupBase)
public:
    static std::vector<PrefFactoryEntry> factoryEntries();
    static void ensureFactorySettingsExist();
    void restoreFactorySettings(fw::Object* sender);
};

class PrefGroup2D;

// Who shows the 2D group's step texts (the 2D pane's step menu): told when the unit changed them.
class IKMStepTextsListener {
public:
    virtual ~IKMStepTextsListener() = default;
    virtual void kmStepTextsDidChange(PrefGroup2D* group) = 0;
};

class PrefGroup2D : public PrefGroupBase, public IMetricsUnitsListener {
    FW_OBJECT(PrefGroup2D, PrefGroupBase)
public:
    static const QString KMStepIndexKey;  // "kmStepIndex"
    static std::vector<PrefFactoryEntry> factoryEntries(bool metric);
    static void ensureFactorySettingsExist();
    void restoreFactorySettings(fw::Object* sender);

    // The step factor of the stored "kmStepIndex" (0 with a log outside 0..4).
    static float kmStepFactor();
    static float kmStepFactorForIndex(qint64 index);
    // The base the factor multiplies, in centimetres: 1.0 for a metric length unit, 1.27 otherwise.
    static float kmStepBase();
    // The five step lengths as text of the centimetre or the inch unit.
    QStringList kmStepDescs() const;
    void addStepTextsListener(IKMStepTextsListener* listener) { _stepTextsListeners.add(listener); }
    void removeStepTextsListener(IKMStepTextsListener* listener) { _stepTextsListeners.remove(listener); }

    // The step menu follows the unit from loading until release.
    void awakeFromNib();
    ~PrefGroup2D() override;
    void metricsUnitsDidChange(const QString& key) override;

private:
    ListenerList<IKMStepTextsListener> _stepTextsListeners;
};

class PrefGroup3D : public PrefGroupBase {
    FW_OBJECT(PrefGroup3D, PrefGroupBase)
public:
    static std::vector<PrefFactoryEntry> factoryEntries();
    static void ensureFactorySettingsExist();
    void restoreFactorySettings(fw::Object* sender);
    static float matPreferredItemScaleFactor();
    static float libPreferredItemScaleFactor();
    static float scaleFactorForSizeMode(qint64 mode);
};

class PrefGroupFloors : public PrefGroupBase {
    FW_OBJECT(PrefGroupFloors, PrefGroupBase)
public:
    static std::vector<PrefFactoryEntry> factoryEntries(bool metric);
    static void ensureFactorySettingsExist();
    void restoreFactorySettings(fw::Object* sender);
};

class PrefGroupPrint : public PrefGroupBase {
    FW_OBJECT(PrefGroupPrint, PrefGroupBase)
public:
    static std::vector<PrefFactoryEntry> factoryEntries();
    static void ensureFactorySettingsExist();
    // No pane: only logged.
    void restoreFactorySettings(fw::Object* sender);
};

class PrefGroupOther : public PrefGroupBase {
    FW_OBJECT(PrefGroupOther, PrefGroupBase)
public:
    static std::vector<PrefFactoryEntry> factoryEntries();
    // Also repairs a "perspectiveIndex" of 3 or more.
    static void ensureFactorySettingsExist();
    void restoreFactorySettings(fw::Object* sender);

    static float bgItemOpacity();
    static void setBgItemOpacity(float opacity);
    static qint64 bgItemFilterMode();
    static void setBgItemFilterMode(qint64 mode);
};

// Every group in launch order: GUI, 2D, 3D, floors, print, other.
void EnsureAllFactorySettingsExist();
