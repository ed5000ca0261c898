#pragma once
// The sun: a light from one direction with a colour and a strength ("luminance"). In a scene it
// is the light of every frame whose caller set no light of its own.

#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/Base/pilVector3D.h"

#include <atomic>

class DirectionalLightSourceNode : public ObjectNode {
public:
    static MemoryPool<DirectionalLightSourceNode>& Pool();
    // Made in the pool; null when the pool has no memory.
    static DirectionalLightSourceNode* Create(const pilColorRGB<float>& colour, const pilVector3D<float>& direction,
                                              float luminance);

    DirectionalLightSourceNode(const pilColorRGB<float>& colour, const pilVector3D<float>& direction, float luminance);
    void Delete() override;
    QString GetTypeName() const override { return QStringLiteral("DirectionalLightSourceNode"); }
    using ObjectNode::SetProperty;
    bool SetProperty(const QString& name, float value) override;
    using ObjectNode::GetProperty;
    float GetProperty(const QString& name, float defaultValue) const override;
    void OnAddedToScene(SceneNode* scene, bool notify) override;
    void OnRemovedFromScene(SceneNode* scene, bool notify) override;

    const pilColorRGB<float>& GetColour() const { return colour; }
    const pilVector3D<float>& GetDirection() const { return direction; }
    float GetLuminance() const { return luminance.load(); }
    // Light 0 of the drawing: directional, towards the sun, scaled by the luminance.
    void ApplyToContext(RenderContext& context) const;

private:
    pilColorRGB<float> colour;
    pilVector3D<float> direction;  // the way the light travels
    std::atomic<float> luminance;
};
