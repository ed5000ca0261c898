#pragma once
// Where each storey starts and ends in absolute height: a storey rests on the ceilings of the
// rooms beneath it, and may sink into the lower storey as far as its own rooms stand clear of
// the ceilings under them. Built on the stack of its user, inside an accessor, main thread.

#include "Platform/Core/Array.h"
#include "Platform/Core/Object.h"

#include <memory>
#include <unordered_map>
#include <vector>

class AccessorDoc;
class Ceiling;
class Floor;
class PlaneDesc;

// A level of the stack: a storey, or a stand-in for one (a preview's level).
class IStackLevel {
public:
    virtual ~IStackLevel() = default;
    virtual fw::Array* getCeilings(AccessorDoc& accessor) = 0;
    virtual float ceilingPanelThickness() = 0;
    virtual Floor* floor() = 0;  // whose default wall height a level without rooms takes
    // The planes a room of the level stands on and ends in: the ceiling's own, unless the level
    // holds edited copies of them (the height editor's).
    virtual const PlaneDesc* floorPlaneOf(Ceiling* ceiling);
    virtual const PlaneDesc* ceilingPlaneOf(Ceiling* ceiling);
};

struct SLRange {
    float start = 0, end = 0;
};

struct StackLayer;

struct StackItem {
    StackLayer* layer = nullptr;
    Ceiling* ceiling = nullptr;  // not retained: the layer holds its ceilings
    float minX = 0, minHeight = 0, minY = 0;
    float maxX = 0, maxHeight = 0, maxY = 0;
};

struct StackLayer {
    IStackLevel* level = nullptr;
    std::vector<fw::Ref<Ceiling>> ceilings;
    StackLayer* next = nullptr;
    std::vector<StackItem> items;
    SLRange range;
    float ceilingPanelThickness = 0;

    uint32_t itemCount() const { return uint32_t(items.size()); }
    // The next layer's start less this one's and the level's panel; the top layer's own height.
    float StackedDefaultWallHeight() const;
};

class StackBuilding {
public:
    StackBuilding(const std::vector<IStackLevel*>& levels, AccessorDoc& accessor);
    // The building's floors as levels, lowest first.
    StackBuilding(const std::vector<Floor*>& floors, AccessorDoc& accessor);
    ~StackBuilding();
    StackBuilding(const StackBuilding&) = delete;
    StackBuilding& operator=(const StackBuilding&) = delete;

    void UpdateHeights();
    StackLayer* FindLayer(const void* level) const;  // by the level, or for floors by the floor

    uint32_t layerCount() const { return uint32_t(layers.size()); }
    std::vector<std::unique_ptr<StackLayer>> layers;

private:
    void build(const std::vector<IStackLevel*>& levels, AccessorDoc& accessor);
    std::vector<std::unique_ptr<IStackLevel>> _floorLevels;  // adapters made for floors
};

// A storey's layer kept on its floor between passes of the stack updater: a ceiling's bounds stay
// until the floor's record notes the ceiling; a list of other ceilings (or in another order) has
// the rest taken over by ceiling.
struct StackFloorMemo {
    std::unique_ptr<IStackLevel> level;
    StackLayer layer;
    std::unordered_map<const void*, uint32_t> itemOf;  // by the ceiling as a room surface
    bool heldTwice = false;  // a ceiling in two items: itemOf finds only the first
};

// The floor's layer as the stack last read it, with the noted and the new ceilings' bounds worked
// out again (all of them on the first pass or when the record is not trusted); drains the record.
// Not linked to the next layer.
StackLayer* RefreshStackLayer(Floor* floor, AccessorDoc& accessor);
// Where each layer starts and ends from its items' bounds, the layers linked lowest first.
void StackLayerRanges(const std::vector<StackLayer*>& layers);

// The largest height of the layer's rooms, at least 0; a layer without rooms its floor's default
// wall height.
float StackLayerHeight(const StackLayer& layer);
// How far the layer above may sink into the layer, whose height is h.
float StackOverlap(const StackLayer& layer, const StackLayer& above, float h);
