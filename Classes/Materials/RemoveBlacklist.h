#pragma once
// The imported models the user deleted from the library, whose folders leave the package only when
// the document is opened or closed (so the deletion stays undoable), and the cleaning of imported
// models' textures that nothing uses any more. Removal never leaves the package's
// "Contents/ImportModels" and "Contents/ImportTextures" folders.

#include "Platform/Core/Object.h"

#include <QtCore/QStringList>

class IMaterialDocument;

class RemoveBlacklist : public fw::Object {
    FW_OBJECT(RemoveBlacklist, fw::Object)
public:
    void initWithDocument(IMaterialDocument* document);
    void init();  // refused

    void rememberImportModelIncompletePathToRemove(const QString& incompletePath);
    void unrememberImportModelIncompletePathToRemove(const QString& incompletePath);
    void documentDidLoad();
    void documentWillClose();
    const QStringList& unconfirmedIncompletePathes() const { return unconfirmedIncompletePathes_; }

private:
    void _cleanDocumentFromUnconfirmedImportedModels();
    void _cleanDocumentFromUnnescessaryImplicitlyImportedTextures();
    IMaterialDocument* document_ = nullptr;
    QStringList unconfirmedIncompletePathes_;
};
