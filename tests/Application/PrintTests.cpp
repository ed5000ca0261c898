// Print resolutions, the page format, the exported pictures of the plan and the 3D view, and the
// print and export sheet with its preview.
#include "PrintFixture.h"

#include "Classes/3D/Containers/BuildingScene.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/View/CameraTargetManager.h"
#include "Classes/3D/View/MainGLView.h"
#include "Classes/Application/GLPrint.h"
#include "Classes/Application/ImageExport.h"
#include "Classes/Application/MyDocumentController.h"
#include "Classes/Application/PConfig.h"
#include "Classes/Application/PrintPreview.h"
#include "Classes/Building/Building.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Model/Selectable.h"

#include "Platform/Core/RunLoop.h"
#include "Platform/UI/Alert.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/MenuItem.h"
#include "Platform/UI/PopUpButton.h"
#include "Platform/UI/SavePanel.h"
#include "Platform/UI/TabView.h"
#include "Platform/UI/TextField.h"
#include "tests/support/StandardDefaults.h"

#include <QtCore/QProcess>
#include <QtPrintSupport/QPrinter>
#include <QtCore/QTemporaryDir>
#include <thread>
#include <unistd.h>

namespace {
// Overrides the texture limit for one scope. The destructor sets -1 even when a failed ASSERT
// leaves the test early, so later tests do not inherit the limit.
struct TextureLimit {
    explicit TextureLimit(int g) { GLPrintResolution::setMaxTextureSizeForTesting(g); }
    ~TextureLimit() { GLPrintResolution::setMaxTextureSizeForTesting(-1); }
};

// Renders a PDF's first page with pdftoppm.
QImage renderPDF(const QString& pdf, const QString& png)
{
    // An older picture is removed first, or a failed run could return the result of the last good
    // one.
    QFile::remove(png);
    // With -singlefile pdftoppm adds the extension itself, so "printed.png" is passed as
    // "printed".
    const QString base = png.left(png.size() - 4);
    QProcess p;
    // At 72 dots per inch one pixel is one PDF point, which lets the tests compare picture sizes
    // directly with page sizes.
    p.start("pdftoppm", {"-png", "-r", "72", "-singlefile", pdf, base});
    // A tool that is not installed, takes more than 30 seconds or reports an error gives a null
    // image, which callers must test for.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QImage(png);
}
}  // namespace

TEST(PrintResolutionTest, TheLimitAndEverySizeAreClampedAxisByAxis)
{
    // The print limit is half the texture size, at most 4096: 8194 would give 4097 and is cut to
    // 4096, while 4096 gives 2048.
    for (const auto& [g, m] : std::vector<std::pair<int, int>>{{16384, 4096}, {8194, 4096}, {8192, 4096}, {4096, 2048}})
        EXPECT_EQ(GLPrintResolution::maxPrintSizeForTextureSize(g), m) << g;
    TextureLimit limit(16384);
    fw::UserDefaults::useIsolatedStore();
    EnsureAllFactorySettingsExist();
    struct Case {
        qint64 mode;
        int x, y;
    };
    // Too wide on purpose. The width is cut to 4096 but the height stays 600, so clamping treats
    // each axis alone and does not keep the proportions.
    defaults().setInteger(10000, "pngResolutionCustomX");
    for (const Case& c : {Case{0, 4096, 600}, Case{1, 1920, 1080}, Case{2, 1280, 720}, Case{3, 640, 480}, Case{7, 800, 600}}) {
        // A fresh capture for each row, so that the message for mode 7 is seen in its own row and
        // in no other.
        fw::LogCapture log;
        const fw::Ref<GLPrintResolution> r = GLPrintResolution::resForPNG(c.mode);
        EXPECT_EQ(r->xres(), c.x) << c.mode;
        EXPECT_EQ(r->yres(), c.y) << c.mode;
        // Checks both directions: the unknown mode 7 logs and falls back to 800 by 600, and the
        // known modes must not log.
        EXPECT_EQ(log.contains("unhandled case : 7"), c.mode == 7);
    }
    // The longer side takes the whole limit and the other follows: 4096 * 559 / 783 is 2924.2,
    // stored as 2924.
    const fw::Ref<GLPrintResolution> pdf = GLPrintResolution::resForPDFWithProportions(fw::Size(559, 783));
    EXPECT_EQ(pdf->xres(), 2924);
    EXPECT_EQ(pdf->yres(), 4096);
    EXPECT_EQ(GLPrintResolution::resForPrint()->xres(), 4096);
    EXPECT_EQ(GLPrintResolution::resForSharing()->yres(), 720);
    EXPECT_EQ(RatioString(3), "4:3");
    const QStringList names = PNGResolutionModeNames();
    ASSERT_EQ(names.size(), 4);
    EXPECT_EQ(names[2], "Medium (1280 x 720, 16:9)");

    // The custom size fields take whole numbers of at least 1 only.
    auto fields = fw::make<PNGCustomResController>();
    // The field shows the stored 10000, not 4096: clamping happens when a resolution is made, and
    // the preference itself is left alone.
    EXPECT_EQ(fields->valueForKey("pngResolutionCustomX").toString(), "10000");
    // Zero and a negative number, text that is no number, and zero as text are each refused,
    // leaving the earlier value in the store.
    for (const fw::Value& bad : {fw::Value(0), fw::Value(-3), fw::Value(QStringLiteral("abc")), fw::Value(QStringLiteral("0"))}) {
        fields->setValueForKey(bad, "pngResolutionCustomX");
        EXPECT_EQ(defaults().integerForKey("pngResolutionCustomX"), 10000) << bad.description().toStdString();
    }
    // Spaces around a number are accepted and do not reach the stored value.
    fields->setValueForKey(fw::Value(QStringLiteral(" 1024 ")), "pngResolutionCustomX");
    EXPECT_EQ(defaults().integerForKey("pngResolutionCustomX"), 1024);
}

