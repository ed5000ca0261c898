// The images drawn: loaded from the package once, cropped, tinted by their filter, faded to at
// most the style's opacity, and laid under the plan by the standard and CAD styles, over it by
// the detail style.
#include "BackgroundFixture.h"

#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/PlanBackground.h"
#include "Classes/FloorPlan/StandardStyle.h"
#include "Classes/Panels/Background/BgBundle.h"
#include "Classes/Panels/Background/BgItemRep.h"

#include "Platform/Core/Seam.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QColor>

#include <functional>

using fw::Point;
using fw::Rect;
using fw::Size;

namespace {
// Every drawing test follows one path: image() stores an item that names a picture in the package,
// draw() supplies a white canvas, drawItem() joins the two, and the test then reads single pixels
// well away from any colour boundary. The pictures are made again for each test, so no test sees
// another's.
struct BgDrawing : BackgroundFixture {
    void SetUp() override
    {
        BackgroundFixture::SetUp();
        // A plan picture: its left quarter red, the rest blue; and a plain grey one.
        QImage plan(200, 100, QImage::Format_RGB32);
        plan.fill(QColor(0, 0, 255));
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 50; ++x)
                plan.setPixel(x, y, qRgb(255, 0, 0));
        // Items refer to a picture by the path returned here, not by its location on disk;
        // BgBundle::completeImagePath turns such a path into a file name when one is needed.
        planPath = writePackageImage(floorAt(0)->sourceFloorUnique(), "1", plan);
        QImage grey(200, 100, QImage::Format_RGB32);
        grey.fill(QColor(204, 204, 204));
        greyPath = writePackageImage(floorAt(0)->sourceFloorUnique(), "2", grey);
        QImage black(200, 100, QImage::Format_RGB32);
        black.fill(Qt::black);
        blackPath = writePackageImage(floorAt(0)->sourceFloorUnique(), "3", black);
    }
    // The counter is raised before use, so the first image of a test has the unique "1" and two
    // images of one test never share a unique. Position and size are fixed to cover the whole 200
    // x 100 canvas, so a pixel that stays white means that nothing was drawn there.
    BgItem* image(const QString& path, float opacity = 1, int filter = 0, float cropLeft = 0, float rotation = 0)
    {
        return addItems({desc(QString::number(++made), Point(0, 0), Size(200, 100), rotation, opacity, filter,
                              cropLeft, path)})[0];
    }
    // What is drawn into a white 200 x 100 picture of the plan, flipped as the plan view is.
    static QImage draw(const std::function<void()>& body)
    {
        fw::Ref<fw::Image> picture = fw::Image::imageWithSize(Size(200, 100));
        picture->setFlipped(true);
        picture->lockFocus();
        // White is the base that the expectations count on: an undrawn pixel reads 255 in every
        // channel, and black laid over it at opacity a reads 255 * (1 - a).
        fw::Color::whiteColor().setFill();
        fw::BezierPath::fillRect(Rect(0, 0, 200, 100));
        body();
        picture->unlockFocus();
        return picture->qimage().convertToFormat(QImage::Format_RGB32);
    }
    QImage drawItem(BgItem* item, float maxOpacity = 1)
    {
        // The item is handed over in an array of its own, so only this image is drawn, whatever
        // else the layer holds. The view is null here, which the layer accepts; it is the styles
        // that leave images out when they have no view.
        return draw([&] { BgLayer::drawInClipRect(Rect(0, 0, 200, 100), nullptr, maxOpacity, false, *fw::Array::create({fw::Value(item)})); });
    }
    // The saved pictures are for looking at only. They go into a folder beside the test program,
    // and no expectation reads them back.
    static void save(const QImage& picture, const QString& name)
    {
        const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath("background");
        QDir().mkpath(folder);
        picture.save(QDir(folder).filePath(name));
    }
    QString planPath, greyPath, blackPath;
    int made = 0;
};
}  // namespace

