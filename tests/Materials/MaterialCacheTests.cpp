// The texture cache: prototypes shared by file, textures made once and deleted with the last use,
// delayed-release brackets, the package move, and the power-of-two images.

#include "MaterialsFixture.h"

#include "Classes/Materials/MaterialPaths.h"

using MaterialCacheTest = MaterialsFixture;

// Two configurations naming the same file share one prototype whose counter is the number of 3D
// uses, here 2. The texture goes only when that counter reaches zero.
TEST_F(MaterialCacheTest, PrototypeLoadsOnceAndIsReleasedAfterTheDelay)
{
    MConfig* a = addConfig("A", "Textures:Bricks/Brick1.png");
    MConfig* b = addConfig("B", "Textures:Bricks/Brick1.png");
    a->retainIn3DUse();
    b->retainIn3DUse();
    ASSERT_EQ(cache()->prototypes().size(), 1u);
    EXPECT_EQ(cache()->prototypes()[0].counter, 2);
    // The first request makes the texture. The other material and the direct lookup by path must
    // answer the same id, which leaves a single entry in gl.made.
    const unsigned id = a->material()->textureIDForDrawing(cache());
    EXPECT_EQ(b->material()->textureIDForDrawing(cache()), id);
    EXPECT_EQ(cache()->textureIdForIncompletePath("Textures:Bricks/Brick1.png", false), id);
    ASSERT_EQ(gl.made.size(), 1u) << "one texture per file and form";
    EXPECT_EQ(gl.made[0].width, 128);

    // Inside a bracket the releases wait; a retain of the same file meanwhile keeps the texture.
    cache()->beginDelayRelease();
    // Both uses end, yet the prototype must stay, because inside the bracket the releases are only
    // queued as two delayed calls.
    a->releaseIn3DUse();
    b->releaseIn3DUse();
    EXPECT_EQ(cache()->prototypes().size(), 1u);
    EXPECT_EQ(cache()->delayedPathCalls().size(), 2);
    // Two uses, plus this retain, minus the two queued releases leave a counter of 1 at the end of
    // the bracket, so the texture is never without a user when the queue is worked off.
    b->retainIn3DUse();
    EXPECT_EQ(b->material()->textureIDForDrawing(cache()), id);
    cache()->endDelayRelease();
    ASSERT_EQ(cache()->prototypes().size(), 1u);
    EXPECT_EQ(cache()->prototypes()[0].counter, 1);
    EXPECT_TRUE(gl.deleted.empty());
    EXPECT_EQ(gl.made.size(), 1u) << "neither deleted nor loaded again";

    // With no bracket open the last release acts at once: the prototype is dropped and its texture
    // deleted, under a label that names the form and the incomplete path.
    b->releaseIn3DUse();
    EXPECT_TRUE(cache()->prototypes().empty());
    ASSERT_EQ(gl.deleted.size(), 1u);
    EXPECT_EQ(gl.deleted[0].id, id);
    EXPECT_TRUE(gl.deleted[0].label.contains("colored Textures:Bricks/Brick1.png"));
}

// The release waits for the depth to return to 0. The inner end only takes it from 2 to 1, so the
// prototype is still there in between.
TEST_F(MaterialCacheTest, NestedBracketsWaitForTheOuterOne)
{
    cache()->mcRetainIncompletePath("Textures:Woods/Oak1.png");
    cache()->beginDelayRelease();
    cache()->beginDelayRelease();
    cache()->mcReleaseIncompletePath("Textures:Woods/Oak1.png");
    cache()->endDelayRelease();
    EXPECT_EQ(cache()->prototypes().size(), 1u);
    cache()->endDelayRelease();
    EXPECT_TRUE(cache()->prototypes().empty());
    EXPECT_EQ(cache()->delayCounter(), 0);
}

TEST_F(MaterialCacheTest, BothFormsAndTheNoTexturePath)
{
    // One retain covers both forms of the file. Each form becomes a texture of its own on first
    // request, and the single release at the end of the test deletes both.
    cache()->mcRetainIncompletePath("Textures:Woods/Oak1.png");
    const unsigned colored = cache()->textureIdForIncompletePath("Textures:Woods/Oak1.png", false);
    const unsigned gray = cache()->textureIdForIncompletePath("Textures:Woods/Oak1.png", true);
    EXPECT_NE(colored, gray);
    ASSERT_EQ(gl.made.size(), 2u);
    EXPECT_TRUE(gl.made[1].grayScale);
    // Emptied so that the check below judges only the no-texture path, which must answer without a
    // log line; a real path that was never retained is logged instead.
    log.clear();
    EXPECT_EQ(cache()->textureIdForIncompletePath(kNoMConfigIncompletePath, false), kNoTexture);
    EXPECT_FALSE(cache()->loadImageForIncompletePath(kNoMConfigIncompletePath));
    EXPECT_TRUE(log.lines().isEmpty());
    // Asked for without a retain: logged, none.
    EXPECT_EQ(cache()->textureIdForIncompletePath("Textures:Stone/Slate1.png", false), kNoTexture);
    EXPECT_TRUE(log.contains("retain... has to be called before"));
    // Releasing a path nobody retained is logged and must not disturb the Oak1 prototype, whose
    // two textures are still there to be deleted by the next release.
    cache()->mcReleaseIncompletePath("Textures:Stone/Slate1.png");
    EXPECT_TRUE(log.contains("released key doesn't exist!"));
    cache()->mcReleaseIncompletePath("Textures:Woods/Oak1.png");
    EXPECT_EQ(gl.deleted.size(), 2u);
}

