// Opening a document of many empty floors (1,000, 3,000 and 10,000: the last a package of about
// 3 MB) as a person does: read from its package, given its window with the 3D view, loaded, and
// the events that follow run. Each floor's start height is the sum of those beneath it and each
// floor's update after the read once looked over every floor: the growth report after the table
// gives the exponent over the floor count.
#include "GLBenchApp.h"
#include "GrowthReport.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Log.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <map>

namespace {

// One package per floor count, saved once for the run.
QString packageOf(int floors)
{
    static QTemporaryDir* folder = new QTemporaryDir();
    static std::map<int, QString> saved;
    if (auto it = saved.find(floors); it != saved.end())
        return it->second;
    fw::LogCapture quiet;
    auto doc = fw::make<MyDocument>();
    doc->init();
    doc->documentDidLoad();
    {
        AccessorDoc a(doc.get(), AccessorReason::EditCommand, true);
        for (int i = 1; i < floors; ++i)
            doc->building()->createFloorAndDontSetupUndo(a, nullptr, nullptr, QString(), false, false);
    }
    const QString path = QDir(folder->path()).filePath(QStringLiteral("Floors%1.domovia").arg(floors));
    const bool ok = doc->saveToURL(path);
    doc->close();
    return saved[floors] = ok ? path : QString();
}

void Open_ManyFloorsWindowOpen(benchmark::State& state)
{
    const int floors = int(state.range(0));
    const QString path = packageOf(floors);
    if (path.isEmpty()) {
        state.SkipWithError("the floors did not save");
        return;
    }
    fw::LogCapture quiet;
    for (auto _ : state) {
        auto doc = fw::make<MyDocument>();
        doc->init();
        if (!doc->readFromURL(path, MyDocument::DocumentType)) {
            state.SkipWithError("open failed");
            break;
        }
        doc->makeWindowControllers();
        doc->documentDidLoad();
        fw::RunLoop::main().runDue();
        state.PauseTiming();
        if (doc->building()->floors()->count() != floors)
            state.SkipWithError("floors lost");
        doc->close();
        doc = nullptr;
        fw::RunLoop::main().runDue();
        state.ResumeTiming();
    }
    state.SetComplexityN(floors);
}

}  // namespace

BENCHMARK(Open_ManyFloorsWindowOpen)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

int main(int argc, char** argv)
{
    bench::GLBenchApp process(argc, argv);
    return bench::runWithGrowthReport(argc, argv);
}
