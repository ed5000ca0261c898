// The end of an action that moves one node of a plan of about 2,000 walls: a drag step (a minor
// run of the update graph: the room and map updaters leave their work for later) against the
// mouse-up (a full run: rooms, ceilings, groups and maps brought in line). Ratio of one run.
#include "bench/RatioReport.h"
#include "bench/WallPlan.h"

#include "Classes/Application/Services.h"
#include "Classes/Transactions/UpdateMap.h"

#include <QtGui/QGuiApplication>
#include <benchmark/benchmark.h>

#include <map>

namespace {

// A grid of side x side rooms; the drawing action ends, so its rooms are found once.
Plan& graphPlan(int side)
{
    static std::map<int, Plan*> plans;
    Plan*& plan = plans[side];
    if (!plan) {
        plan = new Plan(side, side);
        plan->accessor.reset();
    }
    return *plan;
}

void moveOneNode(benchmark::State& state, int reason)
{
    Plan& p = graphPlan(int(state.range(0)));
    Node* moving = p.nodes[p.nodes.size() / 2];
    const fw::Point home = moving->origin();
    int step = 0;
    for (auto _ : state) {
        AccessorFloor a(p.floor, reason, true);
        moving->setValueForKeyPath(fw::Value(fw::Point(home.x + (++step % 2 ? 7 : 0), home.y)), "properties.origin");
    }
    GetPendingMinorChanges() = PendingMinorChanges();
    state.counters["walls"] = double(p.walls.size());
}

void UpdateGraph_MinorMoveEnd(benchmark::State& state) { moveOneNode(state, AccessorReason::MouseDragged); }
void Baseline_FullMoveEnd(benchmark::State& state) { moveOneNode(state, AccessorReason::MouseUp); }

}  // namespace

// 31 x 31 rooms: 1,984 walls.
BENCHMARK(UpdateGraph_MinorMoveEnd)->Arg(31)->Unit(benchmark::kMillisecond);
BENCHMARK(Baseline_FullMoveEnd)->Arg(31)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    fw::UserDefaults::useIsolatedStore();
    connectServices();
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter(std::vector<bench::RatioReporter::Pair>{{"UpdateGraph_MinorMoveEnd", "Baseline_FullMoveEnd"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
