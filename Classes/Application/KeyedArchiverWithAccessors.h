#pragma once
// The keyed archiver and unarchiver of a document: they carry the document and, while it is written
// or read, its building, so that the objects inside can reach both through the coder (the
// archiver answers the selectors "document", "building" and "setBuilding:"; the unarchiver is an
// IPlanReadingCoder).

#include "Platform/Archive/KeyedArchiver.h"

class Building;
class MyDocument;

class KeyedArchiverWithAccessors : public fw::KeyedArchiver {
    FW_OBJECT(KeyedArchiverWithAccessors, fw::KeyedArchiver)
public:
    KeyedArchiverWithAccessors* initForWritingWithDocument(MyDocument* document);
    MyDocument* document() const;
    Building* building() const;
    void setBuilding(Building* building) { _building = building; }

private:
    MyDocument* _document = nullptr;  // not retained
    Building* _building = nullptr;    // not retained
};
