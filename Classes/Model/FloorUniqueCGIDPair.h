#pragma once
// A room across floors: a floor's unique with the id of a ceiling group on that floor.

#include "Platform/Core/Object.h"

#include <QtCore/QString>

class FloorUniqueCGIDPair : public fw::Object {
    FW_OBJECT(FloorUniqueCGIDPair, fw::Object)
public:
    // Not the initialiser to use: logs and leaves no floor unique and id 0.
    FloorUniqueCGIDPair* init();
    FloorUniqueCGIDPair* initWithFloorUnique(const QString& floorUnique, qint32 cgid);
    QString floorUnique() const { return _floorUnique; }
    qint32 cgid() const { return _cgid; }
    QString debugString() const;

private:
    QString _floorUnique;
    qint32 _cgid = 0;
};
