#pragma once
// What the pointer or a click designates: the highlight manager remembers the plan item under
// the mouse (the render style highlights it) and tells the walls whether the pointer is over
// them; the 3D-view selection manager turns a click on an object of the 3D view into a change of
// the plan selection, with the plan's modifier rules.

#include "Classes/FloorPlan/PendingManagers.h"

#include "Platform/Core/Seam.h"

class GraphicsBaseObject;

class HighlightManager : public PendingMouseManager {
    FW_OBJECT(HighlightManager, PendingMouseManager)
public:
    Manager* initWithAccessor(AccessorDoc& accessor) override;
    // The user default "highlightManagerIsActive", the drag tool chosen, a pointer position known.
    bool isActive() const;
    virtual bool highlightsItem(fw::Object* item) const;
    void mouseMovedWithLocalCor(fw::Point p, AccessorDoc& accessor) override;
    void mouseDownWithLocalCor(fw::Point p, AccessorFloor& accessor) override;
    void mouseUpWithLocalCor(fw::Point p, AccessorFloor& accessor) override;
    void itemWillBeDeleted(fw::Object* item, AccessorDoc& accessor) override;
    void itemMustStopBeingHighlighted() override;

    fw::Object* item() const { return _item; }
    fw::Point cursor() const { return _cursor; }

private:
    void _track(fw::Point p, AccessorDoc& accessor);
    void _invalidate(fw::Object* item) const;

    fw::Object* _item = nullptr;  // not retained: the view tells of deletions
    fw::Point _cursor{-1, -1};
};

// The document's building scene as the 3D-view selection manager reaches it (the scene lies
// above the plan; the application connects it). Nodes are the scene's own objects, passed through
// opaque.
class IPlanSceneSelection {
public:
    virtual ~IPlanSceneSelection() = default;
    // Registers the manager with the document's scene to hear of clicks; false without a scene.
    virtual bool registerGLViewSelectionManager(IFloorViewDocument* document, class GLViewSelectionManager* manager) = 0;
    // Whether the node still lies below the scene's root, tested under the scene's read lock
    // (none when the caller holds it already).
    virtual bool nodeIsInScene(IFloorViewDocument* document, void* node, bool sceneIsLocked) = 0;
    // The stair of a stair's model node, or the furniture of a composite container, read under
    // the scene's read lock once the node is found below the root (none when the caller holds
    // it); null for any other node, a wall, partition, floor, ceiling or node container among
    // them, and for a node that left the scene.
    virtual fw::Object* stairOrCompositeOwnerOfNode(IFloorViewDocument* document, void* node, bool sceneIsLocked) = 0;
    static IPlanSceneSelection& absent();
};

class GLViewSelectionManager : public PendingManager {
    FW_OBJECT(GLViewSelectionManager, PendingManager)
public:
    // The platform's modifier flags the scene hands on.
    static constexpr unsigned ShiftKeyFlag = 0x20000, CommandKeyFlag = 0x100000, OptionKeyFlag = 0x80000;

    Manager* initWithAccessor(AccessorDoc& accessor) override;
    void documentDidLoad(AccessorDoc& accessor) override;
    void removeFromDocument() override {}
    void selectionDidChange(AccessorDoc& accessor);
    fw::Object* selectableForObject(void* node, AccessorDoc& accessor, bool sceneIsLocked);
    fw::Object* itemForObjectNode(void* node, AccessorDoc& accessor, bool sceneIsLocked);
    void selectByObjectNode(void* node, void* objectRootNode, int objectNodeRoomId, unsigned long long modifierFlags,
                            AccessorDoc& accessor);
    void clearSelection(AccessorDoc& accessor);
    bool standardLightIsSelected() const { return _standardLightIsSelected; }
    void itemWillBeDeleted(fw::Object*, AccessorDoc&) override {}

private:
    bool _containedInScene(void* node, bool sceneIsLocked);
    bool _standardLightIsSelected = false;
    // The click's own accessor, whose selection change must not clear the flag it set (only
    // compared, never used).
    const AccessorDoc* _flagSetUnder = nullptr;
};
