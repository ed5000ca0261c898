// One frame of the height editor's 3D view with 200 height marks over a room, against the same
// frame without them (the building and the editor's static handles only); and the view following
// a typed ceiling height on a plan of twelve rooms (four by three, a door in every wall between two
// rooms), the storey's containers updated in place against the same edit shown by building the
// panel's copy anew. Compare the ratios within one run.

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

#include <map>

namespace {
// A new document with its window, its plan drawn by the given work on the ground floor.
template <class Draw>
fw::Ref<MyDocument> heightBenchDocument(Draw draw)
{
    auto doc = fw::make<MyDocument>();
    doc->init();
    doc->makeWindowControllers();
    doc->documentDidLoad();
    {
        AccessorFloor a(doc->building()->selectedFloor(), AccessorReason::EditCommand, true);
        draw(a);
    }
    fw::RunLoop::main().runFor(0.5);
    return doc;
}

// The height editor opened on the ground floor's first room, as the room's button opens it.
SCEditorController* heightBenchEditor(MyDocument* doc)
{
    Ceiling* room = doc->building()->selectedFloor()->floorRefs().ceilings->objectAtIndex(0).as<Ceiling>();
    {
        AccessorDoc a(doc, AccessorReason::EditCommand, true);
        HeightEditorPanel::showSCEditorPanelWithFieSender(doc, room, a);
    }
    return HeightEditorPanel::scEditorControllerOf(doc);
}

struct OverlayRoom {
    fw::Ref<MyDocument> doc;
    SCEditorController* editor = nullptr;
    SCGLView* view = nullptr;
    std::vector<fw::Ref<SCMark>> extra;
    bool ownMarksRemoved = false;

    OverlayRoom()
    {
        doc = heightBenchDocument([](AccessorFloor& a) {
            const fw::Point c[4] = {{0, 0}, {500, 0}, {500, 400}, {0, 400}};
            Node* n[4];
            for (int i = 0; i < 4; ++i)
                n[i] = static_cast<Node*>(FloorItemFactory::createNode(c[i], nullptr, 250, false, a));
            for (int i = 0; i < 4; ++i)
                FloorItemFactory::createWall(n[i], n[(i + 1) % 4], nullptr, false, a);
        });
        editor = heightBenchEditor(doc.get());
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

struct TwelveRooms {
    fw::Ref<MyDocument> doc;
    SCEditorController* editor = nullptr;

    TwelveRooms()
    {
        doc = heightBenchDocument([](AccessorFloor& a) {
            std::map<std::pair<int, int>, Node*> corners;
            const auto at = [&](int column, int row) {
                Node*& n = corners[{column, row}];
                if (!n)
                    n = static_cast<Node*>(FloorItemFactory::createNode(fw::Point(column * 350, row * 300), nullptr, 250, false, a));
                return n;
            };
            // Walls along the rows, then along the columns; the inner ones take a door half-way.
            for (int row = 0; row <= 3; ++row)
                for (int column = 0; column < 4; ++column) {
                    fw::Object* w = FloorItemFactory::createWall(at(column, row), at(column + 1, row), nullptr, false, a);
                    if (row > 0 && row < 3)
                        FloorItemFactory::createDoor(fw::Point(column * 350 + 175, row * 300), true, w, a);
                }
            for (int column = 0; column <= 4; ++column)
                for (int row = 0; row < 3; ++row) {
                    fw::Object* w = FloorItemFactory::createWall(at(column, row), at(column, row + 1), nullptr, false, a);
                    if (column > 0 && column < 4)
                        FloorItemFactory::createDoor(fw::Point(column * 350, row * 300 + 150), true, w, a);
                }
        });
        editor = heightBenchEditor(doc.get());
        fw::RunLoop::main().runFor(0.5);
    }
};

TwelveRooms& twelveRooms()
{
    static TwelveRooms* r = new TwelveRooms;  // lives for the run
    return *r;
}

// The selected room's ceiling a centimetre higher or lower each time, shown by the update kind.
void typedCeiling(benchmark::State& state, int updateKind)
{
    TwelveRooms& r = twelveRooms();
    auto* stub = r.editor ? dynamic_cast<EditingCeilingStub*>(r.editor->selectedSCEditingStub()) : nullptr;
    CCInfo* plane = stub ? stub->ccinfoForKey("height") : nullptr;
    if (!plane) {
        state.SkipWithError("no editor on a room");
        return;
    }
    float step = 1;
    const int inPlaceBefore = r.editor->inPlaceUpdates();
    for (auto _ : state) {
        AccessorDoc a(r.doc.get(), AccessorReason::AdHocChange, true);
        // The handle's own update waits for the outer one, which shows both.
        r.editor->beginUpdateScreen(updateKind);
        plane->setHeight(plane->height(a) + step, a);
        step = -step;
        r.editor->endUpdateScreen(a, false);
    }
    state.counters["inPlace"] = double(r.editor->inPlaceUpdates() - inPlaceBefore);
}

void BM_HeightScene(benchmark::State& state) { typedCeiling(state, GLPanelController::UpdateVertices); }
void BM_RebuiltScene(benchmark::State& state) { typedCeiling(state, GLPanelController::UpdateRebuild); }
}  // namespace

int main(int argc, char** argv)
{
    bench::GLBenchApp process(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (const auto& [name, fn] : std::vector<std::pair<const char*, void (*)(benchmark::State&)>>{
             {"BM_Overlay/frame", BM_Overlay200Marks},
             {"BM_Baseline/frame", BM_BaselineNoMarks},
             {"BM_HeightScene/typedCeiling", BM_HeightScene},
             {"BM_RebuiltScene/typedCeiling", BM_RebuiltScene}})
        benchmark::RegisterBenchmark(name, fn)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
    bench::RatioReporter reporter(
        std::vector<bench::RatioReporter::Pair>{{"BM_Overlay", "BM_Baseline"}, {"BM_HeightScene", "BM_RebuiltScene"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
