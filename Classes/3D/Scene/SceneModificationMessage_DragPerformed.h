#pragma once
// A library item was dropped: furniture is created at the drop point, a material goes to the material node hit.

#include "Classes/3D/Scene/SceneModificationMessage_DragMessage.h"
#include "Classes/Base/pilVector3D.h"

class SceneModificationMessage_DragPerformed : public SceneModificationMessage_DragMessage {
public:
    using SceneModificationMessage_DragMessage::SceneModificationMessage_DragMessage;
    QString GetTypeString() const override { return "DragPerformed"; }
    int GetMessageType() const override { return 22; }
    void Apply(SceneNode* scene) override;
    // Where a furniture drop lands: the hit, else a point on the ground plane along the ray.
    static pilVector3D<float> FurnitureDropPoint(const pilVector3D<float>& origin, const pilVector3D<float>& direction,
                                                 bool hit, float distance);
};
