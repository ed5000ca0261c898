// A drag in the plan as a person makes it: a document of a grid of rooms (16, 31, 63 and 100 rooms
// a side: 544, 1,984, 8,064 and 20,200 walls) in its window with the 3D view open, mouse events
// sent to the plan view and the event loop turned after each, as the program runs. A corner in
// the middle of the grid is pressed and moved back and forth by 7 cm: "DragStep_WindowOpen" times
// one step (the event and what the loop then does), "MouseUp_WindowOpen" the release after 30
// untimed steps, "SelectionRectStep_WindowOpen" a step of a selection rectangle begun in a room
// beside it. "Baseline_DragStepFullPass" is the same with the plan's extent found by a pass over
// every item at each step (what the view did before its item indexes kept it), and
// "Baseline_MouseUpFullPass" the release with the pick ids of every group linked again, the
// wall warnings searched over every wall and a floor's item list out of order sorted whole (what
// the update did before it did each only for what changed), "Baseline_MouseUpIndexRebuilt" the release with the plan view's index built again when
// the re-sort reorders the floor's items (what it did before it moved its entries). After the table, each one's
// growth exponent over the wall count. Pick sizes with --benchmark_filter (e.g. "/(16|31)/").
#include "GLBenchApp.h"
#include "GrowthReport.h"
#include "Classes/3D/View/MainGLView.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/PickIdLinks.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/PlanItemIndex.h"
#include "Classes/FloorPlan/PlanMessages.h"
#include "Classes/Transactions/ACBehaviour_Doc.h"
#include "tests/Application/GridPlan.h"

#include "Platform/Core/Log.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Window.h"

#include <QtCore/QCoreApplication>

#include <map>

