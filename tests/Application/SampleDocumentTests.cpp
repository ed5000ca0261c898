// The shipped sample documents: each opens cleanly and holds a furnished plan whose library items
// are the shipped models, whose doors and windows sit in their walls and whose furniture keeps
// out of the walls. Pictures of each plan and a view from above go to build/tests/samples/.
#include "PrintFixture.h"
#include "Classes/Building/FloorInternals.h"
#include "SampleDocuments.h"

#include "Classes/Application/ImageExport.h"
#include "Classes/Application/StartupSheet.h"
#include "Classes/Materials/PathFactory.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Model/Stair.h"

#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUuid>
#include <QtGui/QPainterPath>

#include <functional>
#include <set>

namespace {

// Totals over a whole document, filled by contentsOf. Lamps and plants count as furniture, because
// whatever is listed among the furnitures without being a Stair goes there.
struct Contents {
    int furniture = 0, doors = 0, windows = 0, stairs = 0;
};

// What each sample holds, in the start-up sheet's order.
const struct Expected {
    const char* name;
    int floors;
    // One entry for each floor, ground floor first: the test indexes it with the floor number, so
    // its length must match `floors`.
    std::vector<size_t> rooms;  // per floor
    int furniture, doors, windows, stairs;
} kExpected[] = {
    {"Family Flat", 1, {6}, 37, 7, 8, 0},
    {"Studio", 1, {2}, 20, 2, 4, 0},
    {"City Apartment", 1, {4}, 29, 4, 5, 0},
    {"Garden Cottage", 1, {3}, 25, 4, 6, 0},
    {"Attic Rooms", 1, {3}, 23, 3, 5, 0},
    {"Town House", 2, {4, 4}, 41, 7, 12, 1},
};

// The floor a door needs free on both sides of its wall, from the wall's faces.
constexpr double kDoorClearance = 80;

// Items hung from the ceiling stand in nobody's way.
bool standsOnTheFloor(Furniture* f) { return !f->incompletePath().endsWith("/CeilingLamp.xml"); }

QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath p;
    p.addPolygon(QPolygonF(QList<QPointF>(points)));
    p.closeSubpath();
    return p;
}

// A stair is listed on every floor it reaches: it counts once, on the floor it stands on.
Contents contentsOf(MyDocument& doc)
{
    Contents c;
    for (const fw::Value& fv : *doc.building()->floors()) {
        Floor* floor = fv.as<Floor>();
        for (const fw::Value& v : *floor->floorInternals().furnitures) {
            // A stair met on a floor other than its own falls through both branches. In the town
            // house the upper floor lists the stair too, yet the total stays 1 and the furniture
            // count is untouched.
            auto* stair = dynamic_cast<Stair*>(v.toObject());
            if (!stair)
                ++c.furniture;
            else if (stair->floor() == floor)
                ++c.stairs;
        }
        for (const fw::Value& v : *floor->floorInternals().gaps)
            (dynamic_cast<Door*>(v.toObject()) ? c.doors : c.windows) += 1;
    }
    return c;
}

// The distinct lines reading a document logs.
QSet<QString> logOfOpening(const QString& path)
{
    // The capture starts before the document exists, so lines from init, reading and
    // documentDidLoad are all in it. The lines are collected before the final close, which keeps
    // anything logged while closing out of the comparison.
    fw::LogCapture capture;
    auto doc = fw::make<MyDocument>();
    doc->init();
    QString error;
    if (!doc->readFromURL(path, MyDocument::DocumentType, &error)) {
        // ASSERT_TRUE cannot be used in a function that returns a value, so the failure is
        // recorded by hand and an empty set returned.
        ADD_FAILURE() << path.toStdString() << ": " << error.toStdString();
        doc->close();
        return {};
    }
    doc->documentDidLoad();
    QSet<QString> lines;
    for (const QString& line : capture.lines())
        lines.insert(line);
    doc->close();
    return lines;
}

