// Library models pictured and measured outside the scene: thumbnails rendered once and read from
// the cache folder after, the cache folder's name, plan sketches and their fallback, flaps, the
// view vector and the tooltips.

#include "LibraryDocumentFixture.h"

#include "Classes/3D/Templates/ModelManager.h"
#include "Classes/3D/Templates/TemplateSeams.h"
#include "Classes/Base/Metrics.h"
#include "Classes/Materials/LibData.h"
#include "Classes/Materials/LibraryThumbnailCache.h"
#include "Classes/Materials/ModelIDMap.h"
#include "Classes/Materials/PathFactory.h"
#include "Classes/Materials/SideViewRenderer.h"
#include "Classes/Materials/TooltipCache.h"
#include "Classes/Model/FlapUtils.h"

#include "Platform/Core/RunLoop.h"

#include <QtCore/QFileInfo>

// Follows one thumbnail through its states: no file, rendered, read back, read by a second cache,
// invalidated. The pictures returned look alike whether rendered or read, so renderCount() is what
// tells the two apart.
TEST_F(LibraryDocument, AThumbnailIsRenderedOnceAndReadFromTheCacheFolderAfter)
{
    LibData* sofa = model("Models:Living/Sofa_3Seat.xml");
    ASSERT_NE(sofa, nullptr);
    LibraryThumbnailCache* cache = document->libraryThumbnailCache();
    ASSERT_NE(cache, nullptr);
    const QString file = cache->filePathForLibData(sofa);
    ASSERT_FALSE(file.isEmpty());
    // The folder is compared rather than the file, which does not exist yet, as the next check
    // shows.
    EXPECT_TRUE(fw::resolvedPathLiesInside(QFileInfo(file).path(), PathFactory::shared().rootThumbnailCachePath()));
    EXPECT_FALSE(QFileInfo::exists(file));

    fw::Ref<fw::Image> first = cache->thumbnailForLibData(sofa);
    ASSERT_TRUE(first);
    EXPECT_EQ(cache->renderCount(), 1);
    EXPECT_EQ(first->pixelsWide(), 192);
    // Integer arithmetic puts the bar at 921 opaque pixels, so an empty picture or one with a few
    // stray pixels fails.
    EXPECT_GT(opaquePixels(first.get()), 96 * 96 / 10) << "the sofa fills a good part of the picture";
    // Without this wait the existence check would race the background write, and the second
    // request could find no file to read.
    ASSERT_TRUE(CacheFacade::waitForWrites());
    ASSERT_TRUE(QFileInfo::exists(file)) << "written in the background";

    fw::Ref<fw::Image> second = cache->thumbnailForLibData(sofa);
    ASSERT_TRUE(second);
    EXPECT_EQ(cache->renderCount(), 1) << "read from the file, not rendered again";
    // Comparing the number of opaque pixels is enough to show that the transparent ground survived
    // being written and read back.
    EXPECT_EQ(opaquePixels(second.get()), opaquePixels(first.get()));

    // The document opened again: a new cache over the same folder renders nothing.
    auto reopened = fw::make<LibraryThumbnailCache>();
    // The second cache shares the document and its ID map but keeps a render count of its own, so
    // the zero below can only mean that its picture came from the folder.
    reopened->initWithDocument(document.get(), document->materials->modelIDMap(), fw::make<CacheFacade>().get());
    reopened->documentDidLoad(nullptr);
    EXPECT_TRUE(reopened->thumbnailForLibData(sofa));
    EXPECT_EQ(reopened->renderCount(), 0);

    // Forgotten, it is made again.
    cache->invalidateForLibData(sofa);
    // There is no wait before this check: the file has to be gone by the time
    // invalidateForLibData() returns. Were it still there, the next request would read the old
    // picture and the count would stay at 1.
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(cache->thumbnailForLibData(sofa));
    EXPECT_EQ(cache->renderCount(), 2);
}

