// The light maps of a plan just opened in its window: a saved grid of 40 and 129 rooms a side
// (about 5,000 and 50,000 items) read, put in its window with the 3D view open and the event loop
// turned until the scene's lighting thread has run every invalidation (the light-map runs after the
// open). "LightingAfterOpen" times that from the window's making on; "Open" the reading and the
// window. Each size once per repetition. "CloseWhileLighting" times the document's close once the
// light-map run after the open has work on the pool (/1), against the close of the same plan once
// it is lit (/0, the baseline): a close that waits for the run shows as a ratio far above 1.
// Counters of "LightingAfterOpen": leadS, from the window until the pool first runs lighting work;
// cores, the process's CPU time over the time after the window (how many cores it kept busy);
// waiting, the process's threads' time ready to run but without a core over the same time (how
// many of them the machine's other load kept waiting);
// load, the machine's one-minute load average at the end (other processes included); tiles and
// atlasSteps, the light-map tiles made and the atlas nodes their placements looked at.
#include "GLBenchApp.h"
#include "GrowthReport.h"
#include "Classes/3D/Containers/BuildingScene.h"
#include "Classes/3D/Resources/LightMapManager.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/Scene/WorkManager.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"
#include "tests/Application/GridPackage.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>

namespace {

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// The time the process's threads spent ready to run without a core, from the scheduler's figures.
double runQueueSeconds()
{
    double ns = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (FILE* f = std::fopen(QStringLiteral("/proc/self/task/%1/schedstat").arg(tid).toLocal8Bit().constData(), "r")) {
            unsigned long long run = 0, wait = 0;
            if (std::fscanf(f, "%llu %llu", &run, &wait) == 2)
                ns += double(wait);
            std::fclose(f);
        }
    }
    return ns * 1e-9;
}

double loadAverage()
{
    double one = 0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &one) != 1)
            one = 0;
        std::fclose(f);
    }
    return one;
}

int64_t itemCount(int rooms) { return int64_t(rooms + 1) * (rooms + 1) + 2 * int64_t(rooms) * (rooms + 1); }

// One package per size, saved once for the run (made without a window).
QString packageOf(int rooms)
{
    static auto* folder = new QTemporaryDir();
    static std::map<int, QString> saved;
    auto it = saved.find(rooms);
    if (it != saved.end())
        return it->second;
    const QString path = QDir(folder->path()).filePath(QStringLiteral("Grid%1.domovia").arg(rooms));
    return saved[rooms] = saveGridPackage(path, rooms) ? path : QString();
}

// Every change posted to the scene has been applied and every invalidation it was told of lit,
// with baking on and nothing queued.
bool lit(SceneNode* scene)
{
    return scene->GetProperty(QStringLiteral("lightingMode"), 0) == 2 && scene->AreModificationsApplied() &&
           scene->GetLightingMessageCount() == 0 &&
           scene->GetProcessedInvalidationCount() == scene->GetInvalidationCount();
}

// The package read and put in its window with the 3D view; scene stays null (the error told)
// when that fails.
fw::Ref<MyDocument> openInWindow(const QString& path, benchmark::State& state, SceneNode*& scene)
{
    auto doc = fw::make<MyDocument>();
    doc->init();
    if (!doc->readFromURL(path, MyDocument::DocumentType)) {
        state.SkipWithError("open failed");
        return doc;
    }
    doc->makeWindowControllers();
    doc->documentDidLoad();
    QCoreApplication::processEvents();
    scene = doc->buildingScene() ? doc->buildingScene()->sceneNode() : nullptr;
    if (!scene)
        state.SkipWithError("no scene");
    return doc;
}

