#pragma once
// The model loaded for an import: its resource, read anew from the file for the document (the
// Collada reader enters its materials into the document's table as temporary configurations),
// and its measures. Held by the import panel until the import or a cancel destroys it.

#include "Classes/Panels/Import/ImportOptions.h"

#include <QtCore/QString>

#include <memory>

class IMaterialDocument;
class ModelResource;
class ObjectRootResource;

class ImportSelection {
public:
    // Loads the file; a selection without a root when the file does not read.
    static std::unique_ptr<ImportSelection> Load(const QString& modelPath, IMaterialDocument* document);
    ~ImportSelection();
    ImportSelection(const ImportSelection&) = delete;
    ImportSelection& operator=(const ImportSelection&) = delete;

    const QString& path() const { return _path; }
    ModelResource* resource() const { return _resource; }
    // The model's tree, or null when the file gave none.
    ObjectRootResource* root() const;
    ImportMeasures measures;

    // Takes the model's temporary configurations out of the document's table (at a cancel, or
    // handed to the import to finalize), and lets the model go.
    void Close(IMaterialDocument* document);

private:
    ImportSelection() = default;
    void forbidTextureFolder();
    QString _path;
    QString _textureFolder;  // allowed for the model's texture paths until closed
    ModelResource* _resource = nullptr;  // one hold while loaded
};
