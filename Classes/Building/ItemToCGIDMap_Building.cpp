/*
 * Keeps one descriptor per stair unique, each holding the stair's room ids by floor. Registering a
 * stair makes an empty descriptor, which reads 0 for every floor until setRoomId fills it. Inside
 * a descriptor the map and the ordered list share the same pair objects, so both have to change
 * together. Stairs reach the building's map through the seam at the end.
 */
#include "Classes/Building/ItemToCGIDMap_Building.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/BuildingRefs.h"
#include "Classes/Building/Floor.h"
#include "Classes/Model/Stair.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"

#include <algorithm>

FW_DEFINE_CLASS(CGIDsDescFurnitureNF, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(ItemToCGIDMap_Building, fw::Object, fw::NotArchivable)

// ---------------------------------------------------------------------------
// One stair over several floors

int CGIDsDescFurnitureNF::roomIdForFloorUnique(const QString& floorUnique) const
{
    const auto it = _map.find(floorUnique);
    return it == _map.end() ? 0 : it->second->cgid();
}

bool CGIDsDescFurnitureNF::setRoomId(int roomId, const QString& floorUnique)
{
    // A floor without a pair compares as 0: setting 0 there stores nothing, while going from 5 to
    // 0 stores a pair that holds 0.
    if (roomId == roomIdForFloorUnique(floorUnique))
        return false;
    // Takes the old pair out of both containers, so the new one joins the end of the list: with A
    // and B set in that order, changing A gives B, A.
    removeFloorUnique(floorUnique);
    auto pair = fw::make<FloorUniqueCGIDPair>();
    pair->initWithFloorUnique(floorUnique, roomId);
    _map[floorUnique] = pair;
    _floorUniqueCGIDPairs.push_back(pair);
    return true;
}

void CGIDsDescFurnitureNF::removeFloorUnique(const QString& floorUnique)
{
    const auto it = _map.find(floorUnique);
    if (it == _map.end())
        return;
    // The list goes first, as the iterator's pair is what is searched for and is gone once the map
    // entry is erased.
    std::erase(_floorUniqueCGIDPairs, it->second);
    _map.erase(it);
}

bool CGIDsDescFurnitureNF::containsCGID(int cgid) const
{
    // Looks at stored pairs only: 0 is found if a floor was set back to 0, not because a floor has
    // no pair.
    return std::any_of(_floorUniqueCGIDPairs.begin(), _floorUniqueCGIDPairs.end(),
                       [&](const fw::Ref<FloorUniqueCGIDPair>& p) { return p->cgid() == cgid; });
}

QString CGIDsDescFurnitureNF::debugString() const
{
    QString out;
    for (const fw::Ref<FloorUniqueCGIDPair>& p : _floorUniqueCGIDPairs)
        out += fw::format("%@; ", p->debugString());
    return out;
}

// ---------------------------------------------------------------------------
// The building's stairs

namespace {
constexpr const char* kAddStair = "-[ItemToCGIDMap_Building addStair:]";
constexpr const char* kRemoveStair = "-[ItemToCGIDMap_Building removeStair:]";
constexpr const char* kAddStairUnique = "-[ItemToCGIDMap_Building _addStairUnique:]";
constexpr const char* kRemoveStairUnique = "-[ItemToCGIDMap_Building _removeStairUnique:]";

// The item's unique, or null (logged with the operation's name).
QString uniqueOfItem(Furniture* item, const char* function)
{
    if (!item) {
        fw::logf("%s - %@ == NULL", function, "pItem");
        return QString();
    }
    // An empty unique comes back as a null string, so the callers' isNull test covers it too.
    const QString unique = item->unique();
    if (unique.isEmpty()) {
        fw::logf("%s - %@ == NULL", function, "unique");
        return QString();
    }
    return unique;
}
}  // namespace

void ItemToCGIDMap_Building::addStair(Furniture* item)
{
    const QString unique = uniqueOfItem(item, kAddStair);
    if (unique.isNull())
        return;
    if (!item->isStair())
        fw::logf("%s - %@ : %@", kAddStair, "dont't add furniture", unique);
    _addStairUnique(unique);
}

void ItemToCGIDMap_Building::removeStair(Furniture* item)
{
    const QString unique = uniqueOfItem(item, kRemoveStair);
    if (!unique.isNull())
        _removeStairUnique(unique);
}

void ItemToCGIDMap_Building::_addStairUnique(const QString& unique)
{
    if (unique.isNull()) {
        fw::logf("%s - %@ == NULL", kAddStairUnique, "pUnique");
        return;
    }
    if (!Stair::isStairUnique(unique))
        fw::logf("%s - %@ : %@", kAddStairUnique, "dont't add furniture", unique);
    // A new stair gets a null entry here, filled through the reference; registering a stair again
    // loses none of its room ids.
    fw::Ref<CGIDsDescFurnitureNF>& desc = _descForStairNFUniqueMap[unique];
    if (!desc)  // an existing descriptor is kept
        desc = fw::make<CGIDsDescFurnitureNF>();
}

void ItemToCGIDMap_Building::_removeStairUnique(const QString& unique)
{
    if (unique.isNull()) {
        fw::logf("%s - %@ == NULL", kRemoveStairUnique, "pUnique");
        return;
    }
    // The erase returns how many entries went, so 0 means the stair was not registered, which is
    // only logged.
    if (!_descForStairNFUniqueMap.erase(unique))
        fw::logf("%s - %@ == NULL", kRemoveStairUnique, "[_descForStairNFUniqueMap objectForKey:pUnique]");
}

void ItemToCGIDMap_Building::stairWillChangeUniqueFrom(const QString& from, const QString& to)
{
    static const char* const function = "-[ItemToCGIDMap_Building stairWillChangeUniqueFrom:to:]";
    if (to.isNull()) {
        fw::logf("%s - %@ == NULL", function, "pNewUnique");
        return;
    }
    if (!Stair::isStairUnique(to))
        fw::logf("%s - %@ : %@", function, "dont't handle furniture", to);
    // A null old unique means there is nothing to drop, and the new one is registered all the
    // same.
    if (!from.isNull())
        _descForStairNFUniqueMap.erase(from);
    // Room ids are not carried over: the renamed stair reads 0 on every floor until its ids are
    // set again, and a descriptor already held under the new unique is replaced.
    _descForStairNFUniqueMap[to] = fw::make<CGIDsDescFurnitureNF>();
}

void ItemToCGIDMap_Building::removeFloor(Floor* floor)
{
    if (!floor)
        return;
    // Descriptors without a pair for this floor are left as they are, and one that becomes empty
    // stays, since its stair is still registered.
    const QString unique = floor->unique();
    for (auto& [stair, desc] : _descForStairNFUniqueMap)
        desc->removeFloorUnique(unique);
}

CGIDsDescFurnitureNF* ItemToCGIDMap_Building::cgidsDescForStairNFUnique(const QString& unique)
{
    // Uses find because operator[] would register an unknown stair. The map keeps ownership: the
    // pointer is borrowed and may dangle once the entry is removed or replaced.
    const auto it = _descForStairNFUniqueMap.find(unique);
    if (it != _descForStairNFUniqueMap.end())
        return it->second.get();
    fw::logf("%s - %@ == NULL ( %@ )", "-[ItemToCGIDMap_Building cgidsDescForStairNFUnique:]", "result", unique);
    return nullptr;
}

void ItemToCGIDMap_Building::setCGIDsDesc(CGIDsDescFurnitureNF* desc, const QString& stairUnique)
{
    // Replaces whatever the stair had. The descriptor must not be null, as removeFloor calls into
    // every entry without testing it.
    _descForStairNFUniqueMap[stairUnique] = fw::Ref<CGIDsDescFurnitureNF>(desc);
}

// ---------------------------------------------------------------------------
// The stairs' road to it

namespace {
struct BuildingStairRoomMaps final : IStairRoomMaps {
    IItemToCGIDMap_Building* itemToCGIDMap(Building* building) override
    {
        // The building holds the map under a more general type; the cast gives null if none is set
        // or it is of another class, so callers must test the result.
        return building ? dynamic_cast<ItemToCGIDMap_Building*>(building->buildingRefs().itemToCGIDMap.get()) : nullptr;
    }
};
}  // namespace

IStairRoomMaps& buildingStairRoomMaps()
{
    static BuildingStairRoomMaps maps;
    return maps;
}
