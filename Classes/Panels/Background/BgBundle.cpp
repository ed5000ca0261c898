/*
 * Keeps the copies of imported images in a document's package, in one folder per floor with one
 * folder per import below it. An import decodes the source, picks a unique that no image in use
 * occupies, empties that folder, copies the file into it, then writes the description and the
 * confirmation mark. Models refer to an image by the short "BgLayers:" form, which is turned into
 * a file path only after its form and its resolved location have been checked. No document state
 * is kept between calls; what persists is on disk and in the document's counter for uniques.
 */
#include "Classes/Panels/Background/BgBundle.h"

#include "Classes/Panels/Background/BgContainer.h"
#include "Classes/Panels/Background/BgItem.h"
#include "Classes/Panels/Background/BgItemCPDesc.h"
#include "Classes/Panels/Background/BgLayer.h"

#include "Classes/Base/PackageFiles.h"
#include "Classes/FloorPlan/BgDragAndDropManager.h"
#include "Classes/Model/IModelDocument.h"

#include "Platform/Archive/PropertyList.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>
#include <QtCore/QSet>

#include <algorithm>

namespace {
// Accepts 1 to 18 digits, which fits a signed 64-bit integer. "42" passes, while "", "-1" and
// "4/2" fail, so a unique can't bring a path separator into a folder name.
bool isDecimal(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    return digits.match(text).hasMatch();
}

// The background folder, when it is a real folder of the package (not a link out of it).
QString backgroundFolder(IModelDocument* document)
{
    const QString folder = document ? document->bgLayersPath() : QString();
    if (folder.isEmpty())
        return {};
    // "<package>/Contents/BgLayers": no step from the package down may be a link.
    const QString package = QFileInfo(QFileInfo(folder).absolutePath()).absolutePath();
    QString why;
    // package is two levels above the folder: "/p/Contents/BgLayers" gives "/p". A refusal is
    // answered as an empty string, which callers treat the same as having no folder at all.
    if (!PackageFiles::isPlainInside(package, folder, true, &why)) {
        fw::logf("%s - %@ : %@", "BgBundle", "background folder is not a folder of the package", why);
        return {};
    }
    return QDir::cleanPath(folder);
}

// mkpath also creates missing parents. An ordinary file already sitting at the path is no
// directory and makes mkpath fail, so the answer is then false.
bool ensureDirectoryExists(const QString& path)
{
    if (QFileInfo(path).isDir() || QDir().mkpath(path))
        return true;
    fw::logf("%s - %@", "fmCreateDirectoryAtPath", path);
    fw::logf("%s - %@ : %@", "ensureDirectoryExists", "failed to create directory", path);
    return false;
}

// The item folders of the floor that images of the document show (from their image paths).
QSet<QString> folderUniquesInUse(IModelDocument* document, const QString& floorUnique)
{
    QSet<QString> used;
    IBgContainer* container = document ? document->bgContainer() : nullptr;
    if (!container)
        return used;
    // For floor 7 the empty import gives "BgLayers:7//image", whose part before the first slash is
    // "BgLayers:7". The slash added again in the comparison keeps floor 71 from matching floor 7.
    const QString prefix = BgBundle::incompletePathForItem(floorUnique, QString()).section(QLatin1Char('/'), 0, 0);
    // All layers are searched, not just this floor's, so an item in another layer that shows an
    // image from this floor's folder counts too. From "BgLayers:7/12/image" the set receives "12".
    for (IBgLayer* layer : container->allBgLayers())
        for (const fw::Value& v : *layer->storedBgItems())
            if (auto* item = v.as<BgItem>(); item && item->incompletePath().startsWith(prefix + QLatin1Char('/')))
                used.insert(item->incompletePath().section(QLatin1Char('/'), 1, 1));
    return used;
}

// The property-list form of a description: points and sizes as their text.
fw::Ref<fw::Dictionary> fileDictionary(const BgItemCPDesc& desc)
{
    fw::Ref<fw::Dictionary> d = desc.makeEncodeDictionary();
    // Set after the encoding so that the text form is what ends up under these two keys.
    d->setObject(fw::stringFromPoint(desc.origin()), "_origin");
    d->setObject(fw::stringFromSize(desc.size()), "_size");
    return d;
}
}  // namespace

