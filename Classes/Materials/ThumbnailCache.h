#pragma once
// The base of a document's thumbnail caches: the document and the folder the cache keeps its
// files in (set by the subclass once the document has loaded), and what the document does with
// that folder around saving, opening and closing.

#include "Platform/Core/Object.h"

#include <QtCore/QString>

class IMaterialDocument;
class AccessorDoc;

#include "Platform/Graphics/Geometry.h"

namespace fw {
class Image;
}

class ThumbnailCache : public fw::Object {
    FW_OBJECT(ThumbnailCache, fw::Object)
public:
    void init();  // refused: a cache belongs to a document
    void initWithDocument(IMaterialDocument* document);

    virtual void documentDidLoad(AccessorDoc* accessor);
    virtual void documentWillClose();
    virtual void invalidateEverything();

    IMaterialDocument* document() const { return _document; }
    QString folderPath() const { return _folderPath; }
    // Forgets the folder; nothing is deleted.
    void removeFolderPath() { _folderPath.clear(); }
    void confirmAfterDocumentDidSave() {}
    // Deletes the whole folder.
    void removeUnconfirmedThumbnails();

    static fw::Rect boundsForImage(fw::Image* image, const fw::Rect& thumbnailRect);
    static void fitImage(fw::Image* image, const fw::Size& thumbnailSize);

protected:
    // The subclasses' folder: "<root>/<cache reference>/Library" and the like.
    void setFolderPath(const QString& path) { _folderPath = path; }

private:
    IMaterialDocument* _document = nullptr;
    QString _folderPath;
};
