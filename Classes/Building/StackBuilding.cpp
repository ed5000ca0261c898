/*
 * Gives each layer of a building its vertical range, letting an upper layer sink into the one
 * below as far as their rooms allow. StackBuilding builds its layers from scratch, while
 * RefreshStackLayer keeps one layer per floor in the floor's stackMemo and recomputes the bounds
 * of ceilings noted as changed. Room bounds are measured within a layer and must be ready before
 * StackLayerRanges runs. That step takes the layers from lowest to highest, links them, and
 * derives each start from StackLayerHeight and StackOverlap of the layer below.
 */
#include "Classes/Building/StackBuilding.h"

#include "Classes/Building/Ceiling.h"
#include "Classes/Building/CeilingShape.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/Building/StackDesc.h"

#include "Platform/Core/Log.h"

#include <algorithm>
#include <limits>

namespace {
// Lets a Floor serve as a stack level by forwarding to it; the raw pointer requires the floor to
// outlive the level.
class FloorStackLevel final : public IStackLevel {
public:
    explicit FloorStackLevel(Floor* f) : _floor(f) {}
    fw::Array* getCeilings(AccessorDoc& accessor) override { return _floor->getCeilings(accessor); }
    float ceilingPanelThickness() override { return _floor->ceilingPanelThickness(); }
    Floor* floor() override { return _floor; }

private:
    Floor* _floor;
};

Ceiling* ceilingOf(const fw::Value& v) { return ItemOfClass<Ceiling>(v.toObject()); }

void computeRoomBounds(StackItem& item)
{
    // The bounds start inverted so that the first corner replaces them. An item with no ceiling or
    // no inner points keeps maxHeight at -big, which StackLayerHeight ignores because it starts
    // from 0.
    constexpr float big = std::numeric_limits<float>::max();
    item.minX = item.minHeight = item.minY = big;
    item.maxX = item.maxHeight = item.maxY = -big;
    Ceiling* c = item.ceiling;
    if (!c)
        return;
    IStackLevel* level = item.layer ? item.layer->level : nullptr;
    const PlaneDesc* floorPlane = level ? level->floorPlaneOf(c) : c->floorPlaneDesc();
    const PlaneDesc* ceilingPlane = level ? level->ceilingPlaneOf(c) : c->ceilingPlaneDesc();
    for (const NodeStubRef& stub : c->innerPoints()) {
        const fw::Point p = stub->origin();
        const float x = float(p.x), y = float(p.y);
        // A missing plane counts as height 0 and still enters both the minimum and the maximum.
        const float floorHeight = floorPlane ? PlaneHeightAt(floorPlane->plane(), p.x, p.y) : 0;
        const float ceilingHeight = ceilingPlane ? PlaneHeightAt(ceilingPlane->plane(), p.x, p.y) : 0;
        item.minX = std::min(item.minX, x), item.maxX = std::max(item.maxX, x);
        item.minY = std::min(item.minY, y), item.maxY = std::max(item.maxY, y);
        item.minHeight = std::min({item.minHeight, floorHeight, ceilingHeight});
        item.maxHeight = std::max({item.maxHeight, floorHeight, ceilingHeight});
    }
}
}  // namespace

const PlaneDesc* IStackLevel::floorPlaneOf(Ceiling* ceiling) { return ceiling ? ceiling->floorPlaneDesc() : nullptr; }
const PlaneDesc* IStackLevel::ceilingPlaneOf(Ceiling* ceiling) { return ceiling ? ceiling->ceilingPlaneDesc() : nullptr; }

// The wall height that fits between this layer's start and the panel under the next one. With
// starts 0 and 2.9 and a panel of 0.3 that is 2.6; the top layer has no neighbour and uses its own
// range.
float StackLayer::StackedDefaultWallHeight() const
{
    if (!next)
        return range.end - range.start;
    return next->range.start - range.start - (level ? level->ceilingPanelThickness() : 0.0f);
}

