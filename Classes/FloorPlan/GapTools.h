#pragma once
// Placing doors, windows and stairs.

#include "Classes/FloorPlan/PlanTools.h"

class GapTool : public PlanToolBase {
    FW_OBJECT(GapTool, PlanToolBase)
};

class DoorTool : public GapTool {
    FW_OBJECT(DoorTool, GapTool)
};

class WindowTool : public GapTool {
    FW_OBJECT(WindowTool, GapTool)
};

class StairTool : public PlanToolBase {
    FW_OBJECT(StairTool, PlanToolBase)
};
