#pragma once
// Light-map storage: 512 x 512 tiles (LightMapContainer) with a diffuse and a specular RGB8
// buffer each, packed by a guillotine atlas (PackedTexture), handed out as rectangles
// (LightMapRegion) by the scene's LightMapManager. Lumels are tone-mapped into the tile buffers
// on the bake's workers; the GL textures follow lazily on the main thread at the next draw.

#include "Classes/3D/Scene/MemoryPool.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <QtCore/QString>

class LightMapManager;
class ShadowOctreeCache;

struct PackedTextureSeparator {
    PackedTextureSeparator* first = nullptr;
    PackedTextureSeparator* second = nullptr;
    int32_t split = 0;  // -1: an occupied leaf exactly as large as its area
    // The smallest size this subtree refused since space below it was last freed (0: none): a
    // request at least as large in both sides is refused here without a walk below.
    uint16_t refusedWidth = 0, refusedHeight = 0;
    // The widest and the tallest free area below (kept on every path a placement or a free
    // takes): a request wider or taller cannot fit here. A new node is not bounded yet.
    uint16_t freeWidth = 0xFFFF, freeHeight = 0xFFFF;
};

struct PackedRect {
    uint32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PackedRect& o) const = default;
};

// Sizes an atlas refused: for each width, the least height refused at that width or a narrower
// one. A request at least as large in both sides as a refused one is refused too; the join of two
// records (what both refuse) is their largest height at each width.
struct AtlasRefusals {
    static constexpr uint16_t kNone = 0xFFFF;
    std::vector<uint16_t> leastHeight;  // by width, 0 .. the atlas width

    explicit AtlasRefusals(uint32_t width = 0) : leastHeight(size_t(width) + 1, kNone) {}
    bool Covers(uint32_t w, uint32_t h) const { return w < leastHeight.size() && h >= leastHeight[w]; }
    bool Empty() const { return leastHeight.empty() || leastHeight.back() == kNone; }
    // The widths whose height changed: [begin, end).
    std::pair<uint32_t, uint32_t> Add(uint32_t w, uint32_t h);
    void Reset();
    // This record becomes what it and `other` (of the same width) both refuse, at widths
    // [begin, end) only.
    void JoinWith(const AtlasRefusals& other, size_t begin = 0, size_t end = SIZE_MAX);
};

// The guillotine atlas of one tile: even depths cut along x, odd depths along y.
class PackedTexture {
public:
    PackedTexture(uint32_t width, uint32_t height);
    ~PackedTexture();
    PackedTexture(const PackedTexture&) = delete;
    PackedTexture& operator=(const PackedTexture&) = delete;

    // Places width x height (clamped to the area); false when it does not fit.
    bool Allocate(uint32_t width, uint32_t height, PackedRect& placed);
    bool Free(const PackedRect& rect);
    bool Clear();
    uint32_t GetWidth() const { return areaWidth; }
    uint32_t GetHeight() const { return areaHeight; }
    // A request at least as large in both sides as one refused since space was last freed is
    // refused without a walk of the tree: a full tile answers at once. The version moves
    // whenever the record does.
    AtlasRefusals GetRefusals();
    // Joins this atlas's record into `into` (same width), at widths [begin, end).
    void JoinRefusalsInto(AtlasRefusals& into, size_t begin = 0, size_t end = SIZE_MAX);
    // The widths the last change of the record touched (all of them after a free).
    std::pair<uint32_t, uint32_t> GetLastRefusalChange() const { return lastRefusalChange; }
    uint32_t GetRefusalVersion() const { return refusalVersion.load(std::memory_order_acquire); }
    // Nodes of the tree visited by Allocate so far: the work of the placements.
    uint64_t GetSteps() const { return steps.load(std::memory_order_relaxed); }

private:

    PackedTextureSeparator* newNode(int32_t split);
    void freeNode(PackedTextureSeparator* node);
    bool allocate(PackedTextureSeparator* node, bool alongX, uint32_t w, uint32_t h, PackedRect& area);
    bool free(PackedTextureSeparator* node, bool alongX, const PackedRect& rect, PackedRect area);
    void clear(PackedTextureSeparator* node);
    bool refuseBelow(PackedTextureSeparator* node, uint32_t w, uint32_t h);
    // The node's free bounds from its children's (an absent child's area is all free).
    static void boundFree(PackedTextureSeparator* node, bool alongX, const PackedRect& area);

    std::mutex mutex;
    uint32_t areaWidth;
    uint32_t areaHeight;
    MemoryPool<PackedTextureSeparator> pool;  // one per atlas
    PackedTextureSeparator* root = nullptr;
    AtlasRefusals refusals;  // since space was last freed
    std::atomic<uint32_t> refusalVersion{0};
    std::pair<uint32_t, uint32_t> lastRefusalChange{0, 0};
    std::atomic<uint64_t> steps{0};
    uint64_t walked = 0;  // by the placement under way (the mutex held)
};

