#pragma once
// What the plan objects, the transactions and the building need of the document that owns the
// model. The document class of the application shell implements it; the model keeps it unretained.

#include "Classes/Base/DocumentHandle.h"

#include <QtCore/QString>

namespace fw {
class Object;
class UndoManager;
}
class Building;
class IBgContainer;
class ICharacteristicCache;
class IDocumentScene;
class ILibDataFactory;
class CopyPasteManager;
class GraphicsView;
class UndoFacade;

class IModelDocument {
public:
    IModelDocument();
    virtual ~IModelDocument();
    IModelDocument(const IModelDocument&) = delete;
    IModelDocument& operator=(const IModelDocument&) = delete;
    // The model side of a handle, for the layers that keep only the handle (an item's refs, a
    // temporary accessor): a cast of its type; null for null or a handle without one.
    static IModelDocument* of(DocumentHandle* document);

    virtual DocumentHandle* myDocument() = 0;  // the document's handle, as the plan objects keep it
    virtual Building* building() = 0;
    virtual void setBuilding(Building* building) = 0;
    virtual GraphicsView* floorView() = 0;     // the plan view; null while there is none
    virtual float zoomFactor() = 0;
    virtual QString nextFloorUnique() = 0;
    virtual QString nextNodeUnique() = 0;
    virtual QString nextGapUnique() { return QString(); }
    virtual QString nextFurnitureUnique() { return QString(); }
    virtual QString nextBgItemUnique() { return QString(); }
    // The package's folder of plan images ("Contents/BgLayers"); empty without a package.
    virtual QString bgLayersPath() { return QString(); }
    virtual void updateChangeCount(int change) = 0;  // 0: change done (marks the document edited)
    virtual ICharacteristicCache* characteristicCache() = 0;  // what the user set on rooms
    virtual IBgContainer* bgContainer() = 0;  // the plan images of every floor
    virtual UndoFacade* undoFacade() = 0;
    virtual fw::Object* materialConfig() = 0;  // the material table
    virtual int extWallForcedOpacity() = 0;

    // Collaborators that come with their own subsystems; null until the document has them.
    virtual IDocumentScene* scene() { return nullptr; }         // the building's scene
    virtual CopyPasteManager* copyPasteManager() { return nullptr; }  // the clipboard and delete commands
    virtual fw::UndoManager* undoManager() { return nullptr; }  // the document's undo manager
    virtual ILibDataFactory* libDataFactory() { return nullptr; }  // resolves library models by path
};
