#pragma once
// What the material pop-ups of the inspector need of the document class, which sits above them: its
// add-texture dialog. The document's material side they take by a cast of the handle
// (materialDocumentOf).

#include "Platform/Core/Seam.h"

class ITextureMenu;
class DocumentHandle;

struct IFieMaterialDocuments {
    virtual ~IFieMaterialDocuments() = default;
    // Lets the user choose picture files; each one imported is reported to the delegate, a cancel too.
    virtual void openAddTextureDialog(DocumentHandle* document, ITextureMenu* delegate) = 0;
    static IFieMaterialDocuments& absent();
};