StackBuilding::StackBuilding(const std::vector<IStackLevel*>& levels, AccessorDoc& accessor) { build(levels, accessor); }

StackBuilding::StackBuilding(const std::vector<Floor*>& floors, AccessorDoc& accessor)
{
    std::vector<IStackLevel*> levels;
    for (Floor* f : floors) {
        // Layers keep raw level pointers, so the adapters stay in _floorLevels; growing that
        // vector moves the owning pointers, not the levels.
        _floorLevels.push_back(std::make_unique<FloorStackLevel>(f));
        levels.push_back(_floorLevels.back().get());
    }
    build(levels, accessor);
}

StackBuilding::~StackBuilding() = default;

void StackBuilding::build(const std::vector<IStackLevel*>& levels, AccessorDoc& accessor)
{
    StackLayer* previous = nullptr;
    for (IStackLevel* level : levels) {
        auto layer = std::make_unique<StackLayer>();
        layer->level = level;
        layer->ceilingPanelThickness = level->ceilingPanelThickness();
        if (fw::Array* ceilings = level->getCeilings(accessor)) {
            layer->ceilings.reserve(size_t(ceilings->count()));
            layer->items.reserve(size_t(ceilings->count()));
            for (const fw::Value& v : *ceilings)
                if (Ceiling* ceiling = ceilingOf(v)) {
                    layer->ceilings.emplace_back(ceiling);
                    StackItem item;
                    item.layer = layer.get();
                    item.ceiling = ceiling;
                    layer->items.push_back(item);
                }
        }
        if (previous)
            previous->next = layer.get();
        previous = layer.get();
        layers.push_back(std::move(layer));
    }
    UpdateHeights();
}

StackLayer* StackBuilding::FindLayer(const void* level) const
{
    // The argument may be the level or its floor. It is compared as a bare address, so it must
    // come from an IStackLevel or Floor pointer, not from another base.
    for (const auto& layer : layers)
        if (layer->level == level || (layer->level && layer->level->floor() == level))
            return layer.get();
    return nullptr;
}

float StackLayerHeight(const StackLayer& layer)
{
    // A layer without rooms still takes up its floor's default wall height, or nothing when the
    // level has no floor.
    if (layer.items.empty())
        return layer.level && layer.level->floor() ? layer.level->floor()->defaultWallHeight() : 0.0f;
    float h = 0;
    for (const StackItem& item : layer.items)
        h = std::max(h, item.maxHeight);
    return h;
}

namespace {
// A ceiling's shape with the starts and reaches of its rectangles on both axes. Two rectangles
// meet (as CeilingShape::intersectsShape says) where, on each axis, the one starting first
// reaches the other's start (a rectangle reaches from its start to its start plus its size,
// either way round): two shapes without such a pair on an axis have no rectangles that meet.
struct StackShape {
    struct Axis {
        int64_t minStart = 0, maxStart = 0, maxReach = 0;
        void add(int64_t start, int64_t size, bool first)
        {
            minStart = first ? start : std::min(minStart, start);
            maxStart = first ? start : std::max(maxStart, start);
            maxReach = first ? start + size : std::max(maxReach, start + size);
        }
        // May answer true for shapes that do not meet, since the extremes can come from different
        // rectangles, so intersectsShape still decides. Spans 0 to 4 and 5 to 8 give false; 0 to 4
        // and 4 to 8 touch and give true.
        bool mayMeet(const Axis& o) const
        {
            return (maxReach >= o.minStart && minStart < o.maxStart) || (o.maxReach >= minStart && o.minStart <= maxStart);
        }
    };
    fw::Ref<CeilingShape> shape;
    Axis x, y;
    explicit StackShape(fw::Ref<CeilingShape> s) : shape(std::move(s))
    {
        const CeilingShape::IntRect* r = shape->rects();
        for (int32_t i = 0; i < shape->rectCount(); ++i) {
            x.add(r[i].x, r[i].width, i == 0);
            y.add(r[i].y, r[i].height, i == 0);
        }
    }
    bool mayMeet(const StackShape& o) const
    {
        return shape->rectCount() > 0 && o.shape->rectCount() > 0 && x.mayMeet(o.x) && y.mayMeet(o.y);
    }
};
}  // namespace

