#include "Classes/Application/BundleAccess.h"

#include "Classes/Base/PackageFiles.h"

#include "Platform/Core/Log.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

namespace {
QString bundleEntry(const QString& bundle, const char* name)
{
    return BundleAccess::contentPathFromBundlePath(bundle) + QLatin1Char('/') + QLatin1String(name);
}
// The archive is read whole; a package entry this large is not a document of ours.
constexpr qint64 kMaxObjectsBytes = qint64(1) << 30;
}  // namespace

QString BundleAccess::contentPathFromBundlePath(const QString& bundle)
{
    return bundle + QStringLiteral("/Contents");
}
QString BundleAccess::pkgPathFromBundlePath(const QString& b) { return bundleEntry(b, "PkgInfo"); }
QString BundleAccess::objectsPathFromBundlePath(const QString& b) { return bundleEntry(b, "Objects"); }
QString BundleAccess::importModelsPathFromBundlePath(const QString& b) { return bundleEntry(b, "ImportModels"); }
QString BundleAccess::importTexturesPathFromBundlePath(const QString& b) { return bundleEntry(b, "ImportTextures"); }
QString BundleAccess::materialConfigPathFromBundlePath(const QString& b) { return bundleEntry(b, "Materials.xml"); }
QString BundleAccess::modelIDMapPathFromBundlePath(const QString& b) { return bundleEntry(b, "ModelIDMap"); }
QString BundleAccess::cacheRefPathFromBundlePath(const QString& b) { return bundleEntry(b, "CacheRef"); }
QString BundleAccess::backgroundPathFromBundlePath(const QString& b) { return bundleEntry(b, "BgLayers"); }
QString BundleAccess::lmDependencyListImportedFromBundlePath(const QString& b)
{
    return bundleEntry(b, "LMDependencyListImported.plist");
}

QByteArray BundleAccess::objectsDataFromBundlePath(const QString& bundle)
{
    const QString path = objectsPathFromBundlePath(bundle);
    QString why;
    std::optional<QByteArray> data;
    if (PackageFiles::isPlainInside(bundle, path, false, &why))
        data = PackageFiles::readFile(path, kMaxObjectsBytes, &why);
    if (!data || data->isEmpty()) {
        fw::logf("%s - %@ : %@", "+[BundleAccess objectsDataFromBundlePath:]", "data == NULL", why.isEmpty() ? path : why);
        return {};
    }
    return *data;
}

bool BundleAccess::cacheRefIsWellFormed(const QString& cacheRef)
{
    static const QRegularExpression form(QStringLiteral("\\A[0-9]{1,20}\\.[0-9]{1,20}\\.[0-9]{1,40}\\z"));
    return form.match(cacheRef).hasMatch();
}

QString BundleAccess::cacheRefFromBundlePath(const QString& bundle)
{
    static const char* const function = "+[BundleAccess cacheRefFromBundlePath:]";
    const QString path = cacheRefPathFromBundlePath(bundle);
    QString why;
    if (!PackageFiles::isPlainInside(bundle, path, false, &why)) {
        fw::logf("%s - %@ : %@", function, "no file at path", why);
        return {};
    }
    const std::optional<QByteArray> data = PackageFiles::readFile(path, 128, &why);
    if (!data) {
        fw::logf("%s - %@ : %@", function, "data == NULL", why);
        return {};
    }
    const QString text = QString::fromUtf8(*data);
    if (data->isEmpty() || !cacheRefIsWellFormed(text)) {
        fw::logf("%s - %@ == NULL", function, "str");
        return {};
    }
    return text;
}
