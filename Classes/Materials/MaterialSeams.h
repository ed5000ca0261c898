#pragma once
// What the materials call through fw::Seam, provided at start-up by the layers above them: the GL
// textures and the scene material's offscreen picture (3D resources and GL), and the document's
// other parts (material gallery, undo facade, library, thumbnail caches, plan view, scene).
// Each absent() default does nothing visible, answers the neutral value and logs once.

#include "Classes/3D/Resources/Material.h"

#include "Platform/Core/Object.h"
#include "Platform/Core/Seam.h"
#include "Platform/Graphics/Image.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <vector>

class IMaterialDocument;
class MConfig;
class MConfigMaterial;
class AccessorDoc;

// kNoTexture (1281), the GL value that is never a texture name, is the 3D resources' own.

// GLTexture / GLDispatch of the GL plumbing.
struct IMaterialGL {
    virtual ~IMaterialGL() = default;
    // GLTexture::GetTextureFromFile: a texture of the image made on the main thread (the caller
    // waits); the id the dispatcher answers, kNoTexture when it made none.
    virtual unsigned textureFromImage(const fw::Image& image, const QString& name, bool clampToEdge, bool grayScale,
                                      bool filtering, int logFlag) = 0;
    // GLTexture::DeleteTexture: handed to the main thread, not waited for.
    virtual void deleteTexture(unsigned textureID, const QString& label) = 0;
    // Material::GetImage: the shape in the display mode wearing the material, rendered into the
    // render target and read back; null when nothing was rendered.
    virtual fw::Ref<fw::Image> materialImage(MConfigMaterial* material, IMaterialDocument* document, int displayMode,
                                             fw::Object* imageFBOContainer, float angleX, float angleY) = 0;
    static IMaterialGL& absent();
};

// A library model as the dependency lists see it: its incomplete path and the configuration ids of
// its material nodes (LibData::incompletePath, the values of LibData::mconfigIDMapping).
struct LibModelMaterials {
    QString incompletePath;
    QStringList configIDs;
};

// The document's other parts, all waiting for the document class.
struct IMaterialDocumentServices {
    virtual ~IMaterialDocumentServices() = default;

    // VKPanelFacade::materialGallery and what the table and the updater ask of it.
    virtual bool materialGalleryIsOpen(IMaterialDocument* document) = 0;
    virtual void reloadMaterialGallery(IMaterialDocument* document) = 0;
    virtual void selectAndApplyMConfig(IMaterialDocument* document, MConfig* config, AccessorDoc* accessor) = 0;
    virtual void highlightAfterDuplicate(IMaterialDocument* document, MConfig* config) = 0;
    virtual void setMaterialGalleryNeedsDisplay(IMaterialDocument* document) = 0;
    // A thumbnail request (GalleryQueueRequest_Mat) for every gallery item showing the configuration.
    virtual void requestMaterialThumbnails(IMaterialDocument* document, MConfig* config) = 0;

    // UndoFacade.
    virtual void prepareUndoCreateMConfigId(IMaterialDocument* document, const QString& configID,
                                            AccessorDoc* accessor) = 0;
    virtual void prepareUndoDeleteMConfigId(IMaterialDocument* document, const QString& configID,
                                            AccessorDoc* accessor) = 0;
    // prepareUndoChangeProperty:key:editorTitle:mode:desiredACClass:accessor: for one configuration.
    virtual void prepareUndoChangeProperty(IMaterialDocument* document, MConfig* config, const QString& key,
                                           const QString& editorTitle, int mode, AccessorDoc* accessor) = 0;

    // The refresh after changed configurations: every XML-modelled item reloads its 3D model when
    // the accessor ends (SFMarker::AddReloadModels), the plan redraws, the library's thumbnails reload,
    // the thumbnail caches forget the configuration, the scene redraws.
    virtual void reloadXMLModelledItems(IMaterialDocument* document, AccessorDoc* accessor) = 0;
    virtual void setFloorViewNeedsDisplay(IMaterialDocument* document) = 0;
    virtual void reloadLibraryThumbnails(IMaterialDocument* document) = 0;
    virtual void invalidateThumbnailsForMConfig(IMaterialDocument* document, MConfig* config) = 0;
    virtual void requestSceneRedraw(IMaterialDocument* document) = 0;

    static IMaterialDocumentServices& absent();
};
