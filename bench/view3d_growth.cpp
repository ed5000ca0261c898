// How the main 3D view's cost grows with the plan: grids of 16, 31, 63 and 100 rooms a side
// (544, 1,984, 8,064 and 20,200 walls, the grids of WallPlan.h) drawn in a document whose 3D view
// is open. "Frame_WholePlan" draws a frame from the highest camera over one corner, looking across
// the plan (all of the smaller grids in view; "Frame_WholePlan_ClientArrays" the same frame with the
// meshes handed to GL as client arrays, as before they lived in GL buffer objects; the
// "…_NodeByNode" variants with every mesh drawn by itself, as before the merged batches of
// MeshBatches.h, on the path the driver chooses; the "…Baked" ones once the lighting has nothing
// left and a frame changes no buffer),
// "Frame_InsideOneRoom" one from eye height inside the first room (what it can see does not grow
// with the plan, so neither should it), "Frame_InsideRoomWithWindow" one from inside the first
// room of a grid whose first wall has a window to outside, looking past the window along the
// plan, "Build_SceneWithViewOpen" draws the grid into an empty
// document with the view open and lets the events that follow run (rss_MB: the process's
// resident memory then, with the bake that runs alongside), "Close_DocumentWithViewOpen" closes
// such a document. After the table each gets
// its growth exponents over the wall count, fitted to the process's CPU time (the rasteriser's and
// the lighting worker's threads included). Pick sizes with --benchmark_filter (e.g. "/(16|31)/").
#include "GLBenchApp.h"
#include "GrowthReport.h"
#include "Classes/3D/Containers/BuildingScene.h"
#include "Classes/3D/Resources/BufferObject.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/3D/Scene/MeshBatches.h"
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Classes/3D/Scene/ReadWriteLock.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/View/CameraTargetManager.h"
#include "Classes/3D/View/GLView.h"
#include "Classes/3D/View/MainGLView.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/IACBehaviour.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "tests/Application/GridPlan.h"

#include "Platform/Core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <unistd.h>

