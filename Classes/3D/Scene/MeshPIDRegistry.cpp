/*
 * Keeps a table in which the slot index is the pick id and the entry holds the ids it touches.
 * Reserve fills a slot, the link calls write each id into the other's entry, and Unreserve takes
 * an id out of its neighbours' lists before the slot is free again. PublishedNeighbours turns an
 * entry's list into an array that is not changed afterwards and reuses it until the list's version
 * moves. Locks nest in one order, the registry's mutex first and an entry's inside it; the entry
 * methods take only their own.
 */
#include "Classes/3D/Scene/MeshPIDRegistry.h"

#include "Classes/Base/pilMutableArray.h"
#include "Platform/Core/Log.h"

#include <algorithm>

// --- entries -------------------------------------------------------------------------------

std::vector<int32_t> MeshPIDEntry::GetNeighbours() const
{
    std::lock_guard<std::mutex> g(mutex);
    return neighbours;
}

bool MeshPIDEntry::HasNeighbour(int32_t other) const
{
    std::lock_guard<std::mutex> g(mutex);
    return std::find(neighbours.begin(), neighbours.end(), other) != neighbours.end();
}

int MeshPIDEntry::GetNeighbourCount() const
{
    std::lock_guard<std::mutex> g(mutex);
    return int(neighbours.size());
}

bool MeshPIDEntry::add(int32_t other)
{
    std::lock_guard<std::mutex> g(mutex);
    if (std::find(neighbours.begin(), neighbours.end(), other) != neighbours.end())
        return false;
    // Room grows in fixed steps: the constructor reserves 20, so with exactly that capacity the
    // 21st neighbour raises it to 40.
    if (neighbours.size() == neighbours.capacity())
        neighbours.reserve(neighbours.capacity() + MeshPIDRegistry::kGrowth);
    neighbours.push_back(other);
    // The version is what makes PublishedNeighbours build a new array; a duplicate has returned
    // earlier, so the one already handed out stays current.
    ++version;
    return true;
}

bool MeshPIDEntry::remove(int32_t other)
{
    std::lock_guard<std::mutex> g(mutex);
    const auto it = std::find(neighbours.begin(), neighbours.end(), other);
    if (it == neighbours.end())
        return false;
    *it = neighbours.back();
    neighbours.pop_back();
    ++version;
    return true;
}

// front() on an empty vector is undefined. Unreserve checks the count first, and since add and
// remove are called under the registry's mutex, the list cannot empty between the two calls.
int32_t MeshPIDEntry::firstNeighbour() const
{
    std::lock_guard<std::mutex> g(mutex);
    return neighbours.front();
}

// --- registry ------------------------------------------------------------------------------

MeshPIDRegistry::MeshPIDRegistry() { entries.resize(kGrowth); }
MeshPIDRegistry::~MeshPIDRegistry() = default;

MeshPIDRegistry& MeshPIDRegistry::Shared()
{
    static auto* registry = new MeshPIDRegistry;  // lives for the process: meshes die late
    return *registry;
}

// The bare pointer is good only while the registry's mutex is held, since Unreserve may reset the
// slot as soon as it is let go.
MeshPIDEntry* MeshPIDRegistry::slot(int32_t id) const
{
    if (id <= 0 || size_t(id) >= entries.size())
        return nullptr;
    return entries[size_t(id)].get();
}

// The registry logs only after letting go of its mutex: the log has a lock of its own.
int32_t MeshPIDRegistry::Reserve()
{
    {
        std::lock_guard<std::mutex> g(mutex);
        // used counts slot 0 as well, so it reaches the table size exactly when no id is left: 20
        // slots carry ids 1 to 19, and the 20th reservation grows the table to 40 and gets id 20.
        if (size_t(used) >= entries.size())
            entries.resize(entries.size() + kGrowth);
        // The lowest free id: one given back, else the next never handed out.
        size_t id = highWater;
        // With 1 to 5 reserved and then 4 and 2 given back, the next three calls return 2, 4 and
        // 6.
        if (!freeBelow.empty()) {
            id = freeBelow.top();
            freeBelow.pop();
        } else if (id < entries.size()) {
            ++highWater;
        }
        if (id < entries.size() && !entries[id]) {
            entries[id] = std::make_shared<MeshPIDEntry>(int32_t(id));
            ++used;
            return int32_t(id);
        }
    }
    fw::logf("%s - %@", "ReserveMeshPID", QStringLiteral("fail"));
    return 0;
}

void MeshPIDRegistry::Unreserve(int32_t id)
{
    bool absent = false, unlinkFailed = false;
    {
        std::lock_guard<std::mutex> g(mutex);
        MeshPIDEntry* entry = slot(id);
        if (entry) {
            // Each pass removes the link from both entries, so the count falls by one and the loop
            // ends. Afterwards no neighbour reached this way still names the id, which may soon be
            // handed out for another surface.
            while (entry->GetNeighbourCount() > 0)
                unlinkFailed = !unlinkLocked(id, entry->firstNeighbour()) || unlinkFailed;
            --used;
            // A baker holding the entry keeps it alive; the slot is free at once.
            entries[size_t(id)].reset();
            freeBelow.push(size_t(id));
        } else {
            absent = true;
        }
    }
    if (absent)
        fw::logf("%s - %@", "UnreserveMeshPID", QStringLiteral("this->data[fpMeshPID] == NULL"));
    if (unlinkFailed)
        fw::logf("%s - %@", "Remove", QStringLiteral("removing from ExpandableSet failed"));
}

