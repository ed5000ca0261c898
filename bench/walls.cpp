// Wall outlines of a plan of about 2,000 walls (a grid of rooms): every outline computed from a
// cold cache (all derived geometry dropped first) against the same pass over a warm cache, and
// against dropping the caches alone. Figures are compared as ratios within one run.
#include "Classes/Application/Services.h"
#include "bench/WallPlan.h"

#include <QtGui/QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

void BM_OutlinesColdCache(benchmark::State& state)
{
    Plan& p = plan2000();
    for (auto _ : state) {
        p.dropAll();
        benchmark::DoNotOptimize(p.outlineAll());
    }
    state.counters["walls"] = double(p.walls.size());
}

void BM_OutlinesWarmCache_baseline(benchmark::State& state)
{
    Plan& p = plan2000();
    p.outlineAll();
    for (auto _ : state)
        benchmark::DoNotOptimize(p.outlineAll());
    state.counters["walls"] = double(p.walls.size());
}

void BM_DropCachesOnly_baseline(benchmark::State& state)
{
    Plan& p = plan2000();
    for (auto _ : state) {
        p.dropAll();
        benchmark::ClobberMemory();
    }
    state.counters["walls"] = double(p.walls.size());
}

}  // namespace

BENCHMARK(BM_OutlinesColdCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OutlinesWarmCache_baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DropCachesOnly_baseline)->Unit(benchmark::kMillisecond);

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
