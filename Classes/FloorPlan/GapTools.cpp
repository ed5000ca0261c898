#include "Classes/FloorPlan/GapTools.h"

FW_DEFINE_CLASS(GapTool, PlanToolBase, fw::NotArchivable)
FW_DEFINE_CLASS(DoorTool, GapTool, fw::NotArchivable)
FW_DEFINE_CLASS(WindowTool, GapTool, fw::NotArchivable)
FW_DEFINE_CLASS(StairTool, PlanToolBase, fw::NotArchivable)
