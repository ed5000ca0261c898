/*
 * Names the folder for an imported model, copies the model and its textures, and reads a Collada
 * file to find which textures it takes and which folder holds them. A typed name is made safe,
 * numbered against the folders already there and tagged with a hash; modelFolderPath then turns it
 * into a path or refuses it. Path checks compare whole components, and the checks before copying
 * also ask fw::resolvedPathLiesInside. No state is kept between calls. Refused names and failed
 * copies are logged and come back as an empty path, false or a missing map entry.
 */
#include "Classes/Panels/Import/ImportFiles.h"

#include "Classes/3D/Importers/Collada/ColladaMaterials.h"
#include "Classes/Base/FoundationExt.h"
#include "Classes/Materials/LibData.h"
#include "Classes/Panels/Background/BgBundle.h"
#include "Platform/Archive/XMLDocument.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/Image.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>
#include <QtCore/QUrl>

namespace {
// Longer typed names are cut, so that the name, its hash and ".xml" stay one file name.
constexpr int kMaxBaseLength = 120;

QStringList components(const QString& path)
{
    // Cleaning first resolves "." and "..", so "/a//b/../c/" gives [a, c]. The root and an empty
    // path both give an empty list.
    return QDir::cleanPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

bool lexicallyInside(const QString& path, const QString& folder)
{
    // Comparing components rather than text keeps "/a/bc" out of "/a/b". A path counts as inside
    // itself, case matters, and a folder without components contains every path.
    const QStringList p = components(path);
    const QStringList f = components(folder);
    if (f.size() > p.size())
        return false;
    for (qsizetype i = 0; i < f.size(); ++i)
        if (f[i] != p[i])
            return false;
    return true;
}

QString parentFolder(const QString& path)
{
    const QStringList c = components(path);
    return QLatin1Char('/') + c.mid(0, c.size() - 1).join(QLatin1Char('/'));
}

void collectImages(const fw::XMLElement& node, const QUrl& model, QStringList& paths, bool relativeOnly)
{
    // Only these elements are descended into, so an image nested in any other element is not
    // collected.
    static const QSet<QString> walked = {QStringLiteral("library_images"), QStringLiteral("material"),
                                         QStringLiteral("instance_effect"), QStringLiteral("setparam"),
                                         QStringLiteral("sampler_image")};
    for (const fw::Ref<fw::XMLElement>& child : node.childElements()) {
        const QString name = child->name();
        if (name == QLatin1String("image")) {
            for (const fw::Ref<fw::XMLElement>& init : child->elementsForName(QStringLiteral("init_from"))) {
                const QString text = init->stringValue().trimmed();
                const QUrl url(text);
                // Both tests are needed for relativeOnly: "/tex/a.png" has no scheme and so is a
                // relative URL, yet it is an absolute path.
                if (text.isEmpty() || !url.isValid() || (relativeOnly && (!url.isRelative() || QDir::isAbsolutePath(text))))
                    continue;
                // For the model /m/car.dae, "tex/a.png" becomes /m/tex/a.png. References that do
                // not end up as file URLs, such as web addresses, are dropped.
                const QUrl resolved = model.resolved(url);
                if (resolved.isLocalFile())
                    paths << QDir::cleanPath(resolved.toLocalFile());
            }
        } else if (walked.contains(name)) {
            collectImages(*child, model, paths, relativeOnly);
        }
    }
}
}  // namespace

QString ImportHashUtils::generateHashcode()
{
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    // Seconds since the start of 2001 in UTC, printed with six decimals and without the point:
    // 700000000.25 gives "700000000250000". Two calls within the same millisecond return the same
    // text.
    const double seconds = double(reference.msecsTo(QDateTime::currentDateTimeUtc())) / 1000.0;
    return fw::format("%f", seconds).remove(QLatin1Char('.'));
}

QString ImportHashUtils::stringByRemovingHashcode(const QString& text) { return LibData::stringByRemovingHashcode(text); }

QString ImportNameUtils::safeBaseName(const QString& typed)
{
    if (typed.trimmed().isEmpty())
        return fw::Bundle::mainBundle().localizedString(QStringLiteral("STR_UNTITLED_IMPORT_MODEL"));
    QString name = typed.left(kMaxBaseLength);
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    // Only the leading dots are replaced, "..car" becoming "__car", because modelFolderPath
    // refuses a name that starts with a dot and the folder listing skips such folders.
    for (QChar& c : name) {
        if (c != QLatin1Char('.'))
            break;
        c = QLatin1Char('_');
    }
    return name;
}

QStringList ImportNameUtils::getAllExistingImportNamesInFolder(const QString& folder)
{
    QStringList names;
    const QDir dir(folder);
    if (!dir.exists())
        return names;
    for (const QFileInfo& info : dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (info.fileName().startsWith(QLatin1Char('.')) || !info.isDir())
            continue;
        // The hash is taken off so that names compare as the user typed them; the same name may
        // therefore appear more than once.
        names << ImportHashUtils::stringByRemovingHashcode(info.fileName());
    }
    return names;
}

QString ImportNameUtils::getNewImportName(const QString& typed, const QString& folder, const QString& hash)
{
    const QString base = safeBaseName(typed);
    const QStringList existing = getAllExistingImportNamesInFolder(folder);
    const QSet<QString> taken(existing.begin(), existing.end());
    // With "Car" and "Car (2)" taken, "Car" becomes "Car (3)". The hash is added only afterwards,
    // since the taken names are compared without theirs.
    QString unique = base;
    for (int i = 2; taken.contains(unique); ++i)
        unique = fw::format("%@ (%i)", base, i);
    return unique + QLatin1Char('[') + hash + QLatin1Char(']');
}

QString ImportNameUtils::modelFolderPath(const QString& folder, const QString& name)
{
    // An empty result means refusal, so callers must test for it before creating or copying
    // anything. The name has to be a single component directly below the folder.
    const QString path = QDir::cleanPath(folder + QLatin1Char('/') + name);
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')) ||
        parentFolder(path) != QDir::cleanPath(folder) || !fw::resolvedPathLiesInside(path, folder)) {
        fw::logf("%s - %@ : %@", "modelFolderPath", "name leaves the import folder", name);
        return {};
    }
    return path;
}

