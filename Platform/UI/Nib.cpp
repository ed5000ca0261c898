/*
 * Maps names to loader functions in one process-wide table guarded by a mutex, and loads a name by
 * running its function.
 */
#include "Platform/UI/Nib.h"

#include "Platform/Core/Log.h"

#include <QtCore/QHash>
#include <mutex>

namespace fw {

namespace {

struct Registry {
    std::mutex mutex;
    QHash<QString, Nib::Loader> loaders;
};

Registry& registry()
{
    // Built on first use, so loaders can be registered during static initialization, whatever the
    // order of the source files.
    static Registry r;
    return r;
}

// "Name" and "Name.nib" name the same file.
QString normalized(const QString& name)
{
    // "Main.nib" becomes "Main"; the suffix test is case-sensitive.
    return name.endsWith(QLatin1String(".nib")) ? name.left(name.size() - 4) : name;
}

}  // namespace

void Nib::registerNib(const QString& name, Loader loader)
{
    std::lock_guard lock(registry().mutex);
    registry().loaders.insert(normalized(name), std::move(loader));
}

void Nib::unregisterNib(const QString& name)
{
    std::lock_guard lock(registry().mutex);
    registry().loaders.remove(normalized(name));
}

bool Nib::hasNibNamed(const QString& name)
{
    std::lock_guard lock(registry().mutex);
    return registry().loaders.contains(normalized(name));
}

bool Nib::loadNibNamed(const QString& name, Object* owner, TopLevelObjects* topLevelObjects)
{
    Loader loader;
    {
        // The loader is copied under the lock and run after it is released. A loader that loads or
        // registers another name would otherwise lock the same non-recursive mutex again.
        std::lock_guard lock(registry().mutex);
        loader = registry().loaders.value(normalized(name));
    }
    if (!loader) {
        logf("Nib named '%@' not found", name);
        return false;
    }
    // Collected locally, so a failed load leaves the caller's list untouched.
    TopLevelObjects objects;
    if (!loader(owner, objects))
        return false;
    if (topLevelObjects)
        *topLevelObjects = std::move(objects);
    return true;
}

}  // namespace fw
