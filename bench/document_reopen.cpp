// Opening the same plan again and again in one process, as a person does: a grid of 40, 81 or 129
// rooms a side (4,961, 20,008 and 50,440 nodes and walls) read from its package, loaded and the
// events that follow run, then closed and the loop turned for a while before the next open.
// "Reopen_WindowOpen" gives each open its window with the 3D view and shows it, "Reopen_NoWindow"
// opens the plan alone (the model's own path). Each opens the plan five times and reports the
// first open's time, each later one's as a ratio to it, and the heap in use after the first and
// the last close: what a close leaves behind shows as ratios above 1. "Baseline_" is the same with
// the caches kept of a floor's lists left as they were when the floor dies (what they did before
// they were given back). Pick a size with --benchmark_filter (e.g. "/40/").
#include "GLBenchApp.h"
#include "Classes/Application/MainWindowController.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Base/PlanCaches.h"
#include "Classes/Building/Building.h"
#include "tests/Application/GridPlan.h"

#include "Platform/Core/Log.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <map>

namespace {

void turnLoop()
{
    QCoreApplication::processEvents();
    fw::RunLoop::main().runDue();
}

// The loop turned for a while, as between a person's close and next open.
void idle(double seconds)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < seconds * 1000)
        turnLoop();
}

double heapInUseMB()
{
    const struct mallinfo2 mi = mallinfo2();
    return double(mi.uordblks + mi.hblkhd) / (1024.0 * 1024.0);
}

// One package per size, saved once for the run.
QString packageOf(int rooms)
{
    static QTemporaryDir* folder = new QTemporaryDir();
    static std::map<int, QString> saved;
    if (auto it = saved.find(rooms); it != saved.end())
        return it->second;
    fw::LogCapture quiet;
    auto doc = fw::make<MyDocument>();
    doc->init();
    doc->documentDidLoad();
    drawGrid(doc->building()->selectedFloor(), rooms, rooms);
    const QString path = QDir(folder->path()).filePath(QStringLiteral("Grid%1.domovia").arg(rooms));
    const bool ok = doc->saveToURL(path);
    doc->close();
    doc = nullptr;
    turnLoop();
    return saved[rooms] = ok ? path : QString();
}

// Seconds from the read to the loaded document (shown in its window, its first events run); the
// document in `out`, null when it did not open or has no 3D view in its window.
double open(const QString& path, bool window, fw::Ref<MyDocument>& out)
{
    QElapsedTimer t;
    t.start();
    auto doc = fw::make<MyDocument>();
    doc->init();
    if (!doc->readFromURL(path, MyDocument::DocumentType))
        return 0;
    if (window)
        doc->makeWindowControllers();
    doc->documentDidLoad();
    if (window && doc->mainWindowController())
        doc->mainWindowController()->showWindow();
    turnLoop();
    const double seconds = double(t.nsecsElapsed()) * 1e-9;
    out = !window || doc->glController() ? doc : nullptr;
    return seconds;
}

void reopen(benchmark::State& state, bool window, bool release)
{
    const int rooms = int(state.range(0));
    const QString path = packageOf(rooms);
    if (path.isEmpty()) {
        state.SkipWithError("the grid did not save");
        return;
    }
    fw::LogCapture quiet;
    PlanCaches::releasing() = release;
    for (auto _ : state) {
        double first = 0;
        for (int n = 1; n <= 5; ++n) {
            fw::Ref<MyDocument> doc;
            const double seconds = open(path, window, doc);
            if (!doc) {
                state.SkipWithError(window ? "open failed or no 3D view" : "open failed");
                break;
            }
            if (window)
                idle(1.0);  // the window in use for a moment
            state.PauseTiming();
            doc->close();
            doc = nullptr;
            idle(window ? 2.0 : 0.2);
            if (n == 1) {
                first = seconds;
                state.counters["open1_s"] = seconds;
                state.counters["heap1_MB"] = heapInUseMB();
            } else {
                state.counters["open" + std::to_string(n) + "/open1"] = seconds / first;
            }
            if (n == 5)
                state.counters["heap5_MB"] = heapInUseMB();
            state.ResumeTiming();
        }
    }
    PlanCaches::releasing() = true;
}

void Baseline_Reopen_NoWindow(benchmark::State& state) { reopen(state, false, false); }
void Reopen_NoWindow(benchmark::State& state) { reopen(state, false, true); }
void Baseline_Reopen_WindowOpen(benchmark::State& state) { reopen(state, true, false); }
void Reopen_WindowOpen(benchmark::State& state) { reopen(state, true, true); }

void sizes(benchmark::internal::Benchmark* b)
{
    for (int rooms : {40, 81, 129})
        b->Arg(rooms);
    b->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
}

}  // namespace

BENCHMARK(Baseline_Reopen_NoWindow)->Apply(sizes);
BENCHMARK(Reopen_NoWindow)->Apply(sizes);
BENCHMARK(Baseline_Reopen_WindowOpen)->Apply(sizes);
BENCHMARK(Reopen_WindowOpen)->Apply(sizes);

int main(int argc, char** argv)
{
    bench::GLBenchApp process(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
