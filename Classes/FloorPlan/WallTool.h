#pragma once
// Drawing chains of walls and of virtual walls.

#include "Classes/FloorPlan/PlanTools.h"

class WallTool : public PlanToolBase {
    FW_OBJECT(WallTool, PlanToolBase)
};

class VirtualWallTool : public WallTool {
    FW_OBJECT(VirtualWallTool, WallTool)
};