// One tile: two RGB8 buffers, their GL textures (made and uploaded on the main thread) and a
// retain count held by the regions in it.
class LightMapContainer {
public:
    static constexpr unsigned int kNoTexture = 1281;

    LightMapContainer(LightMapManager* manager, uint32_t width, uint32_t height);
    ~LightMapContainer();
    LightMapContainer(const LightMapContainer& other);
    LightMapContainer& operator=(const LightMapContainer& other);
    bool operator==(const LightMapContainer& o) const
    {
        return lightMapID == o.lightMapID && specularMapID == o.specularMapID;
    }

    LightMapContainer* Retain();
    void Release__();
    int GetRetainCount();

    // Main thread, GL context current.
    void GLInit();
    void GLInit_GenerateTexture();
    unsigned int GetLightMapID();
    unsigned int GetSpecularMapID();
    QString Description();

    uint32_t GetWidth() const { return width; }
    uint32_t GetHeight() const { return height; }
    LightMapManager* GetManager() const { return lightMapManager; }
    bool IsValid() const { return valid.load(); }
    // Copies of the buffers (locks): for tests and pictures.
    std::vector<uint8_t> CopyDiffuseBuffer();
    std::vector<uint8_t> CopySpecularBuffer();

private:
    friend class LightMapRegion;
    friend class LightMapManager;
    bool upload(unsigned int name, const uint8_t* buffer, const char* functionName, const char* bufferName);

    LightMapManager* lightMapManager;
    uint8_t* diffuseBuffer = nullptr;
    uint8_t* specularBuffer = nullptr;
    uint32_t width;
    uint32_t height;
    unsigned int lightMapID = kNoTexture;
    unsigned int specularMapID = kNoTexture;
    int32_t retainCount = 1;
    std::atomic<bool> valid{false};  // read without the lock while drawing
    std::mutex mutex;
    bool didInitGLStuff = false;
    int atlasShard = 0;  // the manager's shard whose list holds it; set when made
};

// The rectangle a region was placed at in its tile's atlas, shared by the region's copies: the
// last one to let go gives the space back to the atlas, so that a region baked again at another
// size leaves no hole behind.
class LightMapPlacement {
public:
    LightMapPlacement(LightMapManager* manager, LightMapContainer* container, const PackedRect& rect, int index)
        : manager(manager), container(container), rect(rect), index(index)
    {
    }
    ~LightMapPlacement();
    LightMapPlacement(const LightMapPlacement&) = delete;
    LightMapPlacement& operator=(const LightMapPlacement&) = delete;

private:
    LightMapManager* manager;
    LightMapContainer* container;
    PackedRect rect;
    int index;  // the tile's index when placed: checked, looked up again when tiles went
};

// A rectangle inside a tile; copying retains the tile while the manager still holds it. A moved
// region hands its retain and its placement over.
class LightMapRegion {
public:
    LightMapRegion() = default;
    LightMapRegion(LightMapContainer* container, LightMapManager* manager, uint32_t x, uint32_t y, uint32_t width,
                   uint32_t height);
    LightMapRegion(const LightMapRegion& o);
    LightMapRegion(const LightMapRegion& o, LightMapManager* manager);
    LightMapRegion(LightMapRegion&& o) noexcept;
    LightMapRegion& operator=(const LightMapRegion& o);
    LightMapRegion& operator=(LightMapRegion&& o) noexcept;
    ~LightMapRegion();

    // Tone-maps width x height lumels (row-major, RGB float triples) into the tile.
    void SetLightMapTextureData(const float* direct, const float* soft);
    // Copies width x height tone-mapped lumels (row-major RGB bytes, LightMapToneMapLumels) into
    // the tile: the tile's mutex is held for the copy only.
    void SetToneMappedData(const uint8_t* diffuse, const uint8_t* specular);
    // The same for many regions: each run of regions in one tile asks the manager and locks the
    // tile once (a bake's workers write thousands of small regions into a few tiles).
    struct ToneMappedData {
        const LightMapRegion* region;
        const uint8_t* diffuse;
        const uint8_t* specular;
    };
    static void SetToneMappedData(const ToneMappedData* writes, size_t count);

    static void LockAll();
    static void UnlockAll();

