#include "GraphicsTestSupport.h"
#include "tests/support/PixelDifference.h"

#include "Platform/Core/Log.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/Gradient.h"
#include "Platform/Graphics/PDFContext.h"
#include "Platform/Graphics/Shadow.h"
#include "Platform/Graphics/StringDrawing.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <algorithm>
#include <stdexcept>
#include <string>
#include <gtest/gtest.h>

using namespace fw;
using namespace gfxtest;

TEST(GraphicsContextTest, StackOfCurrentContexts)
{
    EXPECT_EQ(GraphicsContext::currentContext(), nullptr);
    auto a = Image::imageWithSize(Size(4, 4)), b = Image::imageWithSize(Size(4, 4));
    a->lockFocus();
    GraphicsContext* ca = GraphicsContext::currentContext();
    ASSERT_NE(ca, nullptr);
    EXPECT_EQ(ca->kind(), GraphicsContext::Kind::Image);
    EXPECT_FALSE(ca->isDrawingToScreen());
    b->lockFocus();  // drawing into another image meanwhile
    EXPECT_NE(GraphicsContext::currentContext(), ca);
    Color::redColor().setFill();
    BezierPath::fillRect(Rect(0, 0, 4, 4));
    b->unlockFocus();
    EXPECT_EQ(GraphicsContext::currentContext(), ca);
    a->unlockFocus();
    EXPECT_EQ(GraphicsContext::currentContext(), nullptr);
    EXPECT_TRUE(isRed(b->colorAtPixel(1, 1)));
    EXPECT_EQ(a->colorAtPixel(1, 1).alpha, 0);
    LogCapture logs;
    GraphicsContext::popContext();
    a->unlockFocus();
    EXPECT_TRUE(logs.contains(QStringLiteral("the context stack is empty")));
    EXPECT_TRUE(logs.contains(QStringLiteral("not focused")));
}

TEST(GraphicsContextTest, ContextOverAnOwnersPainter)
{
    // What a widget host does: its painter, with its own offset and clip, wrapped for one view.
    QImage device(60, 40, QImage::Format_ARGB32_Premultiplied);
    device.fill(Qt::white);
    QPainter painter(&device);
    painter.translate(10, 5);
    painter.setClipRect(QRect(0, 0, 30, 30));
    {
        auto ctx = GraphicsContext::graphicsContextWithPainter(&painter, false, 30);
        GraphicsContextScope scope(ctx);
        EXPECT_TRUE(ctx->isDrawingToScreen());
        Color::redColor().setFill();
        BezierPath::fillRect(Rect(0, 0, 10, 10));  // y up: the bottom-left of the 30-high view
        BezierPath::fillRect(Rect(25, 0, 100, 5));  // cut by the owner's clip at x = 30
    }
    painter.end();
    EXPECT_TRUE(isRed(Color::fromQColor(device.pixelColor(15, 30))));  // view (5, 5) -> device (15, 5 + 30 - 5)
    EXPECT_TRUE(isWhite(Color::fromQColor(device.pixelColor(15, 10))));
    EXPECT_TRUE(isRed(Color::fromQColor(device.pixelColor(37, 33))));
    EXPECT_TRUE(isWhite(Color::fromQColor(device.pixelColor(45, 33))));
}

TEST(GraphicsContextTest, TransparencyLayerCompositesTheGroupOnce)
{
    // Two overlapping half-transparent... no: two opaque rects in a layer drawn at alpha 0.5 give one even
    // tint, where drawn one by one at alpha 0.5 their overlap is darker.
    auto draw = [](bool layer) {
        return canvas(60, 30, [=] {
            GraphicsContext* c = GraphicsContext::currentContext();
            c->setAlpha(0.5);
            if (layer)
                c->beginTransparencyLayer();
            Color::blueColor().setFill();
            BezierPath::fillRect(Rect(5, 5, 30, 20));
            BezierPath::fillRect(Rect(25, 5, 30, 20));
            if (layer)
                c->endTransparencyLayer();
        });
    };
    auto grouped = draw(true), separate = draw(false);
    EXPECT_TRUE(near(at(*grouped, 10, 10), at(*grouped, 30, 10)));
    EXPECT_NEAR(at(*grouped, 30, 10).red, 0.5, 0.02);
    EXPECT_LT(at(*separate, 30, 10).red, at(*separate, 10, 10).red - 0.2);
    LogCapture logs;
    canvas(4, 4, [] { GraphicsContext::currentContext()->endTransparencyLayer(); });
    EXPECT_TRUE(logs.contains(QStringLiteral("no transparency layer to end")));
}

