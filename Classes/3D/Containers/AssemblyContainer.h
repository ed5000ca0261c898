#pragma once
// The panel editors' private copy of the building: the floor-properties editor and the sloped-ceiling
// and height editor each show the building as it would be after the edit, built from their editing
// stubs level by level with the same containers as the building scene. The assembly is the copy's
// root; one AssemblyLevel per floor finds a container by the unique of its item and maps a picked
// node back to its item. The copy is repainted to show the editor's selection: selected parts keep
// their materials, the rest is drawn in one pale flat colour with the opacity the editor's policy
// answers per element side.

#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/3D/Scene/ObjectRootNode.h"
#include "Classes/Model/DisplayedItems.h"
#include "Classes/Model/IFloor.h"
#include "Platform/Core/Object.h"
#include "Platform/Core/Seam.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class AccessorDoc;
class Ceiling;
class CeilingContainer_Ceiling;
class CeilingContainer_Floor;
class CeilingGroup;
class CeilingGroupContainer_Ceiling;
class CeilingGroupContainer_Floor;
class Furniture;
class Gap;
class IDisplayedCeiling;
class IDisplayedNode;
class IDisplayedWall;
class LineContainer;
class MaterialConfig;
class MConfig;
class DocumentHandle;
class Node;
class NodeContainer;
class SceneNode;
class Stair;
class VirtualWall;
class Wall;

// A level of an editor: the storey as edited (its heights answer as the floor of the containers
// built from it) and the items of its storey, one list per kind. The wall, junction and room
// containers are built from what the level shows of each item (its stand-in, else the item).
class IDisplayingLevel : public IFloor {
public:
    virtual std::vector<Wall*> roomWallStubs() = 0;
    virtual std::vector<Wall*> freeWallStubs() = 0;
    virtual std::vector<VirtualWall*> roomVirtualWallStubs() = 0;
    virtual std::vector<Node*> nodeStubs() = 0;
    virtual std::vector<Ceiling*> ceilingStubs() = 0;
    virtual std::vector<CeilingGroup*> ceilingGroupStubs() = 0;
    virtual std::vector<Gap*> gapStubs() = 0;
    virtual std::vector<Stair*> stairStubs() = 0;
    virtual std::vector<Furniture*> furnitureStubs() = 0;
    // The level's read-only stand-in of an item by the item's unique; null where the item answers
    // for itself (DisplayingStubs.h).
    virtual IDisplayedNode* displayingNodeForUnique(const QString&) { return nullptr; }
    virtual IDisplayedCeiling* displayingCeilingForUnique(const QString&) { return nullptr; }
    virtual IDisplayedWall* displayingWallForUnique(const QString&) { return nullptr; }
    virtual IDisplayedTemplateItem* displayingTemplateItemForUnique(const QString&) { return nullptr; }
    virtual IDisplayedStair* displayingStairForUnique(const QString&) { return nullptr; }
};

// The editor's controller as the assembly reads it.
class IDisplayingController {
public:
    virtual ~IDisplayingController() = default;
    virtual DocumentHandle* document() = 0;
    // In display order.
    virtual std::vector<IDisplayingLevel*> levels() = 0;
    virtual IDisplayingLevel* levelForUnique(const QString& floorUnique) = 0;
};

// What of the copy belongs to the editor's selection: IAssemblySelectionDelegate
// (Classes/Model/DisplayedItems.h, where the stand-ins that ask it see it).

// The document's material table as the assembly changes it (provided by the materials side).
struct IAssemblyMaterials {
    virtual ~IAssemblyMaterials() = default;
    // A temporary copy of the configuration under a fresh id, added to the table and drawn in
    // the flat colour; the table lists and saves no temporary. Null when none can be made.
    virtual MConfig* addFlatColouredCopy(MaterialConfig* table, MConfig* source, float r, float g, float b,
                                         AccessorDoc* accessor) = 0;
    virtual void removeConfigs(MaterialConfig* table, const std::vector<MConfig*>& configs) = 0;
    static IAssemblyMaterials& absent();
};

