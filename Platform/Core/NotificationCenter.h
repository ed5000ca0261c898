#pragma once
// Synchronous notifications by name and sender, delivered on the posting thread.

#include "Platform/Core/Dictionary.h"

#include <functional>
#include <mutex>
#include <vector>

namespace fw {

struct Notification {
    QString name;
    Object* object = nullptr;  // the sender
    Ref<Dictionary> userInfo;
};

class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();
    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // An empty name or a null sender matches every name or sender.
    void addObserver(const void* observer, const QString& name, const Object* sender, Handler handler);
    void removeObserver(const void* observer);
    void removeObserver(const void* observer, const QString& name, const Object* sender = nullptr);
    void postNotification(const QString& name, Object* sender, const Ref<Dictionary>& userInfo = {});
    int observerCount() const;

private:
    struct Entry {
        quint64 id;
        const void* observer;
        QString name;
        const Object* sender;
        std::shared_ptr<Handler> handler;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    quint64 nextId_ = 1;
};

}  // namespace fw
