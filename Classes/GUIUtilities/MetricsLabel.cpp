/*
 * Relays changes of the length and area unit preferences to registered listeners, and keeps a
 * label's text at the current length abbreviation. One process-wide watcher registers with the
 * preferences when its first listener arrives and unregisters when its last one leaves. A label
 * joins in awakeFromNib and leaves in its destructor; in between, a changed preference reaches it
 * through the watcher's tell and its own metricsUnitsDidChange.
 */
#include "Classes/GUIUtilities/MetricsLabel.h"

#include "Classes/Base/ListenerList.h"
#include "Classes/Base/Metrics.h"
#include "Classes/Base/PreferenceListeners.h"

namespace {
// The one listener of the units' preferences, listening while the list has listeners.
class MetricsUnitsWatcher : public fw::Object, public IPreferenceListener<LengthUnitPreference>,
                            public IPreferenceListener<AreaUnitPreference> {
    FW_OBJECT(MetricsUnitsWatcher, fw::Object)
public:
    void add(IMetricsUnitsListener* l)
    {
        _listeners.add(l);
        // Later listeners find _watching set and skip the registration, so the preferences hold
        // the watcher once per unit.
        if (_watching || _listeners.empty())
            return;
        _watching = true;
        Preferences::addListener<LengthUnitPreference>(this);
        Preferences::addListener<AreaUnitPreference>(this);
    }
    void remove(IMetricsUnitsListener* l)
    {
        _listeners.remove(l);
        // A label that never woke also gets here from its destructor; while _watching is false
        // there is nothing to unregister.
        if (!_watching || !_listeners.empty())
            return;
        _watching = false;
        Preferences::removeListener<LengthUnitPreference>(this);
        Preferences::removeListener<AreaUnitPreference>(this);
    }
    void preferenceDidChange(LengthUnitPreference) override { tell(Metrics::MetricsIndexKey); }
    void preferenceDidChange(AreaUnitPreference) override { tell(Metrics::SquareMetricsIndexKey); }

private:
    void tell(const QString& key)
    {
        _listeners.notify([&key](IMetricsUnitsListener* l) { l->metricsUnitsDidChange(key); });
    }
    ListenerList<IMetricsUnitsListener> _listeners;
    bool _watching = false;
};

MetricsUnitsWatcher& metricsUnitsWatcher()
{
    // Kept to the end of the process: the defaults may still name it while the last windows go.
    static fw::Ref<MetricsUnitsWatcher>* watcher = new fw::Ref<MetricsUnitsWatcher>(fw::make<MetricsUnitsWatcher>());
    return **watcher;
}
}  // namespace

FW_DEFINE_CLASS(MetricsUnitsWatcher, fw::Object, fw::NotArchivable)

void MetricsUnits::addListener(IMetricsUnitsListener* listener) { metricsUnitsWatcher().add(listener); }

void MetricsUnits::removeListener(IMetricsUnitsListener* listener) { metricsUnitsWatcher().remove(listener); }

FW_DEFINE_CLASS(MetricsLabel, fw::TextField, fw::NotArchivable)

MetricsLabel::~MetricsLabel() { MetricsUnits::removeListener(this); }

fw::Ref<MetricsLabel> MetricsLabel::metricsLabel(const fw::Rect& frame)
{
    auto l = fw::make<MetricsLabel>();
    l->setEditable(false);
    l->setSelectable(false);
    l->setBezeled(false);
    l->setDrawsBackground(false);
    l->initWithFrame(frame);
    // Called by hand because a label built in code comes from no nib; without it the label would
    // stay blank and never follow the unit.
    l->awakeFromNib();
    return l;
}

void MetricsLabel::awakeFromNib()
{
    _showAbbreviation();
    MetricsUnits::addListener(this);
}

void MetricsLabel::_showAbbreviation()
{
    setStringValue(Metrics::shared()->textFieldAbbreviation());
    setNeedsDisplay(true);
}

void MetricsLabel::metricsUnitsDidChange(const QString& key)
{
    // Area unit changes arrive here too, under the other key, and leave the text alone.
    if (key == Metrics::MetricsIndexKey)
        _showAbbreviation();
}
