#pragma once
// The package folder of the plan images: "Contents/BgLayers/<floor>/<import>/" with the image
// file's copy ("image"), its description as imported ("description") and a confirmation mark.
// Every folder and file name is made here from decimal uniques; nothing of an imported file's
// name or of a document's content becomes part of a path.

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

class BgItemCPDesc;
class IModelDocument;

class BgBundle {
public:
    BgBundle() = delete;

    // Copies the image file into a new item folder of the floor and answers its description;
    // null (logged) for anything but a regular image file within the pixel cap, and null with the
    // reason in problem (the user's words) for an image too large to decode within the byte budget.
    // The file is decoded once, as the plan decodes it (BgDragAndDropManager::loadCappedImage).
    static fw::Ref<BgItemCPDesc> importCompletePath(const QString& path, const QString& floorUnique, fw::Point origin,
                                                   IModelDocument* document, QString* problem = nullptr);
    static fw::Ref<BgItemCPDesc> cpdescForItemUnique(const QString& itemUnique, const QString& floorUnique,
                                                     IModelDocument* document);
    static void confirmItemUnique(const QString& itemUnique, const QString& floorUnique, IModelDocument* document);
    static void unconfirmItemUnique(const QString& itemUnique, const QString& floorUnique, IModelDocument* document);
    static void clearBundleAtDocumentWillClose(IModelDocument*) {}
    static QStringList itemUniquesForFloorUnique(const QString& floorUnique, IModelDocument* document);

    // "BgLayers:<floor>/<import>/image", the only form an item's image path may have.
    static QString incompletePathForItem(const QString& floorUnique, const QString& importUnique);
    static bool isPackageImagePath(const QString& incompletePath);
    // The image file of such a path inside the document's background folder; empty otherwise.
    static QString completeImagePath(const QString& incompletePath, IModelDocument* document);
    // The item folder, made with the folders above it; empty (logged) when it cannot lie inside
    // the background folder.
    static QString itemFolderPath(const QString& itemUnique, const QString& floorUnique, IModelDocument* document);
    // The largest item side: an imported image larger than this keeps its proportions within it.
    static constexpr double MaximumItemSide = 10000;
};

bool bgbSetConfirmation(const QString& itemFolder, bool confirmed);
bool bgbConfirmation(const QString& itemFolder);
// Copies a regular file's bytes (a link is followed, never copied as a link); fails when the
// destination exists, logging why.
bool fmCopyPath(const QString& source, const QString& destination, QString* error = nullptr);
