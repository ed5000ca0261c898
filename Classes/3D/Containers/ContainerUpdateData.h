#pragma once
// What a model object's geometric change hands its scene container: the model side computes
// everything while it holds the accessor, the container only writes its meshes from it on the
// scene's modification worker. One owner at a time: the object that made it, then the queued
// call, then the container that applies and deletes it.

#include <QtCore/QString>

class SceneNode;
class ObjectNode;
class LineContainer;

class IContainerUpdateData {
public:
    virtual ~IContainerUpdateData() = default;
};

// The update data of wall-like objects (walls, virtual walls).
class LineContainerUpdateData : public IContainerUpdateData {
public:
    virtual void Apply(SceneNode* sceneNode, LineContainer* container) const = 0;
};

// Queues the named call ("UpdateVertices", "ChangeFloorOrder") with the data on the container in
// the graph's open message group; a call that does not run (the container deleted meanwhile, the
// message discarded) frees the data instead of applying it.
void queueLineContainerUpdate(SceneNode* graph, ObjectNode* container, const QString& functionName,
                              LineContainerUpdateData* data);
