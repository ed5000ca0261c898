// Reading Collada files into the model resource tree, against assimp's Collada importer (raw
// import, no post-processing) in the same run when the bench is built with it; the heap each keeps
// for the result, beside the file's size. The files: every shared test model beside the project
// (DOMOVIA_IMPORT_MODELS names another folder), and grids of 3,200 to 51,200 triangles, so that the
// ratios show whether the time grows linearly with the size. "Domovia" is the reader alone. In a
// document window with its 3D view open and the event loop turned between runs (untimed):
// "WindowLoad" is the import sheet's load of the model for the document (read, resources made,
// measured for the preview); "Window" the whole import as File ▸ Import runs it, that load, the
// copy into the package, the library entry and the undo step (taken back after each run, untimed).

#include "GLBenchApp.h"
#include "ImportWindow.h"
#include "RatioReport.h"

#include "Classes/3D/Importers/Collada/ModelImporter_Collada.h"
#include "Classes/3D/Resources/ObjectRootResource.h"
#include "Platform/Archive/XMLDocument.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <malloc.h>

#ifdef DOMOVIA_HAVE_ASSIMP
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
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

size_t heapInUse() { return mallinfo2().uordblks; }

// The heap the result keeps, and the file's size.
void reportMemory(benchmark::State& state, size_t kept, const QString& path)
{
    const double fileSize = double(QFileInfo(path).size());
    state.counters["kept bytes"] = double(kept);
    state.counters["kept / file"] = double(kept) / fileSize;
}

void Domovia(benchmark::State& state, const QString& path)
{
    size_t kept = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        std::map<QString, MConfig*> configs;
        ObjectRootResource* root = nullptr;
        try {
            fw::Ref<fw::XMLDocument> document = ModelImporter_Collada::ReadDocument(path);
            root = ModelImporter_Collada::Read(document.get(), path, nullptr, configs);
        } catch (...) {
            state.SkipWithError("the model does not read");
            return;
        }
        kept = heapInUse() - before;
        benchmark::DoNotOptimize(root);
        delete root;
    }
    reportMemory(state, kept, path);
}

void Window(benchmark::State& state, const QString& path)
{
    bench::ImportWindow& window = bench::importWindow();
    if (!window.hasView()) {
        state.SkipWithError("no 3D view");
        return;
    }
    for (auto _ : state) {
        LibData* made = window.import(path);
        if (!made) {
            state.SkipWithError("nothing imported (the import sheet refuses a model without geometry)");
            return;
        }
        benchmark::DoNotOptimize(made);
        state.PauseTiming();
        window.undoImport();
        bench::ImportWindow::turn();
        state.ResumeTiming();
    }
}

#ifdef DOMOVIA_HAVE_ASSIMP
void Assimp(benchmark::State& state, const QString& path, unsigned int steps)
{
    const QByteArray file = QFile::encodeName(path);
    size_t kept = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(file.constData(), steps);
        kept = heapInUse() - before;
        benchmark::DoNotOptimize(scene);
    }
    reportMemory(state, kept, path);
}
#endif

// A grid of side x side quads as one triangle list.
QString writeGrid(const QString& folder, int side)
{
    QByteArray positions, indices;
    for (int y = 0; y <= side; ++y)
        for (int x = 0; x <= side; ++x)
            positions += QByteArray::number(x) + ' ' + QByteArray::number(y) + ' ' + QByteArray::number(((x * 7 + y * 3) % 5) * 0.1) + ' ';
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int a = y * (side + 1) + x, b = a + 1, c = a + side + 1, d = c + 1;
            for (int v : {a, b, d, a, d, c})
                indices += QByteArray::number(v) + ' ';
        }
    const int vertices = (side + 1) * (side + 1), triangles = 2 * side * side;
    const QByteArray text =
        "<?xml version=\"1.0\"?><COLLADA version=\"1.4.1\"><asset/><library_geometries><geometry id=\"g\"><mesh>"
        "<source id=\"p\"><float_array id=\"pa\" count=\"" + QByteArray::number(3 * vertices) + "\">" + positions +
        "</float_array><technique_common><accessor source=\"#pa\" count=\"" + QByteArray::number(vertices) +
        "\" stride=\"3\"><param name=\"X\" type=\"float\"/><param name=\"Y\" type=\"float\"/><param name=\"Z\" type=\"float\"/>"
        "</accessor></technique_common></source><vertices id=\"v\"><input semantic=\"POSITION\" source=\"#p\"/></vertices>"
        "<triangles count=\"" + QByteArray::number(triangles) + "\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p>" +
        indices + "</p></triangles></mesh></geometry></library_geometries><library_visual_scenes><visual_scene id=\"s\">"
        "<node id=\"n\"><instance_geometry url=\"#g\"/></node></visual_scene></library_visual_scenes>"
        "<scene><instance_visual_scene url=\"#s\"/></scene></COLLADA>";
    const QString path = QDir(folder).filePath(QStringLiteral("grid-%1.dae").arg(triangles, 5, 10, QLatin1Char('0')));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text);
    return path;
}

// Each file by both readers in turn, so that a load that changes during the run weighs on both.
void registerCases(const QString& path)
{
    const std::string name = QFileInfo(path).fileName().toStdString();
#ifdef DOMOVIA_HAVE_ASSIMP
    benchmark::RegisterBenchmark(("Assimp/" + name).c_str(), [path](benchmark::State& s) { Assimp(s, path, 0); })
        ->Unit(benchmark::kMillisecond);
    // The same with its polygons cut into triangles, the work ours always does.
    benchmark::RegisterBenchmark(("AssimpTriangulated/" + name).c_str(),
                                 [path](benchmark::State& s) { Assimp(s, path, aiProcess_Triangulate); })
        ->Unit(benchmark::kMillisecond);
#endif
    benchmark::RegisterBenchmark(("Domovia/" + name).c_str(), [path](benchmark::State& s) { Domovia(s, path); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("WindowLoad/" + name).c_str(), [path](benchmark::State& s) { bench::benchWindowLoad(s, path); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Window/" + name).c_str(), [path](benchmark::State& s) { Window(s, path); })
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv)
{
    bench::GLBenchApp process(argc, argv);
    const QString folder = modelsFolder();
    if (folder.isEmpty())
        std::printf("no shared test models (set DOMOVIA_IMPORT_MODELS): the grids alone\n");
    else
        for (const QFileInfo& info : QDir(folder).entryInfoList({"*.dae", "*.DAE"}, QDir::Files, QDir::Name))
            registerCases(info.absoluteFilePath());
    QTemporaryDir grids;
    for (int side : {40, 57, 80, 113, 160})  // 3,200 to 51,200 triangles, each about twice the last
        registerCases(writeGrid(grids.path(), side));
    return bench::runWithRatios(argc, argv, {{"Domovia", "Assimp"}, {"Domovia", "AssimpTriangulated"}, {"WindowLoad", "Assimp"}, {"Window", "Assimp"}});
}
