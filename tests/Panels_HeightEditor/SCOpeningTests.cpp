// What the inspectors' height-editor buttons open the editor on: a room its ceiling, a room wall
// the ceiling of its room, a free wall itself, a node the last room round it.
#include "HeightEditorFixture.h"

#include "Platform/Core/Seam.h"

using namespace heighteditor;

namespace {
struct RecordingOpening final : ISCEditorOpening {
    std::vector<fw::Object*> senders;
    void showSCEditorPanelWithFieSender(fw::Object* sender, AccessorServices*) override { senders.push_back(sender); }
};
}  // namespace

TEST_F(HeightEditorTest, EachInspectorButtonOpensTheEditorOnItsRoomOrWall)
{
    room(floor, 0, 0, 400, 300);
    Wall* free = freeWall(floor, {600, 0}, {900, 0});
    Ceiling* ceiling = ceilingsOf(floor).front();
    Wall* roomWall = nullptr;
    Node* corner = nullptr;
    for (const fw::Value& v : *floor->floorInternals().walls)
        if (auto* w = v.as<Wall>(); w && w != free)
            roomWall = w;
    for (const auto& [key, n] : nodes)
        if (std::get<1>(key) == 400 && std::get<2>(key) == 300)
            corner = n;
    ASSERT_TRUE(roomWall && corner);

    RecordingOpening opening;
    fw::Seam<ISCEditorOpening>::Scope scope(&opening);
    ceiling->showSCEditorPanel();
    roomWall->showSCEditorPanel();
    free->showSCEditorPanel();
    corner->showSCEditorPanel();
    const std::vector<fw::Object*> expected{ceiling, ceiling, free, ceiling};
    EXPECT_EQ(opening.senders, expected);
}

TEST_F(HeightEditorTest, TheDocumentOpensOneEditorOnTheSendersRoom)
{
    room(floor, 0, 0, 400, 300);
    room(floor, 500, 0, 300, 300);
    const std::vector<Ceiling*> rooms = ceilingsOf(floor);
    ASSERT_EQ(rooms.size(), 2u);
    // Without a window the sheet is not shown, but the editor is made and kept for the document.
    with([&](AccessorDoc& a) { HeightEditorPanel::showSCEditorPanelWithFieSender(doc.get(), rooms[1], a); });
    SCEditorController* made = HeightEditorPanel::scEditorControllerOf(doc.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->selectedSCEditingStub()->unique(), rooms[1]->unique());
    with([&](AccessorDoc& a) { HeightEditorPanel::showSCEditorPanelWithFieSender(doc.get(), rooms[0], a); });
    EXPECT_EQ(HeightEditorPanel::scEditorControllerOf(doc.get()), made);
    fw::Ref<SCEditorController> keep(made);
    made->sheetDidEnd(0);
    EXPECT_EQ(HeightEditorPanel::scEditorControllerOf(doc.get()), nullptr);
}