TEST(PrintResolutionTest, TheBackgroundFollowsTheSkySwitchAndTheExportType)
{
    fw::UserDefaults::useIsolatedStore();
    EnsureAllFactorySettingsExist();
    // With the sky switch at its factory value the mode is -1, meaning that no plain background
    // replaces the sky.
    EXPECT_EQ(GetPrintBackgroundMode(), -1);
    defaults().setInteger(0, "drawSkyAndTerrainAsBackground");
    EXPECT_EQ(GetPrintBackgroundMode(), 0);  // PNG: transparent
    defaults().setInteger(1, "exportImagesAsType");
    EXPECT_EQ(GetPrintBackgroundMode(), 2);  // PDF: white
}

TEST(PageFormatTest, ThePlanIsFittedAndCentredOnThePage)
{
    // One scale serves both axes, the smaller of the two page-to-plan ratios. In the second row
    // 800 / 500 is 1.6 and 500 / 1000 is 0.5, so 0.5 wins; the plan is then 250 wide and starts at
    // 10 + (800 - 250) / 2 = 285. The third row shows that a small plan is enlarged, too.
    struct Case {
        fw::Rect bounds, page;
        double scale, tx, ty;
    };
    // A plan twice as wide as high on a portrait page: page width / plan width, centred vertically.
    const Case cases[] = {
        {fw::Rect(0, 0, 1000, 500), fw::Rect(0, 0, 500, 800), 0.5, 0, 275},
        {fw::Rect(0, 0, 500, 1000), fw::Rect(10, 20, 800, 500), 0.5, 285, 20},
        {fw::Rect(0, 0, 90, 90), fw::Rect(0, 0, 559, 783), 559.0 / 90, 0, (783 - 559) / 2.0},
    };
    for (const Case& c : cases) {
        const fw::AffineTransform t = PrintFormatHorizontal::transformFittingBounds(c.bounds, c.page);
        EXPECT_NEAR(t.m11, c.scale, 1e-5);
        // Equal, positive factors on both axes mean that the plan is neither distorted nor
        // flipped.
        EXPECT_NEAR(t.m22, c.scale, 1e-5);
        EXPECT_NEAR(t.tX, c.tx, 1e-3);
        EXPECT_NEAR(t.tY, c.ty, 1e-3);
    }
    auto format = PrintOp::format();
    fw::Range range;
    EXPECT_TRUE(format->knowsPageRange(&range, nullptr));
    // A range has a start and a length, so this is one page, numbered 1.
    EXPECT_EQ(range, fw::Range(1, 1));
    EXPECT_EQ(format->rectForPage(1, nullptr), fw::Rect());
}

TEST(PageFormatTest, PrintableBoundsGrowByFortyFiveAndFarCornersFallBack)
{
    // Without items the zero rectangle is grown by 45 on each side, which gives a plan without
    // content a size above zero to divide by.
    EXPECT_EQ(ModelInfo::boundsOfItemRects({}), fw::Rect(-45, -45, 90, 90));
    // The union runs from -20 to 100 across and from 0 to 130 down. Growing it by 45 on each side
    // gives the origin (-65, -45) and the size 210 by 220.
    EXPECT_EQ(ModelInfo::boundsOfItemRects({fw::Rect(0, 0, 100, 50), fw::Rect(-20, 30, 10, 100)}),
              fw::Rect(-65, -45, 210, 220));
    // Everything beyond a million centimetres: that corner becomes the origin.
    EXPECT_EQ(ModelInfo::boundsOfItemRects({fw::Rect(2e6, 2e6, 10, 10)}), fw::Rect(-45, -45, 2e6 + 10 + 90, 2e6 + 10 + 90));
    // The opposite case: the lower right corner, at -2999990, becomes the origin, while the upper
    // left one keeps its -3000000. The size is therefore 3000000 plus the two margins.
    EXPECT_EQ(ModelInfo::boundsOfItemRects({fw::Rect(-3e6, -3e6, 10, 10)}), fw::Rect(-3e6 - 45, -3e6 - 45, 3e6 + 90, 3e6 + 90));
}

TEST_F(PrintFixture, AnEmptyFloorPrintsTheGrownZeroRectangle)
{
    AccessorDoc accessor(doc.get(), AccessorReason::AdHocRead, false);
    const fw::Rect b = ModelInfo::closeBoundsForPrinting(accessor);
    EXPECT_LT(b.origin.x, -14);  // the flat's outer walls and the margin
    // The flat is 900 wide and grows by 45 on both sides; the outer walls add the rest.
    EXPECT_GT(b.size.width, 900 + 90);
    // The upper, empty floor.
    {
        // Creating a floor is an edit and needs a writing accessor, which the block ends before
        // the bounds are read again.
        AccessorDoc edit(doc.get(), AccessorReason::EditCommand, true);
        doc->building()->createFloorAndDontSetupUndo(edit, nullptr, nullptr, QString(), false, true);
    }
    AccessorDoc upper(doc.get(), AccessorReason::AdHocRead, false);
    // The new floor is now the one measured, and the result equals that of an empty list of items.
    EXPECT_EQ(ModelInfo::closeBoundsForPrinting(upper), fw::Rect(-45, -45, 90, 90));
}

