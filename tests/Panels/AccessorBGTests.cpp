// The background accessor: staging a layer's images, committing them and the canvas's selection
// at its end through the background editor's updaters only.
#include "BackgroundFixture.h"

#include "Classes/FloorPlan/ZoomManager.h"
#include "Classes/Model/GraphicsView.h"
#include "Classes/Transactions/UpdateGraphSeams.h"
#include "Classes/Transactions/UpdateGraphUpdaters.h"

using fw::Point;
using fw::Size;

namespace {
// The editor's canvas and controller, noting what the updaters tell them.
class RecordingPreview : public GraphicsView, public IBgPreview, public IBgEditorController {
    FW_OBJECT(RecordingPreview, GraphicsView)
public:
    // Borrowed: the document of the fixture owns the container.
    IBgContainer* container = nullptr;
    std::vector<int> counts;
    int optimalRects = 0;
    int canRemoveChanges = 0;
    std::vector<fw::Object*> deleted;

    // One object plays canvas, preview and controller, so the lookups between the three lead back
    // to itself.
    GraphicsView* bgPreviewView() override { return this; }
    IBgContainer* bgPreviewContainer() override { return container; }
    float bgPreviewZoomFactor() override { return 0.25f; }
    // Each call is kept, so a test sees how often the canvas was told as well as the number.
    void bgItemCountDidChange(int count) override { counts.push_back(count); }
    void optimalRectDidChange(AccessorDoc&) override { ++optimalRects; }
    void itemWillBeDeleted(fw::Object* item, AccessorDoc&) override { deleted.push_back(item); }
    IBgPreview* bgEditorPreview() override { return this; }
    void canRemoveSelectedItemsDidChange() override { ++canRemoveChanges; }
    // The live selection array itself, which lets a test fill it without going through an
    // accessor.
    fw::Array& shown() { return *gvInternals()->selection; }
};

// SetUp makes the preview but does not connect it, so a test can prepare layers and images before
// the canvas listens. openEditor makes the connection.
struct BgAccessor : BackgroundFixture {
    void SetUp() override
    {
        BackgroundFixture::SetUp();
        preview = fw::make<RecordingPreview>();
        preview->container = doc.container.get();
    }
    void openEditor() { doc.container->setBackgroundEditorController(preview.get()); }
    // The container was handed a bare pointer to the preview, so it is detached before the base
    // class lets go of the container.
    void TearDown() override
    {
        doc.container->setBackgroundEditorController(nullptr);
        BackgroundFixture::TearDown();
    }
    fw::Ref<RecordingPreview> preview;
};
}  // namespace
FW_DEFINE_CLASS(RecordingPreview, GraphicsView, fw::NotArchivable)

TEST_F(BgAccessor, AnAccessorForTheDocumentOnlyStagesNothing)
{
    // Made from the document, the accessor has no current layer. The tests below make theirs from
    // the container or the preview and get one.
    AccessorBG a(static_cast<IModelDocument*>(&doc), AccessorReason::EditCommand, true);
    EXPECT_EQ(a.currentLayer, nullptr);
    EXPECT_TRUE(a.newBgItems->isEmpty());
    EXPECT_EQ(a.newBgStubItems, nullptr);
    // The accessor makes itself the current one on construction.
    EXPECT_EQ(GetCurrentAccessorBG(), &a);
    fw::LogCapture log;
    // Without a layer there is nowhere to write, so applying returns false and leaves a log line.
    EXPECT_FALSE(ApplyItemsToDataModel_BG(a));
    EXPECT_TRUE(log.contains("ApplyItemsToDataModel_BG - bgLayerInternals == NULL"));
}

