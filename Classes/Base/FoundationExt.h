#pragma once
// Conveniences on strings, arrays, values and URLs that the rest of the system calls everywhere.

#include "Platform/Core/Array.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QString>
#include <QtCore/QUrl>
#include <limits>

namespace StringExt {

// The platform's not-found location.
constexpr qint64 NotFound = std::numeric_limits<qint64>::max();

// Without leading and trailing blanks and tabs (line breaks stay).
QString trim(const QString& s);
// Location of the first occurrence, from the start index on; NotFound when absent (and for an empty
// search string or a start beyond the text).
qint64 indexOf(const QString& s, const QString& what);
qint64 indexOf(const QString& s, const QString& what, qint64 startIndex);
QString replace(const QString& s, const QString& what, const QString& with);
// False for an empty prefix or one longer than the text.
bool startsWith(const QString& s, const QString& prefix);
// "properties.height" -> "height"; anything not of two parts logs and answers a null string.
QString toKey(const QString& keyPath);
// "height" -> "properties.height".
QString toKeyPath(const QString& key);
// The ordinary comparison negated (-1, 0, 1), for sorting in descending order.
int compareInverted(const QString& s, const QString& other);
// Removes trailing copies of the character; the first character always stays.
void rightTrimCharacter(QString& s, const QString& character);

}  // namespace StringExt

namespace ArrayExt {

// The element, or null after a log line when the index is out of bounds (msg is not used).
fw::Value safeObjectAtIndex(const fw::Array* array, qint64 index, const QString& msg = QString());
// Nothing calls it: logs that it is unimplemented and answers false.
bool containsArray(const fw::Array* array, const fw::Array* other);

}  // namespace ArrayExt

namespace ValueExt {

fw::Point origin(const fw::Value& value);

}  // namespace ValueExt

namespace URLExt {

bool myIsEqualToURL(const QUrl& url, const QUrl& other);
// Whether other's path components are the first path components of url's path (equal paths count).
bool myIsContainedInURL(const QUrl& url, const QUrl& other, bool doLog = false);

}  // namespace URLExt
