/*
 * Builds the paths of the material files by putting a fixed relative part behind the model path or
 * a document package path. These all go through one helper, so an empty base gives an empty path.
 * The remaining functions work on paths of the form prefix:suffix: they complete them through
 * FilePath, check for the separator or split at it.
 */
#include "Classes/Materials/MaterialPaths.h"

#include "Classes/Materials/MaterialDocument.h"

#include "Classes/Base/FilePath.h"
#include "Classes/Base/FilePathFolders.h"

#include "Platform/Core/Log.h"

#include <QtCore/QDir>

namespace {
QString join(const QString& folder, const QString& rest)
{
    // Without this test an empty folder would give a path from the file system root, such as
    // /Contents/ModelIDMap.
    if (folder.isEmpty())
        return QString();
    return QDir::cleanPath(folder + QLatin1Char('/') + rest);
}
}  // namespace

QString MaterialPaths::materialsTemplatePath() { return join(FilePathFolders::modelPath(), "XMLGlobal/MaterialsTemplate.xml"); }
QString MaterialPaths::lmDependencyListPath() { return join(FilePathFolders::modelPath(), "LMDependencyListGlobal.plist"); }
QString MaterialPaths::materialConfigPathFromBundlePath(const QString& b) { return join(b, "Contents/Materials.xml"); }
QString MaterialPaths::modelIDMapPathFromBundlePath(const QString& b) { return join(b, "Contents/ModelIDMap"); }
QString MaterialPaths::lmDependencyListImportedFromBundlePath(const QString& b)
{
    return join(b, "Contents/LMDependencyListImported.plist");
}
QString MaterialPaths::importModelsPathFromBundlePath(const QString& b) { return join(b, "Contents/ImportModels"); }
QString MaterialPaths::importTexturesPathFromBundlePath(const QString& b) { return join(b, "Contents/ImportTextures"); }

QString MaterialPaths::completePath(IMaterialDocument* document, const QString& incompletePath)
{
    return FilePath(incompletePath).GetCompletePath(document ? document->pathDocument() : nullptr);
}

bool MaterialPaths::pathIsValid(const QString& incompletePath, const char* operation)
{
    // Only the presence of a colon is tested, so a: and :b pass too, each with one empty part.
    if (incompletePath.contains(QLatin1Char(':')))
        return true;
    fw::logf("%s - %@ : %@", operation, QString("':' not contained in"), incompletePath);
    return false;
}

QString MaterialPaths::prefixOf(const QString& p)
{
    // The first colon splits, here and in suffixOf: a:b:c gives a and b:c.
    const qsizetype i = p.indexOf(QLatin1Char(':'));
    return i < 0 ? QString() : p.left(i);
}

QString MaterialPaths::suffixOf(const QString& p)
{
    const qsizetype i = p.indexOf(QLatin1Char(':'));
    return i < 0 ? QString() : p.mid(i + 1);
}
