// Texture images imported into the package, and the first free file name in a folder.
#include "Classes/Application/MyDocument.h"
#include "Classes/Application/PathCompleter.h"
#include "Classes/Application/PathCompleterUtils.h"
#include "Classes/Materials/MaterialConfig.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/Image.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

QString MyDocument::uniqueFilePath(const QString& folder, const QString& baseName, const QString& extension)
{
    QString path = fw::format("%@/%@.%@", folder, baseName, extension);
    for (int i = 1; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++i)
        path = fw::format("%@/%@ (%i).%@", folder, baseName, i, extension);
    return path;
}

MConfig* MyDocument::importTextureFromFilePath(const QString& path, QString* importedName)
{
    static const char* const function = "-[MyDocument importTextureFromFilePath:textureMenu:accessor:]";
    // Only a picture this program can read is copied.
    const QFileInfo source(path);
    if (!source.isFile() || !fw::Image::imageWithContentsOfFile(path)) {
        fw::logf("%s - %@ : %@", function, "loadImageDidFail", path);
        return nullptr;
    }
    const QString folder = importTexturesPath();
    QDir().mkpath(folder);
    // The name is the file's own name only: no folder of the source reaches the package.
    const QString destination = uniqueFilePath(folder, source.completeBaseName(), source.suffix());
    if (!QFile::copy(path, destination)) {
        fw::logf("%s - %@", function, "!success copying texture");
        return nullptr;
    }
    const QString fileName = QFileInfo(destination).fileName();
    const QString incomplete = PathCompleterUtils::mergePrefix(QStringLiteral("DocImportTextures"), fileName);
    MConfig* config = nullptr;
    if (QFileInfo::exists(_pathCompleter->completePath(incomplete)))
        config = materialConfig() ? materialConfig()->addImportedTextureMConfig(incomplete) : nullptr;
    else
        fw::logf("%s - %@ : %@", function, "file not found", incomplete);
    updateChangeCount(0);
    if (importedName)
        *importedName = QFileInfo(destination).completeBaseName();
    // The texture menu's entry for it is found by the material editor's support (importInto).
    return config;
}
