// How the plan recording's look-up of a fixed window's items grows with the plan: grids of rooms
// of about 500, 2,000, 8,000 and 20,000 walls, a window of 1600 x 1000 pixels at 50 % over one
// corner. "WalkEveryItem" tests every item's bounds against the window, as each pass did;
// "IndexedWindow" asks the floor's item index (PlanItemIndex), as a pass of the floor view now
// does, the plan unchanged between frames. After the table each gets its growth exponent: the
// indexed look-up should stay flat.
#include "Classes/Application/Services.h"
#include "GrowthReport.h"
#include "bench/WallPlan.h"

#include "Classes/FloorPlan/PlanItemIndex.h"
#include "Classes/Model/GraphicsBaseObject.h"
#include "Classes/Transactions/IACBehaviour.h"

#include <QtGui/QGuiApplication>
#include <benchmark/benchmark.h>

#include <map>

namespace {

constexpr float kZoom = 0.5f;
const fw::Rect kWindow(0, 0, 1600 / kZoom, 1000 / kZoom);

Plan& planOfSide(int side)
{
    static std::map<int, Plan*> plans;
    Plan*& p = plans[side];
    if (!p)
        p = new Plan(side, side);
    return *p;
}

fw::Array& itemsOf(Plan& p) { return *p.accessor->behaviour->ItemsInFloor(p.floor); }

void BM_WalkEveryItem(benchmark::State& state)
{
    Plan& p = planOfSide(int(state.range(0)));
    fw::Array& items = itemsOf(p);
    size_t met = 0;
    for (auto _ : state) {
        met = 0;
        for (const fw::Value& v : items)
            if (auto* item = dynamic_cast<GraphicsBaseObject*>(v.toObject()))
                met += fw::intersectsRect(fw::insetRect(item->bounds(kZoom), -10, -10), kWindow);
        benchmark::DoNotOptimize(met);
    }
    state.counters["met"] = double(met);
    state.SetComplexityN(int64_t(p.walls.size()));
}

void BM_IndexedWindow(benchmark::State& state)
{
    Plan& p = planOfSide(int(state.range(0)));
    fw::Array& items = itemsOf(p);
    PlanItemIndex index;
    index.refresh(items, kZoom);
    size_t met = 0;
    for (auto _ : state) {
        index.refresh(items, kZoom);
        met = index.itemsMeeting(kWindow).size();
        benchmark::DoNotOptimize(met);
    }
    state.counters["met"] = double(met);
    state.counters["visited"] = double(index.lastVisited());
    state.SetComplexityN(int64_t(p.walls.size()));
}

// Sides of the grid: 544, 2,112, 8,064 and 20,200 walls.
void sides(benchmark::internal::Benchmark* b)
{
    for (int side : {16, 32, 63, 100})
        b->Arg(side);
}

BENCHMARK(BM_WalkEveryItem)->Apply(sides)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_IndexedWindow)->Apply(sides)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    connectServices();
    return bench::runWithGrowthReport(argc, argv);
}
