/*
 * Defines the switches with constant initial values, so the defaults are in place before any
 * start-up code can read them.
 */
#include "Classes/Base/DevSwitches.h"

namespace DevSwitches {
std::atomic<bool> localizeModels{true};
std::atomic<bool> localizeInspectorAttributes{true};
std::atomic<bool> localizeInspectorMaterialAttributes{true};
std::atomic<bool> localizeEnumGroups{true};
std::atomic<bool> localizeCompositeComponents{true};
std::atomic<bool> displayMaterialRefs{false};
std::atomic<bool> logParsedModelName{false};
std::atomic<bool> logCanCastShadows{false};
}  // namespace DevSwitches
