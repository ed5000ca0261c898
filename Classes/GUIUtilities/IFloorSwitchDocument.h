#pragma once
// What the floor switch needs of a document and its building: the floors with their menu titles, the
// selected floor, selecting a floor, and the object whose "_selectedFloor" key tells of selection changes.
// The document side supplies it; the switch never includes the building's headers.

#include <QtCore/QString>
#include <vector>

class AccessorServices;
class DocumentHandle;
namespace fw {
class Object;
}

struct FloorSwitchEntry {
    QString unique;  // the floor's unique identifier text
    QString title;   // its level description and name
};

class IFloorSwitchDocument {
public:
    virtual ~IFloorSwitchDocument() = default;
    virtual DocumentHandle* myDocument() = 0;
    // The building, observed at "_selectedFloor"; null when the document has none.
    virtual fw::Object* building() = 0;
    // The floors in index order (the lowest first).
    virtual std::vector<FloorSwitchEntry> floors() = 0;
    virtual QString selectedFloorUnique() = 0;
    // Selects the floor under the accessor (null: the caller had none to give).
    virtual void selectFloorWithUnique(const QString& unique, AccessorServices* accessor) = 0;
};
