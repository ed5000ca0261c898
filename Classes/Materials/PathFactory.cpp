/*
 * Builds the paths of the program's resources and user folders by joining fixed names onto a few
 * base folders, and prepares those folders once. The path methods keep no state and put their
 * string together anew at each call, so a result names a place but does not promise that anything
 * is there. The first call of shared() runs init(), which uses the same path methods to make the
 * folders and set up the thumbnail cache.
 */
#include "Classes/Materials/PathFactory.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>

namespace {
QString pfJoin(const QString& folder, const QString& name) { return folder + QLatin1Char('/') + name; }
const char* const kThumbnailCacheVersion = "1.1";
}  // namespace

PathFactory& PathFactory::shared()
{
    // The static is initialised once, even when several threads make the first call together, and
    // the object is never deleted, so references to it stay valid until the program ends. init()
    // must not call shared(), as it runs while this static is still being initialised.
    static PathFactory* instance = [] {
        auto* p = new PathFactory();
        p->init();
        return p;
    }();
    return *instance;
}

void PathFactory::init()
{
    // A folder that can't be made is only logged, so start-up goes on and later users of the path
    // meet the missing folder themselves.
    ensureDirectoryExists(applicationSupportPath());
    ensureDirectoryExists(modelPath());
    ensureDirectoryExists(samplePath());
    ensureDirectoryExists(texturePath());
    const QString versionFile = rootThumbnailCachePathVersionFile();
    if (QFileInfo::exists(versionFile))
        return;
    const QString root = rootThumbnailCachePath();
    // A removal that reports failure is logged only if the folder is still there afterwards.
    if (QFileInfo::exists(root) && !QDir(root).removeRecursively() && QFileInfo::exists(root))
        fw::logf("%s - %@", "-[PathFactory init]", QStringLiteral("fmRemoveFileAtPath"));
    // The folder must exist before the version file can be written into it. The file comes last,
    // so a start broken off before this point leaves none and the next start wipes again.
    ensureDirectoryExists(root);
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a half-written
    // version file never appears under the final name.
    QSaveFile f(versionFile);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(kThumbnailCacheVersion);
        f.commit();
    }
}

void PathFactory::ensureDirectoryExists(const QString& path)
{
    const QFileInfo info(path);
    // A plain file of this name does not count as a folder; mkpath() then fails and the failure is
    // logged.
    if (info.exists() && info.isDir())
        return;
    if (!QDir().mkpath(path) || !QFileInfo(path).isDir()) {
        fw::logf("%s - %@", "+[PathFactory ensureDirectoryExists:]", QStringLiteral("fmCreateDirectoryAtPath"));
        fw::logf("%s - %@ : %@", "+[PathFactory ensureDirectoryExists:]", QStringLiteral("failed to create directory"),
                 path);
    }
}

QString PathFactory::resourcePath() const { return fw::Bundle::mainBundle().resourcePath(); }
QString PathFactory::samplePath() const { return pfJoin(resourcePath(), "Samples"); }
QString PathFactory::modelPath() const { return pfJoin(resourcePath(), "Models"); }
QString PathFactory::doorModelPath() const { return pfJoin(modelPath(), "Doors"); }
QString PathFactory::windowModelPath() const { return pfJoin(modelPath(), "Windows"); }
QString PathFactory::lightModelPath() const { return pfJoin(modelPath(), "Lights"); }
QString PathFactory::texturePath() const { return pfJoin(modelPath(), "Textures"); }
QString PathFactory::lmDependencyListPath() const { return pfJoin(modelPath(), "LMDependencyListGlobal.plist"); }
QString PathFactory::tooltipCachePath() const { return pfJoin(modelPath(), "TooltipCache.xml"); }
// With resources in "/app", "EnumGroup.xml" gives "/app/Models/XMLGlobal/EnumGroup.xml".
QString PathFactory::xmlGlobal(const char* name) const { return pfJoin(pfJoin(modelPath(), "XMLGlobal"), name); }
QString PathFactory::importTemplateWithMaterialRootPath() const
{
    return xmlGlobal("ImportTemplateWithRootMaterial.xml");
}
QString PathFactory::importTemplateWithoutMaterialRootPath() const
{
    return xmlGlobal("ImportTemplateWithoutRootMaterial.xml");
}
QString PathFactory::extrTemplatePath() const { return xmlGlobal("ExtrTemplate.xml"); }
QString PathFactory::categoryDefinitionPath() const { return xmlGlobal("CategoryDefinition.xml"); }
QString PathFactory::compositeDefinitionPath() const { return xmlGlobal("CompositeDefinition.xml"); }
QString PathFactory::enumGroupPath() const { return xmlGlobal("EnumGroup.xml"); }
QString PathFactory::materialsTemplatePath() const { return xmlGlobal("MaterialsTemplate.xml"); }
QString PathFactory::fieDependenciesPath() const { return xmlGlobal("FieDependencies.xml"); }
QString PathFactory::fieStairShapesPath() const { return xmlGlobal("FieStairShapes.xml"); }
QString PathFactory::devConfigPath() const { return fw::Bundle::mainBundle().pathForResource("DevConfig", "xml"); }

QString PathFactory::applicationSupportPath() const
{
    // An empty path is logged but still returned, so callers have to expect it.
    const QString path = fw::Bundle::applicationSupportPath();
    if (path.isEmpty())
        fw::logf("%s - %@", "-[PathFactory applicationSupportPath]",
                 QStringLiteral("couldn't find 'NSApplicationSupportDirectory'"));
    return path;
}
QString PathFactory::rootThumbnailCachePath() const
{
    // Thumbnails can always be made again: they belong in the user's cache folder, not with the data.
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.cache");
    // init() removes this folder with all it holds, so it must stay a subfolder of its own and
    // never be the shared cache folder itself.
    return pfJoin(pfJoin(base, "Domovia"), "ThumbnailCache");
}
QString PathFactory::rootThumbnailCachePathVersionFile() const { return pfJoin(rootThumbnailCachePath(), "version"); }
QString PathFactory::tmpDirPath() const { return QDir::tempPath(); }
