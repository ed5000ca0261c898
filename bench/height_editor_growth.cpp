// How the height editor's opening grows with the plan: grids of 16, 31, 63 and 100 rooms a side
// (544, 1,984, 8,064 and 20,200 walls) in a document whose window and 3D view are open, the event
// loop turning. "Open_OnOneRoom" opens the editor on the first room as its inspector button does
// and lets the events that follow run until the sheet shows; the editor is cancelled outside the
// timing. One room is edited, so the opening should not follow the plan's size; the growth report
// prints the fitted exponents. Pick sizes with --benchmark_filter (e.g. "/(16|31)/").
#include "GLBenchApp.h"
#include "GrowthReport.h"
#include "Classes/Application/HeightEditorPanel.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Panels/HeightEditor/SCEditorController.h"
#include "Classes/Panels/HeightEditor/SCGLView.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "tests/Application/GridPlan.h"

#include "Platform/Core/Log.h"
#include "Platform/UI/Window.h"

#include <map>

namespace {

int64_t wallCount(int side) { return 2 * int64_t(side) * (side + 1); }

// One document per size, its window and 3D view open, kept for the run.
MyDocument* heightGridDocument(int side)
{
    static auto* docs = new std::map<int, fw::Ref<MyDocument>>;  // outlive the application: never freed
    fw::Ref<MyDocument>& doc = (*docs)[side];
    if (!doc) {
        fw::LogCapture quiet;
        doc = fw::make<MyDocument>();
        doc->init();
        doc->makeWindowControllers();
        doc->documentDidLoad();
        drawGrid(doc->building()->selectedFloor(), side, side);
        fw::RunLoop::main().runFor(0.5);
    }
    return doc.get();
}

Ceiling* firstRoom(MyDocument* doc)
{
    AccessorDoc a(doc, AccessorReason::AdHocRead, false);
    fw::Array* ceilings = doc->building()->selectedFloor()->getCeilings(a);
    return ceilings && ceilings->count() ? ceilings->objectAtIndex(0).as<Ceiling>() : nullptr;
}

void Open_OnOneRoom(benchmark::State& state)
{
    const int side = int(state.range(0));
    MyDocument* doc = heightGridDocument(side);
    Ceiling* room = doc ? firstRoom(doc) : nullptr;
    if (!room) {
        state.SkipWithError("no room");
        return;
    }
    fw::LogCapture quiet;
    for (auto _ : state) {
        {
            AccessorDoc a(doc, AccessorReason::EditCommand, true);
            HeightEditorPanel::showSCEditorPanelWithFieSender(doc, room, a);
        }
        SCEditorController* editor = HeightEditorPanel::scEditorControllerOf(doc);
        const bool shown = fw::RunLoop::main().runFor(600, [&] {
            return editor && editor->window() && editor->window()->isVisible() && editor->scGLView();
        });
        fw::RunLoop::main().runFor(0.05);  // the events the sheet's showing posted
        state.PauseTiming();
        if (!shown) {
            state.SkipWithError("the editor did not show");
            break;
        }
        editor->doEndSheetCancel(nullptr);
        fw::RunLoop::main().runFor(600, [&] { return HeightEditorPanel::scEditorControllerOf(doc) == nullptr; });
        fw::RunLoop::main().runFor(0.1);
        state.ResumeTiming();
    }
    state.SetComplexityN(wallCount(side));
}

}  // namespace

// 16, 31, 63 and 100 rooms a side: 544, 1,984, 8,064 and 20,200 walls.
BENCHMARK(Open_OnOneRoom)->Arg(16)->Arg(31)->Arg(63)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv)
{
    bench::GLBenchApp process(argc, argv);
    return bench::runWithGrowthReport(argc, argv);
}
