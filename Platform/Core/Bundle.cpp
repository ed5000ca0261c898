/*
 * Finds the application's resource folder, and looks up files and translated strings in it. The
 * folder is chosen once, when the single bundle is first asked for, and can be replaced later.
 * String tables are parsed on first use and cached by name; changing the folder or the language
 * empties that cache, so the next lookup reads again. Lookups of single files refuse names that
 * would lead out of the folder, both by their spelling and after links are resolved.
 */
#include "Platform/Core/Bundle.h"

#include "Platform/Core/Log.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

#ifndef DOMOVIA_SOURCE_RESOURCES
#define DOMOVIA_SOURCE_RESOURCES ""
#endif

namespace fw {

Bundle::Bundle()
{
    QStringList candidates;
    const QString env = qEnvironmentVariable("DOMOVIA_RESOURCES");
    if (!env.isEmpty())
        candidates << env;
    // applicationDirPath() needs the application object. If the bundle is first used before that
    // exists, the two folders near the executable are not tried.
    if (QCoreApplication::instance()) {
        const QString exe = QCoreApplication::applicationDirPath();
        candidates << exe + QStringLiteral("/Resources") << exe + QStringLiteral("/../share/domovia/Resources");
    }
    candidates << QString::fromUtf8(DOMOVIA_SOURCE_RESOURCES);
    // The first candidate that is a directory wins, so a DOMOVIA_RESOURCES that names none falls
    // through to the next.
    for (const QString& c : candidates) {
        if (!c.isEmpty() && QFileInfo(c).isDir()) {
            resources_ = QDir(c).canonicalPath();
            break;
        }
    }
    if (resources_.isEmpty())
        log(QStringLiteral("Bundle - no Resources folder found"));
}

Bundle& Bundle::mainBundle()
{
    // Allocated and not deleted, so the bundle can still be used while other static objects are
    // destroyed at exit.
    static Bundle* b = new Bundle;
    return *b;
}

QString Bundle::bundlePath() const
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without an application object, the folder that holds the resources stands in:
    // "/opt/x/Resources" gives "/opt/x".
    return QFileInfo(resources_).absolutePath();
}

QString Bundle::resourcePath() const { return resources_; }

void Bundle::setResourcePath(const QString& path)
{
    std::lock_guard<std::mutex> g(mutex_);
    resources_ = path;
    // The cached tables came from the old folder and would otherwise go on being answered.
    tables_.clear();
}

void Bundle::setLanguage(const QString& lang)
{
    std::lock_guard<std::mutex> g(mutex_);
    language_ = lang;
    tables_.clear();
}

// Also answers for a path that does not exist yet, by judging its nearest existing ancestor: with
// folder /r, a new /r/a/b is judged by /r if a is missing too. A folder that does not exist
// contains nothing.
bool resolvedPathLiesInside(const QString& path, const QString& folder)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty())
        return false;
    // The nearest part of the path that exists, resolved; a dangling link counts as existing
    // (and does not resolve), since what is made through it would land at its target.
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Ends at the latest at the file system root, whose parent is itself.
    while (!QFileInfo::exists(existing) && !QFileInfo(existing).isSymLink()) {
        const QString parent = QFileInfo(existing).path();
        if (parent == existing)
            return false;
        existing = parent;
    }
    const QString real = QFileInfo(existing).canonicalFilePath();
    // The '/' after root matters: without it /r2/x would count as inside /r. A dangling link
    // leaves real empty and so gives false.
    return !real.isEmpty() && (real == root || real.startsWith(root + QLatin1Char('/')));
}

QString Bundle::pathForResource(const QString& name, const QString& type, const QString& subdirectory) const
{
    if (resources_.isEmpty() || name.isEmpty())
        return {};
    // Resource names never leave the bundle.
    if (name.contains(QLatin1String("..")) || QDir::isAbsolutePath(name) || subdirectory.contains(QLatin1String(".."))
        || type.contains(QLatin1String("..")) || type.contains(QLatin1Char('/')))
        return {};
    const QString file = type.isEmpty() ? name : name + QLatin1Char('.') + type;
    const QString dir = subdirectory.isEmpty() ? resources_ : resources_ + QLatin1Char('/') + subdirectory;
    // Checked again once links are resolved: a link inside Resources/ may point anywhere.
    for (const QString& path : {dir + QLatin1Char('/') + file, dir + QStringLiteral("/%1.lproj/").arg(language_) + file})
        if (QFileInfo::exists(path) && resolvedPathLiesInside(path, resources_))
            return path;
    return {};
}

// Lists the one folder, sorted by name, without going into subfolders or the language folder.
QStringList Bundle::pathsForResourcesOfType(const QString& type, const QString& subdirectory) const
{
    if (subdirectory.contains(QLatin1String("..")))
        return {};
    QDir dir(subdirectory.isEmpty() ? resources_ : resources_ + QLatin1Char('/') + subdirectory);
    QStringList out;
    const QStringList filter{type.isEmpty() ? QStringLiteral("*") : QStringLiteral("*.") + type};
    for (const QString& f : dir.entryList(filter, QDir::Files, QDir::Name))
        out << dir.filePath(f);
    return out;
}

