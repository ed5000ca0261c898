/*
 * Hands the address of each provider of the building layer to the seam typed by the interface it
 * serves. It is one straight run without branches or results: an accessor yields its provider, and
 * the matching seam gets a pointer to it.
 */
#include "Classes/Building/ConnectBuilding.h"

#include "Classes/Building/BuildingServices.h"
#include "Classes/Building/GraphRoomUpdaters.h"
#include "Classes/Building/ItemToCGIDMap_Building.h"
#include "Classes/Building/ModelUpdaters.h"
#include "Classes/Building/RenderSceneBuilding.h"
#include "Classes/Building/TEXNSource.h"
#include "Classes/Building/UndoBuildingSupport.h"
#include "Classes/Building/XMLTemplatesProvider.h"
#include "Classes/Transactions/UndoSeams.h"
#include "Platform/Core/Seam.h"

void connectBuildingServices()
{
    // The template argument picks the seam, so each interface needs an install of its own. What is
    // passed is a pointer, so a provider has to live as long as it is used through its seam.
    fw::Seam<IPlanFloors>::install(&buildingPlanFloors());
    fw::Seam<INodeSurroundings>::install(&buildingNodeSurroundings());
    fw::Seam<IWNCFloors>::install(&buildingWNCFloors());
    fw::Seam<ITransactionFloors>::install(&buildingTransactionFloors());
    fw::Seam<IRenderSceneBuilding>::install(&buildingRenderScene());
    fw::Seam<IRoomUpdaters>::install(&buildingRoomUpdaters());
    fw::Seam<IModelUpdaters>::install(&buildingModelUpdaters());
    fw::Seam<IXMLTemplates>::install(&buildingXMLTemplates());
    fw::Seam<ITemplateObjectFloors>::install(&buildingTemplateObjectFloors());
    fw::Seam<IFurnitureFloors>::install(&buildingFurnitureFloors());
    fw::Seam<IStairRoomMaps>::install(&buildingStairRoomMaps());
    fw::Seam<IUndoBuilding>::install(&buildingUndoBuilding());
    fw::Seam<ITemplatePolygonTriangulation>::install(&templatePolygonTriangulation());
}
