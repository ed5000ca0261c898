#pragma once
// A grid over one floor's plan items by their drawn bounds, so that a pass over a small part of a
// large plan meets only the items there. It holds while the floor's list keeps its stamp (items
// appended are added) and the zoom stays; an item whose bounds change invalidates its old and new
// places on the view, and those places are re-read before the next query.

#include "Platform/Core/Array.h"
#include "Platform/Graphics/Geometry.h"

#include <cstdint>
#include <set>
#include <unordered_map>
#include <vector>

class GraphicsBaseObject;

class PlanItemIndex {
public:
    // Brings the index to the list: rebuilt when it changed other than by appending or reordering
    // the same items, or the zoom changed; otherwise the items indexed where the view was
    // invalidated are read again.
    void refresh(const fw::Array& items, float zoomFactor);
    // A model rectangle the view was told to redraw.
    void markStale(const fw::Rect& modelRect);
    // The items whose bounds, grown by the culling margin, meet r, and those drawn wherever the
    // pass is, in the list's order.
    std::vector<GraphicsBaseObject*> itemsMeeting(const fw::Rect& r);
    // The extent of the items' view-frame bounds (each grown by kFrameMargin) as of the last
    // refresh, added into minimum and maximum corners; count grows by the items that have one.
    // Kept as the items are re-read, so that the plan's size costs no pass over its items.
    void addFrameExtent(fw::Point& least, fw::Point& most, size_t& count) const;
    // The item's place among the indexed items (their list order), or -1.
    qint64 positionOf(const GraphicsBaseObject* item) const;
    GraphicsBaseObject* itemAtPosition(qint64 position) const { return _entries[size_t(position)].item; }
    // Items the last query looked at (its cells' items, deduplicated).
    size_t lastVisited() const { return _lastVisited; }
    size_t count() const { return _entries.size(); }
    // Set, a reordered list builds the index again, as it did before it moved its entries (the
    // window bench's baseline).
    static bool& rebuildsOnReorder();
    // How often the index was built from a whole list (not appended to or reordered).
    size_t rebuilds() const { return _rebuilds; }

    static constexpr double kMargin = 10;  // the culling margin of the plan layers
    static constexpr double kFrameMargin = 100;  // the room the view leaves around its items

private:
    struct Entry {
        GraphicsBaseObject* item = nullptr;
        fw::Rect rect;      // grown bounds when indexed
        bool wide = false;  // over too many cells: in _wide, not the grid
        bool everywhere = false;  // met by every query
        fw::Rect frame;       // grown view-frame bounds, when framed
        bool framed = false;  // has view-frame bounds, counted in the extent
    };
    struct CellSpan {
        int64_t x0, y0, x1, y1;
    };

    void _rebuild(const fw::Array& items, float zoomFactor);
    void _append(const fw::Array& items, qint64 from);
    // The same items in another order (a re-sort): the entries move with their bounds as read;
    // false, the index untouched, when the list holds other items or one twice.
    bool _reorder(const fw::Array& items);
    void _insert(uint32_t id);
    void _remove(uint32_t id);
    void _frame(uint32_t id);  // reads the entry's view-frame bounds into the extent
    void _unframe(uint32_t id);
    CellSpan _span(const fw::Rect& r) const;
    static uint64_t _key(int64_t x, int64_t y) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(y); }
    // Ids of the items in the cells meeting r, in list order.
    std::vector<uint32_t> _candidates(const fw::Rect& r);

    std::vector<Entry> _entries;
    std::unordered_map<const GraphicsBaseObject*, uint32_t> _ids;  // the first entry of each item
    std::unordered_map<uint64_t, std::vector<uint32_t>> _cells;
    std::vector<uint32_t> _wide;
    std::vector<uint32_t> _seen;  // per entry: the query that last met it
    uint32_t _query = 0;
    std::vector<fw::Rect> _stale;
    double _cell = 256;
    float _zoom = 0;
    quint64 _stamp = 0;
    quint64 _prefixStamp = 0;
    quint64 _contentsStamp = 0;
    qint64 _listCount = -1;
    size_t _lastVisited = 0;
    size_t _rebuilds = 0;
    std::multiset<double> _frameMinX, _frameMinY, _frameMaxX, _frameMaxY;
};