namespace {

int64_t wallCount(int side) { return 2 * int64_t(side) * (side + 1); }

// The event loop turned as the program turns it between two events.
void turnLoop()
{
    QCoreApplication::processEvents();
    fw::RunLoop::main().runDue();
}

struct GridWindow {
    fw::Ref<MyDocument> doc;
    FloorView* view = nullptr;
    fw::Point corner;  // the pressed corner, in the middle of the grid
};

// One document per size, in its window with the 3D view open, kept for the run.
GridWindow* gridWindow(int side)
{
    static auto* windows = new std::map<int, GridWindow>;  // outlive the application: never freed
    GridWindow& w = (*windows)[side];
    if (!w.doc) {
        fw::LogCapture quiet;
        w.doc = fw::make<MyDocument>();
        w.doc->init();
        w.doc->makeWindowControllers();
        w.doc->documentDidLoad();
        drawGrid(w.doc->building()->selectedFloor(), side, side);
        fw::RunLoop::main().runFor(1.0);
        w.view = dynamic_cast<FloorView*>(w.doc->floorView());
        w.corner = fw::Point(300.0 * (side / 2), 250.0 * (side / 2));
        if (w.view)
            w.view->focusModelPoint(w.corner, false);
        turnLoop();
    }
    return w.view && w.doc->glController() ? &w : nullptr;
}

void send(GridWindow& w, fw::EventType type, fw::Point model)
{
    const fw::Point at = w.view->convertPointToView(w.view->modelPointToViewPoint(model), nullptr);
    auto e = fw::Event::mouseEvent(type, at, 0, 0, w.view->window(), 1);
    fw::Application::sharedApplication()->sendEvent(e.get());
}

// The grid of the benchmark's size in its window, the plan's extent found as asked; null (the
// benchmark skipped) without the plan view or the 3D view.
GridWindow* prepared(benchmark::State& state, bool fullPass)
{
    GridWindow* w = gridWindow(int(state.range(0)));
    if (!w)
        state.SkipWithError("no plan view or 3D view");
    FloorView::regionByFullPass() = fullPass;
    return w;
}

// The corner pressed, the steps of a drag, and (at the end) the release where it began.
void dragSteps(benchmark::State& state, bool fullPass)
{
    fw::LogCapture quiet;
    GridWindow* w = prepared(state, fullPass);
    if (!w)
        return;
    send(*w, fw::EventType::LeftMouseDown, w->corner);
    turnLoop();
    if (w->view->selectionRectActive()) {
        // A press beside the corner times a selection rectangle, not a drag.
        send(*w, fw::EventType::LeftMouseUp, w->corner);
        turnLoop();
        state.SkipWithError("the press missed the corner");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        send(*w, fw::EventType::LeftMouseDragged, fw::Point(w->corner.x + (++step % 2 ? 7 : 0), w->corner.y));
        turnLoop();
    }
    // Released where it began: a corner left 7 cm aside would not be under the next run's press,
    // which would then start a selection rectangle over the plan instead of a drag.
    if (step % 2) {
        send(*w, fw::EventType::LeftMouseDragged, w->corner);
        turnLoop();
    }
    send(*w, fw::EventType::LeftMouseUp, w->corner);
    turnLoop();
    FloorView::regionByFullPass() = false;
    state.SetComplexityN(wallCount(int(state.range(0))));
}

void mouseUps(benchmark::State& state, bool fullPass, bool indexRebuilt = false)
{
    fw::LogCapture quiet;
    GridWindow* w = prepared(state, false);
    if (!w)
        return;
    PickIdLinks::byFullPass() = fullPass;
    PlanWarnings::KeptFindings::searchesEverything() = fullPass;
    PlanItemIndex::rebuildsOnReorder() = indexRebuilt;
    ACBehaviour_Lists::sortsWholeList() = fullPass;
    // The corner pressed where the last drag left it, 30 steps of 1 cm out and (every other drag)
    // back; the release is left to the caller.
    fw::Point at = w->corner;
    const auto drag = [&] {
        const fw::Point from = at;
        send(*w, fw::EventType::LeftMouseDown, from);
        turnLoop();
        const double dir = from == w->corner ? 1 : -1;
        for (int i = 1; i <= 30; ++i) {
            at = fw::Point(from.x + dir * i, from.y);
            send(*w, fw::EventType::LeftMouseDragged, at);
            turnLoop();
        }
    };
    // Two untimed drags first, out and back: a floor's first mouse-ups link every group and fill
    // what later ones keep, which would weigh only on the case that runs first. (A drag released
    // where it was pressed moves nothing and warms nothing: the first timed release paid for it.)
    for (int warm = 0; warm < 2; ++warm) {
        drag();
        send(*w, fw::EventType::LeftMouseUp, at);
        turnLoop();
    }
    for (auto _ : state) {
        state.PauseTiming();
        drag();
        state.ResumeTiming();
        send(*w, fw::EventType::LeftMouseUp, at);
        turnLoop();
    }
    if (at != w->corner) {
        send(*w, fw::EventType::LeftMouseDown, at);
        send(*w, fw::EventType::LeftMouseDragged, w->corner);
        send(*w, fw::EventType::LeftMouseUp, w->corner);
        turnLoop();
    }
    PickIdLinks::byFullPass() = false;
    PlanWarnings::KeptFindings::searchesEverything() = false;
    PlanItemIndex::rebuildsOnReorder() = false;
    ACBehaviour_Lists::sortsWholeList() = false;
    state.SetComplexityN(wallCount(int(state.range(0))));
}

void DragStep_WindowOpen(benchmark::State& state) { dragSteps(state, false); }
// A press in the middle of a room beside the corner and the same steps: a selection rectangle.
void SelectionRectStep_WindowOpen(benchmark::State& state)
{
    fw::LogCapture quiet;
    GridWindow* w = prepared(state, false);
    if (!w)
        return;
    const fw::Point from(w->corner.x + 150, w->corner.y + 125);
    send(*w, fw::EventType::LeftMouseDown, from);
    turnLoop();
    if (!w->view->selectionRectActive()) {
        send(*w, fw::EventType::LeftMouseUp, from);
        turnLoop();
        state.SkipWithError("the press started no selection rectangle");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        send(*w, fw::EventType::LeftMouseDragged, fw::Point(from.x + (++step % 2 ? 7 : 0), from.y));
        turnLoop();
    }
    send(*w, fw::EventType::LeftMouseUp, from);
    turnLoop();
    state.SetComplexityN(wallCount(int(state.range(0))));
}
// Edit ▸ Select All and a deselection of the whole plan, each followed by its events (the
// inspector, the 3D view's marks, the plan's redraw).
void SelectAllThenNone_WindowOpen(benchmark::State& state)
{
    fw::LogCapture quiet;
    GridWindow* w = prepared(state, false);
    if (!w)
        return;
    for (auto _ : state) {
        w->view->selectAll();
        turnLoop();
        w->view->deselectAll();
        turnLoop();
    }
    state.SetComplexityN(wallCount(int(state.range(0))));
}
void Baseline_DragStepFullPass(benchmark::State& state) { dragSteps(state, true); }
void MouseUp_WindowOpen(benchmark::State& state) { mouseUps(state, false); }
void Baseline_MouseUpFullPass(benchmark::State& state) { mouseUps(state, true); }
void Baseline_MouseUpIndexRebuilt(benchmark::State& state) { mouseUps(state, false, true); }

}  // namespace

BENCHMARK(DragStep_WindowOpen)->Arg(16)->Arg(31)->Arg(63)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(SelectionRectStep_WindowOpen)->Arg(16)->Arg(31)->Arg(63)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(SelectAllThenNone_WindowOpen)->Arg(16)->Arg(31)->Arg(63)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();
BENCHMARK(Baseline_DragStepFullPass)->Arg(16)->Arg(31)->Arg(63)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(MouseUp_WindowOpen)->Arg(16)->Arg(31)->Arg(63)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(6)->UseRealTime();
BENCHMARK(Baseline_MouseUpFullPass)->Arg(16)->Arg(31)->Arg(63)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(6)->UseRealTime();
BENCHMARK(Baseline_MouseUpIndexRebuilt)->Arg(16)->Arg(31)->Arg(63)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(6)->UseRealTime();

int main(int argc, char** argv)
{
    bench::GLBenchApp process(argc, argv);
    return bench::runWithGrowthReport(argc, argv);
}
