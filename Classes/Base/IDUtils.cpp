#include "Classes/Base/IDUtils.h"

#include "Platform/Core/Log.h"

#include <chrono>
#include <mutex>
#include <random>

FW_DEFINE_CLASS(IDUtils, fw::Object, fw::NotArchivable)

IDUtils* IDUtils::shared()
{
    static IDUtils* instance = fw::make<IDUtils>().leak();
    return instance;
}

// Seeded once per process, from the system's entropy and the time, so that two runs started in the
// same second do not hand out the same sequence.
static qint64 nextRandom()
{
    static std::mutex lock;
    static std::mt19937 generator = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), unsigned(std::chrono::steady_clock::now().time_since_epoch().count()),
                           unsigned(std::chrono::system_clock::now().time_since_epoch().count())};
        return std::mt19937(seed);
    }();
    static std::uniform_int_distribution<qint64> range(0, 2147483647);
    std::lock_guard<std::mutex> l(lock);
    return range(generator);
}

QString IDUtils::generateGenericID(const InUse& inUse)
{
    // A table of ids can never fill two thousand million of them; a broken answer must not hang.
    constexpr int attempts = 1000;
    const IDUtils* self = shared();
    for (int i = 0; i < attempts; ++i) {
        const QString id = QString::number(nextRandom());
        if (!self->_map->objectForKey(id).isNull())
            continue;
        if (inUse && inUse(id))
            continue;
        return id;
    }
    fw::logf("%s - %@", "+[IDUtils generateGenericID]", QString("no free id"));
    return QString();
}

QString IDUtils::generateConfigID(const fw::Class& cls, const InUse& inUse)
{
    const QString id = generateGenericID(inUse);
    if (!id.isEmpty())
        _map->setObject(fw::Value(cls.name()), id);
    return id;
}

QString IDUtils::classNameForConfigID(const QString& configID) const
{
    const fw::Value v = _map->objectForKey(configID);
    return v.isNull() ? QString() : v.toString();
}
