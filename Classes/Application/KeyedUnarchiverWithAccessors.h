#pragma once
// See KeyedArchiverWithAccessors.h: the reading side.

#include "Classes/Building/PlanReadingCoder.h"
#include "Platform/Archive/KeyedUnarchiver.h"

class Building;
class MyDocument;

class KeyedUnarchiverWithAccessors : public fw::KeyedUnarchiver, public IPlanReadingCoder {
    FW_OBJECT(KeyedUnarchiverWithAccessors, fw::KeyedUnarchiver)
public:
    // False (and error()) when the bytes are not a keyed archive.
    bool initForReadingWithData(const QByteArray& data, MyDocument* document);
    MyDocument* document() const;
    Building* building() const;
    void setBuilding(Building* building) { _building = building; }

    IModelDocument* documentBeingRead() const override;
    Building* buildingBeingRead() const override { return building(); }
    void setBuildingBeingRead(Building* building) override { setBuilding(building); }

private:
    MyDocument* _document = nullptr;  // not retained
    Building* _building = nullptr;    // not retained
};
