#pragma once

#include "Platform/Core/Array.h"
#include "Platform/Core/Object.h"

class MatDragInfo;
class ObjectNode;

// What a scene graph tells the object that owns it (the scene container), on the main thread
// unless said otherwise. An owner overrides what it answers; the rest does nothing.
class ISceneGraphOwner {
public:
    virtual ~ISceneGraphOwner() = default;
    // From the scene's worker, with the scene locked for writing.
    virtual void onObjectNodeModified(ObjectNode*) {}
    // The clicked root, the node, its pick id and the modifier flags; empty when nothing was hit.
    virtual void onObjectRootNodeClicked(const fw::Array&) {}
    // The library data, the document, the drop point on the floor and its height.
    virtual void createObjectNode(const fw::Array&) {}
    virtual void onMaterialDropped(const fw::Ref<MatDragInfo>&) {}
    // From the scene's worker.
    virtual void resetCameraState() {}
    // Asked as a mouse event is posted: whether picking skips the meshes whose flags are 0xFE0.
    virtual bool doGetIgnoreFE0Meshes() { return false; }
};

// Told on the main thread that the scene wants a new frame.
class ISceneRedrawDelegate {
public:
    virtual ~ISceneRedrawDelegate() = default;
    virtual void onSceneNeedsRedraw() = 0;
};

// The owner of scene nodes, asked before a node it owns is removed and deleted.
class IObjectNodeDeletionOwner {
public:
    virtual ~IObjectNodeDeletionOwner() = default;
    virtual bool isDeletingValid(ObjectNode*) { return true; }
    virtual bool isRemovingFromParentValid(ObjectNode*) { return true; }
    virtual void objectNodeWillBeDeleted(ObjectNode*) {}
};
