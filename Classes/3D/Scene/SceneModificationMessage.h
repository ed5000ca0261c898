#pragma once
// A change of the scene graph, applied by the scene's modification worker under a write
// reservation and the read lock; the kinds upgrade to the write lock only around the change.

#include "Classes/3D/Scene/SceneMessage.h"

class SceneModificationMessage : public SceneMessage {
public:
    SceneModificationMessage(SceneNode* scene, ObjectNode* target) : scene(scene), target(target) {}

    ObjectNode* GetTargetNode() const override { return target; }
    QString GetTypeString() const override;
    void Apply(SceneNode* scene) override;
    void ApplyToRemovedTarget(SceneNode* scene) override;
    void PostTo(SceneNode* scene) override;

    // Counting one lighting lock while it waits keeps the lighting thread from starting a
    // computation on a graph that is about to change.
    virtual bool LocksLighting() const;
    virtual bool IsSupersededBy(const SceneModificationMessage& other) const;
    virtual bool IsDeleteNode() const;
    // Told about every DeleteNode queued behind it before it is applied.
    virtual void Broadcast(SceneModificationMessage* deleteMessage);
    virtual int GetMessageType() const = 0;

    SceneNode* GetScene() const { return scene; }
    // The target went with an earlier deletion; the message then applies to nothing.
    void ForgetTarget() { target = nullptr; }

protected:
    // Measures a changed subtree and tells the lighting which region to relight.
    static void InvalidateLightingForSubtree(SceneNode* scene, ObjectNode* node, int room);

    SceneNode* scene;
    ObjectNode* target;
};