// The inner block sets the accessor's lifetime: inside it the images are only staged, and its
// destructor commits them to the layer and informs the canvas.
TEST_F(BgAccessor, StagedImagesReachTheLayerOnlyAtTheEnd)
{
    openEditor();
    {
        // The canvas's stored zoom step, kept inside the table (a damaged store cannot read past it).
        fw::UserDefaults::standardUserDefaults().setInteger(99, "bgPreviewZoomIndex");
        AccessorBG a(static_cast<IBgContainer*>(doc.container.get()), AccessorReason::MouseUp, true);
        // The stored 99 is taken as index 6.
        EXPECT_FLOAT_EQ(a.zoomFactor, ZoomManager::zoomFactorForIndex(6));
        // Added as "2" and then "1", so the sorted order after the commit cannot be mistaken for
        // the order of adding.
        BgItemFactory::addBgItem(desc("2", Point(0, 0), Size(100, 100)).get(), true, a);
        BgItemFactory::addBgItem(desc("1", Point(50, 0), Size(100, 100)).get(), true, a);
        EXPECT_TRUE(storedItems().isEmpty());
        fw::LogCapture log;
        // The flag true keeps the unique of the description, so this image meets the staged "2".
        BgItemFactory::addBgItem(desc("2", Point(9, 9), Size(100, 100)).get(), true, a);
        EXPECT_TRUE(log.contains("AddBgItem - already added : 2"));
        EXPECT_EQ(a.newBgItems->count(), 3);  // staged a second time all the same
        // The duplicate is the last one staged. Taking it out leaves the two that are expected in
        // the layer.
        a.RemoveBgItem(a.newBgItems->lastObject().toObject());
    }
    // Committed in the order of their sort levels (by unique), and the canvas hears the count.
    ASSERT_EQ(storedItems().count(), 2);
    EXPECT_EQ(storedItem(0)->unique(), "1");
    EXPECT_EQ(storedItem(1)->unique(), "2");
    // The canvas hears one total for the whole accessor, not a message for each image.
    EXPECT_EQ(preview->counts, (std::vector<int>{2}));
    EXPECT_GE(preview->optimalRects, 1);
}

// Hint items travel with the accessor beside the images but do not count as a change of them, so
// the canvas gets no new count when only they were added.
TEST_F(BgAccessor, HintItemsAloneAreNoChangeOfTheImages)
{
    openEditor();
    {
        AccessorBG a(static_cast<IBgContainer*>(doc.container.get()), AccessorReason::MouseUp, true);
        doc.container->enableBgStubItems(a);
        ASSERT_NE(a.newBgStubItems, nullptr);
        ASSERT_NE(currentLayer()->storedBgStubItems(), nullptr);
        a.AddBgStubItem(fw::make<fw::Object>().get());
        // False means that no image changed. The hint item is written to the layer all the same,
        // as the next line shows.
        EXPECT_FALSE(ApplyItemsToDataModel_BG(a));
        EXPECT_EQ(currentLayer()->storedBgStubItems()->count(), 1);
        fw::LogCapture log;
        // Enabling a second time is answered with a log line.
        doc.container->enableBgStubItems(a);
        EXPECT_TRUE(log.contains("EnableBgStubItems - internals->bgStubItems != NULL"));
    }
    EXPECT_TRUE(preview->counts.empty());
}

// The canvas shows one image of the staged layer and one of another floor's layer. Selecting a
// third replaces the whole selection, but only the first loses its selected mark.
TEST_F(BgAccessor, TheCanvasSelectionFollowsAndDeselectsOnlyThisLayersImages)
{
    // addItems has its own accessor, which has committed by the time it returns, so these are the
    // images the layer holds.
    std::vector<BgItem*> mine = addItems({desc("1", Point(0, 0), Size(100, 100)), desc("2", Point(0, 0), Size(100, 100))});
    Floor* other = addFloor();
    auto stranger = fw::make<BgItem>();
    stranger->initWithLayer(doc.container->layerForUnique(other->sourceFloorUnique()), desc("9", Point(), Size(60, 60)).get(), true);
    openEditor();
    // The canvas's list and the mark on each image are separate states, so both are set by hand.
    preview->shown().setArray(*fw::Array::create({fw::Value(mine[0]), fw::Value(stranger.get())}));
    mine[0]->markAsSelected();
    stranger->markAsSelected();
    {
        AccessorBG a(static_cast<IBgPreview*>(preview.get()), AccessorReason::MouseUp, true);
        // Made from the preview, the accessor takes zoom and selection from it: 0.25 is the
        // preview's fixed factor, not a step from the defaults.
        EXPECT_FLOAT_EQ(a.zoomFactor, 0.25f);
        EXPECT_EQ(a.newSelection->count(), 2);
        a.SetSelection(mine[1]);
    }
    ASSERT_EQ(preview->shown().count(), 1);
    EXPECT_EQ(preview->shown().objectAtIndex(0).toObject(), mine[1]);
    EXPECT_FALSE(mine[0]->isSelected());
    EXPECT_TRUE(mine[1]->isSelected());
    EXPECT_TRUE(stranger->isSelected());  // not an image of the staged layer
    EXPECT_EQ(preview->canRemoveChanges, 1);
}

