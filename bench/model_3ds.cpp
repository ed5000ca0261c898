// Reading the shared 3DS models and one-mesh grids of 3,200 to 51,200 triangles (the time must grow
// linearly with the size) against a second, widely used reader of the format in the same run, when
// the bench is built with it. "ThreeDSRead" is what the other reader does: the file read, parsed
// and turned into meshes (ours with vertex normals as well). "ThreeDSResources" goes on to the
// scene's resources, whose render buffers and ray-test trees the other reader has no part of.
// "ThreeDSWindow" loads the model for a document in a window with its 3D view open, as a library
// 3DS model is loaded (File ▸ Import offers no 3DS file), with the event loop turned between runs.
#include "bench/GLBenchApp.h"
#include "bench/ImportWindow.h"
#include "bench/RatioReport.h"

#include "Classes/3D/Importers/3DS/nxModelImporter_3DS.h"
#include "Classes/3D/Resources/MeshCreator.h"
#include "Classes/3D/Resources/ObjectRootResource.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>

#include <QtCore/QTemporaryDir>

#ifdef DOMOVIA_HAVE_ASSIMP
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#endif

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QString modelsFolder()
{
    const QByteArray env = qgetenv("DOMOVIA_IMPORT_MODELS");
    return env.isEmpty() ? QStringLiteral(DOMOVIA_SHARED_MODELS "/3ds") : QString::fromLocal8Bit(env);
}

void BM_ThreeDSResources(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        ObjectRootResource* root = nxModelImporter_3DS::ImportPath(path, 0, nullptr);
        if (!root) {
            state.SkipWithError("the model does not read");
            return;
        }
        root->Acquire();
        root->Release();
    }
}

void BM_ThreeDSRead(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the model does not open");
            return;
        }
        const QByteArray bytes = f.readAll();
        nxModelImporter_3DS importer;
        nxFileFormat_3DS::Scene scene;
        if (!importer.ReadScene(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), scene)) {
            state.SkipWithError("the model does not read");
            return;
        }
        auto report = nxModelImporter_3DS::BuildMeshes(scene, 0, importer.GetImporterMatrix());
        benchmark::DoNotOptimize(report.meshes.data());
    }
}

#ifdef DOMOVIA_HAVE_ASSIMP
void BM_Assimp(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(path, 0);
        if (!scene) {
            state.SkipWithError("the other reader does not read the model");
            return;
        }
        benchmark::DoNotOptimize(scene->mNumMeshes);
    }
}
#endif

// A chunk: id, length (header included), content.
QByteArray chunk(uint16_t id, const QByteArray& content)
{
    QByteArray out;
    const uint32_t length = uint32_t(content.size() + 6);
    out.append(char(id & 0xff)).append(char(id >> 8));
    for (int k = 0; k < 4; ++k)
        out.append(char((length >> (8 * k)) & 0xff));
    return out + content;
}

template <class T>
void put(QByteArray& out, T value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// One mesh of side x side quads, two triangles each, in a file of its own.
QString writeGrid(const QString& folder, int side)
{
    QByteArray vertices, faces;
    put<uint16_t>(vertices, uint16_t((side + 1) * (side + 1)));
    for (int y = 0; y <= side; ++y)
        for (int x = 0; x <= side; ++x) {
            put<float>(vertices, float(x));
            put<float>(vertices, float(y));
            put<float>(vertices, float((x * 7 + y * 3) % 5) * 0.1f);
        }
    put<uint16_t>(faces, uint16_t(2 * side * side));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const uint16_t a = uint16_t(y * (side + 1) + x), b = uint16_t(a + 1), c = uint16_t(a + side + 1), d = uint16_t(c + 1);
            for (uint16_t v : {a, b, d, uint16_t(0), a, d, c, uint16_t(0)})
                put<uint16_t>(faces, v);
        }
    const QByteArray mesh = chunk(0x4100, chunk(0x4110, vertices) + chunk(0x4120, faces));
    const QByteArray file = chunk(0x4D4D, chunk(0x3D3D, chunk(0x4000, QByteArray("Grid", 5) + mesh)));
    const QString path = QDir(folder).filePath(QStringLiteral("grid-%1.3ds").arg(2 * side * side, 5, 10, QLatin1Char('0')));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(file);
    return path;
}

void registerCases(const QString& path, const std::string& name)
{
    benchmark::RegisterBenchmark(("ThreeDSRead/" + name).c_str(), [path](benchmark::State& s) { BM_ThreeDSRead(s, path); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("ThreeDSResources/" + name).c_str(),
                                 [path](benchmark::State& s) { BM_ThreeDSResources(s, path); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("ThreeDSWindow/" + name).c_str(),
                                 [path](benchmark::State& s) { bench::benchWindowLoad(s, path); })
        ->Unit(benchmark::kMicrosecond);
#ifdef DOMOVIA_HAVE_ASSIMP
    benchmark::RegisterBenchmark(("Assimp/" + name).c_str(), [p = path.toStdString()](benchmark::State& s) { BM_Assimp(s, p); })
        ->Unit(benchmark::kMicrosecond);
#endif
}

}  // namespace

int main(int argc, char** argv)
{
    bench::GLBenchApp process(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QDir dir(modelsFolder());
    // Largest first.
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.3ds"), QStringLiteral("*.3DS")}, QDir::Files, QDir::Size);
    if (files.isEmpty())
        std::printf("no 3DS models in %s (DOMOVIA_IMPORT_MODELS names another folder)\n", qPrintable(dir.path()));
    for (const QFileInfo& info : files)
        if (info.size() > 0)
            registerCases(info.absoluteFilePath(), info.fileName().toStdString());
    QTemporaryDir grids;
    for (int side : {40, 57, 80, 113, 160}) {  // 3,200 to 51,200 triangles, each about twice the last
        const QString path = writeGrid(grids.path(), side);
        registerCases(path, QFileInfo(path).fileName().toStdString());
    }
    bench::RatioReporter reporter(std::vector<bench::RatioReporter::Pair>{{"ThreeDSRead", "Assimp"}, {"ThreeDSResources", "Assimp"}, {"ThreeDSWindow", "Assimp"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
