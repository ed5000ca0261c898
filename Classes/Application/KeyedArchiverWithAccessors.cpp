/*
 * Keeps two plain pointers beside the keyed archiver, the document set at init and the building
 * set while writing; asking for one that is unset logs a line and still returns null.
 */
#include "Classes/Application/KeyedArchiverWithAccessors.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"

#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(KeyedArchiverWithAccessors, fw::KeyedArchiver, fw::NotArchivable)

KeyedArchiverWithAccessors* KeyedArchiverWithAccessors::initForWritingWithDocument(MyDocument* document)
{
    _document = document;
    // A building is known only after setBuilding.
    _building = nullptr;
    return this;
}

MyDocument* KeyedArchiverWithAccessors::document() const
{
    if (!_document)
        fw::logf("%s - %@ == NULL", "-[KeyedArchiverWithAccessors document]", "_document");
    return _document;
}

Building* KeyedArchiverWithAccessors::building() const
{
    if (!_building)
        fw::logf("%s - %@ == NULL", "-[KeyedArchiverWithAccessors building]", "building");
    return _building;
}
