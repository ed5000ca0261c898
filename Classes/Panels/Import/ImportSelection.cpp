/*
 * Loads a model file for an import, measures its node tree and gives the resource back when the
 * import ends. Load takes one hold on the resource, then walks the tree to gather a bounding box,
 * a polygon count and whether a root material is needed. Close releases that hold and has to run
 * before destruction, because the destructor just logs a resource that is still held. The model's
 * folder stays allowed for untranslated paths until Close or the destructor withdraws it.
 */
#include "Classes/Panels/Import/ImportSelection.h"

#include "Classes/3D/Resources/MaterialNodeResource.h"
#include "Classes/3D/Resources/MeshNodeResource.h"
#include "Classes/3D/Resources/ModelResource.h"
#include "Classes/3D/Resources/ObjectRootResource.h"
#include "Classes/3D/Resources/UpdateSceneObjectParams.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Materials/MaterialDocument.h"
#include "Platform/Core/Log.h"

#include <QtCore/QFileInfo>

namespace {
// The box, polygons and mesh outside every material of a resource subtree.
void measure(Resource* r, const pilTransform3D<float>& above, bool underMaterial, ImportMeasures& m)
{
    auto* node = dynamic_cast<ObjectNodeResource*>(r);
    // A child that is not an object node ends the walk here, with whatever lies below it.
    if (!node)
        return;
    const pilTransform3D<float> t = above * node->GetTransform();
    if (auto* mesh = dynamic_cast<MeshNodeResource*>(node)) {
        mesh->AddToAABB(m.originalAABB, t);
        // Three vertices count as one polygon: 3000 vertices add 1000, and a remainder is dropped.
        m.polygonCount += int(mesh->GetDescriptor().vertexCount / 3);
        if (!underMaterial)
            m.needsRootMaterial = true;
    }
    // Passed down, not back up: a material node covers its descendants but not its siblings.
    const bool material = underMaterial || dynamic_cast<MaterialNodeResource*>(node);
    for (Resource* c : node->GetChildren())
        measure(c, t, material, m);
}
}  // namespace

std::unique_ptr<ImportSelection> ImportSelection::Load(const QString& path, IMaterialDocument* document)
{
    std::unique_ptr<ImportSelection> s(new ImportSelection);
    s->_path = path;
    // The model's textures lie beside it: its temporary configurations name them by absolute path,
    // which completes only while the model is open here (and is copied by an import).
    s->_textureFolder = QFileInfo(path).absolutePath();
    FilePath::AllowUntranslatedFolder(s->_textureFolder);
    DocumentHandle* doc = document ? document->templateDocument() : nullptr;
    // Read anew: an earlier import of the same file may have its temporary configurations gone.
    s->_resource = ModelResourceCache::Shared().GetModelResource(FilePath::userChosenPath(path), true, nullptr, doc, 1);
    // The selection is returned without a resource, not as null. Close then returns early, so the
    // folder stays allowed until the destructor runs.
    if (!s->_resource) {
        fw::logf("%s - %@ == NULL", "InitSelection", "this->resource");
        return s;
    }
    const UpdateSceneObjectParams params(1, doc, true, nullptr);
    s->_resource->Acquire(&params);
    if (ObjectRootResource* root = s->root())
        measure(root, pilTransform3D<float>::Identity(), false, s->measures);
    else
        fw::logf("%s - %@ == NULL", "InitSelection", "this->rootContainer");
    return s;
}

ImportSelection::~ImportSelection()
{
    if (_resource)
        fw::logf("%s - %@ != NULL ( %@ )", "~ImportSelection", "this->resource", "call Close()");
    forbidTextureFolder();
}

void ImportSelection::forbidTextureFolder()
{
    if (!_textureFolder.isEmpty())
        FilePath::ForbidUntranslatedFolder(_textureFolder);
    // Clearing the path makes a second call do nothing, as when the destructor follows Close.
    _textureFolder.clear();
}

ObjectRootResource* ImportSelection::root() const
{
    if (auto* c = dynamic_cast<ModelResource_Collada*>(_resource))
        return c->GetData();
    if (auto* t = dynamic_cast<ModelResource_3DS*>(_resource))
        return t->GetData();
    return nullptr;
}

void ImportSelection::Close(IMaterialDocument* document)
{
    if (!_resource)
        return;
    // Must come before the release, since the resource may go with its last hold.
    if (auto* c = dynamic_cast<ModelResource_Collada*>(_resource); c && document && document->materialConfig())
        c->TakeTemporaryConfigs(document->materialConfig());
    _resource->Release();
    _resource = nullptr;
    forbidTextureFolder();
}
