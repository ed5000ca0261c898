/*
 * Finds the items near a rectangle by hashing their grown bounds into square cells, so that a
 * query looks at a few cells instead of the whole list. refresh runs before queries: it compares
 * the list's stamps with the kept ones, then reorders, appends, rebuilds or re-reads just the
 * places handed to markStale. An item's id is its position in _entries, and the cells, _wide,
 * _seen and _ids all speak in these ids, so they have to change together. Sorted sets of frame
 * edges are kept alongside for the extent.
 */
#include "Classes/FloorPlan/PlanItemIndex.h"

#include "Classes/Model/GraphicsBaseObject.h"
#include "Classes/Model/VirtualWall.h"

#include <algorithm>
#include <cmath>

namespace {
// An item over more cells than this is kept aside and met by every query.
constexpr int64_t kMaxCellsPerItem = 64;

fw::Rect grownBounds(GraphicsBaseObject* item, float zoom)
{
    // A negative inset grows the rectangle on all four sides, so a 40 by 20 item is indexed as 60
    // by 40.
    return fw::insetRect(item->bounds(zoom), -PlanItemIndex::kMargin, -PlanItemIndex::kMargin);
}
}  // namespace

void PlanItemIndex::refresh(const fw::Array& items, float zoomFactor)
{
    // A copy of the indexed list (an accessor's, or the floor's list set from one) holds the same
    // items in the same places.
    if (zoomFactor == _zoom && items.stampOfContents() == _contentsStamp && items.count() == _listCount) {
        _stamp = items.stamp();
        _prefixStamp = items.stampOfPrefix();
    }
    if (zoomFactor != _zoom || items.stampOfPrefix() != _prefixStamp || items.count() < _listCount) {
        // Reordering can only work at the same zoom and count, since the entries keep the bounds
        // and cells they were read with. _reorder may still refuse, and then the index is built
        // anew.
        if (zoomFactor != _zoom || items.count() != _listCount || rebuildsOnReorder() || !_reorder(items)) {
            _rebuild(items, zoomFactor);
            return;
        }
    }
    // After a reorder the stamps already agree and nothing is appended. The start is _listCount,
    // not the number of entries, because list members that are no graphics items get no entry.
    if (items.stamp() != _stamp)
        _append(items, _listCount);
    if (_stale.empty())
        return;
    // The rectangles are looked up in the grid as it stood before the edit, which finds an item by
    // its old place.
    const std::vector<fw::Rect> stale = std::move(_stale);
    _stale.clear();
    std::vector<uint32_t> ids;
    for (const fw::Rect& r : stale) {
        const std::vector<uint32_t> met = _candidates(r);
        ids.insert(ids.end(), met.begin(), met.end());
    }
    // One item can meet several stale rectangles; without duplicates its bounds are read once.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (uint32_t id : ids) {
        // An item that moved invalidated its old and new places: its frame is read again too.
        _unframe(id);
        _frame(id);
        const fw::Rect now = grownBounds(_entries[id].item, _zoom);
        if (now == _entries[id].rect)
            continue;
        // _remove works out the cells from the entry's old rectangle, so the new one may be stored
        // only between removal and insertion.
        _remove(id);
        _entries[id].rect = now;
        _insert(id);
    }
}

void PlanItemIndex::_frame(uint32_t id)
{
    Entry& e = _entries[id];
    const ViewRegion r = e.item->boundsForViewFrameCheck(_zoom);
    e.framed = !r.isEmpty;
    if (!e.framed)
        return;
    // The grown rectangle is kept in the entry because _unframe needs exactly these edge values to
    // find them again.
    e.frame = fw::insetRect(r.rect, -kFrameMargin, -kFrameMargin);
    _frameMinX.insert(e.frame.minX());
    _frameMinY.insert(e.frame.minY());
    _frameMaxX.insert(e.frame.maxX());
    _frameMaxY.insert(e.frame.maxY());
}

void PlanItemIndex::_unframe(uint32_t id)
{
    Entry& e = _entries[id];
    if (!e.framed)
        return;
    // Erasing through an iterator takes out one occurrence. Erasing by value would also drop the
    // equal edges of other items, such as walls aligned on the same line.
    _frameMinX.erase(_frameMinX.find(e.frame.minX()));
    _frameMinY.erase(_frameMinY.find(e.frame.minY()));
    _frameMaxX.erase(_frameMaxX.find(e.frame.maxX()));
    _frameMaxY.erase(_frameMaxY.find(e.frame.maxY()));
    e.framed = false;
}

qint64 PlanItemIndex::positionOf(const GraphicsBaseObject* item) const
{
    const auto it = _ids.find(item);
    return it == _ids.end() ? -1 : qint64(it->second);
}

