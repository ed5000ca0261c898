// The background image steps against the real model: images found again by unique in a
// background accessor on their layer, brought back with every value they had.
#include "BackgroundFixture.h"

#include "Classes/Transactions/UndoBgCommands.h"

using fw::Point;
using fw::Size;

namespace {
// Each act() makes one undo step. Undo and redo replace the image objects, so the tests look
// images up again by unique and hold no pointer across a step.
struct BgUndo : BackgroundFixture {
    // One editor action under its own background accessor, then the end of its event.
    template <class Edit>
    void act(Edit edit)
    {
        {
            // The inner block ends the accessor before the event group is closed, so whatever the
            // accessor does on leaving still belongs to this step.
            AccessorBG a(static_cast<IBgContainer*>(doc.container.get()), AccessorReason::EditCommand, true);
            edit(a);
        }
        doc.undo->endEventGroup();
    }
    // Gives null when no stored image has this unique, which is the normal state after an undone
    // creation or a deletion.
    BgItem* byUnique(const QString& unique)
    {
        for (const fw::Value& v : storedItems())
            if (v.as<BgItem>()->unique() == unique)
                return v.as<BgItem>();
        return nullptr;
    }
    fw::Ref<fw::Array> arrayOf(const std::vector<BgItem*>& items)
    {
        auto a = fw::make<fw::Array>();
        for (BgItem* i : items)
            a->addObject(i);
        return a;
    }
};
}  // namespace

TEST_F(BgUndo, AddedImagesLeaveAndComeBackWithEverythingTheyHad)
{
    act([&](AccessorBG& a) {
        BgItem* one = BgItemFactory::addBgItem(desc("1", Point(10, 20), Size(300, 200), 15, 0.7f, 2, 0.2f).get(), true, a);
        BgItem* two = BgItemFactory::addBgItem(desc("2", Point(-5, 0), Size(60, 60)).get(), true, a);
        // A creation is recorded after the images exist, because the step describes them as they
        // were made. Deletions, turns and property changes are recorded before the edit.
        facade->prepareUndoCreateBgItems(*arrayOf({one, two}), currentLayer(), a);
    });
    const fw::Ref<fw::Array> before = LayerCPDescsOfContainer(doc.container.get());
    ASSERT_EQ(storedItems().count(), 2);
    doc.undo->undo();  // outside the editor: an accessor of its own on the recorded layer
    EXPECT_TRUE(storedItems().isEmpty());
    doc.undo->redo();
    ASSERT_EQ(storedItems().count(), 2);
    // The whole container is compared by its descriptions; the single values below make it easier
    // to see what was lost.
    EXPECT_TRUE(LayerCPDescsOfContainer(doc.container.get())->isEqual(before.get()));
    BgItem* one = byUnique("1");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->origin(), Point(10, 20));
    EXPECT_FLOAT_EQ(one->cropPercentsLeft(), 0.2f);
    EXPECT_EQ(one->filterMode(), 2);
}

TEST_F(BgUndo, ADeleteUndoneSelectsTheImagesAgainInTheEditor)
{
    addItems({desc("1", Point(0, 0), Size(100, 100)), desc("2", Point(200, 0), Size(100, 100))});
    act([&](AccessorBG& a) {
        const fw::Ref<fw::Array> items = arrayOf({byUnique("1"), byUnique("2")});
        // The cut has to be recorded while the images are still stored: the undo rebuilds them
        // from what is read here.
        facade->prepareUndoCutBgItems(*items, currentLayer(), a);
        BgItemFactory::deleteBgItems(*items, a);
    });
    EXPECT_TRUE(storedItems().isEmpty());
    fw::Ref<fw::Array> selected;
    {
        AccessorBG a(static_cast<IBgContainer*>(doc.container.get()), AccessorReason::EditCommand, true);
        // The undo runs while a background accessor is open, so the images brought back land in
        // that accessor's new selection.
        doc.undo->undo();
        // A copy is taken because the accessor, and its selection with it, ends with this block.
        selected = a.newSelection->copy();
    }
    EXPECT_EQ(storedItems().count(), 2);
    EXPECT_EQ(selected->count(), 2);
    doc.undo->redo();
    EXPECT_TRUE(storedItems().isEmpty());
}