TEST_F(BgDrawing, TheFileIsDrawnScaledToTheItemAndCroppedAsAsked)
{
    const QImage whole = drawItem(image(planPath));
    save(whole, "whole.png");
    // The item is as large as the picture, so columns map one to one: column 20 lies in the red
    // columns 0 to 49 and column 150 in the blue rest.
    EXPECT_EQ(QColor(whole.pixel(20, 50)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(whole.pixel(150, 50)), QColor(0, 0, 255));
    // A left crop of a quarter cuts the red band away and stretches the rest over the item.
    const QImage cropped = drawItem(image(planPath, 1, 0, 0.25f));
    save(cropped, "cropped.png");
    // The crop takes 0.25 * 200 = 50 columns, exactly the red band. The other 150 are stretched
    // over 200, so column 5 shows about source column 50 + 5 * 0.75 = 54, which is blue. Without
    // the crop it would be red.
    EXPECT_EQ(QColor(cropped.pixel(5, 50)), QColor(0, 0, 255));
    // Below 0.0001 on every side is no crop at all.
    const QImage almost = drawItem(image(planPath, 1, 0, 0.00005f));
    EXPECT_EQ(QColor(almost.pixel(20, 50)), QColor(255, 0, 0));
}

TEST_F(BgDrawing, ACroppedImageStaysUpright)
{
    // Mended: the cut-out of a crop was drawn upside down on the plan and the canvas.
    QImage halves(200, 100, QImage::Format_RGB32);
    halves.fill(QColor(0, 0, 255));
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 200; ++x)
            halves.setPixel(x, y, qRgb(255, 0, 0));
    const QString path = writePackageImage(floorAt(0)->sourceFloorUnique(), "4", halves);
    for (float cropLeft : {0.0f, 0.1f}) {
        const QImage drawn = drawItem(image(path, 1, 0, cropLeft));
        EXPECT_EQ(QColor(drawn.pixel(100, 10)), QColor(255, 0, 0)) << "top with a left crop of " << cropLeft;
        EXPECT_EQ(QColor(drawn.pixel(100, 90)), QColor(0, 0, 255)) << "bottom with a left crop of " << cropLeft;
    }
}

