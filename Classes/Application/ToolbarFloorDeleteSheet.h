#pragma once
// The question before a floor is deleted: an alert sheet on the document's window; the floor goes
// only on the default button, and never the last one.

#include "Platform/Core/Object.h"

class Building;
class Floor;
class MyDocument;

class FPDeleteSheetController : public fw::Object {
    FW_OBJECT(FPDeleteSheetController, fw::Object)
public:
    // Asks about floor; the controller keeps itself until the sheet ends.
    static FPDeleteSheetController* askDeleteFloor(Floor* floor, Building* building, MyDocument* document);
    void init();
    void sheetDidEnd(int returnCode);
    static QString questionForFloor(Floor* floor);

private:
    fw::Ref<FPDeleteSheetController> _selfHold;
    fw::WeakRef<Floor> _floor;
    fw::WeakRef<Building> _building;
    MyDocument* _document = nullptr;  // not retained
};
