/*
 * Fills the record from its arguments and looks the material table up once, through the
 * IMaterialTable seam; a null document leaves materialConfig null.
 */
#include "Classes/3D/Resources/UpdateSceneObjectParams.h"

#include "Classes/3D/Resources/ResourceSeams.h"

UpdateSceneObjectParams::UpdateSceneObjectParams(int32_t m, DocumentHandle* d, bool temporary,
                                                 LibDataMaterialMappings* mappings, int32_t r)
    : document(d), materialConfig(d ? fw::Seam<IMaterialTable>::get().MaterialConfigOf(d) : nullptr), mode(m),
      createTemporaryConfigs(temporary), materialMappings(mappings), reserved(r)
{
}
