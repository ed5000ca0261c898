// The plan's texture fills: tile scales, tints, invalidation, and a brick wall drawn into a PNG.

#include "MaterialsFixture.h"

#include "Classes/Materials/PatternCache.h"

#include "../Walls/WallFixture.h"

#include "Platform/Graphics/GraphicsContext.h"

using PatternCacheTest = MaterialsFixture;

// Checks how plan fills are made at three depths: an entry built straight from a material, a fill
// through the document's cache, and whole walls tiled into an image. The first two tests use the
// fixture's table and document, while the wall test makes its own document in a temporary folder
// and redirects the static model and texture folders for its duration. Drawing happens between
// lockFocus and unlockFocus, and pixels are read after that.
TEST_F(PatternCacheTest, TileScaleGivesTheTextureItsPlanSize)
{
    // Expected scales follow the material's scale: the brick's 1.5625 at 1 halves to 0.78125 at
    // 0.5. Scale 0 breaks the proportion and expects 0.01, so the tile keeps a size. The parquet
    // differs per axis: 200 / 256 = 0.78125 across and 200 / 128 = 1.5625 down.
    struct Case {
        const char* texture;
        float scale;
        double scaleX, scaleY;
    } cases[] = {
        {"Textures:Woods/Parquet1.png", 1, 200.0 / 256, 200.0 / 128},
        {"Textures:Bricks/Brick1.png", 1, 1.5625, 1.5625},
        {"Textures:Bricks/Brick1.png", 0.5f, 0.78125, 0.78125},
        {"Textures:Bricks/Brick1.png", 0, 0.01, 0.01},
    };
    for (const Case& c : cases) {
        MConfig* config = addConfig("m", c.texture);
        config->setValueForKeyPath(fw::Value(c.scale), "properties.scale");
        auto entry = fw::make<PatternEntry>();
        ASSERT_TRUE(entry->initWithConfig(config)) << c.texture;
        EXPECT_FLOAT_EQ(float(entry->scaleX()), float(c.scaleX)) << c.texture << " " << c.scale;
        EXPECT_FLOAT_EQ(float(entry->scaleY()), float(c.scaleY)) << c.texture << " " << c.scale;
        EXPECT_EQ(config->useCount3D(), 0) << "the 3D use for the image ends with it";
    }
    // Looked at once after the loop, so a prototype left behind by any of the four cases fails
    // here.
    EXPECT_TRUE(cache()->prototypes().empty());
}

TEST_F(PatternCacheTest, UntexturedColourFillsAndChangesDropTheTile)
{
    auto c = fw::make<MConfig>();
    c->initWithConfigID(QString(), QString(), "Red", false, kNoMConfigIncompletePath, 0.9f, 0.1f, 0.1f, true, 1, 0,
                        fw::Point(), 0, 0, 1, 0, {"Walls"}, 0, document.get());
    // From here on the test works with the pointer the table returns and asks it for its ID.
    MConfig* red = table()->addConfig(c);
    PatternCache* patterns = document->patternCache();
    fw::Ref<fw::Image> canvas = fw::Image::imageWithPixelSize(40, 40, fw::Size(40, 40));
    fw::Ref<fw::BezierPath> square = fw::BezierPath::bezierPathWithRect(fw::Rect(0, 0, 40, 40));
    // The square covers the whole canvas, so the middle pixel is painted wherever the tile starts.
    // Nothing clears the canvas between calls, so a second fill has to paint over the first.
    auto fill = [&] {
        canvas->lockFocus();
        patterns->tilePath(square.get(), 30, red->configID(), PatternView{}, {});
        canvas->unlockFocus();
    };
    fill();
    fw::Color px = canvas->colorAtPixel(20, 20);
    EXPECT_NEAR(px.red, 0.9, 0.02);
    EXPECT_NEAR(px.green, 0.1, 0.02);
    ASSERT_TRUE(patterns->entryForConfigID(red->configID()));
    red->setValueForKeyPath(MConfig::archivedColor(0.1f, 0.1f, 0.9f), "properties.color");
    // This lookup must come before the next fill, which makes a new entry under the same ID and
    // would hide whether the old one was dropped.
    EXPECT_FALSE(patterns->entryForConfigID(red->configID()));
    fill();
    px = canvas->colorAtPixel(20, 20);
    EXPECT_NEAR(px.blue, 0.9, 0.02);
    // Unknown ids fill nothing.
    patterns->tilePath(square.get(), 0, "", PatternView{}, {});
    // The one entry is the red material's, made again by the second fill; the empty ID has added
    // none.
    EXPECT_EQ(patterns->entryCount(), 1);
}

// A brick wall at 30 degrees between two walls of plaster, drawn as the plan draws it, into a PNG.
struct PatternWallTest : WallFixture {};

