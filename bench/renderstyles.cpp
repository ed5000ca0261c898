// One frame of a plan of about 2,000 walls with its rooms, named, and doors and windows in every
// fourth wall, drawn by the standard style
// into an off-screen image of a large window at the default zoom (50 %): the part in view, with
// items away from it skipped, and the whole floor drawn without skipping (as printing does).
// The baseline fills and strokes every wall's outline in one colour, the least a plan needs.
// "ItemsEachLayer" draws the same frame with the floor's items sorted and their bounds worked out
// again in every layer, about as every layer walked the whole floor before the pass kept them.
#include "Classes/Application/Services.h"
#include "bench/RatioReport.h"
#include "bench/WallPlan.h"
#include "tests/Gaps/GapLibrary.h"

#include "Classes/Building/CeilingGroup.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Model/Gap.h"
#include "Classes/Building/RoomUpdater.h"
#include "Classes/FloorPlan/StandardStyle.h"

#include "Platform/Core/Format.h"
#include "Platform/Graphics/AffineTransform.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Image.h"

#include <QtGui/QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr float DefaultZoom = 0.5f;
const fw::Size Window(1920, 1200);

Plan& roomPlan()
{
    static Plan* plan = [] {
        static gaps_test::Library library;  // the door and window templates, for the run
        auto* p = new Plan(31, 31);
        RoomUpdater::updateRooms(*p->accessor);
        int n = 0;
        for (const fw::Value& g : *p->accessor->newCeilingGroups)
            g.as<CeilingGroup>()->properties()->setObject(fw::Value(fw::format("Room %i", ++n)), "name");
        for (size_t i = 0; i < p->walls.size(); i += 4) {
            Wall* w = p->walls[i];
            const MLine l = w->centralLine();
            const fw::Point mid((l.start.x + l.end.x) / 2, (l.start.y + l.end.y) / 2);
            if (i % 8)
                FloorItemFactory::createWindow(mid, true, nullptr, "Window", "Models:TestWindow.xml", nullptr, w, *p->accessor);
            else
                FloorItemFactory::createDoor(mid, true, nullptr, "Door", "Models:TestDoor.xml", nullptr, w, *p->accessor);
        }
        return p;
    }();
    return *plan;
}

// The plan rectangle the window shows: from the plan's middle.
fw::Rect visibleRect()
{
    return fw::Rect(3000, 2500, Window.width / DefaultZoom, Window.height / DefaultZoom);
}

void drawFrame(StandardPerspective& style, Plan& p, const fw::Rect& r, bool itemsEachLayer = false)
{
    // The plan's own open accessor: its staged lists are the floor's items.
    AccessorDoc& a = *p.accessor;
    a.zoomFactor = DefaultZoom;
    const fw::AffineTransform t;
    style.pushRenderContext(a, p.floor, nullptr, 1);
    auto layer = [&](auto draw) {
        if (itemsEachLayer)
            style.currentRenderContext()->items = PassItems();
        draw();
    };
    layer([&] { style.renderCeilingItemsLayer(r, t); });
    layer([&] { style.renderCeilingGroupItemsLayer(r, t); });
    layer([&] { style.renderGapFlapsLayer(r); });
    layer([&] { style.renderWNCMetricsLayer(r); });
    layer([&] { style.renderWNCItemsLayer(r, t); });
    layer([&] { style.renderUnselectedGapItemsLayer(r); });
    layer([&] { style.renderSelectedGapItemsLayer(r); });
    layer([&] { style.renderWNCMetricsUnderCursorLayer(r); });
    layer([&] { style.renderSelectionLayer(r); });
    style.popRenderContext();
}

template <class Draw>
void frames(benchmark::State& state, Draw draw)
{
    Plan& p = roomPlan();
    fw::Ref<fw::Image> image = fw::Image::imageWithSize(Window);
    image->setFlipped(true);
    const fw::Rect r = visibleRect();
    for (auto _ : state) {
        image->lockFocus();
        fw::Color::whiteColor().setFill();
        fw::BezierPath::fillRect(fw::Rect(fw::Point(), Window));
        fw::AffineTransform view = fw::AffineTransform::translation(-r.origin.x, -r.origin.y);
        view.appendTransform(fw::AffineTransform::scaling(DefaultZoom, DefaultZoom));
        view.concat();
        draw(p, r);
        image->unlockFocus();
    }
    state.counters["walls"] = double(p.walls.size());
    state.counters["rooms"] = double(p.accessor->newCeilingGroups->count());
    int openings = 0;
    for (Wall* w : p.walls)
        openings += w->gaps() ? int(w->gaps()->count()) : 0;
    state.counters["openings"] = openings;
}

fw::Ref<StandardPerspective> makeStyle(Plan& p, bool useInvalRects)
{
    auto s = fw::make<StandardPerspective>();
    s->initWithDocument(&p.document, StandardPerspective::factoryPrefix(), useInvalRects);
    return s;
}

void BM_StandardStyle_InView(benchmark::State& state)
{
    auto style = makeStyle(roomPlan(), true);
    frames(state, [&](Plan& p, const fw::Rect& r) { drawFrame(*style, p, r); });
    style->documentWillClose();
}

void BM_ItemsEachLayer_InView(benchmark::State& state)
{
    auto style = makeStyle(roomPlan(), true);
    frames(state, [&](Plan& p, const fw::Rect& r) { drawFrame(*style, p, r, true); });
    style->documentWillClose();
}

void BM_StandardStyle_WholeFloor(benchmark::State& state)
{
    auto style = makeStyle(roomPlan(), false);
    frames(state, [&](Plan& p, const fw::Rect& r) { drawFrame(*style, p, r); });
    style->documentWillClose();
}

void plainWalls(Plan& p, const fw::Rect&)
{
    fw::Color::lightGrayColor().setFill();
    fw::Color::blackColor().setStroke();
    for (Wall* w : p.walls)
        if (fw::BezierPath* path = w->intersectionPath()) {
            path->fill();
            path->setLineWidth(1 / DefaultZoom);
            path->stroke();
        }
}

void BM_PlainWalls_baseline(benchmark::State& state)
{
    frames(state, plainWalls);
}

}  // namespace

BENCHMARK(BM_StandardStyle_InView)->Name("StandardStyle/InView")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWalls_baseline)->Name("PlainWalls/InView")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemsEachLayer_InView)->Name("ItemsEachLayer/InView")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StandardStyle_WholeFloor)->Name("StandardStyle/WholeFloor")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWalls_baseline)->Name("PlainWalls/WholeFloor")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    connectServices();
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter(std::vector<bench::RatioReporter::Pair>{{"StandardStyle", "PlainWalls"}, {"ItemsEachLayer", "StandardStyle"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
