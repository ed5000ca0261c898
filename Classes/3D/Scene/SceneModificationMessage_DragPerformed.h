#pragma once
// A library item was dropped: furniture is created at the drop point, a material goes to the material node hit.

#include "Classes/3D/Scene/SceneModificationMessage_DragMessage.h"
#include "Classes/Base/pilVector3D.h"

#include <limits>

class SceneModificationMessage_DragPerformed : public SceneModificationMessage_DragMessage {
public:
    using SceneModificationMessage_DragMessage::SceneModificationMessage_DragMessage;
    QString GetTypeString() const override { return "DragPerformed"; }
    int GetMessageType() const override { return 22; }
    void Apply(SceneNode* scene) override;
    // Where a furniture drop lands: the hit, else a point on the ground plane along the ray.
    static pilVector3D<float> FurnitureDropPoint(const pilVector3D<float>& origin, const pilVector3D<float>& direction,
                                                 bool hit, float distance);

private:
    static constexpr int kMaterialNodeType = 3;
    struct DropRay {
        pilVector3D<float> origin, direction;
        float distance = std::numeric_limits<float>::infinity();
        ObjectNode* node = nullptr;  // the nearest mesh hit, if any
    };
    // The ray under the drop through the camera (the active one for null), cast for picking;
    // false when there is no ray.
    bool castAtDrop(SceneNode* scene, ObjectNode* camera, DropRay& ray) const;
    // Tells the owner which material slot of which container the ray under the drop met.
    void dropMaterial(SceneNode* scene);
};