// Every model the samples use, once each, apart from each other in one big room of two
// storeys: what reading these models logs at all. The samples may log nothing beyond it.
samples::Plan everyModelOnce()
{
    // Ordered sets drop repeats and give the same layout on each run.
    std::set<QString> furniture, doors, windows;
    for (int i = 0; i < StartupSheetData::SampleCount; ++i)
        for (const samples::Storey& s : samples::samplePlan(i).storeys) {
            for (const samples::Item& item : s.items)
                furniture.insert(item.model);
            // door() and window() put their folder in front again, so only the file name is kept:
            // Doors2/Config/C_Door_Simple_1.xml becomes C_Door_Simple_1.xml. Items keep their
            // folder, since at() adds none.
            for (const samples::Opening& o : s.openings)
                (o.isDoor ? doors : windows).insert(o.model.section('/', -1));
        }
    samples::Storey g;
    g.w = 3000, g.h = 2000, g.rooms = 1;
    // Doors go along the north wall line and windows along the south one, 300 apart. Ten fit on
    // the 3000 wide wall, the last at 2900; an eleventh at 3200 would lie beyond its end, where
    // wallThrough finds nothing.
    double x = 200;
    for (const QString& d : doors)
        g.door(qPrintable(d), x, 0), x += 300;
    x = 200;
    for (const QString& w : windows)
        g.window(qPrintable(w), x, 2000), x += 300;
    int k = 0;
    for (const QString& model : furniture) {
        // Eight items to a row: item 9 lands in column 1 of row 1, at (630, 700). The qPrintable
        // buffer lives until the call returns, which is enough because at() makes a QString of it.
        g.at(qPrintable(model), 300 + (k % 8) * 330, 300 + (k / 8) * 400);
        ++k;
    }
    // The upper storey repeats walls and openings without the items, so a furniture model is still
    // placed once, while the stair among them has a floor to climb to.
    samples::Storey u = g;
    u.items.clear();
    return samples::Plan{{g, u}};
}

QString samplesArtefactPath(const QString& name)
{
    QDir dir(QCoreApplication::applicationDirPath());
    dir.mkpath("samples");
    return dir.filePath("samples/" + name);
}

fw::Ref<MyDocument> openShipped(int index, bool withWindow)
{
    // Being static, the folder is shared by the tests and lasts until the program ends, so a copy
    // stays on disk as long as its document may need it. The fresh id in the name gives each
    // opening of the same sample its own copy.
    static QTemporaryDir copies;
    const QString copy = samples::privateCopyOfSample(
        index, copies.filePath(QString("copy_%1_%2.domovia").arg(index).arg(QUuid::createUuid().toString(QUuid::Id128))));
    auto doc = fw::make<MyDocument>();
    doc->init();
    QString error;
    // An empty path means the copy failed; reading is then skipped. The caller gets a null
    // reference with the failure already recorded, and otherwise an open document it has to close.
    if (copy.isEmpty() || !doc->readFromURL(copy, MyDocument::DocumentType, &error)) {
        ADD_FAILURE() << "sample " << index + 1 << ": " << error.toStdString();
        doc->close();
        return nullptr;
    }
    if (withWindow)
        doc->makeWindowControllers();
    doc->documentDidLoad();
    return doc;
}

// The check on every floor of every shipped sample, each opened without a window.
void forEachSampleFloor(const std::function<void(MyDocument&, Floor*)>& check)
{
    // An ASSERT inside `check` leaves just that call, so the remaining floors and samples are
    // still examined, as they are after a sample that did not open. The document is closed after
    // its last floor, so `check` must not keep pointers into it.
    for (int i = 0; i < int(std::size(kExpected)); ++i) {
        SCOPED_TRACE(kExpected[i].name);
        fw::Ref<MyDocument> doc = openShipped(i, false);
        if (!doc)
            continue;
        for (const fw::Value& fv : *doc->building()->floors()) {
            SCOPED_TRACE("floor " + fv.as<Floor>()->unique().toStdString());
            check(*doc, fv.as<Floor>());
        }
        doc->close();
    }
}

