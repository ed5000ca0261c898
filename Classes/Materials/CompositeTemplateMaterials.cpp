/*
 * Makes a throwaway model instance from a composite cell's template path, reads its material
 * mapping and returns that as a dictionary. The instance lives only inside one call. The single
 * provider object keeps no state between calls.
 */
#include "Classes/Materials/CompositeTemplateMaterials.h"

#include "Classes/Materials/LibData.h"

#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Classes/3D/Templates/ModelManager.h"
#include "Classes/Model/FurnitureSeams.h"

namespace {
struct LibraryCompositeTemplateMaterials final : ICompositeTemplateMaterials {
    fw::Ref<fw::Dictionary> mconfigIDMappingForIncompletePath(const QString& incompletePath, DocumentHandle* document) override
    {
        auto mapping = fw::make<fw::Dictionary>();
        // An instance as a cell's model is made: no arguments, a composite cell's root node.
        ODPInstanceRequest request;
        request.rootNodeType = 16;
        request.document = document;
        request.cacheType = 0;
        // An empty path, like one that yields no instance, ends in an empty dictionary rather than
        // null.
        ObjectNode* instance = incompletePath.isEmpty() ? nullptr : ODPUtils::objFromIncompletePath(incompletePath, request);
        if (!instance)
            return mapping;
        {
            ObjectNodeReadContext read(instance->GetSceneNode());
            const MConfigIDMapping found = LibData::mconfigIDMappingForObjectNode(instance);
            for (auto it = found.begin(); it != found.end(); ++it)
                mapping->setObject(fw::Value(it.value()), it.key());
            // Cleared while the instance still exists, since the context was opened on the scene
            // node of the instance deleted next.
            read.Clear();
        }
        instance->Delete();
        return mapping;
    }
};
}  // namespace

ICompositeTemplateMaterials& libraryCompositeTemplateMaterials()
{
    static LibraryCompositeTemplateMaterials materials;
    return materials;
}