// The containers of one floor of the copy by the uniques of their items. The containers belong
// to the graph (below the assembly); a later registration under a unique replaces the earlier.
class AssemblyLevel : public fw::Object {
    FW_OBJECT(AssemblyLevel, fw::Object)
public:
    static fw::Ref<AssemblyLevel> levelWithFloorUnique(const QString& floorUnique);
    AssemblyLevel* initWithFloorUnique(const QString& floorUnique);
    void init();  // refused

    const QString& floorUnique() const { return _floorUnique; }
    ReflectionPlaneNode* reflectionPlaneForCeilingFloors() const { return _reflectionPlaneForCeilingFloors; }
    void setReflectionPlane(ReflectionPlaneNode* plane) { _reflectionPlaneForCeilingFloors = plane; }

    void addLineContainer(LineContainer* c, const QString& unique) { _lineContainers.insert(unique, c); }
    void addNodeContainer(NodeContainer* c, const QString& unique) { _nodeContainers.insert(unique, c); }
    void addCeilingContainerFloor(CeilingContainer_Floor* c, const QString& unique) { _ceilingContainers_Floor.insert(unique, c); }
    void addCeilingContainerCeiling(CeilingContainer_Ceiling* c, const QString& unique) { _ceilingContainers_Ceiling.insert(unique, c); }
    void addCeilingGroupContainerFloor(CeilingGroupContainer_Floor* c, const QString& unique) { _ceilingGroupContainers_Floor.insert(unique, c); }
    void addCeilingGroupContainerCeiling(CeilingGroupContainer_Ceiling* c, const QString& unique) { _ceilingGroupContainers_Ceiling.insert(unique, c); }
    void addGapContainer(ObjectNode* c, const QString& unique) { _gapContainers.insert(unique, c); }
    void addFurnitureContainer(ObjectNode* c, const QString& unique) { _furnitureContainers.insert(unique, c); }
    void addStairContainer(ObjectNode* c, const QString& unique) { _stairContainers.insert(unique, c); }

    LineContainer* lineContainerForWallUnique(const QString& unique) const { return _lineContainers.value(unique); }
    NodeContainer* nodeContainerForNodeUnique(const QString& unique) const { return _nodeContainers.value(unique); }
    CeilingContainer_Floor* ceilingContainerFloorForCeilingUnique(const QString& unique) const { return _ceilingContainers_Floor.value(unique); }
    CeilingContainer_Ceiling* ceilingContainerCeilingForCeilingUnique(const QString& unique) const { return _ceilingContainers_Ceiling.value(unique); }
    CeilingGroupContainer_Floor* ceilingGroupContainerFloorForCeilingGroupUnique(const QString& unique) const { return _ceilingGroupContainers_Floor.value(unique); }
    CeilingGroupContainer_Ceiling* ceilingGroupContainerCeilingForCeilingGroupUnique(const QString& unique) const { return _ceilingGroupContainers_Ceiling.value(unique); }
    ObjectNode* gapContainerForGapUnique(const QString& unique) const;      // logs a miss
    ObjectNode* furnitureContainerForFurnitureUnique(const QString& unique) const { return _furnitureContainers.value(unique); }
    ObjectNode* stairContainerForStairUnique(const QString& unique) const;  // logs a miss
    bool hasStairContainer(const QString& unique) const { return _stairContainers.contains(unique); }

