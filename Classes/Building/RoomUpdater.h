#pragma once
// Finds a floor's rooms again from its walls and brings its room surfaces and maps in line:
// ceilings and ceiling groups of rooms that vanished are deleted (their characteristics kept),
// new rooms get theirs (taking over the characteristics of the rooms they came from), and the
// ceiling-to-group, wall-to-ceiling and item-to-room maps are rebuilt. The update graph's room and
// map updaters run this at the end of an action (GraphRoomUpdaters.cpp), reading a document too
// (in the commit after its items were loaded).

#include "Classes/Base/PlanPolygon.h"
#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QString>
#include <set>
#include <vector>

class AccessorFloor;
class Ceiling;
class Floor;
struct RoomMapsPass;
class Wall;
class WallToCeilingMap;

struct RoomUpdateCounts {
    int ceilingsCreated = 0, ceilingsDeleted = 0, groupsCreated = 0, groupsDeleted = 0;
};

// The ceilings of a list filed by the bounds of their corners, so that the room at a point (the
// origin and corners of every piece of furniture) is found without testing every ceiling.
class CeilingPointIndex {
public:
    explicit CeilingPointIndex(const std::vector<fw::Ref<Ceiling>>& ceilings);
    // The last ceiling of the list whose corners' outline holds the point, as a scan finds it.
    Ceiling* ceilingAt(const fw::Point& p) const;

private:
    std::vector<fw::Ref<Ceiling>> _ceilings;
    std::vector<PlanPolygon> _outlines;
    fw::Rect _bounds;
    int _columns = 0, _rows = 0;
    std::vector<size_t> _cellStart;  // cell -> first entry; one more at the end
    std::vector<int> _entries;       // ceiling positions, ascending within a cell
    std::vector<int> _unfiled;       // ceilings whose bounds are not finite, ascending
    int _column(double x) const;
    int _row(double y) const;
};

class RoomUpdater {
public:
    // The floor's room maps, made when missing.
    static void ensureMaps(Floor* floor);
    // The surfaces that stay drop their derived geometry: those around the moved nodes when they
    // are given, else all of them.
    static RoomUpdateCounts updateRooms(AccessorFloor& accessor, const std::vector<fw::Object*>* movedNodes = nullptr);
    // Only the maps, for the surfaces the floor has; the default bulbs of the given groups only
    // when a list is given.
    static void updateMaps(AccessorFloor& accessor, const std::set<QString>* changedGroups = nullptr);
    // The rooms at the end of an action whose update is minor (a node moved by an edit command
    // or the inspector): while a finding gives the rooms the floor's ceilings and groups have,
    // they stay (their corners follow the nodes); otherwise, as where a node that stood on another
    // wall's line leaves it, they are updated as in a full run. A drag step or a held key's step
    // leaves them to the full run at its mouse-up or key-up. Answers whether they were updated.
    static bool keepRooms(AccessorFloor& accessor);
    // The wall-to-ceiling map alone, from the rooms the floor has (their walls may turn another
    // side to them in a drag step); the ceilings that gain or lose a side work out their corners
    // again.
    static void keepWallSides(AccessorFloor& accessor);
    // The room id of the ceiling group whose room holds the point; 0 outside every room.
    static int cgidForPoint(const fw::Point& point, AccessorFloor& accessor);

private:
    // Fills the map from the ceilings' rooms; answers the ceilings whose sides changed (their
    // walls and nodes have dropped their geometry already).
    // Only the walls of the list when one is given (the others keep their sides); the ceilings
    // along them are found through the pass when one is given.
    static std::set<QString> _mapWallSides(AccessorFloor& accessor, WallToCeilingMap& sides,
                                           const std::vector<fw::Ref<Ceiling>>& ceilings,
                                           const std::set<Wall*>* onlyWalls = nullptr, RoomMapsPass* pass = nullptr);
    // Answers the ceilings that gained or lost a side and worked out their corners again. With
    // both lists (a local update) it works from the floor's last pass while that still holds.
    // The areas where ceilings' corners changed since the last room update, when given, let the
    // bulbs' finder of ceilings be brought up there rather than made again.
    static std::set<QString> _updateMaps(AccessorFloor& accessor, const std::set<QString>* changedGroups,
                                         const std::set<Wall*>* sideWalls,
                                         const std::vector<fw::Rect>* changedAreas = nullptr);
};