// How far the layer above can sink when it would otherwise start at h, the height of this layer.
// Each upper room may drop to the nearest top among the rooms it covers, and the least drop of all
// upper rooms wins. With h 3, an upper room with minHeight 0 over a room 2.5 high could drop 0.5,
// but a second one over a room 3 high allows 0, so the result is 0. A minHeight below 0 can make
// the result negative, which raises the layer.
float StackOverlap(const StackLayer& layer, const StackLayer& above, float h)
{
    if (above.items.empty())
        return 0;
    // Over no room every room of the layer above sinks by nothing.
    if (layer.items.empty()) {
        for (const StackItem& u : above.items)
            if (!u.ceiling)
                fw::logf("%s - %@ == NULL", "+[CeilingShape ceilingsWithIntersectingShapes:ceilings:]", QStringLiteral("pCoveringCeiling"));
        return 0;
    }
    // Each shape made once, not once per pair of rooms.
    std::vector<StackShape> lower;
    lower.reserve(layer.items.size());
    for (const StackItem& l : layer.items)
        lower.emplace_back(CeilingShape::shapeWithCeiling(l.ceiling));
    float overlap = std::numeric_limits<float>::max();
    for (const StackItem& u : above.items) {
        if (!u.ceiling)
            fw::logf("%s - %@ == NULL", "+[CeilingShape ceilingsWithIntersectingShapes:ceilings:]", QStringLiteral("pCoveringCeiling"));
        const StackShape upper(CeilingShape::shapeWithCeiling(u.ceiling));
        float value = 0;
        bool any = false;
        for (size_t i = 0; i < lower.size(); ++i) {
            if (!upper.mayMeet(lower[i]) || !upper.shape->intersectsShape(lower[i].shape.get()))
                continue;
            // A ceiling held twice has the same bounds in both items.
            const float candidate = u.minHeight + h - layer.items[i].maxHeight;
            value = any ? std::min(value, candidate) : candidate;
            any = true;
        }
        // An upper room that covers nothing counts as 0 and so keeps the whole layer from sinking.
        overlap = std::min(overlap, any ? value : 0.0f);
    }
    return overlap;
}

// Rewrites the next links from the given order, so layers from separate RefreshStackLayer calls
// can be combined here. The overlap shifts only the following start, not this layer's end: height
// 2.6, overlap 0.4 and panel 0.3 give an end of 2.6 and a next start of 2.5.
void StackLayerRanges(const std::vector<StackLayer*>& layers)
{
    for (size_t i = 0; i < layers.size(); ++i)
        layers[i]->next = i + 1 < layers.size() ? layers[i + 1] : nullptr;
    float s = 0;
    for (StackLayer* layer : layers) {
        const float h = StackLayerHeight(*layer);
        layer->range.start = s;
        layer->range.end = s + h;
        if (layer->next)
            s = s + h - StackOverlap(*layer, *layer->next, h) + layer->ceilingPanelThickness;
    }
}

void StackBuilding::UpdateHeights()
{
    if (layers.empty()) {
        fw::logf("%s - %@", "UpdateHeights", "no layers");
        return;
    }
    std::vector<StackLayer*> ordered;
    // All bounds come first, because each range also reads the rooms of the layer above.
    for (auto& layer : layers) {
        for (StackItem& item : layer->items)
            computeRoomBounds(item);
        ordered.push_back(layer.get());
    }
    StackLayerRanges(ordered);
}