// getThumbnail() takes its argument and gives its result through one dictionary: it reads the
// model under "input" and stores the picture under "output" in the same table. Without an input it
// adds no output and leaves a log line instead.
TEST_F(LibraryDocument, TheQueueTableFormCarriesInputAndOutput)
{
    LibraryThumbnailCache* cache = document->libraryThumbnailCache();
    auto table = fw::make<fw::Dictionary>();
    // The model goes in as a reference to the base object class, so the receiver has to find out
    // for itself that it holds library data.
    table->setObject(fw::Value(fw::Ref<fw::Object>(model("Models:Living/Armchair.xml"))), "input");
    cache->getThumbnail(table.get());
    EXPECT_TRUE(table->objectForKey("output").as<fw::Image>());

    auto empty = fw::make<fw::Dictionary>();
    cache->getThumbnail(empty.get());
    EXPECT_TRUE(empty->objectForKey("output").isNull());
    EXPECT_TRUE(log.contains("input == NULL"));
}

// The cache reference is text kept with the document and may hold parent steps or an absolute
// path. The folder name has to be 32 lowercase hex digits whatever it says, which makes it a
// single path part without dots or separators.
TEST_F(LibraryDocument, CacheFolderNamesComeFromTheProgramWhateverTheCacheReferenceSays)
{
    const QString root = PathFactory::shared().rootThumbnailCachePath();
    QStringList names;
    for (const char* ref : {"1734450000.123", "../../../home", "/etc", "a/b/../../..", "", "1734450000.124"}) {
        document->cacheRef = QString::fromUtf8(ref);
        const QString name = thumbnailCacheFolderName(document.get());
        // Names the reference in each failure below, since the checks themselves print only the
        // derived name.
        SCOPED_TRACE(ref);
        EXPECT_EQ(name.size(), 32);
        for (QChar c : name)
            EXPECT_TRUE(c.isDigit() || (c >= 'a' && c <= 'f')) << name.toStdString();
        // The first and the last reference differ in their final digit alone, so a name made from
        // just the leading digits would be caught here as a duplicate.
        EXPECT_FALSE(names.contains(name)) << "each reference its own folder";
        names << name;
        auto cache = fw::make<LibraryThumbnailCache>();
        // No cache facade is handed over, as this cache is asked only for its folder and never for
        // a picture.
        cache->initWithDocument(document.get(), document->materials->modelIDMap(), nullptr);
        cache->documentDidLoad(nullptr);
        // The path is resolved before it is compared, so parent steps left in it could not pass as
        // lying inside the root.
        EXPECT_TRUE(fw::resolvedPathLiesInside(cache->folderPath(), root));
        EXPECT_EQ(QFileInfo(cache->folderPath()).fileName(), "Library");
    }
}

TEST_F(LibraryDocument, SketchSizesFollowTheZoomWithTwelvePixelsAtLeast)
{
    // Each side is the item's side times the zoom, raised to 12 on its own. 60 x 40 at 0.15 gives
    // 9 x 6 and so 12 x 12; 200 x 90 at 0.5 gives 100 x 45 untouched; 80 x 10 at 1 keeps its 80
    // and raises only the 10, so the proportions are not kept for thin items. An item without a
    // size still gets a picture of 12 x 12.
    struct Case {
        double w, h;
        float zoom;
        int pw, ph;
    } cases[] = {{60, 40, 0.15f, 12, 12}, {200, 90, 0.5f, 100, 45}, {80, 10, 1, 80, 12}, {0, 0, 3, 12, 12}};
    for (const Case& c : cases) {
        SketchRequest r;
        r.itemWidth = c.w;
        r.itemHeight = c.h;
        r.zoomFactor = c.zoom;
        const auto size = SketchLoader::sketchPixelSize(r);
        EXPECT_EQ(size[0], c.pw) << c.w << " x " << c.h << " at " << c.zoom;
        EXPECT_EQ(size[1], c.ph) << c.w << " x " << c.h << " at " << c.zoom;
    }
}

