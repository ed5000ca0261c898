// The main inspector has no mouse-over listener: its fields follow no hover at all.
#include "InspectorFixture.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Event.h"

TEST_F(InspectorTest, AHoverOverTheInspectorsFieldsLogsNothingAndTracksNothing)
{
    select({walls().front()});
    ASSERT_FALSE(shownKeys().isEmpty());
    fw::Window* w = list()->window();
    ASSERT_NE(w, nullptr);
    // Sends each move through the application in window coordinates, so the window's own dispatch
    // decides which view hears of it.
    auto move = [&](fw::Point p) {
        fw::Application::sharedApplication()->sendEvent(
            fw::Event::mouseEvent(fw::EventType::MouseMoved, p, 0, fw::monotonicSeconds(), w, 0).get());
    };
    // Starts after the selection, so that only the moves are judged.
    fw::LogCapture log;
    for (const auto& e : list()->fieldEditors()) {
        EXPECT_TRUE(e->trackingAreas().empty()) << e->key().toStdString();
        const fw::Rect b = e->bounds();
        move(e->convertPointToView(fw::Point(b.size.width / 2, b.size.height / 2), nullptr));
    }
    // Ends outside the window, as leaving the last field must be as quiet as entering it.
    move(fw::Point(-50, -50));
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
}