bool ImportCopyUtils::createFolder(const QString& path)
{
    // mkpath also creates missing parents and succeeds when the folder already exists, so true
    // does not mean that the folder is new.
    if (QDir().mkpath(path))
        return true;
    fw::logf("%s - %@ : %@", "createFolder", "creating directory failed", path);
    return false;
}

bool ImportCopyUtils::copyModel(const QString& destination, const QString& source)
{
    // The destination comes first in this method but second in fmCopyPath.
    QString error;
    if (fmCopyPath(source, destination, &error))
        return true;
    fw::logf("%s - %@ : %@, %@", "copyModel", "copying failed from / to", source, destination);
    return false;
}

QHash<QString, QString> ImportCopyUtils::copyModelTextures(const QString& modelFolder, const QStringList& sources,
                                                           const QString& confirmedFolder)
{
    // Maps each cleaned source path to its file name in the model folder. Skipped textures have no
    // entry, so look up with a cleaned path and expect misses.
    QHash<QString, QString> copied;
    QSet<QString> used;
    for (const QString& given : sources) {
        const QString source = QDir::cleanPath(given);
        if (copied.contains(source))
            continue;
        // The absolute test matters because lexicallyInside ignores the leading slash: a relative
        // "a/b.png" would otherwise pass as inside "/a".
        if (!QFileInfo(source).isAbsolute() || !lexicallyInside(source, confirmedFolder) ||
            !fw::resolvedPathLiesInside(source, confirmedFolder)) {
            fw::logf("%s - %@ : %@", "copyModelTextures", "texture outside the confirmed folder", given);
            continue;
        }
        if (!QFileInfo(source).isFile()) {
            fw::logf("%s - %@ : %@", "copyModelTextures", "file doesn't exist at", source);
            continue;
        }
        if (!fw::Image::canReadImageFile(source)) {
            fw::logf("%s - %@ : %@", "copyModelTextures", "not an image", source);
            continue;
        }
        const QFileInfo info(source);
        QString name = info.fileName();
        // Sources from different folders can share a name: a second "wood.png" becomes "wood
        // (2).png". Lower case keeps "Wood.png" and "wood.png" apart on file systems that ignore
        // case, and the exists test protects files already there.
        for (int i = 2; used.contains(name.toLower()) || QFileInfo::exists(modelFolder + QLatin1Char('/') + name); ++i)
            name = info.suffix().isEmpty() ? fw::format("%@ (%i)", info.completeBaseName(), i)
                                           : fw::format("%@ (%i).%@", info.completeBaseName(), i, info.suffix());
        if (!copyModel(modelFolder + QLatin1Char('/') + name, source))
            continue;
        used.insert(name.toLower());
        copied.insert(source, name);
    }
    return copied;
}

