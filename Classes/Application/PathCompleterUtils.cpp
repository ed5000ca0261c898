/*
 * Splits "Prefix:suffix" strings at the colon, joins them, and maps a prefix to the folder it
 * stands for. Nothing is kept between calls: a folder comes from the application bundle or from
 * the document passed in. The splitting functions log a string without exactly one colon and still
 * return, so a caller has to judge the result itself.
 */
#include "Classes/Application/PathCompleterUtils.h"

#include "Classes/Application/MyDocument.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"

namespace {
QString withoutLeadingSlash(const QString& s)
{
    // Removes one slash at most: "/a/b" becomes "a/b", while "//a" becomes "/a".
    return s.startsWith(QLatin1Char('/')) ? s.mid(1) : s;
}
QString modelsFolder()
{
    return fw::Bundle::mainBundle().resourcePath() + QStringLiteral("/Models");
}
}  // namespace

QString PathCompleterUtils::mergePrefix(const QString& prefix, const QString& suffix)
{
    return prefix + QLatin1Char(':') + withoutLeadingSlash(suffix);
}

QStringList PathCompleterUtils::splitInPrefixAndSuffix(const QString& path)
{
    // "Models:/a/b" gives "Models" and "a/b". Without a colon, or with two, the raw parts are
    // returned after logging, so the list's size tells whether the split worked.
    QStringList parts = path.split(QLatin1Char(':'));
    if (parts.size() == 2) {
        parts[1] = withoutLeadingSlash(parts[1]);
        return parts;
    }
    if (path.isEmpty())
        fw::logf("%s - %@", "+[PathCompleterUtils splitInPrefixAndSuffix:]", "pIncompletePath == ''");
    else
        fw::logf("%s - %@ : %@", "+[PathCompleterUtils splitInPrefixAndSuffix:]", "[components count] != 2", path);
    return parts;
}

static QString pathComponentAt(const QString& path, int index, const char* function)
{
    // Unlike splitInPrefixAndSuffix, this leaves the suffix's leading slash in place: "Models:/a"
    // gives "/a" at index 1.
    const QStringList parts = path.split(QLatin1Char(':'));
    if (parts.size() == 2)
        return parts[index];
    fw::logf("%s - %@ : %@, %i", function, "wrong component count (path, component count)", path, int(parts.size()));
    return {};
}

QString PathCompleterUtils::prefixOf(const QString& path)
{
    return pathComponentAt(path, 0, "+[PathCompleterUtils prefixOf:]");
}

QString PathCompleterUtils::suffixOf(const QString& path)
{
    return pathComponentAt(path, 1, "+[PathCompleterUtils suffixOf:]");
}

bool PathCompleterUtils::prefixIsKnown(const QString& prefix)
{
    static const QStringList known = {"Models", "Textures", "DocImportModels", "DocImportTextures", "BgLayers",
                                      "Untranslated"};
    return known.contains(prefix);
}

QString PathCompleterUtils::convertPrefix(const QString& prefix, MyDocument* document)
{
    if (prefix == QLatin1String("Models"))
        return modelsFolder();
    if (prefix == QLatin1String("Textures"))
        return modelsFolder() + QStringLiteral("/Textures");
    // The document's folders need a document; with null the answer is empty, the same as for
    // "Untranslated".
    if (prefix == QLatin1String("DocImportModels"))
        return document ? document->importModelsPath() : QString();
    if (prefix == QLatin1String("DocImportTextures"))
        return document ? document->importTexturesPath() : QString();
    if (prefix == QLatin1String("BgLayers"))
        return document ? document->bgLayersPath() : QString();
    if (prefix == QLatin1String("Untranslated"))
        return {};
    fw::logf("%s - %@ : %@", "+[PathCompleterUtils convertPrefix:document:]", "unknown prefix", prefix);
    return prefix;
}

QString PathCompleterUtils::convertSuffix(const QString& suffix)
{
    return withoutLeadingSlash(suffix);
}

bool PathCompleterUtils::pathIsValid(const QString& path)
{
    return path.contains(QLatin1Char(':'));
}
