#pragma once
// The scene side of walls, virtual walls and wall junctions as the model reaches it: their
// containers in the document's building scene, and what the scene feed sends them (new geometry,
// room ids, side materials, forced opacities, the exterior material). Containers are opaque to
// the model; the scene owns them.

#include "Platform/Core/Seam.h"

class AccessorServices;
class SFContext;
class Selectable;
class Wall;

struct IWallScene {
    virtual ~IWallScene() = default;
    // Makes the item's container with its first geometry and posts it under the root of the
    // document's scene graph; null when the document has no graph.
    virtual void* createContainer(Selectable* item, AccessorServices* accessor) = 0;
    // The container leaves the document's scene (deleted there).
    virtual void deleteContainer(void* container, AccessorServices* accessor) = 0;
    // New geometry for the item's container: "UpdateVertices", or after a change of the
    // floor's structure "ChangeFloorOrder".
    virtual void updateVertices(Selectable* item, SFContext* context, bool floorStructureChanged) = 0;
    // A side's room ids, with its materials and, in exterior-opacity mode, the forced opacities.
    virtual void changeRoomIds(Wall* wall, bool leftSide, SFContext* context) = 0;
    virtual void updateSideMaterial(Wall* wall, bool leftSide, SFContext* context) = 0;
    virtual void updateForcedOpacities(Selectable* item, SFContext* context) = 0;
    // The exterior-facing faces take the building's exterior material.
    virtual void updateExteriorMaterials(Selectable* item, SFContext* context) = 0;
    static IWallScene& absent();
};
