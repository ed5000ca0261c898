#pragma once
// What a model object's geometric change hands its scene container: the model side computes
// everything while it holds the accessor, the container only writes its meshes from it on the
// scene's modification worker. One owner at a time: the object that made it, then the queued
// call, then the container that applies and deletes it.

class SceneNode;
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