// Three requests go through the same loader: a grey sketch, the same one tinted, and one whose
// model does not exist. All three return an image, so the checks have to look at the pixels and
// the log to tell them apart.
TEST_F(LibraryDocument, ASketchShowsTheModelFromAboveAndAMissingModelTheRedCross)
{
    LibData* table = model("Models:Dining/DiningTable.xml");
    ASSERT_NE(table, nullptr);
    SketchRequest grey = SketchRequest::forLibData(table, 0.5f, 1, 1, 1, true);
    fw::Ref<fw::Image> sketch = SketchLoader::loadSketch(grey);
    ASSERT_TRUE(sketch);
    const auto size = SketchLoader::sketchPixelSize(grey);
    EXPECT_EQ(sketch->size().width, sketch->pixelsWide()) << "fit to size: points are pixels";
    EXPECT_GT(opaquePixels(sketch.get()), 0);
    // The fallback is a valid image too; the missing log line is what shows that the model itself
    // was drawn.
    EXPECT_FALSE(log.contains("obj == NULL"));
    EXPECT_GE(size[0], 12);

    // Tinted: the selection colour shows where the grey one is grey.
    SketchRequest tinted = grey;
    // The request type is the only difference from the grey request, so any blue found below comes
    // from the tint and not from the model or its size.
    tinted.requestType = 2;
    fw::Ref<fw::Image> blue = SketchLoader::loadSketch(tinted);
    ASSERT_TRUE(blue);
    // The scan ends at the first pixel that is more than half opaque and clearly bluer than red.
    // In a grey pixel the channels are equal, so the margin of 0.15 keeps grey and slight rounding
    // from counting.
    bool bluish = false;
    for (int y = 0; y < blue->pixelsHigh() && !bluish; ++y)
        for (int x = 0; x < blue->pixelsWide() && !bluish; ++x) {
            const fw::Color c = blue->colorAtPixel(x, y);
            bluish = c.alpha > 0.5 && c.blue > c.red + 0.15;
        }
    EXPECT_TRUE(bluish);

    // With no model to measure, the size has to come from the request: 100 x 50 at zoom 0.5 makes
    // the 50 x 25 picture checked below.
    SketchRequest missing;
    missing.incompletePath = "Models:Nowhere/Nothing.xml";
    missing.itemWidth = 100;
    missing.itemHeight = 50;
    missing.zoomFactor = 0.5f;
    missing.document = document.get();
    fw::Ref<fw::Image> fallback = SketchLoader::loadSketch(missing);
    ASSERT_TRUE(fallback);
    EXPECT_TRUE(log.contains("obj == NULL"));
    EXPECT_EQ(fallback->size().width, 50);
    EXPECT_EQ(fallback->size().height, 25);
    // The diagonals of a 50 x 25 picture meet at 25, 12.5. This pixel is in the same column but
    // more than seven rows away, so the cross leaves it white. Moving the point towards the centre
    // would make it hit the red.
    const fw::Color inside = fallback->colorAtPixel(25, 5);
    EXPECT_GT(inside.red, 0.9);
    EXPECT_GT(inside.green, 0.9) << "white inside";
    // The first column belongs to the frame. White has full red as well, so the low green value is
    // what tells the frame from the inside.
    const fw::Color edge = fallback->colorAtPixel(0, 12);
    EXPECT_GT(edge.red, 0.5);
    EXPECT_LT(edge.green, 0.5) << "framed in red";
}

// The second flap sits inside a group, so the loader has to descend into the tree, and the result
// keeps the order of the file: the outer flap first, then the grouped one.
TEST_F(LibraryDocument, FlapsOfAModelInTreeOrder)
{
    QDir().mkpath(temp.path() + "/Lib/Doors");
    writeTestFile(temp.path() + "/Lib/Doors/TwoLeaves.xml", R"(<model>
  <attributes><attribute name="width" defaultvalue="160" min="60" max="300"/>
    <attribute name="depth" defaultvalue="20" min="1" max="100"/>
    <attribute name="height" defaultvalue="210" min="100" max="300"/></attributes>
  <data>
    <flap pos="0;0;0" size="width/2;height;depth" direction="1" maxangle="90"/>
    <group><flap pos="width/2;0;0" size="width/2;height;depth" direction="2" maxangle="75"/></group>
  </data>
</model>)");
    // Points the Models: prefix at the temporary folder, so the request below finds the file just
    // written. This has to happen before the flaps are loaded.
    models = temp.path() + "/Lib";
    FlapRequest request;
    request.incompletePath = "Models:Doors/TwoLeaves.xml";
    request.properties = fw::make<fw::Dictionary>();
    // 100 lies within the attribute's limits of 60 and 300 and differs from the default of 160.
    // Half of it is 50, where the default would give 80, so the size shows which width was used.
    request.properties->setObject(fw::Value(100.0), "width");
    request.document = document.get();
    const std::vector<FlapNodeProperties> flaps = FlapLoader::loadFlapProperties(request);
    ASSERT_EQ(flaps.size(), 2u);
    EXPECT_EQ(flaps[0].direction, 1);
    EXPECT_FLOAT_EQ(flaps[0].size.x, 50) << "the item's width, not the default";
    EXPECT_EQ(flaps[1].direction, 2);
    // Positions are worked out with the item's width as well: the second leaf begins at 100 / 2,
    // where the first one ends.
    EXPECT_FLOAT_EQ(flaps[1].pos.x, 50);
    EXPECT_FLOAT_EQ(flaps[1].maxAngle, 75);

    request.incompletePath = "Models:Doors/Missing.xml";
    // An empty list is also what a model without flaps gives, so only the log line tells a missing
    // model from one that does not open.
    EXPECT_TRUE(FlapLoader::loadFlapProperties(request).empty());
    EXPECT_TRUE(log.contains("+[FlapLoader loadFlapProperties:] - obj == NULL"));
}

