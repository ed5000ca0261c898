// Openings following their walls: 500 doors and windows on a plan of about 1,000 walls (a grid
// of rooms); every node moves, the walls' geometry is dropped and every opening is docked
// again along its wall. Against the same node moves without openings to follow. Figures are
// compared as ratios within one run.
#include "bench/RatioReport.h"
#include "bench/WallPlan.h"
#include "tests/Gaps/GapLibrary.h"

#include "Classes/Application/Services.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/DoorWindow.h"
#include "Classes/Model/TemplateObjectSeams.h"

#include <QtGui/QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

// The plan editor's side of openings (warnings, the view's redraw) is not what is
// measured here: a stand-in that does nothing.
struct QuietGapEditing : IGapEditing {
    void addUndockedWarning(Gap*, AccessorServices*) override {}
    void removeUndockedWarning(Gap*, AccessorServices*) override {}
    std::optional<fw::Rect> undockedWarningRect(Gap*, AccessorServices*) override { return std::nullopt; }
    void invalidateModelBounds(fw::Rect, AccessorServices*) override {}
    void prepareUndoMoveGap(Gap*, AccessorServices*) override {}
    void keepWallAtBeginMoveGap(Gap*, AccessorServices*) override {}
    void prepareUndoResize(XMLSelectable*, AccessorServices*) override {}
};

struct OpeningPlan {
    OpeningPlan() : plan(22, 22)
    {
        // Every other wall gets an opening at its middle, doors and windows in turn.
        for (size_t i = 0; i < plan.walls.size() && gaps.size() < 500; i += 2) {
            Wall* w = plan.walls[i];
            const MLine l = w->centralLine();
            const fw::Point mid((l.start.x + l.end.x) / 2, (l.start.y + l.end.y) / 2);
            fw::Object* g = gaps.size() % 2
                ? FloorItemFactory::createWindow(mid, true, nullptr, "Window", "Models:TestWindow.xml", nullptr, w, *plan.accessor)
                : FloorItemFactory::createDoor(mid, true, nullptr, "Door", "Models:TestDoor.xml", nullptr, w, *plan.accessor);
            if (auto* gap = dynamic_cast<Gap*>(g); gap && gap->isDockedToWall())
                gaps.push_back(gap);
        }
        for (Node* n : plan.nodes)
            home.push_back(n->origin());
    }
    // Every node moves by its own small offset (walls grow, shrink and turn), there and back.
    void moveNodes()
    {
        const double sign = (++step % 2) ? 1 : -1;
        for (size_t i = 0; i < plan.nodes.size(); ++i) {
            const fw::Point h = home[i];
            const double dx = double(int(i * 7 % 11) - 5), dy = double(int(i * 5 % 9) - 4);
            plan.nodes[i]->setOrigin(sign > 0 ? fw::Point(h.x + dx, h.y + dy) : h);
        }
        for (Wall* w : plan.walls)
            w->_handleWNCChangeWithoutSceneUpdates();
    }
    void redock()
    {
        AccessorServices* a = plan.accessor->services.get();
        for (Gap* g : gaps)
            g->dragToWall(a);
    }

    gaps_test::Library library;
    Plan plan;
    std::vector<Gap*> gaps;
    std::vector<fw::Point> home;
    int step = 0;
};

OpeningPlan& openings()
{
    static OpeningPlan p;
    return p;
}

void BM_Openings_MoveNodesAndRedock(benchmark::State& state)
{
    OpeningPlan& p = openings();
    for (auto _ : state) {
        p.moveNodes();
        p.redock();
    }
    state.counters["openings"] = double(p.gaps.size());
    state.counters["walls"] = double(p.plan.walls.size());
}

void BM_Baseline_MoveNodesOnly(benchmark::State& state)
{
    OpeningPlan& p = openings();
    for (auto _ : state)
        p.moveNodes();
    state.counters["walls"] = double(p.plan.walls.size());
}

void BM_RedockOnly(benchmark::State& state)
{
    OpeningPlan& p = openings();
    for (auto _ : state)
        p.redock();
    state.counters["openings"] = double(p.gaps.size());
}

}  // namespace


int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    connectServices();
    static QuietGapEditing editing;
    fw::Seam<IGapEditing>::install(&editing);
    benchmark::Initialize(&argc, argv);
    // "<subject>/<case>" against "<baseline>/<case>": the ratio is what following the walls costs.
    benchmark::RegisterBenchmark("BM_Openings/MoveAllNodes", BM_Openings_MoveNodesAndRedock)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Baseline/MoveAllNodes", BM_Baseline_MoveNodesOnly)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RedockOnly", BM_RedockOnly)->Unit(benchmark::kMillisecond);
    bench::RatioReporter reporter(std::vector<bench::RatioReporter::Pair>{{"BM_Openings", "BM_Baseline"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
