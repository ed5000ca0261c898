/*
 * Gathers changed configuration ids during nested edits and turns them into one round of
 * refreshes. valueDidChangeForKeyPath() fills the set, beginSuspend() and endSuspend() count the
 * nesting, and the endSuspend() that brings the count to 0 runs _invalidateAll(). That refreshes
 * each configuration found, then the views of the whole document, and tells the listeners last.
 * Every beginSuspend() needs its endSuspend(), or the ids stay waiting.
 */
#include "Classes/Materials/MConfigUpdater.h"

#include "Classes/Materials/MConfig.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Materials/MaterialDocument.h"
#include "Classes/Materials/MaterialSeams.h"

#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Log.h"

#include <memory>

FW_DEFINE_CLASS(MConfigUpdater, fw::Object, fw::NotArchivable)

void MConfigUpdater::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[MConfigUpdater init]", QString(objectClass().name()));
}

void MConfigUpdater::initWithDocument(IMaterialDocument* document) { document_ = document; }

bool MConfigUpdater::keyPathInvalidates(const QString& keyPath)
{
    static const QSet<QString> paths = {
        "properties.incompletePath", "properties.color",          "properties.hasColor",
        "properties.scale",          "properties.rotation",       "properties.translationX",
        "properties.translationY",   "properties.reflectiveness", "properties.diffusion",
        "properties.opacity",        "properties.specular"};
    return paths.contains(keyPath);
}

void MConfigUpdater::beginSuspend() { ++suspendCounter_; }

void MConfigUpdater::endSuspend()
{
    if (suspendCounter_ - 1 < 0) {
        // Unbalanced: the counter stays at 0, so later edits still refresh.
        fw::logf("%s - %@ : %i", "-[MConfigUpdater endSuspend]", QString("_suspendCounter"), suspendCounter_ - 1);
        return;
    }
    // With two edits open, the inner end brings the count from 2 to 1 and returns; the outer one
    // goes on to refresh.
    if (--suspendCounter_ != 0)
        return;
    // An accessor already open is used for the refresh. Otherwise one is made below and lives
    // until this method returns, so it spans the whole refresh.
    if (AccessorDoc* current = GetCurrentAccessor()) {
        _invalidateAll(current);
        return;
    }
    IModelDocument* model = document_ ? document_->modelDocument() : nullptr;
    if (!model) {
        _invalidateAll(nullptr);
        return;
    }
    auto accessor = std::make_unique<AccessorDoc>(model, AccessorReason::AdHocChange, true, AccessorDoc::KindDoc);
    _invalidateAll(accessor.get());
}

void MConfigUpdater::valueDidChangeForKeyPath(const fw::Value&, const QString& keyPath, const QString& configID)
{
    if (!keyPathInvalidates(keyPath))
        return;
    // The id is recorded even with no edit open, but nothing is refreshed yet: it waits for the
    // next endSuspend() that reaches 0.
    if (suspendCounter_ == 0)
        fw::logf("%s - %@ : %i", "-[MConfigUpdater value:didChangeForKeyPath:configID:]", QString("_suspendCounter"), 0);
    invalidMConfigIDs_.insert(configID);
}

void MConfigUpdater::addListener(IMConfigUpdaterListener* listener) { listeners_.add(listener); }

void MConfigUpdater::removeListener(IMConfigUpdaterListener* listener) { listeners_.remove(listener); }

void MConfigUpdater::_announceDidUpdate()
{
    listeners_.notify([this](IMConfigUpdaterListener* l) { l->mconfigUpdaterDidUpdate(this); });
}

void MConfigUpdater::updateFieMConfigEditors() { _announceDidUpdate(); }

void MConfigUpdater::_invalidateAll(AccessorDoc* accessor)
{
    MaterialConfig* table = document_ ? document_->materialConfig() : nullptr;
    if (!table) {
        invalidMConfigIDs_.clear();
        return;
    }
    bool refreshed = false;
    // Emptied before any call goes out, so an id reported during the refresh lands in the new set
    // and waits for the next round, and the loop's own set does not change under it. An id edited
    // five times is in the set once.
    const QSet<QString> ids = std::exchange(invalidMConfigIDs_, {});
    for (const QString& id : ids) {
        MConfig* config = table->containsConfigID(id) ? table->configForID(id) : nullptr;
        if (!config) {
            fw::logf("%s - %@ == NULL", "-[MConfigUpdater _invalidateAll:]", QString("config"));
            continue;
        }
        if (config->isTemporaryAdded()) {
            fw::logf("%s - %@ : %@", "-[MConfigUpdater _invalidateAll:]", QString("invalid class"),
                     QString(config->objectClass().name()));
            continue;
        }
        _invalidateConfig(config, accessor);
        refreshed = true;
    }
    // If each id was unknown or temporary, the costlier document-wide steps and the announcement
    // are left out.
    if (!refreshed)
        return;
    IMaterialDocumentServices& s = fw::Seam<IMaterialDocumentServices>::get();
    s.reloadXMLModelledItems(document_, accessor);
    s.setFloorViewNeedsDisplay(document_);
    s.reloadLibraryThumbnails(document_);
    if (s.materialGalleryIsOpen(document_))
        s.setMaterialGalleryNeedsDisplay(document_);
    _announceDidUpdate();
}

void MConfigUpdater::_invalidateConfig(MConfig* config, AccessorDoc*)
{
    IMaterialDocumentServices& s = fw::Seam<IMaterialDocumentServices>::get();
    // Gallery thumbnails are asked for only while the gallery is open; the cached ones are
    // invalidated either way.
    if (s.materialGalleryIsOpen(document_))
        s.requestMaterialThumbnails(document_, config);
    s.invalidateThumbnailsForMConfig(document_, config);
    s.requestSceneRedraw(document_);
}
