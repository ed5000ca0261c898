#pragma once
// The material table as the 3D side reaches it: configurations, their scene materials, the
// document's table and texture cache. Documents reach the 3D side as opaque handles; the table is
// handed how to get a handle's material side (materialDocumentOf in the program, a fake in tests).

#include "Classes/3D/Resources/ResourceSeams.h"

#include <functional>

class IMaterialDocument;

class DocumentMaterialTable final : public IMaterialTable {
public:
    using DocumentOf = std::function<IMaterialDocument*(DocumentHandle*)>;
    explicit DocumentMaterialTable(DocumentOf documentOf);

    void Retain(MConfig* config) override;
    void Release(MConfig* config) override;
    QString ConfigID(MConfig* config) override;
    QString Ref(MConfig* config) override;
    QString DisplayName(MConfig* config) override;
    void RetainIn3DUse(MConfig* config) override;
    void ReleaseIn3DUse(MConfig* config) override;
    SmartPointer<Material> MaterialOf(MConfig* config) override;
    MaterialConfig* MaterialConfigOf(DocumentHandle* document) override;
    MConfig* ConfigForID(MaterialConfig* table, const QString& id) override;
    MConfig* ConfigForRef(MaterialConfig* table, const QString& ref) override;
    void FlushColladaTemporaryConfigs(MaterialConfig* table, const std::map<QString, MConfig*>& configs) override;
    bool HasMaterialCache(DocumentHandle* document) override;
    unsigned int TextureIdForIncompletePath(DocumentHandle* document, const QString& path, bool grayscale) override;
    QString MConfigIDMapping(LibDataMaterialMappings* mappings, const QString& name) override;
    bool MappingsContain(LibDataMaterialMappings* mappings, const QString& name) override;
    QString TranslateName(LibDataMaterialMappings* mappings, const QString& name) override;
    int RefForTranslatedName(LibDataMaterialMappings* mappings, const QString& translated) override;
    bool HasMConfigIDMappings(LibDataMaterialMappings* mappings) override;
    void RetainTable(MaterialConfig* table) override;
    void ReleaseTable(MaterialConfig* table) override;

private:
    DocumentOf documentOf_;
};