void LightingAfterOpen(benchmark::State& state)
{
    fw::LogCapture quiet;
    const int rooms = int(state.range(0));
    const QString path = packageOf(rooms);
    if (path.isEmpty()) {
        state.SkipWithError("the grid did not save");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double openSeconds = 0, leadSeconds = 0, cores = 0, waiting = 0, tiles = 0, steps = 0;
    WorkManager& pool = WorkManager::Shared();
    for (auto _ : state) {
        const Clock::time_point began = Clock::now();
        SceneNode* scene = nullptr;
        fw::Ref<MyDocument> doc = openInWindow(path, state, scene);
        if (!scene)
            return;
        const Clock::time_point windowed = Clock::now();
        const double cpuWindowed = processCpuSeconds(), queuedWindowed = runQueueSeconds();
        Clock::time_point firstWork{};
        // Turned as the program turns it; at most two minutes.
        bool done = false;
        while (!(done = lit(scene)) && Clock::now() - windowed < std::chrono::seconds(120)) {
            QCoreApplication::processEvents();
            fw::RunLoop::main().runFor(0.02);
            if (firstWork == Clock::time_point{} && pool.GetRunning() > 0)
                firstWork = Clock::now();
        }
        const Clock::time_point end = Clock::now();
        const double after = std::chrono::duration<double>(end - windowed).count();
        state.SetIterationTime(after);
        openSeconds += std::chrono::duration<double>(windowed - began).count();
        leadSeconds += std::chrono::duration<double>((firstWork == Clock::time_point{} ? end : firstWork) - windowed).count();
        cores += after > 0 ? (processCpuSeconds() - cpuWindowed) / after : 0;
        waiting += after > 0 ? (runQueueSeconds() - queuedWindowed) / after : 0;
        if (LightMapManager* manager = scene->GetLightMapManager()) {
            tiles += manager->GetContainerCount();
            steps += double(manager->GetAllocationSteps());
        }
        if (!done)
            state.SkipWithError("the lighting did not finish within 120 s");
        doc->close();
        doc = nullptr;
        fw::RunLoop::main().runFor(0.2);
    }
    const double n = double(state.iterations());
    state.counters["openS"] = openSeconds / n;
    state.counters["leadS"] = leadSeconds / n;
    state.counters["cores"] = cores / n;
    state.counters["waiting"] = waiting / n;
    state.counters["load"] = loadAverage();
    state.counters["tiles"] = tiles / n;
    state.counters["atlasSteps"] = steps / n;
    state.SetComplexityN(itemCount(rooms));
}

void CloseWhileLighting(benchmark::State& state)
{
    fw::LogCapture quiet;
    const int rooms = int(state.range(0));
    const bool whileLighting = state.range(1) != 0;
    const QString path = packageOf(rooms);
    if (path.isEmpty()) {
        state.SkipWithError("the grid did not save");
        return;
    }
    using Clock = std::chrono::steady_clock;
    WorkManager& pool = WorkManager::Shared();
    for (auto _ : state) {
        SceneNode* scene = nullptr;
        fw::Ref<MyDocument> doc = openInWindow(path, state, scene);
        if (!scene)
            return;
        const Clock::time_point windowed = Clock::now();
        // Turned until the run has items on the pool, or until everything is lit.
        auto ready = [&] { return whileLighting ? pool.GetOutstanding() > 0 : lit(scene); };
        while (!ready() && Clock::now() - windowed < std::chrono::seconds(120)) {
            QCoreApplication::processEvents();
            fw::RunLoop::main().runFor(0.005);
        }
        if (!ready()) {
            state.SkipWithError(whileLighting ? "no light-map run started" : "the lighting did not finish within 120 s");
            return;
        }
        const bool stillLighting = whileLighting && !lit(scene);
        const Clock::time_point closing = Clock::now();
        doc->close();
        doc = nullptr;
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - closing).count());
        state.counters["closedMidRun"] = stillLighting ? 1 : 0;
        fw::RunLoop::main().runFor(0.2);
    }
    state.SetComplexityN(itemCount(rooms));
}

}  // namespace

BENCHMARK(CloseWhileLighting)
    ->Args({40, 0})
    ->Args({40, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();
BENCHMARK(LightingAfterOpen)->Arg(40)->Arg(129)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

int main(int argc, char** argv)
{
    bench::GLBenchApp process(argc, argv);
    return bench::runWithGrowthReport(argc, argv);
}
