#pragma once
// The geometry of one wall as its container needs it: the four outline edges, the two inset side
// edges and, per corner, the heights of the wall's bottom and top, the floor panel's bottom and
// the ceiling panel's top (relative to the floor's base), with the floor's two panel switches.
// Computed on the main thread from the model; applying it only writes the container's meshes.

#include "Classes/3D/Containers/ContainerUpdateData.h"
#include "Classes/Base/MLine.h"

#include <array>
#include <functional>

class AccessorDoc;
class IFloor;
class MeshNode;
class IDisplayedWall;
class WallContainer;
class ObjectNode;

// Corner order of the height arrays: left edge start and end, right edge start and end.
enum WallCorner { Lo = 0, Ld = 1, Ro = 2, Rd = 3 };

class WallContainerUpdateData : public LineContainerUpdateData {
public:
    using Heights = std::array<float, 4>;

    WallContainerUpdateData() = default;
    // Reads the wall as the storey shows it, its rooms' planes and the storey; all from the main
    // thread.
    WallContainerUpdateData(IDisplayedWall* wall, IFloor* floor, AccessorDoc* accessor);
    // A free wall with explicit heights (relative to the floor).
    WallContainerUpdateData(IDisplayedWall* wall, IFloor* floor, float originHeight, float destinationHeight,
                            float originOffsetToFloor, float destinationOffsetToFloor);

    void Apply(SceneNode* sceneNode, LineContainer* container) const override;
    // Writes the eighteen meshes in the order of the mesh table; a null mesh is skipped.
    void ApplyToMeshes(ObjectNode* const meshes[18]) const;
    // The mesh of the table's index to write to, told whether the face covers any area (null:
    // skipped).
    using MeshSource = std::function<ObjectNode*(int mesh, bool drawsSomething)>;
    void ApplyToMeshes(const MeshSource& meshes) const;

    // A mesh emptied (no vertices); logs a missing one.
    static void DestroyMeshContent(ObjectNode* mesh);

    float base = 0;
    MLine leftEdge, rightEdge, originEdge, destinationEdge, insetLeftEdge, insetRightEdge;
    Heights tops{}, bottoms{}, floorPanelBottoms{}, ceilingPanelTops{};
    bool hasFloorPanel = false;
    bool hasCeilingPanel = false;

private:
    void copyEdges(IDisplayedWall* wall);
    void fillFreeWall(float originHeight, float destinationHeight, float originOffset, float destinationOffset,
                      float ceilingPanelThickness);
};

// The six corners of a side face from P to Q (two triangles), or of a cap over Lo, Ld, Rd, Ro,
// as scene points (x, base + h, y).
void WallSideFace(float out[18], const fw::Point& p, const fw::Point& q, float bp, float bq, float tp, float tq, float base);
void WallCapFace(float out[18], const MLine& left, const MLine& right, const WallContainerUpdateData::Heights& h,
                 float base);
