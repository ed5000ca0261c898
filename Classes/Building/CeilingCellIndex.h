#pragma once
// The ceilings of one list by cells of the plan, for asking every frame which ceilings hold a
// point. It is sorted again only when the list, some room's nodes or a node's origin changed
// since: the list's stamp, the rooms' topology stamp and the stamp of each corner node's
// properties tell. The corners' dictionaries are watched, so a frame from a standing plan compares
// their stamps only after some watched dictionary was written and otherwise looks at the point's
// cell alone.

#include "Classes/Building/CeilingCells.h"
#include "Platform/Graphics/Geometry.h"

#include <QtGlobal>

#include <vector>

class Ceiling;
namespace fw {
class Array;
class Dictionary;
}

class CeilingCellIndex {
public:
    // The ceilings of the list that contain the point, in list order (as a scan asking each).
    std::vector<Ceiling*> ceilingsAt(const fw::Array* list, const fw::Point& point);
    // How often the cells were sorted; for tests of when the index holds.
    int builds() const { return builds_; }
    // How often the corners' stamps were compared one by one (a watched dictionary was written).
    int cornerLooks() const { return cornerLooks_; }

private:
    bool holds(const fw::Array* list);
    void build(const fw::Array* list);

    const fw::Array* list_ = nullptr;  // compared only, never read
    quint64 listStamp_ = 0, topologyStamp_ = 0;
    struct NodeStamp {
        const fw::Dictionary* properties = nullptr;
        quint64 stamp = 0;
    };
    std::vector<NodeStamp> nodes_;  // each corner once
    std::vector<Ceiling*> ceilings_;
    CeilingCells cells_;  // positions in ceilings_
    quint64 watchedWrites_ = 0;  // the count of writes of watched dictionaries the stamps were read at
    int builds_ = 0;
    int cornerLooks_ = 0;
};
