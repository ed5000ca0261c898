/*
 * Turns a stored "prefix:suffix" path into a full one by looking up the prefix's folder for the
 * document and appending the converted suffix. The number of colon-separated parts decides the
 * route, and failures are logged and give an empty string, so callers should check for that.
 */
#include "Classes/Application/PathCompleter.h"

#include "Classes/Application/PathCompleterUtils.h"

#include "Platform/Core/Log.h"

#include <QtCore/QDir>

FW_DEFINE_CLASS(PathCompleter, fw::Object, fw::NotArchivable)

PathCompleter* PathCompleter::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[PathCompleter init]", className());
    return this;
}

PathCompleter* PathCompleter::initWithDocument(MyDocument* document)
{
    _document = document;
    return this;
}

QString PathCompleter::completePath(const QString& incompletePath) const
{
    static const char* const function = "-[PathCompleter completePath:]";
    const QStringList parts = incompletePath.split(QLatin1Char(':'));
    if (parts.size() == 2) {
        const QString& prefix = parts[0];
        const QString& suffix = parts[1];
        // These paths bypass the folder lookup and only gain a leading slash if they lack one:
        // "Untranslated:a/b" gives "/a/b". An empty suffix stays empty.
        if (prefix == QLatin1String("Untranslated")) {
            if (suffix.isEmpty() || suffix.startsWith(QLatin1Char('/')))
                return suffix;
            return QLatin1Char('/') + suffix;
        }
        const QString base = PathCompleterUtils::convertPrefix(prefix, _document);
        if (base.isEmpty()) {
            fw::logf("%s - %@ : %@", function, "no folder for prefix", incompletePath);
            return {};
        }
        const QString joined = base + QLatin1Char('/') + PathCompleterUtils::convertSuffix(suffix);
        // The suffix stays below its folder.
        const QString clean = QDir::cleanPath(joined);
        const QString cleanBase = QDir::cleanPath(base);
        // The added slash matters: with base /a/b, a path that cleans to /a/bc/x starts with /a/b
        // but lies outside it.
        if (clean != cleanBase && !clean.startsWith(cleanBase + QLatin1Char('/'))) {
            fw::logf("%s - %@ : %@", function, "path leaves its folder", incompletePath);
            return {};
        }
        return joined;
    }
    if (parts.size() == 1) {
        fw::logf("%s - %@ : %@", function, "only 1 component is ok?", incompletePath);
        // Without a colon the whole string is taken as a prefix, so the result is the folder
        // itself.
        return PathCompleterUtils::convertPrefix(parts[0], _document);
    }
    fw::logf("%s - %@ : %@, %i", function, "componentCount > 2 (path, componentCount)", incompletePath,
             int(parts.size()));
    // Three or more parts, such as "a:b:c", come back unchanged.
    return incompletePath;
}
