#pragma once
// The plan objects' way to the floor view's drag snap and rotate managers: the floor view of
// the accessor they are handed, its furniture, gap and multi-selection snap managers and its
// furniture rotate manager. Without a floor view nothing snaps.

#include "Classes/Model/FurnitureSeams.h"
#include "Classes/Model/ModelSeams.h"
#include "Classes/Model/TemplateObjectSeams.h"

IFurnitureSnapping& planFurnitureSnapping();
IGapSnapping& planGapSnapping();
ISelectionDragSnapping& planSelectionDragSnapping();
