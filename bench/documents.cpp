// Saving and opening a document of about 5,000 plan items (a grid of 40 x 40 rooms: 1,681 nodes and
// 3,280 walls). Baselines in the same run: copying the package folder as it stands (what every save
// does before it writes) for the save, and reading the archive's bytes for the opening.
#include "DocumentBenchApp.h"
#include "Classes/Application/BundleAccess.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Application/TmpDirAccess.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorInternals.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "RatioReport.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>

namespace {
constexpr int kRooms = 40;

// The grid is drawn once, in the constructor, under a single edit accessor. That accessor is a
// local, so it is destroyed when the constructor returns, before anyone can save the document
// through plan().
struct PlanDocument {
    PlanDocument()
    {
        doc = fw::make<MyDocument>();
        doc->init();
        doc->documentDidLoad();
        Floor* floor = doc->building()->selectedFloor();
        AccessorFloor accessor(floor, AccessorReason::EditCommand, true);
        std::vector<Node*> grid;
        // Both loops include kRooms, since 40 rooms in a row need 41 nodes: 41 x 41 = 1,681.
        for (int r = 0; r <= kRooms; ++r)
            for (int c = 0; c <= kRooms; ++c)
                grid.push_back(static_cast<Node*>(
                    FloorItemFactory::createNode(fw::Point(300.0 * c, 250.0 * r), nullptr, 250, false, accessor)));
        // Nodes were pushed row by row, so the stride is kRooms + 1: at(1, 0) is grid[41], the
        // first node of the second row.
        const auto at = [&](int r, int c) { return grid[size_t(r * (kRooms + 1) + c)]; };
        for (int r = 0; r <= kRooms; ++r)
            for (int c = 0; c <= kRooms; ++c) {
                // Each node starts only the wall to its right and the one below it, so no wall is
                // made twice. The last column and row have no such neighbour, which leaves 2 x 41
                // x 40 = 3,280 walls.
                if (c < kRooms)
                    FloorItemFactory::createWall(at(r, c), at(r, c + 1), nullptr, false, accessor);
                if (r < kRooms)
                    FloorItemFactory::createWall(at(r, c), at(r + 1, c), nullptr, false, accessor);
            }
    }
    ~PlanDocument() { doc->close(); }
    fw::Ref<MyDocument> doc;
};

// Built on the first call, not at program start, because a document needs the application object
// that main makes first.
PlanDocument& plan()
{
    static PlanDocument* p = new PlanDocument();  // lives for the run
    return *p;
}

QString packagePath()
{
    static QTemporaryDir* folder = new QTemporaryDir();
    static const QString path = QDir(folder->path()).filePath("Grid.domovia");
    // The static's initializer makes the first save happen once, whichever benchmark asks first.
    // Callers ask for the path before their timed loop, so neither this save nor the drawing of
    // the grid is measured.
    static const bool saved = plan().doc->saveToURL(path);
    (void)saved;
    return path;
}

void Save_Document(benchmark::State& state)
{
    fw::LogCapture quiet;
    const QString path = packagePath();
    for (auto _ : state) {
        // Saves over the package that packagePath() already wrote, so the first round also meets
        // an existing one.
        if (!plan().doc->saveToURL(path))
            state.SkipWithError("save failed");
    }
    FloorInternals& lists = plan().doc->building()->selectedFloor()->floorInternals();
    state.counters["items"] = double(lists.nodes->count() + lists.walls->count());
}

void Baseline_CopyPackage(benchmark::State& state)
{
    const QString path = packagePath();
    const QString copy = path + ".copy";
    for (auto _ : state) {
        // Clears the previous round's copy. This runs inside the timed loop, so the baseline
        // includes the removal.
        QDir(copy).removeRecursively();
        if (!TmpDirAccess::copyTree(path, copy))
            state.SkipWithError("copy failed");
    }
    QDir(copy).removeRecursively();
}

void Open_Document(benchmark::State& state)
{
    fw::LogCapture quiet;
    const QString path = packagePath();
    for (auto _ : state) {
        auto doc = fw::make<MyDocument>();
        doc->init();
        if (!doc->readFromURL(path, MyDocument::DocumentType))
            state.SkipWithError("open failed");
        doc->documentDidLoad();
        // The close is timed along with the opening.
        doc->close();
    }
}

void Baseline_ReadObjects(benchmark::State& state)
{
    const QString path = packagePath();
    for (auto _ : state)
        benchmark::DoNotOptimize(BundleAccess::objectsDataFromBundlePath(path));
}

// The argument only adds "/40" to the reported name: the functions never read it, and the plan's
// size comes from kRooms.
BENCHMARK(Save_Document)->Arg(kRooms)->Unit(benchmark::kMillisecond);
BENCHMARK(Baseline_CopyPackage)->Arg(kRooms)->Unit(benchmark::kMillisecond);
BENCHMARK(Open_Document)->Arg(kRooms)->Unit(benchmark::kMillisecond);
BENCHMARK(Baseline_ReadObjects)->Arg(kRooms)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv)
{
    bench::DocumentBenchApp process(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter({{"Save_Document", "Baseline_CopyPackage"}, {"Open_Document", "Baseline_ReadObjects"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
