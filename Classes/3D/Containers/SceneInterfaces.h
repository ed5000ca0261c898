#pragma once
// What a scene object reaches of the parts around it that are built elsewhere: the 3D view that
// shows it, the selection manager that turns clicks on objects into selections, the 3D bar's
// light-map progress display, and the plan's library drop code (a seam).

#include "Platform/Core/Seam.h"

#include <QtCore/QString>

#include <cstdint>

namespace fw {
class Object;
}
class AccessorDoc;
class AccessorFloor;
class ObjectNode;
class DocumentHandle;

// A 3D view: only the redraw request is the scene's business.
class ISceneView {
public:
    virtual void setNeedsDisplay(bool flag) = 0;

protected:
    ~ISceneView() = default;
};

class IGLViewSelectionManager {
public:
    virtual fw::Object* selectableForObject(ObjectNode* node, AccessorDoc& accessor, bool sceneIsLocked) = 0;
    virtual fw::Object* itemForObjectNode(ObjectNode* node, AccessorDoc& accessor, bool sceneIsLocked) = 0;
    virtual void selectByObjectNode(ObjectNode* node, ObjectNode* objectRootNode, int objectNodeRoomId,
                                    uint64_t modifierFlags, AccessorDoc& accessor) = 0;
    virtual void clearSelection(AccessorDoc& accessor) = 0;
    virtual bool standardLightIsSelected() = 0;

protected:
    ~IGLViewSelectionManager() = default;
};

// The 3D bar's progress indicator; its operations are performed on the main thread.
class ILightMapProgressDisplay {
public:
    virtual void startProgressIndicator() = 0;
    virtual void updateProgressIndicator(float progress) = 0;
    virtual void finishProgressIndicator() = 0;

protected:
    ~ILightMapProgressDisplay() = default;
};

// A material dropped on an object of the view: the item under the pointer, the container node
// and the material slot that the ray met, and the material's configuration.
class IMaterialDragInfo {
public:
    virtual fw::Object* representedSelectable() = 0;
    virtual ObjectNode* intersectedContainerNode() = 0;
    virtual QString materialConfigId() = 0;
    virtual QString intersectedMaterialNodeName() = 0;
    // The front's cell the hit slot belongs to; empty for a slot of the piece itself.
    virtual QString compositeElementUnique() = 0;

protected:
    ~IMaterialDragInfo() = default;
};

// The plan's drop of a library item: a door or window on the nearest wall, else furniture
// centred on the point; registers the undo step and selects the item. Answers the new item.
class ILibraryDrop {
public:
    virtual ~ILibraryDrop() = default;
    virtual fw::Object* createFromLibData(fw::Object* libData, DocumentHandle* document, double x, double y,
                                          AccessorFloor& accessor) = 0;
    static ILibraryDrop& absent();
};