QStringList ImportFolderDetect::texturePathsOfColladaModel(const QString& modelPath, bool relativeOnly)
{
    // An unreadable or unparsable file gives the same empty list as a model without images; only
    // the log tells them apart.
    QStringList paths;
    QFile f(modelPath);
    if (!f.open(QIODevice::ReadOnly)) {
        fw::logf("%s - %@ == NULL", "folderOfColladaModel", "data");
        return paths;
    }
    QString error;
    const fw::Ref<fw::XMLDocument> doc = fw::XMLDocument::documentWithData(f.readAll(), &error);
    if (!doc) {
        fw::logf("%s - %@ : %@", "folderOfColladaModel", "error", error);
        return paths;
    }
    if (const fw::Ref<fw::XMLElement> root = doc->rootElement())
        collectImages(*root, QUrl::fromLocalFile(QFileInfo(modelPath).absoluteFilePath()), paths, relativeOnly);
    return paths;
}

QStringList ImportFolderDetect::copiedTexturesOfColladaModel(const QString& modelPath)
{
    // What the import copies: the textures its materials take, named relative to the model (an
    // absolute name is not followed), files beside it (names matched in any case) that read as images.
    const QString folder = QDir::cleanPath(QFileInfo(modelPath).absolutePath());
    QStringList copied;
    for (const QString& named : texturePathsOfColladaModel(modelPath, true)) {
        const QString path = QDir::cleanPath(QDir(folder).absoluteFilePath(ColladaTexturePath::Resolve(modelPath, named)));
        // The folder itself is excluded explicitly because lexicallyInside accepts equal paths.
        // Textures named several times are listed once.
        if (lexicallyInside(path, folder) && path != folder && fw::resolvedPathLiesInside(path, folder) &&
            QFileInfo(path).isFile() && fw::Image::canReadImageFile(path) && !copied.contains(path))
            copied << path;
    }
    return copied;
}

QString ImportFolderDetect::folderOfColladaModel(const QString& modelPath)
{
    // Without usable textures the result is the model's own path, not its folder.
    const QStringList paths = copiedTexturesOfColladaModel(modelPath);
    if (paths.isEmpty())
        return modelPath;
    QString folder = QFileInfo(modelPath).absolutePath();
    for (const QString& path : paths) {
        const QString dir = QFileInfo(path).path();
        while (components(folder).size() >= 1 && !lexicallyInside(dir, folder))
            folder = parentFolder(folder);
        if (components(folder).isEmpty())
            break;
    }
    return QDir::cleanPath(folder);
}

bool ImportFolderDetect::canConfirm(const QString& chosen, const QString& detected)
{
    // The chosen folder may be the detected one or any folder above it: "/a" is accepted for
    // "/a/b", but not the reverse. Empty is tested separately because it has no components and
    // would count as containing everything.
    return !chosen.isEmpty() && lexicallyInside(detected, chosen);
}