QString BgBundle::incompletePathForItem(const QString& floorUnique, const QString& importUnique)
{
    // Floor 7 and import 12 give "BgLayers:7/12/image". The uniques aren't checked here;
    // isPackageImagePath does that when the path is resolved.
    return fw::format("%@:%@", QStringLiteral("BgLayers"), fw::format("%@/%@/image", floorUnique, importUnique));
}

bool BgBundle::isPackageImagePath(const QString& incompletePath)
{
    // The limit of 18 digits matches isDecimal. Change both together, or itemFolderPath could make
    // folders whose image paths are then refused here.
    static const QRegularExpression form(QStringLiteral("^BgLayers:[0-9]{1,18}/[0-9]{1,18}/image$"));
    return form.match(incompletePath).hasMatch();
}

QString BgBundle::completeImagePath(const QString& incompletePath, IModelDocument* document)
{
    // The form is checked before anything is joined, so a text such as "BgLayers:../x" never
    // reaches the file system.
    if (!isPackageImagePath(incompletePath))
        return {};
    const QString folder = backgroundFolder(document);
    if (folder.isEmpty())
        return {};
    // Dropping the prefix turns "BgLayers:7/12/image" into "<folder>/7/12/image". The form alone
    // can't rule out a link at the floor or item level, hence the test on the resolved path.
    // Whether the file exists isn't tested, because an import asks for the path before it has
    // copied the image.
    const QString path = folder + QLatin1Char('/') + incompletePath.mid(int(qstrlen("BgLayers:")));
    return fw::resolvedPathLiesInside(path, folder) ? path : QString();
}

// Creates the folders as well as naming them. Lookups such as cpdescForItemUnique pass through
// here too, so asking for an unknown item leaves an empty folder behind.
QString BgBundle::itemFolderPath(const QString& itemUnique, const QString& floorUnique, IModelDocument* document)
{
    if (!isDecimal(itemUnique) || !isDecimal(floorUnique)) {
        fw::logf("%s - %@ : %@", "+[BgBundle itemFolderPath]", "invalid unique", floorUnique + "/" + itemUnique);
        return {};
    }
    const QString folder = backgroundFolder(document);
    if (folder.isEmpty() || !ensureDirectoryExists(folder))
        return {};
    const QString floorFolder = folder + QLatin1Char('/') + floorUnique;
    const QString itemFolder = floorFolder + QLatin1Char('/') + itemUnique;
    // Tested before the floor and item folders are created, so that nothing is made at a place a
    // link leads to outside the background folder.
    if (!fw::resolvedPathLiesInside(itemFolder, folder)) {
        fw::logf("%s - %@ : %@", "+[BgBundle itemFolderPath]", "outside the background folder", itemFolder);
        return {};
    }
    if (!ensureDirectoryExists(floorFolder) || !ensureDirectoryExists(itemFolder))
        return {};
    return itemFolder;
}

