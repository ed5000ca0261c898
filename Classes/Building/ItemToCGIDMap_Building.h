#pragma once
// The building's room ids of stairs: a stair reaches several floors, so it has one room id per
// floor (CGIDsDescFurnitureNF), kept in the building's map by stair unique. Stairs register
// themselves (IItemToCGIDMap_Building); the item-to-room updater fills in the ids; the stair's
// scene feed and the room queries read them. Not archived: the updater computes them again.

#include "Classes/Model/FloorUniqueCGIDPair.h"
#include "Classes/Model/StairRoomMapSeams.h"
#include "Platform/Core/Object.h"

#include <QtCore/QString>
#include <map>
#include <vector>

class Floor;

// A stair's room on every floor it reaches. Room ids: a group's id, 0 no room; a floor without
// a pair reads 0.
class CGIDsDescFurnitureNF : public fw::Object {
    FW_OBJECT(CGIDsDescFurnitureNF, fw::Object)
public:
    int roomIdForFloorUnique(const QString& floorUnique) const;
    // Whether the stored id changed; 0 on a floor without pair stores nothing.
    bool setRoomId(int roomId, const QString& forFloorUnique);
    void removeFloorUnique(const QString& floorUnique);
    // In the order the floors were last set.
    const std::vector<fw::Ref<FloorUniqueCGIDPair>>& floorUniqueCGIDPairs() const { return _floorUniqueCGIDPairs; }
    bool containsCGID(int cgid) const;
    QString debugString() const;

private:
    std::map<QString, fw::Ref<FloorUniqueCGIDPair>> _map;
    std::vector<fw::Ref<FloorUniqueCGIDPair>> _floorUniqueCGIDPairs;
};

class ItemToCGIDMap_Building : public fw::Object, public IItemToCGIDMap_Building {
    FW_OBJECT(ItemToCGIDMap_Building, fw::Object)
public:
    void addStair(Furniture* item) override;
    void removeStair(Furniture* item) override;
    void stairWillChangeUniqueFrom(const QString& from, const QString& to) override;
    // Drops the floor's room from every stair (the floor closes).
    void removeFloor(Floor* floor);
    CGIDsDescFurnitureNF* cgidsDescForStairNFUnique(const QString& unique);  // logged when missing
    void setCGIDsDesc(CGIDsDescFurnitureNF* desc, const QString& forStairUnique);

private:
    void _addStairUnique(const QString& unique);
    void _removeStairUnique(const QString& unique);

    std::map<QString, fw::Ref<CGIDsDescFurnitureNF>> _descForStairNFUniqueMap;
};

// The seam through which stairs reach their building's map (installed at the composition root).
IStairRoomMaps& buildingStairRoomMaps();
