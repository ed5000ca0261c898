#include "Classes/Building/CeilingCellIndex.h"

#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Room.h"
#include "Classes/Model/Node.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_set>

bool CeilingCellIndex::holds(const fw::Array* list)
{
    if (list != list_ || !list || list->stamp() != listStamp_ || Room::topologyStamp() != topologyStamp_)
        return false;
    // The corners' dictionaries count their writes: while no watched one was written, no corner
    // moved. Read before the stamps, so that a write during the look is seen by the next one.
    const quint64 writes = fw::Dictionary::writesOfWatched();
    if (writes == watchedWrites_)
        return true;
    ++cornerLooks_;
    if (!std::all_of(nodes_.begin(), nodes_.end(), [](const NodeStamp& n) { return n.properties->stamp() == n.stamp; }))
        return false;
    watchedWrites_ = writes;  // some other watched dictionary was written
    return true;
}

void CeilingCellIndex::build(const fw::Array* list)
{
    ++builds_;
    list_ = list;
    listStamp_ = list ? list->stamp() : 0;
    topologyStamp_ = Room::topologyStamp();
    nodes_.clear(), ceilings_.clear(), cells_.clear();
    watchedWrites_ = fw::Dictionary::writesOfWatched();
    if (!list)
        return;
    std::unordered_set<const fw::Dictionary*> seen;
    std::vector<fw::Rect> bounds;
    for (const fw::Value& v : *list) {
        auto* c = v.as<Ceiling>();
        if (!c)
            continue;
        // Kept bounds need every corner's origin in its properties, whose stamp tells a move.
        bool kept = c->room() && !c->room()->nodes().empty();
        std::vector<const fw::Dictionary*> corners;
        if (kept)
            for (const RoomNodeRef& n : c->room()->nodes()) {
                const Node* node = typeid(*n.get()) == typeid(Node) ? static_cast<const Node*>(n.get()) : nullptr;
                if (!node || !node->properties()) {
                    kept = false;
                    break;
                }
                corners.push_back(node->properties());
            }
        fw::Rect b;
        if (kept) {
            for (const fw::Dictionary* p : corners)
                if (seen.insert(p).second) {
                    // Marked before its stamp is read: a write after that read is counted.
                    const_cast<fw::Dictionary*>(p)->watchWrites();
                    nodes_.push_back({p, p->stamp()});
                }
            b = c->CSelectable::bounds(1);
        }
        ceilings_.push_back(c);
        bounds.push_back(b);
    }
    cells_.sort(bounds);
}

std::vector<Ceiling*> CeilingCellIndex::ceilingsAt(const fw::Array* list, const fw::Point& p)
{
    if (!holds(list))
        build(list);
    std::vector<Ceiling*> found;
    if (std::isnan(p.x) || std::isnan(p.y)) {
        // As the scan: every ceiling is asked (and refuses the point).
        for (Ceiling* c : ceilings_)
            if (c->containsPoint(p))
                found.push_back(c);
        return found;
    }
    // In list order, as the scan.
    cells_.visit(p, [&](size_t i) {
        if (ceilings_[i]->containsPoint(p))
            found.push_back(ceilings_[i]);
    });
    return found;
}
