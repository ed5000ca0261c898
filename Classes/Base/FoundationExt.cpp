/*
 * Small stateless helpers that answer bad input with a value instead of an exception: NotFound, a
 * null string, a null Value or false. Several test their arguments before calling Qt because Qt's
 * own answer for empty strings differs.
 */
#include "Classes/Base/FoundationExt.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"

#include <QtCore/QStringList>

namespace StringExt {

// The category covers the no-break space and other Unicode spaces as well as the plain one. Line
// breaks do not belong to it and so stay.
static bool isBlank(QChar c) { return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; }

QString trim(const QString& s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    return s.mid(begin, end - begin);
}

qint64 indexOf(const QString& s, const QString& what) { return indexOf(s, what, 0); }

qint64 indexOf(const QString& s, const QString& what, qint64 startIndex)
{
    // Qt would find an empty string at the start index. NotFound is the largest qint64, not -1, so
    // callers must compare with it and not test for a negative result.
    if (what.isEmpty() || startIndex < 0 || startIndex >= s.size())
        return NotFound;
    const qsizetype i = s.indexOf(what, qsizetype(startIndex));
    return i < 0 ? NotFound : qint64(i);
}

QString replace(const QString& s, const QString& what, const QString& with)
{
    // Qt would insert the replacement between all characters for an empty search string.
    if (what.isEmpty())
        return s;
    return QString(s).replace(what, with);
}

bool startsWith(const QString& s, const QString& prefix)
{
    // Qt answers true for an empty prefix, so this case is decided first.
    if (prefix.isEmpty() || prefix.size() > s.size())
        return false;
    return s.startsWith(prefix);
}

QString toKey(const QString& keyPath)
{
    const QStringList parts = keyPath.split(QLatin1Char('.'));
    // Only the number of parts counts, not the first word: "height" and "a.b.c" both fail.
    if (parts.size() == 2)
        return parts[1];
    fw::logf("%s - %@ : %@", "-[NSString(KeyPath) toKey]", QString("can't be parsed"), keyPath);
    return QString();
}

QString toKeyPath(const QString& key) { return fw::format("properties.%@", key); }

int compareInverted(const QString& s, const QString& other)
{
    const int c = s.compare(other);
    return c < 0 ? 1 : (c > 0 ? -1 : 0);
}

void rightTrimCharacter(QString& s, const QString& character)
{
    if (character.size() != 1)
        return;
    qsizetype i = s.size() - 1;
    // Stopping at index 1 keeps the first character: with "0", "1.500" becomes "1.5" and "000"
    // becomes "0". An empty text stays empty.
    while (i >= 1 && s[i] == character[0])
        --i;
    s.truncate(i + 1);
}

}  // namespace StringExt

namespace ArrayExt {

fw::Value safeObjectAtIndex(const fw::Array* array, qint64 index, const QString&)
{
    // A null array counts as empty, so any index into it is out of bounds.
    const qint64 count = array ? array->count() : 0;
    if (index >= 0 && index < count)
        return array->objectAtIndex(index);
    fw::logf("%s - %@ : %i, %i", "-[NSArray(Validations) safeObjectAtIndex:msg:]",
             fw::format("%i : index is out of bounds (index, count)", index), index, count);
    return fw::Value();
}

bool containsArray(const fw::Array* array, const fw::Array*)
{
    fw::logf("%s - unimplemented! ('%@')", "-[NSArray(Compare) containsArray:]",
             array ? array->className() : QString("Array"));
    return false;
}

}  // namespace ArrayExt

namespace ValueExt {

fw::Point origin(const fw::Value& value) { return value.toPoint(); }

}  // namespace ValueExt

namespace URLExt {

// Reduces a URL to its path, so a file URL and a URL without a scheme are equal when their paths
// are.
static QString pathOf(const QUrl& url) { return url.isLocalFile() ? url.toLocalFile() : url.path(); }

// Path components as the platform splits them: a leading "/" is a component, trailing ones are dropped.
static QStringList components(const QString& path)
{
    QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (path.startsWith(QLatin1Char('/')))
        parts.prepend(QStringLiteral("/"));
    return parts;
}

bool myIsEqualToURL(const QUrl& url, const QUrl& other) { return pathOf(url) == pathOf(other); }

bool myIsContainedInURL(const QUrl& url, const QUrl& other, bool)
{
    // Comparing components instead of text keeps "/a/bc" out of "/a/b". An empty path has no
    // components and therefore contains every URL.
    const QStringList mine = components(pathOf(url));
    const QStringList theirs = components(pathOf(other));
    if (theirs.size() > mine.size())
        return false;
    for (qsizetype i = 0; i < theirs.size(); ++i)
        if (theirs[i] != mine[i])
            return false;
    return true;
}

}  // namespace URLExt
