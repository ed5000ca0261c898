// The material gallery with 500 material configurations in one category, against baselines in
// the same run:
// - a reload (every cell made, every thumbnail asked for), against listing the category;
// - the time until every cell in view has its thumbnail, served through the gallery's queue from a
//   cold cache, against making the same thumbnails one after the other; a cell out of view served
//   before the last one in view is an error (the queue serves the view first).

#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/Application/GUIPrefs.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Application/Services.h"
#include "Classes/Inspector/VKMaterialGalleryWindow.h"
#include "Classes/Materials/GalleryQueue.h"
#include "Classes/Materials/LibraryThumbnailCache.h"
#include "Classes/Materials/MConfig.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "RatioReport.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/GL/GLContext.h"
#include "Platform/UI/ScrollView.h"

#include <algorithm>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

namespace {

const QString kCategory = QStringLiteral("Walls");
constexpr int kConfigs = 500;
fw::Ref<MyDocument> gDocument;  // made in main, closed before the application goes
VKPanelFacade* gFacade = nullptr;

MaterialGallery* gallery() { return gFacade->materialGallery(); }

bool inView(MaterialItem* item)
{
    MaterialGallery* g = gallery();
    const fw::Rect f = g->convertRectFromView(item->frame(), item->superview());
    return fw::intersectsRect(f, g->enclosingScrollView()->documentVisibleRect());
}

void runLoopOnce()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    fw::RunLoop::main().runDue();
}

void galleryReload(benchmark::State& state)
{
    fw::LogCapture quiet;
    for (auto _ : state) {
        gFacade->materialGalleryController()->reloadCurrentGallery();
        benchmark::DoNotOptimize(gallery()->items().size());
    }
    state.counters["cells"] = double(gallery()->items().size());
}

void listCategory(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(gDocument->materialConfig()->configsForCategory(kCategory).size());
}

void visibleThumbnails(benchmark::State& state)
{
    fw::LogCapture quiet;
    MaterialsThumbnailCache* cache = gDocument->materialsThumbnailCache();
    int outOfViewFirst = 0, visible = 0;
    for (auto _ : state) {
        state.PauseTiming();
        cache->invalidateEverything();
        CacheFacade::waitForWrites(60);
        // The cells are made first (Gallery_Reload measures that); the wait is for their pictures.
        gFacade->materialGalleryController()->reloadCurrentGallery();
        state.ResumeTiming();
        std::vector<MaterialItem*> shown, rest;
        for (MaterialItem* item : gallery()->materialItems())
            (inView(item) ? shown : rest).push_back(item);
        const auto allShownHaveThumbnails = [&] {
            for (MaterialItem* item : shown)
                if (!item->thumbnail())
                    return false;
            return true;
        };
        QElapsedTimer t;
        t.start();
        while (!allShownHaveThumbnails() && t.elapsed() < 60000)
            runLoopOnce();
        state.PauseTiming();
        visible = int(shown.size());
        // Served in order: every cell in view got its thumbnail before any cell out of view.
        quint64 lastInView = 0;
        for (MaterialItem* item : shown)
            lastInView = std::max(lastInView, item->thumbnailArrival());
        for (MaterialItem* item : rest)
            outOfViewFirst += item->thumbnail() && item->thumbnailArrival() < lastInView ? 1 : 0;
        // The rest of the queue is not part of what a person waits for.
        while (!GalleryQueue::shared().isIdle())
            runLoopOnce();
        state.ResumeTiming();
    }
    state.counters["in_view"] = double(visible);
    if (outOfViewFirst > 0)
        state.SkipWithError("a cell out of view got its thumbnail before the cells in view");
}

void thumbnailsOneByOne(benchmark::State& state)
{
    fw::LogCapture quiet;
    MaterialsThumbnailCache* cache = gDocument->materialsThumbnailCache();
    std::vector<fw::Ref<MConfig>> shown;
    for (MaterialItem* item : gallery()->materialItems())
        if (inView(item))
            shown.push_back(fw::Ref<MConfig>(item->config()));
    for (auto _ : state) {
        state.PauseTiming();
        cache->invalidateEverything();
        CacheFacade::waitForWrites(60);
        state.ResumeTiming();
        for (const auto& c : shown)
            benchmark::DoNotOptimize(cache->thumbnailForMConfig(c.get()));
    }
}

}  // namespace

BENCHMARK(galleryReload)->Name("Gallery_Reload/500_configs")->Unit(benchmark::kMillisecond);
BENCHMARK(listCategory)->Name("Baseline_ListCategory/500_configs")->Unit(benchmark::kMillisecond);
BENCHMARK(visibleThumbnails)->Name("Gallery_VisibleThumbnails/500_configs")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(thumbnailsOneByOne)->Name("Baseline_ThumbnailsOneByOne/500_configs")->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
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
    {
        fw::LogCapture quiet;
        AccessorDoc accessor(gDocument.get(), AccessorReason::AdHocChange, true);
        MaterialConfig* table = gDocument->materialConfig();
        const MConfigList walls = table->configsForCategory(kCategory);
        if (walls.empty())
            return 1;
        for (int i = int(walls.size()); i < kConfigs; ++i)
            table->duplicateMConfigIgnoringUndo(walls[size_t(i) % walls.size()]->configID(), &accessor);
        gDocument->guiPrefs()->setMatSelectedCategory(kCategory);
        gFacade = VKPanelFacade::forDocument(gDocument.get());
        gFacade->ensureMaterialGalleryIsOpen(accessor);
    }
    if (!gallery())
        return 1;
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter({{"Gallery_Reload", "Baseline_ListCategory"},
                                   {"Gallery_VisibleThumbnails", "Baseline_ThumbnailsOneByOne"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    gFacade->ensureMaterialGalleryIsClosed();
    gDocument->close();
    gDocument = nullptr;
    return 0;
}
