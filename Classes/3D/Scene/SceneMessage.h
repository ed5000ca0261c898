#pragma once
// The base of every message posted to a scene root: modification, property-query, lighting.
// A message is owned by its queue from posting until a worker applies and deletes it.

#include "Classes/Base/pilLinkedElement.h"

#include <QtCore/QString>

class ObjectNode;
class SceneNode;

class SceneMessage : public pilLinkedElement<SceneMessage> {
public:
    SceneMessage() = default;
    SceneMessage(const SceneMessage&) = delete;
    SceneMessage& operator=(const SceneMessage&) = delete;
    virtual ~SceneMessage() = default;
    // The node the message is about; null for a scene-wide message.
    virtual ObjectNode* GetTargetNode() const = 0;
    virtual QString GetTypeString() const = 0;
    virtual void Apply(SceneNode* scene) = 0;
    // Runs when the target is not, or no longer, in the scene.
    virtual void ApplyToRemovedTarget(SceneNode* scene) = 0;
    virtual void PostTo(SceneNode* scene) = 0;
};
