#pragma once
// Lets a window light's configuration travel in platform collections; owns the configuration.

#include "Classes/Base/pilVector3D.h"
#include "Platform/Core/Object.h"

#include <memory>

// A window light's configuration: the gap, its position, its room and two factors.
struct GapLightConfig {
    fw::Object* object = nullptr;
    pilVector3D<float> position;
    int32_t roomId = 0;
    float value1 = 0;
    float value2 = 0;
};

class GapLightConfigWrap : public fw::Object {
    FW_OBJECT(GapLightConfigWrap, fw::Object)
public:
    GapLightConfigWrap() = default;
    void initWithGapLightConfigWrap(GapLightConfig* config) { _gapLightConfig.reset(config); }
    GapLightConfig* gapLightConfig() const { return _gapLightConfig.get(); }

private:
    std::unique_ptr<GapLightConfig> _gapLightConfig;
};
