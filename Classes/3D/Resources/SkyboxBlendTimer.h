#pragma once
// Blends a scene's sky between day and night: a 1/30 s timer steps the environment node's blend until it
// reports the blend complete; the sky textures are retained while it runs. Main thread only.

#include "Platform/Core/Object.h"
#include "Platform/Core/Timer.h"

class ObjectNode;
class SceneNode;

// What the sky blend asks of the environment node, which the scene graph above provides.
struct ISkyboxBlending {
    virtual ~ISkyboxBlending() = default;
    // Advances the blend by step; false when the blend is complete.
    virtual bool AdvanceSkyBoxBlend(ObjectNode* environmentNode, SceneNode* sceneNode, float step) = 0;
    static ISkyboxBlending& absent();
};

class SkyboxBlendTimer : public fw::Object {
    FW_OBJECT(SkyboxBlendTimer, fw::Object)
public:
    static constexpr double kInterval = 1.0 / 30.0;

    SkyboxBlendTimer() = default;
    ~SkyboxBlendTimer() override;
    void initWithSceneNode(SceneNode* sceneNode, ObjectNode* environmentNode);

    void startTimer();
    void update(fw::Timer* timer);
    // One step as if the timer fired at now (monotonic seconds); answers the step taken (0 when skipped).
    float updateAt(double now);

    bool isRunning() const { return bool(_timer); }
    double timeInterval() const { return _timeInterval; }

private:
    void _beginBlending();
    void _endBlending();
    void _retainTextures();
    void _releaseRetainedTextures();

    SceneNode* _sceneNode = nullptr;
    ObjectNode* _environmentNode = nullptr;
    fw::Ref<fw::Timer> _timer;
    double _timeInterval = -1;
};
