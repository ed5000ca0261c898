// A scanned plan laid under the furnished flat: the standard and CAD styles draw it beneath the
// walls and rooms, the detail style over them at most two thirds opaque.
#include "RenderStyleFixture.h"

#include "Classes/FloorPlan/FloorView.h"
#include "Classes/Panels/Background/BgContainer.h"
#include "Classes/Panels/Background/BgContainerCopy.h"
#include "Classes/Panels/Background/BgItem.h"
#include "Classes/Panels/Background/BgItemCPDesc.h"
#include "Classes/Panels/Background/BgLayer.h"
#include "Classes/Transactions/AccessorBG.h"

#include "Platform/Graphics/BezierPath.h"

#include <QtCore/QDir>
#include <QtGui/QColor>
#include <QtGui/QPainter>

using fw::Point;
using fw::Rect;
using fw::Size;

namespace {
// The document's package as the images see it: the flat's building, a folder of plan images.
struct ScanDocument : TestDocument {
    QString layers;
    QString bgLayersPath() override { return layers; }
    QString nextBgItemUnique() override { return fw::format("%i", ++unique); }
    int unique = 0;
};

struct BgUnderThePlan : RenderStyleFixture {
    void SetUp() override
    {
        RenderStyleFixture::SetUp();
        ASSERT_TRUE(package.isValid());
        scans.layers = QDir(package.path()).filePath("Contents/BgLayers");
        scans.building_ = building.get();
        buildFlat();
        furnish();
        // A scan: pale blue paper with dark blue lines every metre, a little off the flat's walls.
        QImage scan(1100, 900, QImage::Format_RGB32);
        scan.fill(QColor(190, 215, 255));
        QPainter p(&scan);
        p.setPen(QPen(QColor(20, 40, 160), 6));
        for (int x = 30; x < 1100; x += 100)
            p.drawLine(x, 0, x, 900);
        for (int y = 30; y < 900; y += 100)
            p.drawLine(0, y, 1100, y);
        p.end();
        const QString folder = QDir(scans.layers).filePath(floor->sourceFloorUnique() + "/1");
        QDir().mkpath(folder);
        ASSERT_TRUE(scan.save(QDir(folder).filePath("image"), "PNG"));
        container = BgContainer::containerWithDocument(&scans);
        auto d = fw::make<BgItemCPDesc>();
        d->initWithUnique("2", QString("BgLayers:%1/1/image").arg(floor->sourceFloorUnique()), "scan", Point(-50, -50),
                          Size(1100, 900), 0, 1, 0, 0, 0, 0, 0, 3);
        building->selectFloor(floor);
        AccessorBG a(static_cast<IBgContainer*>(container.get()), AccessorReason::EditCommand, true);
        ASSERT_NE(BgItemFactory::addBgItem(d.get(), true, a), nullptr);
    }
    void TearDown() override
    {
        container = nullptr;
        scans.building_ = nullptr;
        RenderStyleFixture::TearDown();
    }
    // The flat as the floor view draws it, with the scan's layer in the two background steps.
    QImage drawWithScan(IPerspective& style, FloorView* view, bool withScan)
    {
        const Rect plan(-50, -50, 1100, 900);
        fw::Ref<fw::Image> image = fw::Image::imageWithSize(plan.size);
        image->setFlipped(true);
        image->lockFocus();
        fw::Color::whiteColor().setFill();
        fw::BezierPath::fillRect(Rect(Point(), plan.size));
        fw::AffineTransform::translation(-plan.origin.x, -plan.origin.y).concat();
        fw::Object* layer = withScan ? container->currentLayer() : nullptr;
        const auto step = [&](bool beneath) {
            AccessorDoc a(&document, AccessorReason::AdHocRead, false);
            style.pushRenderContext(a, floor, view, 1);
            if (beneath)
                style.renderBgLayerBeneathItems(plan, layer, false);
            else
                style.renderBgLayerOverItems(plan, layer, false);
            style.popRenderContext();
        };
        step(true);
        drawLayers(style, plan, 1, 1, view);
        step(false);
        image->unlockFocus();
        return image->qimage().convertToFormat(QImage::Format_RGB32);
    }

    QTemporaryDir package;
    ScanDocument scans;
    fw::Ref<BgContainer> container;
};
}  // namespace

TEST_F(BgUnderThePlan, TheScanLiesUnderThePlanOrOverItByStyle)
{
    auto view = fw::make<FloorView>();
    view->setZoomFactor(1);
    const struct {
        const char* name;
        fw::Ref<StandardPerspective> style;
        bool over;
    } styles[] = {
        {"standard", makeStyle<StandardPerspective>(StandardPerspective::factoryPrefix()), false},
        {"cad", makeStyle<CADPerspective>(CADPerspective::factoryPrefix()), false},
        {"detail", makeStyle<DetailPerspective>(DetailPerspective::factoryPrefix()), true},
    };
    for (const auto& s : styles) {
        SCOPED_TRACE(s.name);
        const QImage with = drawWithScan(*s.style, view.get(), true);
        const QImage without = drawWithScan(*s.style, view.get(), false);
        savePicture(with, QString("scan-%1.png").arg(s.name));
        const auto at = [](const QImage& i, double x, double y) { return QColor(i.pixel(int(x + 50), int(y + 50))); };
        // Outside the flat the scan's paper shows in every style, paler in the detail style.
        const QColor paper = at(with, 1030, 840);
        EXPECT_GT(paper.blue(), paper.red() + (s.over ? 30 : 50));
        EXPECT_EQ(at(without, 1030, 840), QColor(Qt::white));
        // The middle of a wall between two rooms: beneath, the wall covers the scan; over, the
        // scan tints the wall.
        const QColor wallWith = at(with, 400, 300), wallWithout = at(without, 400, 300);
        if (s.over)
            EXPECT_GT(wallWith.blue() - wallWith.red(), wallWithout.blue() - wallWithout.red() + 20);
        else
            EXPECT_EQ(wallWith, wallWithout);
    }
}