namespace {

int64_t wallCount(int side) { return 2 * int64_t(side) * (side + 1); }

double threadCPUSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

fw::Ref<MyDocument> growthOpenDocument()
{
    auto doc = fw::make<MyDocument>();
    doc->init();
    doc->makeWindowControllers();
    doc->documentDidLoad();
    return doc;
}

MainGLView* growthViewOf(MyDocument* doc) { return doc->glController() ? doc->glController()->glView() : nullptr; }

void growthSettle() { fw::RunLoop::main().runFor(0.5); }

// A window in the middle of the grid's first wall, (0, 0) to (300, 0): false without that wall.
bool growthAddWindow(Floor* floor)
{
    AccessorFloor a(floor, AccessorReason::EditCommand, true);
    for (const fw::Value& v : *a.behaviour->WallsInFloor(floor))
        if (auto* wall = v.as<Wall>(); wall && wall->originNodeOrigin() == fw::Point(0, 0) &&
                                       wall->destinationNodeOrigin() == fw::Point(300, 0))
            return FloorItemFactory::createWindow({150, 0}, true, nullptr, "Window",
                                                  "Models:Windows2/Config/C_Window_Simple_1.xml", nullptr, wall, a) != nullptr;
    return false;
}

// One document per size and kind of first room, kept for the run.
MyDocument* growthGridDocument(int side, bool window = false)
{
    static auto* docs = new std::map<std::pair<int, bool>, fw::Ref<MyDocument>>;  // outlive the application: never freed
    fw::Ref<MyDocument>& doc = (*docs)[{side, window}];
    if (!doc) {
        fw::LogCapture quiet;
        doc = growthOpenDocument();
        drawGrid(doc->building()->selectedFloor(), side, side);
        if (window && !growthAddWindow(doc->building()->selectedFloor()))
            return nullptr;
        growthSettle();
        if (MainGLView* view = growthViewOf(doc.get()))
            view->setFrameSize(fw::Size(640, 400));
    }
    return doc.get();
}

bool growthPlaceCamera(MyDocument* doc, fw::Point center, float height, float rotation, float tilt)
{
    AccessorDoc a(doc, AccessorReason::AdHocRead, false);
    auto* camera = dynamic_cast<CameraRep*>(a.newCameraRep);
    if (!camera)
        return false;
    {
        camera->beginSyncWithTargetImmediately();
        camera->setCenter(center);
        camera->setHeight(height);
        camera->setRotation(rotation);
        camera->setRotationX(tilt);
        camera->endSyncWithTargetImmediately();
    }
    // The scene takes the camera through its message queue, behind the work the plan made, one
    // value a message: the place alone may arrive before the height, which would leave the frames
    // drawn from the new place at the old height.
    const pilTransform3D<float> want = CameraTransformFor(center, height, rotation, tilt);
    const auto near = [](const pilVector3D<float>& a, const pilVector3D<float>& b, float tolerance) {
        return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance && std::fabs(a.z - b.z) < tolerance;
    };
    SceneNode* graph = doc->buildingScene()->sceneNode();
    const bool placed = fw::RunLoop::main().runFor(120, [&] {
        ObjectNodeReadContext reading(graph);  // the view thread writes it under the write lock
        ObjectNode* cam = graph->GetActiveCamera();
        const bool there = cam && near(cam->GetTransform().translation, want.translation, 1e-2f) &&
                           near(cam->GetTransform().xAxis, want.xAxis, 1e-4f) &&
                           near(cam->GetTransform().yAxis, want.yAxis, 1e-4f) &&
                           near(cam->GetTransform().zAxis, want.zAxis, 1e-4f);
        reading.Clear();
        return there;
    });
    return placed;
}

enum class GrowthView { WholePlan, InsideOneRoom, InsideRoomWithWindow };

// clientArrays: the meshes handed to GL as client arrays, as they were before buffer objects;
// nodeByNode: every mesh drawn by itself, as before the merged batches.
void growthFrames(benchmark::State& state, GrowthView kind, bool clientArrays = false, bool afterBake = false,
                  bool nodeByNode = false)
{
    OpenGL::SetBufferObjectsAllowed(!clientArrays);
    MeshBatches::SetAllowed(!nodeByNode);
    struct AllowAgain {
        ~AllowAgain()
        {
            OpenGL::ResetBufferObjectsAllowed();
            MeshBatches::ResetAllowed();
        }
    } allowAgain;
    const int side = int(state.range(0));
    MyDocument* doc = growthGridDocument(side, kind == GrowthView::InsideRoomWithWindow);
    MainGLView* view = doc ? growthViewOf(doc) : nullptr;
    if (!view) {
        state.SkipWithError("no 3D view");
        return;
    }
    const bool placed = kind == GrowthView::WholePlan
                            ? growthPlaceCamera(doc, fw::Point(-600, -600), CameraRep::kMaxHeight, 135, -25)
                        : kind == GrowthView::InsideOneRoom
                            ? growthPlaceCamera(doc, fw::Point(150, 125), 160, 45, -10)  // the first room, towards its far corner
                            : growthPlaceCamera(doc, fw::Point(40, 230), 160, 50, -10);  // past the window, along the first row
    if (!placed) {
        state.SkipWithError("the scene did not take the camera");
        return;
    }
    if (afterBake) {
        // The frames once the lighting has nothing left to do (seconds waited, up to five minutes).
        SceneNode* graph = doc->buildingScene()->sceneNode();
        const double start = fw::monotonicSeconds();
        const bool baked = fw::RunLoop::main().runFor(300, [&] {
            return graph->AreModificationsApplied() && graph->GetLightingLockCount() == 0 &&
                   graph->GetLightingMessageCount() == 0;
        }, 0.05);
        if (!baked) {
            state.SkipWithError("the lighting did not settle in five minutes");
            return;
        }
        // The light maps' last tiles still reach the meshes' buffers after the queue is empty:
        // frames until one changes no buffer and ends no write (up to two minutes).
        fw::RunLoop::main().runFor(120, [&] {
            const uint64_t buffers = BufferObject::ChangeCount(), writes = ReadWriteLock::WritesEnded();
            AccessorDoc a(doc, AccessorReason::AdHocRead, false);
            view->drawFrame(a);
            return BufferObject::ChangeCount() == buffers && ReadWriteLock::WritesEnded() == writes;
        }, 0.05);
        state.counters["bake_wait_s"] = fw::monotonicSeconds() - start;
    }
    {
        // The first frame builds the merged batches (MeshBatches.h); the frames after it draw them.
        const double before = threadCPUSeconds();
        AccessorDoc a(doc, AccessorReason::AdHocRead, false);
        view->drawFrame(a);
        state.counters["first_main_ms"] = 1000 * (threadCPUSeconds() - before);
    }
    double mainThreadSeconds = 0;
    int fewestNodes = -1, mostNodes = -1;
    const uint64_t uploadsBefore = OpenGL::ArrayBufferUploads();
    for (auto _ : state) {
        const double before = threadCPUSeconds();
        AccessorDoc a(doc, AccessorReason::AdHocRead, false);
        view->drawFrame(a);
        mainThreadSeconds += threadCPUSeconds() - before;
        const int drawn = view->lastFrameDrawnNodes();
        fewestNodes = fewestNodes < 0 ? drawn : std::min(fewestNodes, drawn);
        mostNodes = std::max(mostNodes, drawn);
    }
    // The same camera over the same scene draws the same nodes in every frame: most over fewest.
    state.counters["nodes_spread"] = fewestNodes > 0 ? double(mostNodes) / fewestNodes : 0;
    // Render buffers copied into GL buffer objects, per frame (the first frame copies them all).
    state.counters["uploads"] =
        double(OpenGL::ArrayBufferUploads() - uploadsBefore) / double(std::max<int64_t>(1, state.iterations()));
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Less bent by a loaded machine than the times: what the main thread spent, and what it drew.
    state.counters["main_ms"] = 1000 * mainThreadSeconds / double(std::max<int64_t>(1, state.iterations()));
    state.counters["nodes"] = view->lastFrameDrawnNodes();
    state.counters["draws"] = view->lastFrameDrawCalls();
    state.SetComplexityN(wallCount(side));
    // With DOMOVIA_SCREENSHOT_DIR set, the last frame is kept there, to see what was drawn (the
    // node-by-node variants' beside it, to compare).
    if (const QByteArray dir = qgetenv("DOMOVIA_SCREENSHOT_DIR"); !dir.isEmpty() && !view->lastFrame().isNull()) {
        QDir().mkpath(QString::fromUtf8(dir));
        GLView::opaqueFrame(view->lastFrame())
            .save(QDir(QString::fromUtf8(dir))
                      .filePath(QStringLiteral("%1_%2%3.png")
                                    .arg(kind == GrowthView::WholePlan       ? "whole"
                                         : kind == GrowthView::InsideOneRoom ? "inside"
                                                                             : "window")
                                    .arg(side)
                                    .arg(nodeByNode ? "_nodebynode" : "")));
    }
}

void Frame_WholePlan(benchmark::State& state) { growthFrames(state, GrowthView::WholePlan); }
void Frame_WholePlan_NodeByNode(benchmark::State& state)
{
    growthFrames(state, GrowthView::WholePlan, OpenGL::BufferObjectsInUse() == false, false, true);
}
void Frame_WholePlanBaked_NodeByNode(benchmark::State& state)
{
    growthFrames(state, GrowthView::WholePlan, OpenGL::BufferObjectsInUse() == false, true, true);
}
void Frame_InsideOneRoom_NodeByNode(benchmark::State& state)
{
    growthFrames(state, GrowthView::InsideOneRoom, false, false, true);
}
void Frame_WholePlan_ClientArrays(benchmark::State& state) { growthFrames(state, GrowthView::WholePlan, true); }
void Frame_WholePlanBaked_ClientArrays(benchmark::State& state)
{
    growthFrames(state, GrowthView::WholePlan, true, true);
}
void Frame_WholePlanBaked(benchmark::State& state) { growthFrames(state, GrowthView::WholePlan, false, true); }
void Frame_InsideOneRoom(benchmark::State& state) { growthFrames(state, GrowthView::InsideOneRoom); }
void Frame_InsideRoomWithWindow(benchmark::State& state) { growthFrames(state, GrowthView::InsideRoomWithWindow); }

// What the process holds: the plan's scene and the bake that runs alongside.
double growthResidentMB()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void Build_SceneWithViewOpen(benchmark::State& state)
{
    fw::LogCapture quiet;
    const int side = int(state.range(0));
    double residentMB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fw::Ref<MyDocument> doc = growthOpenDocument();
        state.ResumeTiming();
        drawGrid(doc->building()->selectedFloor(), side, side);
        fw::RunLoop::main().runDue();
        state.PauseTiming();
        residentMB = growthResidentMB();
        doc->close();
        doc = nullptr;
        fw::RunLoop::main().runDue();
        state.ResumeTiming();
    }
    state.SetComplexityN(wallCount(side));
    state.counters["rss_MB"] = residentMB;
}

