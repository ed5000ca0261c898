#include "Classes/Base/PreferenceListeners.h"

#include "Platform/Core/UserDefaults.h"

#include <algorithm>
#include <map>
#include <mutex>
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
        bool isNew = false;
        {
            const std::lock_guard<std::mutex> lock(_mutex);
            auto [it, inserted] = _listeners.try_emplace(key);
            isNew = inserted;
            if (!contains(it->second, listener))
                it->second.push_back({listener, std::move(tell)});
        }
        if (isNew)
            fw::UserDefaults::standardUserDefaults().addObserver(this, key, 0, nullptr);
    }
    void remove(const QString& key, const void* listener)
    {
        const std::lock_guard<std::mutex> lock(_mutex);
        auto it = _listeners.find(key);
        if (it == _listeners.end())
            return;
        auto& list = it->second;
        list.erase(std::remove_if(list.begin(), list.end(), [listener](const Entry& e) { return e.listener == listener; }),
                   list.end());
    }
    void observeValueForKeyPath(const QString& keyPath, fw::Object*, const fw::Dictionary&, void*) override
    {
        // Told only while still listed: a listener may remove itself or another while it hears.
        for (const Entry& e : listed(keyPath))
            if (isListed(keyPath, e.listener))
                e.tell();
    }

private:
    std::vector<Entry> listed(const QString& key)
    {
        const std::lock_guard<std::mutex> lock(_mutex);
        auto it = _listeners.find(key);
        return it == _listeners.end() ? std::vector<Entry>() : it->second;
    }
    bool isListed(const QString& key, const void* listener)
    {
        const std::lock_guard<std::mutex> lock(_mutex);
        auto it = _listeners.find(key);
        return it != _listeners.end() && contains(it->second, listener);
    }
    static bool contains(const std::vector<Entry>& list, const void* listener)
    {
        return std::any_of(list.begin(), list.end(), [listener](const Entry& e) { return e.listener == listener; });
    }
    std::mutex _mutex;  // a default may be written off the main thread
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
