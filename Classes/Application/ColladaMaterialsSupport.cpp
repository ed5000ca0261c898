#include "Classes/Application/ColladaMaterialsSupport.h"

#include "Classes/3D/Importers/Collada/ColladaMaterials.h"
#include "Classes/Materials/MaterialConfig.h"

namespace {
class DocumentColladaMaterialConfigs : public IColladaMaterialConfigs {
public:
    MConfig* AddTemporaryConfig(MaterialConfig* table, const QString& texturePath, const QString& modelPath,
                                const QString& materialName, const RGBA& diffuse, const RGBA& ambient,
                                const RGBA& specular, float shininess, float opacity) override
    {
        if (!table)
            return nullptr;
        auto rgba = [](const RGBA& c) { return MaterialConfig::RGBA{c[0], c[1], c[2], c[3]}; };
        return table->addColladaTemporaryConfigWithRelativeTexturePath(texturePath, modelPath, materialName, rgba(diffuse),
                                                                        rgba(ambient), rgba(specular), shininess, opacity,
                                                                        0.0f, 1);
    }
    MConfig* ConfigForMaterialName(MaterialConfig* table, const QString& name) override
    {
        return table ? table->configForMaterialName(name) : nullptr;
    }
};
}  // namespace

IColladaMaterialConfigs& applicationColladaMaterialConfigs()
{
    static DocumentColladaMaterialConfigs configs;
    return configs;
}
