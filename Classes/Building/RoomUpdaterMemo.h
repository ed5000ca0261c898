#pragma once
// What the last room update of a floor found, so that the next one finds rooms again only in the
// connected parts of the wall graph that changed, and drops the derived geometry only of the
// surfaces whose corners or walls changed. A part is taken over when everything the finding reads
// of it is the same (nodes and walls, their order, uniques, positions, angles, kinds); the answer
// is then the one a finding over the whole floor gives.

#include "Classes/Building/Room.h"

#include "Platform/Graphics/Geometry.h"

#include <QtCore/QString>
#include <memory>
#include <optional>
#include <cstdint>
#include <unordered_map>
#include <vector>

class CSelectable;
class Floor;
namespace fw { class Array; }
class IRoomNode;
class IRoomWall;

class RoomUpdaterMemo {
public:
    // The memo's own dictionaries: while a caller holds them the next update patches copies.
    struct Found {
        std::shared_ptr<const RoomDictionary> allRooms;   // over every wall
        std::shared_ptr<const RoomDictionary> realRooms;  // over the walls that are not virtual (empty without virtual walls)
    };
    // The rooms of the floor's nodes and walls, found again only where a part changed. With the
    // floor's lists of nodes and walls those of the last update, only the remembered parts' nodes
    // and walls are compared with what they read then (no new split into parts, no new
    // description), and the dictionaries are patched where parts changed. With writesNoted (every
    // node and wall notes its writes in fw::Dictionary's notes, as the model's do) only the nodes
    // that read something noted as written since the last finding are compared.
    static Found findRooms(Floor* floor, const std::vector<IRoomNode*>& nodes, const std::vector<IRoomWall*>& allWalls,
                           const std::vector<IRoomWall*>& realWalls, bool writesNoted = false);
    // How many nodes' reads the last finding compared in place (all of them without notes).
    static size_t lastCompared(Floor* floor);
    // Whether the surface's geometry may differ from that of the last update (and notes the new
    // state); a surface never seen before counts as changed. With it the bounds noted for it then.
    struct SurfaceState {
        bool changed = true;
        std::optional<fw::Rect> before;
    };
    static SurfaceState surfaceChanged(Floor* floor, CSelectable* surface);
    // The bounds of the surface's nodes and inner corners now (working its corners out), noted
    // for the next update.
    static std::optional<fw::Rect> noteBounds(Floor* floor, CSelectable* surface);
    // The surface's geometry changed outside the update (its walls turned another side to it):
    // the next update counts it as changed.
    static void markChanged(Floor* floor, CSelectable* surface);
    // The bounds noted for the surface at the last update, if any.
    static std::optional<fw::Rect> lastBounds(Floor* floor, CSelectable* surface);
    // Notes the state of a surface this update has not looked at yet (a new one).
    static void noteSurface(Floor* floor, CSelectable* surface);
    // The surfaces a room update has to look at, by list (ceilings, groups) as positions in list
    // order, when the floor's surfaces stand as the last update left them but for what notes of
    // writes name: the surfaces filed under a node, wall or room written since, those marked
    // changed, those whose room's unique the findings since set or took out. The others keep
    // their state and their room, and the rooms without a surface are among roomsToAsk. Empty
    // (all false) when every surface has to be looked at: lists changed outside the updates,
    // notes dropped, a finding over the whole floor, virtual walls, a floor new to the memo.
    struct Visits {
        bool kept = false;
        std::vector<qint64> at[2];
    };
    static Visits surfacesToVisit(Floor* floor, fw::Array* ceilings, fw::Array* groups, const RoomDictionary& rooms);
    // The room a surface looked at stands for (null when it has none found): the rooms without a
    // surface are told from these.
    static void noteHeld(Floor* floor, CSelectable* surface, const QString* unique);
    // Whether a surface of the list (0 ceilings, 1 groups) stands for the room.
    static bool isHeld(Floor* floor, int list, const QString& unique);
    // After the surfaces of surfacesToVisit were looked at: the rooms that may have no surface of
    // a list (set by a finding since, left by a surface looked at, or without one before), in
    // dictionary order.
    static std::vector<QString> roomsToAsk(Floor* floor, const RoomDictionary& rooms);
    // The surfaces looked at since the last call are those the next update compares with; with
    // the lists and rooms given (every surface looked at, or those of surfacesToVisit) the next
    // update may look at only those noted as written.
    static void endUpdate(Floor* floor, fw::Array* ceilings = nullptr, fw::Array* groups = nullptr,
                          const RoomDictionary* rooms = nullptr);
    // The next update of the floor finds every room again and drops every surface's geometry.
    static void forget(Floor* floor);
    // The floors whose memos are kept, live or not; for tests.
    static size_t floorsRemembered();
    // How many parts the last update of the floor found again, and how many it took over.
    static std::pair<int, int> lastCounts(Floor* floor);
    // How many of the parts the last update found again it found from the walks of their last
    // finding (only nodes moved there, and no walk changed its path).
    static int lastRewalked(Floor* floor);
    // How many room updates the floor has had since its memo began (0 without one).
    static int updateCount(const Floor* floor);
    // The floor's surfaces stand as its last update left them (a read has just made them): a full
    // update until unsettle still finds rooms only where parts changed and drops the geometry only
    // of surfaces whose state changed, while it rebuilds the maps and bulbs whole.
    static void settle(Floor* floor);
    static void unsettle(Floor* floor);
    static bool isSettled(Floor* floor);
};
