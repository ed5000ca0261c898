// Reaches the stair's panel helpers for the tests of this folder.
#pragma once

#include "Classes/Model/Stair.h"

struct StairTestPeer {
    static QString convertModeKeyToCustomMatKey(const QString& key) { return Stair::_convertModeKeyToCustomMatKey(key); }
    static void ensureStairPanelMaterialsExist(Stair* stair) { stair->_ensureStairPanelMaterialsExist(); }
    static QString findMConfig(Stair* stair, const QString& floorUnique, AccessorServices* accessor)
    {
        return stair->_findMConfig(floorUnique, accessor);
    }
};
