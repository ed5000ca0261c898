#pragma once
// Messages that tell a scene which light maps went stale. They wait in the scene's lighting
// list, where a box message covered by a later one (or covering it) is merged away, and the
// lighting thread applies them before the next light-map run.

#include "Classes/3D/Resources/RTTree.h"
#include "Classes/3D/Scene/AABB.h"
#include "Classes/3D/Scene/SceneMessage.h"

#include <vector>

class LightingMessage : public SceneMessage {
public:
    explicit LightingMessage(int k) : kind(k) {}
    ObjectNode* GetTargetNode() const override { return nullptr; }
    QString GetTypeString() const override { return "GetTypeString() HAS TO BE OVERWRITTEN (LightingMessage)"; }
    void ApplyToRemovedTarget(SceneNode*) override {}
    void PostTo(SceneNode* scene) override;
    // Below 0: this one is covered by other; above 0: other is covered by this one; 0: keep both.
    virtual int Merge(const LightingMessage* other) const { (void)other; return 0; }

    const int kind;
};

class LightingMessage_InvalidateAABB : public LightingMessage {
public:
    explicit LightingMessage_InvalidateAABB(const AABB& b, int room = -1) : LightingMessage(0), box(b), roomId(room) {}
    QString GetTypeString() const override;
    void Apply(SceneNode* scene) override;
    int Merge(const LightingMessage* other) const override;

    AABB box;
    int roomId;
};

class LightingMessage_InvalidateAll : public LightingMessage {
public:
    LightingMessage_InvalidateAll() : LightingMessage(1) {}
    QString GetTypeString() const override { return "InvalidateAll"; }
    void Apply(SceneNode* scene) override;
};

class LightingMessage_InvalidateLighting : public LightingMessage {
public:
    explicit LightingMessage_InvalidateLighting(ObjectNode* o) : LightingMessage(2), object(o) {}
    ObjectNode* GetTargetNode() const override { return object; }
    QString GetTypeString() const override { return "InvalidateLighting"; }
    void Apply(SceneNode* scene) override;

    ObjectNode* object;
};

class LightingMessage_InvalidateFrustum : public LightingMessage {
public:
    LightingMessage_InvalidateFrustum(const std::vector<OcclusionPlane>& p, const AABB& b)
        : LightingMessage(3), planes(p.begin(), p.end()), box(b)
    {
    }
    QString GetTypeString() const override { return "InvalidateFrustum"; }
    void Apply(SceneNode* scene) override;

    std::vector<OcclusionPlane> planes;
    AABB box;
};

class LightingMessage_InvalidateRoom : public LightingMessage {
public:
    explicit LightingMessage_InvalidateRoom(int room) : LightingMessage(5), roomId(room) {}
    QString GetTypeString() const override { return "InvalidateRoom"; }
    void Apply(SceneNode* scene) override;

    int roomId;
};
