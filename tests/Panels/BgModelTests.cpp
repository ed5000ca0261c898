// The background model: one layer per floor, the images' properties and their side effects,
// descriptions, container copies, lookups and the archive.
#include "BackgroundFixture.h"

#include "Classes/Panels/Background/BgBundle.h"
#include "Classes/Panels/Background/BgItemRep.h"

#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Archive/KeyedUnarchiver.h"

using fw::Point;
using fw::Size;

using BgModel = BackgroundFixture;

TEST_F(BgModel, LayersFollowTheFloorsOfTheBuilding)
{
    // The fixture starts with one floor, so two more give three, and the floor deleted later has a
    // neighbour on either side.
    addFloor();
    addFloor();
    ASSERT_EQ(building->floors()->count(), 3);
    QStringList uniques;
    for (const fw::Value& v : *building->floors())
        uniques << v.as<Floor>()->sourceFloorUnique();
    // A container made for the building has one empty layer per floor, under the floor's unique.
    auto fresh = BgContainer::containerWithDocument(&doc);
    QStringList keys = fresh->layers()->allKeys();
    // Both lists are sorted, so the test does not depend on the order in which the dictionary
    // gives its keys.
    keys.sort();
    uniques.sort();
    EXPECT_EQ(keys, uniques);
    for (BgLayer* layer : fresh->sortedLayers()) {
        // A layer is stored under its own unique. If key and unique differed, layerForUnique would
        // find the wrong layer or none.
        EXPECT_EQ(fresh->layers()->objectForKey(layer->unique()).toObject(), layer);
        EXPECT_TRUE(layer->storedBgItems()->isEmpty());
    }
    // The document's container follows the building: deleting the middle floor takes its layer.
    Floor* middle = floorAt(1);
    // The unique is read before the deletion, because the floor must not be touched afterwards.
    const QString middleUnique = middle->sourceFloorUnique();
    building->selectFloor(middle);
    addItems({desc("1", Point(0, 0), Size(100, 100))});
    {
        // The accessor has its own block so that the edit is closed before the container is looked
        // at.
        AccessorDoc a(&doc, AccessorReason::EditCommand, true);
        building->deleteFloorAndDontSetupUndo(middle, a, false);
    }
    EXPECT_FALSE(doc.container->layers()->containsKey(middleUnique));
    EXPECT_EQ(doc.container->layers()->count(), 2);
    Floor* added = addFloor();
    // This has to be an assertion that stops the test, since the next line uses the layer found
    // under this key.
    ASSERT_TRUE(doc.container->layers()->containsKey(added->sourceFloorUnique()));
    EXPECT_TRUE(doc.container->layerForUnique(added->sourceFloorUnique())->storedBgItems()->isEmpty());
}

TEST_F(BgModel, TheCurrentLayerIsTheSelectedFloorsAndNoneIsLogged)
{
    Floor* second = addFloor();
    // Selecting a floor is all it takes: the current layer is found through the building's
    // selection, so the container needs no call of its own when the selection changes.
    building->selectFloor(floorAt(0));
    EXPECT_EQ(currentLayer()->unique(), floorAt(0)->sourceFloorUnique());
    building->selectFloor(second);
    EXPECT_EQ(currentLayer()->unique(), second->sourceFloorUnique());
    // The floor stays selected while its layer is taken away. The answer is then null with a log
    // entry, not some other floor's layer, so callers have to be ready for null.
    doc.container->removeLayer(second->sourceFloorUnique());
    fw::LogCapture log;
    EXPECT_EQ(doc.container->currentLayer(), nullptr);
    EXPECT_TRUE(log.contains("-[BgContainer currentLayer] - result == NULL"));
}

TEST_F(BgModel, WritesKeepTheirLimitsAndTheLastLookBecomesTheDefault)
{
    BgItem* item = addItems({desc("1", Point(10, 20), Size(300, 200))})[0];
    // Writing the width through its key path changes that side alone: 300 x 200 becomes 400 x 200.
    item->setValueForKeyPath(fw::Value(400.0f), "properties.width");
    EXPECT_EQ(item->size(), Size(400, 200));
    EXPECT_FLOAT_EQ(item->valueForKeyPath("properties.depth").toFloat(), 200);
    // Angles are brought back into one turn, so 370 is stored as 370 - 360 = 10.
    item->setValueForKeyPath(fw::Value(370.0f), "properties.rotation");
    EXPECT_FLOAT_EQ(item->rotation(), 10);
    // An edit of the look is also written to the user defaults, whether it comes through a key
    // path, as here, or through a setter, as with the filter mode below.
    item->setValueForKeyPath(fw::Value(0.3f), "properties.opacity");
    EXPECT_FLOAT_EQ(fw::UserDefaults::standardUserDefaults().floatForKey("bgItemOpacity"), 0.3f);
    item->setFilterMode(4);
    EXPECT_EQ(fw::UserDefaults::standardUserDefaults().integerForKey("bgItemFilterMode"), 4);
    EXPECT_EQ(item->filterMode(), 4);
    // The limits of the table stand beside their keys.
    EXPECT_FLOAT_EQ(item->properties()->objectForKey("maxwidth").toFloat(), 10000);
    EXPECT_FLOAT_EQ(item->properties()->objectForKey("minopacity").toFloat(), 0.1f);
    EXPECT_FLOAT_EQ(item->properties()->objectForKey("$proportionalMode").toFloat(), 3);
}

