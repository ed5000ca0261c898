/*
 * Finds an index whose two stamps match the ceiling list and the rooms, or builds one, and answers
 * look-ups from its hashes. The reference handed out points into a small static store that a later
 * call may overwrite, so it should be used at once and not kept.
 */
#include "Classes/Building/CeilingSideIndex.h"

#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Room.h"

#include <array>

const CeilingSideIndex& CeilingSideIndex::of(fw::Array& staged, fw::Array* floorCeilings)
{
    // Compares the address of the element storage, not the elements, so the test costs the same
    // for a list of any length.
    fw::Array& ceilings = floorCeilings && &floorCeilings->values() == &staged.values() ? *floorCeilings : staged;
    // A floor's list and an accessor's copy of it, for a few floors.
    static std::array<CeilingSideIndex, 4> kept;
    static size_t next = 0;
    const quint64 rooms = Room::topologyStamp();
    for (CeilingSideIndex& k : kept)
        if (k.contentsStamp_ == ceilings.stampOfContents() && k.roomsStamp_ == rooms)
            return k;
    // The slots are filled in turn, so the fifth build overwrites the first.
    CeilingSideIndex& k = kept[next++ % kept.size()];
    k.build(ceilings);
    return k;
}

void CeilingSideIndex::build(fw::Array& ceilings)
{
    contentsStamp_ = ceilings.stampOfContents();
    roomsStamp_ = Room::topologyStamp();
    nodes_.clear();
    walls_.clear();
    uniques_.clear();
    auto note = [](std::vector<qint64>& at, qint64 i) {
        // Positions arrive in rising order, so a look at the last entry is enough to find a
        // repeat.
        if (at.empty() || at.back() != i)  // a cycle through a node twice lists it once
            at.push_back(i);
    };
    for (qint64 i = 0; i < ceilings.count(); ++i) {
        auto* c = ceilings.objectAtIndex(i).as<Ceiling>();
        // A skipped entry still counts in i, so the stored positions stay valid for the list
        // itself.
        if (!c)
            continue;
        uniques_[c->unique()].push_back(i);
        if (Room* room = c->room()) {
            for (const RoomNodeRef& n : room->nodes())
                note(nodes_[n.get()], i);
            for (const RoomWallRef& w : room->walls())
                note(walls_[w.get()], i);
        }
    }
    // Reading the walls may have built them; that changes no room's nodes.
    roomsStamp_ = Room::topologyStamp();
}

namespace {
// Returned by reference for a missing key, so it has to outlive the call.
const std::vector<qint64> kNone;
}

const std::vector<qint64>& CeilingSideIndex::aroundNode(const IRoomNode* node) const
{
    const auto it = nodes_.constFind(node);
    return it == nodes_.constEnd() ? kNone : it.value();
}

const std::vector<qint64>& CeilingSideIndex::alongWall(const IRoomWall* wall) const
{
    const auto it = walls_.constFind(wall);
    return it == walls_.constEnd() ? kNone : it.value();
}

const std::vector<qint64>& CeilingSideIndex::ofUnique(const QString& unique) const
{
    const auto it = uniques_.constFind(unique);
    return it == uniques_.constEnd() ? kNone : it.value();
}
