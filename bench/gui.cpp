// Drawing 1,000 short captions into an image through the drawing kit, whose attribute sets are cached per
// font, colour and layout, and, as the baseline of the same run, with an attribute set built for every draw.

#include "Classes/GUIUtilities/OVDrawing_StringDrawingHelper.h"

#include "Platform/Graphics/Image.h"

#include <QtGui/QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int kCaptions = 1000;

// One image for both benchmarks, made on the first call. Both call it from a running benchmark, so
// the image is created after main has built the application object.
fw::Ref<fw::Image> canvas()
{
    static fw::Ref<fw::Image> img = fw::Image::imageWithSize(fw::Size(800, 600));
    return img;
}

void captionsCached(benchmark::State& state)
{
    auto img = canvas();
    auto font = fw::Font::systemFontOfSize(11);
    for (auto _ : state) {
        img->lockFocus();
        // Twenty columns of 40 by 12 cells over fifty rows cover the 800 by 600 image exactly: the
        // last caption, 999, falls in column 19 and row 49, at 760, 588. Keep this layout the same
        // in both benchmarks, or they draw different work.
        for (int i = 0; i < kCaptions; ++i)
            OVDrawing_StringDrawingHelper::drawString(QStringLiteral("Wall 12"), fw::Rect((i % 20) * 40, (i / 20) * 12, 40, 12),
                                                      font, fw::Color::blackColor(), 1, 4, 0);
        img->unlockFocus();
    }
    state.SetItemsProcessed(state.iterations() * kCaptions);
}

void captionsFreshAttributes(benchmark::State& state)
{
    auto img = canvas();
    auto font = fw::Font::systemFontOfSize(11);
    for (auto _ : state) {
        img->lockFocus();
        for (int i = 0; i < kCaptions; ++i) {
            fw::TextAttributes a = fw::TextAttributes::withFont(font, fw::Color::blackColor());
            // The alignment and line break are set on a copy, so the default style object itself
            // is not edited; the copy is part of the cost of each draw here.
            auto style = fw::ParagraphStyle::defaultParagraphStyle()->copy();
            style->alignment = fw::TextAlignment::Center;
            style->lineBreakMode = fw::LineBreakMode::ByTruncatingTail;
            a.paragraphStyle = style;
            fw::StringDrawing::drawInRect(QStringLiteral("Wall 12"), fw::Rect((i % 20) * 40, (i / 20) * 12, 40, 12), a);
        }
        img->unlockFocus();
    }
    state.SetItemsProcessed(state.iterations() * kCaptions);
}

}  // namespace

BENCHMARK(captionsFreshAttributes)->Name("draw_1k_captions_fresh_attributes_baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(captionsCached)->Name("draw_1k_captions_cached_attributes")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // This has to come before the application object, which picks its platform plugin while it is
    // constructed. A value set by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
