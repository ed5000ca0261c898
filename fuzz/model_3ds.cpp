// 3DS files of any content: they read or fail with an error, never read outside the data or the
// file's own arrays, and what reads is built into resources and let go of again. The model lies in
// a folder of a few files, so that its texture names are looked up there (in any case).
#include "Classes/3D/Importers/3DS/nxModelImporter_3DS.h"
#include "Classes/3D/Resources/ObjectRootResource.h"
#include "Platform/Core/Log.h"

#include "fuzz/ModelFolder.h"

#include <cstdint>
#include <cstdlib>

namespace {
const QString& modelPath()
{
    static const QString path = fuzzModelInFolder("model.3ds", {"test.png", "IMAGE1.jpg", "cwall02.JPG", "..x"});
    return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fw::LogCapture quiet;
    {
        QFile model(modelPath());
        if (!model.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        model.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    // The texture-coordinate mode from the length, so every mode meets every shape of file.
    QString error;
    ObjectRootResource* root = nxModelImporter_3DS::ImportPath(modelPath(), int(size % 4), &error);
    if (root) {
        root->Acquire();
        root->Release();
    } else if (error.isEmpty()) {
        std::abort();  // a failure must say why
    }
    return 0;
}
