#pragma once
// What a model's user hands through the build of its scene nodes: the document, its material
// table, how material nodes look their configuration up, whether the Collada reader makes
// temporary configurations, and the template's material mappings.

#include <QtCore/qcontainerfwd.h>

#include <cstdint>

class DocumentHandle;
class MaterialConfig;
class LibDataMaterialMappings;

struct UpdateSceneObjectParams {
    UpdateSceneObjectParams(int32_t mode, DocumentHandle* document, bool createTemporaryConfigs,
                            LibDataMaterialMappings* materialMappings, int32_t reserved = 0);

    DocumentHandle* document;
    MaterialConfig* materialConfig;  // taken from the document when the record is made
    int32_t mode;                    // 0: by the mapping's configuration id, 1: by its reference
    bool createTemporaryConfigs;
    LibDataMaterialMappings* materialMappings;
    int32_t reserved;
    // An imported model's material name -> the ref of the configuration its import made (the
    // template's "mapmaterial" entries): names repeat across models, refs do not.
    const QHash<QString, int>* importedMaterialRefs = nullptr;
};
