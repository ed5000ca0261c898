// How saving, opening and closing a document grow with its plan: grids of 18, 40, 81 and 129
// rooms a side (about 1,000, 5,000, 20,000 and 50,000 nodes and walls), and making the grid
// through the item factory. Compare the figures of one run with each other: after the table
// each benchmark gets its growth exponents over the item counts (CPU time, the least of the
// repetitions). Pick sizes with --benchmark_filter (e.g. "/(18|40)/").
#include "DocumentBenchApp.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Base/Metrics.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/FloorInternals.h"
#include "GrowthReport.h"
#include "tests/Application/GridPlan.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/UserDefaults.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>

#include <map>
#include <unistd.h>

namespace {

fw::Ref<MyDocument> newDocument()
{
    auto doc = fw::make<MyDocument>();
    doc->init();
    doc->documentDidLoad();
    return doc;
}

int64_t itemCount(int rooms) { return int64_t(rooms + 1) * (rooms + 1) + 2 * int64_t(rooms) * (rooms + 1); }

// One package per size, saved once for the run.
QString packageOf(int rooms)
{
    static QTemporaryDir* folder = new QTemporaryDir();
    static std::map<int, QString> saved;
    auto it = saved.find(rooms);
    if (it != saved.end())
        return it->second;
    const QString path = QDir(folder->path()).filePath(QStringLiteral("Grid%1.domovia").arg(rooms));
    fw::Ref<MyDocument> doc = newDocument();
    drawGrid(doc->building()->selectedFloor(), rooms, rooms);
    const bool ok = doc->saveToURL(path);
    doc->close();
    return saved[rooms] = ok ? path : QString();
}

fw::Ref<MyDocument> open(const QString& path)
{
    auto doc = fw::make<MyDocument>();
    doc->init();
    if (!doc->readFromURL(path, MyDocument::DocumentType))
        return {};
    doc->documentDidLoad();
    return doc;
}

// The saved grid of that size opened, or none with the benchmark marked as failed.
fw::Ref<MyDocument> openedGrid(benchmark::State& state, int rooms)
{
    const QString path = packageOf(rooms);
    fw::Ref<MyDocument> doc = path.isEmpty() ? nullptr : open(path);
    if (!doc)
        state.SkipWithError("the grid did not save or open");
    return doc;
}

void Create_Grid(benchmark::State& state)
{
    fw::LogCapture quiet;
    const int rooms = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        fw::Ref<MyDocument> doc = newDocument();
        state.ResumeTiming();
        drawGrid(doc->building()->selectedFloor(), rooms, rooms);
        state.PauseTiming();
        doc->close();
        state.ResumeTiming();
    }
    state.SetComplexityN(itemCount(rooms));
}

void Save_Grid(benchmark::State& state)
{
    fw::LogCapture quiet;
    const int rooms = int(state.range(0));
    const fw::Ref<MyDocument> doc = openedGrid(state, rooms);
    if (!doc)
        return;
    for (auto _ : state)
        if (!doc->saveToURL(packageOf(rooms)))
            state.SkipWithError("save failed");
    doc->close();
    state.SetComplexityN(itemCount(rooms));
}

void Open_Grid(benchmark::State& state)
{
    fw::LogCapture quiet;
    const int rooms = int(state.range(0));
    const QString path = packageOf(rooms);
    // The first open after the larger plans of the earlier benchmarks were released paid for
    // the allocator's tidying of their memory (the 1,045-item open timed 3 to 4 times its
    // repetitions): one open and close first, untimed.
    if (fw::Ref<MyDocument> warm = open(path))
        warm->close();
    fw::RunLoop::main().runDue();
    for (auto _ : state) {
        fw::Ref<MyDocument> doc = open(path);
        state.PauseTiming();
        if (!doc)
            state.SkipWithError("open failed");
        else
            doc->close();
        doc = nullptr;
        fw::RunLoop::main().runDue();
        state.ResumeTiming();
    }
    state.SetComplexityN(itemCount(rooms));
}

void Close_Grid(benchmark::State& state)
{
    fw::LogCapture quiet;
    const int rooms = int(state.range(0));
    const QString path = packageOf(rooms);
    for (auto _ : state) {
        state.PauseTiming();
        fw::Ref<MyDocument> doc = open(path);
        if (!doc) {
            state.SkipWithError("open failed");
            break;
        }
        state.ResumeTiming();
        doc->close();
        doc = nullptr;  // the document's last reference goes with the close
        // What the open made is released at the end of the event, as in the program.
        fw::RunLoop::main().runDue();
    }
    state.SetComplexityN(itemCount(rooms));
}

// Changing the area unit while the plan is open: every room surface hears it from the defaults.
void AreaUnit_Grid(benchmark::State& state)
{
    fw::LogCapture quiet;
    const int rooms = int(state.range(0));
    const fw::Ref<MyDocument> doc = openedGrid(state, rooms);
    if (!doc)
        return;
    fw::UserDefaults& defaults = fw::UserDefaults::standardUserDefaults();
    const qint64 unit = defaults.integerForKey(Metrics::SquareMetricsIndexKey);
    for (auto _ : state) {
        defaults.setInteger(unit == 0 ? 1 : 0, Metrics::SquareMetricsIndexKey);
        defaults.setInteger(unit, Metrics::SquareMetricsIndexKey);
    }
    doc->close();
    state.SetComplexityN(itemCount(rooms));
}

long residentKB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// Resident memory after the first and after the tenth open and close of the same plan: their
// ratio is what each further cycle leaves behind.
void Cycles_Grid(benchmark::State& state)
{
    fw::LogCapture quiet;
    const int rooms = int(state.range(0));
    const QString path = packageOf(rooms);
    long first = 0, last = 0;
    for (auto _ : state)
        for (int cycle = 1; cycle <= 10; ++cycle) {
            fw::Ref<MyDocument> doc = open(path);
            if (!doc) {
                state.SkipWithError("open failed");
                return;
            }
            doc->close();
            doc = nullptr;
            fw::RunLoop::main().runDue();
            (cycle == 1 ? first : last) = residentKB();
        }
    state.counters["first_MB"] = double(first) / 1024;
    state.counters["tenth_MB"] = double(last) / 1024;
    state.counters["tenth/first"] = first > 0 ? double(last) / double(first) : 0;
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (int rooms : {18, 40, 81, 129})
        b->Arg(rooms);
    b->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity();
}

BENCHMARK(Create_Grid)->Apply(sizes);
BENCHMARK(Save_Grid)->Apply(sizes);
BENCHMARK(Open_Grid)->Apply(sizes);
BENCHMARK(Close_Grid)->Apply(sizes);
BENCHMARK(AreaUnit_Grid)->Apply(sizes);
BENCHMARK(Cycles_Grid)->Arg(40)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    bench::DocumentBenchApp process(argc, argv);
    return bench::runWithGrowthReport(argc, argv);
}
