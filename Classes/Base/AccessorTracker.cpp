#include "Classes/Base/AccessorTracker.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"

FW_DEFINE_CLASS(AccessorTracker, fw::Object, fw::NotArchivable)

namespace {
AccessorTracker* sharedUsedBy(const char* fn)
{
    fw::logf("%s - %@", fn, "!LOG_ACCESSOR_EFFICIENCY");
    return AccessorTracker::shared();
}
}  // namespace

AccessorTracker* AccessorTracker::shared()
{
    static fw::Ref<AccessorTracker> instance = fw::make<AccessorTracker>();
    return instance.get();
}

void AccessorTracker::_trackTrigger(const QString& trigger)
{
    sharedUsedBy("+[AccessorTracker _trackTrigger:]");
    fw::logf("%s - %@", "+[AccessorTracker _trackTrigger:]", trigger);
}

void AccessorTracker::beginTrackUpater(const ITrackedUpdater& updater)
{
    sharedUsedBy("+[AccessorTracker beginTrackUpater:]")->_beginUpdateKey(updater.trackingKey());
}

void AccessorTracker::endTrackUpater(const ITrackedUpdater& updater)
{
    sharedUsedBy("+[AccessorTracker endTrackUpater:]")->_endUpdateKey(updater.trackingKey(), updater.wantsTracking());
}

void AccessorTracker::_beginUpdateKey(const QString& key)
{
    if (_data->containsKey(key)) {
        fw::logf("%s - %@ == NULL ( %@ )", "-[AccessorTracker _beginUpdateKey:]", "[_data objectForKey:pKey]", key);
        return;
    }
    _data->setObject(fw::monotonicSeconds(), key);
}

void AccessorTracker::_endUpdateKey(const QString& key, bool log)
{
    fw::Value start = _data->objectForKey(key);
    if (start.isNull()) {
        fw::logf("%s - %@ != NULL ( %@ )", "-[AccessorTracker _endUpdateKey:]", "[_data objectForKey:pKey]", key);
        return;
    }
    _data->removeObjectForKey(key);
    if (log)
        fw::logf("%@ ( %1.4f ms )", key, (fw::monotonicSeconds() - start.toDouble()) * 1000.0);
}