TEST_F(PatternWallTest, BrickWallIsTiledAlignedWithTheView)
{
    // Declared before the document, so it is destroyed after it and the folder outlasts the
    // document that has its path there.
    QTemporaryDir temp;
    FilePathFolders::setModelPath([] { return fw::Bundle::mainBundle().resourcePath() + "/Models"; });
    FilePathFolders::setTexturePath([] { return fw::Bundle::mainBundle().resourcePath() + "/Models/Textures"; });
    auto doc = fw::make<TestMaterialDocument>(temp.path() + "/Plan.domovia");
    doc->materialConfig()->initiallySyncWithFile();
    MConfig* brick = doc->materialConfig()->configForRef("-130");
    // The colour checks at the end hold only for this texture, so a changed library stops the test
    // here.
    ASSERT_EQ(brick->incompletePath(), "Textures:Bricks/Brick1.png");
    building->properties()->setObject(brick->configID(), "mconfig_id_brickTexture");
    building->properties()->setObject(doc->materialConfig()->configIDForRef("-140"), "mconfig_id_brickstubTexture");

    // The nodes lie at (0, 0), about (346.4, 200) and (346.4, 400): the outer wall rises at 30
    // degrees and the inner one runs straight up from its end.
    Node* a = node(0, 0);
    Node* b = node(400 * std::cos(M_PI / 6), 400 * std::sin(M_PI / 6));
    Node* c = node(400 * std::cos(M_PI / 6), 400 * std::sin(M_PI / 6) + 200);
    Wall* outer = wall(a, b, 36);
    Wall* inner = wall(b, c, 24);
    commit();
    ASSERT_TRUE(outer->intersectionPath());
    EXPECT_EQ(outer->topConfigID(), brick->configID());

    // The plan at zoom 1.25, 40 points in from the lower left corner.
    const double zoom = 1.25;
    const int width = 560, height = 600;
    fw::Ref<fw::Image> canvas = fw::Image::imageWithPixelSize(width, height, fw::Size(width, height));
    canvas->lockFocus();
    fw::GraphicsContext* ctx = fw::GraphicsContext::currentContext();
    ctx->setFillColor(fw::Color::whiteColor());
    ctx->fillRect(fw::Rect(0, 0, width, height));
    // Translate comes first, so a plan point p lands at 40 + p * 1.25. The other way round the
    // margin would be scaled too, to 50. The sampling below repeats this sum by hand.
    ctx->translateCTM(40, 40);
    ctx->scaleCTM(zoom, zoom);
    PatternView view{float(zoom), fw::Rect(0, 0, width, height), fw::Point(0, 0)};
    doc->patternCache()->tileWall(outer, 1, view, {});
    doc->patternCache()->tileWall(inner, 1, view, {});
    doc->patternCache()->tileNode(b, 1, view, {});
    ctx->setStrokeColor(fw::Color::blackColor());
    ctx->strokePath(*outer->intersectionPath());
    ctx->strokePath(*inner->intersectionPath());
    canvas->unlockFocus();
    // Written to the system's temporary folder and not to temp, so the picture is still there to
    // look at when a check fails.
    const QString out = QDir::tempPath() + "/domovia-pattern-brick-wall.png";
    ASSERT_TRUE(canvas->writeToFile(out, canvas->PNGRepresentation()));

    // Inside the outer wall the pixels are brick red; the tile is not rotated with the wall, so
    // mortar lines (light) run along the view's rows.
    const fw::Rect box = outer->intersectionPath()->bounds();
    const fw::Point centre(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
    // Plan y grows upwards while pixel rows count from the top, hence the subtraction: plan y 100
    // gives 600 - (40 + 125) = row 435.
    const int px = int(40 + centre.x * zoom), py = height - int(40 + centre.y * zoom);
    int red = 0, mortarRows = 0;
    // Samples 13 columns by 49 rows, 637 pixels. A joint that followed the wall would climb about
    // 7 pixels over the 13 columns, so a thin one could not fill a row.
    for (int dy = -24; dy <= 24; ++dy) {
        int lightInRow = 0;
        for (int dx = -6; dx <= 6; ++dx) {
            const fw::Color p = canvas->colorAtPixel(px + dx, py + dy);
            // White ground has no red surplus and a blue of 1, so it counts neither as brick nor
            // as mortar.
            if (p.red > p.green + 0.2)
                ++red;
            else if (p.red > 0.65 && p.green > 0.65 && p.blue < 0.95)
                ++lightInRow;
        }
        // A whole row of mortar: the bed joints run along the view's rows, not along the wall.
        if (lightInRow == 13)
            ++mortarRows;
    }
    EXPECT_GT(red, 300) << out.toStdString();
    EXPECT_GE(mortarRows, 2) << "a bed joint is a few pixels high";
    EXPECT_EQ(doc->materialConfig()->useCount3DSum(), 0);
    // The folder functions are static and would otherwise stay in force for tests that run later
    // in the same process.
    FilePathFolders::reset();
}
