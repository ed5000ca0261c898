#pragma once
// What the building-properties, brick and material editor panels need of their document, which the
// application layer supplies: the sheet's document with its model and material sides.

#include "Classes/GUIUtilities/ExtPanelController.h"

class AccessorDoc;
class Building;
class IMaterialDocument;
class IModelDocument;
class ITextureMenu;

class IMaterialEditorDocument : public IExtPanelDocument {
public:
    virtual IModelDocument* modelDocument() = 0;
    virtual IMaterialDocument* materialDocument() = 0;
    virtual Building* building() = 0;
    // Copies a picture file into the package as a texture with its material and reports the new
    // texture to the menu; false (logged) when the file is no loadable picture.
    virtual bool importTextureFromFilePath(const QString& path, ITextureMenu* textureMenu, AccessorDoc* accessor) = 0;
};
