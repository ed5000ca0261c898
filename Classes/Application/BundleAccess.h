#pragma once
// The paths inside a document package ("<name>.domovia/Contents/…") and the two files this layer
// reads back from one: the archive and the cache reference. A class of class operations only.

#include <QtCore/QByteArray>
#include <QtCore/QString>

class BundleAccess {
public:
    BundleAccess() = delete;

    static QString contentPathFromBundlePath(const QString& bundle);
    static QString pkgPathFromBundlePath(const QString& bundle);
    static QString objectsPathFromBundlePath(const QString& bundle);
    static QString importModelsPathFromBundlePath(const QString& bundle);
    static QString importTexturesPathFromBundlePath(const QString& bundle);
    static QString materialConfigPathFromBundlePath(const QString& bundle);
    static QString modelIDMapPathFromBundlePath(const QString& bundle);
    static QString cacheRefPathFromBundlePath(const QString& bundle);
    static QString backgroundPathFromBundlePath(const QString& bundle);
    static QString lmDependencyListImportedFromBundlePath(const QString& bundle);

    // The bytes of "Objects"; empty (logged) when it cannot be read or is not a plain file.
    static QByteArray objectsDataFromBundlePath(const QString& bundle);
    // "CacheRef" as text; empty (logged) when absent or unreadable, and when it is not of the form
    // the random number, a full stop and the time (itself with a full stop): the text names a folder that is later removed.
    static QString cacheRefFromBundlePath(const QString& bundle);
    static bool cacheRefIsWellFormed(const QString& cacheRef);
};
