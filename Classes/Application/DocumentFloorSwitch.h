#pragma once
// The floor switch's view of a document (the print panel's and the height editor's switch).

#include "Classes/GUIUtilities/IFloorSwitchDocument.h"

class MyDocument;

class DocumentFloorSwitch : public IFloorSwitchDocument {
public:
    explicit DocumentFloorSwitch(MyDocument* document) : _document(document) {}
    MyDocument* myDocument() override { return _document; }
    fw::Object* building() override;
    std::vector<FloorSwitchEntry> floors() override;
    QString selectedFloorUnique() override;
    void selectFloorWithUnique(const QString& unique, AccessorServices* accessor) override;

private:
    MyDocument* _document;
};
