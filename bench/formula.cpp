// Formula evaluation: a template-sized expression over five variables, parsed once and
// evaluated a million times, against the same arithmetic written directly in C++; and ten
// typical kinds of expression, each against muParser (where it is installed) evaluating the
// same text. The run ends with the ratio of each kind and their geometric mean.

#include "Classes/Base/FormulaContainer.h"
#include "Classes/Base/pilFormula.h"
#include "Platform/Core/Dictionary.h"
#include "bench/RatioReport.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <string>
#include <vector>

#if DOMOVIA_HAVE_MUPARSER
#include <muParser.h>
#endif

namespace {

// Times one formula engine against two yardsticks, native C++ arithmetic and, where it is built
// in, muParser. The three fixed cases share kExpression, while the ten kinds all read their
// variables from values(), so both engines compute from the same numbers. Cases register
// themselves during static initialisation, so main only has to run them and name the two prefixes
// to compare. A kind's two cases differ only in the prefix before the slash.
const char* kExpression = "(width - 2*thickness) / int(count) + sin(angle*DTOR) * depth ^ 2 - (width?depth) / 360";

fw::Ref<fw::Dictionary> variables()
{
    // Each value goes in as text wrapped in a container, not as a ready number.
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
    // Parsed once outside the timed loop, so only evaluation is measured. One iteration is a
    // million evaluations, so a result in milliseconds reads directly as nanoseconds per
    // evaluation.
    pilFormula f(kExpression);
    for (auto _ : state)
        for (int i = 0; i < 1000000; ++i)
            benchmark::DoNotOptimize(f.Evaluate(d.get()));
}
BENCHMARK(BM_FormulaEvaluate)->Unit(benchmark::kMillisecond);

// The baseline: the same expression in C++, with the inputs read through volatile loads.
void BM_NativeBaseline(benchmark::State& state)
{
    // Without volatile the compiler could fold the whole expression into a constant and leave
    // nothing to time.
    volatile float width = 120, thickness = 1.8f, count = 4, angle = 30, depth = 0.6f;
    for (auto _ : state)
        for (int i = 0; i < 1000000; ++i) {
            float w = width, t = thickness, c = count, a = angle, dp = depth;
            double x = w, y = dp;
            // Stands for width?depth: the angle of the vector in radians, turned into degrees
            // below. Here 0.6 / 120 gives 0.005 rad, about 0.286 degrees, or 0.0008 after the
            // division by 360. The whole sum is 29.1 + 0.18 - 0.0008, about 29.279.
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
        // Using the root keeps the parse from being dropped as unused work; the formula's
        // destruction is timed too.
        benchmark::DoNotOptimize(f.GetRoot());
    }
}
BENCHMARK(BM_FormulaParse)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// Ten kinds of expression, side by side.

struct Kind {
    const char* name;
    std::string text;
};

std::string sum32()
{
    std::string s;
    for (int i = 0; i < 32; ++i)
        s += (i ? "+x" : "x") + std::to_string(i);
    return s;
}

const std::vector<Kind>& kinds()
{
    static const std::vector<Kind> k = {
        {"sum", "a+b"},
        {"sumOfProducts", "a*b+c*d"},
        {"product", "a*b*c*d*e"},
        {"mixed", "(a+b)*(c-d)/e"},
        {"trigonometry", "sin(a)*cos(b)+sqrt(c)"},
        {"nestedFunctions", "sin(cos(sqrt(a)))"},
        {"hypotenuse", "sqrt(a*a+b*b)"},
        {"powers", "a^2+b^3"},
        {"powerAndConstants", "(a+1)^2*3-c^0.5"},
        {"sum32", sum32()},
    };
    return k;
}

// Names and values of the variables every kind may read.
std::vector<std::pair<std::string, double>> values()
{
    std::vector<std::pair<std::string, double>> v = {{"a", 1.37}, {"b", 2.5}, {"c", 0.75}, {"d", 3.0}, {"e", 7.0}};
    // x0 is -3 and x31 is 8.47; two decimals at most, so QString::number's six digits pass them on
    // unrounded.
    for (int i = 0; i < 32; ++i)
        v.push_back({"x" + std::to_string(i), i * 0.37 - 3});
    return v;
}

void evaluateDomovia(benchmark::State& state, const Kind& kind)
{
    // Holds all 37 variables whatever the kind reads, so every kind looks its names up in a
    // dictionary of the same size.
    auto d = fw::Dictionary::create();
    for (const auto& [name, value] : values())
        d->setObject(FormulaContainer::containerWithText(QString::number(value)), QString::fromStdString(name));
    pilFormula f(QString::fromStdString(kind.text));
    for (auto _ : state)
        benchmark::DoNotOptimize(f.Evaluate(d.get()));
}

#if DOMOVIA_HAVE_MUPARSER
void evaluateMuParser(benchmark::State& state, const Kind& kind)
{
    auto vs = values();
    std::vector<double> storage;
    // The parser keeps the addresses given to DefineVar. Growing the vector past its capacity
    // would move the values and leave those pointers dangling.
    storage.reserve(vs.size());
    mu::Parser p;
    for (const auto& [name, value] : vs) {
        storage.push_back(value);
        p.DefineVar(name, &storage.back());
    }
    p.SetExpr(kind.text);
    // muParser parses on the first evaluation, so this one keeps parsing out of the timed loop.
    p.Eval();
    for (auto _ : state)
        benchmark::DoNotOptimize(p.Eval());
}
#endif

bool registerKinds()
{
    for (const Kind& k : kinds()) {
        benchmark::RegisterBenchmark((std::string("Domovia/") + k.name).c_str(), evaluateDomovia, k);
#if DOMOVIA_HAVE_MUPARSER
        benchmark::RegisterBenchmark((std::string("muParser/") + k.name).c_str(), evaluateMuParser, k);
#endif
    }
    return true;
}
// Exists for its initialiser, which registers the kinds before main starts.
const bool kRegistered = registerKinds();

}  // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(argc, argv, {{"Domovia", "muParser"}});
}