TEST(GraphicsContextTest, ShadowFallsByItsOffsetAndBlur)
{
    auto img = canvas(80, 80, [] {
        Shadow::shadowWithOffset(Size(10, -10), 0, Color::blackColor().colorWithAlphaComponent(0.5))->set();
        Color::redColor().setFill();
        BezierPath::fillRect(Rect(20, 30, 30, 30));
    });
    EXPECT_TRUE(isRed(at(*img, 35, 45)));
    const Color shade = at(*img, 55, 25);  // right of and below the square: the shadow (offset y up)
    EXPECT_NEAR(shade.red, 0.5, 0.03);
    EXPECT_TRUE(isWhite(at(*img, 15, 65)));
    EXPECT_TRUE(isWhite(at(*img, 55, 65)));  // no shadow above
    // A blurred shadow fades out smoothly beyond the offset square.
    auto soft = canvas(80, 80, [] {
        Shadow::shadowWithOffset(Size(0, 0), 8, Color::blackColor())->set();
        Color::redColor().setFill();
        BezierPath::fillRect(Rect(30, 30, 20, 20));
    });
    const double nearEdge = at(*soft, 52, 40).red, farther = at(*soft, 57, 40).red;
    EXPECT_LT(nearEdge, farther);
    EXPECT_LT(nearEdge, 0.9);
    EXPECT_TRUE(isWhite(at(*soft, 75, 40)));
}

TEST(GraphicsContextTest, ShadowOfATransparencyLayerIsCastOnce)
{
    auto img = canvas(80, 40, [] {
        GraphicsContext* c = GraphicsContext::currentContext();
        Shadow::shadowWithOffset(Size(0, -8), 0, Color::blackColor().colorWithAlphaComponent(0.5))->set();
        c->beginTransparencyLayer();
        Color::redColor().setFill();
        BezierPath::fillRect(Rect(10, 20, 30, 10));
        BezierPath::fillRect(Rect(30, 20, 30, 10));
        c->endTransparencyLayer();
    });
    // Under the overlap the shadow is as dark as elsewhere: one shadow for the group.
    EXPECT_TRUE(near(at(*img, 35, 15), at(*img, 15, 15)));
    EXPECT_NEAR(at(*img, 35, 15).red, 0.5, 0.03);
}

TEST(GraphicsContextTest, LinearAndRadialGradients)
{
    auto grad = Gradient::gradientWithStartingColor(Color::blackColor(), Color::whiteColor());
    auto img = canvas(
        100, 100,
        [&] {
            grad->drawInRect(Rect(0, 0, 100, 50), 0);                            // left to right
            grad->drawInBezierPath(*BezierPath::bezierPathWithRect(Rect(0, 50, 50, 50)), 90);  // bottom to top
        },
        false, false);
    EXPECT_LT(at(*img, 5, 25).red, 0.1);
    EXPECT_NEAR(at(*img, 50, 25).red, 0.5, 0.05);
    EXPECT_GT(at(*img, 95, 25).red, 0.9);
    EXPECT_LT(at(*img, 25, 52).red, at(*img, 25, 97).red - 0.8);
    EXPECT_EQ(at(*img, 75, 75).alpha, 0);  // nothing outside the path

    // Between points without extension only the band between them is painted.
    auto band = canvas(
        100, 10, [&] { grad->drawFromPoint({25, 0}, {75, 0}, 0); }, false, false);
    EXPECT_EQ(at(*band, 10, 5).alpha, 0);
    EXPECT_EQ(at(*band, 90, 5).alpha, 0);
    EXPECT_NEAR(at(*band, 50, 5).red, 0.5, 0.05);
    auto extended = canvas(
        100, 10,
        [&] { grad->drawFromPoint({25, 0}, {75, 0}, GradientDrawsBeforeStartingLocation | GradientDrawsAfterEndingLocation); },
        false, false);
    EXPECT_LT(at(*extended, 10, 5).red, 0.05);
    EXPECT_GT(at(*extended, 90, 5).red, 0.95);

    auto radial = canvas(
        100, 100, [&] { grad->drawFromCenter({50, 50}, 0, {50, 50}, 40, 0); }, false, false);
    EXPECT_LT(at(*radial, 50, 50).red, 0.1);
    EXPECT_NEAR(at(*radial, 70, 50).red, 0.5, 0.06);
    EXPECT_EQ(at(*radial, 97, 97).alpha, 0);

    EXPECT_TRUE(near(grad->interpolatedColorAtLocation(0.25), Color::calibratedWhite(0.25)));
    LogCapture logs;
    EXPECT_FALSE(Gradient::gradientWithColors({Color::redColor()}));
}