void PlanItemIndex::addFrameExtent(fw::Point& least, fw::Point& most, size_t& count) const
{
    // Without framed items the caller's corners and count stay as they were.
    if (_frameMinX.empty())
        return;
    // The sets are sorted, so the least edge is first and the greatest last; the four edges may
    // come from four different items.
    least.x = std::min(least.x, *_frameMinX.begin());
    least.y = std::min(least.y, *_frameMinY.begin());
    most.x = std::max(most.x, *_frameMaxX.rbegin());
    most.y = std::max(most.y, *_frameMaxY.rbegin());
    count += _frameMinX.size();
}

void PlanItemIndex::markStale(const fw::Rect& modelRect)
{
    if (_listCount < 0)
        return;  // nothing indexed yet
    // Many small invalidations of one edit: past a few, one box over them reads the same items.
    if (_stale.size() >= 32) {
        // The 33rd rectangle finds 32 waiting: they become one box, and with the new one the list
        // holds two.
        fw::Rect all = _stale.front();
        for (const fw::Rect& r : _stale)
            all = fw::unionRect(all, r);
        _stale.assign(1, all);
    }
    _stale.push_back(modelRect);
}

void PlanItemIndex::_rebuild(const fw::Array& items, float zoomFactor)
{
    // Everything is read afresh here, so waiting stale rectangles are dropped too. _cell has to be
    // settled before the first _insert, as each cell number is a division by it.
    ++_rebuilds;
    _entries.clear();
    _ids.clear();
    _cells.clear();
    _wide.clear();
    _stale.clear();
    _frameMinX.clear(), _frameMinY.clear(), _frameMaxX.clear(), _frameMaxY.clear();
    _zoom = zoomFactor;
    _entries.reserve(size_t(items.count()));
    double sides = 0;
    for (const fw::Value& v : items) {
        auto* item = dynamic_cast<GraphicsBaseObject*>(v.toObject());
        if (!item)
            continue;
        const fw::Rect r = grownBounds(item, zoomFactor);
        sides += std::max(r.size.width, r.size.height);
        Entry e;
        e.item = item;
        e.rect = r;
        _entries.push_back(e);
    }
    // Cells about twice an item's side: an item sits in a few cells, a cell holds a few items.
    _cell = _entries.empty() ? 256 : std::clamp(2 * sides / double(_entries.size()), 16.0, 1e6);
    for (uint32_t id = 0; id < _entries.size(); ++id) {
        _insert(id);
        _frame(id);
        // emplace keeps the first id of an item listed twice, which leaves _ids smaller than
        // _entries; _reorder recognises duplicates by that.
        _ids.emplace(_entries[id].item, id);
    }
    _seen.assign(_entries.size(), 0);
    _query = 0;
    _stamp = items.stamp();
    _prefixStamp = items.stampOfPrefix();
    _contentsStamp = items.stampOfContents();
    _listCount = items.count();
}

bool& PlanItemIndex::rebuildsOnReorder()
{
    static bool rebuilds = false;
    return rebuilds;
}

bool PlanItemIndex::_reorder(const fw::Array& items)
{
    if (_ids.size() != _entries.size())
        return false;  // an item listed twice
    // Maps old ids to new ones: if A, B, C become C, A, B, it holds 1, 2, 0. Nothing in the index
    // is touched until the whole list has been matched.
    std::vector<uint32_t> newOf(_entries.size(), UINT32_MAX);
    std::vector<Entry> entries;
    entries.reserve(_entries.size());
    for (const fw::Value& v : items) {
        auto* item = dynamic_cast<GraphicsBaseObject*>(v.toObject());
        if (!item)
            continue;
        const auto it = _ids.find(item);
        if (it == _ids.end() || newOf[it->second] != UINT32_MAX)
            return false;
        newOf[it->second] = uint32_t(entries.size());
        entries.push_back(_entries[it->second]);
    }
    if (entries.size() != _entries.size())
        return false;
    // Queries sort what the cells give, so a cell's order does not matter.
    for (auto& [key, cell] : _cells)
        for (uint32_t& id : cell)
            id = newOf[id];
    for (uint32_t& id : _wide)
        id = newOf[id];
    for (auto& [item, id] : _ids)
        id = newOf[id];
    _entries = std::move(entries);
    // The marks belong to the old ids. The frame edges and stale rectangles hold no ids and stay
    // valid.
    std::fill(_seen.begin(), _seen.end(), 0);
    _query = 0;
    _stamp = items.stamp();
    _prefixStamp = items.stampOfPrefix();
    _contentsStamp = items.stampOfContents();
    return true;
}

