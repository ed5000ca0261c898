// Collada documents of any content: they read into a resource tree or fail with a pilException,
// never crash, hang or read outside their arrays; what reads is walked to its last vertex. The
// model lies in a folder of a few files, and its materials are made as an import makes them, so
// that its texture names are resolved there (URLs, escapes, names matched in any case).
#include "Classes/3D/Importers/Collada/ColladaMaterials.h"
#include "Classes/3D/Importers/Collada/ModelImporter_Collada.h"
#include "Classes/3D/Resources/UpdateSceneObjectParams.h"
#include "Classes/3D/Resources/BufferObject.h"
#include "Classes/3D/Resources/MeshNodeResource.h"
#include "Classes/3D/Resources/ObjectRootResource.h"
#include "Classes/Base/pilException.h"
#include "Platform/Archive/XMLDocument.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"

#include "fuzz/ModelFolder.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {
// Touches every position of every mesh, so that a buffer sized wrong shows.
double walk(const Resource* r)
{
    const auto* node = dynamic_cast<const ObjectNodeResource*>(r);
    if (!node)
        return 0;
    double sum = 0;
    if (const auto* mesh = dynamic_cast<const MeshNodeResource*>(node)) {
        BufferObject* buffer = mesh->GetRenderBuffer();
        if (void* data = buffer ? buffer->LockRead() : nullptr) {
            const auto* p = static_cast<const float*>(buffer->GetArrayPointer(mesh->GetDescriptor().verticesIndex, data));
            for (uint32_t i = 0; i < 3 * mesh->GetDescriptor().vertexCount; ++i)
                sum += std::isfinite(p[i]) ? p[i] : 0;
            buffer->UnlockRead();
        }
    }
    for (const Resource* child : node->GetChildren())
        sum += walk(child);
    return sum;
}

// Takes each material's resolved texture path (and makes no configuration).
class ResolvingConfigs : public IColladaMaterialConfigs {
public:
    MConfig* AddTemporaryConfig(MaterialConfig*, const QString& texture, const QString&, const QString&, const RGBA&,
                                const RGBA&, const RGBA&, float, float) override
    {
        resolved += texture.size();
        return nullptr;
    }
    MConfig* ConfigForMaterialName(MaterialConfig*, const QString&) override { return nullptr; }
    qsizetype resolved = 0;
};

const QString& modelPath()
{
    static const QString path =
        fuzzModelInFolder("model.dae", {"duckCM.tga", "Wood.PNG", "Maps/stone.jpg", "Maps/Deep/a b.png"});
    return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fw::LogCapture quiet;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    fw::Ref<fw::XMLDocument> document = fw::XMLDocument::documentWithData(input);
    std::map<QString, MConfig*> configs;
    ResolvingConfigs resolving;
    fw::Seam<IColladaMaterialConfigs>::Scope scope{&resolving};
    const UpdateSceneObjectParams params(1, nullptr, true, nullptr);
    try {
        ObjectRootResource* root = ModelImporter_Collada::Read(document.get(), modelPath(), &params, configs);
        if (!document && root)
            std::abort();
        volatile double sum = walk(root);
        (void)sum;
        delete root;
    } catch (const pilException&) {
    }
    return 0;
}