QString localizedText(const char* key)
{
    return Bundle::mainBundle().localizedString(QLatin1String(key));
}

// A missing translation falls back to value, and to the key itself when value is empty, so a
// caller that passes just a key gets readable text.
QString Bundle::localizedString(const QString& key, const QString& value, const QString& tableName) const
{
    if (key.isEmpty())
        return value;
    const auto& t = table(tableName.isEmpty() ? QStringLiteral("Localizable") : tableName);
    auto it = t.constFind(key);
    if (it != t.constEnd())
        return *it;
    return value.isEmpty() ? key : value;
}

const QHash<QString, QString>& Bundle::table(const QString& name) const
{
    std::lock_guard<std::mutex> g(mutex_);
    auto it = tables_.constFind(name);
    if (it != tables_.constEnd())
        return *it;
    // Stays empty when the file is missing or does not parse, and is cached like that, so the file
    // is not tried again until the cache is cleared. Only a parse failure is logged.
    QHash<QString, QString> parsed;
    const QString path = resources_ + QStringLiteral("/%1.lproj/%2.strings").arg(language_, name);
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        QString error;
        if (!parseStringsFile(QString::fromUtf8(f.readAll()), parsed, &error))
            logf("Bundle - string table %@: %@", path, error);
    }
    return *tables_.insert(name, parsed);
}

// Reads entries of the form "key" = "value"; with comments and white space allowed between the
// parts. The lambdas share the position i and the line number used in messages. A repeated key
// takes its last value. Entries gather in result, so a failure leaves out as it was.
bool Bundle::parseStringsFile(const QString& text, QHash<QString, QString>& out, QString* error)
{
    QHash<QString, QString> result;
    qsizetype i = 0;
    const qsizetype n = text.size();
    int line = 1;
    auto fail = [&](const char* what) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(line).arg(QLatin1String(what));
        return false;
    };
    // Loops because white space and comments may alternate. False means a block comment without an
    // end; a line comment may run to the end of the text.
    auto skip = [&]() -> bool {
        for (;;) {
            while (i < n && text[i].isSpace()) {
                if (text[i] == u'\n') ++line;
                ++i;
            }
            if (i + 1 < n && text[i] == u'/' && text[i + 1] == u'*') {
                const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
                if (end < 0) return false;
                line += int(text.mid(i, end - i).count(u'\n'));
                i = end + 2;
            } else if (i + 1 < n && text[i] == u'/' && text[i + 1] == u'/') {
                while (i < n && text[i] != u'\n') ++i;
            } else {
                return true;
            }
        }
    };
    auto quoted = [&](QString& s) -> bool {
        if (i >= n || text[i] != u'"') return false;
        ++i;
        while (i < n && text[i] != u'"') {
            QChar c = text[i++];
            if (c == u'\\' && i < n) {
                QChar e = text[i++];
                if (e == u'n') c = u'\n';
                else if (e == u't') c = u'\t';
                else if (e == u'r') c = u'\r';
                else if (e == u'U' || e == u'u') {
                    bool ok = false;
                    c = QChar(char16_t(text.mid(i, 4).toUShort(&ok, 16)));
                    if (!ok) return false;
                    i += 4;
                } else c = e;
            } else if (c == u'\n') {
                ++line;
            }
            s += c;
        }
        // The text ended before the closing quote. This also catches an i that the step of four
        // carried past n.
        if (i >= n) return false;
        ++i;
        return true;
    };
    for (;;) {
        if (!skip()) return fail("unterminated comment");
        // The one way to succeed: the text may end between entries, but not within one.
        if (i >= n) break;
        QString key, value;
        if (!quoted(key)) return fail("expected a quoted key");
        if (!skip()) return fail("unterminated comment");
        if (i < n && text[i] == u';') {  // "key"; means the key is its own value
            ++i;
            result.insert(key, key);
            continue;
        }
        if (i >= n || text[i] != u'=') return fail("expected '='");
        ++i;
        if (!skip()) return fail("unterminated comment");
        if (!quoted(value)) return fail("expected a quoted value");
        if (!skip()) return fail("unterminated comment");
        if (i >= n || text[i] != u';') return fail("expected ';'");
        ++i;
        result.insert(key, value);
    }
    out = result;
    return true;
}

QString Bundle::applicationSupportPath()
{
    // The fallback serves platforms or setups where Qt names no writable data folder. mkpath makes
    // missing parents too and accepts a folder that already exists, so calling this repeatedly is
    // fine.
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    const QString path = base + QStringLiteral("/Domovia");
    QDir().mkpath(path);
    return path;
}

}  // namespace fw
