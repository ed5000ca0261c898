// The materials' hot paths against a baseline in the same run:
// - reading a table file of 2,000 materials into a table, against parsing the same XML only;
// - writing that table back into its template, against serialising the parsed document only;
// - filling 200 wall outlines with a brick tile at zoom 1.5, against filling them with a colour;
// - 3D retains and releases of a textured configuration (cache lookups under the lock), against
//   an atomic counter.

#include "Classes/Materials/MConfig.h"
#include "Classes/Materials/MConfigReader.h"
#include "Classes/Materials/MConfigWriter.h"
#include "Classes/Materials/MaterialCache.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Materials/MaterialDocument.h"
#include "Classes/Materials/PatternCache.h"

#include "Classes/Base/FilePathFolders.h"

#include "Platform/Archive/XMLDocument.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <QtGui/QGuiApplication>
#include <benchmark/benchmark.h>
#include <atomic>
#include <cmath>

namespace {

// The least the materials code needs of a document. It is its own path document, has no bundle
// path and reports every configuration as unused. The table and the pattern cache the cases work
// on are inherited, so each new instance starts with its own.
class BenchDocument : public fw::Object, public MaterialDocumentHolder {
public:
    QString currentBundlePath() override { return QString(); }
    fw::Object* pathDocument() override { return this; }
    QStringList configIDsUsedByDefaults() override { return {}; }
    int configIDUseCountInItems(const QString&) override { return 0; }
    QString matSelectedCategory() override { return "Walls"; }
    // A constant is enough here: the refs in bigTable() run from -1000 to -2999, so this one
    // clashes with none of them.
    QString nextMConfigImporterRefUnique() override { return "-300001"; }
};

// Both paths are handed over as functions, not strings. The cases that need the bundled models and
// textures call this before they make their document.
void useResources()
{
    FilePathFolders::setModelPath([] { return fw::Bundle::mainBundle().resourcePath() + "/Models"; });
    FilePathFolders::setTexturePath([] { return fw::Bundle::mainBundle().resourcePath() + "/Models/Textures"; });
}

// Built on the first call and kept for the life of the process, so later calls cost only a
// reference and every case reads identical bytes.
const QByteArray& bigTable()
{
    static const QByteArray data = [] {
        QByteArray d = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<materialconfig>\n    <import_texture_counter value=\"4\"/>\n"
                       "    <categories>\n        <category_localized name=\"Walls\"/>\n    </categories>\n    <materials>\n";
        // Ids and refs step together, so no two rows share either: i = 0 gives id 10 and ref
        // -1000, i = 1999 gives id 2009 and ref -2999.
        for (int i = 0; i < 2000; ++i)
            d += fw::format("        <material id=\"%i\" ref=\"-%i\" name=\"Material %i\" localizesname=\"0\" "
                            "tex=\"Textures:Bricks/Brick1.png\" rgb=\"0.500000,0.400000,0.300000\" hasrgb=\"1\" "
                            "scale=\"1.000000\" rot=\"0.000000\" translation=\"0.000000,0.000000\" "
                            "reflectiveness=\"0.000000\" diffusion=\"0.000000\" opacity=\"1.000000\" "
                            "specular=\"0.000000\" categories_localized=\"Walls\"/>\n",
                            10 + i, 1000 + i, i)
                     .toUtf8();
        return d + "    </materials>\n</materialconfig>\n";
    }();
    return data;
}

void parseOnly_baseline(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fw::XMLDocument::documentWithData(bigTable()));
}

void readTable(benchmark::State& state)
{
    fw::LogCapture quiet;
    for (auto _ : state) {
        // A new document for each pass, so the read always fills a fresh table instead of meeting
        // the 2,000 rows of the pass before. Making and destroying the document is therefore part
        // of the measured time.
        auto doc = fw::make<BenchDocument>();
        MConfigReader::parseXMLData(bigTable(), "bench.xml", doc->materialConfig(), doc.get(), true);
        benchmark::DoNotOptimize(doc->materialConfig()->count());
    }
}

void serializeOnly_baseline(benchmark::State& state)
{
    // Parsed once before the loop, which leaves only the serialising in the measurement.
    fw::Ref<fw::XMLDocument> parsed = fw::XMLDocument::documentWithData(bigTable());
    for (auto _ : state)
        benchmark::DoNotOptimize(parsed->XMLData());
}

void writeTable(benchmark::State& state)
{
    fw::LogCapture quiet;
    useResources();
    auto doc = fw::make<BenchDocument>();
    // The table is filled once, outside the timing; each pass then writes the same 2,000 rows.
    MConfigReader::parseXMLData(bigTable(), "bench.xml", doc->materialConfig(), doc.get(), true);
    for (auto _ : state)
        benchmark::DoNotOptimize(MConfigWriter::XMLDataForMaterialConfig(doc->materialConfig(), QString()));
}