// Exports the plan in styles 0, 1 and 2, each as a PNG and as a PDF, and checks both pictures
// against the placement that transformFittingBounds gives for the same bounds. The PDF is turned
// back into pixels first, so that both go through the same check.
TEST_F(PrintFixture, ExportsWriteAPNGAndAPDFOfTheFurnishedPlanInEveryStyle)
{
    // ASSERTs, because a flat with missing pieces would make the ink counts below meaningless.
    ASSERT_EQ(furniture.size(), 3u);
    for (fw::Object* f : furniture)
        ASSERT_NE(f, nullptr);
    for (fw::Object* o : openings)
        ASSERT_NE(o, nullptr);
    // Read once and shared by the checks. The accessor ends with its block, so the exports do not
    // run inside it.
    fw::Rect b;
    {
        AccessorDoc accessor(doc.get(), AccessorReason::AdHocRead, false);
        b = ModelInfo::closeBoundsForPrinting(accessor);
    }
    // Where the printable bounds land on a page, and that the ink lies there, centred.
    const auto expectFitted = [&](const InkStats& ink, double w, double h, int style) {
        const fw::AffineTransform t = PrintFormatHorizontal::transformFittingBounds(b, fw::Rect(0, 0, w, h));
        const fw::Rect placed(t.tX, t.tY, b.size.width * t.m11, b.size.height * t.m22);
        // Fitting fills at least one axis of the page; which one depends on the proportions, so
        // either may match.
        EXPECT_TRUE(std::abs(placed.size.width - w) < 1 || std::abs(placed.size.height - h) < 1) << style;
        // Centring means equal gaps: the gap on the left must match what is left over on the
        // right, and the next line asks the same of top and bottom.
        EXPECT_NEAR(placed.origin.x, w - placed.origin.x - placed.size.width, 1) << style;
        EXPECT_NEAR(placed.origin.y, h - placed.origin.y - placed.size.height, 1) << style;
        // Two pixels of slack allow for smoothed edges and rounding.
        EXPECT_GE(ink.minX, placed.origin.x - 2) << style;
        EXPECT_LE(ink.maxX, placed.origin.x + placed.size.width + 2) << style;
        EXPECT_GE(ink.minY, placed.origin.y - 2) << style;
        EXPECT_LE(ink.maxY, placed.origin.y + placed.size.height + 2) << style;
        // Catches a plan drawn too small inside the right area. The full width cannot be asked
        // for, since the bounds include the margins: 900 of 990 units is about 0.91.
        EXPECT_GT(ink.maxX - ink.minX, 0.8 * placed.size.width) << style;
    };
    QTemporaryDir dir;
    std::vector<QImage> pngs;
    for (int style = 0; style < 3; ++style) {
        defaults().setInteger(style, "perspectiveIndexForPrinting");
        // The numbers choose the content (0 the plan, 1 the 3D view), the file type (0 PNG, 1 PDF)
        // and the PNG resolution mode, where 2 is 1280 by 720.
        const fw::Ref<ImageExportData> png = ImageExportData::exportDataForDocument(doc.get(), 0, 0, 2);
        const QString pngPath = dir.filePath(QString("plan%1.png").arg(style));
        QString error;
        ASSERT_TRUE(png->exportToURL(pngPath, &error)) << error.toStdString();
        const QImage image(pngPath);
        ASSERT_EQ(image.size(), QSize(1280, 720));
        image.save(printArtefactPath(QString("plan_style%1.png").arg(style)));
        const InkStats ink = inkOf(image);
        EXPECT_GT(ink.dark, 2000) << style;
        expectFitted(ink, 1280, 720, style);
        // The corner lies outside the fitted plan and has to be opaque paper white.
        EXPECT_EQ(QColor(image.pixel(3, 3)), QColor(Qt::white)) << style;
        pngs.push_back(image);

        const fw::Ref<ImageExportData> pdf = ImageExportData::exportDataForDocument(doc.get(), 0, 1, 2);
        EXPECT_EQ(pdf->getRequiredFileType(), "pdf");
        const QString pdfPath = dir.filePath(QString("plan%1.pdf").arg(style));
        ASSERT_TRUE(pdf->exportToURL(pdfPath, &error)) << error.toStdString();
        // Looks at the file's signature, so a picture saved under a .pdf name would fail here.
        EXPECT_TRUE(fileBytes(pdfPath).startsWith("%PDF"));
        const QImage page = renderPDF(pdfPath, printArtefactPath(QString("plan_style%1_pdf.png").arg(style)));
        ASSERT_FALSE(page.isNull()) << "pdftoppm could not render " << pdfPath.toStdString();
        // At one pixel per point the page measures 559 by 783, the imageable area and not the
        // whole A4 sheet.
        EXPECT_NEAR(page.width(), 559, 1);
        EXPECT_NEAR(page.height(), 783, 1);
        const InkStats pageInk = inkOf(page);
        EXPECT_GT(pageInk.dark, 1000) << style;
        // A wide plan on a portrait page: fitted across, centred from top to bottom.
        expectFitted(pageInk, page.width(), page.height(), style);
        // Fitted across, the gap on the left is just the margin scaled down: with more than 990
        // units on 559 points, 45 units come to less than 25.4 points.
        EXPECT_LT(pageInk.minX, 25) << style;
    }
    // The CAD style draws the openings in its own colours.
    int differing = 0;
    // Both pictures have the size asserted above, so each pixel has a partner. Asking for more
    // than 200 differences keeps a few stray pixels from counting as another style.
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x)
            differing += pngs[0].pixel(x, y) != pngs[1].pixel(x, y);
    EXPECT_GT(differing, 200);
}

TEST_F(PrintFixture, TheFileNameCarriesTheClampedPNGSize)
{
    // A texture size of 8192 gives a print limit of 4096, which cuts the requested width of 10000.
    TextureLimit limit(8192);
    defaults().setInteger(10000, "pngResolutionCustomX");
    // Drops only the last extension, so a name with other dots in it keeps them.
    const QString name = QFileInfo(doc->displayName()).completeBaseName();
    // The name has to give the size that is really written, not the one asked for. A PDF has no
    // pixel size, so its name stays plain.
    EXPECT_EQ(ImageExportData::exportDataForDocument(doc.get(), 0, 0, 0)->getFileName(), name + "_4096x600");
    EXPECT_EQ(ImageExportData::exportDataForDocument(doc.get(), 0, 1, 0)->getFileName(), name);
    fw::LogCapture log;
    EXPECT_EQ(ImageExportData::exportDataForDocument(doc.get(), 0, 5, 0)->getRequiredFileType(), QString());
    EXPECT_TRUE(log.contains("unhandled case : 5"));
}

// The styles are 0 to 2, so 3 is the first index past the end. The export still delivers a picture
// of the right size, and the log tells of the bad index.
TEST_F(PrintFixture, AStyleIndexOutOfRangeLeavesThePageWhite)
{
    defaults().setInteger(3, "perspectiveIndexForPrinting");
    fw::LogCapture log;
    const QImage image = QImage::fromData(ImageExportData::exportDataForDocument(doc.get(), 0, 0, 3)->getNSData());
    ASSERT_EQ(image.size(), QSize(640, 480));
    // The raised threshold of 250 counts even pale grey as ink, so a faint line would be noticed.
    EXPECT_EQ(inkOf(image, 250).dark, 0);
    EXPECT_TRUE(log.contains("index out of bounds"));
}

