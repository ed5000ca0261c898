// The daylight sides of the windows of grids of rooms of about 500, 2,000, 8,000 and 20,000 walls,
// a window on every outer wall: the update's pass over the openings (each opening's point asked
// of the ceilings near it) against asking each one of every ceiling of the floor, as the pass
// did before, in the same run; then the mouse-up after a node move of such a plan. After the
// table, each one's growth exponent over the plan's size.
#include "bench/DocumentBenchApp.h"
#include "bench/GrowthReport.h"
#include "bench/WallPlan.h"
#include "tests/Gaps/GapLibrary.h"

#include "Classes/Building/ModelUpdaters.h"
#include "Classes/Model/Gap.h"
#include "Classes/Transactions/QueueContext.h"
#include "Classes/Transactions/UpdateMap.h"

#include <benchmark/benchmark.h>

#include <map>

namespace {

struct WindowedPlan {
    explicit WindowedPlan(int side) : plan(side, side)
    {
        // The outer walls lie on the grid's border: each gets a window at its middle.
        const double right = 300.0 * side, bottom = 250.0 * side;
        auto onBorder = [&](fw::Point a, fw::Point b) {
            return (a.x == b.x && (a.x == 0 || a.x == right)) || (a.y == b.y && (a.y == 0 || a.y == bottom));
        };
        for (Wall* w : plan.walls) {
            const fw::Point a = w->originNode()->origin(), b = w->destinationNode()->origin();
            if (!onBorder(a, b))
                continue;
            const fw::Point mid((a.x + b.x) / 2, (a.y + b.y) / 2);
            fw::Object* g = FloorItemFactory::createWindow(mid, true, nullptr, "Window", "Models:TestWindow.xml", nullptr, w,
                                                           *plan.accessor);
            if (auto* gap = dynamic_cast<Gap*>(g); gap && gap->isDockedToWall())
                gaps.push_back(gap);
        }

        plan.accessor.reset();
        // A full run finds the rooms and the windows' sides.
        Node* n = plan.nodes.front();
        const fw::Point home = n->origin();
        AccessorFloor a(plan.floor, AccessorReason::MouseUp, true);
        n->setValueForKeyPath(fw::Value(fw::Point(home.x + 1, home.y)), "properties.origin");
        n->setValueForKeyPath(fw::Value(home), "properties.origin");
    }
    Plan plan;
    std::vector<Gap*> gaps;
};

gaps_test::Library& library()
{
    static gaps_test::Library l;
    return l;
}

WindowedPlan& windowedPlan(int side)
{
    library();
    static std::map<int, WindowedPlan*> plans;
    WindowedPlan*& p = plans[side];
    if (!p)
        p = new WindowedPlan(side);
    return *p;
}

void Daylight_PassOverOpenings(benchmark::State& state)
{
    WindowedPlan& p = windowedPlan(int(state.range(0)));
    AccessorFloor a(p.plan.floor, AccessorReason::EditCommand, true);
    QueueContext q;
    q.daylightGaps = fw::make<fw::Set>();
    for (Gap* g : p.gaps)
        q.daylightGaps->addObject(fw::Value(g));
    for (auto _ : state)
        GapToDaylightUpdater::fullChange(a, &q);
    state.SetComplexityN(int64_t(p.plan.walls.size()));
    state.counters["windows"] = double(p.gaps.size());
}

void Baseline_DaylightAskingEveryCeiling(benchmark::State& state)
{
    WindowedPlan& p = windowedPlan(int(state.range(0)));
    AccessorFloor a(p.plan.floor, AccessorReason::EditCommand, true);
    int sum = 0;
    for (auto _ : state)
        for (Gap* g : p.gaps)
            sum += GapToDaylightUpdater::daylightDirection(g, a);
    benchmark::DoNotOptimize(sum);
    state.SetComplexityN(int64_t(p.plan.walls.size()));
    state.counters["windows"] = double(p.gaps.size());
}

// A function of its own, so that an instruction count can leave the making of the plan out.
__attribute__((noinline)) void moveOnce(Floor* floor, Node* moving, fw::Point to)
{
    AccessorFloor a(floor, AccessorReason::MouseUp, true);
    moving->setValueForKeyPath(fw::Value(to), "properties.origin");
}

void RoomUpdate_FullAfterNodeMoveWithWindows(benchmark::State& state)
{
    WindowedPlan& p = windowedPlan(int(state.range(0)));
    Node* moving = p.plan.nodes[p.plan.nodes.size() / 2];
    const fw::Point home = moving->origin();
    int step = 0;
    for (auto _ : state)
        moveOnce(p.plan.floor, moving, fw::Point(home.x + (++step % 2 ? 7 : 0), home.y));
    moveOnce(p.plan.floor, moving, home);
    GetPendingMinorChanges() = PendingMinorChanges();
    state.SetComplexityN(int64_t(p.plan.walls.size()));
    state.counters["windows"] = double(p.gaps.size());
}

// 16, 31, 63 and 100 rooms a side: 544, 1,984, 8,064 and 20,200 walls, for each of the three.
const bool registered = [] {
    for (auto [name, fn] : {std::pair{"Daylight_PassOverOpenings", &Daylight_PassOverOpenings},
                            {"Baseline_DaylightAskingEveryCeiling", &Baseline_DaylightAskingEveryCeiling},
                            {"RoomUpdate_FullAfterNodeMoveWithWindows", &RoomUpdate_FullAfterNodeMoveWithWindows}}) {
        auto* b = benchmark::RegisterBenchmark(name, fn);
        for (int side : {16, 31, 63, 100})
            b->Arg(side);
        b->Unit(benchmark::kMillisecond)->Repetitions(3);
    }
    return true;
}();

}  // namespace

int main(int argc, char** argv)
{
    bench::DocumentBenchApp app(argc, argv);
    return bench::runWithGrowthReport(argc, argv);
}