// Where a docked opening begins and ends along its wall, as distances from the wall's origin node.
std::pair<double, double> spanOnWall(Gap* gap)
{
    Wall* wall = gap->wall();
    const fw::Point a = wall->originNode()->origin(), b = wall->destinationNode()->origin(), o = gap->origin();
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    // The projection of the opening's centre on the wall's direction. For a wall from (0, 0) to
    // (400, 0) and an opening 90 wide at (150, 0), t is 150 and the span 105 to 195. The gap must
    // be docked and the wall longer than zero, as len divides.
    const double t = ((o.x - a.x) * dx + (o.y - a.y) * dy) / len;
    const double half = gap->size().width / 2;
    return {t - half, t + half};
}

class SampleDocumentTest : public DocumentTest {};

}  // namespace

TEST_F(SampleDocumentTest, EachSampleOpensWithoutALogLineAndHoldsItsFurnishing)
{
    ASSERT_EQ(std::size(kExpected), size_t(StartupSheetData::SampleCount));
    const QString small = path("small.domovia");
    {
        // Saved, closed and read back, so the baseline holds what reading logs and not what
        // building logs.
        fw::Ref<MyDocument> doc = samples::buildPlanDocument(everyModelOnce());
        ASSERT_TRUE(doc->saveToURL(small));
        doc->close();
    }
    const QSet<QString> baseline = logOfOpening(small);
    for (int i = 0; i < int(std::size(kExpected)); ++i) {
        const Expected& e = kExpected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(StartupSheetList::sampleName(i), QString(e.name));
        // Set difference on the exact text: a line passes when the baseline has the same one,
        // however often either document logged it.
        const QStringList extra = (logOfOpening(samples::privateCopyOfSample(i, path(QString("logged_%1.domovia").arg(i)))) - baseline).values();
        EXPECT_TRUE(extra.isEmpty()) << extra.join("\n").toStdString();
        fw::Ref<MyDocument> doc = openShipped(i, false);
        ASSERT_TRUE(doc);
        // Stops the test on a mismatch, because the loops below index the floors by number.
        ASSERT_EQ(doc->building()->floors()->count(), size_t(e.floors));
        for (int f = 0; f < e.floors; ++f)
            EXPECT_EQ(roomsOf(doc->building()->floors()->objectAtIndex(f).as<Floor>()).size(), e.rooms[f]) << "floor " << f;
        const Contents c = contentsOf(*doc);
        EXPECT_EQ(c.furniture, e.furniture);
        EXPECT_EQ(c.doors, e.doors);
        EXPECT_EQ(c.windows, e.windows);
        EXPECT_EQ(c.stairs, e.stairs);
        // A stair climbs to the floor above and is listed there as the same object.
        for (const fw::Value& v : *doc->building()->floors()->objectAtIndex(0).as<Floor>()->floorInternals().furnitures)
            if (auto* stair = dynamic_cast<Stair*>(v.toObject())) {
                ASSERT_GE(e.floors, 2);
                EXPECT_EQ(stair->relevantFloors().size(), 2u);
                Floor* upper = doc->building()->floors()->objectAtIndex(1).as<Floor>();
                EXPECT_NE(upper->floorInternals().furnitures->indexOfObjectIdenticalTo(v), fw::Array::NotFound);
            }
        doc->close();
    }
}

TEST_F(SampleDocumentTest, EveryLibraryItemOfTheSamplesIsAShippedModel)
{
    const QString models = PathFactory::shared().modelPath();
    forEachSampleFloor([&](MyDocument& doc, Floor* floor) {
        LibDataFactory* library = doc.libDataFactory();
        ASSERT_TRUE(library);
        std::vector<XMLSelectable*> all;
        for (const fw::Value& v : *floor->floorInternals().furnitures)
            all.push_back(v.as<XMLSelectable>());
        for (const fw::Value& v : *floor->floorInternals().gaps)
            all.push_back(v.as<XMLSelectable>());
        // Without this an empty floor would pass, as the loop below would have nothing to check.
        EXPECT_FALSE(all.empty());
        for (XMLSelectable* item : all) {
            const QString path = item->incompletePath();
            ASSERT_TRUE(path.startsWith("Models:")) << path.toStdString();
            LibData* data = library->libDataForIncompletePath(path);
            ASSERT_TRUE(data) << path.toStdString();
            EXPECT_FALSE(data->representsImportedModel()) << path.toStdString();
            // mid(7) cuts the seven characters of "Models:", checked above:
            // Models:Living/Sofa_3Seat.xml is looked for as Living/Sofa_3Seat.xml in the model
            // folder.
            EXPECT_TRUE(QFileInfo(models + "/" + path.mid(7)).isFile()) << path.toStdString();
        }
    });
}

