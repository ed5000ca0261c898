#include "Classes/Application/Services.h"

#include "Classes/Building/BuildingServices.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/ModelSeams.h"
#include "Classes/Transactions/AccessorServicesBridge.h"
#include "Classes/Application/UndoBuildingSupport.h"
#include "Classes/Materials/MaterialUndoSupport.h"
#include "Classes/Transactions/PropertiesDesc.h"
#include "Classes/Transactions/UndoFacade.h"
#include "Classes/Transactions/UndoSeams.h"

// The seams still open, and the subsystem each waits for, are listed in docs/ARCHITECTURE.md.
void connectServices()
{
    fw::Seam<IAccessorRegistry>::install(&transactionsAccessorRegistry());
    fw::Seam<IPlanFloors>::install(&buildingPlanFloors());
    fw::Seam<IPropertyUndoRecords>::install(&transactionsPropertyUndoRecords());
    fw::Seam<IUndoCommands>::install(&transactionsUndoCommands());
    fw::Seam<IUndoBuilding>::install(&applicationUndoBuilding());
    fw::Seam<IUndoMaterials>::install(&materialsUndoSupport());
}
