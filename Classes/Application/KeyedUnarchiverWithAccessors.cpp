/*
 * Hands the objects being decoded their document and building through IPlanReadingCoder, whose
 * overrides forward to the accessors here; an unset pointer is logged and returned as null.
 */
#include "Classes/Application/KeyedUnarchiverWithAccessors.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"

#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(KeyedUnarchiverWithAccessors, fw::KeyedUnarchiver, fw::NotArchivable)

bool KeyedUnarchiverWithAccessors::initForReadingWithData(const QByteArray& data, MyDocument* document)
{
    // Both pointers are set before the base class takes the bytes, so they hold even when it
    // returns false.
    _document = document;
    _building = nullptr;
    return fw::KeyedUnarchiver::initForReadingWithData(data);
}

MyDocument* KeyedUnarchiverWithAccessors::document() const
{
    if (!_document)
        fw::logf("%s - %@ == NULL", "-[KeyedUnarchiverWithAccessors document]", "_document");
    return _document;
}

IModelDocument* KeyedUnarchiverWithAccessors::documentBeingRead() const
{
    return document();
}

Building* KeyedUnarchiverWithAccessors::building() const
{
    if (!_building)
        fw::logf("%s - %@ == NULL", "-[KeyedUnarchiverWithAccessors building]", "building");
    return _building;
}
