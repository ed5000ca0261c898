#pragma once
// The scene side of the default bulbs as the building reaches it: a bulb's light made at its
// description and posted into the document's scene, moved, dimmed or given another room when its
// description changes, and deleted when its room loses it. Bulbs are opaque here; the scene owns
// them.

#include "Platform/Core/Seam.h"

class AccessorServices;
struct StandardLightDesc;

struct IStandardLightScene {
    virtual ~IStandardLightScene() = default;
    // Null when there is no scene to put the bulb in.
    virtual void* createBulb(const StandardLightDesc& desc, AccessorServices* accessor) = 0;
    // Posts only what differs between the two descriptions.
    virtual void updateBulb(void* bulb, const StandardLightDesc& was, const StandardLightDesc& now,
                            AccessorServices* accessor) = 0;
    virtual void deleteBulb(void* bulb, AccessorServices* accessor) = 0;
    static IStandardLightScene& absent();
};
