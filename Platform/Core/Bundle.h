#pragma once
// The program's bundle: its Resources/ folder (installed or in the build tree),
// named resources, string tables and the application-support folder.

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <mutex>

namespace fw {

// Whether path lies in folder once every symbolic link of both is resolved. A path that does
// not exist (yet) is judged by its nearest existing ancestor, so a link on the way that
// points outside the folder is caught before the file is made or looked for.
bool resolvedPathLiesInside(const QString& path, const QString& folder);

class Bundle {
public:
    static Bundle& mainBundle();

    QString bundlePath() const;    // the folder of the program
    QString resourcePath() const;  // its Resources/ folder
    void setResourcePath(const QString& path);  // tests and tools

    // Full path of "name.type" in Resources/ (or its sub folder); empty when absent.
    QString pathForResource(const QString& name, const QString& type, const QString& subdirectory = QString()) const;
    QStringList pathsForResourcesOfType(const QString& type, const QString& subdirectory = QString()) const;

    // A string from Resources/<language>.lproj/<table>.strings ("Localizable" when table is empty).
    // Not found: value when it is not empty, else the key itself.
    QString localizedString(const QString& key, const QString& value = QString(), const QString& table = QString()) const;
    QString language() const { return language_; }
    void setLanguage(const QString& lang);

    // The user's application-support folder for the program, made when missing.
    static QString applicationSupportPath();

    // Parses the text of a .strings file; false (and nothing in out) on a syntax error.
    static bool parseStringsFile(const QString& text, QHash<QString, QString>& out, QString* error = nullptr);

private:
    Bundle();
    const QHash<QString, QString>& table(const QString& name) const;
    QString resources_;
    QString language_ = QStringLiteral("en");
    mutable std::mutex mutex_;
    mutable QHash<QString, QHash<QString, QString>> tables_;
};

// The main bundle's text for a key of the main string table.
QString localizedText(const char* key);

}  // namespace fw
