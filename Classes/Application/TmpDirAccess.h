#pragma once
// Creating, copying and removing document packages, and the private folder where the packages of
// never-saved documents live. A class of class operations only.
//
// Packages are replaced whole: a new package is built beside its destination under a hidden
// staging name and exchanged with the old one in one rename, so a failed or interrupted copy or
// save leaves either the old package or the new one at the destination, never a mixture.

#include <QtCore/QString>

class MaterialCache;

class TmpDirAccess {
public:
    TmpDirAccess() = delete;

    // The user's private folder for untitled packages (created 0700, refused when it is a link or
    // belongs to someone else); empty when it cannot be made.
    static QString privateTmpFolder();
    // The first "tmp%i.domovia" in the private folder at which nothing exists.
    static QString findTmpPath();
    // Makes the package's missing entries; false when a folder, "PkgInfo" or "Materials.xml" failed.
    static bool createBundleStructureAt(const QString& path);
    static bool removeBundleStructureAt(const QString& path);
    // Copies the source package over the destination; the old destination goes only once the copy
    // is complete. The source stays in place. The material cache hears of the new path.
    static bool moveBundleStructureFrom(const QString& source, const QString& destination, MaterialCache* cache);
    // A private copy of an opened package (its path's bytes), in which the document works until it
    // is saved: only its plain files and folders, whatever their names' encoding; the other entries
    // are listed in skipped. Empty (why says why) on failure.
    static QString makeWorkingCopyOfBundle(const QByteArray& package, QStringList* skipped, QString* why);
    static void _buildCacheRefAtPath(const QString& filePath);

    // The steps of a whole replacement, for the document's save.
    // A complete copy of the source package beside the destination; empty on failure (nothing left).
    static QString stageCopyOfBundle(const QString& source, const QString& destination);
    // Puts the staged package in the destination's place (at nativeDestination's bytes when given:
    // a name that is not UTF-8); the old package, if any, is removed after.
    static bool commitStagedBundle(const QString& staged, const QString& destination,
                                   const QByteArray& nativeDestination = {});
    // Copies a folder tree (files, folders; links, pipes and devices are refused). False on the first
    // failure, with nothing left at the destination.
    static bool copyTree(const QString& source, const QString& destination);
    // Tests: a step of the save announces itself here before it runs.
    static void (*stepHook)(const char* step);
};
