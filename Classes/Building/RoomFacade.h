#pragma once
// Finds the rooms of a floor: components, cleaned of dangling walls, searched for cycles,
// and only cycles whose walls do not cross.

#include "Classes/Building/FindCirclesAlg.h"
#include "Classes/Building/Room.h"

class RoomReuse;

class RoomFacade {
public:
    static RoomDictionary roomsForNodes(const std::vector<IRoomNode*>& nodes, const std::vector<IRoomWall*>& floorWalls);
    // Also appends the container cycles (not validated, possibly several times).
    static RoomDictionary roomsForNodes(const std::vector<IRoomNode*>& nodes, const std::vector<IRoomWall*>& floorWalls,
                                        std::vector<fw::Ref<Room>>& containerRooms);
    // The same rooms, taking over those of an earlier finding along the same paths through nodes
    // that read the same (with that finding's check), and noting the rooms made for the next.
    static RoomDictionary roomsForNodes(const std::vector<IRoomNode*>& nodes, const std::vector<IRoomWall*>& floorWalls, RoomReuse& reuse);

    // A finding of one connected part kept for the next: its walks, and whether nothing it made
    // or checked logged (a node without a position, a room of fewer nodes or walls than it should
    // have, a wall too short), so that a finding from nothing says nothing about rooms it keeps.
    struct PartTrace {
        fw::Ref<FindCirclesAlg> search;
        bool quiet = false;
    };
    // The rooms as roomsForNodes with a table finds them, noting the finding of each connected
    // part (in the order SplitGraphAlg gives them).
    static RoomDictionary roomsForNodes(const std::vector<IRoomNode*>& nodes, const std::vector<IRoomWall*>& floorWalls, RoomReuse& reuse,
                                        std::vector<PartTrace>& traces);
    // After the nodes listed moved, with the part's walls, their lists, kinds and uniques and the
    // floor's wall counts as the traced finding had them, and with no node of the part on the line
    // through two of the moved nodes' neighbours (before or after), so that the cleaning takes
    // out the same walls: walks again only the walks that read a moved node and answers whether
    // each took its path again with the same outcome, with the paths of the rooms they touch.
    // Then a finding from nothing walks every walk of the traced one; otherwise the part has to be
    // searched (the trace is dropped).
    static bool rewalkPart(PartTrace& trace, const std::vector<IRoomNode*>& moved, std::vector<std::vector<IRoomNode*>>& touched);
    // Updates `rooms` (the traced finding's) to those a finding from nothing gives after a
    // rewalk: the touched rooms are taken over or made, and checked, as that finding does. With
    // `changes`, also lists each unique it set (with its room) or took out (with null), in order.
    static void roomsAfterRewalk(PartTrace& trace, const std::vector<std::vector<IRoomNode*>>& touched, RoomReuse& reuse, RoomDictionary& rooms,
                                 std::vector<std::pair<QString, fw::Ref<Room>>>* changes = nullptr);

private:
    // Whether the search's room stays: the check the table kept, or the crossing and length
    // checks (noted in the table); clears `quiet` when it logs or cannot be noted.
    static bool _keep(const QString& unique, const fw::Ref<Room>& room, RoomReuse* reuse, bool* quiet);
    // Container cycles are made only for a caller that keeps them (not null).
    static RoomDictionary _roomsForNodes(const std::vector<IRoomNode*>& nodes, const std::vector<IRoomWall*>& floorWalls,
                                         std::vector<fw::Ref<Room>>* containerRooms, RoomReuse* reuse, std::vector<PartTrace>* traces = nullptr);
    // A zero-length wall (two nodes on one point) comes only from a broken plan.
    static bool _hasTooShortWall(Room* room);
};
