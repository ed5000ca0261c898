// One frame of the height editor's 3D view with 200 height marks over a room, against the same
// frame without them (the building and the editor's static handles only). Compare the ratio
// within one run.

#include "GLBenchApp.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/Application/HeightEditorPanel.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Application/Services.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Model/Node.h"
#include "Classes/Panels/HeightEditor/SCEditorController.h"
#include "Classes/Panels/HeightEditor/SCGLView.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "RatioReport.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/GL/GLContext.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

namespace {
struct OverlayRoom {
    fw::Ref<MyDocument> doc;
    SCEditorController* editor = nullptr;
    SCGLView* view = nullptr;
    std::vector<fw::Ref<SCMark>> extra;
    bool ownMarksRemoved = false;

    OverlayRoom()
    {
        doc = fw::make<MyDocument>();
        doc->init();
        doc->makeWindowControllers();
        doc->documentDidLoad();
        Floor* ground = doc->building()->selectedFloor();
        {
            AccessorFloor a(ground, AccessorReason::EditCommand, true);
            const fw::Point c[4] = {{0, 0}, {500, 0}, {500, 400}, {0, 400}};
            Node* n[4];
            for (int i = 0; i < 4; ++i)
                n[i] = static_cast<Node*>(FloorItemFactory::createNode(c[i], nullptr, 250, false, a));
            for (int i = 0; i < 4; ++i)
                FloorItemFactory::createWall(n[i], n[(i + 1) % 4], nullptr, false, a);
        }
        fw::RunLoop::main().runFor(0.5);
        Ceiling* room = ground->floorRefs().ceilings->objectAtIndex(0).as<Ceiling>();
        {
            AccessorDoc a(doc.get(), AccessorReason::EditCommand, true);
            HeightEditorPanel::showSCEditorPanelWithFieSender(doc.get(), room, a);
        }
        editor = HeightEditorPanel::scEditorControllerOf(doc.get());
        view = editor ? editor->scGLView() : nullptr;
        if (!view)
            return;
        view->setFrameSize(fw::Size(800, 600));
        fw::RunLoop::main().runFor(0.5);
    }
    void frame()
    {
        AccessorDoc a(doc.get(), AccessorReason::AdHocRead, false);
        view->drawFrame(a);
    }
    // 200 marks on the room's handles, spread over its corners and its plane.
    void showMarks(bool on)
    {
        AccessorDoc a(doc.get(), AccessorReason::AdHocRead, false);
        if (!on && !ownMarksRemoved) {
            for (const auto& m : view->marks())
                view->removeControl(m.get());
            ownMarksRemoved = true;
        }
        for (const auto& m : extra)
            view->removeControl(m.get());
        extra.clear();
        if (!on)
            return;
        auto* stub = dynamic_cast<EditingCeilingStub*>(editor->selectedSCEditingStub());
        std::vector<ConnectInfo*> handles = stub->cinfosForCurrentKey();
        for (int i = int(view->marks().size()); i < 200; ++i) {
            ConnectInfo* c = handles[size_t(i) % handles.size()];
            fw::Ref<SCMark> m = dynamic_cast<NCInfo*>(c) ? fw::Ref<SCMark>(fw::make<SCNCInfoMark>()) : fw::make<SCCCInfoMark>();
            m->initWithCInfo(c, &view->renderer());
            view->addControl(m.get(), &a);
            extra.push_back(m);
        }
    }
};

OverlayRoom& overlayRoom()
{
    static OverlayRoom* r = new OverlayRoom;  // lives for the run
    return *r;
}

void BM_Overlay200Marks(benchmark::State& state)
{
    OverlayRoom& r = overlayRoom();
    if (!r.view) {
        state.SkipWithError("no editor view");
        return;
    }
    r.showMarks(true);
    for (auto _ : state)
        r.frame();
    state.counters["marks"] = double(r.view->marks().size() + r.extra.size());
}

void BM_BaselineNoMarks(benchmark::State& state)
{
    OverlayRoom& r = overlayRoom();
    if (!r.view) {
        state.SkipWithError("no editor view");
        return;
    }
    r.showMarks(false);
    for (auto _ : state)
        r.frame();
}
}  // namespace

int main(int argc, char** argv)
{
    bench::GLBenchApp process(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (const auto& [name, fn] : std::vector<std::pair<const char*, void (*)(benchmark::State&)>>{
             {"BM_Overlay/frame", BM_Overlay200Marks}, {"BM_Baseline/frame", BM_BaselineNoMarks}})
        benchmark::RegisterBenchmark(name, fn)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
    bench::RatioReporter reporter(std::vector<bench::RatioReporter::Pair>{{"BM_Overlay", "BM_Baseline"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
