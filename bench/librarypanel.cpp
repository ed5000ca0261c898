// The thumbnails of the whole shipped library, against baselines in the same run:
// - rendered cold (every picture made offscreen and written to the cache folder), against reading
//   them all from the cache folder;
// - read from the cache folder, against listing the library (one record per model).

#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Application/Services.h"
#include "Classes/Materials/LibData.h"
#include "Classes/Materials/LibraryThumbnailCache.h"
#include "RatioReport.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/GL/GLContext.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

namespace {

fw::Ref<MyDocument> gDocument;  // made in main, closed before the application goes

int thumbnailsOfEveryModel(LibraryThumbnailCache* cache)
{
    int made = 0;
    for (const auto& d : gDocument->libDataFactory()->libDataList())
        made += cache->thumbnailForLibData(d.get()) ? 1 : 0;
    return made;
}

void thumbnailsCold(benchmark::State& state)
{
    fw::LogCapture quiet;  // the templates' material table is not connected in the program yet
    LibraryThumbnailCache* cache = gDocument->libraryThumbnailCache();
    for (auto _ : state) {
        state.PauseTiming();
        cache->invalidateEverything();
        state.ResumeTiming();
        benchmark::DoNotOptimize(thumbnailsOfEveryModel(cache));
        CacheFacade::waitForWrites(60);  // written, as a cold start leaves them
    }
    state.counters["models"] = double(gDocument->libDataFactory()->libDataList().size());
}

void thumbnailsFromCache(benchmark::State& state)
{
    fw::LogCapture quiet;
    LibraryThumbnailCache* cache = gDocument->libraryThumbnailCache();
    thumbnailsOfEveryModel(cache);
    CacheFacade::waitForWrites(60);
    const int rendered = cache->renderCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(thumbnailsOfEveryModel(cache));
    if (cache->renderCount() != rendered)
        state.SkipWithError("a thumbnail was rendered again");
}

void listLibrary(benchmark::State& state)
{
    for (auto _ : state) {
        auto factory = fw::make<LibDataFactory>();
        factory->initWithDocument(gDocument.get());
        factory->documentDidLoad();
        benchmark::DoNotOptimize(factory->libDataList().size());
    }
}

}  // namespace

BENCHMARK(thumbnailsCold)->Name("Thumbnails_Cold/shipped_library")->Unit(benchmark::kMillisecond);
BENCHMARK(thumbnailsFromCache)->Name("Baseline_FromCache/shipped_library")->Unit(benchmark::kMillisecond);
BENCHMARK(thumbnailsFromCache)->Name("Thumbnails_FromCache/shipped_library")->Unit(benchmark::kMillisecond);
BENCHMARK(listLibrary)->Name("Baseline_ListLibrary/shipped_library")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The thumbnails go into a cache folder of the run's own.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QDir(home.path()).filePath("data").toUtf8());
    qputenv("XDG_CACHE_HOME", QDir(home.path()).filePath("cache").toUtf8());
    QApplication app(argc, argv);
    fw::RunLoop::attachToQtEventLoop();
    fw::UserDefaults::useIsolatedStore();
    OpenGL::InitializeMutexes();
    OpenGL::InitializeStateCacheMutex();
    OpenGL::MakeCurrentContext(fw::GLContext::globalGLContext());
    if (!OpenGL::CurrentStateCache())
        return 1;
    connectServices();
    gDocument = fw::make<MyDocument>();
    gDocument->init();
    gDocument->documentDidLoad();
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter({{"Thumbnails_Cold", "Baseline_FromCache"},
                                   {"Thumbnails_FromCache", "Baseline_ListLibrary"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    gDocument->close();
    gDocument = nullptr;
    return 0;
}
