// One frame of a plan of about 2,000 walls with its rooms, named, and doors and windows in every
// fourth wall, drawn by the standard style
// into an off-screen image of a large window at the default zoom (50 %): the part in view, with
// items away from it skipped, and the whole floor drawn without skipping (as printing does).
// The baseline fills and strokes every wall's outline in one colour, the least a plan needs.
// "ItemsEachLayer" draws the same frame with the floor's items sorted and their bounds worked out
// again in every layer, about as every layer walked the whole floor before the pass kept them.
// "StandardStyleOnPool" draws the same frames on a thread of Qt's global pool (DrawOnPoolThread),
// where the raster engine blends the large translucent fills in place instead of handing them to
// that pool and waiting. Every case counts the drawing thread's own CPU time ("drawCPU", ms a
// frame): on a loaded machine the wall time says more about the load than about the drawing.
// (Those cases time by the clock: the calling thread only waits.)
// "StandardStyleBanded" draws the same frames in bands of rows painted at once on the pool's threads
// (GraphicsContext::drawInBands, as many bands as the pool has threads): the style's drawings are
// kept on the calling thread, whose CPU time is its "drawCPU" then, and painted by the bands;
// "record", "paint" (and "paintCPU", the bands' threads' CPU time summed) and "drop" say where the
// frame's time goes, "overdraw" how many bands paint a kept drawing on average.
// With DOMOVIA_BENCH_PICTURES set to a folder, each case's last frame is written there as a PNG.
#include "Classes/Application/Services.h"
#include "bench/RatioReport.h"
#include "bench/WallPlan.h"
#include "tests/Gaps/GapLibrary.h"

#include "Classes/Building/CeilingGroup.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Model/Gap.h"
#include "Classes/Building/RoomUpdater.h"
#include "Classes/FloorPlan/PlanRendering.h"
#include "Classes/FloorPlan/StandardStyle.h"

#include "Platform/Core/Format.h"
#include "Platform/Graphics/AffineTransform.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <QtCore/QDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <benchmark/benchmark.h>

#include <ctime>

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

double threadCPUMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void savePicture(const char* name, const fw::Image& image)
{
    const QString dir = qEnvironmentVariable("DOMOVIA_BENCH_PICTURES");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    image.qimage().save(QDir(dir).filePath(QString::fromLatin1(name) + ".png"));
}

enum class On { Caller, PoolThread, Bands };

template <class Draw>
void frames(benchmark::State& state, const char* name, Draw draw, On on = On::Caller)
{
    Plan& p = roomPlan();
    fw::Ref<fw::Image> image = fw::Image::imageWithSize(Window);
    image->setFlipped(true);
    const fw::Rect r = visibleRect();
    double drawCPU = 0;
    fw::GraphicsContext::BandedFrame phases;  // summed over the frames
    auto frame = [&] {
        const double start = threadCPUMilliseconds();
        fw::Color::whiteColor().setFill();
        fw::BezierPath::fillRect(fw::Rect(fw::Point(), Window));
        fw::AffineTransform view = fw::AffineTransform::translation(-r.origin.x, -r.origin.y);
        view.appendTransform(fw::AffineTransform::scaling(DefaultZoom, DefaultZoom));
        view.concat();
        draw(p, r);
        drawCPU += threadCPUMilliseconds() - start;
    };
    for (auto _ : state) {
        image->lockFocus();
        if (on == On::PoolThread)
            DrawOnPoolThread(frame);
        else if (on == On::Bands) {
            fw::GraphicsContext::drawInBands(fw::GraphicsContext::bandCount(), frame);
            const fw::GraphicsContext::BandedFrame f = fw::GraphicsContext::lastBandedFrame();
            phases.recording += f.recording;
            phases.painting += f.painting;
            phases.bandsCPU += f.bandsCPU;
            phases.dropping += f.dropping;
            phases.kept += f.kept;
            phases.painted += f.painted;
            phases.bands = f.bands;
            phases.threads += f.threads;
        } else
            frame();
        image->unlockFocus();
    }
    savePicture(name, *image);
    state.counters["drawCPU"] = benchmark::Counter(drawCPU, benchmark::Counter::kAvgIterations);
    state.counters["walls"] = double(p.walls.size());
    state.counters["rooms"] = double(p.accessor->newCeilingGroups->count());
    int openings = 0;
    for (Wall* w : p.walls)
        openings += w->gaps() ? int(w->gaps()->count()) : 0;
    state.counters["openings"] = openings;
    if (on == On::Bands) {
        using C = benchmark::Counter;
        state.counters["bands"] = phases.bands;
        state.counters["threads"] = C(phases.threads, C::kAvgIterations);  // that painted, of bandCount()
        // Where the frame's time goes (ms a frame): recording on the caller, painting the bands
        // (clock; and the bands' threads' CPU summed), dropping what was kept; "overdraw" is how
        // many times a kept drawing is painted (once per band it reaches).
        state.counters["record"] = C(phases.recording, C::kAvgIterations);
        state.counters["paint"] = C(phases.painting, C::kAvgIterations);
        state.counters["paintCPU"] = C(phases.bandsCPU, C::kAvgIterations);
        state.counters["drop"] = C(phases.dropping, C::kAvgIterations);
        state.counters["overdraw"] = phases.kept ? double(phases.painted) / double(phases.kept) : 0;
    }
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
    frames(state, "StandardStyle-InView", [&](Plan& p, const fw::Rect& r) { drawFrame(*style, p, r); });
    style->documentWillClose();
}

