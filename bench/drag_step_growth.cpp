// Drag steps only: one node of a grid of rooms (about 500, 2,000, 8,000 and 20,000 walls) moved
// back and forth by 7 cm under drag accessors (minor runs), with no mouse-up in between; then the
// same with what the plan view does for the frame after each step: its item index brought up to
// the floor's list (the places the step invalidated read again) and asked for a window of
// 1600 x 1000 pixels at 50 % around the node. A drag step moves one node, so neither should follow
// the plan's size; the growth report prints the fitted exponents.
#include "bench/GrowthReport.h"
#include "bench/WallPlan.h"

#include "Classes/Application/Services.h"
#include "Classes/FloorPlan/PlanItemIndex.h"
#include "Classes/Model/GraphicsBaseObject.h"
#include "Classes/Transactions/IACBehaviour.h"

#include <QtGui/QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

// Kept out of line so that a profiler can collect this function alone.
__attribute__((noinline)) void dragStep(Floor* floor, Node* node, fw::Point to)
{
    AccessorFloor a(floor, AccessorReason::MouseDragged, true);
    node->setValueForKeyPath(fw::Value(to), "properties.origin");
}

// The drag ends where it began, with a full run, so that the next benchmark starts from found rooms.
void backHome(Floor* floor, Node* node, fw::Point home)
{
    AccessorFloor a(floor, AccessorReason::MouseUp, true);
    node->setValueForKeyPath(fw::Value(home), "properties.origin");
}

void DragStep_OneNode(benchmark::State& state)
{
    Plan& p = roomedGridPlan(int(state.range(0)));
    Node* moving = p.nodes[p.nodes.size() / 2];
    const fw::Point home = moving->origin();
    int step = 0;
    for (auto _ : state)
        dragStep(p.floor, moving, fw::Point(home.x + (++step % 2 ? 7 : 0), home.y));
    backHome(p.floor, moving, home);
    state.SetComplexityN(int64_t(p.walls.size()));
}

void DragStep_ThenIndexedWindow(benchmark::State& state)
{
    constexpr float zoom = 0.5f;
    Plan& p = roomedGridPlan(int(state.range(0)));
    Node* moving = p.nodes[p.nodes.size() / 2];
    const fw::Point home = moving->origin();
    fw::Array* items = nullptr;
    {
        AccessorDoc a(&p.document, AccessorReason::AdHocRead, false);
        items = a.behaviour->ItemsInFloor(p.floor);
    }
    const fw::Rect window(home.x - 800 / zoom, home.y - 500 / zoom, 1600 / zoom, 1000 / zoom);
    // The node and its walls, before and after a step of 7.
    const fw::Rect touched(home.x - 310, home.y - 260, 627, 520);
    PlanItemIndex index;
    index.refresh(*items, zoom);
    int step = 0;
    size_t met = 0;
    for (auto _ : state) {
        dragStep(p.floor, moving, fw::Point(home.x + (++step % 2 ? 7 : 0), home.y));
        index.markStale(touched);
        index.refresh(*items, zoom);
        met = index.itemsMeeting(window).size();
        benchmark::DoNotOptimize(met);
    }
    backHome(p.floor, moving, home);
    state.counters["met"] = double(met);
    state.SetComplexityN(int64_t(p.walls.size()));
}

}  // namespace

// 16, 31, 63 and 100 rooms a side: 544, 1,984, 8,064 and 20,200 walls.
BENCHMARK(DragStep_OneNode)->Arg(16)->Arg(31)->Arg(63)->Arg(100)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(DragStep_ThenIndexedWindow)->Arg(16)->Arg(31)->Arg(63)->Arg(100)->Unit(benchmark::kMillisecond)->Repetitions(3);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    fw::UserDefaults::useIsolatedStore();
    connectServices();
    return bench::runWithGrowthReport(argc, argv);
}
