// The floor properties sheet on a furnished plan of five storeys (six rooms each, with doors,
// windows and the rooms' structure copied up from the ground): opening and cancelling the sheet
// against the snapshot of every floor that it kept for its undo step, one rebuild of its preview
// (the highest ceiling made thicker or thinner) against one repaint of its materials (the walls'
// transparency switched), and the ground made taller (every level moves) shown in place against
// the same edit shown by building the preview anew. These run without the sheet's window shown.
// And "gridOpen": the sheet opened on grids of 8,064 and 20,200 walls (63 and 100 rooms a side) in
// a document whose window and 3D view are open, the events run until the preview has painted,
// then cancelled; its baseline adds the snapshot of every floor that the sheet used to take as it
// opened, and its counters split the time into the sheet's opening ("open_s") and the events until
// the preview has painted ("paint_s"). Compare the ratios within one run.

#include "GLBenchApp.h"
#include "Classes/3D/Containers/AssemblyContainer.h"
#include "Classes/3D/Resources/BufferObject.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/View/GLView.h"
#include "Classes/3D/View/MainGLView.h"
#include "Classes/Application/FloorPropertiesPanelSupport.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Application/Services.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Model/Node.h"
#include "Classes/Panels/Floor/EditingFloorStub.h"
#include "Classes/Panels/Floor/FloorPropertiesController.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/UndoFloorCommands.h"
#include "RatioReport.h"
#include "tests/Application/GridPlan.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/GL/GLContext.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

namespace {
struct FiveStoreys {
    fw::Ref<MyDocument> doc;

    FiveStoreys()
    {
        doc = fw::make<MyDocument>();
        doc->init();
        doc->makeWindowControllers();
        doc->documentDidLoad();
        Building* building = doc->building();
        Floor* ground = building->selectedFloor();
        {
            AccessorFloor a(ground, AccessorReason::EditCommand, true);
            std::map<std::pair<int, int>, Node*> nodes;
            auto node = [&](int x, int y) {
                Node*& n = nodes[{x, y}];
                if (!n)
                    n = static_cast<Node*>(FloorItemFactory::createNode(fw::Point(x, y), nullptr, 250, false, a));
                return n;
            };
            auto wall = [&](int x1, int y1, int x2, int y2) {
                return FloorItemFactory::createWall(node(x1, y1), node(x2, y2), nullptr, false, a);
            };
            // Three rooms by two, 400 by 300 each, a door in every inner wall and a window in every outer one.
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j <= 2; ++j) {
                    fw::Object* w = wall(i * 400, j * 300, (i + 1) * 400, j * 300);
                    if (j == 1)
                        FloorItemFactory::createDoor(fw::Point(i * 400 + 200, 300), true, w, a);
                    else
                        FloorItemFactory::createWindow(fw::Point(i * 400 + 200, j * 300), true, w, a);
                }
            for (int i = 0; i <= 3; ++i)
                for (int j = 0; j < 2; ++j)
                    wall(i * 400, j * 300, i * 400, (j + 1) * 300);
        }
        Floor* below = ground;
        for (int storey = 1; storey < 5; ++storey) {
            AccessorDoc a(doc.get(), AccessorReason::EditCommand, true);
            Floor* f = building->createFloorAndDontSetupUndo(a, nullptr, nullptr, QString(), false, false);
            f->copyItemsFromTemplateFloor(below, a);
            FloorStackDidChange(a, true);
            below = f;
        }
        fw::RunLoop::main().runFor(1.0);
    }
    ~FiveStoreys() { doc->close(); }
};

FiveStoreys& plan()
{
    static FiveStoreys* p = new FiveStoreys;  // lives for the run
    return *p;
}

void BM_FloorPanelOpen(benchmark::State& state)
{
    FiveStoreys& p = plan();
    for (auto _ : state) {
        FloorPropertiesController* panel = FloorPropertiesController::openPanel(floorPanelDocumentOf(p.doc.get()));
        if (!panel) {
            state.SkipWithError("no sheet");
            return;
        }
        panel->doEndSheetCancel(nullptr);
    }
}