void BM_StandardStyleOnPool_InView(benchmark::State& state)
{
    auto style = makeStyle(roomPlan(), true);
    frames(state, "StandardStyleOnPool-InView", [&](Plan& p, const fw::Rect& r) { drawFrame(*style, p, r); }, On::PoolThread);
    style->documentWillClose();
}

void BM_StandardStyleBanded_InView(benchmark::State& state)
{
    auto style = makeStyle(roomPlan(), true);
    frames(state, "StandardStyleBanded-InView", [&](Plan& p, const fw::Rect& r) { drawFrame(*style, p, r); }, On::Bands);
    style->documentWillClose();
}

void BM_StandardStyleBanded_WholeFloor(benchmark::State& state)
{
    auto style = makeStyle(roomPlan(), false);
    frames(state, "StandardStyleBanded-WholeFloor", [&](Plan& p, const fw::Rect& r) { drawFrame(*style, p, r); }, On::Bands);
    style->documentWillClose();
}

void BM_StandardStyleOnPool_WholeFloor(benchmark::State& state)
{
    auto style = makeStyle(roomPlan(), false);
    frames(state, "StandardStyleOnPool-WholeFloor", [&](Plan& p, const fw::Rect& r) { drawFrame(*style, p, r); }, On::PoolThread);
    style->documentWillClose();
}

void BM_ItemsEachLayer_InView(benchmark::State& state)
{
    auto style = makeStyle(roomPlan(), true);
    frames(state, "ItemsEachLayer-InView", [&](Plan& p, const fw::Rect& r) { drawFrame(*style, p, r, true); });
    style->documentWillClose();
}

void BM_StandardStyle_WholeFloor(benchmark::State& state)
{
    auto style = makeStyle(roomPlan(), false);
    frames(state, "StandardStyle-WholeFloor", [&](Plan& p, const fw::Rect& r) { drawFrame(*style, p, r); });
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
    frames(state, "PlainWalls", plainWalls);
}

}  // namespace

BENCHMARK(BM_StandardStyle_InView)->Name("StandardStyle/InView")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWalls_baseline)->Name("PlainWalls/InView")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StandardStyleOnPool_InView)->Name("StandardStyleOnPool/InView")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StandardStyleBanded_InView)->Name("StandardStyleBanded/InView")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ItemsEachLayer_InView)->Name("ItemsEachLayer/InView")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StandardStyle_WholeFloor)->Name("StandardStyle/WholeFloor")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StandardStyleOnPool_WholeFloor)->Name("StandardStyleOnPool/WholeFloor")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StandardStyleBanded_WholeFloor)->Name("StandardStyleBanded/WholeFloor")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainWalls_baseline)->Name("PlainWalls/WholeFloor")->Unit(benchmark::kMillisecond);

namespace {
// The figures against the budget, last: wall time and the drawing thread's CPU time per frame.
class FrameReporter : public bench::RatioReporter {
public:
    using RatioReporter::RatioReporter;
    void ReportRuns(const std::vector<Run>& given) override
    {
        // Named as the cases they pair with, without the "/real_time" of the clock's cases.
        std::vector<Run> runs = given;
        for (Run& r : runs)
            r.run_name.time_type.clear();
        for (const Run& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Iteration) {
                Figures& f = figures_[r.run_name.str()];
                f.wall.push_back(r.GetAdjustedRealTime());
                if (auto c = r.counters.find("drawCPU"); c != r.counters.end())
                    f.cpu.push_back(c->second.value);
            }
        RatioReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        RatioReporter::Finalize();
        std::printf("\nOne frame, budget 16 ms (medians; drawCPU is the drawing thread's CPU time)\n");
        for (const char* name : {"StandardStyle/InView", "StandardStyleOnPool/InView", "StandardStyleBanded/InView",
                                 "StandardStyle/WholeFloor", "StandardStyleOnPool/WholeFloor",
                                 "StandardStyleBanded/WholeFloor"}) {
            auto it = figures_.find(name);
            if (it == figures_.end())
                continue;
            std::printf("%-32s wall %7.1f ms   drawCPU %7.1f ms\n", name, bench::median(it->second.wall),
                        bench::median(it->second.cpu));
        }
    }

private:
    struct Figures {
        std::vector<double> wall, cpu;
    };
    std::map<std::string, Figures> figures_;
};
}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    connectServices();
    benchmark::Initialize(&argc, argv);
    FrameReporter reporter(std::vector<bench::RatioReporter::Pair>{
        {"StandardStyle", "PlainWalls"}, {"StandardStyleOnPool", "StandardStyle"}, {"StandardStyleBanded", "StandardStyle"},
        {"ItemsEachLayer", "StandardStyle"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
