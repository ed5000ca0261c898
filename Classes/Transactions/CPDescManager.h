#pragma once
// Describes a set of items together with the items they depend on, for the clipboard (copy
// dependencies) or for an undo step that must rebuild what a deletion removes (full-undo
// dependencies).

#include "Platform/Core/Array.h"

class AccessorDoc;

class CPDescManager {
public:
    // The staged selection without the camera, with its copy dependencies.
    static fw::Ref<fw::Array> cpdescsForSelectedItemsAndDependencies(AccessorDoc& accessor);
    static fw::Ref<fw::Array> cpdescsForItemsAndDependencies(const fw::Array& items, AccessorDoc& accessor);
    static fw::Ref<fw::Array> cpdescsForFullUndoDependenciesForItems(const fw::Array& items, AccessorDoc& accessor);
    // For each item in order, the description of the model object it represents, on that object's
    // floor; room surfaces give none (they remember their room's characteristic instead).
    static fw::Ref<fw::Array> cpdescsForItems(const fw::Array& items, AccessorDoc* accessor = nullptr);
};
