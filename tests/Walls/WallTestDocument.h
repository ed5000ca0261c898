/*
 * Answers the model's calls on its document from public fields and counters, so a test steers the
 * zoom, view or scene by assigning a field; the services without a field answer null.
 */
#pragma once
// The document of a plan built in code: zoom settable, uniques counted; a view and a scene only
// where a test gives them.

#include "Classes/Model/IModelDocument.h"

#include "Platform/Core/Format.h"

class WallTestDocument : public IModelDocument {
public:
    DocumentHandle* myDocument() override { return nullptr; }
    Building* building() override { return building_; }
    void setBuilding(Building* b) override { building_ = b; }
    GraphicsView* floorView() override { return floorView_; }
    float zoomFactor() override { return zoom; }
    QString nextFloorUnique() override { return fw::format("%i", ++floorCounter); }
    // The counter steps before it is formatted, so the first node unique is "101"; floors start
    // from 0 and get "1".
    QString nextNodeUnique() override { return fw::format("%i", ++nodeCounter); }
    QString nextGapUnique() override { return fw::format("%i", ++gapCounter); }
    QString nextFurnitureUnique() override { return fw::format("%i", ++furnitureCounter); }
    void updateChangeCount(int) override {}
    ICharacteristicCache* characteristicCache() override { return nullptr; }
    IBgContainer* bgContainer() override { return nullptr; }
    UndoFacade* undoFacade() override { return nullptr; }
    fw::Object* materialConfig() override { return nullptr; }
    int extWallForcedOpacity() override { return 1; }
    IDocumentScene* scene() override { return scene_; }

    // These are plain pointers that own nothing: whoever sets one keeps the object alive and
    // clears the field before that object goes.
    Building* building_ = nullptr;
    IDocumentScene* scene_ = nullptr;
    GraphicsView* floorView_ = nullptr;
    float zoom = 1;
    int floorCounter = 0;
    int nodeCounter = 100;
    int gapCounter = 100;
    int furnitureCounter = 100;
};