TEST_F(MaterialCacheTest, PackageMoveRekeysItsPrototypes)
{
    writeFile(bundle + "/Contents/ImportTextures/mine.png", readFile(library + "/Textures/Woods/Oak1.png"));
    cache()->mcRetainIncompletePath("DocImportTextures:mine.png");
    cache()->mcRetainIncompletePath("Textures:Woods/Oak1.png");
    const QString moved = temp.path() + "/Saved.domovia";
    // The steps follow each other as in a real move: the folder is renamed on disk, the document
    // learns its new path, and then the cache is told both paths so it can rewrite the complete
    // paths below the old one.
    ASSERT_TRUE(QDir().rename(bundle, moved));
    document->setBundlePath(moved);
    document->materials->bundlePathDidChange(bundle, moved);
    EXPECT_NE(cache()->textureIdForIncompletePath("DocImportTextures:mine.png", false), kNoTexture);
    for (const MaterialCache::Entry& e : cache()->prototypes()) {
        if (e.incompletePath.startsWith("DocImportTextures:"))
            EXPECT_EQ(e.completePath, moved + "/Contents/ImportTextures/mine.png");
        else
            EXPECT_TRUE(e.completePath.startsWith(library)) << "library textures keep their key";
    }
    // The incomplete path stays the same through the move, so a use retained before it can still
    // be released after it.
    cache()->mcReleaseIncompletePath("DocImportTextures:mine.png");
    EXPECT_EQ(cache()->prototypes().size(), 1u);
    cache()->mcReleaseIncompletePath("Textures:Woods/Oak1.png");
}

// A side is rounded up to the next power of two and capped at 512: 129 gives 256, 300 gives 512,
// and both 513 and 2000 stay at 512.
TEST(Pow2Images, SidesAreCappedPowersOfTwo)
{
    const std::pair<int, int> sides[] = {{1, 1}, {2, 2}, {3, 4}, {128, 128}, {129, 256}, {300, 512}, {512, 512},
                                         {513, 512}, {2000, 512}};
    for (auto [n, p] : sides)
        EXPECT_EQ(Pow2::sideFor(n), p) << n;
}

TEST(Pow2Images, StretchedAndExpandedImages)
{
    // This test runs without the fixture, so it captures the log itself; the message for the
    // missing file is checked near the end.
    fw::LogCapture quiet;
    QTemporaryDir dir;
    const QString path = dir.path() + "/wide.png";
    fw::Ref<fw::Image> wide = fw::Image::imageWithPixelSize(600, 200, fw::Size(600, 200));
    // Red fills columns 0 to 299 and blue the rest, so a sampled colour shows where a source
    // column ended up.
    for (int x = 0; x < 600; ++x)
        for (int y = 0; y < 200; ++y)
            wide->setColorAtPixel(fw::Color::calibratedRGB(x < 300 ? 1 : 0, 0, x < 300 ? 0 : 1, 1), x, y);
    ASSERT_TRUE(wide->writeToFile(path, wide->PNGRepresentation()));

    // The 600 by 200 source becomes 512 by 256. The colour border moves from column 300 to 300 *
    // 512 / 600 = 256, so column 200 is red and column 400 blue.
    fw::Ref<fw::Image> stretched = imagePow2StretchedForPath(path);
    ASSERT_TRUE(stretched);
    EXPECT_EQ(stretched->pixelsWide(), 512);
    EXPECT_EQ(stretched->pixelsHigh(), 256);
    EXPECT_GT(stretched->colorAtPixel(200, 128).red, 0.9) << "the left half stays left";
    EXPECT_GT(stretched->colorAtPixel(400, 128).blue, 0.9);

    // Expanded: drawn at its own size from the lower left corner, cut at 512.
    fw::Ref<fw::Image> expanded = imagePow2ExpandedForPath(path);
    ASSERT_TRUE(expanded);
    EXPECT_EQ(expanded->pixelsWide(), 512);
    EXPECT_EQ(expanded->pixelsHigh(), 256);
    // Rows count from the top here. The 200 image rows fill the bottom of the 256, which leaves
    // the top 56 clear: row 250 is inside the image and row 20 above it.
    EXPECT_GT(expanded->colorAtPixel(10, 250).alpha, 0.9) << "bottom row is the image";
    EXPECT_LT(expanded->colorAtPixel(10, 20).alpha, 0.1) << "above it stays clear";
    EXPECT_GT(expanded->colorAtPixel(450, 250).blue, 0.9);

    // Sides that are already powers of two need no work, so the very same image object comes back;
    // only the expanded form with its flag set to true answers a different one.
    fw::Ref<fw::Image> square = fw::Image::imageWithPixelSize(256, 256, fw::Size(256, 256));
    EXPECT_EQ(imagePow2StretchedForSrcImage(square).get(), square.get());
    EXPECT_EQ(imagePow2ExpandedForSrcImage(square, false).get(), square.get());
    EXPECT_NE(imagePow2ExpandedForSrcImage(square, true).get(), square.get());
    fw::Ref<fw::Image> odd = fw::Image::imageWithPixelSize(100, 30, fw::Size(100, 30));
    fw::Ref<fw::Image> oddStretched = imagePow2StretchedForSrcImage(odd);
    EXPECT_EQ(oddStretched->pixelsWide(), 128);
    EXPECT_EQ(oddStretched->pixelsHigh(), 32);
    // A missing file, an empty source and an unknown name each give an empty reference, which
    // callers have to test for.
    EXPECT_FALSE(imagePow2StretchedForPath(dir.path() + "/missing.png"));
    EXPECT_TRUE(quiet.contains("src == NULL"));
    EXPECT_FALSE(imagePow2StretchedForSrcImage({}));
    EXPECT_FALSE(imagePow2ExpandedForName("NoSuchImageAnywhere"));
}