namespace {
// Goes through CSelectable because a base may lie at another address than the Ceiling itself, and
// the keys must equal those in notes.forStack.
const void* surfaceKey(Ceiling* ceiling) { return static_cast<const CSelectable*>(ceiling); }
}  // namespace

// Brings the floor's remembered layer up to date and returns it. The memo keeps ownership, and the
// next call changes the same layer in place.
StackLayer* RefreshStackLayer(Floor* floor, AccessorDoc& accessor)
{
    FloorRefs& refs = floor->floorRefs();
    SurfaceChangeNotes& notes = refs.surfaceNotes;
    // Without a memo, or after the notes overflowed, a ceiling missing from the notes may still
    // have changed, so every bound is computed again.
    const bool trusted = refs.stackMemo && !notes.stackOverflowed;
    if (!refs.stackMemo) {
        refs.stackMemo = std::make_shared<StackFloorMemo>();
        refs.stackMemo->level = std::make_unique<FloorStackLevel>(floor);
        refs.stackMemo->layer.level = refs.stackMemo->level.get();
    }
    StackFloorMemo& memo = *refs.stackMemo;
    StackLayer& layer = memo.layer;
    layer.ceilingPanelThickness = floor->ceilingPanelThickness();
    layer.next = nullptr;
    fw::Array* list = floor->getCeilings(accessor);
    const size_t count = list ? size_t(list->count()) : 0;
    // Same ceilings in the same order. An entry that is not a ceiling is never stored in the
    // layer, so a list holding one takes the rebuilding branch.
    bool sameList = trusted && count == layer.ceilings.size();
    for (size_t i = 0; sameList && i < count; ++i)
        sameList = list->values()[i].toObject() == static_cast<fw::Object*>(layer.ceilings[i].get());
    // itemOf knows only the first item of a ceiling listed twice, so here all items are checked
    // against the notes to update both.
    if (sameList && memo.heldTwice) {
        for (StackItem& item : layer.items)
            if (notes.forStack.count(surfaceKey(item.ceiling)))
                computeRoomBounds(item);
    } else if (sameList) {
        for (const void* surface : notes.forStack)
            if (const auto it = memo.itemOf.find(surface); it != memo.itemOf.end())
                computeRoomBounds(layer.items[it->second]);
    } else {
        // Ceilings kept from the last pass and not noted since keep their bounds.
        std::vector<fw::Ref<Ceiling>> oldCeilings = std::move(layer.ceilings);
        std::vector<StackItem> oldItems = std::move(layer.items);
        std::unordered_map<const void*, uint32_t> oldItemOf = std::move(memo.itemOf);
        layer.ceilings.clear();
        layer.items.clear();
        memo.itemOf.clear();
        memo.heldTwice = false;
        layer.ceilings.reserve(count);
        layer.items.reserve(count);
        if (list)
            for (const fw::Value& v : *list)
                if (Ceiling* ceiling = ceilingOf(v)) {
                    const void* key = surfaceKey(ceiling);
                    const auto old = trusted ? oldItemOf.find(key) : oldItemOf.end();
                    StackItem item;
                    if (old != oldItemOf.end() && !notes.forStack.count(key))
                        item = oldItems[old->second];
                    // Set before computeRoomBounds, which reads the planes through the item's
                    // layer.
                    item.layer = &layer;
                    item.ceiling = ceiling;
                    if (old == oldItemOf.end() || notes.forStack.count(key))
                        computeRoomBounds(item);
                    // try_emplace fails on a repeated ceiling and keeps the first position; that
                    // failure sets heldTwice.
                    memo.heldTwice |= !memo.itemOf.try_emplace(key, uint32_t(layer.items.size())).second;
                    layer.ceilings.emplace_back(ceiling);
                    layer.items.push_back(item);
                }
    }
    // Cleared only now, since both branches read the notes; the next call then sees just later
    // changes.
    notes.forStack.clear();
    notes.stackOverflowed = false;
    return &layer;
}