TEST_F(BgDrawing, EachFilterModeTintsTheImage)
{
    // The source is an even grey of 204. Mode 0 has to leave it exactly as it is; the tints are
    // judged by ranges, so their precise shade may change as long as the hue stays clear.
    const struct {
        int mode;
        const char* name;
        std::function<bool(QColor)> looks;
    } cases[] = {
        {0, "unchanged", [](QColor c) { return c == QColor(204, 204, 204); }},
        {1, "grey", [](QColor c) { return c.red() == c.green() && c.green() == c.blue() && c.red() < 204; }},
        {2, "red", [](QColor c) { return c.red() > 150 && c.green() < 30 && c.blue() < 30; }},
        {3, "blue", [](QColor c) { return c.blue() > 150 && c.red() < 30 && c.green() < 30; }},
        {4, "green", [](QColor c) { return c.green() > 150 && c.red() < 30 && c.blue() < 30; }},
        {5, "yellow", [](QColor c) { return c.red() > 150 && c.green() > 150 && c.blue() < 30; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage shot = drawItem(image(greyPath, 1, c.mode));
        save(shot, QString("filter-%1.png").arg(c.mode));
        const QColor at(shot.pixel(100, 50));
        // A failed predicate would report only "false", so the channels found are added to the
        // message.
        EXPECT_TRUE(c.looks(at)) << at.red() << "," << at.green() << "," << at.blue();
    }
    // The capture starts after the valid modes are done, so the message can only come from mode 6,
    // the first one past the table. An unknown mode is logged and the image is left out
    // altogether, not drawn untinted: the canvas stays white.
    fw::LogCapture log;
    const QImage none = drawItem(image(greyPath, 1, 6));
    EXPECT_TRUE(log.contains("unhandled filter mode : 6"));
    EXPECT_EQ(QColor(none.pixel(100, 50)), QColor(Qt::white));
}

TEST_F(BgDrawing, AnImageIsNeverMoreOpaqueThanTheStyleAllows)
{
    const struct {
        // The smaller of the two opacities wins; they are not multiplied. The first row gives 0.5
        // and a red of about 127, where a product of 0.4 would give 153. In the last row the
        // item's own 0.3 is below the cap and stays.
        float opacity, maxOpacity, drawn;
    } cases[] = {{0.8f, 0.5f, 0.5f}, {0.8f, 1.0f, 0.8f}, {0.3f, 0.66f, 0.3f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxOpacity);
        const QImage shot = drawItem(image(blackPath, c.opacity), c.maxOpacity);
        EXPECT_NEAR(QColor(shot.pixel(100, 50)).red(), 255 * (1 - c.drawn), 2);
    }
}

TEST_F(BgDrawing, TheImageTurnsAboutItsCentreAndIsLoadedOnce)
{
    // The item covers x 50 to 150 and y 0 to 100, with its centre at (100, 50). Being square, it
    // covers the same area after a quarter turn. The picture is squeezed from 200 to 100 columns,
    // so its red band is 25 wide and becomes the top 25 rows: row 5 is red, row 90 blue.
    BgItem* item = addItems({desc("9", Point(50, 0), Size(100, 100), 90, 1, 0, 0, planPath)})[0];
    const QImage turned = drawItem(item);
    save(turned, "turned.png");
    // Turned a quarter clockwise in the flipped plan: the red band now lies along the top.
    EXPECT_EQ(QColor(turned.pixel(100, 5)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(turned.pixel(100, 90)), QColor(0, 0, 255));
    // The prepared image is kept between draws: a moved image keeps it.
    fw::Image* prepared = item->rep()->image();
    ASSERT_NE(prepared, nullptr);
    item->setOrigin(Point(60, 0));
    drawItem(item);
    // The same pointer after a move and a second draw shows that the picture was not prepared
    // again.
    EXPECT_EQ(item->rep()->image(), prepared);
}

TEST_F(BgDrawing, ADraggedImageIsPreviewedAQuarterOpaque)
{
    // The preview takes a bare picture, not an item, so the file is loaded here directly and
    // flipped to match the canvas.
    fw::Ref<fw::Image> dragged = fw::Image::imageWithContentsOfFile(BgBundle::completeImagePath(blackPath, &doc));
    ASSERT_NE(dragged, nullptr);
    dragged->setFlipped(true);
    const QImage shot = draw([&] { BgItem::previewDraggedImage(*dragged, Rect(0, 0, 200, 100), Point(0, 0), Size(200, 100)); });
    EXPECT_NEAR(QColor(shot.pixel(100, 50)).red(), 255 * 0.75, 2);
}

TEST_F(BgDrawing, TheStylesLayTheSelectedFloorsImagesUnderOrOverThePlan)
{
    // This image is black and fully opaque, so what the pixel shows depends on the style's cap
    // alone.
    image(blackPath);
    fw::Object* layer = CurrentPlanBackgroundLayer(*std::make_unique<AccessorDoc>(&doc, AccessorReason::AdHocRead, false));
    ASSERT_EQ(layer, currentLayer());
    auto view = fw::make<FloorView>();
    const struct {
        const char* name;
        fw::Ref<StandardPerspective> style;
        // A full black gives 0. The detail style lets at most 0.66 through, which leaves 255 *
        // 0.34, about 87. Each style draws in exactly one of the two steps, so the other column
        // has to stay 255.
        double beneath, over;  // the red channel drawn by each step (255: nothing drawn)
    } styles[] = {
        {"standard", fw::make<StandardPerspective>(), 0, 255},
        {"cad", fw::make<CADPerspective>(), 0, 255},
        {"detail", fw::make<DetailPerspective>(), 255, 255 * 0.34},
    };
    for (const auto& s : styles) {
        SCOPED_TRACE(s.name);
        s.style->initWithDocument(&doc, QString("bgTest_") + s.name, true);
        for (bool beneath : {true, false}) {
            // Each step gets a fresh canvas, so an image drawn beneath cannot pass for one drawn
            // over.
            const QImage shot = draw([&] {
                AccessorDoc a(&doc, AccessorReason::AdHocRead, false);
                // Every push is matched by a pop while the accessor still lives; the accessor is a
                // local of this block and ends with it.
                s.style->pushRenderContext(a, floorAt(0), view.get(), 1);
                if (beneath)
                    s.style->renderBgLayerBeneathItems(Rect(0, 0, 200, 100), layer, false);
                else
                    s.style->renderBgLayerOverItems(Rect(0, 0, 200, 100), layer, false);
                s.style->popRenderContext();
            });
            save(shot, QString("%1-%2.png").arg(s.name, beneath ? "beneath" : "over"));
            EXPECT_NEAR(QColor(shot.pixel(100, 50)).red(), beneath ? s.beneath : s.over, 2) << (beneath ? "beneath" : "over");
        }
        // Printing (no view) draws no images.
        const QImage printed = draw([&] {
            AccessorDoc a(&doc, AccessorReason::AdHocRead, false);
            // Both steps share one canvas here, because an image drawn by either would darken the
            // pixel.
            s.style->pushRenderContext(a, floorAt(0), nullptr, 1);
            s.style->renderBgLayerBeneathItems(Rect(0, 0, 200, 100), layer, false);
            s.style->renderBgLayerOverItems(Rect(0, 0, 200, 100), layer, false);
            s.style->popRenderContext();
        });
        EXPECT_EQ(QColor(printed.pixel(100, 50)), QColor(Qt::white));
    }
}
