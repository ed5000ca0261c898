#pragma once
// What the building supplies to the plan objects and the 2D views below it (installed at the
// composition root).

#include "Classes/Model/ModelSeams.h"
#include "Classes/Model/TemplateObjectSeams.h"

IPlanFloors& buildingPlanFloors();
ITemplateObjectFloors& buildingTemplateObjectFloors();

struct IFurnitureFloors;
IFurnitureFloors& buildingFurnitureFloors();

struct INodeSurroundings;
INodeSurroundings& buildingNodeSurroundings();

struct ITransactionFloors;
ITransactionFloors& buildingTransactionFloors();

struct IWNCFloors;
IWNCFloors& buildingWNCFloors();