// The source, the document and the paths are all checked before the item folder is emptied. After
// that only a failed copy ends the import; a description or confirmation that can't be written is
// logged and the import still succeeds.
fw::Ref<BgItemCPDesc> BgBundle::importCompletePath(const QString& path, const QString& floorUnique, fw::Point origin,
                                                   IModelDocument* document, QString* problem)
{
    static const char* const function = "+[BgBundle importCompletePath:floorUnique:origin:document:]";
    const QFileInfo source(path);
    if (!source.exists()) {
        fw::logf("%s - %@ : %@", function, "file not found", path);
        return nullptr;
    }
    // Regular image files within the pixel cap only: no folders, pipes or devices.
    QString tooLarge;
    const fw::Ref<fw::Image> image = BgDragAndDropManager::loadCappedImage(path, &tooLarge);
    if (!image) {
        // An empty tooLarge means the file couldn't be loaded for another reason than its size,
        // and only then is the general load failure reported. The problem text is therefore empty
        // for an unreadable file.
        if (tooLarge.isEmpty())
            BgDragAndDropManager::loadImageDidFail(path);
        if (problem)
            *problem = tooLarge;
        return nullptr;
    }
    if (!document) {
        fw::logf("%s - %@ == NULL", function, "document");
        return nullptr;
    }
    // A folder an image of the document still shows is never emptied for a new import (a damaged
    // counter would otherwise take the document's own images).
    const QSet<QString> inUse = folderUniquesInUse(document, floorUnique);
    QString importUnique = document->nextBgItemUnique();
    // With 5 and 6 in use and a counter giving 5, 6, 7, two passes end at 7. The bound keeps the
    // loop finite if the counter keeps answering uniques in use.
    for (int tries = 0; inUse.contains(importUnique) && tries < 100000; ++tries)
        importUnique = document->nextBgItemUnique();
    const QString itemFolder = itemFolderPath(importUnique, floorUnique, document);
    if (itemFolder.isEmpty())
        return nullptr;
    const QString incompletePath = incompletePathForItem(floorUnique, importUnique);
    const QString imagePath = completeImagePath(incompletePath, document);
    if (imagePath.isEmpty())
        return nullptr;

    // What an import under the same unique left (a document closed without saving) goes.
    QDir old(itemFolder);
    // A leftover "image" has to go because fmCopyPath refuses an existing destination.
    if (!old.removeRecursively())
        fw::logf("%s - %@", "fmRemoveFileAtPath", itemFolder);
    // removeRecursively deletes the folder itself along with its contents, so it must be made
    // again before the copy.
    if (!QDir().mkpath(itemFolder))
        fw::logf("%s - %@", "fmCreateDirectoryAtPath", itemFolder);
    if (!fmCopyPath(source.absoluteFilePath(), imagePath)) {
        // No item without its image: the import fails instead of making one that draws nothing.
        fw::logf("%s - %@ : %@", function, "image couldn't be copied to", imagePath);
        return nullptr;
    }

    // A side of exactly 10000 is left alone. An image of 20000 by 5000 has 20000 as its largest
    // side and becomes 10000 by 2500. Only the item's size changes; the file copied above keeps
    // its pixels.
    fw::Size size = image->size();
    const double largest = std::max(size.width, size.height);
    if (largest > MaximumItemSide)
        size = fw::Size(size.width * MaximumItemSide / largest, size.height * MaximumItemSide / largest);
    auto desc = fw::make<BgItemCPDesc>();
    // The source's name enters the description only, never a path. completeBaseName drops just the
    // last suffix, so "plan.v2.png" gives "plan.v2".
    desc->initWithUnique(importUnique, incompletePath, source.completeBaseName(), origin, size, 0, BgItem::defaultOpacity(),
                         BgItem::defaultFilterMode(), 0, 0, 0, 0, 3);
    QString error;
    // The caller works with the description returned from memory, so a failed write doesn't undo
    // the import. It does mean that cpdescForItemUnique will find no file for this item later.
    if (!fw::PropertyList::writePropertyListToFile(fw::Value(fileDictionary(*desc).get()),
                                                   itemFolder + QStringLiteral("/description"),
                                                   fw::PropertyList::Format::XML, &error))
        fw::logf("%s - %@", function, error);
    bgbSetConfirmation(itemFolder, true);
    return desc;
}

fw::Ref<BgItemCPDesc> BgBundle::cpdescForItemUnique(const QString& itemUnique, const QString& floorUnique,
                                                    IModelDocument* document)
{
    static const char* const function = "+[BgBundle cpdescForItemUnique:floorUnique:document:]";
    const QString folder = itemFolderPath(itemUnique, floorUnique, document);
    const QString file = folder + QStringLiteral("/description");
    // folder is tested first: when it is empty, file is "/description", a path at the root of the
    // file system that must not be consulted.
    if (folder.isEmpty() || !QFileInfo(file).isFile()) {
        fw::logf("%s - %@", function, "no description found");
        fw::logf("%s - %@ == NULL", function, "result");
        return nullptr;
    }
    fw::Dictionary* dictionary = nullptr;
    // dictionary is a plain pointer, so plist stays in scope to hold the object until desc has
    // read it. A file that can't be parsed and one whose top level is no dictionary both end in
    // the null case below.
    const fw::Value plist = fw::PropertyList::propertyListFromFile(file);
    dictionary = plist.toDictionary();
    if (!dictionary) {
        fw::logf("%s - %@ == NULL", function, "encodeDictionary");
        fw::logf("%s - %@ == NULL", function, "result");
        return nullptr;
    }
    auto desc = fw::make<BgItemCPDesc>();
    desc->initWithEncodeDictionary(*dictionary);
    return desc;
}

