#pragma once
// The operations through which the scene-feed marker talks to the plan items (walls, nodes,
// gaps, furniture, stairs, ceilings, ceiling groups). Every operation receives the marker's
// context; an item that has nothing to do for an operation keeps the default, which does nothing.

#include "Platform/Core/Object.h"

#include <vector>

class AccessorDoc;
class AccessorServices;
class IDocumentScene;
class SceneNode;
class SFMarker;

// What every scene-feed operation of an item receives. The marker (Classes/Transactions/SFMarker.h)
// makes one for each accessor it flushes, bound to the document's scene, and is one itself.
class SFContext {
public:
    virtual ~SFContext() = default;
    // The plan objects' view of the accessor the context runs under (null for none).
    virtual AccessorServices* services() const = 0;

    AccessorDoc* accessor = nullptr;
    IDocumentScene* scene = nullptr;  // the document's scene (not retained)
    SceneNode* sceneNode = nullptr;   // its scene node; null while there is no scene graph
    SFMarker* marker = nullptr;

protected:
    SFContext(AccessorDoc* accessor, SFMarker* marker) : accessor(accessor), marker(marker) {}
};

// The marker's command lists as the plan items queue into them (the marker implements it).
class ISFQueue {
public:
    // The lists, in flush order.
    enum ListId : int {
        cmdsEndUpdateObjects, cmdsChangeCGIDs, cmdsChange3DTransform, cmdsReloadXMLModels, cmdsChangeBaseHeight,
        cmdsUpdateWallMaterials, cmdsUpdateWindowLights, cmdsDockModelToWalls, cmdsUndockModelFromWalls,
        cmdsRemoveWindowLightSourceNodes, cmdsRebuildWindowLightSourceNodes, cmdsUpdateVertices,
        cmdsChangeCGIDsOnLeftSide, cmdsChangeCGIDsOnRightSide, cmdsUpdateLeftMaterial, cmdsUpdateRightMaterial,
        cmdsUpdateFloorMaterial, cmdsUpdateCeilingMaterial, needsInspectorUpdate, ListCount
    };
    virtual void AddToList(ListId list, fw::Object* item) = 0;
    virtual bool isQueued(ListId list, fw::Object* item) const = 0;
    // Refresh the wall's side field editor, then queue the wall for its side's room ids.
    virtual void AddChangeCGIDsOnLeftSide(fw::Object* wall) = 0;
    virtual void AddChangeCGIDsOnRightSide(fw::Object* wall) = 0;
    virtual void AddVanishingItem(fw::Object* item) = 0;
    // The marker as the context its operations receive.
    virtual SFContext* context() = 0;

protected:
    ~ISFQueue() = default;
};

class ISFItem {
public:
    virtual void sf_floorStructureDidChange(SFContext*) {}
    virtual void sf_changeCGIDs(SFContext*) {}
    virtual void sf_updateExtWallForcedOpacity(SFContext*) {}
    // Walls, nodes, ceilings and ceiling groups.
    virtual void sf_updateVertices(SFContext*) {}
    // Walls: one side's room ids and texture.
    virtual void sf_changeCGIDsOnLeftSide(SFContext*) {}
    virtual void sf_changeCGIDsOnRightSide(SFContext*) {}
    virtual void sf_updateLeftMaterial(SFContext*) {}
    virtual void sf_updateRightMaterial(SFContext*) {}
    // Ceilings: the floor and ceiling textures.
    virtual void sf_updateFloorMaterial(SFContext*) {}
    virtual void sf_updateCeilingMaterial(SFContext*) {}

protected:
    ~ISFItem() = default;
};

// Furniture, stairs and gaps.
class ISFItem_XMLSelectable : public virtual ISFItem {
public:
    virtual void sf_reload3DModel(SFContext*) {}
    virtual void sf_change3DTransform(SFContext*) {}
    // Whether the base height changed and the model was reloaded.
    virtual bool sf_changeBaseHeight(SFContext*) { return false; }
    // Forgets the base height last posted, so that the next change posts it again.
    virtual void flushLastBaseHeight() {}

protected:
    ~ISFItem_XMLSelectable() = default;
};

// Doors and windows.
class ISFItem_Gap : public virtual ISFItem_XMLSelectable {
public:
    virtual void sf_updateWallMaterials(SFContext*) {}
    virtual void sf_updateWindowLight(SFContext*) {}
    virtual void sf_removeWindowLightSourceNode(SFContext*) {}
    virtual void sf_rebuildWindowLightSourceNode(SFContext*) {}
    // The gap's model goes into (or out of) the wall's scene container.
    virtual void sf_dockModelToWall(fw::Object* wall, ISFQueue* marker) {}
    virtual void sf_undockModelFromWall(fw::Object* wall, ISFQueue* marker) {}

protected:
    ~ISFItem_Gap() = default;
};

// Queues every scene update the item has.
class IRQItem {
public:
    virtual void rq_invokeAllSceneUpdates(ISFQueue* marker) = 0;

protected:
    ~IRQItem() = default;
};

// A ceiling: the nodes of its room, in room order (the marker's affected set expands them).
class IRoomSurfaceItem {
public:
    virtual std::vector<fw::Object*> roomNodesInOrder() = 0;

protected:
    ~IRoomSurfaceItem() = default;
};