void PlanItemIndex::_append(const fw::Array& items, qint64 from)
{
    // New items use the cell size chosen at the last rebuild, since changing it would misplace
    // those already in the grid.
    for (qint64 i = from; i < items.count(); ++i) {
        auto* item = dynamic_cast<GraphicsBaseObject*>(items.objectAtIndex(i).toObject());
        if (!item)
            continue;
        Entry e;
        e.item = item;
        e.rect = grownBounds(item, _zoom);
        _entries.push_back(e);
        _insert(uint32_t(_entries.size() - 1));
        _frame(uint32_t(_entries.size() - 1));
        _ids.emplace(item, uint32_t(_entries.size() - 1));
    }
    _seen.resize(_entries.size(), 0);
    _stamp = items.stamp();
    _contentsStamp = items.stampOfContents();
    _listCount = items.count();
}

PlanItemIndex::CellSpan PlanItemIndex::_span(const fw::Rect& r) const
{
    // Rounding down keeps negative coordinates apart from positive ones: with cells of 100, a span
    // from -30 to 130 covers cells -1 to 1.
    return {int64_t(std::floor(r.minX() / _cell)), int64_t(std::floor(r.minY() / _cell)),
            int64_t(std::floor(r.maxX() / _cell)), int64_t(std::floor(r.maxY() / _cell))};
}

void PlanItemIndex::_insert(uint32_t id)
{
    Entry& e = _entries[id];
    const CellSpan s = _span(e.rect);
    // A virtual wall's metrics are drawn wherever the pass is: it meets every query.
    e.everywhere = dynamic_cast<VirtualWall*>(e.item) != nullptr;
    // 8 by 8 cells still go into the grid, 8 by 9 are too many. An item with empty bounds also
    // lands in _wide, so each non-empty stale rectangle has it read again.
    e.wide = e.everywhere || fw::isEmptyRect(e.rect) || (s.x1 - s.x0 + 1) * (s.y1 - s.y0 + 1) > kMaxCellsPerItem;
    if (e.wide) {
        _wide.push_back(id);
        return;
    }
    for (int64_t x = s.x0; x <= s.x1; ++x)
        for (int64_t y = s.y0; y <= s.y1; ++y)
            _cells[_key(x, y)].push_back(id);
}

void PlanItemIndex::_remove(uint32_t id)
{
    const Entry& e = _entries[id];
    if (e.wide) {
        std::erase(_wide, id);
        return;
    }
    const CellSpan s = _span(e.rect);
    for (int64_t x = s.x0; x <= s.x1; ++x)
        for (int64_t y = s.y0; y <= s.y1; ++y) {
            auto it = _cells.find(_key(x, y));
            if (it == _cells.end())
                continue;
            std::erase(it->second, id);
            // Emptied cells go, so that _cells.size() stays the number of occupied cells, which
            // _candidates weighs against the size of its window.
            if (it->second.empty())
                _cells.erase(it);
        }
}

std::vector<uint32_t> PlanItemIndex::_candidates(const fw::Rect& r)
{
    std::vector<uint32_t> ids;
    if (fw::isEmptyRect(r))
        return ids;
    // A mark equal to _query means already taken, so no clearing is needed between queries. When
    // the counter wraps to 0, old marks could match again and are reset.
    if (++_query == 0) {
        std::fill(_seen.begin(), _seen.end(), 0);
        _query = 1;
    }
    const auto take = [&](uint32_t id) {
        if (_seen[id] == _query)
            return;
        _seen[id] = _query;
        ids.push_back(id);
    };
    const CellSpan s = _span(r);
    // A window wider than the plan's cells: walking the cells that hold items costs less.
    if ((s.x1 - s.x0 + 1) * (s.y1 - s.y0 + 1) > int64_t(_cells.size())) {
        for (const auto& [key, cell] : _cells) {
            // The casts through int32_t bring back the sign that _key packed away: a cell x of -1
            // is stored as 0xFFFFFFFF and reads as -1 again.
            const int64_t x = int32_t(uint32_t(key >> 32)), y = int32_t(uint32_t(key));
            if (x >= s.x0 && x <= s.x1 && y >= s.y0 && y <= s.y1)
                for (uint32_t id : cell)
                    take(id);
        }
    } else {
        for (int64_t x = s.x0; x <= s.x1; ++x)
            for (int64_t y = s.y0; y <= s.y1; ++y)
                if (auto it = _cells.find(_key(x, y)); it != _cells.end())
                    for (uint32_t id : it->second)
                        take(id);
    }
    for (uint32_t id : _wide)
        take(id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::vector<GraphicsBaseObject*> PlanItemIndex::itemsMeeting(const fw::Rect& r)
{
    const std::vector<uint32_t> ids = _candidates(r);
    // Counts the candidates before the exact test below, as a cell also gives items that lie
    // beside r.
    _lastVisited = ids.size();
    std::vector<GraphicsBaseObject*> met;
    met.reserve(ids.size());
    for (uint32_t id : ids)
        if (_entries[id].everywhere || fw::intersectsRect(_entries[id].rect, r))
            met.push_back(_entries[id].item);
    return met;
}
