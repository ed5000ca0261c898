// Room geometry: triangulation of polygons by size and shape (and, once walls exist, room finding).
#include "Building/ConvexListGrow.h"
#include "Building/ITriangulationSource.h"
#include "Building/TriangleFacade.h"
#include "Building/VirtualNode.h"
#include "Platform/Core/Log.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

class Source : public ITriangulationSource {
public:
    explicit Source(const std::vector<fw::Point>& points)
    {
        for (size_t i = 0; i < points.size(); ++i)
            stubs.push_back(NodeStubRef(VirtualNode::virtualNodeWithPoint(points[i], 250, 0, QString::number(i), nullptr)));
    }
    const NodeStubList& innerPoints() override { return stubs; }
    bool roomIsValid() override { return true; }
    void triangulationDidChange(Triangulation*) override {}
    void triangulationDidReload(Triangulation*) override {}
    Triangulation* triangulation() override { return current; }
    NodeStubList stubs;
    Triangulation* current = nullptr;
};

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
    Source source(shape(int(state.range(0))));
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
    Source source(starPolygon(int(state.range(0))));
    auto t = TriangleFacade::trianglesForTriangulationSource(&source);
    source.current = t.get();
    fw::LogCapture quiet;  // large rooms log that growing ran out of steps
    for (auto _ : state)
        benchmark::DoNotOptimize(ConvexFacade::convexListForTriangulationSource(&source)->convexes().size());
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_TriangulateConvex)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_TriangulateStar)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ConvexPieces)->Arg(10)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