    // True, with the item's unique, when the node is one of the level's containers of the kind;
    // false leaves the unique untouched.
    bool isContainedInLineContainers(ObjectNode* node, QString* outWallUnique) const;
    bool isContainedInGapContainers(ObjectNode* node, QString* outGapUnique) const;
    bool isContainedInStairContainers(ObjectNode* node, QString* outStairUnique) const;
    bool isContainedInFurnitureContainers(ObjectNode* node, QString* outFurnitureUnique) const;
    QString ceilingUniqueForObjectRootNode(ObjectNode* node) const;  // null when none
    // The item (stub) of the container that is the node: the ceiling sides, walls, nodes, gaps,
    // stairs and furniture in that order; null when none.
    fw::Object* tryToFetchItemForObjectRootNode(ObjectNode* node) const;
    // Before the copy goes: the template containers let go of their stubs, the stairs of their
    // openings, and the openings (stencils, which their walls would orphan) are deleted.
    void releaseContainers();

private:
    QString _floorUnique;
    ReflectionPlaneNode* _reflectionPlaneForCeilingFloors = nullptr;  // the graph's
    QHash<QString, LineContainer*> _lineContainers;
    QHash<QString, NodeContainer*> _nodeContainers;
    QHash<QString, ObjectNode*> _gapContainers;
    QHash<QString, ObjectNode*> _stairContainers;
    QHash<QString, ObjectNode*> _furnitureContainers;
    QHash<QString, CeilingContainer_Floor*> _ceilingContainers_Floor;
    QHash<QString, CeilingContainer_Ceiling*> _ceilingContainers_Ceiling;
    QHash<QString, CeilingGroupContainer_Floor*> _ceilingGroupContainers_Floor;
    QHash<QString, CeilingGroupContainer_Ceiling*> _ceilingGroupContainers_Ceiling;
};

class AssemblyContainer : public ObjectRootNode {
public:
    // The flat colour of everything outside the selection.
    static constexpr float kUnselectedRed = 0.9f, kUnselectedGreen = 0.95f, kUnselectedBlue = 1.0f;

    explicit AssemblyContainer(IDisplayingController* controller);
    // Deletes the copy's nodes, then gives the converted configurations back (they leave the
    // document's material table), then lets go of the table.
    ~AssemblyContainer() override;

    // Builds the whole copy (before the editor inserts it under its scene node). The editor scene
    // is the graph the editor will show it in: the template containers are made for it.
    void Construct(SceneNode* editorScene, IAssemblySelectionDelegate* delegate, AccessorDoc* accessor);
    // Repaints materials and opacities: with a scene node as its queued commands, else at once
    // (the caller holds the editor scene's write lock).
    void UpdateMaterials(IAssemblySelectionDelegate* delegate, SceneNode* sceneNode, AccessorDoc* accessor);
    // The configuration itself for a part of the selection, else its pale substitute (made once
    // per id, in the table while the assembly lives); null for a null id.
    MConfig* ConvertMConfig(const QString& configID, bool partOfSelection, AccessorDoc* accessor);

    ReflectionPlaneNode* GetReflectionPlaneForFloorUnique(const QString& floorUnique) const;
    LineContainer* GetLineContainerForWallUnique(const QString& unique, const QString& floorUnique) const;
    NodeContainer* GetNodeContainerForNodeUnique(const QString& unique, const QString& floorUnique) const;
    CeilingContainer_Floor* GetCeilingContainerFloorForCeilingUnique(const QString& unique, const QString& floorUnique) const;
    CeilingContainer_Ceiling* GetCeilingContainerCeilingForCeilingUnique(const QString& unique, const QString& floorUnique) const;
    CeilingGroupContainer_Floor* GetCeilingGroupContainerFloorForCeilingGroupUnique(const QString& unique, const QString& floorUnique) const;
    CeilingGroupContainer_Ceiling* GetCeilingGroupContainerCeilingForCeilingGroupUnique(const QString& unique, const QString& floorUnique) const;
    ObjectNode* GetGapContainerForGapUnique(const QString& unique, const QString& floorUnique) const;
    ObjectNode* GetStairContainerForStairUnique(const QString& unique, const QString& floorUnique) const;
    ObjectNode* GetFurnitureContainerForFurnitureUnique(const QString& unique, const QString& floorUnique) const;

    // Pick mapping: the levels asked in the order they were made, the first hit answers.
    bool IsContainedInLineContainers(ObjectNode* node, QString* outWallUnique) const;
    bool IsContainedInGapContainers(ObjectNode* node, QString* outGapUnique) const;
    bool IsContainedInStairContainers(ObjectNode* node, QString* outStairUnique) const;
    bool IsContainedInFurnitureContainers(ObjectNode* node, QString* outFurnitureUnique) const;
    QString GetCeilingUniqueForObjectRootNode(ObjectNode* node) const;
    fw::Object* TryToFetchItemForObjectRootNode(ObjectNode* node) const;
    QString GetFloorUniqueForObjectRootNode(ObjectNode* node) const;

