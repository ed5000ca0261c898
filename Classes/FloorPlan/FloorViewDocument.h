#pragma once
// What the floor view needs of the document it edits. The document class implements it (or keeps
// a FloorViewDocument, the plain state below); the view keeps it unretained.

#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>

class AccessorDoc;
class IModelDocument;
class IPerspective;
class Perspective;
namespace fw {
class Event;
}

// The clipboard and delete commands of the document (the copy-paste manager).
class IFVCopyPaste {
public:
    virtual ~IFVCopyPaste() = default;
    virtual bool canCut(AccessorDoc& accessor) = 0;
    virtual bool canCopy(AccessorDoc& accessor) = 0;
    virtual bool canPaste(AccessorDoc& accessor) = 0;
    virtual bool canDelete(AccessorDoc& accessor) = 0;
    virtual bool canDuplicate(AccessorDoc& accessor) = 0;
    virtual void cutSelection(AccessorDoc& accessor) = 0;
    virtual void copySelection(AccessorDoc& accessor) = 0;
    virtual void pasteSelection(AccessorDoc& accessor) = 0;
    virtual void deleteSelection(AccessorDoc& accessor) = 0;
    virtual void duplicateSelection(AccessorDoc& accessor) = 0;
};

class IFloorViewDocument {
public:
    virtual ~IFloorViewDocument() = default;

    // The model's document: accessors are made on it.
    virtual IModelDocument* modelDocument() = 0;
    // The object whose "properties" hold the zoom step ("zoomIndex") and the tool index; the view
    // observes them by key path.
    virtual fw::Object* propertiesOwner() = 0;
    virtual QString keyPathForToolIndex() const { return QStringLiteral("properties.toolIndex"); }
    // The current 2D render style; null draws nothing.
    virtual IPerspective* perspective() = 0;

    // Collaborators that come with their own subsystems; each default does nothing visible.
    virtual IFVCopyPaste* copyPasteManager() { return nullptr; }
    virtual bool mainWindowShowsSheet() { return false; }
    // The document's navigation mode in the 3D view (2: focus mode, which locks the camera's moves).
    virtual int navMode() { return 0; }
    virtual void reactToDoubleClick(AccessorDoc&) {}
    // Walking in the 3D view with the letter keys; answers whether the key was taken.
    virtual bool navigationKeyDown(fw::Event*, AccessorDoc&) { return false; }
    virtual void showBackgroundEditorPanel(AccessorDoc& accessor);
    // The background editor with image files placed at a plan point (checked image files; the
    // editor copies them into the document under names of its own).
    virtual void showBackgroundEditorPanel(const QStringList& imagePaths, fw::Point origin, AccessorDoc& accessor);
    virtual void openPreferencePanelShowingFloorViewPrefs();
    virtual void inspectorItemWillBeDeleted(fw::Object*) {}
};

// The plain document state of a floor view: the properties with the zoom step and the tool index,
// and the render style, over a model document. A document class may use it as it stands.
class FloorViewDocument : public fw::Object, public IFloorViewDocument {
    FW_OBJECT(FloorViewDocument, fw::Object)
public:
    FloorViewDocument();
    ~FloorViewDocument() override;
    FloorViewDocument* initWithModelDocument(IModelDocument* document);

    IModelDocument* modelDocument() override { return _modelDocument; }
    fw::Object* propertiesOwner() override { return this; }
    // The style set in place of the document's switch (null: none), else the switch.
    IPerspective* perspective() override;
    // The "navMode" of the properties (0 when not set).
    int navMode() override { return int(_properties ? _properties->objectForKey("navMode").toInt() : 0); }
    void setPerspective(std::unique_ptr<IPerspective> perspective);
    Perspective* perspectiveSwitch() const { return _switch.get(); }

    fw::Dictionary* properties() const { return _properties.get(); }
    // The model document's clipboard; null while it has none.
    IFVCopyPaste* copyPasteManager() override;

private:
    IModelDocument* _modelDocument = nullptr;  // not retained
    std::unique_ptr<IFVCopyPaste> _copyPaste;
    fw::Ref<fw::Dictionary> _properties = fw::make<fw::Dictionary>();
    std::unique_ptr<IPerspective> _perspective;
    fw::Ref<Perspective> _switch;
    bool _overridden = false;
};
