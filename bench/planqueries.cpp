// Plan queries over a plan of about 2,000 walls: a point query that misses every wall (so it
// asks each wall of the floor), the same for nodes, and a room-finding pass over all nodes and
// walls. The plain loop over the walls' own hit test is the baseline the query's overhead is
// read against, and the same loop sent by operation name shows what by-name dispatch costs. Figures are compared as ratios within one run.
#include "Classes/Application/Services.h"
#include "bench/WallPlan.h"

#include "Classes/Building/ModelQuery.h"
#include "Classes/Building/RoomFacade.h"
#include "Classes/Transactions/PlanItem.h"

#include <QtGui/QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

// The middle of a room of the grid: no wall or node there.
constexpr double missX = 150.0 + 300.0 * 7, missY = 125.0 + 250.0 * 9;

void BM_WallForPointMiss(benchmark::State& state)
{
    Plan& p = plan2000();
    for (auto _ : state)
        benchmark::DoNotOptimize(WallForPoint(0, *p.accessor, p.floor, missX, missY));
    state.counters["walls"] = double(p.walls.size());
}

void BM_NodeForPointMiss(benchmark::State& state)
{
    Plan& p = plan2000();
    for (auto _ : state)
        benchmark::DoNotOptimize(NodeForPoint(*p.accessor, p.floor, nullptr, missX, missY));
    state.counters["nodes"] = double(p.nodes.size());
}

void BM_WallHitTestLoop_baseline(benchmark::State& state)
{
    Plan& p = plan2000();
    for (auto _ : state) {
        bool hit = false;
        for (Wall* w : p.walls)
            hit |= w->checkPointInObject(fw::Point(missX, missY), 0);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["walls"] = double(p.walls.size());
}

// The same per-wall work as the point query, sent by operation name, as the query did before it called by type.
void BM_WallHitTestLoopByName(benchmark::State& state)
{
    Plan& p = plan2000();
    for (auto _ : state) {
        bool hit = false;
        for (Wall* w : p.walls)
            hit |= !PlanItem::flag(w, "isCursorWall") &&
                   PlanItem::send(w, "checkPointInObject:hitMode:", {fw::Value(fw::Point(missX, missY)), fw::Value(0)}).toBool();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["walls"] = double(p.walls.size());
}

void BM_FindRoomsInPlan(benchmark::State& state)
{
    Plan& p = plan2000();
    const std::vector<IRoomNode*> nodes(p.nodes.begin(), p.nodes.end());
    const std::vector<IRoomWall*> walls(p.walls.begin(), p.walls.end());
    size_t rooms = 0;
    for (auto _ : state) {
        rooms = RoomFacade::roomsForNodes(nodes, walls).size();
        benchmark::DoNotOptimize(rooms);
    }
    state.counters["walls"] = double(walls.size());
    state.counters["rooms"] = double(rooms);
}

}  // namespace

BENCHMARK(BM_WallForPointMiss)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NodeForPointMiss)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WallHitTestLoop_baseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WallHitTestLoopByName)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindRoomsInPlan)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    connectServices();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
