// The model library against baselines in the same run, over the shipped library:
// - reading the category definition, against parsing its XML only;
// - listing a document's library (one record per model, no template touched), against reading the
//   category definition;
// - the footprint of every model (one instance of each template, what the first look at every
//   model costs), against listing the library.

#include "Classes/Application/MyDocument.h"
#include "Classes/Application/Services.h"
#include "Classes/Materials/LibData.h"
#include "Classes/Materials/LibraryDefinitions.h"
#include "Classes/Materials/PathFactory.h"
#include "Classes/Materials/XMLParseUtils.h"
#include "RatioReport.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

fw::Ref<MyDocument> gDocument;  // made in main, closed before the application goes
MyDocument* benchDocument() { return gDocument.get(); }

void parseCategoryXML(benchmark::State& state)
{
    const QString path = PathFactory::shared().categoryDefinitionPath();
    for (auto _ : state)
        benchmark::DoNotOptimize(xmlDocForCompletePath(path));
}

void readCategoryDefinition(benchmark::State& state)
{
    const QString path = PathFactory::shared().categoryDefinitionPath();
    for (auto _ : state) {
        CategoryDefinition def(path);
        benchmark::DoNotOptimize(def.incompletePathes().size());
    }
}

fw::Ref<LibDataFactory> listedLibrary()
{
    auto factory = fw::make<LibDataFactory>();
    factory->initWithDocument(benchDocument());
    factory->documentDidLoad();
    return factory;
}

void listLibrary(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(listedLibrary()->libDataList().size());
    state.counters["models"] = double(listedLibrary()->libDataList().size());
}

void footprintOfEveryModel(benchmark::State& state)
{
    fw::LogCapture quiet;  // the material table of the templates is not connected yet
    for (auto _ : state) {
        fw::Ref<LibDataFactory> factory = listedLibrary();
        double area = 0;
        for (const auto& d : factory->libDataList())
            area += d->sizeInEditor().width * d->sizeInEditor().height;
        benchmark::DoNotOptimize(area);
    }
}

}  // namespace

BENCHMARK(parseCategoryXML)->Name("Baseline_ParseXML/category_definition")->Unit(benchmark::kMicrosecond);
BENCHMARK(readCategoryDefinition)->Name("Read_Definition/category_definition")->Unit(benchmark::kMicrosecond);
BENCHMARK(readCategoryDefinition)->Name("Baseline_ReadDefinition/shipped_library")->Unit(benchmark::kMicrosecond);
BENCHMARK(listLibrary)->Name("List_Library/shipped_library")->Unit(benchmark::kMicrosecond);
BENCHMARK(listLibrary)->Name("Baseline_ListLibrary/shipped_library")->Unit(benchmark::kMicrosecond);
BENCHMARK(footprintOfEveryModel)->Name("Footprints_EveryModel/shipped_library")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The path factory's first use makes the thumbnail folders: keep them out of the user's own.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QDir(home.path()).filePath("data").toUtf8());
    qputenv("XDG_CACHE_HOME", QDir(home.path()).filePath("cache").toUtf8());
    QGuiApplication app(argc, argv);
    fw::UserDefaults::useIsolatedStore();
    connectServices();
    gDocument = fw::make<MyDocument>();
    gDocument->init();
    gDocument->documentDidLoad();
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter({{"Read_Definition", "Baseline_ParseXML"},
                                   {"List_Library", "Baseline_ReadDefinition"},
                                   {"Footprints_EveryModel", "Baseline_ListLibrary"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    gDocument->close();
    gDocument = nullptr;
    return 0;
}
