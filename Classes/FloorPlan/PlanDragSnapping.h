#pragma once
// The plan objects' way to the floor view's drag snap and rotate managers: the floor view of
// the accessor they are handed, its furniture, gap, multi-selection, node and wall drag snap
// managers, its furniture rotate manager, and for dragged nodes and walls the modifier state, the
// drag highlight, the node merge and a lone wall's undo step. Without a floor view nothing snaps.

#include "Classes/Model/FurnitureSeams.h"
#include "Classes/Model/ModelSeams.h"
#include "Classes/Model/TemplateObjectSeams.h"

IFurnitureSnapping& planFurnitureSnapping();
IGapSnapping& planGapSnapping();
ISelectionDragSnapping& planSelectionDragSnapping();
IPlanItemDragging& planItemDragging();