TEST_F(BgUndo, MovesAndRotationsGoBackToWhereTheyBegan)
{
    addItems({desc("1", Point(0, 0), Size(100, 100)), desc("2", Point(50, 50), Size(60, 60)),
              desc("3", Point(-40, 10), Size(60, 60))});
    act([&](AccessorBG& a) {
        const fw::Ref<fw::Array> items = arrayOf({byUnique("1"), byUnique("2"), byUnique("3")});
        for (const fw::Value& v : *items)
            v.as<BgItem>()->translateAbout(Point(10, -5));
        // The move is recorded after it was made, from one image and the point where that image
        // began. Image 1 went from (0, 0) to (10, -5), and the same offset takes the others back:
        // image 2 from (60, 45) to (50, 50).
        facade->prepareUndoMoveBgItems(*items, currentLayer(), byUnique("1"), Point(0, 0), a);
    });
    act([&](AccessorBG& a) {
        // One record before the first turn covers both turns: undo goes back to 0, not 30, and
        // redo goes to the final 45.
        facade->prepareUndoRotateBgItem(byUnique("2"), currentLayer(), a);
        byUnique("2")->setRotation(30);
        byUnique("2")->setRotation(45);
    });
    doc.undo->undo();
    EXPECT_FLOAT_EQ(byUnique("2")->rotation(), 0);
    doc.undo->undo();
    EXPECT_EQ(byUnique("1")->origin(), Point(0, 0));
    EXPECT_EQ(byUnique("2")->origin(), Point(50, 50));
    EXPECT_EQ(byUnique("3")->origin(), Point(-40, 10));
    doc.undo->redo();
    // Redo applies the offset again: (-40 + 10, 10 - 5) = (-30, 5).
    EXPECT_EQ(byUnique("3")->origin(), Point(-30, 5));
    doc.undo->redo();
    EXPECT_FLOAT_EQ(byUnique("2")->rotation(), 45);
}

TEST_F(BgUndo, TheContainersDescriptionRebuildsItWhole)
{
    addItems({desc("1", Point(0, 0), Size(100, 100))});
    auto record = fw::make<BgContainerPropertiesDesc>();
    // The record reads the container now. The image added and the move made below come later and
    // must not reach it.
    record->initWithBgContainer(doc.container.get());
    ASSERT_EQ(record->layerCPDescs()->count(), 1);
    addItems({desc("2", Point(5, 5), Size(100, 100))});
    storedItem(0)->setOrigin(Point(99, 99));
    {
        AccessorDoc plain(&doc, AccessorReason::UndoRedo, true);
        // A plain document accessor is enough here, since the record rebuilds every layer and not
        // just the one being edited.
        record->rollbackProperty(plain);
    }
    // The rollback replaces, it does not merge: image 2 is gone and image 1 is back at (0, 0).
    ASSERT_EQ(storedItems().count(), 1);
    EXPECT_EQ(storedItem(0)->unique(), "1");
    EXPECT_EQ(storedItem(0)->origin(), Point(0, 0));
}

TEST_F(BgUndo, ARestoredImageGoesToItsOwnFloorUnderAnotherFloorsAccessor)
{
    // Mended: the layer a restore names is the one the image goes to, whatever layer the
    // background accessor in effect stages.
    Floor* ground = floorAt(0);
    Floor* upper = addFloor();
    building->selectFloor(ground);
    addItems({desc("1", Point(0, 0), Size(100, 100))});
    act([&](AccessorBG& a) {
        const fw::Ref<fw::Array> items = arrayOf({byUnique("1")});
        facade->prepareUndoDeleteBgItems(*items, currentLayer(), a);
        BgItemFactory::deleteBgItems(*items, a);
    });
    // The deletion was recorded on the ground floor. With the upper floor selected, the accessor
    // opened next works on the upper layer, so the two disagree when the undo runs.
    building->selectFloor(upper);
    {
        AccessorBG a(static_cast<IBgContainer*>(doc.container.get()), AccessorReason::EditCommand, true);
        doc.undo->undo();
    }
    EXPECT_EQ(doc.container->layerForUnique(ground->sourceFloorUnique())->storedBgItems()->count(), 1);
    EXPECT_TRUE(doc.container->layerForUnique(upper->sourceFloorUnique())->storedBgItems()->isEmpty());
}

TEST_F(BgUndo, AnImagesPropertyStepFindsItAgainOnItsLayer)
{
    addItems({desc("1", Point(0, 0), Size(100, 100), 0, 0.5f, 1)});
    act([&](AccessorBG& a) {
        BgItem* item = byUnique("1");
        // The old opacity of 0.5 is read into the step before the setter below overwrites it. The
        // item itself supplies the selection mode and the kind of accessor that the step will use.
        facade->prepareUndoChangeProperties(item->undoPropertiesDescsForKey("opacity", a.services.get()), true,
                                            "opacity", item->doGetDesiredUndoCmdSelectionMode(),
                                            item->doGetDesiredACClass(), a.services.get());
        item->setOpacity(0.9f);
    });
    // The layer is rebuilt meanwhile: the step finds the image by unique, not by object.
    CopyBgContainer(doc.container.get(), doc.container.get());
    // The rebuilt image is a new object that already carries 0.9, so the undo below has a real
    // change to take back.
    ASSERT_FLOAT_EQ(byUnique("1")->opacity(), 0.9f);
    doc.undo->undo();
    EXPECT_FLOAT_EQ(byUnique("1")->opacity(), 0.5f);
    doc.undo->redo();
    EXPECT_FLOAT_EQ(byUnique("1")->opacity(), 0.9f);
}
