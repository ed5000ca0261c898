/*
 * Connects the model's scene interfaces to their 3D implementations by installing one provider per
 * seam, so code using an interface need not know the class behind it.
 */
#include "Classes/3D/Containers/ConnectContainers.h"

#include "Classes/3D/Containers/CeilingScene.h"
#include "Classes/3D/Containers/StairScene.h"
#include "Classes/3D/Containers/StandardLightScene.h"
#include "Classes/3D/Containers/TemplateObjectScene.h"
#include "Classes/3D/Containers/WallScene.h"
#include "Platform/Core/Seam.h"

void connectContainersServices()
{
    fw::Seam<ITemplateSceneNodes>::install(&ContainerTemplateSceneNodes::Shared());
    fw::Seam<IWallScene>::install(&buildingWallScene());
    // The ceiling scene is a function-local static, so the installed address stays valid until
    // static destruction.
    fw::Seam<ICeilingScene>::install(&buildingCeilingScene());
    fw::Seam<ITemplateObjectScene>::install(&buildingTemplateObjectScene());
    fw::Seam<IStandardLightScene>::install(&buildingStandardLightScene());
    fw::Seam<IStairScene>::install(&buildingStairScene());
}
