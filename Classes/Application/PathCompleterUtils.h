#pragma once
// Incomplete paths ("Prefix:suffix"): taking them apart, putting them together, and the folder each
// prefix stands for. A class of class operations only.

#include <QtCore/QString>
#include <QtCore/QStringList>

class MyDocument;

class PathCompleterUtils {
public:
    PathCompleterUtils() = delete;

    static QString mergePrefix(const QString& prefix, const QString& suffix);
    static QStringList splitInPrefixAndSuffix(const QString& path);
    static QString prefixOf(const QString& path);
    static QString suffixOf(const QString& path);
    // The folder of a prefix; an unknown prefix is answered unchanged (logged); "Untranslated" is empty.
    static QString convertPrefix(const QString& prefix, MyDocument* document);
    static QString convertSuffix(const QString& suffix);
    static bool pathIsValid(const QString& path);
    static bool prefixIsKnown(const QString& prefix);
};