TEST_F(SampleDocumentTest, EveryOpeningLiesInItsWallAndNoneOverlapsAnother)
{
    forEachSampleFloor([](MyDocument&, Floor* floor) {
        std::map<Wall*, std::vector<std::pair<double, double>>> spans;
        for (const fw::Value& v : *floor->floorInternals().gaps) {
            auto* gap = v.as<Gap>();
            ASSERT_TRUE(gap->isDockedToWall()) << gap->unique().toStdString();
            Wall* wall = gap->wall();
            EXPECT_TRUE(wall->gaps()->containsObject(fw::Value(gap)));
            const auto [from, to] = spanOnWall(gap);
            EXPECT_GE(from, 0) << gap->unique().toStdString();
            EXPECT_LE(to, wall->wallLength()) << gap->unique().toStdString();
            // On the wall's axis, turned with it.
            EXPECT_NEAR(std::fmod(std::abs(gap->angle() - wall->angle()) + 1, 180.0), 1, 0.5) << gap->unique().toStdString();
            // The height of a gap is its depth across the wall; the doorway test relies on this
            // when it takes half of it as the distance to the wall's face.
            EXPECT_FLOAT_EQ(gap->size().height, wall->lineWidth()) << gap->unique().toStdString();
            spans[wall].push_back({from, to});
        }
        for (auto& [wall, list] : spans) {
            // Sorted by start, so if two openings overlap, some neighbouring pair does too.
            // Touching ends are allowed.
            std::sort(list.begin(), list.end());
            for (size_t k = 1; k < list.size(); ++k)
                EXPECT_LE(list[k - 1].second, list[k].first) << "openings overlap in wall " << wall->unique().toStdString();
        }
    });
}

TEST_F(SampleDocumentTest, NoFurnitureCrossesAWallOrLeavesTheBuilding)
{
    forEachSampleFloor([](MyDocument&, Floor* floor) {
        std::vector<std::pair<Wall*, QPainterPath>> walls;
        QRectF outline;
        for (const fw::Value& v : *floor->floorInternals().walls) {
            auto* wall = v.as<Wall>();
            if (wall->isVirtualWall())
                continue;
            fw::BezierPath* path = wall->intersectionPath();
            ASSERT_TRUE(path) << wall->unique().toStdString();
            walls.push_back({wall, path->toQPainterPath()});
            outline = outline.united(walls.back().second.boundingRect());
        }
        for (const fw::Value& v : *floor->floorInternals().furnitures) {
            auto* f = v.as<Furniture>();
            const QPainterPath footprint = f->simpleBounds()->toQPainterPath();
            const std::string what = (f->incompletePath() + " at " + QString::fromStdString(pointText(f->origin()))).toStdString();
            EXPECT_TRUE(outline.contains(footprint.boundingRect())) << what;
            for (const auto& [wall, band] : walls)
                EXPECT_FALSE(band.intersects(footprint)) << what << " crosses wall " << wall->unique().toStdString();
        }
    });
}