void BM_BaselineOpen(benchmark::State& state)
{
    FiveStoreys& p = plan();
    for (auto _ : state) {
        AccessorDoc a(p.doc.get(), AccessorReason::AdHocRead, false);
        benchmark::DoNotOptimize(MakeFCPDescsForAllFloors(a));
        benchmark::DoNotOptimize(MakeFPDescsForAllFloors(a));
    }
}

// The sheet stays open over both; each iteration rebuilds or repaints its preview once.
FloorPropertiesController* openSheet()
{
    static FloorPropertiesController* panel = FloorPropertiesController::openPanel(floorPanelDocumentOf(plan().doc.get()));
    return panel;
}

void BM_FloorPanelRebuild(benchmark::State& state)
{
    FloorPropertiesController* panel = openSheet();
    EditingFloorStub* top = panel->highestLevel();
    float step = 1;
    for (auto _ : state) {
        // The highest level's ceiling a little thicker or thinner: a preview built for other
        // levels than it shows is built anew (one it already shows is kept).
        if (top)
            top->properties()->setObject(top->ceilingPanelThickness() + step, "ceilingPanelThickness");
        step = -step;
        AccessorDoc a(plan().doc.get(), AccessorReason::AdHocChange, true);
        panel->beginUpdateScreen(GLPanelController::UpdateRebuild);
        panel->endUpdateScreen(a, true);
    }
    state.counters["levels"] = double(panel->floorStubCount());
}

// The walls made transparent or opaque again: the sheet repaints its preview's materials (a repaint
// for nothing changed keeps them).
void BM_BaselineRebuild(benchmark::State& state)
{
    openSheet();
    fw::UserDefaults& defaults = fw::UserDefaults::standardUserDefaults();
    const bool was = defaults.boolForKey(QStringLiteral("fpEditorHasTransparentWalls"));
    for (auto _ : state)
        defaults.setBool(!defaults.boolForKey(QStringLiteral("fpEditorHasTransparentWalls")), QStringLiteral("fpEditorHasTransparentWalls"));
    defaults.setBool(was, QStringLiteral("fpEditorHasTransparentWalls"));
}
// The ground level a centimetre taller or lower each time, shown by the update a height edit makes
// (in place) or by a rebuild.
void heightEdit(benchmark::State& state, int updateKind)
{
    FloorPropertiesController* panel = openSheet();
    EditingFloorStub* ground = panel->floorStubs().empty() ? nullptr : panel->floorStubs().front();
    if (!ground) {
        state.SkipWithError("no level");
        return;
    }
    const float was = ground->defaultWallHeight();
    float step = 1;
    for (auto _ : state) {
        ground->properties()->setObject(ground->defaultWallHeight() + step, "defaultWallHeight");
        step = -step;
        AccessorDoc a(plan().doc.get(), AccessorReason::AdHocChange, true);
        panel->beginUpdateScreen(updateKind);
        panel->endUpdateScreen(a, true);
    }
    ground->properties()->setObject(was, "defaultWallHeight");
    state.counters["inPlace"] = double(panel->levelsUpdatedInPlace());
}

// A grid of side × side rooms on the ground of a document with its window and 3D view open.
MyDocument* gridDocument(int side)
{
    static auto* docs = new std::map<int, fw::Ref<MyDocument>>;  // kept for the run
    fw::Ref<MyDocument>& doc = (*docs)[side];
    if (!doc) {
        fw::LogCapture quiet;
        doc = fw::make<MyDocument>();
        doc->init();
        doc->makeWindowControllers();
        doc->documentDidLoad();
        drawGrid(doc->building()->selectedFloor(), side, side);
        if (MainGLView* view = doc->glController() ? doc->glController()->glView() : nullptr)
            view->setFrameSize(fw::Size(640, 400));
        fw::RunLoop::main().runFor(1.0);
    }
    return doc.get();
}

