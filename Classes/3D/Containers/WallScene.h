#pragma once
// The building scene's side of walls, virtual walls and junctions (the model's IWallScene): it
// makes their containers, posts them into the document's graph, and turns the scene feed's
// requests into update data and typed property commands on the containers. Also what a pick of
// the 3D view met among the plan's surfaces, told by the pick ids of the meshes.

#include <cstdint>

struct IWallScene;
class ObjectNode;
class Selectable;

IWallScene& buildingWallScene();

// A wall and its side, or a ceiling and its ceiling or floor surface; another item of the plan
// with no side; or nothing.
struct PickedPlanSurface {
    enum Side { NoSide, WallLeft, WallRight, CeilingSurface, FloorSurface };
    Selectable* item = nullptr;
    Side side = NoSide;
};

// The plan surface of a hit (the mesh node and pick id a ray test answered): the item of the
// hit's object root, and the side whose pick id the hit carries. Main thread: the item is read.
PickedPlanSurface PlanSurfaceForPick(ObjectNode* hitNode, int32_t pickId);
