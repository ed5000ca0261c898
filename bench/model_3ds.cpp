// Reading the shared 3DS models (the largest is the measure) against a second, widely used reader
// of the format in the same run. "ThreeDSRead" is what the other reader does: the file read,
// parsed and turned into meshes (ours with vertex normals as well). "ThreeDSResources" goes on to
// the scene's resources, whose render buffers and ray-test trees the other reader has no part of.
#include "bench/RatioReport.h"

#include "Classes/3D/Importers/3DS/nxModelImporter_3DS.h"
#include "Classes/3D/Resources/MeshCreator.h"
#include "Classes/3D/Resources/ObjectRootResource.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QGuiApplication>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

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

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QDir dir(modelsFolder());
    // Largest first: the first row of the ratios is the one that counts.
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.3ds"), QStringLiteral("*.3DS")}, QDir::Files, QDir::Size);
    if (files.isEmpty()) {
        std::printf("no 3DS models in %s (DOMOVIA_IMPORT_MODELS names another folder)\n", qPrintable(dir.path()));
        return 0;
    }
    for (const QFileInfo& info : files) {
        if (info.size() == 0)
            continue;
        const QString path = info.absoluteFilePath();
        const std::string name = info.fileName().toStdString();
        benchmark::RegisterBenchmark(("ThreeDSRead/" + name).c_str(), [path](benchmark::State& s) { BM_ThreeDSRead(s, path); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("ThreeDSResources/" + name).c_str(),
                                     [path](benchmark::State& s) { BM_ThreeDSResources(s, path); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Assimp/" + name).c_str(),
                                     [p = path.toStdString()](benchmark::State& s) { BM_Assimp(s, p); })
            ->Unit(benchmark::kMicrosecond);
    }
    bench::RatioReporter reporter(std::vector<bench::RatioReporter::Pair>{{"ThreeDSRead", "Assimp"}, {"ThreeDSResources", "Assimp"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
