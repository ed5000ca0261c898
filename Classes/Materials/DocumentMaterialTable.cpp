/*
 * Forwards calls made with opaque handles and raw pointers to the configurations, tables, caches
 * and name mappings behind them. Calls that start from a document first go through documentOf_,
 * the only state held here, to reach its material side. Null arguments are accepted throughout and
 * end in a neutral answer such as null, an empty string, false or kNoTexture. Results come back as
 * raw pointers in several places, so a caller that keeps one has to pair the retain and release
 * calls itself.
 */
#include "Classes/Materials/DocumentMaterialTable.h"

#include "Classes/3D/Resources/Material.h"
#include "Classes/Materials/LibDataMaterialMappings.h"
#include "Classes/Materials/MConfig.h"
#include "Classes/Materials/MaterialCache.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Materials/MaterialDocument.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"

DocumentMaterialTable::DocumentMaterialTable(DocumentOf documentOf) : documentOf_(std::move(documentOf)) {}

void DocumentMaterialTable::Retain(MConfig* config)
{
    if (config)
        config->retain();
}

void DocumentMaterialTable::Release(MConfig* config)
{
    if (config)
        config->release();
}

QString DocumentMaterialTable::ConfigID(MConfig* config) { return config ? config->configID() : QString(); }

QString DocumentMaterialTable::Ref(MConfig* config)
{
    // Configurations the user made have no ref; asking one for it would log.
    return config && config->hasRef() ? config->ref() : QString();
}

QString DocumentMaterialTable::DisplayName(MConfig* config) { return config ? config->displayName() : QString(); }

void DocumentMaterialTable::RetainIn3DUse(MConfig* config)
{
    if (config)
        config->retainIn3DUse();
}

void DocumentMaterialTable::ReleaseIn3DUse(MConfig* config)
{
    if (config)
        config->releaseIn3DUse();
}

SmartPointer<Material> DocumentMaterialTable::MaterialOf(MConfig* config)
{
    return config ? config->sceneMaterial() : SmartPointer<Material>();
}

MaterialConfig* DocumentMaterialTable::MaterialConfigOf(DocumentHandle* document)
{
    // The function object is tested before the call because calling an empty std::function throws.
    // A document without a material side takes the same path as a null one.
    IMaterialDocument* materials = documentOf_ ? documentOf_(document) : nullptr;
    return materials ? materials->materialConfig() : nullptr;
}

MConfig* DocumentMaterialTable::ConfigForID(MaterialConfig* table, const QString& id)
{
    return table ? table->configForID(id) : nullptr;
}

MConfig* DocumentMaterialTable::ConfigForRef(MaterialConfig* table, const QString& ref)
{
    return table ? table->configForRef(ref) : nullptr;
}

// The names are dropped and only the configurations go on, so one stored under two names is listed
// twice. Null entries are left out. The list holds a reference to each configuration, which keeps
// them alive until the table has finished with them.
void DocumentMaterialTable::FlushColladaTemporaryConfigs(MaterialConfig* table,
                                                         const std::map<QString, MConfig*>& configs)
{
    if (!table)
        return;
    MConfigList temporaries;
    temporaries.reserve(configs.size());
    for (const auto& [name, config] : configs)
        if (config)
            temporaries.push_back(fw::Ref<MConfig>(config));
    table->flushColladaTemporaryConfigs(temporaries);
}

bool DocumentMaterialTable::HasMaterialCache(DocumentHandle* document)
{
    IMaterialDocument* materials = documentOf_ ? documentOf_(document) : nullptr;
    return materials && materials->materialCache();
}

unsigned int DocumentMaterialTable::TextureIdForIncompletePath(DocumentHandle* document, const QString& path,
                                                               bool grayscale)
{
    IMaterialDocument* materials = documentOf_ ? documentOf_(document) : nullptr;
    MaterialCache* cache = materials ? materials->materialCache() : nullptr;
    // kNoTexture here means that there is no document or no cache to ask; whatever the cache
    // itself answers is passed on unchanged.
    return cache ? cache->textureIdForIncompletePath(path, grayscale) : kNoTexture;
}

QString DocumentMaterialTable::MConfigIDMapping(LibDataMaterialMappings* mappings, const QString& name)
{
    const LibDataMaterialMappings::IDMapping* ids = mappings ? mappings->GetMConfigIDMapping_() : nullptr;
    // No mappings object and a mappings object without an ID mapping look alike to the caller:
    // both give a null string.
    return ids ? ids->value(name) : QString();
}

bool DocumentMaterialTable::MappingsContain(LibDataMaterialMappings* mappings, const QString& name)
{
    return mappings && mappings->Contains(name);
}

QString DocumentMaterialTable::TranslateName(LibDataMaterialMappings* mappings, const QString& name)
{
    return mappings ? mappings->Translate(name) : QString();
}

int DocumentMaterialTable::RefForTranslatedName(LibDataMaterialMappings* mappings, const QString& translated)
{
    // Without mappings the answer is 0, not a negative number.
    return mappings ? mappings->GetRefForTranslatedMNN(translated) : 0;
}

bool DocumentMaterialTable::HasMConfigIDMappings(LibDataMaterialMappings* mappings)
{
    return mappings && mappings->HasMConfigIDMapping();
}

void DocumentMaterialTable::RetainTable(MaterialConfig* table)
{
    if (table)
        table->retain();
}

// Can be called from any thread. Off the main thread the release is handed over, and the raw
// pointer in the block stays valid because the reference being given up still counts until the
// block runs. The caller must treat its reference as gone on return in both cases.
void DocumentMaterialTable::ReleaseTable(MaterialConfig* table)
{
    if (!table)
        return;
    // The table belongs to its document, main-thread only: its end must not run on a scene thread.
    if (fw::RunLoop::isMainThread())
        table->release();
    else
        fw::RunLoop::main().performOnMainThread([table] { table->release(); }, false);
}
