#pragma once
// Mesh pick ids: small positive integers, unique while reserved, that tag wall sides and floor
// and ceiling surfaces, with the ids of the surfaces each one touches. One registry serves the
// process; the lowest free id from 1 is handed out, 0 means "no pick id".
//
// The main thread reserves, links and gives back ids while light-map bakers read the entries
// of the meshes they bake: the table sits under a mutex, and a baker holds its entry and the
// neighbour list it was handed by shared references, so what is given back or replaced during
// a bake lives until the baker lets go of it, and no longer.

#include <atomic>
#include <cstdint>
#include <memory>
#include <functional>
#include <mutex>
#include <queue>
#include <vector>

template <class T>
class pilMutableArray;

class MeshPIDEntry {
public:
    explicit MeshPIDEntry(int32_t id) : id(id) { neighbours.reserve(20); }
    int32_t GetId() const { return id; }
    std::vector<int32_t> GetNeighbours() const;
    bool HasNeighbour(int32_t other) const;
    int GetNeighbourCount() const;

private:
    friend class MeshPIDRegistry;
    bool add(int32_t other);
    bool remove(int32_t other);
    int32_t firstNeighbour() const;  // the list is not empty

    const int32_t id;
    mutable std::mutex mutex;
    std::vector<int32_t> neighbours;  // each once; a removal moves the last into the gap
    uint32_t version = 0;             // counts the changes of the list
    // The last list handed to the bakers and its version (the registry's mutex).
    std::shared_ptr<const pilMutableArray<int>> published;
    uint32_t publishedVersion = 0;
};

class MeshPIDRegistry {
public:
    static constexpr int kGrowth = 20;

    MeshPIDRegistry();
    ~MeshPIDRegistry();
    MeshPIDRegistry(const MeshPIDRegistry&) = delete;
    MeshPIDRegistry& operator=(const MeshPIDRegistry&) = delete;

    // The process-wide registry, made on first use.
    static MeshPIDRegistry& Shared();
    static int32_t ReserveMeshPID() { return Shared().Reserve(); }
    static void UnreserveMeshPID(int32_t id) { Shared().Unreserve(id); }
    static void Link(int32_t a, int32_t b) { Shared().LinkIds(a, b); }
    static void LinkChain(const int32_t* ids, int count) { Shared().LinkIdChain(ids, count); }
    static void Unlink(int32_t a, int32_t b) { Shared().UnlinkIds(a, b); }
    static std::shared_ptr<const MeshPIDEntry> AcquireEntry(int32_t id) { return Shared().Entry(id); }
    // The neighbours of an id as the bakers' shadow rays pass them (null for none or an id not
    // reserved). A list handed out never changes: a baker may hold it while the main thread
    // links, so a changed list is handed out as a new array; the old one goes with its last holder.
    static std::shared_ptr<const pilMutableArray<int>> NeighbourArray(int32_t id) { return Shared().PublishedNeighbours(id); }

    int32_t Reserve();
    // An id that is not reserved (0, negative, beyond the table or free) is logged and ignored.
    void Unreserve(int32_t id);
    // Ids of 0 or below, and an id with itself, link nothing.
    void LinkIds(int32_t a, int32_t b);
    void LinkIdChain(const int32_t* ids, int count);
    void UnlinkIds(int32_t a, int32_t b);
    // The entry of a reserved id, or null; it stays valid while held.
    std::shared_ptr<const MeshPIDEntry> Entry(int32_t id) const;
    std::shared_ptr<const pilMutableArray<int>> PublishedNeighbours(int32_t id);
    // The lists handed out that are still alive (held by an entry or a baker).
    int GetPublishedArrayCount() const { return int(liveArrays->load(std::memory_order_relaxed)); }
    int GetCapacity() const;
    int GetUsed() const;  // reserved ids plus one (slot 0 is never handed out)

private:
    MeshPIDEntry* slot(int32_t id) const;  // mutex held
    // False when either side did not list the other.
    bool unlinkLocked(int32_t a, int32_t b);

    mutable std::mutex mutex;
    std::vector<std::shared_ptr<MeshPIDEntry>> entries;
    // Shared with the lists' deleters: a list may outlive the registry in a baker's hands.
    std::shared_ptr<std::atomic<int>> liveArrays = std::make_shared<std::atomic<int>>(0);
    int used = 1;
    // Every id from highWater on is free; the free ones below it are in freeBelow.
    size_t highWater = 1;
    std::priority_queue<size_t, std::vector<size_t>, std::greater<size_t>> freeBelow;
};

// The two ids of one ceiling: its ceiling surface, then its floor surface. (A wall's pair,
// WallMeshPIDSet, is the model's: Classes/Model/WallSceneSeams.h.)
class CeilingMeshPIDSet {
public:
    enum Side { NoSide, CeilingSide, FloorSide };

    CeilingMeshPIDSet();
    ~CeilingMeshPIDSet();
    CeilingMeshPIDSet(const CeilingMeshPIDSet&) = delete;
    CeilingMeshPIDSet& operator=(const CeilingMeshPIDSet&) = delete;
    // Which surface carries the pick id; 0 and foreign ids are no side.
    Side SideOf(int32_t pickId) const;
    int32_t ceilingId;
    int32_t floorId;
};