TEST_F(LibraryDocument, TheShippedDoorsAndWindowsSwingIntoTheRoomTheyFace)
{
    // A swing by its hinge on the wall's face (local y 0 the back, the depth the front) and its
    // radius, the leaf's width; a sliding panel by its track. Frames: doors 6 wide (the sliding
    // door 4), windows 7; depth 24.
    struct Flap {
        // 1 and 3 hinge on the right, 2 and 4 on the left; 1 and 2 open behind the back face, 3
        // and 4 before the front one. Values above 100 are sliding panels. Flipping an item thus
        // adds 2 to the direction of a swing.
        int direction;
        double x, y, w, h;  // hinge x, face y, radius, 0 for a swing; the track for a slide
    };
    // Puts the radius where a slide has its track width. The height of 0 is never compared,
    // because the loop derives both sides of a swing's rectangle from the radius.
    auto swing = [](int direction, double hingeX, double faceY, double radius) {
        return Flap{direction, hingeX, faceY, radius, 0};
    };
    struct Case {
        const char* path;
        // Only the properties an item overrides are listed; the others keep the defaults of the
        // model's definition.
        std::vector<std::pair<const char*, double>> properties;
        std::vector<Flap> flaps;
    };
    // The numbers follow from the frames. A door 90 wide has hinges at 6 and 90 - 6 = 84 and a
    // leaf of 90 - 12 = 78; at width 100 the leaf is 88. The double door shares the opening: (150
    // - 12) / 2 = 69, and 94 at width 200. The window 120 wide gives (120 - 14) / 2 = 53, and 73
    // at 160. The sliding door's track is the width less two frames of 4: 92 for 100, 112 for 120.
    // A new default width in a definition changes these values too.
    const Case cases[] = {
        // Hinges on the left unless the item says right; the leaf opens into the room the opening
        // faces (flipped: the front).
        {"Doors2/Config/C_Door_Simple_1.xml", {}, {swing(2, 6, 0, 78)}},
        {"Doors2/Config/C_Door_Simple_1.xml", {{"flipped", 1}}, {swing(4, 6, 24, 78)}},
        {"Doors2/Config/C_Door_Simple_1.xml", {{"hinge", 1}}, {swing(1, 84, 0, 78)}},
        {"Doors2/Config/C_Door_Simple_1.xml", {{"hinge", 1}, {"flipped", 1}}, {swing(3, 84, 24, 78)}},
        {"Doors2/Config/C_Door_Simple_1.xml", {{"width", 100}, {"depth", 30}, {"flipped", 1}}, {swing(4, 6, 30, 88)}},
        {"Doors2/Config/C_Door_Glazed_1.xml", {{"hinge", 1}, {"flipped", 1}}, {swing(3, 84, 24, 78)}},
        {"Doors2/Config/C_Door_Double_1.xml", {}, {swing(2, 6, 0, 69), swing(1, 144, 0, 69)}},
        {"Doors2/Config/C_Door_Double_1.xml", {{"width", 200}, {"flipped", 1}}, {swing(4, 6, 24, 94), swing(3, 194, 24, 94)}},
        // The front panel closes the left half of the opening and slides to the right.
        {"Doors2/Config/C_Door_Sliding_1.xml", {}, {{102, 4, 19, 92, 3}}},
        {"Doors2/Config/C_Door_Sliding_1.xml", {{"width", 120}}, {{102, 4, 19, 112, 3}}},
        {"Windows2/Config/C_Window_Simple_1.xml", {}, {swing(2, 7, 0, 53), swing(1, 113, 0, 53)}},
        {"Windows2/Config/C_Window_Simple_1.xml", {{"width", 160}, {"flipped", 1}}, {swing(4, 7, 24, 73), swing(3, 153, 24, 73)}},
        {"Windows2/Config/C_Window_Tilt_1.xml", {{"flipped", 1}}, {swing(4, 7, 24, 66)}},
        {"Windows2/Config/C_Window_Sliding_1.xml", {}, {{101, 7, 12, 166, 6}}},
        {"Windows2/Config/C_Window_Fixed_1.xml", {}, {}},
    };
    for (const Case& c : cases) {
        FlapRequest request;
        request.incompletePath = QStringLiteral("Models:") + c.path;
        request.properties = fw::make<fw::Dictionary>();
        // Several cases share one path, so the trace carries the properties too, as in "hinge=1
        // flipped=1" after the path.
        QString traced = request.incompletePath;
        for (const auto& [key, value] : c.properties) {
            request.properties->setObject(fw::Value(value), key);
            traced += QStringLiteral(" %1=%2").arg(QLatin1String(key)).arg(value);
        }
        SCOPED_TRACE(traced.toStdString());
        request.document = document.get();
        const std::vector<FlapNodeProperties> flaps = FlapLoader::loadFlapProperties(request);
        // Has to stop the test, not just report: the loop below indexes the expected flaps by the
        // loaded count and would read past their end.
        ASSERT_EQ(flaps.size(), c.flaps.size());
        for (size_t i = 0; i < flaps.size(); ++i) {
            SCOPED_TRACE(i);
            const Flap& e = c.flaps[i];
            const fw::Rect r = FlapUtils::flapRect(flaps[i]);
            EXPECT_EQ(flaps[i].direction, e.direction);
            EXPECT_FLOAT_EQ(flaps[i].maxAngle, 90);
            // For a slide the rectangle is the track itself and is compared side by side; the
            // hinge arithmetic further down does not apply to it.
            if (e.direction > 100) {
                EXPECT_NEAR(r.origin.x, e.x, 1e-3);
                EXPECT_NEAR(r.origin.y, e.y, 1e-3);
                EXPECT_NEAR(r.size.width, e.w, 1e-3);
                EXPECT_NEAR(r.size.height, e.h, 1e-3);
                continue;
            }
            // The wedge's centre is the middle of the rectangle on its edge at the wall: directions 1
            // and 2 hang behind the back face, 3 and 4 before the front.
            const bool front = e.direction >= 3;
            // With the hinge at 6, the face at 0 and a radius of 78 the rectangle runs from -72 to
            // 84 across and from -78 to 0 in depth. Flipped, with the face at 24, it keeps its
            // width and runs from 24 to 102.
            EXPECT_NEAR(r.origin.x + r.size.width / 2, e.x, 1e-3) << "hinge";
            EXPECT_NEAR(front ? r.origin.y : r.origin.y + r.size.height, e.y, 1e-3) << "face";
            EXPECT_NEAR(r.size.height, e.w, 1e-3) << "radius";
            EXPECT_NEAR(r.size.width, 2 * e.w, 1e-3);
        }
    }
    // Checked once after the loop, so it covers the directions of all the cases together.
    EXPECT_FALSE(log.contains("unhandled case"));
}