    const std::vector<IDisplayingLevel*>& GetLevels() const { return levels; }
    IDisplayingController* GetController() const { return controller; }
    int GetConvertedConfigCount() const { return int(convertedConfigs.size()); }
    AssemblyLevel* GetAssemblyLevel(const QString& floorUnique) const;

    // The opacity of each element side; onSelectedFloor: the stub lies on the delegate's floor.
    virtual float DoUseForcedOpacityForWallOriginSide(Wall* stub, bool onSelectedFloor) = 0;
    virtual float DoUseForcedOpacityForWallDestinationSide(Wall* stub, bool onSelectedFloor) = 0;
    virtual float DoUseForcedOpacityForWallLeftSide(Wall* stub, bool onSelectedFloor) = 0;
    virtual float DoUseForcedOpacityForWallRightSide(Wall* stub, bool onSelectedFloor) = 0;
    virtual float DoUseForcedOpacityForWallTopSide(Wall* stub, bool onSelectedFloor) = 0;
    virtual float DoUseForcedOpacityForWallBottomSide(Wall* stub, bool onSelectedFloor) = 0;
    virtual float DoUseForcedOpacityForWallPanel(Wall* stub, bool onSelectedFloor) = 0;
    virtual float DoUseForcedOpacityForVirtualWallUpperLeftSide(VirtualWall* stub, bool onSelectedFloor) = 0;
    virtual float DoUseForcedOpacityForVirtualWallUpperRightSide(VirtualWall* stub, bool onSelectedFloor) = 0;
    virtual float DoUseForcedOpacityForVirtualWallLowerLeftSide(VirtualWall* stub, bool onSelectedFloor) = 0;
    virtual float DoUseForcedOpacityForVirtualWallLowerRightSide(VirtualWall* stub, bool onSelectedFloor) = 0;
    virtual float DoUseForcedOpacityForNode(Node* stub, bool onSelectedFloor) = 0;
    virtual float DoUseForcedOpacityForCeilingFloorSide(Ceiling* stub, bool onSelectedFloor) = 0;
    virtual float DoUseForcedOpacityForCeilingCeilingSide(Ceiling* stub, bool onSelectedFloor) = 0;

protected:
    // The stub's level: the controller's answer for its floor unique.
    IDisplayingLevel* levelOf(const QString& floorUnique) const;

private:
    AssemblyLevel* ensureLevel(const QString& floorUnique);
    AssemblyLevel* levelOrLog(const QString& floorUnique, const char* operation) const;
    void constructCeilings(IDisplayingLevel* level, AccessorDoc* accessor);
    void constructGaps(IDisplayingLevel* level, AccessorDoc* accessor);
    void setRoomIds(const std::vector<Wall*>& stubs);
    // What a wall's faces show (in the wall container's face order; null: left as it is).
    using WallTextures = std::array<MConfig*, 7>;
    WallTextures wallTextures(Wall* stub, bool freeWall, IAssemblySelectionDelegate* delegate, const QString& brick,
                              AccessorDoc* accessor);
    // The repaint; the walls' textures left out where the walls were made with them.
    void updateMaterials(IAssemblySelectionDelegate* delegate, SceneNode* sceneNode, AccessorDoc* accessor,
                         bool wallTexturesToo);

    IDisplayingController* controller = nullptr;  // not retained
    DocumentHandle* document = nullptr;               // not retained
    // Held: the substitutes go back to it when the copy ends, whenever that is. Let go of after
    // the copy's nodes, which the destructor deletes before the base class would.
    MaterialConfigRef materialConfig;
    std::vector<IDisplayingLevel*> levels;
    std::vector<fw::Ref<fw::Object>> retainedLevels;  // the levels that are objects
    // In the order they were made: the pick mapping asks them in that order.
    std::vector<fw::Ref<AssemblyLevel>> assemblyLevels;
    QHash<QString, MConfig*> convertedConfigs;  // configuration id -> substitute (the table's)
};

