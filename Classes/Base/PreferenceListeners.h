#pragma once
// Who follows a preference the preferences window's controls write. Each preference is a type
// (its key, or the keys of a group of switches that mean one thing, and what it means); a listener
// derives from IPreferenceListener<ThePreference> and is told once a value is written, at once. The defaults store is observed in one place for all of them.
// Listeners are not retained; each removes itself before it goes.

#include <QtCore/QStringList>

#include <functional>

// A preference whose key is `keyText`, named by what it means.
#define DOMOVIA_PREFERENCE(Name, keyText)                              \
    struct Name {                                                      \
        static QString key() { return QStringLiteral(keyText); }      \
        static QStringList keys() { return {key()}; }                  \
    }

namespace Preferences {
namespace detail {
void add(const QString& key, const void* listener, std::function<void()> tell);
void remove(const QString& key, const void* listener);
}  // namespace detail
}  // namespace Preferences

template <class Preference>
class IPreferenceListener {
public:
    // A listener that goes is no longer told, whether or not it removed itself.
    virtual ~IPreferenceListener()
    {
        for (const QString& key : Preference::keys())
            Preferences::detail::remove(key, this);
    }
    virtual void preferenceDidChange(Preference) = 0;
};

namespace Preferences {

template <class Preference>
void addListener(IPreferenceListener<Preference>* listener)
{
    for (const QString& key : Preference::keys())
        detail::add(key, listener, [listener] { listener->preferenceDidChange(Preference{}); });
}

template <class Preference>
void removeListener(IPreferenceListener<Preference>* listener)
{
    for (const QString& key : Preference::keys())
        detail::remove(key, listener);
}
}  // namespace Preferences

// The preferences followed so.
DOMOVIA_PREFERENCE(LengthUnitPreference, "metricsIndex");       // the unit lengths are shown in
DOMOVIA_PREFERENCE(AreaUnitPreference, "squareMetricsIndex");   // the unit areas are shown in
DOMOVIA_PREFERENCE(PerspectiveIndexPreference, "perspectiveIndex");  // the plan's drawing style
DOMOVIA_PREFERENCE(StoreyListPreference, "storeyListIndex");         // European or American floor names
// Whether the plan shows the floor below's footprint and interior.
struct UnderlyingFloorPreferences {
    static QStringList keys() { return {QStringLiteral("showUnderlayingFootprint"), QStringLiteral("showUnderlayingInterior")}; }
};
DOMOVIA_PREFERENCE(MaterialGalleryItemSizePreference, "matGalleryItemSizeMode");
DOMOVIA_PREFERENCE(LibraryGalleryItemSizePreference, "libGalleryItemSizeMode");
DOMOVIA_PREFERENCE(MaterialLibraryDisplayModePreference, "matLibDisplayMode");
DOMOVIA_PREFERENCE(MaterialPreviewDisplayModePreference, "matPreviewDisplayMode");
DOMOVIA_PREFERENCE(ImportScaleModePreference, "importDialogScaleModeIndex");
DOMOVIA_PREFERENCE(HeightEditorKeyModePreference, "scEditorKeyMode");
