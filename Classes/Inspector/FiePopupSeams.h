#pragma once
// What the material pop-ups of the inspector need of the document class, which sits above them: the
// document's material side (its table, texture menu tree, thumbnails and path completion) and its
// add-texture dialog.

#include "Platform/Core/Seam.h"

class IMaterialDocument;
class ITextureMenu;
class DocumentHandle;

struct IFieMaterialDocuments {
    virtual ~IFieMaterialDocuments() = default;
    virtual IMaterialDocument* materialDocument(DocumentHandle* document) = 0;
    // Lets the user choose picture files; each one imported is reported to the delegate, a cancel too.
    virtual void openAddTextureDialog(DocumentHandle* document, ITextureMenu* delegate) = 0;
    static IFieMaterialDocuments& absent();
};
