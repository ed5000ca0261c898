// The end of an action that moves one node 7 cm, on grids of rooms of about 500, 2,000, 8,000 and
// 20,000 walls: the mouse-up (a full run of the update graph: rooms found again where the wall
// graph changed, ceilings, groups and maps brought in line) and a drag step (a minor run). After
// the table, each one's growth exponent over the plan's size, beside that of the whole update
// (every room found again, every surface and wall side worked out again).
#include "bench/GrowthReport.h"
#include "bench/WallPlan.h"

#include "Classes/Application/Services.h"
#include "Classes/Building/RoomUpdaterMemo.h"
#include "Classes/Transactions/UpdateMap.h"

#include <QtGui/QGuiApplication>
#include <benchmark/benchmark.h>

#include <map>

namespace {

// A grid of side x side rooms (2 side (side + 1) walls) whose rooms are found once; a function of
// its own, so that an instruction count can leave the making out.
__attribute__((noinline)) Plan& growthPlan(int side) { return roomedGridPlan(side); }

// Whole: every room found again, every surface's geometry dropped, every wall's sides decided
// again (what the update did before it kept the parts that did not change).
void growthMoveOneNode(benchmark::State& state, int reason, bool whole = false)
{
    Plan& p = growthPlan(int(state.range(0)));
    Node* moving = p.nodes[p.nodes.size() / 2];
    const fw::Point home = moving->origin();
    int step = 0;
    for (auto _ : state) {
        if (whole)
            RoomUpdaterMemo::forget(p.floor);
        AccessorFloor a(p.floor, reason, true);
        a.fullUpdateRequested = whole;
        moving->setValueForKeyPath(fw::Value(fw::Point(home.x + (++step % 2 ? 7 : 0), home.y)), "properties.origin");
    }
    // The last timed update's counts: every one moved the node (the run home below may move nothing).
    const auto [found, kept] = RoomUpdaterMemo::lastCounts(p.floor);
    state.counters["parts_found"] = found;
    state.counters["parts_kept"] = kept;
    state.counters["parts_rewalked"] = RoomUpdaterMemo::lastRewalked(p.floor);
    {
        // Back home with a full run, so that the next benchmark starts from found rooms.
        AccessorFloor a(p.floor, AccessorReason::MouseUp, true);
        moving->setValueForKeyPath(fw::Value(home), "properties.origin");
    }
    GetPendingMinorChanges() = PendingMinorChanges();
    state.SetComplexityN(int64_t(p.walls.size()));
}

void RoomUpdate_FullAfterNodeMove(benchmark::State& state) { growthMoveOneNode(state, AccessorReason::MouseUp); }
void RoomUpdate_DragStep(benchmark::State& state) { growthMoveOneNode(state, AccessorReason::MouseDragged); }
void Baseline_WholeUpdateAfterNodeMove(benchmark::State& state) { growthMoveOneNode(state, AccessorReason::MouseUp, true); }

}  // namespace

// 16, 31, 63 and 100 rooms a side: 544, 1,984, 8,064 and 20,200 walls.
BENCHMARK(RoomUpdate_FullAfterNodeMove)->Arg(16)->Arg(31)->Arg(63)->Arg(100)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(RoomUpdate_DragStep)->Arg(16)->Arg(31)->Arg(63)->Arg(100)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(Baseline_WholeUpdateAfterNodeMove)->Arg(16)->Arg(31)->Arg(63)->Arg(100)->Unit(benchmark::kMillisecond)->Repetitions(3);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    fw::UserDefaults::useIsolatedStore();
    connectServices();
    benchmark::Initialize(&argc, argv);
    bench::GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
