/*
 * Answers what the materials, the gallery and its windows ask of a document, by finding the
 * concrete document, its open gallery, library or scene and passing the request on. Each request
 * is quiet when its target is absent: a closed gallery or a missing document means nothing
 * happens. Undo and reload requests also need the caller's accessor. The functions at the end each
 * hand out one static object, made at its first call and kept for the life of the program.
 */
#include "Classes/Application/MaterialGallerySupport.h"

#include "Classes/Application/GUIPrefs.h"
#include "Classes/Application/MainWindowController.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/GUIUtilities/MatPanelFrameStorage.h"
#include "Classes/Inspector/VKMaterialGalleryWindow.h"
#include "Classes/Materials/FurnitureItem.h"
#include "Classes/Materials/LibraryController.h"
#include "Classes/Materials/LibraryThumbnailCache.h"
#include "Classes/Materials/MaterialEditorSeams.h"
#include "Classes/Materials/MaterialSeams.h"
#include "Classes/Materials/Gallery/MaterialGalleryController.h"
#include "Classes/Model/GraphicsView.h"
#include "Classes/Model/XMLSelectable.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/PropertiesDesc.h"
#include "Classes/Transactions/SFMarker.h"
#include "Classes/Transactions/UndoFacade.h"
#include "Classes/3D/Containers/BuildingScene.h"
#include "Classes/3D/Scene/SceneNode.h"

#include "Platform/Core/Array.h"