TEST_F(PrintFixture, The3DPictureShowsTheChosenBackgroundAndTheFirstIsRenderedTwice)
{
    ASSERT_NE(doc->buildingScene(), nullptr);
    // The count and the first-render state outlast a test, so they are reset here for the total at
    // the end to hold.
    GLPrint::resetFirstRenderForTesting();
    defaults().setInteger(0, "drawSkyAndTerrainAsBackground");
    // High above the flat the upper corners look past the walls into the background.
    auto* camera = dynamic_cast<CameraRep*>(doc->building()->buildingRefs().cameraRep.get());
    ASSERT_NE(camera, nullptr);
    // The changes stand between a begin and an end call, so that they take effect together and at
    // once.
    camera->beginSyncWithTargetImmediately();
    camera->setHeight(5000);
    camera->setRotationX(0);
    camera->endSyncWithTargetImmediately();
    // The camera's move reaches the scene through its queue, behind the bake that a new document
    // starts.
    SceneNode* graph = doc->buildingScene()->sceneNode();
    const pilTransform3D<float> want =
        CameraTransformFor(camera->centerPoint(), camera->height(), camera->cameraRotation(), camera->rotationX());
    // Waits at most 20 seconds and stops as soon as the queue is empty and the scene's camera is
    // within one unit of the wanted place. An empty queue alone would not do, as the move may not
    // have been queued or applied yet.
    fw::RunLoop::main().runFor(20, [&] {
        MessageQueue<SceneMessage>& q = graph->GetModificationQueue();
        // The queue is shared with the thread that works on the scene, so it is read under its own
        // mutex.
        std::lock_guard<std::mutex> g(q.mutex);
        ObjectNode* cam = graph->GetActiveCamera();
        return q.messages.IsEmpty() && cam && std::fabs(cam->GetTransform().translation.y - want.translation.y) < 1.0f &&
               std::fabs(cam->GetTransform().translation.x - want.translation.x) < 1.0f;
    });
    // Reserving the write lock and giving it straight back waits for a change that is still
    // holding it after its message has left the queue.
    graph->GetLock().ReserveWriteLock();
    graph->GetLock().ReleaseWriteLockReservation();
    // A grey of -1 means the colour is not checked, since a fully transparent pixel has no colour
    // that matters. Mode 0 is transparent, 1 black and 2 white.
    struct Case {
        qint64 background;
        int alpha, grey;
    };
    for (const Case& c : {Case{0, 0, -1}, Case{1, 255, 0}, Case{2, 255, 255}}) {
        defaults().setInteger(c.background, "skyboxModeForPrinting_PNG");
        const QImage image = QImage::fromData(ImageExportData::exportDataForDocument(doc.get(), 1, 0, 3)->getNSData());
        ASSERT_EQ(image.size(), QSize(640, 480)) << c.background;
        const QColor corner = QColor::fromRgba(image.pixel(1, 1));
        EXPECT_EQ(corner.alpha(), c.alpha) << c.background;
        if (c.grey >= 0) {
            EXPECT_EQ(corner.red(), c.grey) << c.background;
        }
        image.save(printArtefactPath(QString("view3d_background%1.png").arg(c.background)));
    }
    // Three pictures make four renders: two for the first and one each for the others.
    EXPECT_EQ(GLPrint::renderCount(), 4);  // the first picture twice, then one render each
}

TEST_F(PrintFixture, PrintingPutsOnePageOnThePrinter)
{
    QTemporaryDir dir;
    // Writing to a PDF file needs no real printer. The temporary folder is declared earlier and
    // therefore outlives the printer that writes into it.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    ASSERT_TRUE(PrintOp::printDocumentToPrinter(doc.get(), 0, printer));
    const QImage page = renderPDF(dir.filePath("printed.pdf"), printArtefactPath("printed.png"));
    ASSERT_FALSE(page.isNull());
    // An A4 sheet is 595 points wide and its imageable area 559, which leaves 18 on each side;
    // hence the lower limit of 17 for the ink, with one pixel of tolerance.
    EXPECT_NEAR(page.width(), 595, 1);  // the whole A4 sheet with its margins
    const InkStats ink = inkOf(page);
    EXPECT_GT(ink.dark, 1000);
    EXPECT_GE(ink.minX, 17);  // inside the imageable area
    // The print dialog's answer decides.
    int asked = 0;
    // The comma counts the call and then answers false, as if the user had cancelled the dialog.
    PrintOp::setPrintDialogRunner([&](QPrinter&) { return ++asked, false; });
    PrintOp::shared().printDocument(doc.get(), 0, nullptr);
    // The hook must go before the counter it refers to leaves scope.
    PrintOp::setPrintDialogRunner({});
    EXPECT_EQ(asked, 1);
}

// --- the sheet ------------------------------------------------------------------------------

TEST_F(PrintFixture, OpeningTheSheetTakesTheEditorsStyleAndTheModesLayout)
{
    // Set before the sheet opens, because opening is the moment when the editor's style is copied
    // to the print key.
    defaults().setInteger(2, "perspectiveIndex");
    // Mode 1 opens the sheet for printing and mode 2 for exporting, which decides the title of the
    // default button and the first tab.
    PrintController* print = PrintController::showPanel(doc.get(), 1);
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(defaults().integerForKey("perspectiveIndexForPrinting"), 2);
    EXPECT_EQ(mainWindow()->attachedSheet(), print->window());
    EXPECT_EQ(print->defaultButton()->title(), "Print");
    EXPECT_FALSE(print->isInExportMode());
    EXPECT_EQ(print->pageLayoutTabView()->indexOfTabViewItem(print->pageLayoutTabView()->selectedTabViewItem()), 1);
    EXPECT_TRUE(print->pngCustomResolutionOptionsAreHidden());
    EXPECT_EQ(print->pageLayoutTabView()->frame().size.height, 310);
    EXPECT_GE(print->window()->minSize().width, 840);
    // The print styles' options and the sky switch show the stored values.
    std::vector<AttributedCheckBox*> boxes;
    std::vector<fw::Button*> switches;
    // A std::function, because the lambda has to call itself for the subviews.
    std::function<void(fw::View*)> walk = [&](fw::View* v) {
        // Tested first, so that a style option is not also counted among the plain switches.
        if (auto* box = dynamic_cast<AttributedCheckBox*>(v))
            boxes.push_back(box);
        else if (auto* b = dynamic_cast<fw::Button*>(v); b && b->buttonType() == fw::ButtonType::Switch)
            switches.push_back(b);
        for (const auto& sub : v->subviews())
            walk(sub.get());
    };
    walk(print->window()->contentView());
    EXPECT_EQ(boxes.size(), 18u);  // six options of three styles
    // The boxes show the opposite of what is stored: 0 gives a ticked box and any other number an
    // empty one.
    for (AttributedCheckBox* box : boxes)
        EXPECT_EQ(box->state(), defaults().integerForKey(box->prefixedKey()) == 0 ? 1 : 0) << box->prefixedKey().toStdString();
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(switches[0]->state(), 1);
    saveShot(print->window(), "print_sheet.png");
    print->window()->grabContents().save(printArtefactPath("print_sheet.png"));

    // Cancel: the sheet goes, the document lets go of its controller, nothing is printed.
    int printed = 0;
    // Cancelling must not get as far as the print dialog; a call would raise the count checked
    // below.
    PrintOp::setPrintDialogRunner([&](QPrinter&) { return ++printed, false; });
    print->cancelButton()->performClick(nullptr);
    PrintOp::setPrintDialogRunner({});
    EXPECT_EQ(mainWindow()->attachedSheet(), nullptr);
    EXPECT_EQ(PrintController::controllerForDocument(doc.get()), nullptr);
    EXPECT_EQ(printed, 0);
}