// Rectangles 120 long and 20 thick, each turned 0.37 radians further than the last, starting on a
// grid of 20 columns and 10 rows. They overlap, and at zoom 1.5 some run over the canvas edge: the
// last column starts at x = 915, which is pixel 1372 of 1400.
std::vector<fw::Ref<fw::BezierPath>> walls()
{
    std::vector<fw::Ref<fw::BezierPath>> out;
    for (int i = 0; i < 200; ++i) {
        const double a = i * 0.37, x = 60 + (i % 20) * 45, y = 60 + (i / 20) * 60, l = 120;
        // (dx, dy) runs along the wall and (nx, ny) is half its thickness at right angles to it.
        // For i = 0 the corners are (60, 50), (180, 50), (180, 70) and (60, 70).
        const double dx = std::cos(a) * l, dy = std::sin(a) * l, nx = -std::sin(a) * 10, ny = std::cos(a) * 10;
        out.push_back(fw::BezierPath::bezierPathWithPolygon(
            {{x - nx, y - ny}, {x + dx - nx, y + dy - ny}, {x + dx + nx, y + dy + ny}, {x + nx, y + ny}}));
    }
    return out;
}

// One body for both cases, so setup, outlines and canvas are the same and only the fill call
// differs. Pattern is fixed at compile time, so the test inside the loop costs nothing worth
// measuring.
template <bool Pattern>
void fillWalls(benchmark::State& state)
{
    fw::LogCapture quiet;
    useResources();
    auto doc = fw::make<BenchDocument>();
    // Must come before the lookup by ref, since nothing else in this case puts materials into the
    // table.
    doc->materialConfig()->initiallySyncWithFile();
    const QString brick = doc->materialConfig()->configIDForRef("-130");
    const std::vector<fw::Ref<fw::BezierPath>> paths = walls();
    fw::Ref<fw::Image> canvas = fw::Image::imageWithPixelSize(1400, 1000, fw::Size(1400, 1000));
    canvas->lockFocus();
    fw::GraphicsContext* ctx = fw::GraphicsContext::currentContext();
    // Scaled once, before the loop, because scaling accumulates in the context. The view below
    // carries the same 1.5 for the tile; change both together.
    ctx->scaleCTM(1.5, 1.5);
    const PatternView view{1.5f, fw::Rect(0, 0, 1400, 1000), fw::Point()};
    for (auto _ : state) {
        for (const fw::Ref<fw::BezierPath>& p : paths) {
            if (Pattern) {
                doc->patternCache()->tilePath(p.get(), 0, brick, view, {});
            } else {
                ctx->setFillColor(fw::Color::calibratedRGB(0.6, 0.25, 0.15));
                ctx->fillPath(*p);
            }
        }
    }
    canvas->unlockFocus();
}

void retainRelease(benchmark::State& state)
{
    fw::LogCapture quiet;
    useResources();
    auto doc = fw::make<BenchDocument>();
    auto c = fw::make<MConfig>();
    c->initWithConfigID(QString(), QString(), "x", false, "Textures:Bricks/Brick1.png", 1, 1, 1, false, 1, 0,
                        fw::Point(), 0, 0, 1, 0, {"Walls"}, 0, doc.get());
    doc->materialConfig()->addConfig(c);
    c->retainIn3DUse();  // the texture stays loaded, as in a drawn scene
    for (auto _ : state) {
        c->retainIn3DUse();
        c->releaseIn3DUse();
    }
    // Gives back the use taken before the loop. Until here that use kept each release in the loop
    // from being the last one.
    c->releaseIn3DUse();
}

// Starts at 1, like the use held in retainRelease, so each pass goes from 1 to 2 and back. One
// thread runs it, so this is the cost without contention.
void atomicCounter_baseline(benchmark::State& state)
{
    std::atomic<int> n{1};
    for (auto _ : state) {
        n.fetch_add(1);
        benchmark::DoNotOptimize(n.fetch_sub(1));
    }
}

}  // namespace

BENCHMARK(parseOnly_baseline)->Name("read_2000_materials_parse_only_baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(readTable)->Name("read_2000_materials_into_table")->Unit(benchmark::kMillisecond);
BENCHMARK(serializeOnly_baseline)->Name("write_2000_materials_serialize_only_baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(writeTable)->Name("write_2000_materials_into_template")->Unit(benchmark::kMillisecond);
BENCHMARK(fillWalls<false>)->Name("fill_200_walls_colour_baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(fillWalls<true>)->Name("fill_200_walls_brick_tile")->Unit(benchmark::kMillisecond);
// No unit is set for these two, so they report in nanoseconds, the library's default, unlike the
// millisecond cases above.
BENCHMARK(atomicCounter_baseline)->Name("use_count_atomic_baseline");
BENCHMARK(retainRelease)->Name("use_count_retain_release_textured");

int main(int argc, char** argv)
{
    // Has to be set before the application object exists, as Qt picks its platform plugin while
    // constructing it. A value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
