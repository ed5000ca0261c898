/*
 * Puts a 3DS reader in front of whichever provider already sits on the model readers' seam. The
 * installed object answers Import3DS itself, with a fresh importer per call, and hands the other
 * calls to the provider it replaced, or to the absent one when there was none. Providers installed
 * before the connect call are therefore still reached through it.
 */
#include "Classes/3D/Importers/3DS/Connect3DS.h"

#include "Classes/3D/Importers/3DS/nxModelImporter_3DS.h"
#include "Classes/3D/Resources/ObjectRootResource.h"
#include "Classes/3D/Resources/ResourceSeams.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"

namespace {
class ThreeDSModelReaders : public IModelReaders {
public:
    // The provider before this one, asked for every other kind of file.
    IModelReaders* previous = nullptr;

    IModelReaders& others() { return previous ? *previous : IModelReaders::absent(); }

    ObjectRootResource* ReadCollada(const QString& path, const UpdateSceneObjectParams* params,
                                    std::map<QString, MConfig*>& temporaryConfigs, bool& noDocument) override
    {
        return others().ReadCollada(path, params, temporaryConfigs, noDocument);
    }
    ObjectRootResource* Import3DS(const QString& path, DocumentHandle* document, uint32_t* options) override
    {
        nxModelImporter_3DS importer;
        auto* root = static_cast<ObjectRootResource*>(importer.ImportFile(path, 0, document, options ? *options : 0));
        if (!root && !importer.GetError().isEmpty())
            fw::logf("%s - %@ : %@", "Import3DS", importer.GetError(), path);
        return root;
    }
    TemplateObjectRootNode* ReadDVT(const QString& path) override { return others().ReadDVT(path); }
    void DeleteTemplateRoot(TemplateObjectRootNode* root) override { others().DeleteTemplateRoot(root); }
    ObjectNode* TemplateRootSceneObject(TemplateObjectRootNode* root, const UpdateSceneObjectParams* params) override
    {
        return others().TemplateRootSceneObject(root, params);
    }
};
}  // namespace

void connect3DSServices()
{
    // Static because the seam goes on using the installed pointer after this function returns.
    static ThreeDSModelReaders readers;
    // A second call must change nothing: with readers stored as its own previous, others() would
    // return readers again and ReadCollada would call itself without end.
    if (fw::Seam<IModelReaders>::connected() && &fw::Seam<IModelReaders>::get() == &readers)
        return;
    readers.previous = fw::Seam<IModelReaders>::connected() ? &fw::Seam<IModelReaders>::get() : nullptr;
    fw::Seam<IModelReaders>::install(&readers);
}
