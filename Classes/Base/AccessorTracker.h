#pragma once
// Timing trackers for update steps and drawing, on shared instances made on first use. They
// are switched off in normal operation: each use of a shared instance says so in the log,
// and nothing of the system calls them.

#include "Platform/Core/Dictionary.h"

// What the accessor tracker asks of an updater (the accessor's updaters supply it).
class ITrackedUpdater {
public:
    virtual ~ITrackedUpdater() = default;
    virtual QString trackingKey() const = 0;
    virtual bool wantsTracking() const = 0;
};

class AccessorTracker : public fw::Object {
    FW_OBJECT(AccessorTracker, fw::Object)
public:
    static AccessorTracker* shared();
    static void beginTrackUpater(const ITrackedUpdater& updater);
    static void endTrackUpater(const ITrackedUpdater& updater);

private:
    static void _trackTrigger(const QString& trigger);
    void _beginUpdateKey(const QString& key);
    void _endUpdateKey(const QString& key, bool log);
    fw::Ref<fw::Dictionary> _data = fw::Dictionary::create();  // key -> start time
};
