#pragma once
// Documents keep entity and character references as written; these turn them into text
// and text back into escaped form.

#include <QtCore/QString>

namespace fw::XMLEscaping {

// Resolves the predefined entities and character references; other references stay as written.
QString unescape(const QByteArray& raw);
// Attribute values: raw tabs and line breaks read as spaces (XML attribute normalisation).
QString unescapeAttribute(const QByteArray& raw);
QByteArray escapeText(const QString& text);
QByteArray escapeAttribute(const QString& text);

}  // namespace fw::XMLEscaping
