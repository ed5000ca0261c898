// Frames of the main 3D view over a furnished flat (ten rooms with walls, tables, chairs and
// shelves) drawn from the document's camera, against the bare frame bracket of the same view (the
// lock, clearing, and reading the picture back) at the same size; and the same frames with the walk
// panel drawn over them, against the frames without it. Frames per second are reported as a
// counter; compare the ratios within one run.

#include "GLBenchApp.h"
#include "Classes/3D/Containers/BuildingScene.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/View/MainGLView.h"
#include "Classes/3D/View/NavigationPanel.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Application/Services.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "LightFlat.h"
#include "RatioReport.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/GL/GLContext.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

namespace {
struct FlatDocument {
    fw::Ref<MyDocument> doc;
    MainGLView* view = nullptr;

    FlatDocument()
    {
        doc = fw::make<MyDocument>();
        doc->init();
        doc->makeWindowControllers();
        doc->documentDidLoad();
        SceneNode* graph = doc->buildingScene()->sceneNode();
        for (ObjectNode* node : lightflat::Build().nodes)
            graph->InsertSubNode(graph, node);
        view = doc->glController() ? doc->glController()->glView() : nullptr;
        AccessorDoc a(doc.get(), AccessorReason::AdHocRead, false);
        if (auto* camera = dynamic_cast<CameraRep*>(a.newCameraRep)) {
            camera->beginSyncWithTargetImmediately();
            camera->setCenter(fw::Point(150, 300));  // in the first room, looking across the flat
            camera->setHeight(160);
            camera->setRotation(120);
            camera->setRotationX(-10);
            camera->endSyncWithTargetImmediately();
        }
        fw::RunLoop::main().runFor(1.0);  // the graph takes the nodes and the camera
    }
    ~FlatDocument() { doc->close(); }
};

FlatDocument& flat()
{
    static FlatDocument* f = new FlatDocument;  // lives for the run
    return *f;
}

void setSize(benchmark::State& state)
{
    flat().view->setFrameSize(fw::Size(double(state.range(0)), double(state.range(1))));
}

void BM_MainGLView(benchmark::State& state)
{
    FlatDocument& f = flat();
    if (!f.view) {
        state.SkipWithError("no 3D view");
        return;
    }
    setSize(state);
    for (auto _ : state) {
        AccessorDoc a(f.doc.get(), AccessorReason::AdHocRead, false);
        f.view->drawFrame(a);
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Bracket(benchmark::State& state)
{
    FlatDocument& f = flat();
    if (!f.view) {
        state.SkipWithError("no 3D view");
        return;
    }
    setSize(state);
    for (auto _ : state) {
        AccessorDoc a(f.doc.get(), AccessorReason::AdHocRead, false);
        f.view->endDraw(f.view->beginDraw(&a));
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_MainGLViewWithNavPanel(benchmark::State& state)
{
    FlatDocument& f = flat();
    if (!f.view) {
        state.SkipWithError("no 3D view");
        return;
    }
    setSize(state);
    fw::Ref<INavVis> vis = SimpleNavVis::navVis(f.view);
    {
        AccessorDoc a(f.doc.get(), AccessorReason::AdHocRead, false);
        f.view->addNavPanelWalk(nullptr, 2, vis.get(), &a);
    }
    for (auto _ : state) {
        AccessorDoc a(f.doc.get(), AccessorReason::AdHocRead, false);
        f.view->drawFrame(a);
    }
    f.view->flushNavPanel();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->Args({320, 240})->Args({960, 600})->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
}
BENCHMARK(BM_MainGLView)->Apply(sizes);
BENCHMARK(BM_Bracket)->Apply(sizes);
BENCHMARK(BM_MainGLViewWithNavPanel)->Apply(sizes);
}  // namespace

int main(int argc, char** argv)
{
    bench::GLBenchApp process(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter(std::vector<bench::RatioReporter::Pair>{{"BM_MainGLView", "BM_Bracket"}, {"BM_MainGLViewWithNavPanel", "BM_MainGLView"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