TEST_F(BgModel, ShapingWritesDropTheImageAndMovesKeepIt)
{
    BgItem* item = addItems({desc("1", Point(0, 0), Size(100, 100))})[0];
    // The rep holds the picture as prepared for drawing. A new position or name leaves that
    // picture valid; turn, size, opacity, filter and crop are part of it, so those writes must
    // drop the rep or the old look would go on being drawn.
    const struct {
        const char* keyPath;
        fw::Value value;
        bool keepsRep;
    } cases[] = {
        {"properties.origin", fw::Value(Point(50, 50)), true},
        {"properties.name", fw::Value(QString("renamed")), true},
        {"properties.rotation", fw::Value(30.0f), false},
        {"properties.size", fw::Value(Size(80, 60)), false},
        {"properties.opacity", fw::Value(0.7f), false},
        {"properties.filterMode", fw::Value(2.0f), false},
        {"properties.cropPercentsTop", fw::Value(0.1f), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyPath);
        // An earlier row may have dropped the rep, so each row draws again first. The clip
        // rectangle is wide enough to take in the item wherever the rows put it. Without the
        // assertion below, a rep that was never made would pass for one that was dropped.
        item->drawInClipRect(fw::Rect(-1000, -1000, 3000, 3000), nullptr, 1);  // makes the rep
        ASSERT_NE(item->rep(), nullptr);
        item->setValueForKeyPath(c.value, c.keyPath);
        EXPECT_EQ(item->rep() != nullptr, c.keepsRep);
    }
}

TEST_F(BgModel, RebuildingAContainerLeavesTheUsersDefaultsAlone)
{
    // Mended: pasted and rebuilt images write their looks through the setters, but that is no
    // choice of the user's; only an edit of the look becomes the default.
    fw::UserDefaults::standardUserDefaults().setFloat(0.9f, "bgItemOpacity");
    fw::UserDefaults::standardUserDefaults().setInteger(1, "bgItemFilterMode");
    addItems({desc("1", Point(0, 0), Size(100, 100), 0, 0.2f, 5)});
    // Source and destination are the same container, so the descriptions have to be taken before
    // the old layers are replaced, or there would be nothing left to rebuild from. The images are
    // fetched again below because copying makes new objects.
    CopyBgContainer(doc.container.get(), doc.container.get());
    EXPECT_FLOAT_EQ(fw::UserDefaults::standardUserDefaults().floatForKey("bgItemOpacity"), 0.9f);
    EXPECT_EQ(fw::UserDefaults::standardUserDefaults().integerForKey("bgItemFilterMode"), 1);
    EXPECT_FLOAT_EQ(storedItem(0)->opacity(), 0.2f);
    EXPECT_EQ(storedItem(0)->filterMode(), 5);
}

TEST_F(BgModel, LayerDescriptionsOrderTheirImagesByUniqueAsText)
{
    // Added as 2, 10, 9, the images are described as "10", "2", "9", since text is compared
    // character by character and "1" comes before "2". Sorting by number would give 2, 9, 10. The
    // order of adding does not show in the description.
    addItems({desc("2", Point(0, 0), Size(60, 60)), desc("10", Point(1, 0), Size(60, 60)),
              desc("9", Point(2, 0), Size(60, 60))});
    const fw::Ref<BgLayerCPDesc> d = currentLayer()->cpdesc();
    QStringList order;
    for (const fw::Value& v : *d->itemCPDescs())
        order << v.as<BgItemCPDesc>()->unique();
    EXPECT_EQ(order, (QStringList{"10", "2", "9"}));
}

