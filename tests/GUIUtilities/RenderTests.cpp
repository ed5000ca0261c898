// Draws the drawing functions, the kit's gradients, embossed text, text on an arc and the controls into
// PNGs under the build tree (GUIUtilities-renders/) for looking at, and checks that each drew.
#include "Classes/GUIUtilities/AlertTextFieldSnapRoundPrefs.h"
#include "Classes/Base/DrawingFunctions.h"
#include "Classes/GUIUtilities/FloorSwitchControl.h"
#include "Classes/GUIUtilities/MetricsLabel.h"
#include "Classes/GUIUtilities/OVDrawing_CGContextCreationHelper.h"
#include "Classes/GUIUtilities/OVDrawing_CGContextDrawingHelper.h"
#include "Classes/GUIUtilities/OVDrawing_CGContextPathHelper.h"
#include "Classes/GUIUtilities/OVDrawing_StringDrawingHelper.h"

#include "Platform/Core/Log.h"
#include "Platform/Graphics/Image.h"
#include "Platform/UI/Window.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <gtest/gtest.h>

using fw::Color;
using fw::Point;
using fw::Rect;
using fw::Size;

static QString renderPath(const QString& name)
{
    // The directory is next to the test executable. mkpath also succeeds when the directory
    // exists, so callers need no set order.
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/GUIUtilities-renders");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}

static int paintedPixels(const QImage& image)
{
    // Counts pixels with some alpha, whatever their colour. White counts as painted, and a fully
    // covered image gives width times height.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return n;
}

TEST(Renders, PanelDrawingFunctions)
{
    auto image = fw::Image::imageWithSize(Size(320, 240));
    // Flipped, so y grows downwards and the title's rect at y 0 to 30 is the top strip of the
    // picture.
    image->setFlipped(true);
    image->lockFocus();
    // Covers the whole image, which is what makes the full pixel count at the end of this test
    // hold.
    DrawPanelBackgroundGradient(true, Rect(0, 0, 320, 240), Rect(0, 0, 320, 240));
    DrawPanelCenteredText(QStringLiteral("Furniture"), false, Rect(0, 0, 320, 30));
    DrawPanelSeparatorBelowRect(Rect(10, 40, 300, 10));
    DrawSeparatorLine(10, 310, 60);
    auto card = CurvedCornerRectPath(Rect(40, 80, 240, 120), 28);
    BezierPathTools::fillPath(card.get(), Color::calibratedRGB(0.95, 0.95, 0.98), Color::calibratedRGB(0.55, 0.62, 0.75));
    // The stroke colour is state of the current context, so it has to be set before the card is
    // stroked.
    Color::calibratedWhite(0, 0.4).setStroke();
    card->stroke();
    // The text rect spans the full width, but its centre, x 160, is also the card's centre: 40 +
    // 240 / 2.
    DrawPanelCenteredText(QStringLiteral("Inspector"), true, Rect(0, 80, 320, 120));
    image->unlockFocus();
    EXPECT_TRUE(image->writeToFile(renderPath(QStringLiteral("panel-functions.png")), image->PNGRepresentation()));
    // One transparent pixel is enough to fail this. It proves the background, not the text or the
    // card, which lie on top of painted pixels.
    EXPECT_EQ(paintedPixels(image->qimage()), 320 * 240);
}

TEST(Renders, KitGradientsEmbossedTextAndTextOnAnArc)
{
    auto bitmap = OVDrawing_CGContextCreationHelper::beginCGContextWithSize(Size(480, 360));
    ASSERT_TRUE(bitmap);
    fw::GraphicsContext* ctx = bitmap->context();
    // A white ground has red 1, so the dark pixel count further down does not pick up bare
    // background.
    Color::whiteColor().setFill();
    ctx->fillRect(Rect(0, 0, 480, 360));
    // Linear with three stops, radial and glossy, each clipped to a round rect.
    auto clipTo = [&](const Rect& r) {
        auto path = fw::BezierPath::bezierPath();
        OVDrawing_CGContextPathHelper::appendRoundRectPathInCGContext(*path, r, 12);
        // Each call must be paired with a restoreState after the drawing. Clips intersect, and the
        // three boxes do not overlap, so a clip left in place would leave the next box with
        // nothing to paint.
        ctx->saveState();
        ctx->clipToPath(*path);
    };
    clipTo(Rect(20, 250, 130, 90));
    // The points differ in x alone, so the colours run left to right. The middle stop, 0.5, puts
    // yellow at x 85.
    OVDrawing_CGContextDrawingHelper::drawGradientFromPoint(Point(20, 0), Point(150, 0),
                                                            {Color::redColor(), Color::yellowColor(), Color::blueColor()},
                                                            {0, 0.5f, 1}, ctx);
    ctx->restoreState();
    clipTo(Rect(175, 250, 130, 90));
    // Both circles are centred on the box: 175 + 65 = 240 and 250 + 45 = 295. The outer radius of
    // 60 passes the top and bottom edges, 45 away, and ends 5 short of the sides.
    OVDrawing_CGContextDrawingHelper::drawRadialGradientFromCenterPoint(Point(240, 295), Point(240, 295), 0, 60,
                                                                        Color::whiteColor(), Color::systemBlueColor(), ctx);
    ctx->restoreState();
    clipTo(Rect(330, 250, 130, 90));
    // Runs from the box's top edge, y 340, to its bottom edge, y 250. In this context y grows
    // upwards.
    OVDrawing_CGContextDrawingHelper::drawGlossyGradientFromPoint(Point(0, 340), Point(0, 250),
                                                                  Color::calibratedRGB(0.2, 0.45, 0.8), 1.0f, ctx);
    ctx->restoreState();
    // Text on an arc about (240, 110): across the top and, flipped, across the bottom.
    ctx->saveState();
    // Puts the origin at (240, 160). The text radius of 70 and the oval are measured from there,
    // so the upper text stands on a curve whose highest point is y 230.
    ctx->translateCTM(240, 160);
    auto arcText = fw::AttributedString::attributedStringWithString(
        QStringLiteral("Ground floor plan"), fw::TextAttributes::withFont(fw::Font::boldSystemFontOfSize(14)));
    // The angles 20 to 160 are centred on 90, the top of the circle. The second string's 230 to
    // 310 are centred on 270, the bottom.
    OVDrawing_StringDrawingHelper::drawAttributedString(*arcText, 20, 160, 70, false, ctx);
    auto below = fw::AttributedString::attributedStringWithString(
        QStringLiteral("scale 1:50"), fw::TextAttributes::withFont(fw::Font::systemFontOfSize(12)));
    OVDrawing_StringDrawingHelper::drawAttributedString(*below, 230, 310, 70, true, ctx);
    fw::BezierPath::bezierPathWithOvalInRect(Rect(-55, -55, 110, 110))->stroke();
    ctx->restoreState();
    // Ends the drawing into the bitmap context. Nothing after this uses ctx, and the embossed text
    // goes through a painter on the finished picture.
    auto picture = OVDrawing_CGContextCreationHelper::releaseCGContextAndCreateImage(bitmap.get());
    ASSERT_TRUE(picture);

    // Embossing shows only when drawing to the screen: a painter context that says so, over the picture.
    QImage& pixels = picture->mutableQImage();
    {
        // The braces matter: the painter must be finished before the picture is written and
        // sampled. Locals are destroyed in reverse order, so the context scope ends before the
        // painter it draws with.
        QPainter painter(&pixels);
        auto screen = fw::GraphicsContext::graphicsContextWithPainter(&painter, false, pixels.height(), true);
        fw::GraphicsContextScope scope(screen);
        // A mid grey band from y 20 to 60, behind both text rects at y 30 to 54, so that black and
        // white lettering both stand out.
        Color::calibratedWhite(0.6).setFill();
        fw::BezierPath::bezierPathWithRect(Rect(20, 20, 440, 40))->fill();
        OVDrawing_StringDrawingHelper::drawBlackEmbossedString(QStringLiteral("Black embossed"), Rect(20, 30, 220, 24),
                                                               fw::Font::boldSystemFontOfSize(16), 1, 0);
        OVDrawing_StringDrawingHelper::drawWhiteEmbossedString(QStringLiteral("White embossed"), Rect(240, 30, 220, 24),
                                                               fw::Font::boldSystemFontOfSize(16), 1, 0);
        auto laid = fw::AttributedString::attributedStringWithString(
            QStringLiteral("Text laid out in lines two points apart"), fw::TextAttributes::withFont(fw::Font::systemFontOfSize(11)));
        OVDrawing_StringDrawingHelper::drawAttributedString(*laid, Rect(20, 230, 120, 60), 0, screen.get());
    }
    EXPECT_TRUE(picture->writeToFile(renderPath(QStringLiteral("kit-gradients-text.png")), picture->PNGRepresentation()));
    // Red at the left of the linear gradient, blue at its right, the gloss lighter above its middle.
    EXPECT_GT(picture->colorAtPixel(30, 360 - 300).red, 0.9);
    // Rows of colorAtPixel count from the top, so drawing height y is row 360 - y. Here y 300 is
    // row 60, and x 148 is just short of the blue end at 150.
    EXPECT_GT(picture->colorAtPixel(148, 360 - 300).blue, 0.9);
    // The third box's middle is y 295. The samples at y 320 and y 270 lie on either side of it, at
    // the box's centre x, 395.
    EXPECT_GT(picture->colorAtPixel(395, 360 - 320).blue, picture->colorAtPixel(395, 360 - 270).blue);
    // The arc's text put dark pixels above the circle's centre, outside the circle's own outline.
    int dark = 0;
    // These rows cover y 226 to 245. The circle's outline peaks at 160 + 55 = 215, below them, so
    // dark pixels found here belong to the lettering.
    for (int y = 360 - 245; y < 360 - 225; ++y)
        for (int x = 180; x < 300; ++x)
            dark += picture->colorAtPixel(x, y).red < 0.5 ? 1 : 0;
    EXPECT_GT(dark, 40);
}

TEST(Renders, TextFieldsAndTheFloorSwitchInAWindow)
{
    auto w = fw::Window::create(Rect(0, 0, 300, 90), fw::WindowStyleTitled);
    auto field = AlertTextFieldSnapRoundPrefs::snapRoundPrefsField(Rect(10, 50, 100, 22));
    field->setDoubleValue(12.3456);
    auto label = MetricsLabel::metricsLabel(Rect(115, 50, 40, 22));
    auto floors = FloorSwitchControl::floorSwitchControl(Rect(10, 12, 100, 26));
    floors->addItemsWithTitles({QStringLiteral("2nd floor"), QStringLiteral("1st floor"), QStringLiteral("Ground floor")});
    floors->selectItemAtIndex(1);
    w->contentView()->addSubview(field);
    w->contentView()->addSubview(label);
    w->contentView()->addSubview(floors);
    // The three views are added and filled before the window is shown, so the grab below has them
    // in it.
    w->makeKeyAndOrderFront(nullptr);
    const QImage shot = w->grabContents();
    EXPECT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(renderPath(QStringLiteral("controls.png"))));
    // The control was made 100 wide, so this checks that it has set its own width by now.
    EXPECT_EQ(floors->frame().size.width, 160);
    {
        fw::LogCapture quiet;
        // The superview's reference and the local one both have to go while the capture is active,
        // because the control logs when it is destroyed.
        floors->removeFromSuperview();
        floors = nullptr;  // never set up: logs
    }
    w->close();
}