// Opened as the Building menu opens it, the events that follow run until the preview has drawn a
// frame, then cancelled.
void gridOpen(benchmark::State& state, bool withSnapshot)
{
    MyDocument* doc = gridDocument(int(state.range(0)));
    double opening = 0, painting = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        FloorPropertiesController* panel = FloorPropertiesController::openPanel(floorPanelDocumentOf(doc));
        const auto opened = std::chrono::steady_clock::now();
        if (!panel) {
            state.SkipWithError("no sheet");
            return;
        }
        if (withSnapshot) {
            AccessorDoc a(doc, AccessorReason::AdHocRead, false);
            benchmark::DoNotOptimize(MakeFCPDescsForAllFloors(a));
            benchmark::DoNotOptimize(MakeFPDescsForAllFloors(a));
        }
        // The sheet's window shown and its preview drawn: the events run until the preview's view
        // has painted what it was given.
        fw::View* preview = panel->glView();
        fw::RunLoop::main().runFor(0.02);
        fw::RunLoop::main().runFor(60, [&] { return !preview || !preview->needsDisplay(); });
        const auto painted = std::chrono::steady_clock::now();
        opening += std::chrono::duration<double>(opened - start).count();
        painting += std::chrono::duration<double>(painted - opened).count();
        state.PauseTiming();
        panel->doEndSheetCancel(nullptr);
        fw::RunLoop::main().runFor(0.2);
        state.ResumeTiming();
    }
    state.counters["walls"] = double(2 * state.range(0) * (state.range(0) + 1));
    // What the render buffers' slabs hold with the sheet closed again (the document's own scene
    // and the blocks its preview freed).
    const BufferStorage::Counts storage = BufferStorage::GetCounts();
    state.counters["slabs_MB"] = double(storage.slabs) * 0.25;
    state.counters["free_blocks"] = double(storage.freeBlocks);
    // The two parts of the time: the sheet made (its preview built), then the events until the
    // preview has painted.
    state.counters["open_s"] = benchmark::Counter(opening, benchmark::Counter::kAvgIterations);
    state.counters["paint_s"] = benchmark::Counter(painting, benchmark::Counter::kAvgIterations);
}

void BM_FloorPanelGridOpen(benchmark::State& state) { gridOpen(state, false); }
void BM_BaselineGridOpen(benchmark::State& state) { gridOpen(state, true); }

void BM_FloorPanelHeightEdit(benchmark::State& state) { heightEdit(state, GLPanelController::UpdateVertices); }
void BM_BaselineHeightEdit(benchmark::State& state) { heightEdit(state, GLPanelController::UpdateRebuild); }
}  // namespace

int main(int argc, char** argv)
{
    bench::GLBenchApp process(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (const auto& [name, fn] : std::vector<std::pair<const char*, void (*)(benchmark::State&)>>{
             {"BM_FloorPanel/open", BM_FloorPanelOpen},
             {"BM_Baseline/open", BM_BaselineOpen},
             {"BM_FloorPanel/rebuild", BM_FloorPanelRebuild},
             {"BM_Baseline/rebuild", BM_BaselineRebuild},
             {"BM_FloorPanel/heightEdit", BM_FloorPanelHeightEdit},
             {"BM_Baseline/heightEdit", BM_BaselineHeightEdit}})
        benchmark::RegisterBenchmark(name, fn)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
    for (const auto& [name, fn] : std::vector<std::pair<const char*, void (*)(benchmark::State&)>>{
             {"BM_FloorPanel/gridOpen", BM_FloorPanelGridOpen}, {"BM_Baseline/gridOpen", BM_BaselineGridOpen}})
        benchmark::RegisterBenchmark(name, fn)->Arg(63)->Arg(100)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
    bench::RatioReporter reporter(std::vector<bench::RatioReporter::Pair>{{"BM_FloorPanel", "BM_Baseline"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
