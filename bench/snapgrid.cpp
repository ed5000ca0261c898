// The snap grid's drag step (a point snap and a line snap that find nothing, so every pair is
// tried) against building the fixed grid of the same wall faces, which a drag does once. The run
// ends with the ratio of a step to a build for each plan size.

#include "Classes/Base/GeometryFunctions.h"
#include "Classes/FloorPlan/SnapGrid.h"
#include "bench/RatioReport.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Walls on a ring of rooms far from the item: two faces each, slanted in turn.
std::vector<SGLine> faces(int walls)
{
    std::vector<SGLine> list;
    for (int i = 0; i < walls; ++i) {
        const double a = i * 7.0, x = 2000 + (i % 40) * 300.0, y = 2000 + (i / 40) * 300.0;
        const fw::Point s(x, y), e(x + 250 * std::cos(a * M_PI / 180), y + 250 * std::sin(a * M_PI / 180));
        list.push_back(SGLine{MLine(s, e), float(SGNormalizeAngle(a + 90)), -1});
        list.push_back(SGLine{MLine(s.x, s.y + 20, e.x, e.y + 20), float(SGNormalizeAngle(a + 270)), -1});
    }
    return list;
}

std::unique_ptr<SnapGrid> build(const std::vector<SGLine>& list)
{
    auto g = std::make_unique<SnapGrid>(0, int(list.size()));
    for (size_t i = 0; i < list.size(); ++i)
        g->lines[i] = list[i];
    g->UpdateCenter();
    return g;
}

std::unique_ptr<SnapGrid> box()
{
    auto g = std::make_unique<SnapGrid>(4, 4);
    const double w = 100, h = 60;
    const fw::Point c(w / 2, h / 2);
    const fw::Point p[4] = {{w, h}, {0, h}, {0, 0}, {w, 0}};
    for (int i = 0; i < 4; ++i) {
        const fw::Point a = p[i], b = p[(i + 1) % 4];
        g->lines[i] = SGLine{MLine(a, b), float(AngleFromPointToPoint(c, fw::Point((a.x + b.x) / 2, (a.y + b.y) / 2))), i * 90};
        g->points[i] = SGPoint{p[(i + 1) % 4], 45 + i * 90};
    }
    g->UpdateCenter();
    return g;
}

void BM_Build(benchmark::State& state)
{
    const auto list = faces(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(build(list));
}

void BM_Step(benchmark::State& state)
{
    const auto fixed = build(faces(int(state.range(0))));
    const auto moving = box();
    const SnapTransform t{fw::Point(0, 0), fw::Size(100, 60), 12};
    for (auto _ : state) {
        const SGLineSelector_Orientation selector(*moving, t);
        SnapResult r;
        benchmark::DoNotOptimize(SnapPointsToLineEnds(*fixed, *moving, t, selector, &r));
        benchmark::DoNotOptimize(SnapLinesToLines(*fixed, *moving, t, selector, &r));
    }
}

bool registerSizes()
{
    benchmark::RegisterBenchmark("Build", BM_Build)->Arg(50)->Arg(400)->Arg(2000);
    benchmark::RegisterBenchmark("Step", BM_Step)->Arg(50)->Arg(400)->Arg(2000);
    return true;
}
const bool kRegistered = registerSizes();

}  // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(argc, argv, {{"Step", "Build"}});
}
