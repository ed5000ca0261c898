// Maths calls right after Qt's string hashing, against the same calls after the vector state has
// been cleared, in one run. Hashing a QString runs 256-bit vector code that leaves the upper
// halves of the vector registers dirty; on processors that track that state, legacy-encoded SSE
// code pays for it on every instruction until the state is cleared, and VEX-encoded code does
// not. The project is built VEX-encoded, so "AfterHashing" should cost what "Clean" does; the
// "Legacy" pair runs the same loops built for plain x86-64 to show what the penalty is where the
// processor has one.

#include <QtCore/QHash>
#include <QtCore/QString>

#include <benchmark/benchmark.h>
#include <cmath>

#include "bench/RatioReport.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define LEGACY_CODE __attribute__((target("arch=x86-64"), noinline))
#else
#define LEGACY_CODE __attribute__((noinline))
#endif

namespace {

constexpr int kCalls = 1000;
volatile float gFloat = 0.7f;
volatile double gDouble = 0.7;
volatile float gFloatSink;
volatile double gDoubleSink;

void hashAString()
{
    static QHash<QString, int> table;
    table.insert(QStringLiteral("templateWidth"), int(table.size()));
    benchmark::DoNotOptimize(table.size());
}

void clearVectorState()
{
#if defined(__AVX__)
    _mm256_zeroupper();
#endif
}

void sinfLoop() { for (int i = 0; i < kCalls; ++i) gFloatSink = std::sin(float(gFloat)); }
void atanLoop() { for (int i = 0; i < kCalls; ++i) gDoubleSink = std::atan(double(gDouble)); }
void powfLoop() { for (int i = 0; i < kCalls; ++i) gFloatSink = std::pow(float(gFloat), 2.5f); }
void arithmeticLoop() { for (int i = 0; i < kCalls; ++i) gFloatSink = float(gFloat) * 1.5f + 0.25f; }

LEGACY_CODE void legacySinfLoop() { for (int i = 0; i < kCalls; ++i) gFloatSink = sinf(gFloat); }
LEGACY_CODE void legacyAtanLoop() { for (int i = 0; i < kCalls; ++i) gDoubleSink = atan(gDouble); }
LEGACY_CODE void legacyPowfLoop() { for (int i = 0; i < kCalls; ++i) gFloatSink = powf(gFloat, 2.5f); }
LEGACY_CODE void legacyArithmeticLoop() { for (int i = 0; i < kCalls; ++i) gFloatSink = gFloat * 1.5f + 0.25f; }

void calls(benchmark::State& state, bool clean, void (*loop)())
{
    for (auto _ : state) {
        hashAString();
        if (clean)
            clearVectorState();
        loop();
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}

bool registerLoops()
{
    const struct {
        const char* name;
        void (*vex)();
        void (*legacy)();
    } loops[] = {{"sinf", sinfLoop, legacySinfLoop},
                 {"atan", atanLoop, legacyAtanLoop},
                 {"powf", powfLoop, legacyPowfLoop},
                 {"arithmetic", arithmeticLoop, legacyArithmeticLoop}};
    for (const auto& l : loops) {
        const std::string n = l.name;
        benchmark::RegisterBenchmark(("Clean/" + n).c_str(), calls, true, l.vex);
        benchmark::RegisterBenchmark(("AfterHashing/" + n).c_str(), calls, false, l.vex);
        benchmark::RegisterBenchmark(("LegacyClean/" + n).c_str(), calls, true, l.legacy);
        benchmark::RegisterBenchmark(("LegacyAfterHashing/" + n).c_str(), calls, false, l.legacy);
    }
    return true;
}
const bool kRegistered = registerLoops();

}  // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(argc, argv, {{"AfterHashing", "Clean"}, {"LegacyAfterHashing", "LegacyClean"}});
}
