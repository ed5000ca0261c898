#pragma once
// Tables of what was worked out per floor, keyed by the floor's address, whose entries hold a
// weak reference to their floor: an entry of a floor that died stays until a sweep, made once
// there were as many look-ups as entries, so that a document of many floors does not walk them
// all at each look-up.

#include <cstddef>
#include <iterator>

class Floor;

template <class Table>
void sweepDeadFloors(Table& table, const Floor* looking, size_t& lookUps)
{
    if (++lookUps < table.size())
        return;
    lookUps = 0;
    for (auto it = table.begin(); it != table.end();)
        it = it->first != looking && !it->second.floor.lock() ? table.erase(it) : std::next(it);
}
