/*
 * Puts a reader for Collada files at the head of the model readers' seam and keeps the reader
 * connected before it as a fallback. ReadCollada is answered here through ModelImporter_Collada,
 * while the other calls go through others() to that earlier reader. connectColladaServices links
 * the two before it installs the new one.
 */
#include "Classes/3D/Importers/Collada/ConnectCollada.h"

#include "Classes/3D/Importers/Collada/ModelImporter_Collada.h"
#include "Classes/3D/Resources/ObjectRootResource.h"
#include "Classes/3D/Resources/ResourceSeams.h"
#include "Platform/Archive/XMLDocument.h"
#include "Platform/Core/Seam.h"

namespace {
// Reads Collada files; every other kind of model goes to the readers installed before it.
class ColladaModelReaders : public IModelReaders {
public:
    void Follow(IModelReaders* readers) { next = readers == this ? nullptr : readers; }
    ObjectRootResource* ReadCollada(const QString& completePath, const UpdateSceneObjectParams* params,
                                    std::map<QString, MConfig*>& temporaryConfigs, bool& noDocument) override
    {
        fw::Ref<fw::XMLDocument> document = ModelImporter_Collada::ReadDocument(completePath);
        noDocument = !document;
        return ModelImporter_Collada::Read(document.get(), completePath, params, temporaryConfigs);
    }
    ObjectRootResource* Import3DS(const QString& completePath, DocumentHandle* document, uint32_t* options) override
    {
        return others().Import3DS(completePath, document, options);
    }
    TemplateObjectRootNode* ReadDVT(const QString& completePath) override { return others().ReadDVT(completePath); }
    void DeleteTemplateRoot(TemplateObjectRootNode* root) override { others().DeleteTemplateRoot(root); }
    ObjectNode* TemplateRootSceneObject(TemplateObjectRootNode* root, const UpdateSceneObjectParams* params) override
    {
        return others().TemplateRootSceneObject(root, params);
    }

private:
    IModelReaders& others() { return next ? *next : IModelReaders::absent(); }
    IModelReaders* next = nullptr;
};
}  // namespace

void connectColladaServices()
{
    // Static because the seam is handed its address and goes on using it after this function
    // returns.
    static ColladaModelReaders readers;
    IModelReaders* before = fw::Seam<IModelReaders>::connected() ? &fw::Seam<IModelReaders>::get() : nullptr;
    // On a second call the seam already holds this reader. Going on would have it follow itself,
    // which Follow turns into null, and the earlier readers would be lost.
    if (before == &readers)
        return;
    readers.Follow(before);
    fw::Seam<IModelReaders>::install(&readers);
}
