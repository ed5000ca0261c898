// The ceilings at the camera's point, as every 3D frame asks for them, on grids of rooms of about
// 500, 2,000, 8,000 and 20,000 walls: from a standing plan, against the same look-up after some
// watched dictionary (here one of no corner) was written, which compares every corner's stamp, as
// each frame did before the corners' dictionaries were watched. Ratios of one run.
#include "bench/GrowthReport.h"
#include "bench/WallPlan.h"

#include "Classes/Application/Services.h"
#include "Classes/Building/CeilingCellIndex.h"
#include "Classes/Transactions/IACBehaviour.h"

#include <QtGui/QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

void lookUp(benchmark::State& state, bool afterAWrite)
{
    Plan& p = roomedGridPlan(int(state.range(0)));
    AccessorDoc read(&p.document, AccessorReason::AdHocRead, false);
    const fw::Array* list = read.behaviour->CeilingsInFloor(p.floor);
    CeilingCellIndex index;
    const fw::Point inFirstRoom(150, 125);
    if (!list || index.ceilingsAt(list, inFirstRoom).empty()) {
        state.SkipWithError("no ceiling at the first room");
        return;
    }
    auto other = fw::Dictionary::create();
    other->watchWrites();
    int step = 0;
    for (auto _ : state) {
        if (afterAWrite)
            other->setObject(++step, "n");
        benchmark::DoNotOptimize(index.ceilingsAt(list, inFirstRoom).size());
    }
    state.counters["corner_looks"] = double(index.cornerLooks());
    state.counters["walls"] = double(p.walls.size());
    state.SetComplexityN(int64_t(p.walls.size()));
}

void CeilingLookUp_Standing(benchmark::State& state) { lookUp(state, false); }
void Baseline_CeilingLookUpComparingEveryCorner(benchmark::State& state) { lookUp(state, true); }

}  // namespace

BENCHMARK(CeilingLookUp_Standing)->Arg(16)->Arg(31)->Arg(63)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(Baseline_CeilingLookUpComparingEveryCorner)->Arg(16)->Arg(31)->Arg(63)->Arg(100)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", "offscreen").toUtf8());
    QGuiApplication app(argc, argv);
    fw::UserDefaults::useIsolatedStore();
    connectServices();
    return bench::runWithGrowthReport(argc, argv);
}