TEST(GraphicsContextTest, AxialShadingFromAFunction)
{
    auto img = canvas(
        100, 10,
        [] {
            Gradient::drawAxialShading({0, 0}, {100, 0}, [](double t) { return Color::calibratedRGB(t, 0, 1 - t); },
                                       false, false);
        },
        false, false);
    EXPECT_LT(at(*img, 2, 5).red, 0.05);
    EXPECT_GT(at(*img, 2, 5).blue, 0.95);
    EXPECT_NEAR(at(*img, 50, 5).red, 0.5, 0.03);
}

TEST(PDFOutput, PagesOfDrawing)
{
    const QByteArray one = PDFContext::dataWithPDFInsideRect(Rect(0, 0, 200, 100), [] {
        Color::redColor().setFill();
        BezierPath::fillRect(Rect(10, 10, 50, 50));
    });
    ASSERT_TRUE(one.startsWith("%PDF-"));
    EXPECT_EQ(GraphicsContext::currentContext(), nullptr);

    auto pdf = PDFContext::pdfContextWithData(QStringLiteral("Plan"));
    pdf->beginPage(Rect(0, 0, 300, 200));
    ASSERT_NE(GraphicsContext::currentContext(), nullptr);
    EXPECT_EQ(GraphicsContext::currentContext()->kind(), GraphicsContext::Kind::PDF);
    BezierPath::fillRect(Rect(0, 0, 10, 10));
    pdf->beginPage(Rect(0, 0, 100, 100));  // closes the first page
    BezierPath::strokeLineFromPoint({0, 0}, {100, 100});
    pdf->endPage();
    EXPECT_TRUE(pdf->close());
    EXPECT_EQ(pdf->pageCount(), 2);
    EXPECT_EQ(pdf->data().count("/Type /Page\n") + pdf->data().count("/Type /Page "), 2);
    EXPECT_TRUE(pdf->data().contains("MediaBox [0 0 300.000000 200.000000]"));
    EXPECT_TRUE(pdf->data().contains("MediaBox [0 0 100.000000 100.000000]"));
    EXPECT_EQ(GraphicsContext::currentContext(), nullptr);

    // A shadowed group on a page is composited as one picture.
    const QByteArray shadowed = PDFContext::dataWithPDFInsideRect(Rect(0, 0, 100, 100), [] {
        GraphicsContext* c = GraphicsContext::currentContext();
        Shadow::shadowWithOffset(Size(3, -3), 2, Color::blackColor())->set();
        c->beginTransparencyLayer();
        BezierPath::fillRect(Rect(10, 10, 40, 40));
        c->endTransparencyLayer();
    });
    EXPECT_TRUE(shadowed.contains("/Subtype /Image"));
    EXPECT_FALSE(one.contains("/Subtype /Image"));  // plain fills stay vector drawing
}

TEST(GraphicsContextTest, ResetClipKeepsTheOwnersClip)
{
    QImage device(40, 40, QImage::Format_ARGB32_Premultiplied);
    device.fill(Qt::white);
    QPainter painter(&device);
    painter.setClipRect(QRect(0, 0, 20, 40));
    {
        auto ctx = GraphicsContext::graphicsContextWithPainter(&painter, true, 40, false);
        EXPECT_FALSE(ctx->isDrawingToScreen());  // a printer's painter
        GraphicsContextScope scope(ctx);
        ctx->clipToRect(Rect(0, 0, 5, 5));
        ctx->resetClip();
        Color::redColor().setFill();
        BezierPath::fillRect(Rect(0, 0, 40, 40));
    }
    painter.end();
    EXPECT_TRUE(isRed(Color::fromQColor(device.pixelColor(15, 15))));    // our clip is gone
    EXPECT_TRUE(isWhite(Color::fromQColor(device.pixelColor(30, 15))));  // the owner's stays
}

