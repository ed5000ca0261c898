// After the floor stack changed every library item reloads its model (with its inspector) and
// every item sends its scene updates again, on every floor; the sloped-ceiling editor's confirmed
// result is one undo step that refreshes the scene the same way in both directions.

#include "CopyPasteFixture.h"

#include "Classes/Transactions/SFMarker.h"
#include "Classes/Transactions/UndoChangeProperties.h"
#include "Classes/Transactions/UndoFloorCommands.h"

namespace {
struct FloorStackRefresh : CopyPasteFixture {
    float wallHeight(Floor* f) { return f->valueForKeyPath("properties.defaultWallHeight").toFloat(); }
};
}  // namespace

TEST_F(FloorStackRefresh, EveryItemOfEveryFloorIsQueuedForTheScene)
{
    const CPRoom r = room(ground);
    Floor* upper = addFloor();
    Furniture* upstairs = nullptr;
    act(upper, [&](AccessorFloor& a) { upstairs = cupboard(a, fw::Point(50, 50)); });
    ASSERT_NE(upstairs, nullptr);

    for (bool fullUpdate : {false, true}) {
        SCOPED_TRACE(fullUpdate ? "with the floors' full updates" : "without");
        AccessorDoc a(&document, AccessorReason::EditCommand, true);
        SFMarker* marker = a.GetSFMarker();
        ASSERT_NE(marker, nullptr);
        FloorStackDidChange(a, fullUpdate);
        for (fw::Object* item : std::vector<fw::Object*>{r.door, r.window, r.cupboard, upstairs}) {
            EXPECT_TRUE(marker->isQueued(SFMarker::cmdsReloadXMLModels, item)) << item->className().toStdString();
            EXPECT_TRUE(marker->isQueued(SFMarker::needsInspectorUpdate, item)) << item->className().toStdString();
        }
        for (Wall* w : r.walls)
            EXPECT_TRUE(marker->isQueued(SFMarker::cmdsUpdateVertices, w));
        for (Node* n : r.nodes)
            EXPECT_FALSE(marker->isQueued(SFMarker::cmdsReloadXMLModels, n));
    }
}

TEST_F(FloorStackRefresh, TheSlopedCeilingResultUndoesAndRedoesAsOneStepAndReloadsTheItems)
{
    const CPRoom r = room(ground);
    const float before = wallHeight(ground);
    const float confirmed = before + 31.5f;
    act(ground, [&](AccessorFloor& a) {
        // The editor keeps the descriptions of what it will write, applies, refreshes, registers.
        const fw::Ref<fw::Array> descs = ground->undoPropertiesDescsForKey("defaultWallHeight", a.services.get());
        ground->setValueForKeyPath(fw::Value(confirmed), "properties.defaultWallHeight");
        UndoSCConfirmInScene::updateSceneForTouchedItems(a);
        EXPECT_TRUE(a.GetSFMarker()->isQueued(SFMarker::cmdsReloadXMLModels, r.cupboard));
        EXPECT_TRUE(a.GetSFMarker()->isQueued(SFMarker::cmdsUpdateVertices, r.walls[0]));
        facade->prepareUndoSCConfirmInScene(descs, a);
        // Nothing to restore, no step.
        facade->prepareUndoSCConfirmInScene(fw::make<fw::Array>(), a);
    });
    ASSERT_EQ(undo->undoCount(), 1);
    EXPECT_EQ(undo->undoActionName(), QString("Change Sloped Ceiling"));

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        undo->undo();
        EXPECT_EQ(wallHeight(ground), before);
        EXPECT_EQ(undo->redoActionName(), QString("Change Sloped Ceiling"));
        undo->redo();
        EXPECT_EQ(wallHeight(ground), confirmed);
    }
}