namespace {
// The way from the material interface to the concrete document runs over its model document and
// that one's handle; a null along the way is passed on, so callers test the result.
MyDocument* myDocumentOf(IMaterialDocument* document)
{
    IModelDocument* plan = document ? document->modelDocument() : nullptr;
    return MyDocument::of(plan ? plan->myDocument() : nullptr);
}

VKPanelFacade* openFacade(IMaterialDocument* document)
{
    VKPanelFacade* f = VKPanelFacade::existingForDocument(document);
    // A facade can exist while its panel is closed; such a one counts as none, so gallery requests
    // do no work for a hidden panel.
    return f && f->isOpen() ? f : nullptr;
}

MaterialGallery* openGallery(IMaterialDocument* document)
{
    VKPanelFacade* f = openFacade(document);
    return f ? f->materialGallery() : nullptr;
}

// Requests about the gallery go through openGallery or openFacade, and those about undo, plan and
// scene through myDocumentOf. No state is kept here, so one object serves all documents.
struct DocumentMaterialServices final : IMaterialDocumentServices {
    bool materialGalleryIsOpen(IMaterialDocument* document) override { return openGallery(document) != nullptr; }
    void reloadMaterialGallery(IMaterialDocument* document) override
    {
        if (VKPanelFacade* f = openFacade(document))
            f->materialGalleryController()->reloadCurrentGallery();
    }
    void selectAndApplyMConfig(IMaterialDocument* document, MConfig* config, AccessorDoc* accessor) override
    {
        // Needs both an open gallery and an accessor, since the gallery takes the accessor by
        // reference.
        if (MaterialGallery* g = openGallery(document); g && accessor)
            g->selectAndApplyMConfig(config, *accessor);
    }
    void highlightAfterDuplicate(IMaterialDocument* document, MConfig* config) override
    {
        if (MaterialGallery* g = openGallery(document))
            g->highlightAfterDuplicate(config);
    }
    void setMaterialGalleryNeedsDisplay(IMaterialDocument* document) override
    {
        // Marks the single items for redrawing; their thumbnails are not made again, unlike in
        // requestMaterialThumbnails.
        if (MaterialGallery* g = openGallery(document))
            for (MaterialItem* item : g->materialItems())
                item->setNeedsDisplay(true);
    }
    void requestMaterialThumbnails(IMaterialDocument* document, MConfig* config) override
    {
        if (MaterialGallery* g = openGallery(document))
            for (MaterialItem* item : g->materialItems())
                if (item->config() == config)
                    item->reloadThumbnail();
    }
    void prepareUndoCreateMConfigId(IMaterialDocument* document, const QString& configID, AccessorDoc* accessor) override
    {
        MyDocument* d = myDocumentOf(document);
        // Without a document, undo object or accessor no undo step is prepared, and the caller is
        // not told.
        if (d && d->undoFacadeObject() && accessor)
            d->undoFacadeObject()->prepareUndoCreateMConfigId(configID, *accessor);
    }
    void prepareUndoDeleteMConfigId(IMaterialDocument* document, const QString& configID, AccessorDoc* accessor) override
    {
        MyDocument* d = myDocumentOf(document);
        if (d && d->undoFacadeObject() && accessor)
            d->undoFacadeObject()->prepareUndoDeleteMConfigId(configID, *accessor);
    }
    void prepareUndoChangeProperty(IMaterialDocument* document, MConfig* config, const QString& key,
                                   const QString& editorTitle, int mode, AccessorDoc* accessor) override
    {
        MyDocument* d = myDocumentOf(document);
        if (!d || !d->undoFacadeObject() || !accessor || !config)
            return;
        // Undo takes a list of property descriptions, so this single change is wrapped as an array
        // of one: the configuration, the key and the document.
        auto desc = fw::make<MConfigPropertiesDesc>();
        desc->initWithMConfig(config, key, d);
        auto descs = fw::make<fw::Array>();
        descs->addObject(fw::Value(desc.get()));
        d->undoFacadeObject()->prepareUndoChangeProperties(descs, false, editorTitle, mode, 0, accessor->services.get());
    }
    // The document argument is not used: the items and the marker both come from the accessor, so
    // the reload belongs to the caller's transaction.
    void reloadXMLModelledItems(IMaterialDocument*, AccessorDoc* accessor) override
    {
        SFMarker* marker = accessor ? accessor->GetSFMarker() : nullptr;
        if (!marker)
            return;
        // Held here: the loop would outlive a temporary set.
        const auto items = accessor->ItemsInBuildingIncludingCameraRep();
        for (const fw::Value& v : items->values())
            if (auto* item = dynamic_cast<XMLSelectable*>(v.toObject()))
                marker->AddReloadModel(item, false);
    }
    // Redraws the plan itself, so it does not depend on an open gallery.
    void setFloorViewNeedsDisplay(IMaterialDocument* document) override
    {
        if (MyDocument* d = myDocumentOf(document))
            if (GraphicsView* view = d->floorView())
                view->setNeedsDisplay(true);
    }
    void reloadLibraryThumbnails(IMaterialDocument* document) override
    {
        LibraryController* library = LibraryController::forDocument(document);
        // The library may exist without a gallery, and its gallery may hold cells that are not
        // furniture; both cases are passed over.
        if (library && library->gallery())
            for (const auto& item : library->gallery()->items())
                if (auto* cell = dynamic_cast<FurnitureItem*>(item.get()))
                    cell->reloadThumbnail();
    }
    void invalidateThumbnailsForMConfig(IMaterialDocument* document, MConfig* config) override
    {
        // Drops cached pictures only. Items already on show get new ones through
        // requestMaterialThumbnails.
        if (MaterialsThumbnailCache* cache = document ? document->materialsThumbnailCache() : nullptr)
            cache->invalidateForMConfig(config);
    }
    void requestSceneRedraw(IMaterialDocument* document) override
    {
        MyDocument* d = myDocumentOf(document);
        // The scene and its node can each be absent, for instance in a document without a 3D view;
        // there is then nothing to redraw.
        if (BuildingScene* scene = d ? d->buildingScene() : nullptr)
            if (SceneNode* node = scene->sceneNode())
                node->RequestRedraw();
    }
};

struct DocumentGalleryQuestions final : IMaterialGalleryDocument {
    bool mainWindowIsBlockedBySheet(IMaterialDocument* document) override
    {
        MyDocument* d = myDocumentOf(document);
        // A document that cannot be found counts as not blocked.
        return d && d->mainWindowIsBlockedBySheet();
    }
    fw::Window* mainWindow(IMaterialDocument* document) override
    {
        MyDocument* d = myDocumentOf(document);
        return d && d->mainWindowController() ? d->mainWindowController()->window() : nullptr;
    }
    void setMatSelectedCategory(IMaterialDocument* document, const QString& category) override
    {
        // The category is stored in the document's own preferences, so each document remembers its
        // own choice.
        if (MyDocument* d = myDocumentOf(document))
            if (GUIPrefs* prefs = d->guiPrefs())
                prefs->setMatSelectedCategory(category);
    }
};

struct GalleryWindowSource final : IMaterialGalleryWindowSource {
    fw::Window* materialGalleryWindow(DocumentHandle* document) override
    {
        // Unlike openFacade this does not ask whether the panel is open, so the window of a closed
        // panel can be returned too.
        VKPanelFacade* f = VKPanelFacade::existingForDocument(MyDocument::of(document));
        return f ? f->materialGalleryWindow() : nullptr;
    }
};
}  // namespace

IMaterialDocumentServices& applicationMaterialDocumentServices()
{
    static DocumentMaterialServices services;
    return services;
}

IMaterialGalleryDocument& applicationMaterialGalleryDocument()
{
    static DocumentGalleryQuestions questions;
    return questions;
}

IMaterialGalleryWindowSource& applicationMaterialGalleryWindowSource()
{
    static GalleryWindowSource source;
    return source;
}

// A gallery cell's edit opens the material editor sheet on its configuration.
IMaterialEditorPanel& applicationMaterialEditorPanel()
{
    // The accessor passed in is not handed on: showPanel looks up the current accessor itself and
    // uses it if it belongs to the same document.
    struct Editor final : IMaterialEditorPanel {
        void showMatEditorPanel(IMaterialDocument* document, MConfig* config, AccessorDoc&) override
        {
            // Goes through the seam that connectMaterialEditorSupport fills, so that function has
            // to run before a cell's edit can open the sheet.
            fw::Seam<IMaterialEditorPanels>::get().showMaterialEditor(document, config);
        }
    };
    static Editor editor;
    return editor;
}