TEST_F(BgModel, DescriptionsCompareEveryValue)
{
    BgItem* item = addItems({desc("3", Point(5, 6), Size(70, 80), 12, 0.5f, 2, 0.1f)})[0];
    // Two descriptions made separately from an unchanged image are equal, so the comparison goes
    // by value and not by object.
    EXPECT_TRUE(item->bgItemCPDesc()->isEqualToBgItemCPDesc(item->bgItemCPDesc().get()));
    const fw::Ref<BgItemCPDesc> before = item->bgItemCPDesc();
    // A change of 0.0001 already counts as a difference. The earlier description keeps its 0.5, as
    // it is a snapshot and does not follow the image.
    item->setOpacity(0.5001f);
    EXPECT_FALSE(before->isEqualToBgItemCPDesc(item->bgItemCPDesc().get()));
    // The dictionary form gives the same description back, also through its text form.
    auto back = fw::make<BgItemCPDesc>();
    back->initWithEncodeDictionary(*before->makeEncodeDictionary());
    EXPECT_TRUE(back->isEqualToBgItemCPDesc(before.get()));
    // The count guards the stored form: a value added to or dropped from the dictionary changes
    // it, and then reading it back needs a look as well.
    EXPECT_EQ(before->makeEncodeDictionary()->count(), 13);
}

TEST_F(BgModel, CopyingReplacesTheDestinationsLayersAndMakesNewObjects)
{
    Floor* second = addFloor();
    addItems({desc("1", Point(0, 0), Size(100, 100))});
    auto destination = BgContainer::containerWithDocument(&doc);
    // The new container already has a layer for each of the two floors. This third one matches
    // neither, and copying has to remove it, not merge around it.
    destination->makeLayerWithFloorUnique("999");
    ASSERT_EQ(destination->layers()->count(), 3);
    // Two layers copied into a container of three leave exactly the two.
    CopyBgContainer(doc.container.get(), destination.get());
    QStringList keys = destination->layers()->allKeys();
    keys.sort();
    QStringList expected = {floorAt(0)->sourceFloorUnique(), second->sourceFloorUnique()};
    expected.sort();
    EXPECT_EQ(keys, expected);
    BgLayer* copied = destination->layerForUnique(floorAt(0)->sourceFloorUnique());
    ASSERT_EQ(copied->storedBgItems()->count(), 1);
    BgItem* copy = copied->storedBgItems()->objectAtIndex(0).as<BgItem>();
    // The copy is a separate object with equal values, so later edits of one do not reach the
    // other. Its back pointer must name the destination's layer; one left on the source would tie
    // the copy to the wrong container.
    EXPECT_NE(copy, storedItem(0));
    EXPECT_TRUE(copy->bgItemCPDesc()->isEqualToBgItemCPDesc(storedItem(0)->bgItemCPDesc().get()));
    EXPECT_EQ(copy->bgLayer(), copied);
}

TEST_F(BgModel, PastingWithoutIdenticalIdsGivesANewUniqueAndTheSamePath)
{
    // The document's counter stands at 4, the unique already taken, so the next one handed out is
    // 5.
    doc.bgItemUnique = 4;
    BgItem* source = addItems({desc("4", Point(0, 0), Size(100, 100))})[0];
    AccessorBG a(static_cast<IBgContainer*>(doc.container.get()), AccessorReason::EditCommand, true);
    BgItem* pasted = doc.container->pasteItemFromCPDesc(source->bgItemCPDesc().get(), nullptr, false, a);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->unique(), "5");
    // Both images name the same picture file, so pasting needs no second copy of it, and the file
    // has to stay as long as either image uses it.
    EXPECT_EQ(pasted->incompletePath(), source->incompletePath());
    // The paste also puts the new image into the accessor's new selection, so the caller need not
    // add it.
    ASSERT_EQ(a.newSelection->count(), 1);
    EXPECT_EQ(a.newSelection->objectAtIndex(0).toObject(), pasted);
}

TEST_F(BgModel, LookupsSkipAndLogUniquesNoImageHas)
{
    addItems({desc("1", Point(0, 0), Size(100, 100)), desc("2", Point(200, 0), Size(100, 100), 45)});
    AccessorBG a(static_cast<IBgContainer*>(doc.container.get()), AccessorReason::EditCommand, true);
    fw::LogCapture log;
    // The result keeps the order asked for, not that of the layer, but a unique without an image
    // leaves no gap: asking for 2, 7, 1 gives 2, 1. Positions in the result therefore cannot be
    // matched to positions in the request.
    const fw::Ref<fw::Array> found = BgItemsForUniques(*fw::Array::create({fw::Value("2"), fw::Value("7"), fw::Value("1")}), a);
    ASSERT_EQ(found->count(), 2);
    EXPECT_EQ(found->objectAtIndex(0).as<BgItem>()->unique(), "2");
    EXPECT_EQ(found->objectAtIndex(1).as<BgItem>()->unique(), "1");
    EXPECT_EQ(log.count("BgItemsForUniques - item == NULL"), 1);
    EXPECT_EQ(BgItemForUnique("8", a), nullptr);
    EXPECT_TRUE(log.contains("BgItemForUnique - result == NULL ( 8 )"));
    // The hit test follows the rotation: the turned square's corner region is empty.
    EXPECT_EQ(BgItemsAtPoint(a, Point(250, 50))->count(), 1);
    // The second square spans x 200 to 300 with its centre at (250, 50). Turned by 45 degrees it
    // is a diamond reaching about 70.7 from the centre along each axis. The point (202, 2) is 48 +
    // 48 = 96 away, measured along the axes, and so lies outside, though it is inside the unturned
    // square.
    EXPECT_EQ(BgItemsAtPoint(a, Point(202, 2))->count(), 0);
    EXPECT_EQ(BgItemsAtPoint(a, Point(2, 2))->count(), 1);
    // An accessor that is not a background one yields an empty array and a log entry, never null,
    // so callers can loop over the result unchecked.
    AccessorDoc plain(&doc, AccessorReason::AdHocRead, false);
    EXPECT_TRUE(srimGetBGItems(plain)->isEmpty());
    EXPECT_TRUE(log.contains("invalid accessor type (using fallback)"));
}

