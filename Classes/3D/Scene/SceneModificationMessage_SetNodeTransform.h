/*
 * Holds its own copy of the transform, so the caller's may change while the message waits. The
 * node is the base's target.
 */
#pragma once
// Gives a node a new local transform.

#include "Classes/3D/Scene/SceneModificationMessage.h"
#include "Classes/Base/pilTransform3D.h"
class SceneModificationMessage_SetNodeTransform : public SceneModificationMessage {
public:
    SceneModificationMessage_SetNodeTransform(SceneNode* scene, ObjectNode* node, const pilTransform3D<float>& transform);
    void Apply(SceneNode* scene) override;
    // True for a message of the same type on the same node.
    bool IsSupersededBy(const SceneModificationMessage& other) const override;
    QString GetTypeString() const override { return "SetNodeTransform"; }
    int GetMessageType() const override { return 9; }
    bool LocksLighting() const override { return true; }

private:
    pilTransform3D<float> transform;
};
