/*
 * Hands light-map invalidations to a scene and carries them out on it. PostTo passes a message to
 * the scene, Merge lets two box messages for the same room shrink to the one with the larger box,
 * and Apply finally turns a message into calls on the scene. Changes that go through
 * underWriteLock run between a switch to the write lock and a switch back to reading.
 */
#include "Classes/3D/Resources/LightingMessage.h"

#include "Classes/3D/Scene/SceneNode.h"
#include "Platform/Core/Log.h"

void LightingMessage::PostTo(SceneNode* scene)
{
    if (scene)
        scene->PostLightingMessage(this);
}

QString LightingMessage_InvalidateAABB::GetTypeString() const
{
    // The casts cut toward zero, so corners at -0.5 and 0.5 both print as 0.
    const QString corners = fw::format("{%i, %i, %i}, {%i, %i, %i}", int(box.minX), int(box.minY), int(box.minZ),
                                       int(box.maxX), int(box.maxY), int(box.maxZ));
    return fw::format("InvalidateAABB roomId=%i aabb=%@", roomId, corners);
}

void LightingMessage_InvalidateAABB::Apply(SceneNode* scene) { scene->OnLightingInvalidated(box, roomId); }

namespace {
bool lightingBoxInside(const AABB& a, const AABB& b)
{
    return a.minX >= b.minX && a.minY >= b.minY && a.minZ >= b.minZ && a.maxX <= b.maxX && a.maxY <= b.maxY &&
           a.maxZ <= b.maxZ;
}
}  // namespace

int LightingMessage_InvalidateAABB::Merge(const LightingMessage* other) const
{
    // Kind 0 is the tag this class's constructor sets; the cast below relies on this test.
    if (!other || other->kind != 0)
        return 0;
    const auto* o = static_cast<const LightingMessage_InvalidateAABB*>(other);
    if (o->roomId != roomId)
        return 0;
    // Equal boxes contain each other, so the order of the two tests decides: this one wins and the
    // answer is -1.
    if (lightingBoxInside(box, o->box))
        return -1;
    if (lightingBoxInside(o->box, box))
        return 1;
    return 0;
}

namespace {
// Frames read the modification counts under the read lock: every message that bumps them does so
// under the write lock, taken from the reservation the lighting loop holds.
template <class F>
void underWriteLock(SceneNode* scene, F&& change)
{
    scene->GetLock().RelockWrite();
    change();
    scene->GetLock().RelockRead();
}
}  // namespace

void LightingMessage_InvalidateAll::Apply(SceneNode* scene)
{
    underWriteLock(scene, [&] { scene->InvalidateEveryLightMap(); });
    scene->InvalidateLighting();
}

void LightingMessage_InvalidateLighting::Apply(SceneNode* scene)
{
    underWriteLock(scene, [&] {
        // A message without an object still invalidates the scene's lighting.
        if (object)
            object->IncrementModificationCount(true);
        scene->InvalidateLighting();
    });
}

// Both visits bump the counts of the nodes they reach.
void LightingMessage_InvalidateFrustum::Apply(SceneNode* scene)
{
    underWriteLock(scene, [&] { scene->InvalidateLightingByFrustum(planes); });
}

void LightingMessage_InvalidateRoom::Apply(SceneNode* scene)
{
    underWriteLock(scene, [&] { scene->InvalidateLightingByRoomId(roomId); });
}
