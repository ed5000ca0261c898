#pragma once
// The developer switches: process-wide booleans set once at start-up from the resource
// "DevConfig" (Classes/Materials/DevConfigReader) and only read afterwards, from any thread.
// Until then the five localisation switches are on and the other three off.

#include <atomic>

namespace DevSwitches {
extern std::atomic<bool> localizeModels;
extern std::atomic<bool> localizeInspectorAttributes;
extern std::atomic<bool> localizeInspectorMaterialAttributes;
extern std::atomic<bool> localizeEnumGroups;
extern std::atomic<bool> localizeCompositeComponents;
extern std::atomic<bool> displayMaterialRefs;
extern std::atomic<bool> logParsedModelName;
extern std::atomic<bool> logCanCastShadows;
}  // namespace DevSwitches