// Fills, strokes and text in a row share one save of the painter: each still gets its own clip, alpha
// and transform, and the owner gets its painter back as it was; a drawing of another kind, or a context
// made over the same painter meanwhile, sees the owner's settings, not those the row left.
TEST(GraphicsContextTest, PlainDrawingsInARowKeepTheirStateAndLeaveTheOwnersPainterAsItWas)
{
    QImage device(80, 60, QImage::Format_ARGB32_Premultiplied);
    device.fill(Qt::white);
    QPainter painter(&device);
    painter.translate(10, 5);
    painter.setClipRect(QRect(0, 0, 60, 50));
    const QPen ownersPen(QColor(Qt::blue), 3);
    painter.setPen(ownersPen);
    painter.setBrush(QColor(Qt::green));
    painter.setOpacity(0.9);
    const QTransform ownersTransform = painter.transform();
    QColor penSeenByAnotherDrawing;
    QTransform transformSeenByTheInnerContext;
    {
        auto ctx = GraphicsContext::graphicsContextWithPainter(&painter, true, 50);
        GraphicsContextScope scope(ctx);
        Color::redColor().setFill();
        ctx->saveState();
        ctx->clipToRect(Rect(0, 0, 10, 10));
        BezierPath::fillRect(Rect(0, 0, 20, 20));  // cut at 10 by the clip
        ctx->restoreState();
        BezierPath::fillRect(Rect(20, 0, 10, 10));  // the clip is gone again
        ctx->saveState();
        ctx->translateCTM(0, 20);
        ctx->setAlpha(0.5);
        BezierPath::fillRect(Rect(0, 0, 10, 10));  // moved and half covering
        Color::blackColor().setStroke();
        BezierPath::strokeRect(Rect(20, 0, 10, 10));
        StringDrawing::drawAtPoint(QStringLiteral("A"), Point(40, 0), TextAttributes());
        ctx->restoreState();
        BezierPath::fillRect(Rect(40, 0, 5, 5));  // whole again
        ctx->paint([&](QPainter& p) { penSeenByAnotherDrawing = p.pen().color(); });
        ctx->translateCTM(3, 3);
        BezierPath::fillRect(Rect(0, 40, 5, 5));  // a row open again, moved, then a context over the same painter
        {
            auto inner = GraphicsContext::graphicsContextWithPainter(&painter, true, 50);
            GraphicsContextScope innerScope(inner);
            inner->paint([&](QPainter& p) { transformSeenByTheInnerContext = p.transform(); });
        }
    }
    EXPECT_EQ(painter.transform(), ownersTransform);
    EXPECT_EQ(painter.pen(), ownersPen);
    EXPECT_EQ(painter.brush().color(), QColor(Qt::green));
    EXPECT_DOUBLE_EQ(painter.opacity(), 0.9);
    EXPECT_EQ(painter.clipBoundingRect(), QRectF(0, 0, 60, 50));
    painter.end();
    EXPECT_EQ(penSeenByAnotherDrawing, QColor(Qt::blue));
    EXPECT_EQ(transformSeenByTheInnerContext, ownersTransform);
    const auto pixel = [&](int x, int y) { return Color::fromQColor(device.pixelColor(10 + x, 5 + y)); };
    EXPECT_TRUE(isRed(pixel(5, 5)));
    EXPECT_TRUE(isWhite(pixel(15, 5)));   // outside the clip
    EXPECT_TRUE(isRed(pixel(25, 5)));     // after the clip was restored away
    EXPECT_TRUE(isRed(pixel(42, 2)));
    const Color half = pixel(5, 25);      // the state's alpha, in place of the owner's opacity
    EXPECT_NEAR(half.green, 0.5, 0.03);
    EXPECT_NEAR(half.red, 1.0, 0.02);
}

