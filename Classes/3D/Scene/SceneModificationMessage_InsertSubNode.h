#pragma once
// Inserts nodes into the graph: pairs of parent and child, applied in order.

#include "Classes/3D/Scene/SceneModificationMessage.h"
#include <vector>
#include <utility>
class SceneModificationMessage_InsertSubNode : public SceneModificationMessage {
public:
    SceneModificationMessage_InsertSubNode(SceneNode* scene, ObjectNode* parent, ObjectNode* child);
    // Nodes of a message that was never applied (dropped at teardown) belong to nobody else.
    ~SceneModificationMessage_InsertSubNode() override;
    void Apply(SceneNode* scene) override;
    void AddPair(ObjectNode* parent, ObjectNode* child) { pairs.emplace_back(parent, child); }
    QString GetTypeString() const override { return "InsertSubNode"; }
    int GetMessageType() const override { return 1; }
    bool LocksLighting() const override { return true; }

protected:
    std::vector<std::pair<ObjectNode*, ObjectNode*>> pairs;
    bool applied = false;
};
