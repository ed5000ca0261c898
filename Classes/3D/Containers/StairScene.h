#pragma once
// The building's road to stair containers (IStairScene) and the steps of a stair's stencil
// update: the flights per storey and the openings' panels in the rooms' group nodes. The steps
// read the stair as it is shown (IDisplayedStair): on the building's floors, or on a panel
// editor's levels with their edited heights.

#include "Classes/3D/Containers/TemplateObjectScene.h"
#include "Classes/Base/pilTransform3D.h"
#include "Classes/Model/DisplayedItems.h"
#include "Classes/Model/StairSceneSeams.h"

#include <functional>

class AccessorDoc;
class CeilingGroup;
class IFloor;
class MConfig;
class ObjectNode;
class SceneNode;
class Stair;
class StairContainer;
class StairModelNode;
class StairPanelNode;

IStairScene& buildingStairScene();

// A stair of the building on the building's floors.
class StairOnItsFloors : public TemplateItemOnItsFloor, public IDisplayedStair {
public:
    explicit StairOnItsFloors(Stair* stair);
    Stair* displayedStair() override { return _stair; }
    std::vector<IFloor*> displayedFloorsForStairModels() override;
    std::vector<std::pair<IFloor*, IFloor*>> displayedFloorPairsForStairPanels() override;
    int displayedStairCount(IFloor* storey) override;

private:
    Stair* _stair;
};

struct StairScene {
    static const QString kStructureTemplate;
    static const QString kPanelTemplate;

    struct StartAndRange {
        float start = 0;  // absolute
        float range = 0;
    };
    // The flight of a storey: from the floor's surface at the stair's centre up to its ceiling,
    // plus the ceiling's thickness when a room lies there (the next storey's floor).
    static StartAndRange GetStartAndRangeForModel(Stair* stair, AccessorDoc& accessor, IFloor* floor);
    // The slab an opening passes: from the lower room's ceiling to the upper room's floor (the
    // floor's ceiling thickness on the top storey).
    static float PanelHeight(Stair* stair, AccessorDoc& accessor, IFloor* floor);
    // Turned and placed as the stair, at the lower room's ceiling, in the space of the group
    // nodes of the host floor (the storey whose group holds the panel).
    static pilTransform3D<float> PanelTransform(Stair* stair, AccessorDoc& accessor, IFloor* floor, IFloor* hostFloor);
    // The room (group) the stair stands in on that storey, from the building's stair map (on a
    // level, of the floor it stands for).
    static CeilingGroup* CeilingGroupOf(Stair* stair, AccessorDoc& accessor, IFloor* floor);

    static StairModelNode* CreateStairModel(IDisplayedStair* shown, StairContainer* container, AccessorDoc& accessor,
                                            IFloor* floor);
    static StairPanelNode* CreateStairPanel(IDisplayedStair* shown, AccessorDoc& accessor, IFloor* floor, MConfig* material,
                                            bool floorSide);
    // The group node that takes a panel (the floor side's or the ceiling side's of the group);
    // by default the building's own group nodes.
    using PanelHost = std::function<ObjectNode*(CeilingGroup* group, bool floorSide)>;
    // Drops the openings, then builds a flight per storey under the frame and the panels of
    // every floor pair (posted with a graph, at once without one).
    static void UpdateStencils(StairContainer* container, IDisplayedStair* shown, AccessorDoc* accessor, SceneNode* graph,
                               const PanelHost& host = {});
    static void UpdateStairPanelTransforms(StairContainer* container, Stair* stair, AccessorDoc* accessor,
                                           SceneNode* graph);
};
