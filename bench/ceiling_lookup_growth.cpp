// The ceilings at the camera's point, as every 3D frame asks for them, on grids of rooms of about
// 500, 2,000, 8,000 and 20,000 walls: from a standing plan, against the same look-up after some
// watched dictionary (here one of no corner) was written, which compares every corner's stamp, as
// each frame did before the corners' dictionaries were watched. Ratios of one run.
// "FirstWholeUpdate_AfterAnEmptyUpdate": the room update that first finds the grid's rooms (its
// maps step places every room's bulbs, each asking the bulbs' finder for the ceiling over it),
// on a floor whose rooms were updated once before it had any, so that the finder kept from then
// is brought up to every ceiling; against the same update with no update before (the finder
// made for the grid's ceilings). tested_per_bulb: the ceilings a room's centre is tested against.
#include "bench/GrowthReport.h"
#include "bench/WallPlan.h"

#include "Classes/Application/Services.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/CeilingCellIndex.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/RoomUpdater.h"
#include "Classes/Building/StandardLightMap.h"
#include "Classes/Transactions/UpdateGraphSeams.h"
#include "Platform/Core/Seam.h"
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

// A floor of side x side rooms of 300 x 250 whose room work is done by hand.
struct HandUpdatedGrid {
    explicit HandUpdatedGrid(bool emptyUpdateFirst, int side)
    {
        {
            AccessorDoc a(&document, AccessorReason::DocumentInit, true);
            building = Building::buildingWithAccessor(a);
        }
        {
            AccessorDoc a(&document, AccessorReason::EditCommand, true);
            floor = building->createFloorAndDontSetupUndo(a, nullptr, nullptr, QString(), false, true);
        }
        if (emptyUpdateFirst)
            update();
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        std::vector<Node*> grid;
        for (int r = 0; r <= side; ++r)
            for (int c = 0; c <= side; ++c)
                grid.push_back(static_cast<Node*>(FloorItemFactory::createNode(fw::Point(300.0 * c, 250.0 * r), nullptr, 250, false, a)));
        auto at = [&](int r, int c) { return grid[size_t(r * (side + 1) + c)]; };
        for (int r = 0; r <= side; ++r)
            for (int c = 0; c <= side; ++c) {
                if (c < side)
                    FloorItemFactory::createWall(at(r, c), at(r, c + 1), nullptr, false, a), ++walls;
                if (r < side)
                    FloorItemFactory::createWall(at(r, c), at(r + 1, c), nullptr, false, a), ++walls;
            }
    }
    ~HandUpdatedGrid() { document.building_ = nullptr; }
    void update()
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        RoomUpdater::updateRooms(a);
    }
    // The ceilings the finder tests each room's centre against, on average.
    double testedPerRoom(int side)
    {
        auto* lights = dynamic_cast<StandardLightMap*>(floor->floorRefs().standardLightMap.get());
        const CeilingPointFinder* finder = lights ? lights->finder() : nullptr;
        if (!finder)
            return -1;
        size_t tested = 0;
        for (int r = 0; r < side; ++r)
            for (int c = 0; c < side; ++c)
                tested += finder->candidatesAt(fw::Point(300.0 * c + 150, 250.0 * r + 125)).size();
        return double(tested) / double(side * side);
    }

    fw::Seam<IRoomUpdaters>::Scope byHand{&IRoomUpdaters::absent()};
    fw::LogCapture quiet;
    WallTestDocument document;
    fw::Ref<Building> building;
    Floor* floor = nullptr;
    size_t walls = 0;
};

void firstWholeUpdate(benchmark::State& state, bool emptyUpdateFirst)
{
    const int side = int(state.range(0));
    double tested = 0;
    size_t walls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = std::make_unique<HandUpdatedGrid>(emptyUpdateFirst, side);
        state.ResumeTiming();
        grid->update();
        state.PauseTiming();
        tested = grid->testedPerRoom(side);
        walls = grid->walls;
        grid.reset();
        state.ResumeTiming();
    }
    state.counters["tested_per_bulb"] = tested;
    state.counters["walls"] = double(walls);
    state.SetComplexityN(int64_t(walls));
}

void FirstWholeUpdate_AfterAnEmptyUpdate(benchmark::State& state) { firstWholeUpdate(state, true); }
void Baseline_FirstWholeUpdate(benchmark::State& state) { firstWholeUpdate(state, false); }

void CeilingLookUp_Standing(benchmark::State& state) { lookUp(state, false); }
void Baseline_CeilingLookUpComparingEveryCorner(benchmark::State& state) { lookUp(state, true); }

}  // namespace

BENCHMARK(CeilingLookUp_Standing)->Arg(16)->Arg(31)->Arg(63)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(Baseline_CeilingLookUpComparingEveryCorner)->Arg(16)->Arg(31)->Arg(63)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(FirstWholeUpdate_AfterAnEmptyUpdate)->Arg(16)->Arg(31)->Arg(63)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Baseline_FirstWholeUpdate)->Arg(16)->Arg(31)->Arg(63)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", "offscreen").toUtf8());
    QGuiApplication app(argc, argv);
    fw::UserDefaults::useIsolatedStore();
    connectServices();
    return bench::runWithGrowthReport(argc, argv);
}
