#pragma once
// Documents keep entity and character references as written; these turn them into text
// and text back into escaped form.

#include <QtCore/QString>

namespace fw::XMLEscaping {

// Resolves the predefined entities and character references; other references stay as written.
QString unescape(const QByteArray& raw);
// Attribute values: raw tabs and line breaks read as spaces (XML attribute normalisation).
QString unescapeAttribute(const QByteArray& raw);
// Appends the text of raw to out with every reference resolved; false (the reference in bad)
// at a reference other than the five predefined entities and character references of
// characters XML allows, or at an '&' that starts none.
bool unescapeStrict(const char* raw, size_t size, QByteArray& out, QByteArray* bad = nullptr);
// Well-formed UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF.
bool isValidUTF8(const char* data, size_t size);
QByteArray escapeText(const QString& text);
QByteArray escapeAttribute(const QString& text);

}  // namespace fw::XMLEscaping