// The sloped-ceiling and height editor's copy: its selected floor whole, of the others only what
// bounds their rooms.
class CeilingAssemblyContainer : public AssemblyContainer {
public:
    static MemoryPool<CeilingAssemblyContainer>& Pool();
    static CeilingAssemblyContainer* Create(IDisplayingController* controller);
    using AssemblyContainer::AssemblyContainer;
    void Delete() override;

    float DoUseForcedOpacityForWallOriginSide(Wall* stub, bool onSelectedFloor) override;
    float DoUseForcedOpacityForWallDestinationSide(Wall* stub, bool onSelectedFloor) override;
    float DoUseForcedOpacityForWallLeftSide(Wall* stub, bool onSelectedFloor) override;
    float DoUseForcedOpacityForWallRightSide(Wall* stub, bool onSelectedFloor) override;
    float DoUseForcedOpacityForWallTopSide(Wall* stub, bool onSelectedFloor) override;
    float DoUseForcedOpacityForWallBottomSide(Wall* stub, bool onSelectedFloor) override;
    float DoUseForcedOpacityForWallPanel(Wall* stub, bool onSelectedFloor) override;
    float DoUseForcedOpacityForVirtualWallUpperLeftSide(VirtualWall* stub, bool onSelectedFloor) override;
    float DoUseForcedOpacityForVirtualWallUpperRightSide(VirtualWall* stub, bool onSelectedFloor) override;
    float DoUseForcedOpacityForVirtualWallLowerLeftSide(VirtualWall* stub, bool onSelectedFloor) override;
    float DoUseForcedOpacityForVirtualWallLowerRightSide(VirtualWall* stub, bool onSelectedFloor) override;
    float DoUseForcedOpacityForNode(Node* stub, bool onSelectedFloor) override;
    float DoUseForcedOpacityForCeilingFloorSide(Ceiling* stub, bool onSelectedFloor) override;
    float DoUseForcedOpacityForCeilingCeilingSide(Ceiling* stub, bool onSelectedFloor) override;
};

// The floor-properties editor's copy: walls see-through or opaque by one preference
// ("fpEditorHasTransparentWalls"), the surfaces of every level but the first by another
// ("fpEditorHasTransparentFloorsAndCeilings"), both read at every call.
class FloorAssemblyContainer : public AssemblyContainer {
public:
    static MemoryPool<FloorAssemblyContainer>& Pool();
    static FloorAssemblyContainer* Create(IDisplayingController* controller);
    using AssemblyContainer::AssemblyContainer;
    void Delete() override;

    float DoUseForcedOpacityForWallOriginSide(Wall* stub, bool onSelectedFloor) override;
    float DoUseForcedOpacityForWallDestinationSide(Wall* stub, bool onSelectedFloor) override;
    float DoUseForcedOpacityForWallLeftSide(Wall* stub, bool onSelectedFloor) override;
    float DoUseForcedOpacityForWallRightSide(Wall* stub, bool onSelectedFloor) override;
    float DoUseForcedOpacityForWallTopSide(Wall* stub, bool onSelectedFloor) override;
    float DoUseForcedOpacityForWallBottomSide(Wall* stub, bool onSelectedFloor) override;
    float DoUseForcedOpacityForWallPanel(Wall* stub, bool onSelectedFloor) override;
    float DoUseForcedOpacityForVirtualWallUpperLeftSide(VirtualWall* stub, bool onSelectedFloor) override;
    float DoUseForcedOpacityForVirtualWallUpperRightSide(VirtualWall* stub, bool onSelectedFloor) override;
    float DoUseForcedOpacityForVirtualWallLowerLeftSide(VirtualWall* stub, bool onSelectedFloor) override;
    float DoUseForcedOpacityForVirtualWallLowerRightSide(VirtualWall* stub, bool onSelectedFloor) override;
    float DoUseForcedOpacityForNode(Node* stub, bool onSelectedFloor) override;
    float DoUseForcedOpacityForCeilingFloorSide(Ceiling* stub, bool onSelectedFloor) override;
    float DoUseForcedOpacityForCeilingCeilingSide(Ceiling* stub, bool onSelectedFloor) override;

private:
    float surfaceOpacity(Ceiling* stub, const char* operation) const;
};
