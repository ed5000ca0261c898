#pragma once
// The default light bulbs of a floor's named rooms: while a room holds no light-emitting item and
// no virtual wall, one bulb per convex piece of its floor, 60 below the ceiling at the piece's
// centre, with a luminance that grows with the room's area. The map keeps the bulbs' descriptions
// per room and, on each update, reuses the bulbs in order and tells which ones changed; each bulb
// stands in the document's scene as a light (IStandardLightScene), moved, dimmed or deleted with it.

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

class AccessorDoc;
class AccessorServices;
class CeilingGroup;
class CeilingPointFinder;
class Floor;

struct StandardLightDesc {
    float x = 0, height = 0, y = 0;  // scene coordinates: plan x, height, plan y
    float weight = 0;               // the piece's share of the room
    float luminance = 0;
    int roomId = 0;
    bool operator==(const StandardLightDesc& o) const
    {
        return x == o.x && height == o.height && y == o.y && weight == o.weight && luminance == o.luminance && roomId == o.roomId;
    }
};

class StandardLightMap : public fw::Object {
    FW_OBJECT(StandardLightMap, fw::Object)
public:
    void addCeilingGroupUnique(const QString& unique);
    // The group's bulbs leave the scene with it.
    void removeCeilingGroupUnique(const QString& unique, AccessorServices* accessor = nullptr);
    // Null when the group has no set.
    const std::vector<StandardLightDesc>* lightsForCeilingGroupUnique(const QString& unique) const;
    // Places the bulbs of every group of the floor; answers how many bulbs were added, changed or
    // removed (an unchanged room changes none).
    // Only the given groups when a list is given (the others did not change). The finder of the
    // ceilings under the bulbs is kept from the last call and brought up when the areas where
    // ceilings' corners changed since the floor's last room update are given.
    int updateMap(Floor* floor, AccessorDoc& accessor, const std::set<QString>* onlyGroups = nullptr,
                  const std::vector<fw::Rect>* changedAreas = nullptr);
    // The finder kept from the last call, and how often it was made afresh; for tests.
    const CeilingPointFinder* finder() const { return _finder.get(); }
    int finderMakes() const { return _finderMakes; }
    // The scene nodes of a group's bulbs, in the order of its descriptions (null for a bulb that
    // no scene holds).
    std::vector<void*> bulbNodesForCeilingGroupUnique(const QString& unique) const;
    // The groups with a bulb within one of the areas (closed rectangles), found through the
    // bulbs' cells rather than by asking every group.
    void addGroupsWithBulbsIn(const std::vector<fw::Rect>& areas, std::set<QString>& groups) const;
    // The groups with a bulb that carried another room's id than its group's when placed.
    const std::set<QString>& groupsWithBulbsOfOtherRooms() const { return _otherRooms; }

    // The bulbs a group gets (none while it holds light emitters or virtual walls).
    // The ceilings under the bulbs are found through the finder when one is given (one for all groups).
    static std::vector<StandardLightDesc> placeLights(CeilingGroup* group, int lightEmitterCount, AccessorDoc& accessor,
                                                      const CeilingPointFinder* finder = nullptr);
    // The luminance of a piece of share s in a room of m square metres (compressed beyond 60).
    static float luminanceFor(float squareMetres, float share);

private:
    // Hashed: every group's bulbs are looked up on every update, by long uniques.
    std::unordered_map<QString, std::vector<StandardLightDesc>> _lights;
    std::unordered_map<QString, std::vector<void*>> _nodes;
    // Each bulb's group under the cell of its position (one entry per bulb).
    std::unordered_map<qint64, std::vector<QString>> _cells;
    std::set<QString> _otherRooms;
    std::shared_ptr<CeilingPointFinder> _finder;
    int _finderAt = -1;  // the floor's count of room updates when it was last brought up
    int _finderMakes = 0;
    CeilingPointFinder* _finderFor(Floor* floor, AccessorDoc& accessor, const std::vector<fw::Rect>* changedAreas);
    void _file(const QString& group, const std::vector<StandardLightDesc>& bulbs, bool add);
};
