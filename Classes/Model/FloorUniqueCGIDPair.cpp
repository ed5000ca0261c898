/*
 * Holds a floor unique and a cgid that initWithFloorUnique sets together; it returns the object
 * itself, so the call can be chained, while init changes neither field.
 */
#include "Classes/Model/FloorUniqueCGIDPair.h"

#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(FloorUniqueCGIDPair, fw::Object, fw::NotArchivable)

FloorUniqueCGIDPair* FloorUniqueCGIDPair::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[FloorUniqueCGIDPair init]", className());
    return this;
}

FloorUniqueCGIDPair* FloorUniqueCGIDPair::initWithFloorUnique(const QString& floorUnique, qint32 cgid)
{
    _floorUnique = floorUnique;
    _cgid = cgid;
    return this;
}

QString FloorUniqueCGIDPair::debugString() const { return fw::format("%@->%i", _floorUnique, _cgid); }
