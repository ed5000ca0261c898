#include "Classes/Application/Services.h"

#include "Classes/3D/Scene/SceneNodeKinds.h"
#include "Classes/Building/BuildingServices.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/ModelSeams.h"
#include "Classes/Transactions/AccessorServicesBridge.h"

// The seams still open, and the subsystem each waits for, are listed in docs/ARCHITECTURE.md.
void connectServices()
{
    fw::Seam<IAccessorRegistry>::install(&transactionsAccessorRegistry());
    fw::Seam<IPlanFloors>::install(&buildingPlanFloors());
    fw::Seam<ISceneNodeKinds>::install(&SceneNodeKinds::Shared());
    fw::Seam<ISkyboxBlending>::install(&SceneNodeKinds::Shared());
}