void MeshPIDRegistry::LinkIds(int32_t a, int32_t b)
{
    // 0 is "no pick id" and never a neighbour.
    if (a <= 0 || b <= 0 || a == b)
        return;
    // Both sides are written under one hold of the mutex, so neither id can be given back between
    // the two.
    std::lock_guard<std::mutex> g(mutex);
    if (MeshPIDEntry* ea = slot(a))
        ea->add(b);
    if (MeshPIDEntry* eb = slot(b))
        eb->add(a);
}

void MeshPIDRegistry::LinkIdChain(const int32_t* ids, int count)
{
    if (!ids || count < 2)
        return;
    // Only adjacent ids are linked: 3, 8, 4 gives 3-8 and 8-4 but not 3-4. LinkIds locks for each
    // pair, so the mutex must not be held here.
    for (int i = 0; i + 1 < count; ++i)
        LinkIds(ids[i], ids[i + 1]);
}

void MeshPIDRegistry::UnlinkIds(int32_t a, int32_t b)
{
    bool unlinked;
    {
        std::lock_guard<std::mutex> g(mutex);
        unlinked = unlinkLocked(a, b);
    }
    if (!unlinked)
        fw::logf("%s - %@", "Remove", QStringLiteral("removing from ExpandableSet failed"));
}

bool MeshPIDRegistry::unlinkLocked(int32_t a, int32_t b)
{
    MeshPIDEntry* ea = slot(a);
    MeshPIDEntry* eb = slot(b);
    bool missing = false;
    // Both removals are tried even when the first fails. An id without an entry is passed over and
    // does not count as a failure.
    if (ea && !ea->remove(b))
        missing = true;
    if (eb && !eb->remove(a))
        missing = true;
    return !missing;
}

std::shared_ptr<const MeshPIDEntry> MeshPIDRegistry::Entry(int32_t id) const
{
    std::lock_guard<std::mutex> g(mutex);
    if (id <= 0 || size_t(id) >= entries.size())
        return nullptr;
    return entries[size_t(id)];
}

std::shared_ptr<const pilMutableArray<int>> MeshPIDRegistry::PublishedNeighbours(int32_t id)
{
    std::lock_guard<std::mutex> g(mutex);
    MeshPIDEntry* entry = slot(id);
    if (!entry)
        return nullptr;
    std::lock_guard<std::mutex> e(entry->mutex);
    // An empty list reads as null, the same as an id that is not reserved. Dropping the entry's
    // reference leaves an earlier array to whoever still holds it.
    if (entry->neighbours.empty()) {
        entry->published.reset();
        return nullptr;
    }
    // Say version 3 is published and a link raises it to 4: the next call builds a new array, and
    // further calls share it until the list changes again.
    if (!entry->published || entry->publishedVersion != entry->version) {
        auto* array = new pilMutableArray<int>;
        for (int32_t n : entry->neighbours)
            array->Add(n);
        liveArrays->fetch_add(1, std::memory_order_relaxed);
        entry->published = std::shared_ptr<const pilMutableArray<int>>(
            array, [live = liveArrays](const pilMutableArray<int>* a) {
                live->fetch_sub(1, std::memory_order_relaxed);
                delete a;
            });
        entry->publishedVersion = entry->version;
    }
    return entry->published;
}

int MeshPIDRegistry::GetCapacity() const
{
    std::lock_guard<std::mutex> g(mutex);
    return int(entries.size());
}

int MeshPIDRegistry::GetUsed() const
{
    std::lock_guard<std::mutex> g(mutex);
    return used;
}

// --- the set of a ceiling --------------------------------------------------------------

CeilingMeshPIDSet::CeilingMeshPIDSet()
    : ceilingId(MeshPIDRegistry::ReserveMeshPID()), floorId(MeshPIDRegistry::ReserveMeshPID())
{
}

// Giving the ids back also unlinks them from the surfaces they touched.
CeilingMeshPIDSet::~CeilingMeshPIDSet()
{
    MeshPIDRegistry::UnreserveMeshPID(ceilingId);
    MeshPIDRegistry::UnreserveMeshPID(floorId);
}

CeilingMeshPIDSet::Side CeilingMeshPIDSet::SideOf(int32_t pickId) const
{
    // Tested first because a failed reservation leaves 0 in a member, which a pick id of 0 would
    // otherwise match.
    if (pickId <= 0)
        return NoSide;
    if (pickId == ceilingId)
        return CeilingSide;
    if (pickId == floorId)
        return FloorSide;
    return NoSide;
}
