/*
 * Supplies the defaults behind the two material seams. Each method logs a name for the call it
 * received and changes nothing else; those with a result answer no texture, no image or gallery
 * closed. The two absent() functions each hand out one shared object without state of its own.
 */
#include "Classes/Materials/MaterialSeams.h"

#include "Platform/Core/Seam.h"

namespace {
struct AbsentMaterialGL final : IMaterialGL {
    unsigned textureFromImage(const fw::Image&, const QString&, bool, bool, bool, int) override
    {
        fw::logMissing("GLTexture::GetTextureFromFile");
        // Callers must compare with kNoTexture, not with 0, to learn that no texture was made.
        return kNoTexture;
    }
    void deleteTexture(unsigned, const QString&) override { fw::logMissing("GLTexture::DeleteTexture"); }
    fw::Ref<fw::Image> materialImage(MConfigMaterial*, IMaterialDocument*, int, fw::Object*, float, float) override
    {
        fw::logMissing("Material::GetImage");
        // MaterialRenderer passes this null on, and its renderMaterialImageInRect then draws
        // nothing.
        return {};
    }
};

struct AbsentMaterialDocumentServices final : IMaterialDocumentServices {
    bool materialGalleryIsOpen(IMaterialDocument*) override
    {
        fw::logMissing("VKPanelFacade::materialGallery");
        // Answering closed steers callers away from the gallery: in the undo support,
        // reloadAndHighlight returns at this answer and configDidChangeByUndo requests no
        // thumbnails.
        return false;
    }
    void reloadMaterialGallery(IMaterialDocument*) override { fw::logMissing("MaterialGallery::reloadGallery"); }
    void selectAndApplyMConfig(IMaterialDocument*, MConfig*, AccessorDoc*) override
    {
        fw::logMissing("MaterialGallery::selectAndApplyMConfig:accessor:");
    }
    void highlightAfterDuplicate(IMaterialDocument*, MConfig*) override
    {
        fw::logMissing("MaterialGallery::highlightAfterDuplicate:");
    }
    void setMaterialGalleryNeedsDisplay(IMaterialDocument*) override
    {
        fw::logMissing("MaterialGallery::setNeedsDisplay:");
    }
    void requestMaterialThumbnails(IMaterialDocument*, MConfig*) override
    {
        fw::logMissing("GalleryQueue::startRequestForTarget:input:requestClass:");
    }
    // The three prepareUndo methods record nothing here, so a change made after one of them gets
    // no undo step from this default.
    void prepareUndoCreateMConfigId(IMaterialDocument*, const QString&, AccessorDoc*) override
    {
        fw::logMissing("UndoFacade::prepareUndoCreateMConfigId:accessor:");
    }
    void prepareUndoDeleteMConfigId(IMaterialDocument*, const QString&, AccessorDoc*) override
    {
        fw::logMissing("UndoFacade::prepareUndoDeleteMConfigId:accessor:");
    }
    void prepareUndoChangeProperty(IMaterialDocument*, MConfig*, const QString&, const QString&, int,
                                   AccessorDoc*) override
    {
        fw::logMissing("UndoFacade::prepareUndoChangeProperty:key:editorTitle:mode:desiredACClass:accessor:");
    }
    void reloadXMLModelledItems(IMaterialDocument*, AccessorDoc*) override { fw::logMissing("SFMarker::AddReloadModels"); }
    void setFloorViewNeedsDisplay(IMaterialDocument*) override { fw::logMissing("FloorView::setNeedsDisplay:"); }
    void reloadLibraryThumbnails(IMaterialDocument*) override { fw::logMissing("LibraryController::gallery"); }
    void invalidateThumbnailsForMConfig(IMaterialDocument*, MConfig*) override
    {
        fw::logMissing("ThumbnailCache::invalidateForMConfig:");
    }
    void requestSceneRedraw(IMaterialDocument*) override { fw::logMissing("SceneNode::RequestRedraw"); }
};
}  // namespace

IMaterialGL& IMaterialGL::absent()
{
    // Built on the first call and kept until the program's statics are destroyed, so callers may
    // hold the returned reference but must not delete it.
    static AbsentMaterialGL gl;
    return gl;
}
FW_SEAM_NAME(IMaterialGL);

IMaterialDocumentServices& IMaterialDocumentServices::absent()
{
    static AbsentMaterialDocumentServices services;
    return services;
}
FW_SEAM_NAME(IMaterialDocumentServices);
