// Reading real Collada files into the model resource tree, against assimp's Collada importer
// (raw import, no post-processing) in the same run when the bench is built with it; the heap each
// keeps for the result, beside the file's size. The files are the shared test models beside the
// project (DOMOVIA_IMPORT_MODELS names another folder); the cases are skipped without them.

#include "RatioReport.h"

#include "Classes/3D/Importers/Collada/ModelImporter_Collada.h"
#include "Classes/3D/Resources/ObjectRootResource.h"
#include "Platform/Archive/XMLDocument.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <malloc.h>

#ifdef DOMOVIA_HAVE_ASSIMP
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#endif

namespace {

QString modelsFolder()
{
    const QString env = qEnvironmentVariable("DOMOVIA_IMPORT_MODELS");
    QStringList candidates{env, QDir::current().filePath("../shared/import-models"),
                           QDir::current().filePath("../../shared/import-models"),
                           QCoreApplication::applicationDirPath() + "/../../../shared/import-models"};
    for (const QString& c : candidates)
        if (!c.isEmpty() && QFileInfo(c + "/collada").isDir())
            return QDir::cleanPath(c + "/collada");
    return {};
}

const char* const Files[] = {"duck.dae", "teapot_instancenodes.DAE"};

size_t heapInUse() { return mallinfo2().uordblks; }

// The heap the result keeps, and the file's size.
void reportMemory(benchmark::State& state, size_t kept, const QString& path)
{
    const double fileSize = double(QFileInfo(path).size());
    state.counters["kept bytes"] = double(kept);
    state.counters["kept / file"] = double(kept) / fileSize;
}

QString pathOf(benchmark::State& state)
{
    const QString folder = modelsFolder();
    if (folder.isEmpty()) {
        state.SkipWithError("no shared test models (set DOMOVIA_IMPORT_MODELS)");
        return {};
    }
    return folder + "/" + Files[state.range(0)];
}

void Domovia(benchmark::State& state)
{
    const QString path = pathOf(state);
    if (path.isEmpty())
        return;
    size_t kept = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        std::map<QString, MConfig*> configs;
        ObjectRootResource* root = nullptr;
        {
            fw::Ref<fw::XMLDocument> document = ModelImporter_Collada::ReadDocument(path);
            root = ModelImporter_Collada::Read(document.get(), path, nullptr, configs);
        }
        kept = heapInUse() - before;
        benchmark::DoNotOptimize(root);
        delete root;
    }
    reportMemory(state, kept, path);
}

#ifdef DOMOVIA_HAVE_ASSIMP
void Assimp(benchmark::State& state)
{
    const QString path = pathOf(state);
    if (path.isEmpty())
        return;
    const QByteArray file = QFile::encodeName(path);
    size_t kept = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(file.constData(), 0);
        kept = heapInUse() - before;
        benchmark::DoNotOptimize(scene);
    }
    reportMemory(state, kept, path);
}
#endif
// Each file by both readers in turn, so that a load that changes during the run weighs on both.
#ifdef DOMOVIA_HAVE_ASSIMP
BENCHMARK(Assimp)->Arg(0)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(Domovia)->Arg(0)->Unit(benchmark::kMillisecond);
#ifdef DOMOVIA_HAVE_ASSIMP
BENCHMARK(Assimp)->Arg(1)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(Domovia)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::printf("cases: 0 = %s, 1 = %s\n", Files[0], Files[1]);
    return bench::runWithRatios(argc, argv, {{"Domovia", "Assimp"}});
}
