#pragma once
// Interface files by name. Views are built in code: a loader registered under an interface
// file's name builds its objects and connects them to the owner (outlets by key or by type);
// loading by name runs it. What the loader answers as top-level objects the caller keeps.

#include "Platform/Core/Object.h"

#include <functional>
#include <vector>

namespace fw {

class Nib {
public:
    using TopLevelObjects = std::vector<Ref<Object>>;
    // Answers false when it cannot build for this owner.
    using Loader = std::function<bool(Object* owner, TopLevelObjects& topLevelObjects)>;

    static void registerNib(const QString& name, Loader loader);
    static void unregisterNib(const QString& name);
    static bool hasNibNamed(const QString& name);
    // Runs the loader of that name; false (and a log line) when none is registered or it fails.
    static bool loadNibNamed(const QString& name, Object* owner, TopLevelObjects* topLevelObjects = nullptr);
};

}  // namespace fw
