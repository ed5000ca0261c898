/*
 * Answers the undo commands' questions about materials and carries out their changes, turning the
 * general document and object pointers into the material types. Calls that take a document find
 * its material table afresh each time; without one, queries answer null, false or empty and
 * changes to the table are skipped. Table work goes to MaterialConfig, gallery and thumbnail
 * refreshes to the IMaterialDocumentServices seam, and imported models to
 * FurnitureItemDeleteController. The provider keeps no state, so one object serves every document.
 */
#include "Classes/Materials/MaterialUndoSupport.h"

#include "Classes/Materials/FurnitureItem.h"
#include "Classes/Materials/LibraryController.h"
#include "Classes/Materials/MConfig.h"
#include "Classes/Materials/MConfigUpdater.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Materials/MaterialDocument.h"
#include "Classes/Materials/MaterialSeams.h"

#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/UndoSeams.h"

#include "Platform/Core/Log.h"

namespace {
// Null for a null document, for a document without a table and for a table of another class, so
// callers need just one null test.
MaterialConfig* tableOf(IModelDocument* document)
{
    return document ? dynamic_cast<MaterialConfig*>(document->materialConfig()) : nullptr;
}

IMaterialDocument* materialDocumentOf(IModelDocument* document)
{
    // The material document is reached through its table, so a valid IModelDocument can still give
    // null here.
    MaterialConfig* table = tableOf(document);
    return table ? table->document() : nullptr;
}

struct MaterialsUndoSupport final : IUndoMaterials {
    fw::Object* configForID(IModelDocument* document, const QString& configID) override
    {
        MaterialConfig* table = tableOf(document);
        return table ? table->configForID(configID) : nullptr;
    }
    QString configIDOf(fw::Object* config) override
    {
        // An object that is no MConfig is treated like null and gives an empty id; displayNameOf
        // and isTemporaryAdded follow the same pattern.
        auto* c = dynamic_cast<MConfig*>(config);
        return c ? c->configID() : QString();
    }
    QString displayNameOf(fw::Object* config) override
    {
        auto* c = dynamic_cast<MConfig*>(config);
        return c ? c->displayName() : QString();
    }
    bool isTemporaryAdded(fw::Object* config) override
    {
        auto* c = dynamic_cast<MConfig*>(config);
        return c && c->isTemporaryAdded();
    }
    bool containsConfigID(IModelDocument* document, const QString& configID) override
    {
        MaterialConfig* table = tableOf(document);
        return table && table->containsConfigID(configID);
    }
    bool configInUse(IModelDocument* document, const QString& configID) override
    {
        MaterialConfig* table = tableOf(document);
        // The table is asked whether it holds the id before configForID is called, so an unknown
        // id simply counts as not in use.
        MConfig* c = table && table->containsConfigID(configID) ? table->configForID(configID) : nullptr;
        return c && c->inUse();
    }
    fw::Ref<fw::Object> copyOfConfig(IModelDocument* document, const QString& configID) override
    {
        MaterialConfig* table = tableOf(document);
        if (!table || !table->containsConfigID(configID))
            return {};
        // The copy is a separate object held by the returned Ref. It is not entered in the table
        // here; addConfig is the call for that.
        auto copy = fw::make<MConfig>();
        copy->initWithMConfig(table->configForID(configID), false, true, false, GetCurrentAccessor());
        copy->setDocument(table->document());
        return copy;
    }
    void addConfig(IModelDocument* document, fw::Object* config) override
    {
        if (MaterialConfig* table = tableOf(document))
            table->addConfig(fw::Ref<MConfig>(dynamic_cast<MConfig*>(config)));
    }
    bool deleteConfigIgnoringUndo(IModelDocument* document, const QString& configID, bool doReloadGallery) override
    {
        MaterialConfig* table = tableOf(document);
        // False covers a missing table as well as the table's own false.
        return table && table->deleteMConfigIgnoringUndo(configID, doReloadGallery);
    }
    void deleteConfigsIgnoringUndo(IModelDocument* document, const QStringList& configIDs) override
    {
        if (MaterialConfig* table = tableOf(document))
            table->deleteMConfigsIgnoringUndo(configIDs);
    }
    void reloadAndHighlight(IModelDocument* document, fw::Object* config) override
    {
        IMaterialDocument* doc = materialDocumentOf(document);
        auto& services = fw::Seam<IMaterialDocumentServices>::get();
        auto* c = dynamic_cast<MConfig*>(config);
        if (!doc || !c || !services.materialGalleryIsOpen(doc))
            return;
        // Reloading comes first so that the highlight lands on the reloaded gallery; in the other
        // order the reload could wipe it out.
        services.reloadMaterialGallery(doc);
        services.highlightAfterDuplicate(doc, c);
    }
    void configDidChangeByUndo(IModelDocument* document, fw::Object* config) override
    {
        IMaterialDocument* doc = materialDocumentOf(document);
        auto* c = dynamic_cast<MConfig*>(config);
        if (!doc || !c)
            return;
        auto& services = fw::Seam<IMaterialDocumentServices>::get();
        // The caches forget the configuration even when the gallery is closed, and before new
        // thumbnails are requested, so that a request does not meet the old picture.
        services.invalidateThumbnailsForMConfig(doc, c);
        if (!c->isTemporaryAdded() && services.materialGalleryIsOpen(doc))
            services.requestMaterialThumbnails(doc, c);
    }
    void beginSuspendUpdater(IModelDocument* document) override
    {
        // A missing table, document or updater makes this do nothing, as in endSuspendUpdater.
        // Both look the updater up themselves, so pass the same document to each to keep the pair
        // balanced.
        if (IMaterialDocument* doc = materialDocumentOf(document))
            if (MConfigUpdater* updater = doc->mconfigUpdater())
                updater->beginSuspend();
    }
    void endSuspendUpdater(IModelDocument* document) override
    {
        if (IMaterialDocument* doc = materialDocumentOf(document))
            if (MConfigUpdater* updater = doc->mconfigUpdater())
                updater->endSuspend();
    }
    void deleteImportedModel(IModelDocument* document, const QString& incompletePath) override
    {
        // The controller is called even when no material document is found, and then receives null
        // for it; restoreImportedModel does the same.
        FurnitureItemDeleteController::deleteImport3DSWithIncompletePath(incompletePath, materialDocumentOf(document));
    }
    void restoreImportedModel(IModelDocument* document, const QString& incompletePath) override
    {
        FurnitureItemDeleteController::restoreImport3DSWithIncompletePath(incompletePath, materialDocumentOf(document));
    }
    void reloadBothGalleries(IModelDocument* document) override
    {
        IMaterialDocument* doc = materialDocumentOf(document);
        // The library reload does not depend on the material gallery: it runs whenever a
        // controller is found, while the second reload also needs a document and an open gallery.
        if (LibraryController* library = LibraryController::forDocument(doc))
            library->reloadCurrentGallery();
        auto& services = fw::Seam<IMaterialDocumentServices>::get();
        if (doc && services.materialGalleryIsOpen(doc))
            services.reloadMaterialGallery(doc);
    }
};
}  // namespace

IUndoMaterials& materialsUndoSupport()
{
    static MaterialsUndoSupport provider;
    return provider;
}
