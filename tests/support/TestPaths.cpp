/*
 * Turns two compile-time macros into folder paths and searches for files from the test folder's
 * parent.
 */
#include "tests/support/TestPaths.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>

QString testSourceDir() { return QStringLiteral(DOMOVIA_TEST_SOURCE_DIR); }

QString testResourcesDir() { return QStringLiteral(DOMOVIA_RESOURCES_DIR); }

QStringList checkoutFilesUnder(const QString& folder, const QStringList& patterns)
{
    QStringList files;
    // absolutePath() folds the "/../" away, so "tests/../Classes" is walked as "Classes".
    QDirIterator it(QDir(testSourceDir() + QStringLiteral("/../") + folder).absolutePath(), patterns, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // Unsorted, and empty when the folder is missing.
    return files;
}
