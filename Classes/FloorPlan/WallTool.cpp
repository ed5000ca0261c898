#include "Classes/FloorPlan/WallTool.h"

FW_DEFINE_CLASS(WallTool, PlanToolBase, fw::NotArchivable)
FW_DEFINE_CLASS(VirtualWallTool, WallTool, fw::NotArchivable)
