#pragma once
// What the update graph hands to every updater of one run.

#include "Platform/Core/Array.h"
#include "Platform/Core/Set.h"

#include <memory>

struct QueueContext {
    std::unique_ptr<fw::Point> mouseLocation;  // plan coordinates; null when unset
    fw::Ref<fw::Set> daylightGaps;             // made on first use
    fw::Ref<fw::Array> movedObjects;           // the objects of the current drag step
    bool rebuildFieldEditors = false;
};
