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
    // The node was deleted by its owner before the message was applied (under the queue's
    // mutex): a pair inserting it is dropped; the children of a pair under it go with it.
    void ForgetNode(ObjectNode* node);
    QString GetTypeString() const override { return "InsertSubNode"; }
    int GetMessageType() const override { return 1; }
    bool LocksLighting() const override { return true; }

protected:
    std::vector<std::pair<ObjectNode*, ObjectNode*>> pairs;
    std::vector<ObjectNode*> orphans;  // children whose parent was deleted first: deleted with the message
    bool applied = false;
    // The child leaves its pending insertion: it is in the graph, or about to be deleted here.
    static void settled(ObjectNode* child);

private:
    void deleteOwnNode(ObjectNode* node);
};
