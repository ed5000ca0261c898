// Room geometry: room finding on blocks of rooms, triangulation of polygons by size and shape,
// convex pieces. Figures are compared as ratios within one run.
#include "Classes/Building/ConvexListGrow.h"
#include "Classes/Model/ITriangulationSource.h"
#include "Classes/Building/TriangleFacade.h"
#include "Classes/Building/RoomFacade.h"
#include "Classes/Building/VirtualNode.h"
#include "Platform/Core/Log.h"
#include "tests/Building/RoomFixtures.h"
#include "tests/Building/TriangulationFixtures.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

// A round room: every corner is an ear.
std::vector<fw::Point> convexPolygon(int n)
{
    std::vector<fw::Point> p;
    const double r = 100.0 * n;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

// A star: every other corner is reflex.
std::vector<fw::Point> starPolygon(int n)
{
    std::vector<fw::Point> p;
    const double r = 100.0 * n;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        const double ri = i % 2 ? 0.97 * r : r;
        p.push_back({ri * std::cos(a), ri * std::sin(a)});
    }
    return p;
}

void triangulate(benchmark::State& state, std::vector<fw::Point> (*shape)(int))
{
    TestSource source(shape(int(state.range(0))));
    size_t triangles = 0;
    for (auto _ : state) {
        auto t = TriangleFacade::trianglesForTriangulationSource(&source);
        triangles = t->triangleCount();
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["triangles"] = double(triangles);
    state.SetComplexityN(state.range(0));
}

void BM_TriangulateConvex(benchmark::State& state) { triangulate(state, convexPolygon); }
void BM_TriangulateStar(benchmark::State& state) { triangulate(state, starPolygon); }

void BM_ConvexPieces(benchmark::State& state)
{
    TestSource source(starPolygon(int(state.range(0))));
    auto t = TriangleFacade::trianglesForTriangulationSource(&source);
    source.current = t.get();
    fw::LogCapture quiet;  // large rooms log that growing ran out of steps
    for (auto _ : state)
        benchmark::DoNotOptimize(ConvexFacade::convexListForTriangulationSource(&source)->convexes().size());
    state.SetComplexityN(state.range(0));
}

void BM_FindRooms(benchmark::State& state)
{
    // Square-ish blocks of about the given number of walls.
    const int walls = int(state.range(0));
    const int side = int(std::sqrt(walls / 2.0));
    Plan plan;
    plan.grid(side, side, 400, 300);  // rows (columns + 1) + columns (rows + 1) walls
    const auto nodes = plan.nodes();
    const auto allWalls = plan.walls();
    size_t rooms = 0;
    for (auto _ : state) {
        rooms = RoomFacade::roomsForNodes(nodes, allWalls).size();
        benchmark::DoNotOptimize(rooms);
    }
    state.counters["walls"] = double(allWalls.size());
    state.counters["rooms"] = double(rooms);
    state.SetComplexityN(int64_t(allWalls.size()));
}

void BM_FindRoundRoom(benchmark::State& state)
{
    // One room of many walls: every wall's walk runs round the whole room.
    const int n = int(state.range(0));
    Plan plan;
    std::vector<int> loop;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        plan.node(i, 20.0 * n * std::cos(a), 20.0 * n * std::sin(a));
        loop.push_back(i);
    }
    plan.loop(loop);
    const auto nodes = plan.nodes();
    const auto walls = plan.walls();
    for (auto _ : state)
        benchmark::DoNotOptimize(RoomFacade::roomsForNodes(nodes, walls).size());
    state.SetComplexityN(n);
}

}  // namespace

BENCHMARK(BM_FindRoundRoom)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_FindRooms)->Arg(500)->Arg(1000)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_TriangulateConvex)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_TriangulateStar)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ConvexPieces)->Arg(10)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
