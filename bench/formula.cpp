// Formula evaluation: a template-sized expression over five variables, parsed once and
// evaluated a million times, against the same arithmetic written directly in C++.

#include "Classes/Base/FormulaContainer.h"
#include "Classes/Base/pilFormula.h"
#include "Platform/Core/Dictionary.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

const char* kExpression = "(width - 2*thickness) / int(count) + sin(angle*DTOR) * depth ^ 2 - (width?depth) / 360";

fw::Ref<fw::Dictionary> variables()
{
    auto d = fw::Dictionary::create();
    const std::pair<const char*, const char*> vs[] = {
        {"width", "120"}, {"thickness", "1.8"}, {"count", "4"}, {"angle", "30"}, {"depth", "0.6"}};
    for (auto& [k, v] : vs)
        d->setObject(FormulaContainer::containerWithText(v), k);
    return d;
}

void BM_FormulaEvaluate(benchmark::State& state)
{
    auto d = variables();
    pilFormula f(kExpression);
    for (auto _ : state)
        for (int i = 0; i < 1000000; ++i)
            benchmark::DoNotOptimize(f.Evaluate(d.get()));
}
BENCHMARK(BM_FormulaEvaluate)->Unit(benchmark::kMillisecond);

// The baseline: the same expression in C++, with the inputs read through volatile loads.
void BM_NativeBaseline(benchmark::State& state)
{
    volatile float width = 120, thickness = 1.8f, count = 4, angle = 30, depth = 0.6f;
    for (auto _ : state)
        for (int i = 0; i < 1000000; ++i) {
            float w = width, t = thickness, c = count, a = angle, dp = depth;
            double x = w, y = dp;
            double ang = x > 0 ? std::atan(y / std::max(x, 0.00001)) : 0;
            float r = (w - 2 * t) / std::trunc(c) + std::sin(a * 0.017453292f) * std::pow(dp, 2.f) -
                      float(ang / (2 * 3.14159265358979) * 360.0) / 360;
            benchmark::DoNotOptimize(r);
        }
}
BENCHMARK(BM_NativeBaseline)->Unit(benchmark::kMillisecond);

void BM_FormulaParse(benchmark::State& state)
{
    for (auto _ : state) {
        pilFormula f(kExpression);
        benchmark::DoNotOptimize(f.GetRoot());
    }
}
BENCHMARK(BM_FormulaParse)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
