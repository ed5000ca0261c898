// 3DS files of any content: they read or fail with an error, never read outside the data or the
// file's own arrays, and what reads is built into resources and let go of again.
#include "Classes/3D/Importers/3DS/nxModelImporter_3DS.h"
#include "Classes/3D/Resources/ObjectRootResource.h"
#include "Platform/Core/Log.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fw::LogCapture quiet;
    nxModelImporter_3DS importer;
    // The texture-coordinate mode from the length, so every mode meets every shape of file.
    ObjectRootResource* root = importer.ImportData(data, size, int(size % 4));
    if (root) {
        root->Acquire();
        root->Release();
    } else if (importer.GetError().isEmpty()) {
        std::abort();  // a failure must say why
    }
    return 0;
}