// A drag step leaves the room updaters out although a geometry trigger is marked, while the resize
// trigger still reaches the canvas.
TEST_F(BgAccessor, ADragStepStillResizesTheCanvasAndNoModelUpdaterRuns)
{
    openEditor();
    // The five updaters share one counter, so a zero shows that none of them ran.
    struct NoModel final : IRoomUpdaters {
        int calls = 0;
        void rebuildRooms(AccessorDoc&, QueueContext*) override { ++calls; }
        void mapCeilingsToGroups(AccessorDoc&, QueueContext*) override { ++calls; }
        void mapWallsToCeilings(AccessorDoc&, QueueContext*, bool) override { ++calls; }
        void mapItemsToRooms(AccessorDoc&, QueueContext*) override { ++calls; }
        void rebuildDefaultLights(AccessorDoc&, QueueContext*) override { ++calls; }
    } rooms;
    // Lives to the end of the test, so both accessors below meet the counting updaters.
    fw::Seam<IRoomUpdaters>::Scope installed(&rooms);
    {
        AccessorBG a(static_cast<IBgContainer*>(doc.container.get()), AccessorReason::MouseDragged, true);
        a.MarkTrigger(UpdateMap::WNC_2D_GEOMETRY);
        a.MarkTrigger(UpdateMap::FV_DID_RESIZE);
    }
    EXPECT_EQ(preview->optimalRects, 1);
    EXPECT_EQ(rooms.calls, 0);
    // Without a canvas nothing is resized.
    doc.container->setBackgroundEditorController(nullptr);
    {
        AccessorBG a(static_cast<IBgContainer*>(doc.container.get()), AccessorReason::MouseUp, true);
        a.MarkTrigger(UpdateMap::FV_DID_RESIZE);
    }
    // Still the 1 from the drag step: with the controller detached, the second accessor had no
    // canvas to tell.
    EXPECT_EQ(preview->optimalRects, 1);
    EXPECT_EQ(BgUpdateFacade::applyItemsUpdater()->trackingKey(), "apply bg items");
    EXPECT_FALSE(BgUpdateFacade::cursorUpdater()->wantsTracking());
}

// Staged images belong to the layer they were staged for. Changing the layer throws them away
// instead of committing them.
TEST_F(BgAccessor, SwitchingTheLayerDropsWhatWasStagedForTheOther)
{
    Floor* second = addFloor();
    // No inner block here: the accessor stays open throughout, so the checks see the state before
    // its commit.
    AccessorBG a(static_cast<IBgContainer*>(doc.container.get()), AccessorReason::EditCommand, true);
    BgItemFactory::addBgItem(desc("1", Point(0, 0), Size(100, 100)).get(), true, a);
    a.SetCurrentLayer(doc.container->layerForUnique(second->sourceFloorUnique()));
    EXPECT_TRUE(a.newBgItems->isEmpty());
    EXPECT_TRUE(storedItems().isEmpty());
    // The images of every layer: the staged ones first.
    BgItemFactory::addBgItem(desc("5", Point(0, 0), Size(100, 100)).get(), true, a);
    // Only "5" is counted. If "1" had survived the switch, there would be 2.
    EXPECT_EQ(a.AllBgItems()->count(), 1);
}
