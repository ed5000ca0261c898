// Rebuilding the plan's warnings after one wall moves, on a plan of about 2,000 walls (a grid of
// rooms with a few crossing walls and one short wall, so that messages are made). The baseline
// is the plain all-pairs crossing test over the same walls, the search a rebuild would do
// without its grid; a single pass reading every wall's ends once shows the floor of the cost.
// Figures are compared as ratios within one run.
#include "Classes/Application/Services.h"
#include "bench/RatioReport.h"
#include "bench/WallPlan.h"

#include "Classes/Base/LineGeometry.h"
#include "Classes/FloorPlan/MessageManager.h"

#include <QtGui/QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

struct MessagePlan {
    MessagePlan() : plan(31, 31)
    {
        // Ten walls across rows of rooms, crossing the grid's walls between their nodes.
        for (int k = 0; k < 10; ++k) {
            const double x = 300.0 * (2 * k + 1) + 75.0;
            Node* a = static_cast<Node*>(FloorItemFactory::createNode(fw::Point(x, 60), nullptr, 250, false, *plan.accessor));
            Node* b = static_cast<Node*>(FloorItemFactory::createNode(fw::Point(x + 40, 1190), nullptr, 250, false, *plan.accessor));
            plan.walls.push_back(static_cast<Wall*>(FloorItemFactory::createWall(a, b, nullptr, false, *plan.accessor)));
        }
        Node* s0 = static_cast<Node*>(FloorItemFactory::createNode(fw::Point(4000, 4000), nullptr, 250, false, *plan.accessor));
        Node* s1 = static_cast<Node*>(FloorItemFactory::createNode(fw::Point(4000.5, 4000), nullptr, 250, false, *plan.accessor));
        plan.walls.push_back(static_cast<Wall*>(FloorItemFactory::createWall(s0, s1, nullptr, false, *plan.accessor)));
        manager = fw::make<MessageManager>();
        moved = plan.nodes[size_t(5 * 32 + 5)];
        home = moved->origin();
    }
    // The wall change of each step: one node of the grid nudged and back.
    void moveOneWall(int step) { moved->setOrigin(fw::Point(home.x + ((step & 1) ? 7.0 : 0.0), home.y)); }

    Plan plan;
    fw::Ref<MessageManager> manager;
    Node* moved = nullptr;
    fw::Point home;
};

MessagePlan& messagePlan()
{
    static MessagePlan* p = new MessagePlan;
    return *p;
}

void BM_Rebuild_MovedWall(benchmark::State& state)
{
    MessagePlan& m = messagePlan();
    int step = 0;
    for (auto _ : state) {
        m.moveOneWall(++step);
        m.manager->wncsDidChange(*m.plan.accessor);
    }
    state.counters["walls"] = double(m.plan.walls.size());
    state.counters["messages"] = double(m.manager->wallMsgs().size());
}

void BM_AllPairs_MovedWall(benchmark::State& state)
{
    MessagePlan& m = messagePlan();
    int step = 0;
    for (auto _ : state) {
        m.moveOneWall(++step);
        const std::vector<Wall*>& w = m.plan.walls;
        size_t crossings = 0;
        for (size_t i = 0; i < w.size(); ++i) {
            const fw::Point a = w[i]->originNodeOrigin(), b = w[i]->destinationNodeOrigin();
            for (size_t j = i + 1; j < w.size(); ++j)
                crossings += LineSectionsDoIntersect(a, b, w[j]->originNodeOrigin(), w[j]->destinationNodeOrigin());
        }
        benchmark::DoNotOptimize(crossings);
    }
    state.counters["walls"] = double(m.plan.walls.size());
}

void BM_OnePass_MovedWall(benchmark::State& state)
{
    MessagePlan& m = messagePlan();
    int step = 0;
    for (auto _ : state) {
        m.moveOneWall(++step);
        double sum = 0;
        for (Wall* w : m.plan.walls)
            sum += w->originNodeOrigin().x + w->destinationNodeOrigin().y;
        benchmark::DoNotOptimize(sum);
    }
    state.counters["walls"] = double(m.plan.walls.size());
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    connectServices();
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("BM_Rebuild/MovedWall", BM_Rebuild_MovedWall)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_AllPairs/MovedWall", BM_AllPairs_MovedWall)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_OnePass/MovedWall", BM_OnePass_MovedWall)->Unit(benchmark::kMillisecond);
    bench::RatioReporter reporter(std::vector<bench::RatioReporter::Pair>{{"BM_Rebuild", "BM_AllPairs"},
                                                                          {"BM_Rebuild", "BM_OnePass"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
