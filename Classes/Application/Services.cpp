#include "Classes/Application/Services.h"

#include "Classes/Application/DocumentServices.h"
#include "Classes/Building/BuildingServices.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/ModelSeams.h"
#include "Classes/Transactions/AccessorServicesBridge.h"

// The seams still open, and the subsystem each waits for, are listed in docs/ARCHITECTURE.md.
void connectServices()
{
    fw::Seam<IAccessorRegistry>::install(&transactionsAccessorRegistry());
    fw::Seam<IPlanFloors>::install(&buildingPlanFloors());
    connectDocumentServices();
}
