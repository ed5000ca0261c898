#pragma once
// Waits until a scene has applied its modifications and lighting messages, so a bake sees them.

#include "Classes/3D/Scene/SceneNode.h"
#include "Platform/Core/RunLoop.h"

inline void SettleLightingScene(SceneNode* scene)
{
    fw::RunLoop::main().runFor(5, [&] {
        return scene->AreModificationsApplied() && scene->GetLightingLockCount() == 0 &&
               scene->GetLightingMessageCount() == 0;
    });
}
