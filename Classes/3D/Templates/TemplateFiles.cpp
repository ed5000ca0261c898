/*
 * Adapts ModelManager's reader to the ITemplateFiles interface.
 */
#include "Classes/3D/Templates/TemplateFiles.h"

#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/3D/Templates/ModelManager.h"

namespace {

class TemplateFiles : public ITemplateFiles {
public:
    TemplateObjectRootNode* ReadDVT(const QString& completePath) override
    {
        // Ownership passes to the caller, who gives the root back through DeleteTemplateRoot; a
        // failed read gives null.
        return ModelManager::ReadTemplateFile(completePath).release();
    }
    void DeleteTemplateRoot(TemplateObjectRootNode* root) override { delete root; }
    ObjectNode* TemplateRootSceneObject(TemplateObjectRootNode* root, const UpdateSceneObjectParams*) override
    {
        return root ? root->UpdateSceneObject() : nullptr;
    }
};

}  // namespace

ITemplateFiles& templateFiles()
{
    // Built on the first call and shared by later ones.
    static TemplateFiles files;
    return files;
}