TEST_F(LibraryDocument, ViewVectorFromTheDefinitionOrTheFallback)
{
    // The vector is the text's direction times 1.7 times the extent: 1;0.5;-1 at 100 gives 170,
    // 85, -170. The fallback direction works out as 1;1.2;1, hence 170, 204, 170. Text with two
    // parts instead of three takes the fallback and says so in the log. In the last row the extent
    // 0.25 becomes 0.5, and 0.5 x 1.7 is 0.85.
    struct Case {
        float extent;
        const char* text;
        std::array<float, 3> expected;
        bool logs;
    } cases[] = {
        {100, "", {170, 204, 170}, false},
        {100, "1;0.5;-1", {170, 85, -170}, false},
        {100, "0;1", {170, 204, 170}, true},
        {0.25f, "", {0.85f, 1.02f, 0.85f}, false},  // below 1 the extent becomes its square root
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so that a line logged by one case cannot satisfy or spoil
        // the next.
        fw::LogCapture lines;
        const auto v = MakeVectorForExtent(c.extent, QString::fromLatin1(c.text));
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(v[i], c.expected[i], 1e-3) << c.text << " " << i;
        EXPECT_EQ(lines.contains("invalid view vector (using fallback)"), c.logs) << c.text;
    }
}

TEST_F(LibraryDocument, StairHeightFollowsItsFloorSpan)
{
    // Renderers are compared by address: types 0 and 1 share one object, while 2 and 3 get others.
    // An unknown type returns null and logs, so callers have to be ready for null.
    SideViewRenderer_Default* stair = GetSideViewRenderer(2);
    SideViewRenderer_Default* plain = GetSideViewRenderer(1);
    ASSERT_NE(stair, plain);
    EXPECT_EQ(GetSideViewRenderer(0), plain);
    EXPECT_NE(GetSideViewRenderer(3), plain);
    EXPECT_EQ(GetSideViewRenderer(7), nullptr);
    EXPECT_TRUE(log.contains("GetSideViewRenderer - unhandled case : 7"));

    auto attribute = [](const char* name, float value) {
        TemplateAttribute t;
        t.name = name;
        t.defaultValue = value;
        return t;
    };
    TemplateInstanceAttributes a;
    a.Add(attribute("height", 300));
    EXPECT_FLOAT_EQ(stair->ModelHeight(a), 300) << "no floor span: its own height";
    a.Add(attribute("floorSpan", 1));
    // Once a floor span is present the stair no longer uses its own height of 300. One floor gives
    // 488 and two give 746, so the second floor adds 258.
    EXPECT_FLOAT_EQ(stair->ModelHeight(a), 488);
    // The same attributes through the plain renderer: the span means nothing to it and the stored
    // height stands.
    EXPECT_FLOAT_EQ(plain->ModelHeight(a), 300);
    // This set has no height attribute at all, so the result can rest on the span alone.
    TemplateInstanceAttributes two;
    two.Add(attribute("floorSpan", 2));
    EXPECT_FLOAT_EQ(stair->ModelHeight(two), 746);
}

