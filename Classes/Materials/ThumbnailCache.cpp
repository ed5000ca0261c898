/*
 * Holds what a document's thumbnail caches share: the document pointer, the folder path and the
 * deletion of that folder. The lifecycle methods here only log, so a subclass has to override them
 * and set the folder through setFolderPath before removeUnconfirmedThumbnails has anything to
 * delete.
 */
#include "Classes/Materials/ThumbnailCache.h"

#include "Classes/Materials/LibraryThumbnailCache.h"
#include "Classes/Materials/PathFactory.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/Image.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

FW_DEFINE_CLASS(ThumbnailCache, fw::Object, fw::NotArchivable)

void ThumbnailCache::init() { fw::logf("%s - invalid initializer! ('%@')", "-[ThumbnailCache init]", className()); }

void ThumbnailCache::initWithDocument(IMaterialDocument* document) { _document = document; }

void ThumbnailCache::documentDidLoad(AccessorDoc*)
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[ThumbnailCache documentDidLoad:]", className());
}

void ThumbnailCache::documentWillClose()
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[ThumbnailCache documentWillClose]", className());
}

void ThumbnailCache::invalidateEverything()
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[ThumbnailCache invalidateEverything]",
             className());
}

void ThumbnailCache::removeUnconfirmedThumbnails()
{
    // The path is empty until a subclass sets it and again after removeFolderPath.
    if (_folderPath.isEmpty()) {
        fw::logf("%s - %@ != NULL", "-[ThumbnailCache removeUnconfirmedThumbnails]", QStringLiteral("_folderPath"));
        return;
    }
    // The folder is named after the document's cache reference, which comes from the package:
    // nothing outside the thumbnail caches' root is ever deleted.
    const QString root = PathFactory::shared().rootThumbnailCachePath();
    // The root itself is refused too, since deleting it would take the other caches' folders
    // along; cleanPath makes "<root>/" and "<root>/a/.." compare equal to "<root>".
    if (QDir::cleanPath(_folderPath) == QDir::cleanPath(root) || !fw::resolvedPathLiesInside(_folderPath, root)) {
        fw::logf("%s - %@ : %@", "-[ThumbnailCache removeUnconfirmedThumbnails]",
                 QStringLiteral("folder outside the thumbnail caches"), _folderPath);
        return;
    }
    // A folder that does not exist is no error; only a failed removal is logged. The path is kept
    // either way.
    if (QFileInfo::exists(_folderPath) && !CacheFacade::removeFolder(_folderPath))
        fw::logf("%s - %@", "-[ThumbnailCache removeUnconfirmedThumbnails]", QStringLiteral("fmRemoveFileAtPath"));
}

// The thumbnail fills the whole rectangle; the image is not looked at and may be null.
fw::Rect ThumbnailCache::boundsForImage(fw::Image*, const fw::Rect& thumbnailRect) { return thumbnailRect; }

void ThumbnailCache::fitImage(fw::Image* image, const fw::Size& thumbnailSize)
{
    // Images draw scaled to their size here, so setting the size is the whole fit.
    if (image)
        image->setSize(thumbnailSize);
}
