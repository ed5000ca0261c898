// The plan symbol as a click mask: a click inside the box hits only where the picture has paint.

#include "FurnitureFixture.h"

#include "Classes/Model/PlanSymbolSeams.h"

using namespace furniture_test;

namespace {
// A picture of 40 x 20 pixels: its left half painted, its right half clear but for one faint
// pixel; the blue one is painted all over.
struct Symbols final : IPlanSymbols {
    fw::Ref<fw::Image> furnitureSketch(const PlanSketchRequest& r) override
    {
        requests.push_back(r);
        auto image = fw::Image::imageWithPixelSize(40, 20, fw::Size(r.width, r.height));
        image->setFlipped(flipped);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) {
                const double a = blank ? 0.0 : r.selected || x < 20 ? 1.0 : (x == 30 && y == 10 ? 1.0 / 255 : 0.0);
                image->setColorAtPixel(fw::Color(0.5, 0.5, 0.5, a), x, y);
            }
        return image;
    }
    std::vector<FlapNodeProperties> flaps(const QString&, const fw::Dictionary&, DocumentHandle*) override { return {}; }
    void forgetSketches(const QString& key) override { forgotten << key; }
    std::vector<PlanSketchRequest> requests;
    QStringList forgotten;
    bool flipped = true;  // row 0 drawn at the box's origin side
    bool blank = false;   // a model without geometry: no paint anywhere
};

struct SketchMask : FurnitureFixture {
    Furniture* box(double w, double h, float rotation = 0)
    {
        Furniture* f = cupboard({0, 0});
        f->setOrigin({100, 200});
        f->setSize({w, h});
        f->setRotation(rotation);
        return f;
    }
    Symbols symbols;
    fw::Seam<IPlanSymbols>::Scope scope{&symbols};
};
}  // namespace

TEST_F(SketchMask, PaintedPixelsHitAndClearOnesMiss)
{
    document.zoom = 2;
    Furniture* f = box(100, 50);  // 200 x 100 pixels on screen: the mask counts
    struct Case {
        fw::Point p;
        bool hit;
    };
    const Case cases[] = {
        {{110, 225}, true},    // the painted half
        {{190, 225}, false},   // the clear half
        {{175, 225}, true},    // the faint pixel (30, 10): alpha 1/255
        {{175, 230}, false},   // its neighbour below
        {{199.9, 225}, false}, // maps onto u = 40, the edge of the picture
        {{100.5, 200.5}, true}, // the corner pixel (0, 0)
    };
    for (const Case& c : cases)
        EXPECT_EQ(f->checkPointInObject(c.p), c.hit) << c.p.x << "," << c.p.y;
    ASSERT_FALSE(symbols.requests.empty());
    EXPECT_EQ(symbols.requests.front().cacheKey, f->unique());
    // An unflipped picture is drawn bottom row first: the faint row 10 lies half a row higher.
    symbols.flipped = false;
    f->invalidateSketchImages();
    EXPECT_FALSE(f->checkPointInObject({175, 225}));
    EXPECT_TRUE(f->checkPointInObject({175, 222.5}));
    EXPECT_DOUBLE_EQ(symbols.requests.front().width, 100);
    EXPECT_FLOAT_EQ(symbols.requests.front().zoomFactor, 2);
}

TEST_F(SketchMask, SmallSymbolsAreHitAnywhereInTheirBox)
{
    // At zoom 1 a box 20 deep is 20 pixels on screen: not above 20, so the box is the mask.
    document.zoom = 1;
    Furniture* f = box(100, 20);
    EXPECT_TRUE(f->checkPointInObject({190, 210}));
    EXPECT_TRUE(symbols.requests.empty());
    document.zoom = 2;
    EXPECT_FALSE(f->checkPointInObject({190, 210}));
    EXPECT_EQ(symbols.requests.size(), 1u);
}

TEST_F(SketchMask, TheMaskTurnsWithTheSymbol)
{
    document.zoom = 2;
    Furniture* f = box(100, 50, 90);  // centre (150, 225): the painted half is now the upper one
    EXPECT_TRUE(f->checkPointInObject({150, 190}));
    EXPECT_FALSE(f->checkPointInObject({150, 260}));
    f->setRotation(270);
    EXPECT_FALSE(f->checkPointInObject({150, 190}));
    EXPECT_TRUE(f->checkPointInObject({150, 260}));
}

TEST_F(SketchMask, SelectingSwitchesToTheBluePictureAndInvalidationRemakesThem)
{
    document.zoom = 2;
    Furniture* f = box(100, 50);
    fw::Image* gray = f->sketchImageGray();
    EXPECT_FALSE(f->checkPointInObject({190, 225}));
    f->markAsSelected();
    EXPECT_TRUE(f->checkPointInObject({190, 225}));  // the blue one is painted there
    EXPECT_EQ(f->sketchImageGray(), gray);            // not made again
    EXPECT_EQ(symbols.requests.size(), 2u);
    EXPECT_TRUE(symbols.requests.back().selected);

    f->invalidateSketchImages();
    EXPECT_TRUE(symbols.forgotten.contains(f->unique()));
    f->sketchImageGray();
    EXPECT_EQ(symbols.requests.size(), 3u);
    document.zoom = 3;  // another zoom: new pictures
    f->sketchImageGray();
    EXPECT_EQ(symbols.requests.size(), 4u);
    EXPECT_FLOAT_EQ(symbols.requests.back().zoomFactor, 3);
}

TEST_F(SketchMask, TheDrawingTransformPutsTheBoxOnThePlan)
{
    Furniture* f = box(100, 50, 90);
    const fw::AffineTransform t = f->affineTransform(1);
    // The drawing's corner (0, 0) is the box's origin turned about the centre (150, 225).
    const fw::Point corner = t.transformPoint(fw::Point(0, 0));
    EXPECT_NEAR(corner.x, 175, 1e-4);
    EXPECT_NEAR(corner.y, 175, 1e-4);
    const fw::Point far = t.transformPoint(fw::Point(100, 50));
    EXPECT_NEAR(far.x, 125, 1e-4);
    EXPECT_NEAR(far.y, 275, 1e-4);
}

TEST_F(SketchMask, ASymbolWithoutPaintLeavesTheBoxClickable)
{
    document.zoom = 2;
    symbols.blank = true;
    Furniture* f = box(100, 50);
    EXPECT_TRUE(f->checkPointInObject({190, 225}));
    EXPECT_TRUE(f->checkPointInObject({110, 210}));
    EXPECT_FALSE(f->checkPointInObject({210, 225}));  // outside the box
    symbols.blank = false;
    f->invalidateSketchImages();
    EXPECT_FALSE(f->checkPointInObject({190, 225}));
}