TEST_F(BgModel, AnArchivedContainerComesBackWithItsImages)
{
    addFloor();
    // The first image has its own value for position, turn, opacity, filter, crop and path, so a
    // field lost in the archive would show in the comparison of descriptions.
    addItems({desc("1", Point(10, 20), Size(300, 200), 30, 0.4f, 3, 0.25f, "BgLayers:1/7/image"),
              desc("2", Point(-5, 0), Size(50, 60))});
    const QByteArray data = fw::KeyedArchiver::archivedDataWithRootObject(fw::Value(doc.container.get()));
    QString error;
    const fw::Ref<fw::Object> decoded = fw::KeyedUnarchiver::unarchivedObjectOfClass(BgContainer::staticClass(), data, &error);
    auto* back = dynamic_cast<BgContainer*>(decoded.get());
    ASSERT_NE(back, nullptr) << error.toStdString();
    // The document is handed over once decoding is done, and the call has to pass it down to the
    // images, as the check of bgDocument below confirms.
    back->afterDecodingSetDocument(&doc);
    ASSERT_EQ(back->layers()->count(), 2);
    const fw::Ref<fw::Array> before = LayerCPDescsOfContainer(doc.container.get());
    const fw::Ref<fw::Array> after = LayerCPDescsOfContainer(back);
    EXPECT_TRUE(before->isEqual(after.get()));
    BgLayer* layer = back->layerForUnique(floorAt(0)->sourceFloorUnique());
    ASSERT_EQ(layer->storedBgItems()->count(), 2);
    auto* item = layer->storedBgItems()->objectAtIndex(0).as<BgItem>();
    EXPECT_EQ(item->bgLayer(), layer);
    EXPECT_EQ(item->bgDocument(), &doc);
    EXPECT_EQ(item->incompletePath(), "BgLayers:1/7/image");
    EXPECT_FLOAT_EQ(item->cropPercentsLeft(), 0.25f);
    EXPECT_EQ(layer->storedBgStubItems(), nullptr);  // hint items are never archived
}

TEST_F(BgModel, ADecodedImageNamesOnlyItsPackagesFiles)
{
    // Safe form: an archive cannot make the program read a file outside the document's package.
    const QString paths[] = {"BgLayers:1/../../../etc/image", "Untranslated:/etc/passwd", "BgLayers:1/2/other",
                             "Models:x/image"};
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        addItems({desc("1", Point(0, 0), Size(100, 100), 0, 0.5f, 0, 0, path)});
        const QByteArray data = fw::KeyedArchiver::archivedDataWithRootObject(fw::Value(doc.container.get()));
        fw::LogCapture log;
        const fw::Ref<fw::Object> decoded = fw::KeyedUnarchiver::unarchivedObjectOfClass(BgContainer::staticClass(), data);
        auto* back = dynamic_cast<BgContainer*>(decoded.get());
        ASSERT_NE(back, nullptr);
        // The last object is the image added in this round. No document has been set on the
        // decoded container yet, so the path is already refused while decoding.
        auto* item = back->layerForUnique(floorAt(0)->sourceFloorUnique())->storedBgItems()->lastObject().as<BgItem>();
        ASSERT_NE(item, nullptr);
        // Only the path is dropped; the image itself survives with an empty one. The lookup by
        // path refuses the same text on its own, so it does not rely on the decoder having checked
        // it.
        EXPECT_TRUE(item->incompletePath().isEmpty());
        EXPECT_TRUE(log.contains("image path refused"));
        EXPECT_TRUE(BgBundle::completeImagePath(path, &doc).isEmpty());
    }
}