TEST_F(SampleDocumentTest, NothingStandsInADoorway)
{
    forEachSampleFloor([](MyDocument&, Floor* floor) {
        for (const fw::Value& v : *floor->floorInternals().gaps) {
            auto* door = dynamic_cast<Door*>(v.toObject());
            if (!door)
                continue;
            const double a = door->angle() * M_PI / 180, half = door->size().width / 2, face = door->size().height / 2;
            const QPointF o(door->origin().x, door->origin().y), d(std::cos(a), std::sin(a)), n(-std::sin(a), std::cos(a));
            for (const double side : {1.0, -1.0}) {
                // The free strip starts at the wall's face, half its thickness from the axis. A
                // door 90 wide in a wall 12 thick needs the band from 6 to 86 on either side, as
                // wide as the door.
                const QPointF nearFace = o + n * side * face, farFace = o + n * side * (face + kDoorClearance);
                const QPainterPath way = polygon({nearFace - d * half, nearFace + d * half, farFace + d * half, farFace - d * half});
                for (const fw::Value& item : *floor->floorInternals().furnitures) {
                    auto* f = item.as<Furniture>();
                    if (!standsOnTheFloor(f))
                        continue;
                    EXPECT_FALSE(way.intersects(f->simpleBounds()->toQPainterPath()))
                        << f->incompletePath().toStdString() << " before door " << door->unique().toStdString() << " at "
                        << pointText(door->origin());
                }
            }
        }
    });
}

// The plan of each sample and a view from above, for a person to look at.
TEST_F(PrintFixture, SamplePicturesShowThePlanAndTheViewFromAbove)
{
    // The fixture's document gives way to the samples, which take its place in `doc`; the last
    // line of the test puts a new one back for the fixture.
    doc->close();
    doc = nullptr;
    for (int i = 0; i < int(std::size(kExpected)); ++i) {
        SCOPED_TRACE(kExpected[i].name);
        doc = openShipped(i, true);
        ASSERT_TRUE(doc);
        fw::RunLoop::main().runFor(0.05);
        for (int f = 0; f < int(doc->building()->floors()->count()); ++f) {
            doc->building()->selectFloorWithIndex(f);
            fw::UserDefaults::standardUserDefaults().setInteger(0, "perspectiveIndexForPrinting");
            const QImage plan = QImage::fromData(ImageExportData::exportDataForDocument(doc.get(), 0, 0, 2)->getNSData());
            ASSERT_FALSE(plan.isNull());
            // Catches a picture that is valid but blank. As an EXPECT it lets the test go on, so
            // the picture is still saved to look at.
            EXPECT_GT(inkOf(plan).dark, 2000);
            plan.save(samplesArtefactPath(QString("sample_%1_floor%2_plan.png").arg(i + 1).arg(f)));
        }
        doc->building()->selectFloorWithIndex(0);
        auto* camera = dynamic_cast<CameraRep*>(doc->building()->buildingRefs().cameraRep.get());
        ASSERT_TRUE(camera);
        fw::Rect plan;
        {
            AccessorDoc accessor(doc.get(), AccessorReason::AdHocRead, false);
            plan = ModelInfo::closeBoundsForPrinting(accessor);
        }
        const fw::Point middle(plan.origin.x + plan.size.width / 2, plan.origin.y + plan.size.height / 2);
        struct View {
            const char* name;
            fw::Point at;
            float height, rotation, tilt;
        };
        // Above looks straight down on the middle from 1800. South stands 300 beyond the plan's
        // lower edge, as y grows downwards, and looks down at 35 degrees.
        for (const View& v : {View{"above", middle, 1800, 0, -90},
                              View{"south", fw::Point(middle.x, plan.origin.y + plan.size.height + 300), 900, 0, -35}}) {
            camera->beginSyncWithTargetImmediately();
            const fw::Point now = camera->centerPoint(), origin = camera->origin();
            // The camera is moved by shifting its origin as far as its centre has to go: with the
            // centre at (100, 100), the origin at (90, 90) and a target of (500, 300), the origin
            // becomes (490, 290).
            camera->properties()->setObject(fw::Point(origin.x + v.at.x - now.x, origin.y + v.at.y - now.y), "origin");
            camera->setHeight(v.height);
            camera->setRotation(v.rotation);
            camera->setRotationX(v.tilt);
            camera->endSyncWithTargetImmediately();
            const QImage view = QImage::fromData(ImageExportData::exportDataForDocument(doc.get(), 1, 0, 2)->getNSData());
            EXPECT_FALSE(view.isNull()) << v.name;
            view.save(samplesArtefactPath(QString("sample_%1_view_%2.png").arg(i + 1).arg(v.name)));
        }
        doc->close();
        doc = nullptr;
    }
    doc = makeWindowedDocument(0);
}
