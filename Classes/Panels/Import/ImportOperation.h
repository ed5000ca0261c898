#pragma once
// A confirmed import: the model's folder in the package's ImportModels/ with a copy of the model
// and its textures, the model's temporary materials made final configurations of the document,
// the template written, and the library entry. Nothing is registered without a copied model.

#include "Classes/Panels/Import/ImportOptions.h"

#include <QtCore/QString>

#include <memory>

class IMaterialDocument;
class ImportSelection;
class LibData;
class AccessorDoc;

class ImportOperation {
public:
    // The new library entry, or null (logged) when nothing could be imported. The selection is
    // closed and cleared; confirmedFolder is the folder the textures may be taken from;
    // finalConfigIDs receives the configurations the import added to the document's table.
    static LibData* importPath(const QString& modelPath, const QString& confirmedFolder, const QString& fileName,
                               std::unique_ptr<ImportSelection>& selection, const ImportOptions* options,
                               IMaterialDocument* document, AccessorDoc* accessor, QStringList* finalConfigIDs = nullptr);
    // The import's one undo step in the document's history: its undo takes the library entry and
    // the configurations the import added (not only those the library model's mappings reach).
    static void prepareUndo(LibData* libData, const QStringList& finalConfigIDs, IMaterialDocument* document);
};
