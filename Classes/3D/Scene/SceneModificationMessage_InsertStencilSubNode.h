/*
 * Takes its pairs and orphan handling from InsertSubNode but applies them differently: the base
 * keeps the write lock across all pairs, while here measuring happens outside it.
 */
#pragma once
// Inserts stencil sub-nodes: each pair under its own lock upgrade.

#include "Classes/3D/Scene/SceneModificationMessage_InsertSubNode.h"

class SceneModificationMessage_InsertStencilSubNode : public SceneModificationMessage_InsertSubNode {
public:
    using SceneModificationMessage_InsertSubNode::SceneModificationMessage_InsertSubNode;
    void Apply(SceneNode* scene) override;
    QString GetTypeString() const override { return "InsertStencilSubNode"; }
    int GetMessageType() const override { return 2; }
    bool LocksLighting() const override { return true; }

};
