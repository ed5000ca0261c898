// The inspector's costs as the plan grows. One slider step (the value stored in the wall and the
// scene feed flushed, under the drag's accessor) on a plan of 10 walls against the same step on a
// plan of 2,000 walls: the step must not grow with the plan (ratio near 1). A field-list rebuild
// for 50 selected walls against one for a single wall. Figures are compared as ratios in one run.
#include "Classes/Application/MyDocument.h"
#include "Classes/Application/Services.h"
#include "bench/RatioReport.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/FloorInternals.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Inspector/FieExactSlider.h"
#include "Classes/Inspector/GraphicsInspectorView.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorFloor.h"

#include "Platform/Core/UserDefaults.h"

#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>

namespace {

// A document whose floor holds a grid of rooms with about the given number of walls, and a field
// list beside it.
struct InspectorPlan {
    explicit InspectorPlan(int walls)
    {
        document = fw::make<MyDocument>();
        document->init();
        document->documentDidLoad();
        Floor* floor = document->building()->selectedFloor();
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        // A grid of side by side nodes holds 2 * side * (side - 1) walls. For 10 the side is 3,
        // room for 12 walls, and the loops below stop at 10; for 2000 it is 32, and the grid runs
        // out at 1984.
        const int side = std::max(2, int(std::sqrt(walls / 2.0)) + 1);
        std::vector<Node*> nodes;
        for (int r = 0; r < side; ++r)
            for (int c = 0; c < side; ++c)
                nodes.push_back(static_cast<Node*>(
                    FloorItemFactory::createNode(fw::Point(300.0 * c, 250.0 * r), nullptr, 250, false, a)));
        // Nodes were pushed row by row, so row r, column c sits at r * side + c.
        auto at = [&](int r, int c) { return nodes[size_t(r * side + c)]; };
        // The parameter hides the member of the same name, hence this->walls. With 10 walls on a
        // side of 3, rows 0 and 1 give five walls each and the last row of nodes gets none along
        // it.
        for (int r = 0; r < side && int(this->walls.size()) < walls; ++r)
            for (int c = 0; c < side && int(this->walls.size()) < walls; ++c) {
                if (c + 1 < side)
                    this->walls.push_back(static_cast<Wall*>(FloorItemFactory::createWall(at(r, c), at(r, c + 1), nullptr, false, a)));
                // The limit is tested again because one node can add two walls, one to the next
                // column and one to the next row.
                if (r + 1 < side && int(this->walls.size()) < walls)
                    this->walls.push_back(static_cast<Wall*>(FloorItemFactory::createWall(at(r, c), at(r + 1, c), nullptr, false, a)));
            }
        list = fw::make<InspectorFieldsView>();
        list->initWithFrame(fw::Rect(0, 0, 300, 80));
    }
    // Selects the first walls of the plan, fewer if it has not that many, and rebuilds the fields
    // at once. The rebuild benchmark times this whole method, filling the array included.
    void select(size_t count)
    {
        auto items = fw::make<fw::Array>();
        for (size_t i = 0; i < count && i < walls.size(); ++i)
            items->addObject(fw::Value(walls[i]));
        list->setSelection(items.get());
        list->rebuildFieldEditors(nullptr);
    }
    // Null when the current fields have no "lineWidth" editor or it is not an exact slider. Call
    // it after select(), which rebuilds the fields it searches.
    FieExactSlider* thickness()
    {
        for (const auto& e : list->fieldEditors())
            if (e->key() == "lineWidth")
                return dynamic_cast<FieExactSlider*>(e.get());
        return nullptr;
    }

    fw::Ref<MyDocument> document;
    std::vector<Wall*> walls;
    fw::Ref<InspectorFieldsView> list;
};

// A new size gets a null slot from the map, filled here and never freed. Building happens before
// the callers' timed loops. The 2000 plan is shared by the slider and rebuild benchmarks, so each
// sets its own selection and must not count on the one left behind.
InspectorPlan& planOf(int walls)
{
    static std::map<int, InspectorPlan*> plans;
    InspectorPlan*& p = plans[walls];
    if (!p)
        p = new InspectorPlan(walls);
    return *p;
}

void sliderStep(benchmark::State& state, int walls)
{
    InspectorPlan& p = planOf(walls);
    p.select(1);
    DelegateSlider* slider = p.thickness() ? p.thickness()->slider() : nullptr;
    if (!slider) {
        state.SkipWithError("no thickness slider");
        return;
    }
    // Press and release stay outside the timed loop, so all the steps of a run belong to one drag
    // and the loop times the moves alone.
    slider->userPressed();
    // The values run 21, 22, up to 39, then 20, and round again, so no step repeats the value
    // before it.
    int step = 0;
    for (auto _ : state)
        slider->userMovedTo(20.0 + (++step % 20), false);
    slider->userReleased();
    // The walls really built, 1984 for the large plan, not the number asked for.
    state.counters["walls"] = double(p.walls.size());
}

void BM_SliderStep_Plan2000(benchmark::State& state) { sliderStep(state, 2000); }
void BM_SliderStep_Plan10(benchmark::State& state) { sliderStep(state, 10); }

void rebuild(benchmark::State& state, size_t selected)
{
    // Both selection sizes use the large plan, so the pair differs in the number of selected walls
    // alone.
    InspectorPlan& p = planOf(2000);
    for (auto _ : state)
        p.select(selected);
    state.counters["editors"] = double(p.list->fieldEditors().size());
}

void BM_Rebuild_Selected50(benchmark::State& state) { rebuild(state, 50); }
void BM_Rebuild_Selected1(benchmark::State& state) { rebuild(state, 1); }

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fw::UserDefaults::useIsolatedStore();
    connectServices();
    benchmark::Initialize(&argc, argv);
    // The part of each name before the slash must equal an entry in the reporter's pairs below,
    // and the part after it is the same within a pair. Renaming one means changing both places.
    benchmark::RegisterBenchmark("BM_Walls2000/SliderStep", BM_SliderStep_Plan2000)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_Walls10/SliderStep", BM_SliderStep_Plan10)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_Selected50/Rebuild", BM_Rebuild_Selected50)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_Selected1/Rebuild", BM_Rebuild_Selected1)->Unit(benchmark::kMicrosecond);
    bench::RatioReporter reporter(std::vector<bench::RatioReporter::Pair>{{"BM_Walls2000", "BM_Walls10"},
                                                                          {"BM_Selected50", "BM_Selected1"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