// A tooltip comes from the file when the path has an entry there; otherwise the model is measured,
// for which the document is needed. A path with neither gives an empty text.
TEST_F(LibraryDocument, TooltipsFromTheFileOrMeasured)
{
    writeTestFile(temp.path() + "/Tooltips.xml", R"(<tooltips>
  <tooltip incompletePath="Models:Living/Sofa_3Seat.xml" isImported="0" width="210.5" height="85" depth="95" polyCount="312"/>
  <group><tooltip incompletePath="Models:Living/Armchair.xml" isImported="0" width="1" height="2" depth="3" polyCount="4">
    <tooltip incompletePath="Models:Living/Nested.xml" width="9" height="9" depth="9" polyCount="9" isImported="0"/>
  </tooltip></group>
  <tooltip incompletePath="Models:Living/NoSize.xml" isImported="0"/>
</tooltips>)");
    TooltipCache cache(temp.path() + "/Tooltips.xml");
    // The sofa, the armchair inside the group and the entry without a size. Groups are searched,
    // but the search does not go on inside a tooltip, so the nested one is left out.
    EXPECT_EQ(cache.count(), 3);
    EXPECT_EQ(cache.storedTooltip("Models:Living/Nested.xml"), nullptr) << "a tooltip inside a tooltip is not read";
    EXPECT_TRUE(log.contains("widthNode == NULL"));
    ASSERT_NE(cache.storedTooltip("Models:Living/NoSize.xml"), nullptr);
    // Missing size attributes do not drop the entry: it is kept with a width of 0 and the gap is
    // logged.
    EXPECT_EQ(cache.storedTooltip("Models:Living/NoSize.xml")->width(), 0);

    Metrics* m = Metrics::shared();
    // No document is passed, so this text can come only from the stored entry. Its parts are
    // separated by carriage returns: the name, the three sizes, the polygon count.
    const QStringList lines = cache.tooltipForIncompletePath("Models:Living/Sofa_3Seat.xml", nullptr).split('\r');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], LibData::localizedNameFromIncompletePath("Models:Living/Sofa_3Seat.xml", false));
    // The order is width, height, depth, each formatted by the shared metrics, so the check holds
    // whichever unit is set.
    EXPECT_EQ(lines[1], m->lineStringFromValue(210.5f) + " x " + m->lineStringFromValue(85) + " x " +
                            m->lineStringFromValue(95));
    EXPECT_TRUE(lines[2].startsWith("312 "));

    // Not in the file: measured from the model, its default width and depth.
    LibData* table = model("Models:Dining/DiningTable.xml");
    ASSERT_NE(table, nullptr);
    const QStringList measured = cache.tooltipForIncompletePath(table->incompletePath(), document.get()).split('\r');
    ASSERT_EQ(measured.size(), 3);
    const LibSize size = table->sizeInEditor();
    // The editor size is a plan size: its height is the model's depth and therefore stands last in
    // the line. The model's real height, in the middle, is not checked here.
    EXPECT_TRUE(measured[1].startsWith(m->lineStringFromValue(float(size.width)) + " x ")) << measured[1].toStdString();
    EXPECT_TRUE(measured[1].endsWith(" x " + m->lineStringFromValue(float(size.height)))) << measured[1].toStdString();
    EXPECT_GT(measured[2].section(' ', 0, 0).toInt(), 0) << "its polygons counted";
    EXPECT_EQ(cache.storedTooltip(table->incompletePath()), nullptr) << "measured again next time";

    // A document is given this time, so the empty text means that the library has no such model,
    // not that measuring was impossible.
    EXPECT_TRUE(cache.tooltipForIncompletePath("Models:Living/Unknown.xml", document.get()).isEmpty());
    EXPECT_TRUE(log.contains("libData == NULL"));
}

