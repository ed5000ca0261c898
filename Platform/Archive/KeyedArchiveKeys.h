/*
 * Spells out the dictionary keys and class names that KeyedArchiver writes and KeyedUnarchiver
 * looks up. A changed string makes archives already stored under the old one unreadable.
 */
#pragma once
// Names inside keyed archives shared by the archiver and the unarchiver.

#include <QtCore/QString>

namespace fw::KeyedArchiveKeys {

inline const QString Archiver = QStringLiteral("$archiver");
inline const QString Version = QStringLiteral("$version");
inline const QString Top = QStringLiteral("$top");
inline const QString Objects = QStringLiteral("$objects");
inline const QString Null = QStringLiteral("$null");
inline const QString ClassRef = QStringLiteral("$class");
inline const QString ClassName = QStringLiteral("$classname");
inline const QString Classes = QStringLiteral("$classes");

// The archiver's own encodings of collections and boxed values.
inline const QString Items = QStringLiteral("fw.objects");
// Runs parallel to the items of a dictionary entry: the key at position n belongs to the value at
// position n.
inline const QString Keys = QStringLiteral("fw.keys");
inline const QString Text = QStringLiteral("fw.string");
inline const QString Components = QStringLiteral("fw.components");
inline const QString Space = QStringLiteral("fw.space");
// The unarchiver picks boxed values out by the "fw." at the start of the class name, so these five
// must keep it.
inline const QString PointClass = QStringLiteral("fw.Point");
inline const QString SizeClass = QStringLiteral("fw.Size");
inline const QString RectClass = QStringLiteral("fw.Rect");
inline const QString RangeClass = QStringLiteral("fw.Range");
inline const QString ColorClass = QStringLiteral("fw.Color");

}  // namespace fw::KeyedArchiveKeys
