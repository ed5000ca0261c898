#pragma once
// The files of an import: the model's name in the package (a safe file name, unique among the
// imported models, with a time hash), the folder that holds a model and its textures, and the
// copies into the package, which never write outside the model's folder and take only images
// from inside the folder the user confirmed.

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

class ImportHashUtils {
public:
    // The seconds since 1 January 2001 with six decimals and no decimal point.
    static QString generateHashcode();
    // The text before its last "["; a text without one as it is.
    static QString stringByRemovingHashcode(const QString& text);
};

class ImportNameUtils {
public:
    // The typed text as a file name of one component: "/", "\", ":" and control characters
    // become "_", and so do leading dots (no hidden or parent folder); empty or blank text gives
    // the untitled name. Spaces are kept as typed.
    static QString safeBaseName(const QString& typed);
    // The bases of the imported models in the folder (dot entries and plain files are none).
    static QStringList getAllExistingImportNamesInFolder(const QString& importModelsFolder);
    // The unique base ("Chair", "Chair (2)" …) followed by "[hash]".
    static QString getNewImportName(const QString& typed, const QString& importModelsFolder,
                                    const QString& hash = ImportHashUtils::generateHashcode());
    // The model's folder inside the import folder, or empty when the name would leave it.
    static QString modelFolderPath(const QString& importModelsFolder, const QString& name);
};

class ImportCopyUtils {
public:
    static bool createFolder(const QString& path);
    static bool copyModel(const QString& destination, const QString& source);
    // Copies each texture that is a readable image inside the confirmed folder into the model's
    // folder under its own file name (a second file of the same name from another folder gets
    // "name (2).ext"); answers, per copied source, the file name it has in the model's folder.
    static QHash<QString, QString> copyModelTextures(const QString& modelFolder, const QStringList& sources,
                                                     const QString& confirmedFolder);
};

class ImportFolderDetect {
public:
    // The folder to confirm for the Collada model's textures: the model's folder when the import
    // will copy one of them (copiedTexturesOfColladaModel); the model's own path when none.
    static QString folderOfColladaModel(const QString& modelPath);
    // The images the import copies: named by the model, beside it or below (names matched without
    // regard to case), readable as images.
    static QStringList copiedTexturesOfColladaModel(const QString& modelPath);
    // The texture paths the model names, resolved (only those it names relative to itself).
    static QStringList texturePathsOfColladaModel(const QString& modelPath, bool relativeOnly = false);
    // Whether folder is the detected folder or one above it, compared by path components.
    static bool canConfirm(const QString& chosenFolder, const QString& detectedFolder);
};