TEST_F(PrintFixture, SwitchingTheExportTypeChangesTabBackgroundsAndCustomFields)
{
    // Given a value other than the PNG key's 0 before the sheet opens, so that the pop-up's
    // selection tells which of the two keys it is showing.
    defaults().setInteger(1, "skyboxModeForPrinting_PDF");
    PrintController* sheet = PrintController::showPanel(doc.get(), 2);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->defaultButton()->title(), "Save As…");
    fw::TabView* tabs = sheet->pageLayoutTabView();
    // Asks for the selected tab anew on each call, since the selection changes during the test.
    const auto tab = [&] { return tabs->indexOfTabViewItem(tabs->selectedTabViewItem()); };
    fw::PopUpButton* background = sheet->skyboxModePopUpButton();
    EXPECT_EQ(tab(), 0);
    EXPECT_EQ(background->numberOfItems(), 3);
    EXPECT_EQ(background->selectedTag(), 0);  // PNG: transparent
    EXPECT_EQ(sheet->paperFormatSize(), fw::Size(1280, 720));

    // Mode 0 is the custom size and the only one of the two tried here that shows the number
    // fields.
    defaults().setInteger(0, "pngResolutionMode");
    EXPECT_FALSE(sheet->pngCustomResolutionOptionsAreHidden());
    defaults().setInteger(3, "pngResolutionMode");
    EXPECT_TRUE(sheet->pngCustomResolutionOptionsAreHidden());

    // Writing the default is enough: the open sheet follows it without a click on its own
    // controls.
    defaults().setInteger(1, "exportImagesAsType");
    EXPECT_EQ(tab(), 1);
    EXPECT_EQ(background->numberOfItems(), 2);
    // A PDF page cannot be transparent here, so the entry with tag 0 is taken out and two remain.
    // Entries are therefore looked up by tag, as their positions shift.
    EXPECT_EQ(background->indexOfItemWithTag(0), -1);
    EXPECT_EQ(background->selectedTag(), 1);  // the PDF value
    EXPECT_TRUE(sheet->pngOptionsAreHidden());
    EXPECT_EQ(sheet->paperFormatSize(), PrintInfo::imageableSize());
    // Choosing a background stores it under the current type's key.
    background->userSelectedItemAtIndex(background->indexOfItemWithTag(2));
    EXPECT_EQ(defaults().integerForKey("skyboxModeForPrinting_PDF"), 2);
    // The choice went to the PDF key alone, so going back to PNG would find its own background
    // again.
    EXPECT_EQ(defaults().integerForKey("skyboxModeForPrinting_PNG"), 0);
    sheet->cancelButton()->performClick(nullptr);
}

TEST_F(PrintFixture, ConfirmingAnExportWritesTheFileAndCancellingWritesNothing)
{
    QTemporaryDir dir;
    int asked = 0;
    QString offered;
    // Stands in for the save panel and notes what it was offered. Returning an empty path means
    // that the user cancelled.
    PrintControllerDelegate_Export::setSavePanelRunner([&](fw::SavePanel& panel) {
        ++asked;
        offered = panel.nameFieldStringValue() + "." + panel.allowedFileTypes().join(",");
        return QString();
    });
    PrintController* sheet = PrintController::showPanel(doc.get(), 2);
    ASSERT_NE(sheet, nullptr);
    sheet->defaultButton()->performClick(nullptr);
    EXPECT_EQ(asked, 1);
    // The suggested name carries the pixel size and the panel allows the matching type, so the two
    // joined end in "_1280x720.png".
    EXPECT_TRUE(offered.endsWith("_1280x720.png")) << offered.toStdString();
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    // The sheet goes away after a cancelled panel as well, which is why the next step has to open
    // a new one.
    EXPECT_EQ(mainWindow()->attachedSheet(), nullptr);

    const QString path = dir.filePath("flat.png");
    PrintControllerDelegate_Export::setSavePanelRunner([&](fw::SavePanel&) { return path; });
    sheet = PrintController::showPanel(doc.get(), 2);
    sheet->defaultButton()->performClick(nullptr);
    EXPECT_EQ(QImage(path).size(), QSize(1280, 720));
    EXPECT_EQ(mainWindow()->attachedSheet(), nullptr);
    EXPECT_EQ(PrintController::controllerForDocument(doc.get()), nullptr);
}

