/*
 * Delivers a notification by copying the matching handlers under the lock and calling them after
 * it is released. Handlers may therefore add or remove observers and post again without a
 * deadlock. The price is a second look at the entries before each call.
 */
#include "Platform/Core/NotificationCenter.h"

namespace fw {

NotificationCenter& NotificationCenter::defaultCenter()
{
    // Allocated and not deleted, so it stays usable while other statics are destroyed at exit.
    static NotificationCenter* c = new NotificationCenter;
    return *c;
}

void NotificationCenter::addObserver(const void* observer, const QString& name, const Object* sender, Handler handler)
{
    std::lock_guard<std::mutex> g(mutex_);
    // The shared_ptr keeps a handler alive if it removes its own entry while running.
    entries_.push_back({nextId_++, observer, name, sender, std::make_shared<Handler>(std::move(handler))});
}

void NotificationCenter::removeObserver(const void* observer)
{
    std::lock_guard<std::mutex> g(mutex_);
    std::erase_if(entries_, [&](const Entry& e) { return e.observer == observer; });
}

void NotificationCenter::removeObserver(const void* observer, const QString& name, const Object* sender)
{
    std::lock_guard<std::mutex> g(mutex_);
    std::erase_if(entries_, [&](const Entry& e) {
        // An empty name or null sender matches any registration of this observer, whatever name or
        // sender it was made with.
        return e.observer == observer && (name.isEmpty() || e.name == name) && (!sender || e.sender == sender);
    });
}

void NotificationCenter::postNotification(const QString& name, Object* sender, const Ref<Dictionary>& userInfo)
{
    // Fixed before the first call: an observer added by a handler does not hear this notification.
    std::vector<std::pair<quint64, std::shared_ptr<Handler>>> targets;
    {
        std::lock_guard<std::mutex> g(mutex_);
        for (const auto& e : entries_)
            if ((e.name.isEmpty() || e.name == name) && (!e.sender || e.sender == sender))
                targets.emplace_back(e.id, e.handler);
    }
    Notification n{name, sender, userInfo};
    // Holds the sender so that a handler dropping the last other reference does not leave n.object
    // dangling.
    Ref<Object> keep(sender);
    for (auto& target : targets) {
        const quint64 id = target.first;
        bool live;
        {
            // An observer removed by an earlier handler hears nothing more.
            std::lock_guard<std::mutex> g(mutex_);
            // Compared by id, as ids are not reused: an observer that was removed and added again
            // has a new entry and is skipped here.
            live = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
        }
        if (live)
            (*target.second)(n);
    }
}

int NotificationCenter::observerCount() const
{
    std::lock_guard<std::mutex> g(mutex_);
    return int(entries_.size());
}

}  // namespace fw