// Closing a document whose grid was drawn with the view open, its events run: what a user waits
// for at the window's close (the scene's containers leave with the plan's items).
void Close_DocumentWithViewOpen(benchmark::State& state)
{
    fw::LogCapture quiet;
    const int side = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        fw::Ref<MyDocument> doc = growthOpenDocument();
        drawGrid(doc->building()->selectedFloor(), side, side);
        fw::RunLoop::main().runDue();
        state.ResumeTiming();
        doc->close();
        doc = nullptr;
        fw::RunLoop::main().runDue();
    }
    state.SetComplexityN(wallCount(side));
}

void growthSides(benchmark::internal::Benchmark* b)
{
    for (int side : {16, 31, 63, 100})
        b->Arg(side);
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
}

// The builds run first: the frames' documents stay open for the run, and their bakes would count
// in the builds' process time.
BENCHMARK(Build_SceneWithViewOpen)->Apply(growthSides)->Iterations(1);
BENCHMARK(Close_DocumentWithViewOpen)->Apply(growthSides)->Iterations(1);
BENCHMARK(Frame_WholePlan_NodeByNode)->Apply(growthSides)->MinTime(1.0);
BENCHMARK(Frame_WholePlan_ClientArrays)->Apply(growthSides)->MinTime(1.0);
BENCHMARK(Frame_WholePlan)->Apply(growthSides)->MinTime(1.0);
BENCHMARK(Frame_WholePlanBaked_NodeByNode)->Apply(growthSides)->MinTime(1.0);
BENCHMARK(Frame_WholePlanBaked_ClientArrays)->Apply(growthSides)->MinTime(1.0);
BENCHMARK(Frame_WholePlanBaked)->Apply(growthSides)->MinTime(1.0);
BENCHMARK(Frame_InsideOneRoom_NodeByNode)->Apply(growthSides)->MinTime(1.0);
BENCHMARK(Frame_InsideOneRoom)->Apply(growthSides)->MinTime(1.0);
BENCHMARK(Frame_InsideRoomWithWindow)->Apply(growthSides)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv)
{
    bench::GLBenchApp process(argc, argv);
    return bench::runWithGrowthReport(argc, argv);
}
