#pragma once
// The straight sides of a polygon: runs of consecutive points that lie on one line, as
// positions in the source's point list.

#include "Classes/Model/INodeStub.h"

#include <array>
#include <cstdint>
#include <vector>

class LineSection {
public:
    static constexpr size_t kCapacity = 64;

    // False, and nothing added, when the section is full.
    bool addIndex(uint64_t index);
    size_t count() const { return _count; }
    bool isFull() const { return _count == kCapacity; }
    // Positions in boundary order; the first and the last are corners of the polygon.
    uint64_t indexAt(size_t i) const { return _indices[i]; }
    uint64_t firstIndex() const { return _count ? _indices[0] : 0; }
    uint64_t lastIndex() const { return _count ? _indices[_count - 1] : 0; }

private:
    std::array<uint64_t, kCapacity> _indices{};
    size_t _count = 0;
};

class LineSections {
public:
    // One section per side, in boundary order, each starting where the one before ended and
    // the last ending where the first starts. A side with more points than a section holds
    // continues in the next section. Fewer than 3 points log and give none.
    static std::vector<LineSection> lineSectionsFromInnerPoints(const NodeStubList& innerPoints);
};
