#pragma once
// What a 2D render style shows, as three-valued integers read from the user defaults: 0 shows the
// thing for every item, 2 only where the item is selected, any other value hides it.

#include "Platform/Core/Object.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

// Who redraws when a style's attribute is chosen in the preferences or the print sheet (the plan
// views). Listeners are not retained; each removes itself before it goes.
class IPlanAttributesListener {
public:
    virtual ~IPlanAttributesListener() = default;
    virtual void planAttributesDidChange() = 0;
};

namespace PlanAttributes {
void addListener(IPlanAttributesListener* listener);
void removeListener(IPlanAttributesListener* listener);
void announce();
}  // namespace PlanAttributes

struct PerspectiveSettings {
    qint32 showWallDetails = 0;
    qint32 showGapRuler = 0;
    qint32 showFlaps = 0;
    qint32 showLights = 0;  // no key loads it
    qint32 showBricks = 0;
    qint32 showXMLItemSize = 0;
    qint32 showCeilingName = 0;
    qint32 showShadows = 0;  // 0 shown, anything else hidden

    // Whether a three-valued setting shows the thing for an item with that selected flag.
    static bool shows(qint32 value, bool selected) { return value == 0 || (value == 2 && selected); }
};

class PerspectiveSettingsManager : public fw::Object {
    FW_OBJECT(PerspectiveSettingsManager, fw::Object)
public:
    // The seven key suffixes, in the record's order.
    static const QStringList& settingKeySuffixes();
    // Factory values of the suffixes (0, 2, 0, 0, 2, 0, 0).
    static fw::Ref<fw::Dictionary> factorySettings();
    // Registers the factory values under every key of the styles' prefixes, for screen and
    // printing, until the preferences write them.
    static void registerFactoryDefaults(const QStringList& prefixes);
    // "<prefix>_<suffix>".
    static QString keyForSetting(const QString& prefix, const QString& suffix);
    // The printing prefix of a style prefix.
    static QString printingPrefix(const QString& prefix);

    PerspectiveSettingsManager() = default;
    ~PerspectiveSettingsManager() override;
    PerspectiveSettingsManager* initWithPrefix(const QString& prefix);

    const PerspectiveSettings* settings() const { return &_settings; }
    const QString& prefix() const { return _prefix; }
    void documentWillClose();

    void observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                void* context) override;

private:
    qint32 _get(const QString& suffix) const;
    void _load();
    void _registerKVO();
    void _unregisterKVO();

    PerspectiveSettings _settings;
    QString _prefix;
    bool _hasPrefix = false;
    bool _observing = false;
};
