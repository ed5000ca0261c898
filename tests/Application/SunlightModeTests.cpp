// The day and night switch of the 3D bar writes the document's sunlight mode: the window lights
// take the mode's colour through the scene feed.
#include "PrintFixture.h"

#include "Classes/3D/Resources/LightSourceNode.h"
#include "Classes/Model/Gap.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"

TEST_F(PrintFixture, TheSunlightModeReachesTheWindowLights)
{
    auto* window = dynamic_cast<Gap*>(openings.back());
    ASSERT_NE(window, nullptr);
    auto* light = static_cast<WindowLightSourceNode*>(window->lightSourceNode());
    ASSERT_NE(light, nullptr) << "the flat's window lets daylight into its room";
    fw::LogCapture log;
    for (int mode : {1, 0}) {
        doc->setValueForKeyPath(fw::Value(mode), QStringLiteral("properties.sunlightIntensityMode"));
        const pilColorRGB<float> expected = WindowLightSourceNode::ColorOfIntensityMode(mode);
        // The scene takes its messages in its own time.
        fw::RunLoop::main().runFor(5, [&] { return light->GetColor() == expected; });
        EXPECT_FLOAT_EQ(light->GetColor().r, expected.r) << mode;
        EXPECT_FLOAT_EQ(light->GetColor().b, expected.b) << mode;
    }
    EXPECT_FALSE(log.contains("not connected")) << log.lines().join('\n').toStdString();
}
