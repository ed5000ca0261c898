#pragma once
// What the model's side needs of the document's scene object (the building's scene): its scene
// graph, the deletion of a node it made, the update brackets of items and the flush brackets of
// the scene-feed marker. The scene class implements it; the document answers it as `scene()`.
// Declared here, below the accessors and the scene owners, so that the plan items, the scene feed
// and the floors hand the scene on by type.

namespace fw {
class Array;
class Object;
}
class SceneNode;
class ObjectNode;

class IDocumentScene {
public:
    // The scene graph; null while there is none.
    virtual SceneNode* sceneNode() = 0;
    virtual void onObjectDeleted(ObjectNode* node) = 0;
    // The scene updates of the items' nodes are held back between the two.
    virtual void beginUpdateItems(const fw::Array& items) = 0;
    virtual void endUpdateItems(const fw::Array& items) = 0;
    // While true the scene feed sends nothing and discards what it collected.
    virtual bool sceneFeedIsFrozen() = 0;
    // Around one flush: one message group on the graph; afterwards the scene's lighting gets a
    // new permission and the views are redrawn.
    virtual void beginSceneFeed() = 0;
    virtual void endSceneFeed() = 0;
    // A plain message group (the update graph's run, a tool's posts): the lighting keeps its
    // permission, so a light-map run is not thrown away by every action. A scene without plain
    // groups brackets them as a flush.
    virtual void beginMessageGroup() { beginSceneFeed(); }
    virtual void endMessageGroup() { endSceneFeed(); }
    // The object the scene is, for weak references that notice when it has gone.
    virtual fw::Object* sceneObject() = 0;

protected:
    ~IDocumentScene() = default;
};