// Sends the export to places that cannot be written and expects a log entry, no file, and an alert
// on the document's window that names the path.
TEST_F(PrintFixture, AFailedExportWriteReachesTheUserAsAnAlert)
{
    QTemporaryDir dir;
    // A plain file where the path needs a folder makes the write fail for any user, including the
    // superuser, for whom the read-only folder below is left out.
    QFile blocker(dir.filePath("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    std::vector<QString> targets = {dir.filePath("not-a-folder/plan.png")};
    if (geteuid() != 0) {  // a read-only folder stops everyone but the superuser
        QDir(dir.path()).mkdir("locked");
        // The owner may read and enter the folder but not create files in it.
        QFile::setPermissions(dir.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        targets.push_back(dir.filePath("locked/plan.png"));
    }
    for (const QString& target : targets) {
        PrintControllerDelegate_Export::setSavePanelRunner([&](fw::SavePanel&) { return target; });
        PrintController* sheet = PrintController::showPanel(doc.get(), 2);
        ASSERT_NE(sheet, nullptr);
        fw::LogCapture log;
        sheet->defaultButton()->performClick(nullptr);
        EXPECT_TRUE(log.contains("couldn't write file"));
        EXPECT_FALSE(QFileInfo::exists(target));
        // The alert is attached to the same window as the sheet was, so the sheet has to be gone
        // by now.
        fw::Window* alert = mainWindow()->attachedSheet();
        ASSERT_NE(alert, nullptr) << target.toStdString();
        alert->grabContents().save(printArtefactPath("export_failed_alert.png"));
        bool mentionsFile = false;
        std::function<void(fw::View*)> walk = [&](fw::View* v) {
            if (auto* field = dynamic_cast<fw::TextField*>(v); field && field->stringValue().contains(target))
                mentionsFile = true;
            for (const auto& sub : v->subviews())
                walk(sub.get());
        };
        walk(alert->contentView());
        EXPECT_TRUE(mentionsFile) << target.toStdString();
        // Ends the alert, so that the window is free for the sheet of the next target.
        mainWindow()->endSheet(alert, fw::AlertFirstButtonReturn);
    }
    // Gives the write permission back before the temporary folder is removed. For the superuser
    // the folder was not made, and the call then changes nothing.
    QFile::setPermissions(dir.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Rendering the 3D view is costly, so the sheet keeps the picture and drops it only for changes
// that can alter it. Each step fills the cache, makes one change and looks whether the picture is
// still there.
TEST_F(PrintFixture, ChangesFlushThe3DPictureOnlyWhereItCanChange)
{
    PrintController* sheet = PrintController::showPanel(doc.get(), 2);
    ASSERT_NE(sheet, nullptr);
    GLPrintCache* cache = sheet->glPrintCache();
    // Asks for a small picture of 64 by 48, which fills the cache if it is empty, and reports
    // whether it now holds one.
    const auto filled = [&] {
        cache->image(GLPrintResolution::resolution(64, 48).get());
        return cache->hasImage();
    };
    struct Case {
        const char* key;
        qint64 value;
        bool flushes;
    };
    // The order matters: the PNG background is changed while PNG is still the export type, which a
    // later row switches to PDF. Plan style and text scale concern the 2D plan, so they leave the
    // picture alone.
    for (const Case& c : {Case{"drawSkyAndTerrainAsBackground", 0, true}, Case{"skyboxModeForPrinting_PNG", 1, true},
                          Case{"pngResolutionCustomX", 900, true}, Case{"pngResolutionMode", 1, true},
                          Case{"exportImagesAsType", 1, true}, Case{"perspectiveIndexForPrinting", 1, false},
                          Case{"printTextScale", 5, false}}) {
        ASSERT_TRUE(filled()) << c.key;
        defaults().setInteger(c.value, c.key);
        EXPECT_EQ(cache->hasImage(), !c.flushes) << c.key;
    }
    // The selected floor only redraws.
    ASSERT_TRUE(filled());
    // Sends the change notification by hand without changing the floor, which is enough to reach
    // the observers.
    doc->building()->willChangeValueForKey("_selectedFloor");
    doc->building()->didChangeValueForKey("_selectedFloor");
    EXPECT_TRUE(cache->hasImage());
    // The end of a light-map bake, told by the document's scene from the lighting thread.
    ASSERT_NE(doc->buildingScene(), nullptr);
    // The call comes from another thread, as it does after a real bake. Joining first makes sure
    // it has been made; the flush may then arrive through the main loop, which gets up to two
    // seconds.
    std::thread([&] { doc->buildingScene()->lightMapCalculationsDidFinish(); }).join();
    fw::RunLoop::main().runFor(2, [&] { return !cache->hasImage(); });
    EXPECT_FALSE(cache->hasImage());
    sheet->cancelButton()->performClick(nullptr);
}

TEST_F(PrintFixture, ThePreviewFitsThePaperAndShowsTheLightMapHintFor3DOnly)
{
    // At scale 4 the paper's long side is 4 * 400 = 1600 and the other is 1600 * 595 / 842 =
    // 1130.64. At scale 1 that would be 400 by 282.7, smaller than the view, so the frame keeps
    // the view's 600 by 400.
    const fw::Size s1 = Preview::frameSizeForPaper(fw::Size(842, 595), fw::Size(600, 400), 1);
    EXPECT_EQ(s1, fw::Size(600, 400));
    const fw::Size s4 = Preview::frameSizeForPaper(fw::Size(842, 595), fw::Size(600, 400), 4);
    EXPECT_DOUBLE_EQ(s4.width, 1600);
    EXPECT_NEAR(s4.height, 1130.64, 0.01);

    PrintController* sheet = PrintController::showPanel(doc.get(), 1);
    ASSERT_NE(sheet, nullptr);
    Preview* preview = sheet->preview();
    LightmapHintView* hint = sheet->lightmapHintView();
    const fw::Rect paper = preview->contentBounds();
    const fw::Size imageable = PrintInfo::imageableSize();
    EXPECT_NEAR(paper.size.width / paper.size.height, imageable.width / imageable.height, 0.01);
    EXPECT_TRUE(hint->isHidden());
    // The hint is switched on while the plan is showing. It counts as shown and its indicators
    // run, but its view stays hidden until the content mode becomes 1, the 3D view.
    preview->beginLightmapHints();
    EXPECT_TRUE(preview->showsLightmapHint());
    EXPECT_TRUE(hint->indicatorsAnimate());
    defaults().setInteger(1, "printContentMode");
    EXPECT_FALSE(hint->isHidden());
    defaults().setInteger(0, "printContentMode");
    EXPECT_TRUE(hint->isHidden());
    // A bake the document's scene starts and finishes shows the hint and takes it away again.
    ASSERT_NE(doc->buildingScene(), nullptr);
    // Ends the hint begun by hand, so that what follows is due to the scene's bake alone.
    preview->endLightmapHints();
    doc->buildingScene()->lightMapCalculationsDidStart();
    // The scene's messages may reach the preview later through the run loop, so each wait ends as
    // soon as the hint changes, or after two seconds.
    fw::RunLoop::main().runFor(2, [&] { return preview->showsLightmapHint(); });
    EXPECT_TRUE(preview->showsLightmapHint());
    doc->buildingScene()->lightMapCalculationsDidFinish();
    fw::RunLoop::main().runFor(2, [&] { return !preview->showsLightmapHint(); });
    EXPECT_FALSE(preview->showsLightmapHint());
    EXPECT_FALSE(hint->indicatorsAnimate());
    sheet->cancelButton()->performClick(nullptr);
}

TEST_F(PrintFixture, TheZoomStripZoomsByItsIntensityPerSecondBetweenOneAndFour)
{
    PrintController* sheet = PrintController::showPanel(doc.get(), 1);
    ASSERT_NE(sheet, nullptr);
    Preview* preview = sheet->preview();
    auto strip = fw::View::create<PreviewZoomControl>(fw::Rect(0, 0, 400, 24));
    strip->setPreview(preview);
    struct Case {
        double x;
        bool out;
        float intensity;
    };
    // The middle of the 400-wide strip, at 200, divides zooming out from zooming in, and the
    // intensity grows with the distance from it: 10 gives 0.25, 30 gives 0.5, 60 gives 1 and 200
    // gives 2.
    for (const Case& c : {Case{190, true, 0.25f}, Case{170, true, 0.5f}, Case{400, false, 2.0f}, Case{260, false, 1.0f}}) {
        strip->trackMouseAtX(c.x);
        EXPECT_EQ(strip->mouseInZoomOut(), c.out) << c.x;
        EXPECT_FLOAT_EQ(strip->mouseIntensity(), c.intensity) << c.x;
    }
    // 25 ticks make one second: two scale steps in at intensity 2, capped at 4.
    strip->mouseDown(fw::Event::mouseEvent(fw::EventType::LeftMouseDown, fw::Point(400, 10), 0, 0, nullptr).get());
    // Pressing the mouse starts the timer. The ticks below are sent by hand while the run loop
    // stands still, so the result does not depend on real time.
    ASSERT_TRUE(strip->hasTimer());
    strip->trackMouseAtX(400);
    for (int i = 0; i < 25; ++i)
        strip->handleTimer(nullptr);
    // Each tick adds 2 / 25 = 0.08, so 25 of them take the scale from 1 to 3.
    EXPECT_NEAR(preview->scale(), 3.0f, 1e-4);
    // Two more seconds would lead to 7, but the scale stops at 4.
    for (int i = 0; i < 50; ++i)
        strip->handleTimer(nullptr);
    EXPECT_FLOAT_EQ(preview->scale(), 4.0f);
    // The far left zooms out. 200 ticks are eight seconds, far more than the way from 4 down to 1
    // needs, so the lower limit must hold.
    strip->trackMouseAtX(0);
    for (int i = 0; i < 200; ++i)
        strip->handleTimer(nullptr);
    EXPECT_FLOAT_EQ(preview->scale(), 1.0f);
    strip->mouseUp(nullptr);
    EXPECT_FALSE(strip->hasTimer());
    EXPECT_FALSE(strip->pressed());
    sheet->cancelButton()->performClick(nullptr);
}

TEST_F(PrintFixture, ClosingTheDocumentTakesAnOpenSheetDown)
{
    PrintController* sheet = PrintController::showPanel(doc.get(), 2);
    ASSERT_NE(sheet, nullptr);
    // Asking again while it is up gives the same sheet.
    EXPECT_EQ(PrintController::showPanel(doc.get(), 1), sheet);
    // The fixture's reference keeps the document alive after closing, so it can still be asked
    // below. TearDown closes it a second time, which has to be harmless.
    doc->close();
    EXPECT_EQ(PrintController::controllerForDocument(doc.get()), nullptr);
    EXPECT_EQ(mainWindow()->attachedSheet(), nullptr);
}

TEST_F(PrintFixture, TheSheetsPictureFollowsTheDocumentsCamera)
{
    PrintController* sheet = PrintController::showPanel(doc.get(), 2);
    ASSERT_NE(sheet, nullptr);
    auto* camera = dynamic_cast<CameraRep*>(doc->building()->buildingRefs().cameraRep.get());
    ASSERT_NE(camera, nullptr);
    GLPrintCache* cache = sheet->glPrintCache();
    // Copied, so that the picture stays comparable after the cache has dropped its own.
    const auto picture = [&] { return cache->image(GLPrintResolution::resolution(160, 120).get())->qimage().copy(); };
    // Puts each change between the begin and end calls, so that it takes effect at once.
    const auto move = [&](const std::function<void()>& change) {
        camera->beginSyncWithTargetImmediately();
        change();
        camera->endSyncWithTargetImmediately();
    };
    move([&] {
        camera->setHeight(5000);
        camera->setRotationX(0);
    });
    // Also fills the cache, which the first step of the loop relies on.
    QImage last = picture();
    last.save(printArtefactPath("camera_before.png"));
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The changes add up, each starting from the pose the one before it left.
    for (const Case& c : {Case{"height", [&] { camera->setHeight(300); }},
                          Case{"turn", [&] { camera->setRotation(camera->cameraRotation() + 90); }},
                          Case{"tilt", [&] { camera->setRotationX(-30); }},
                          Case{"origin", [&] { camera->straveX(400); }}}) {
        ASSERT_TRUE(cache->hasImage()) << c.what;
        move(c.change);
        // The cache is emptied by the change to the camera itself, before the scene has taken the
        // new pose.
        EXPECT_FALSE(cache->hasImage()) << c.what;
        // The scene takes the camera on its modification thread: give it a moment to arrive.
        QImage now = picture();
        // A picture taken too early still shows the old pose, and the cache would keep returning
        // it, so it is flushed before each new try. 40 tries of 0.05 seconds allow two seconds in
        // all.
        for (int tries = 0; now == last && tries < 40; ++tries) {
            fw::RunLoop::main().runFor(0.05);
            cache->flushImage();
            now = picture();
        }
        EXPECT_NE(now, last) << c.what;
        now.save(printArtefactPath(QString("camera_after_%1.png").arg(c.what)));
        last = now;
    }
    sheet->cancelButton()->performClick(nullptr);
    // Once the sheet is gone the camera is no longer watched.
    move([&] { camera->setHeight(800); });
}

TEST_F(PrintFixture, The3DPictureIsTheViewsOwnFrameTheRightWayUp)
{
    // Outside the flat at eye height, looking at it level: sky above, terrain below.
    auto* camera = dynamic_cast<CameraRep*>(doc->building()->buildingRefs().cameraRep.get());
    ASSERT_NE(camera, nullptr);
    MainWindowController* controller = doc->mainWindowController();
    ASSERT_NE(controller, nullptr);
    // The view draws frames of its own only in a window that is shown.
    controller->showWindow();
    MainGLView* gl = doc->glController() ? doc->glController()->glView() : nullptr;
    ASSERT_NE(gl, nullptr);
    camera->beginSyncWithTargetImmediately();
    // The flat spans 0 to 600 in y, so the camera stands 1900 units away from it.
    camera->setCenter(fw::Point(450, 2500));
    camera->setHeight(170);
    camera->setRotation(0);
    camera->setRotationX(0);
    camera->endSyncWithTargetImmediately();
    defaults().setInteger(1, "drawSkyAndTerrainAsBackground");
    QImage frame;
    // Each poll lets the loop run, draws the window and takes the newest frame. It ends with the
    // first frame larger than 32 pixels each way, or after 20 seconds.
    fw::RunLoop::main().runFor(20, [&] {
        fw::RunLoop::main().runFor(0.1);
        controller->window()->contentView()->display();
        frame = gl->lastFrame();
        return !frame.isNull() && frame.width() > 32 && frame.height() > 32;
    });
    ASSERT_FALSE(frame.isNull());
    // The first usable frame may still show an earlier pose or an unfinished scene, so another
    // half second passes before the one to compare is drawn.
    fw::RunLoop::main().runFor(0.5);
    controller->window()->contentView()->display();
    // Dropping the alpha channel on both pictures leaves just the colours to compare.
    frame = GLView::opaqueFrame(gl->lastFrame()).convertToFormat(QImage::Format_RGB32);
    // The custom size is set to the frame's own, so that both pictures show the same section and
    // no rescaling adds differences.
    defaults().setInteger(frame.width(), "pngResolutionCustomX");
    defaults().setInteger(frame.height(), "pngResolutionCustomY");
    const QImage exported =
        QImage::fromData(ImageExportData::exportDataForDocument(doc.get(), 1, 0, 0)->getNSData()).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(exported.size(), frame.size());
    frame.save(printArtefactPath("view3d_frame.png"));
    exported.save(printArtefactPath("view3d_exported.png"));
    // Mean difference per channel over a coarse grid: the same picture differs by little, the
    // picture upside down by much more.
    const auto difference = [](const QImage& a, const QImage& b) {
        // Shrinking to 64 by 48 evens out small differences along edges and leaves the broad areas
        // such as sky and terrain.
        const QImage sa = a.scaled(64, 48, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage sb = b.scaled(64, 48, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        double sum = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                const QColor p = sa.pixelColor(x, y), q = sb.pixelColor(x, y);
                sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue());
            }
        // The mean over 64 * 48 * 3 = 9216 channel values, from 0 for equal pictures up to 255.
        return sum / (64 * 48 * 3);
    };
    const double same = difference(frame, exported);
    const double turned = difference(frame, exported.mirrored(false, true));
    EXPECT_LT(same, 12.0);
    // Proves that the first check means something: a single-coloured picture would match upside
    // down as well. With a difference of 5 the right way up, the turned one has to exceed 18.
    EXPECT_GT(turned, same * 2 + 8) << "the frame has a top and a bottom to tell apart";
}

TEST_F(PrintFixture, TheExportPanelStartsBesideTheDocumentNotInsideIt)
{
    MyDocumentController documents;
    QTemporaryDir dir;
    QString startedIn;
    // Notes the starting folder and cancels, so that nothing is written.
    PrintControllerDelegate_Export::setSavePanelRunner([&](fw::SavePanel& panel) {
        startedIn = panel.directoryURL();
        return QString();
    });
    // Untitled: the folder documents are kept in.
    PrintController::showPanel(doc.get(), 2)->defaultButton()->performClick(nullptr);
    EXPECT_EQ(startedIn, documents.documentFolder());
    // A saved document is itself a folder, so starting "inside it" would put exports among its own
    // files. The expected folder is the one that contains the package.
    const QString package = dir.filePath("Flat.domovia");
    QString error;
    ASSERT_TRUE(doc->saveToURL(package, &error)) << error.toStdString();
    PrintController::showPanel(doc.get(), 2)->defaultButton()->performClick(nullptr);
    // Canonical paths are compared because a temporary folder may be reached through a symbolic
    // link, which gives one place two spellings.
    EXPECT_EQ(QFileInfo(startedIn).canonicalFilePath(), QFileInfo(dir.path()).canonicalFilePath());
}

TEST_F(PrintFixture, TheSheetOpenedFromAMenuCommandTakesItsAccessorInsteadOfNestingOne)
{
    // A menu command runs in an accessor of its own; the sheet it opens works in that one.
    fw::LogCapture log;
    {
        // The inner block ends the command's accessor before the sheet is cancelled, so the sheet
        // has to outlive the accessor it was opened in.
        AccessorDoc command(doc.get(), AccessorReason::MenuCommand, true);
        PrintController* sheet = PrintController::showPanel(doc.get(), 2);
        ASSERT_NE(sheet, nullptr);
        // Compares addresses: the current accessor must still be the command's own, not one the
        // sheet put over it.
        EXPECT_EQ(GetCurrentAccessorDoc(), &command);
    }
    EXPECT_EQ(log.count("invalid instance count"), 0) << log.lines().join('\n').toStdString();
    // Looked up through the document, as the sheet's pointer ended with the block; it also shows
    // that the sheet is still registered.
    PrintController::controllerForDocument(doc.get())->cancelButton()->performClick(nullptr);
}
