#pragma once
// The scene side of walls, virtual walls and wall junctions as the model reaches it: their
// containers in the document's building scene, and what the scene feed sends them (new geometry,
// room ids, side materials, forced opacities, the exterior material). Containers are opaque to
// the model; the scene owns them.

#include "Platform/Core/Seam.h"

#include <array>
#include <cstdint>

namespace fw {
class Value;
}
class AccessorServices;
class SFContext;
class Selectable;
class Wall;

// A wall's bottom and top heights at its four corners (left face start and end, right face start
// and end), relative to its floor's base: under its rooms' floor and ceiling planes where it has
// rooms, else its nodes' offsets and heights.
struct WallCornerHeights {
    std::array<float, 4> bottoms{}, tops{};
};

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
    // A visible-object handle on the wall's container showing the parts in the mask (1 left,
    // 2 right, 4 origin end, 8 destination end, 16 top, 32 bottom; a virtual wall's 1 and 2 are
    // its left and right strips), added to the inspector's object-node set (a boxed pointer),
    // which owns it.
    virtual void addInspectorHandle(Wall* wall, int partMask, const fw::Value& objectNodeSet) = 0;
    // A junction's container itself, added to the inspector's object-node set (not owned by it).
    virtual void addInspectorNode(void* nodeContainer, const fw::Value& objectNodeSet) = 0;
    // Mesh pick ids from the process-wide registry: a new one (0 when none can be had), and one
    // given back.
    virtual int32_t reserveMeshPID() = 0;
    virtual void unreserveMeshPID(int32_t id) = 0;
    // The corner heights as the wall's container geometry takes them, computed on the spot.
    virtual WallCornerHeights cornerHeights(Wall* wall, AccessorServices* accessor) = 0;
    static IWallScene& absent();
};

// The two mesh pick ids of one wall, left side then right side: reserved when the wall's record
// is made, given back when it goes. The wall container's left and right meshes carry them, so a
// pick in the 3D view tells the side.
class WallMeshPIDSet {
public:
    enum Side { NoSide, LeftSide, RightSide };

    WallMeshPIDSet();
    ~WallMeshPIDSet();
    WallMeshPIDSet(const WallMeshPIDSet&) = delete;
    WallMeshPIDSet& operator=(const WallMeshPIDSet&) = delete;
    // The id of the side facing the room: left when the room is the left mesh's, right when it
    // is the right mesh's, else 0.
    int32_t IdFacingRoom(int roomId, int leftRoomId, int rightRoomId) const;
    // Which side carries the pick id; 0 and foreign ids are no side.
    Side SideOf(int32_t pickId) const;
    int32_t leftId;
    int32_t rightId;
};
