#include "Classes/Application/AssemblyMaterialsSupport.h"

#include "Classes/3D/Containers/AssemblyContainer.h"
#include "Classes/Base/ObjectExt.h"
#include "Classes/Materials/MConfig.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Platform/Core/RunLoop.h"

namespace {
class DocumentAssemblyMaterials final : public IAssemblyMaterials {
public:
    MConfig* addFlatColouredCopy(MaterialConfig* table, MConfig* source, float r, float g, float b,
                                 AccessorDoc* accessor) override
    {
        if (!table || !source)
            return nullptr;
        auto copy = fw::make<TempMConfig>();
        // A fresh id, the same name: a temporary the table lists nowhere and never writes.
        copy->initWithMConfig(source, false, false, false, accessor);
        MConfig* added = table->addConfig(copy);
        if (!added)
            return nullptr;
        ObjectExt::bcPutFloat(added, 1.0f, QStringLiteral("properties.hasColor"));
        ObjectExt::bcPutData(added, MConfig::archivedColor(r, g, b), QStringLiteral("properties.color"));
        return added;
    }

    void removeConfigs(MaterialConfig* table, const std::vector<MConfig*>& configs) override
    {
        if (!table || configs.empty())
            return;
        MConfigList list;
        for (MConfig* c : configs)
            list.push_back(fw::Ref<MConfig>(c));
        // The table is the main thread's: a preview's copy deleted on a scene thread gives its
        // substitutes back there, both held until then (done at once, it raced the main thread's
        // lookups in the same table).
        if (fw::RunLoop::isMainThread()) {
            table->removeConfigs(list);
            return;
        }
        fw::RunLoop::main().performOnMainThread(
            [held = fw::Ref<MaterialConfig>(table), list = std::move(list)] { held->removeConfigs(list); });
    }
};
}  // namespace

IAssemblyMaterials& applicationAssemblyMaterials()
{
    static DocumentAssemblyMaterials materials;
    return materials;
}
