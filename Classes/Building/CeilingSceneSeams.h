#pragma once
// The scene side of room surfaces as the building reaches it: the two containers of a ceiling
// (its floor and its ceiling surface) and the two group nodes of a ceiling group, made when the
// surface is made, fed by the scene feed's calls and deleted through the document's scene.
// Containers are opaque here; the scene owns them.

#include "Platform/Core/Seam.h"

class AccessorServices;
class Ceiling;
class CeilingGroup;
class SFContext;

// A ceiling's containers, or a ceiling group's nodes: the floor side, then the ceiling side.
struct RoomSurfaceSceneRefs {
    void* floorContainer = nullptr;
    void* ceilingContainer = nullptr;
};

struct ICeilingScene {
    virtual ~ICeilingScene() = default;
    // Makes whichever of the ceiling's containers is missing, with its first geometry; the
    // first attachment to its group's nodes puts them into the scene.
    virtual void createContainers(Ceiling* ceiling, RoomSurfaceSceneRefs& refs, AccessorServices* accessor) = 0;
    virtual void deleteContainers(RoomSurfaceSceneRefs& refs, AccessorServices* accessor) = 0;
    // New geometry for both sides; the containers move under their group's nodes.
    virtual void updateVertices(Ceiling* ceiling, SFContext* context) = 0;
    virtual void updateMaterial(Ceiling* ceiling, bool floorSide, SFContext* context) = 0;
    // The side's part was shown or hidden: its nodes are built again.
    virtual void updatePartIsVisible(Ceiling* ceiling, bool floorSide, SFContext* context) = 0;
    virtual void floorStructureDidChange(Ceiling* ceiling, SFContext* context) = 0;
    virtual void updateExteriorMaterials(Ceiling* ceiling, SFContext* context) = 0;
    // Makes the group's nodes and posts them under the floor's mirror plane for floors and ceilings.
    virtual void createGroupContainers(CeilingGroup* group, RoomSurfaceSceneRefs& refs, AccessorServices* accessor) = 0;
    virtual void deleteGroupContainers(CeilingGroup* group, RoomSurfaceSceneRefs& refs, AccessorServices* accessor) = 0;
    static ICeilingScene& absent();
};