    float corners[3][2] = {{0, 0}, {0, 0}, {0, 0}};  // the lit triangle in lumels, region-relative
    LightMapContainer* container = nullptr;
    LightMapManager* manager = nullptr;
    uint32_t x = 0, y = 0, width = 0, height = 0;

private:
    friend class LightMapManager;
    // Gives the placement and the tile up (the regions' mutex held).
    void releaseLocked();
    bool holdsContainer() const;
    // The tile when the rectangle lies in it and it has its buffers (logged otherwise).
    LightMapContainer* writableContainer(const char* functionName) const;
    // The rectangle lies inside its tile (logged when not).
    bool fitsContainer(const char* functionName) const;
    std::shared_ptr<LightMapPlacement> placement;  // null: not placed by a manager
};

// One per scene: the tiles and their atlases, index-aligned.
class LightMapManager {
public:
    LightMapManager();
    ~LightMapManager();
    LightMapManager(const LightMapManager&) = delete;
    LightMapManager& operator=(const LightMapManager&) = delete;

    // A region of its own rectangle, given back to its tile when the region and its copies go.
    // Without a shard, the first tile of every shard in turn that takes it, else a new tile of
    // shard 0. With one, the first of that shard's tiles, else a new tile of it: the workers of a
    // large bake place each into tiles of its own, side by side, instead of one at a time into
    // the same trees (where each waited for the others and met the trees' nodes cold in its
    // cache).
    static constexpr int kShards = 64;
    LightMapRegion AllocateRegion(uint32_t width, uint32_t height, int shard = -1);
    // The rectangle back to the atlas of the tile, when the manager still holds the tile (index:
    // where it was, tried first).
    void FreeRect(LightMapContainer* container, const PackedRect& rect, int index);
    bool RemoveContainer(LightMapContainer* container);
    void RemoveAt(int index);
    void RemoveAll();
    bool IsValidContainer(LightMapContainer* container);
    void BeginAllocation() { allocationCount.fetch_add(1); }
    void EndAllocation() { allocationCount.fetch_sub(1); }
    // Main thread, GL context current.
    void GLInitContainers();

    int GetContainerCount();
    LightMapContainer* GetContainer(int index);
    int IndexOfContainer(LightMapContainer* container);
    uint32_t GetTileWidth() const { return tileWidth; }
    uint32_t GetTileHeight() const { return tileHeight; }
    // The work of every placement so far: runs of tiles, tiles and atlas tree nodes looked at.
    uint64_t GetAllocationSteps();
    // The scene's shadow octree kept between its light-map runs (the lighting thread's).
    ShadowOctreeCache& GetShadowOctreeCache();

private:
    friend class LightMapContainer;
    // Guards the arrays of every tile. Recursive: a region released while allocating re-enters
    // through the validity test of its copies. Taken before a shard's mutex, never after.
    std::recursive_mutex mutex;
    uint32_t tileWidth = 512;
    uint32_t tileHeight = 512;
    std::vector<LightMapContainer*> containers;
    std::vector<PackedTexture*> atlases;
    // Per run of kBlock atlases of a shard, what all of them refuse (the join of their records),
    // so that a request walks past a run of full tiles at once; recomputed when one changed.
    static constexpr size_t kBlock = 32;
    struct Block {
        AtlasRefusals refusals;
        bool joined = false;  // false once its atlases changed: joined again at every width
        // Widths at which one of its atlases' records changed since the last join.
        uint32_t staleBegin = 0, staleEnd = 0;
    };
    // Tiles in the order their shard made them, with the runs over them. A tile's retain count
    // drops to zero under its shard's mutex, so a placement that finds it there may retain it.
    struct Shard {
        std::recursive_mutex mutex;
        std::vector<PackedTexture*> atlases;
        std::vector<LightMapContainer*> containers;
        std::vector<Block> blocks;
        uint64_t steps = 0;  // runs, atlases and tree nodes looked at
        size_t made = 0;     // tiles made so far
    };
    std::unique_ptr<Shard[]> shards;
    int shardsMade = 0;  // past the last shard that made a tile (the manager's mutex)
    // Shard's mutex held: its tile index from `from` on that takes the rectangle, else -1.
    int placeInShard(Shard& shard, uint32_t w, uint32_t h, PackedRect& placed, size_t from = 0);
    const Block& block(Shard& shard, size_t b);
    // The manager's and the shard's mutexes held: a new tile of the shard holding the rectangle.
    LightMapContainer* makeTile(Shard& shard, int shardIndex, uint32_t w, uint32_t h, PackedRect& placed, int& index);
    std::atomic<int32_t> allocationCount{0};
    std::unique_ptr<ShadowOctreeCache> shadowOctreeCache;
};

// The tone map of one channel: direct light taken as it is, soft light through its curve;
// diffuse and specular bytes.
void LightMapToneMap(float direct, float soft, uint8_t& diffuse, uint8_t& specular);
// The tone map of count lumels (RGB float triples) into RGB bytes.
void LightMapToneMapLumels(const float* direct, const float* soft, size_t count, uint8_t* diffuse, uint8_t* specular);
