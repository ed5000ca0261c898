// Incomplete-path parsing and completion on arbitrary text: a completed path must lie inside
// its base folder, and the incomplete form must parse back to the same path.

#include "Classes/Base/FilePath.h"
#include "Classes/Base/FilePathFolders.h"
#include "Platform/Core/Log.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {
struct Folders {
    QTemporaryDir dir;
    QString models, package;
    Folders()
    {
        models = dir.filePath("Models");
        package = dir.filePath("Doc");
        QDir().mkpath(models + "/Textures");
        QDir().mkpath(package + "/Contents/ImportModels");
        QDir().mkpath(package + "/Contents/ImportTextures");
        FilePathFolders::setModelPath([this] { return models; });
        FilePathFolders::setTexturePath([this] { return models + "/Textures"; });
        FilePathFolders::setImportModelsPath([this](fw::Object*) { return package + "/Contents/ImportModels"; });
        FilePathFolders::setImportTexturesPath([this](fw::Object*) { return package + "/Contents/ImportTextures"; });
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fw::LogCapture quiet;
    static Folders folders;
    quiet.clear();
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    FilePath f(text);
    QString incomplete = f.GetIncompletePath();
    QString complete = f.GetCompletePath(nullptr);
    (void)f.GetLastPathComponent();
    if (!complete.isEmpty()) {
        QString base = QDir::cleanPath(f.GetBasePath_Complete(nullptr));
        QString clean = QDir::cleanPath(complete);
        if (clean != base && !clean.startsWith(base + "/"))
            std::abort();  // escaped its base folder
    }
    if (f.GetBase() != FilePathBaseId::Invalid && FilePath(incomplete) != f)
        std::abort();  // the incomplete form does not read back
    return 0;
}
