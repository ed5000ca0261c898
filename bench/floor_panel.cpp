// The floor properties sheet on a furnished plan of five storeys (six rooms each, with doors,
// windows and the rooms' structure copied up from the ground): opening and cancelling the sheet
// against the snapshot of every floor that it keeps for its undo step, one rebuild of its
// preview against one repaint of the preview's materials, and the ground made taller (every level
// moves) shown in place against the same edit shown by building the preview anew. Compare the
// ratios within one run.

#include "GLBenchApp.h"
#include "Classes/3D/Containers/AssemblyContainer.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/3D/Scene/SceneNode.h"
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
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/GL/GLContext.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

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
    for (auto _ : state) {
        AccessorDoc a(plan().doc.get(), AccessorReason::AdHocChange, true);
        panel->beginUpdateScreen(GLPanelController::UpdateRebuild);
        panel->endUpdateScreen(a, true);
    }
    state.counters["levels"] = double(panel->floorStubCount());
}

void BM_BaselineRebuild(benchmark::State& state)
{
    FloorPropertiesController* panel = openSheet();
    for (auto _ : state) {
        AccessorDoc a(plan().doc.get(), AccessorReason::AdHocChange, true);
        panel->beginUpdateScreen(GLPanelController::UpdateMaterials);
        panel->endUpdateScreen(a, true);
    }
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
    bench::RatioReporter reporter(std::vector<bench::RatioReporter::Pair>{{"BM_FloorPanel", "BM_Baseline"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
