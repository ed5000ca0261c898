// Rooms of a plan of about 2,000 walls brought in line after one node moved a little (the minor
// update a drag makes: rooms found again, the surfaces that stay keep their objects and only
// those around the node drop their geometry, maps rebuilt) against the full rebuild (every
// ceiling, group and map made anew, as after loading). Compare the two as a ratio of one run.
#include "Classes/Application/Services.h"
#include "bench/WallPlan.h"

#include "Classes/Building/Ceiling.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/Building/RoomUpdater.h"

#include <QtGui/QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

Plan& roomPlan()
{
    static Plan* plan = [] {
        auto* p = new Plan(31, 31);
        RoomUpdater::updateRooms(*p->accessor);
        return p;
    }();
    return *plan;
}

void deleteAllSurfaces(Plan& p)
{
    for (fw::Array* list : {p.accessor->newCeilings.get(), p.accessor->newCeilingGroups.get()}) {
        const auto copy = list->values();
        for (const fw::Value& v : copy) {
            if (v.as<Ceiling>())
                FloorItemFactory::deleteCeiling(v.toObject(), *p.accessor);
            else
                FloorItemFactory::deleteCeilingGroup(v.toObject(), *p.accessor);
        }
    }
}

void BM_MinorUpdateAfterOneNodeMoves(benchmark::State& state)
{
    Plan& p = roomPlan();
    Node* moving = p.nodes[p.nodes.size() / 2];
    const fw::Point home = moving->origin();
    std::vector<fw::Object*> moved{moving};
    int step = 0;
    for (auto _ : state) {
        moving->setOrigin(fw::Point(home.x + (++step % 2 ? 7 : 0), home.y));
        moving->triggerWNCChange();
        const RoomUpdateCounts counts = RoomUpdater::updateRooms(*p.accessor, &moved);
        benchmark::DoNotOptimize(counts.ceilingsCreated);
    }
    state.counters["walls"] = double(p.walls.size());
    state.counters["rooms"] = double(p.accessor->newCeilings->count());
}

void BM_FullRebuild_baseline(benchmark::State& state)
{
    Plan& p = roomPlan();
    for (auto _ : state) {
        state.PauseTiming();
        deleteAllSurfaces(p);
        state.ResumeTiming();
        const RoomUpdateCounts counts = RoomUpdater::updateRooms(*p.accessor);
        benchmark::DoNotOptimize(counts.ceilingsCreated);
    }
    state.counters["walls"] = double(p.walls.size());
    state.counters["rooms"] = double(p.accessor->newCeilings->count());
}

}  // namespace

BENCHMARK(BM_MinorUpdateAfterOneNodeMoves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRebuild_baseline)->Unit(benchmark::kMillisecond);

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
