#pragma once
// A mouse event for the scene, applied with the camera as it was when the event happened.

#include "Classes/3D/Scene/SceneModificationMessage.h"
#include "Classes/3D/Scene/SceneMouseEvent.h"
#include "Classes/Base/pilRectangle.h"

class SceneModificationMessage_MouseMessage : public SceneModificationMessage {
public:
    // Takes over the camera copy (made with the general allocator), which may be null.
    SceneModificationMessage_MouseMessage(SceneNode* scene, const SceneMouseEvent& event,
                                          const pilRectangle<int>& viewport, ObjectNode* cameraCopy, bool ignoreFE0);
    SceneModificationMessage_MouseMessage(SceneNode* scene, const SceneMouseHit& hit, const pilRectangle<int>& viewport,
                                          ObjectNode* cameraCopy, bool ignoreFE0);
    ~SceneModificationMessage_MouseMessage() override;
    QString GetTypeString() const override { return "MouseMessage"; }
    int GetMessageType() const override { return 21; }

protected:
    // The event resolved into a hit through the camera copy (or the active camera).
    SceneMouseHit resolve(SceneNode* scene, bool groundPlane) const;

    int eventForm;  // 0 an event, 1 a hit
    SceneMouseHit record;
    pilRectangle<int> viewport;
    ObjectNode* cameraCopy;
    bool ignoreFE0;
};