void BgBundle::confirmItemUnique(const QString& itemUnique, const QString& floorUnique, IModelDocument* document)
{
    const QString folder = itemFolderPath(itemUnique, floorUnique, document);
    if (!folder.isEmpty())
        bgbSetConfirmation(folder, true);
}

void BgBundle::unconfirmItemUnique(const QString& itemUnique, const QString& floorUnique, IModelDocument* document)
{
    const QString folder = itemFolderPath(itemUnique, floorUnique, document);
    // Writes "0" instead of deleting the mark. bgbConfirmation answers false for a missing file as
    // well, but logs it.
    if (!folder.isEmpty())
        bgbSetConfirmation(folder, false);
}

QStringList BgBundle::itemUniquesForFloorUnique(const QString& floorUnique, IModelDocument* document)
{
    const QString folder = backgroundFolder(document);
    if (!folder.isEmpty() && isDecimal(floorUnique)) {
        const QDir floorFolder(folder + QLatin1Char('/') + floorUnique);
        if (floorFolder.exists())
            fw::logf("%s - %@ : %@", "+[BgBundle itemUniquesForFloorUnique:document:]", "subpathes",
                     floorFolder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(QLatin1Char(',')));
    }
    return {};
}

bool bgbSetConfirmation(const QString& itemFolder, bool confirmed)
{
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves the earlier mark intact.
    QSaveFile file(itemFolder + QStringLiteral("/confirmation"));
    if (!file.open(QIODevice::WriteOnly) || file.write(confirmed ? "1" : "0") != 1 || !file.commit()) {
        fw::logf("%s - %@", "bgbSetConfirmation", file.errorString());
        return false;
    }
    return true;
}

bool bgbConfirmation(const QString& itemFolder)
{
    const std::optional<QByteArray> data = PackageFiles::readFile(itemFolder + QStringLiteral("/confirmation"), 16);
    if (!data) {
        fw::logf("%s - %@ == NULL", "bgbConfirmation", "confirmationValue");
        return false;
    }
    // Trimming lets "1" followed by a line break count as confirmed. Text that is no number
    // converts to 0 and so reads as unconfirmed.
    return QString::fromUtf8(*data).trimmed().toInt() == 1;
}

bool fmCopyPath(const QString& source, const QString& destination, QString* error)
{
    // Doubles as the status: as long as it is empty the copy is in order, and the first reason
    // stored stops the remaining steps.
    QString why;
    const QFileInfo info(source);
    // isFile follows links, so a link to a regular file is accepted as source. For the
    // destination, exists() answers false when a link's target is gone, which is why isSymLink is
    // asked separately.
    if (!info.isFile())
        why = QStringLiteral("not a regular file");
    else if (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink())
        why = QStringLiteral("destination exists");
    else {
        QFile in(source);
        QSaveFile out(destination);
        if (!in.open(QIODevice::ReadOnly))
            why = in.errorString();
        else if (!out.open(QIODevice::WriteOnly))
            why = out.errorString();
        else {
            while (!in.atEnd() && why.isEmpty()) {
                // Reads at most 1 MiB at a time, so a large image is never held in memory whole; a
                // file of 2.5 MiB takes three passes. An empty chunk counts as a failure only if
                // the file also reports an error.
                const QByteArray chunk = in.read(1 << 20);
                if (chunk.isEmpty() && in.error() != QFile::NoError)
                    why = in.errorString();
                else if (out.write(chunk) != chunk.size())
                    why = out.errorString();
            }
            // Without the commit, QSaveFile discards its temporary file and the destination never
            // appears, so a copy broken off halfway leaves no partial image.
            if (why.isEmpty() && !out.commit())
                why = out.errorString();
        }
    }
    if (why.isEmpty())
        return true;
    fw::logf("%s - %@", "fmCopyPath", why);
    fw::logf("%s - %@ : %@", "fmCopyPath", "src", source);
    fw::logf("%s - %@ : %@", "fmCopyPath", "dst", destination);
    fw::logf("%s - %@ : %@", "fmCopyPath", "src attribs",
             fw::format("size %i, permissions %i", int(info.size()), int(info.permissions())));
    if (error)
        *error = why;
    return false;
}