namespace {
// How two pictures differ: empty when they are the same.
std::string differenceOf(const QImage& x, const QImage& y) { return pixelDifference(x, y).text(); }

// A picture with what crosses the edges of bands: shadows of shapes and of a layer, text with a
// halo, a gradient, an image, slanted and translucent fills, strokes and a clip.
void bandedScene()
{
    GraphicsContext* c = GraphicsContext::currentContext();
    c->saveState();
    Shadow::shadowWithOffset(Size(6, -6), 5, Color::blackColor().colorWithAlphaComponent(0.4))->set();
    c->beginTransparencyLayer();
    Color::blueColor().setFill();
    for (int i = 0; i < 6; ++i)
        BezierPath::fillRect(Rect(10 + 30 * i, 8 + 21 * i, 22, 17));
    c->endTransparencyLayer();
    c->restoreState();
    auto slant = BezierPath::bezierPathWithPolygon({Point(5, 5), Point(190, 120), Point(180, 150), Point(3, 30)});
    Color::greenColor().colorWithAlphaComponent(0.4).setFill();
    slant->fill();
    Color::blackColor().setStroke();
    slant->setLineWidth(1);
    slant->stroke();
    auto oval = BezierPath::bezierPathWithOvalInRect(Rect(100, 20, 60, 90));
    oval->setLineWidth(3);
    oval->setLineDash({6, 2}, 0);
    Color::redColor().setStroke();
    oval->stroke();
    Gradient::gradientWithStartingColor(Color::yellowColor(), Color::blueColor())->drawInBezierPath(
        *BezierPath::bezierPathWithRoundedRect(Rect(120, 100, 70, 50), 6, 6), 45);
    TextAttributes halo = TextAttributes::withFont(Font::systemFontOfSize(13), Color::darkGrayColor());
    halo.shadow = Shadow::shadowWithOffset(Size(0, 0), 2, Color::whiteColor());
    StringDrawing::drawAtPoint(QStringLiteral("Living room 24.5 m²"), Point(20, 71), halo);
    StringDrawing::drawAtPoint(QStringLiteral("Kitchen"), Point(60, 118), TextAttributes::withFont(Font::systemFontOfSize(11)));
    auto tile = canvas(8, 8, [] {
        Color::magentaColor().setFill();
        BezierPath::fillRect(Rect(0, 0, 4, 8));
    });
    tile->drawInRect(Rect(150, 40, 33, 41), Rect(), CompositingOperation::SourceOver, 0.7);
    c->saveState();
    c->clipToRect(Rect(0, 90, 90, 30));
    Color::cyanColor().colorWithAlphaComponent(0.6).setFill();
    BezierPath::bezierPathWithOvalInRect(Rect(10, 80, 70, 60))->fill();
    c->restoreState();
}
}  // namespace

namespace {
// Paths filled and then stroked, as walls and rooms are (the bands keep such a path once), one of
// them changed between its fill and its strokes, under a clip of a curved outline that every band
// meets.
void sharedPathScene()
{
    GraphicsContext* c = GraphicsContext::currentContext();
    c->saveState();
    BezierPath::bezierPathWithOvalInRect(Rect(4, 4, 192, 152))->addClip();
    for (int i = 0; i < 5; ++i) {
        auto wall = BezierPath::bezierPathWithPolygon({Point(10 + 35 * i, 2), Point(30 + 35 * i, 2), Point(20 + 35 * i, 158)});
        Color::lightGrayColor().colorWithAlphaComponent(0.7).setFill();
        wall->fill();
        Color::blackColor().setStroke();
        wall->setLineWidth(1 + 0.5 * i);
        wall->stroke();
    }
    c->restoreState();
    auto room = BezierPath::bezierPathWithPolygon({Point(20, 30), Point(180, 40), Point(150, 140)});
    Color::greenColor().colorWithAlphaComponent(0.4).setFill();
    room->fill();
    room->moveToPoint(Point(10, 150));
    room->lineToPoint(Point(190, 150));  // after the fill: the strokes must show it
    Color::redColor().setStroke();
    room->setLineWidth(3);
    room->stroke();
    room->stroke();
}
}  // namespace

TEST(GraphicsContextTest, APathFilledAndStrokedInBandsIsKeptOnceAndDrawnAsItStands)
{
    const fw::Ref<Image> whole = canvas(200, 160, sharedPathScene, true);
    for (int bands : {2, 4, 7}) {
        const fw::Ref<Image> banded = canvas(200, 160, [&] { GraphicsContext::drawInBands(bands, sharedPathScene); }, true);
        EXPECT_EQ(differenceOf(banded->qimage(), whole->qimage()), "") << bands << " bands";
        EXPECT_TRUE(isRed(Color::fromQColor(banded->qimage().pixelColor(100, 150)))) << bands << " bands";
    }
}

