#pragma once
// The keyed archiver and unarchiver of a document: they carry the document and, while it is written
// or read, its building. The objects read reach both through the unarchiver's typed side
// (IPlanReadingCoder); nothing written asks the archiver for them.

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
