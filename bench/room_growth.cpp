// How room geometry grows with the plan: triangulation of convex, comb and spiral outlines of
// 10 to 10,000 corners, and room finding on N x N blocks of rooms up to about 50,000 walls.
// Compare the figures of one run with each other: after the table each benchmark gets its
// growth exponents, from one size to the next and fitted over all sizes (CPU time, the least
// of the repetitions).
#include "Classes/Building/RoomFacade.h"
#include "Classes/Building/TriangleFacade.h"
#include "tests/Building/OutlineGenerators.h"
#include "tests/Building/RoomFixtures.h"
#include "tests/Building/TriangulationFixtures.h"
#include "GrowthReport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using outlines::Outline;


void triangulate(benchmark::State& state, const Outline& outline)
{
    TestSource source(outline);
    fw::Ref<Triangulation> t;
    for (auto _ : state) {
        t = TriangleFacade::trianglesForTriangulationSource(&source);
        benchmark::DoNotOptimize(t->triangleCount());
    }
    state.counters["corners"] = double(outline.size());
    state.counters["triangles"] = double(t->triangleCount());
    state.counters["covered"] = coveredShare(outline, *t);
    state.SetComplexityN(int64_t(outline.size()));
}

void BM_TriangulateConvex(benchmark::State& state) { triangulate(state, outlines::convexOutline(int(state.range(0)), 20)); }

// Teeth of 20 cm with gaps of 20 cm, 3 m high: four corners a tooth.
void BM_TriangulateComb(benchmark::State& state)
{
    triangulate(state, outlines::combOutline(std::max(1, int(state.range(0)) / 4), 20, 20, 300, 50, false));
}

// The same with a junction on the base wall under every side of a tooth: six corners a tooth,
// a third of them in line.
void BM_TriangulateCombInLine(benchmark::State& state)
{
    triangulate(state, outlines::combOutline(std::max(1, int(state.range(0)) / 6), 20, 20, 300, 50, true));
}

// A corridor 1 m wide winding outwards 1.5 m a turn, corners 20 cm apart on its outer wall.
void BM_TriangulateSpiral(benchmark::State& state) { triangulate(state, outlines::spiralOutline(int(state.range(0)), 100, 150, 20)); }

void BM_FindRoomsGrid(benchmark::State& state)
{
    const int side = int(state.range(0));
    Plan plan;
    plan.grid(side, side, 400, 300);  // 2 N (N + 1) walls
    const auto nodes = plan.nodes();
    const auto walls = plan.walls();
    size_t rooms = 0;
    for (auto _ : state) {
        rooms = RoomFacade::roomsForNodes(nodes, walls).size();
        benchmark::DoNotOptimize(rooms);
    }
    state.counters["walls"] = double(walls.size());
    state.counters["rooms"] = double(rooms);
    state.SetComplexityN(int64_t(walls.size()));
}

void corners(benchmark::internal::Benchmark* b)
{
    for (int n : {10, 30, 100, 300, 1000, 3000, 10000})
        b->Arg(n);
}

}  // namespace

BENCHMARK(BM_TriangulateConvex)->Apply(corners)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_TriangulateComb)->Apply(corners)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_TriangulateCombInLine)->Apply(corners)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_TriangulateSpiral)->Apply(corners)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_FindRoomsGrid)->Arg(10)->Arg(20)->Arg(40)->Arg(80)->Arg(158)->Unit(benchmark::kMillisecond)->Complexity();

int main(int argc, char** argv)
{
    return bench::runWithGrowthReport(argc, argv);
}
