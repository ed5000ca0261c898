#pragma once
// Incomplete file paths: a base word, a colon and a path relative to that base
// ("Models:Stairs/Structure/S_Stair.xml"), completed against the library folders or the
// document package. Paths come from documents and templates, so completion is confined:
// a relative part with a ".." component or an absolute part is refused, a completed path
// must stay inside its base folder (also after resolving links), an unknown base word is
// no path, and an absolute ("Untranslated") path completes only when the user chose it.

#include <QtCore/QString>

namespace fw {
class Object;
}

enum class FilePathBaseId : int {
    Invalid = -1,
    Untranslated = 0,
    Models = 1,
    Textures = 2,
    DocImportModels = 3,
    DocImportTextures = 4,
};

// The id of a base word (exact, case-sensitive); any other word is Invalid.
FilePathBaseId FilePathBaseIdFromName(const QString& word);
// The word of an id; "NO_MCONFIG_INCOMPLETE_PATH" for any other.
QString FilePathBaseIdName(FilePathBaseId id);
// "Models:" and the like; empty (with a log line) for Invalid and unknown ids.
QString GetBasePath_Incomplete(FilePathBaseId id);
// The absolute base folder with a trailing "/": "/" for Untranslated, empty when the folder
// is absent; the document serves the package folders.
QString GetBasePath_Complete(FilePathBaseId id, fw::Object* document);

class FilePath {
public:
    FilePath() = default;
    explicit FilePath(const QString& incompletePath);
    FilePath(FilePathBaseId base, const QString& path);
    // An absolute path the user chose (in an open panel): it may complete as Untranslated.
    static FilePath userChosenPath(const QString& absolutePath);
    // An absolute folder whose files an Untranslated path may name while it is allowed (the folder
    // of a model the user chose to import, while it is read); each allow is undone by one forbid.
    static void AllowUntranslatedFolder(const QString& absoluteFolder);
    static void ForbidUntranslatedFolder(const QString& absoluteFolder);

    void SetFromIncompletePath(const QString& text);
    void Set(FilePathBaseId base, const QString& path);

    FilePathBaseId GetBase() const { return base; }
    bool IsUserChosen() const { return userChosen; }
    QString GetIncompletePath() const;
    // The absolute path, or the empty string (with a log line) when it is no confined path.
    QString GetCompletePath(fw::Object* document) const;
    QString GetBasePath_Complete(fw::Object* document) const;
    const QString& GetRelativePath() const { return path; }
    QString GetLastPathComponent() const;

    bool operator==(const FilePath& o) const { return base == o.base && path == o.path; }
    bool operator!=(const FilePath& o) const { return !(*this == o); }

private:
    FilePathBaseId base = FilePathBaseId::Invalid;
    QString path;
    bool userChosen = false;
};
