#pragma once
// What the building-properties, brick and material editor panels need of their document, which the
// application layer supplies: the sheet's document with its model and material sides.

#include "Classes/GUIUtilities/ExtPanelController.h"

class AccessorDoc;
class Building;
class IMaterialDocument;
class IModelDocument;
class ITextureMenu;

#include "Platform/Core/Array.h"

#include <QtCore/QHash>

class AccessorServices;
class GraphicsInspectorView;
class UndoFacade;

// The undo steps of the edits inside a panel: the state is taken when an edit begins and the step
// registered when it ends, so an edit whose value arrives only at its end (typing) keeps its step.
class PanelEditSteps {
public:
    void begin(const QString& key, const fw::Ref<fw::Array>& descs, const QString& title);
    void end(const QString& key, UndoFacade* facade, int mode, AccessorServices* accessor);

private:
    struct Pending {
        fw::Ref<fw::Array> descs;
        QString title;
    };
    QHash<QString, Pending> _pending;
};

// Ends the typing in the fields of an inspector view, so that OK and Apply take what was typed.
void endTypingInFieldEditors(GraphicsInspectorView* view);

class IMaterialEditorDocument : public IExtPanelDocument {
public:
    virtual IModelDocument* modelDocument() = 0;
    virtual IMaterialDocument* materialDocument() = 0;
    virtual Building* building() = 0;
    // Copies a picture file into the package as a texture with its material and reports the new
    // texture to the menu; false (logged) when the file is no loadable picture.
    virtual bool importTextureFromFilePath(const QString& path, ITextureMenu* textureMenu, AccessorDoc* accessor) = 0;
};