// The shipped file holds what measuring every model gives (DOMOVIA_WRITE_TOOLTIP_CACHE=1 writes it
// again after the library changed).
TEST_F(LibraryDocument, TheShippedTooltipsAreTheModelsMeasurements)
{
    // Borrowed pointers: the factory's list holds the models, so these are good only while the
    // document lives. Imported models are left out because they are not part of the shipped
    // library.
    std::vector<LibData*> list;
    for (const auto& d : document->libDataFactory()->libDataList())
        if (!d->representsImportedModel())
            list.push_back(d.get());
    // Guards the loop at the end, which would pass without comparing anything if the library had
    // failed to load.
    ASSERT_GE(list.size(), 40u);
    fw::Ref<fw::XMLDocument> measured = TooltipCache::xmldocForLibDataList(list);
    const QString shipped = PathFactory::shared().tooltipCachePath();
    // The file is written before the cache below reads it, so a run with the variable set compares
    // the measurements with what it has just written.
    if (qEnvironmentVariableIntValue("DOMOVIA_WRITE_TOOLTIP_CACHE") == 1) {
        ASSERT_TRUE(measured->writeToFile(shipped));
    }
    TooltipCache cache(shipped);
    // Together with the lookup of each measured path below, equal counts mean that the file holds
    // no entries for models that are gone.
    EXPECT_EQ(cache.count(), int(list.size()));
    for (const auto& element : measured->rootElement()->childElements()) {
        const Tooltip expected = Tooltip::fromXMLElement(*element);
        SCOPED_TRACE(expected.incompletePath().toStdString());
        const Tooltip* stored = cache.storedTooltip(expected.incompletePath());
        ASSERT_NE(stored, nullptr);
        EXPECT_FLOAT_EQ(stored->width(), expected.width());
        EXPECT_FLOAT_EQ(stored->height(), expected.height());
        EXPECT_FLOAT_EQ(stored->depth(), expected.depth());
        EXPECT_EQ(stored->polyCount(), expected.polyCount());
        // Comparing alone would accept a model that loads empty, since zero would then stand both
        // in the file and in the measurement.
        EXPECT_GT(expected.polyCount(), 0);
        EXPECT_GT(expected.width(), 0);
    }
}
