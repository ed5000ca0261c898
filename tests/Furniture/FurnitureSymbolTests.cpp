// The library's furniture and stairs drawn as their plan symbols, turned and selected, into
// furniture_symbols.png beside the test program; a click hits a symbol where it is painted.

#include "FurnitureFixture.h"

#include "Classes/Base/FilePathFolders.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Graphics/AffineTransform.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

using namespace furniture_test;

namespace {
// A pixel counts as painted once red, green or blue falls below 0.97, so the white ground and
// almost white edge pixels count as clear. Alpha plays no part.
bool painted(const fw::Color& c) { return c.redComponent() < 0.97 || c.greenComponent() < 0.97 || c.blueComponent() < 0.97; }
}  // namespace

TEST_F(FurnitureFixture, TheLibrarysSymbolsAreDrawnAndHitWhereTheyArePainted)
{
    const QString models = fw::Bundle::mainBundle().resourcePath() + "/Models";
    // The path is captured by value, so the function does not depend on this test's local variable
    // when it is called later.
    FilePathFolders::setModelPath([models] { return models; });
    struct Item {
        const char* path;
        fw::Point at;
        float rotation;
        bool stair;
    };
    const Item items[] = {
        {"Living/Sofa_3Seat.xml", {40, 40}, 0, false},       {"Living/Sofa_Corner.xml", {340, 40}, 90, false},
        {"Bedroom/Bed_Double.xml", {640, 40}, 0, false},     {"Living/Armchair.xml", {900, 60}, 30, false},
        {"Kitchen/Kitchen_SinkUnit.xml", {40, 330}, 0, false}, {"Bedroom/Wardrobe_Composite.xml", {240, 330}, 180, false},
        {"Dining/RoundTable.xml", {520, 330}, 0, false},     {"Stairs/Stair_Straight.xml", {40, 520}, 0, true},
        {"Stairs/Stair_L.xml", {240, 520}, 0, true},         {"Stairs/Stair_U.xml", {560, 520}, 270, true},
        {"Stairs/Stair_Spiral.xml", {900, 520}, 0, true},
    };
    std::vector<Furniture*> placed;
    for (const Item& i : items) {
        auto* f = static_cast<Furniture*>(FloorItemFactory::createFurnitureWithIncompletePath(
            QStringLiteral("Models:") + i.path, nullptr, "Item", i.at, nullptr, false, i.stair, nullptr, nullptr, *accessor));
        ASSERT_TRUE(f) << i.path;
        f->setOrigin(i.at);
        f->setRotation(i.rotation);
        placed.push_back(f);
    }
    // The index follows the order of the rows above: a row inserted before the bed would select
    // another item.
    placed[2]->markAsSelected();  // the bed in the selection's blue

    const int w = 1200, h = 900;
    // One unit is one pixel, and the flip makes y run as it does on the plan. The sampling below
    // relies on both when it reads plan point (x, y) as pixel (x, y).
    fw::Ref<fw::Image> image = fw::Image::imageWithPixelSize(w, h, fw::Size(w, h));
    image->setFlipped(true);
    image->lockFocus();
    fw::GraphicsContext* context = fw::GraphicsContext::currentContext();
    ASSERT_TRUE(context);
    context->setFillColor(fw::Color::calibratedWhite(1, 1));
    context->fillRect(fw::Rect(0, 0, w, h));
    for (Furniture* f : placed) {
        // Each transform is concatenated onto the current one, so without the saved state the
        // second item would be placed relative to the first.
        fw::GraphicsContext::saveGraphicsState();
        f->affineTransform(1).concat();
        f->renderImage(f->sketchImage(), 1, 1);
        fw::GraphicsContext::restoreGraphicsState();
    }
    image->unlockFocus();
    ASSERT_TRUE(image->writeToFile(QDir(QCoreApplication::applicationDirPath()).filePath("furniture_symbols.png"),
                                   image->PNGRepresentation()));

    // Inside each box: what is painted is what a click hits, but for the symbol's soft edges.
    for (Furniture* f : placed) {
        ASSERT_TRUE(f->sketchImage()) << f->incompletePath().toStdString();
        const fw::Rect box = f->doGetBoundsExcludingKnobs();
        // The same transform that placed the drawing carries the samples, so u and v can run over
        // the unturned box.
        const fw::AffineTransform t = f->affineTransform(1);
        int samples = 0, agree = 0, hits = 0;
        // A sample every 4 units: a box 100 wide gives 25 columns, from 0.5 to 96.5.
        for (double u = 0.5; u < box.size.width; u += 4)
            for (double v = 0.5; v < box.size.height; v += 4) {
                const fw::Point p = t.transformPoint(fw::Point(u, v));
                // A turned box can reach beyond the picture. Such points are dropped before the
                // pixel is read and do not count as samples.
                if (p.x < 0 || p.y < 0 || p.x >= w || p.y >= h)
                    continue;
                const bool hit = f->checkPointInObject(p);
                const bool paint = painted(image->colorAtPixel(int(p.x), int(p.y)));
                ++samples;
                // A hit on paint and a miss on a clear pixel both count as agreement.
                agree += hit == paint;
                hits += hit;
            }
        ASSERT_GT(samples, 20) << f->incompletePath().toStdString();
        // The bound is an integer: with 25 samples 25 * 9 / 10 is 22, so at least 23 must agree.
        EXPECT_GT(agree, samples * 9 / 10) << f->incompletePath().toStdString() << " " << agree << "/" << samples;
        // A symbol that is neither painted nor hit anywhere would agree in every sample, so at
        // least one hit is asked for.
        EXPECT_GT(hits, 0) << f->incompletePath().toStdString();
    }
    // Between the items the plan stays white and nothing is hit there.
    EXPECT_FALSE(painted(image->colorAtPixel(1150, 300)));
}