TEST(GraphicsContextTest, AFrameInBandsSaysWhereItsTimeWentAndFollowsWhereItDraws)
{
    // Tall drawings: every band paints each of them.
    canvas(200, 160, [] {
        GraphicsContext::drawInBands(4, [] {
            Color::blueColor().setFill();
            for (int i = 0; i < 10; ++i)
                BezierPath::fillRect(Rect(5 + 19 * i, 0, 12, 160));
        });
    }, true);
    GraphicsContext::BandedFrame f = GraphicsContext::lastBandedFrame();
    EXPECT_EQ(f.bands, 4);
    EXPECT_EQ(f.kept, 10u);
    EXPECT_EQ(f.painted, 40u);
    EXPECT_GE(f.recording, 0);
    EXPECT_GE(f.painting, 0);
    EXPECT_GE(f.bandsCPU, 0);
    EXPECT_GE(f.dropping, 0);
    // Drawings only in the top rows: the bands are cut where the drawing is, not in equal rows (of
    // which the first would paint it all), so the drawings reach more than one band.
    const fw::Ref<Image> top = canvas(200, 160, [] {
        GraphicsContext::drawInBands(4, [] {
            Color::blueColor().setFill();
            for (int i = 0; i < 10; ++i)
                BezierPath::fillRect(Rect(5 + 19 * i, 6, 12, 18));
        });
    }, true);
    f = GraphicsContext::lastBandedFrame();
    EXPECT_EQ(f.kept, 10u);
    EXPECT_GE(f.painted, 20u);
    EXPECT_EQ(top->qimage().pixelColor(10, 15), QColor(Qt::blue));
    EXPECT_EQ(top->qimage().pixelColor(10, 100), QColor(Qt::white));
    // Drawn in place: no bands.
    canvas(20, 20, [] { GraphicsContext::drawInBands(1, [] { BezierPath::fillRect(Rect(0, 0, 5, 5)); }); });
    EXPECT_EQ(GraphicsContext::lastBandedFrame().bands, 0);
}

TEST(GraphicsContextTest, AFrameInBandsHasThePixelsOfOnePaintedWhole)
{
    const fw::Ref<Image> whole = canvas(200, 160, bandedScene);
    for (bool flipped : {false, true})
        for (int bands : {2, 3, 5, 16}) {
            bool recorded = false;
            const fw::Ref<Image> banded = canvas(200, 160, [&] {
                GraphicsContext::drawInBands(bands, [&] {
                    recorded = GraphicsContext::currentContext()->isRecording();
                    bandedScene();
                });
            }, flipped);
            const fw::Ref<Image> reference = flipped ? canvas(200, 160, bandedScene, true) : whole;
            EXPECT_TRUE(recorded) << bands;
            EXPECT_EQ(differenceOf(banded->qimage(), reference->qimage()), "") << bands << " bands" << (flipped ? ", flipped" : "");
        }
    // One band, or a context of no image or painter, draws in place.
    canvas(20, 20, [] {
        GraphicsContext::drawInBands(1, [] { EXPECT_FALSE(GraphicsContext::currentContext()->isRecording()); });
    });
    // A painter's context of another device is drawn into an image of its clip's box and laid on it
    // (a frame that paints its background first, as a view does, comes out the same).
    const auto framed = [] {
        Color::whiteColor().setFill();
        BezierPath::fillRect(Rect(0, 0, 200, 160));
        bandedScene();
    };
    QPixmap device(200, 160), direct(200, 160);
    for (QPixmap* d : {&device, &direct}) {
        d->fill(Qt::gray);
        QPainter painter(d);
        painter.setClipRect(QRect(7, 9, 150, 120));
        auto ctx = GraphicsContext::graphicsContextWithPainter(&painter, false, 160);
        GraphicsContextScope scope(ctx);
        if (d == &device)
            GraphicsContext::drawInBands(4, framed);
        else
            framed();
    }
    EXPECT_EQ(differenceOf(device.toImage(), direct.toImage()), "");
    // What the drawing throws reaches the caller, and the context draws again afterwards.
    const fw::Ref<Image> after = canvas(40, 40, [] {
        EXPECT_THROW(GraphicsContext::drawInBands(3, [] { throw std::runtime_error("draw"); }), std::runtime_error);
        EXPECT_FALSE(GraphicsContext::currentContext()->isRecording());
        Color::redColor().setFill();
        BezierPath::fillRect(Rect(0, 0, 40, 40));
    });
    EXPECT_TRUE(isRed(at(*after, 20, 20)));
}
