// The light maps of a plan just opened in its window: a saved grid of 40 and 129 rooms a side
// (about 5,000 and 50,000 items) read, put in its window with the 3D view open and the event loop
// turned until the scene's lighting thread has run every invalidation (the light-map runs after the
// open). "LightingAfterOpen" times that from the window's making on; "Open" the reading and the
// window. Each size once per repetition. "CloseWhileLighting" times the document's close once the
// light-map run after the open has work on the pool (/1), against the close of the same plan once
// it is lit (/0, the baseline): a close that waits for the run shows as a ratio far above 1.
#include "GLBenchApp.h"
#include "GrowthReport.h"
#include "Classes/3D/Containers/BuildingScene.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/Scene/WorkManager.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"
#include "tests/Application/GridPlan.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <chrono>
#include <map>

namespace {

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
    auto doc = fw::make<MyDocument>();
    doc->init();
    doc->documentDidLoad();
    drawGrid(doc->building()->selectedFloor(), rooms, rooms);
    const bool ok = doc->saveToURL(path);
    doc->close();
    fw::RunLoop::main().runDue();
    return saved[rooms] = ok ? path : QString();
}

// Every invalidation the scene was told of has been lit, with baking on and nothing queued.
bool lit(SceneNode* scene)
{
    return scene->GetProperty(QStringLiteral("lightingMode"), 0) == 2 && scene->GetLightingMessageCount() == 0 &&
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
    double openSeconds = 0;
    for (auto _ : state) {
        const Clock::time_point began = Clock::now();
        SceneNode* scene = nullptr;
        fw::Ref<MyDocument> doc = openInWindow(path, state, scene);
        if (!scene)
            return;
        const Clock::time_point windowed = Clock::now();
        // Turned as the program turns it; at most two minutes.
        bool done = false;
        while (!(done = lit(scene)) && Clock::now() - windowed < std::chrono::seconds(120)) {
            QCoreApplication::processEvents();
            fw::RunLoop::main().runFor(0.02);
        }
        const Clock::time_point end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - windowed).count());
        openSeconds += std::chrono::duration<double>(windowed - began).count();
        if (!done)
            state.SkipWithError("the lighting did not finish within 120 s");
        doc->close();
        doc = nullptr;
        fw::RunLoop::main().runFor(0.2);
    }
    state.counters["openS"] = openSeconds / double(state.iterations());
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
