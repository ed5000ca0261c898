#include "Classes/Base/PreferenceListeners.h"

#include "Platform/Core/UserDefaults.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {
// The one observer of the defaults for the typed listeners: it observes a key from its first
// listener on, for the rest of the process.
class PreferencesWatcher : public fw::Object {
    FW_OBJECT(PreferencesWatcher, fw::Object)
public:
    struct Entry {
        const void* listener;
        std::function<void()> tell;
    };

    void add(const QString& key, const void* listener, std::function<void()> tell)
    {
        auto [it, isNew] = _listeners.try_emplace(key);
        if (isNew)
            fw::UserDefaults::standardUserDefaults().addObserver(this, key, 0, nullptr);
        if (!contains(it->second, listener))
            it->second.push_back({listener, std::move(tell)});
    }
    void remove(const QString& key, const void* listener)
    {
        auto it = _listeners.find(key);
        if (it == _listeners.end())
            return;
        auto& list = it->second;
        list.erase(std::remove_if(list.begin(), list.end(), [listener](const Entry& e) { return e.listener == listener; }),
                   list.end());
    }
    void observeValueForKeyPath(const QString& keyPath, fw::Object*, const fw::Dictionary&, void*) override
    {
        auto it = _listeners.find(keyPath);
        if (it == _listeners.end())
            return;
        // Told only while still listed: a listener may remove itself or another while it hears.
        const std::vector<Entry> snapshot = it->second;
        for (const Entry& e : snapshot)
            if (contains(_listeners[keyPath], e.listener))
                e.tell();
    }

private:
    static bool contains(const std::vector<Entry>& list, const void* listener)
    {
        return std::any_of(list.begin(), list.end(), [listener](const Entry& e) { return e.listener == listener; });
    }
    std::map<QString, std::vector<Entry>> _listeners;
};

PreferencesWatcher& preferencesWatcher()
{
    // Kept to the end of the process: the defaults may still name it while the last windows go.
    static fw::Ref<PreferencesWatcher>* watcher = new fw::Ref<PreferencesWatcher>(fw::make<PreferencesWatcher>());
    return **watcher;
}
}  // namespace

FW_DEFINE_CLASS(PreferencesWatcher, fw::Object, fw::NotArchivable)

void Preferences::detail::add(const QString& key, const void* listener, std::function<void()> tell)
{
    preferencesWatcher().add(key, listener, std::move(tell));
}

void Preferences::detail::remove(const QString& key, const void* listener) { preferencesWatcher().remove(key, listener); }
