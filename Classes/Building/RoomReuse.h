#pragma once
// The rooms an earlier finding made, with what each read of its nodes. A later finding that
// walks the same path through nodes that read the same takes the room over instead of making
// and checking it again: the room it would make is the same, and so is the check's answer.

#include "Classes/Building/Room.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class RoomReuse {
public:
    // The room made before for these nodes in this order, if each node reads what it read then
    // (position, unique, its walls with their ends and kinds); it moves to the next table.
    fw::Ref<Room> take(IRoomNode* const* nodes, size_t size);
    // Whether a room taken over passed the check of crossing walls, or null for a room this
    // table did not give.
    const bool* validOf(const Room* room) const;
    // A room made now, with the answer of that check, for the next finding. Rooms that log when
    // made or checked (a wall too short, a wall count not that of the nodes) are made again.
    void add(const fw::Ref<Room>& room, bool valid);
    // A room the caller took over without a finding (its part did not change) stays.
    void carry(const Room* room);
    // The rooms of this finding are those the next one may take over.
    void advance();
    // A room that left the caller's rooms goes, unless this finding took or made it.
    void drop(const Room* room);
    // The next finding begins with every room kept: the caller dropped those that left.
    void advanceKeeping() { ++_finding; }
    size_t size() const { return _rooms.size(); }

private:
    struct Entry {
        fw::Ref<Room> room;
        bool valid = true;
        std::vector<uint64_t> reads;
        std::vector<QString> uniques;
        uint64_t path = 0;     // the hash it is filed under in _paths
        uint64_t finding = 0;  // the last finding that took, made or carried it
    };
    static uint64_t _pathHash(IRoomNode* const* nodes, size_t size);
    static void _reads(IRoomNode* const* nodes, size_t size, std::vector<uint64_t>& words, std::vector<QString>* uniques);
    void _unfile(const Entry& e);

    // One table: an entry of an earlier finding is stamped when this one takes or carries it,
    // instead of being moved to another table.
    std::unordered_map<const Room*, Entry> _rooms;
    std::unordered_multimap<uint64_t, const Room*> _paths;
    uint64_t _finding = 1;
    std::vector<uint64_t> _scratch;
};
