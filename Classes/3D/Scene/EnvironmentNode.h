#pragma once
// The surroundings of a scene: the global sky light (intensity and direction), the cross-fade
// between the previous and the active sky, and the drawing of sky box, fogged ground disc and the
// paved terrain patches under the rectangles the building reports.

#include "Classes/3D/Resources/SkyboxBlendTimer.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/Base/pilRectangle.h"

#include <atomic>
#include <vector>

struct SkyboxData;

// What the surroundings ask of the scene's owner (a building scene implements it).
class SceneEnvironmentOwner {
public:
    virtual ~SceneEnvironmentOwner() = default;
    // The building's terrain rectangles in plan coordinates (plan y is 3D z).
    virtual std::vector<pilRectangle<float>> BoundsForTerrain() = 0;
    // Called on the main thread; sceneIsLocked says whether the caller holds the scene's lock.
    virtual void SetGlobalLightIntensity(float intensity, bool sceneIsLocked) = 0;
};

class EnvironmentNode : public ObjectNode {
public:
    static MemoryPool<EnvironmentNode>& Pool();
    static EnvironmentNode* Create(SceneNode* sceneNode);

    explicit EnvironmentNode(SceneNode* sceneNode);
    ~EnvironmentNode() override;

    void Delete() override;
    using ObjectNode::SetProperty;
    bool SetProperty(const QString& name, float value) override;
    bool SetProperty(const QString& name, int value) override;
    bool SetProperty(const QString& name, const pilVector3D<float>& value) override;

    // Adds step (capped at 1); answers whether the blend was still below 1.
    bool AdvanceSkyBoxBlend(float step, SceneNode* sceneNode);
    float GetSkyBoxBlend() const { return skyBoxBlend.load(); }
    float GetGlobalLightIntensity() const { return globalLightIntensity.load(); }
    pilVector3D<float> GetGlobalLightDirection() const;
    SkyboxBlendTimer* GetTimer() const { return skyboxBlendTimer.get(); }

    void RenderSky(RenderContext& context, const pilVector3D<float>& cameraPosition);

    // Fog start and end for a camera height.
    static void FogRange(float cameraHeight, float& start, float& end);
    // The terrain rectangles in plan coordinates (the building's, asked from the owner).
    static std::vector<pilRectangle<float>> TerrainRectangles(SceneNode* scene);

private:
    void drawSky(const SkyboxData& sky);
    void drawGround(const pilVector3D<float>& c, unsigned int bottomTexture);

    fw::Ref<SkyboxBlendTimer> skyboxBlendTimer;
    std::atomic<float> skyBoxBlend{0};
    std::atomic<float> globalLightIntensity{0};
    mutable std::mutex directionMutex;
    pilVector3D<float> globalLightDirection;
};
