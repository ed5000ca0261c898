#pragma once
// The room a stair model stands in: the floor's unique id and the room id on that floor.

#include <QtCore/QString>

struct StairModelCGIDDesc {
    QString floorUnique;
    int cgid = -1;
};
