#pragma once
// Ear clipping of a simple polygon (either orientation) into triangles that index the
// source's point list.

#include "Classes/Model/ITriangulationSource.h"
#include "Classes/Base/PlanPolygon.h"
#include "Classes/Building/Poly.h"
#include "Classes/Building/TriangulationIndex.h"
#include "Platform/Core/Object.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class Triangulation : public fw::Object {
    FW_OBJECT(Triangulation, fw::Object)
public:
    void init();  // not meant to be used
    void initWithTriangulationSource(ITriangulationSource* source, bool validates);

    void invalidate();
    void invalidateByFlushingTriangles();

    // A triangle as three positions in the source's point list.
    struct Corners {
        uint32_t a, b, c;
        bool operator==(const Corners&) const = default;
    };
    const std::vector<Corners>& triangleCorners() const { return _corners; }
    // The same triangles as objects, made on the first call after a clipping (most callers
    // of the clipping read positions only); safe to call from several threads at once.
    const std::vector<fw::Ref<Poly>>& triangles() const;
    size_t triangleCount() const { return _corners.size(); }
    float areaSQCM() const;
    Poly* triangleForNodeUnique1(const QString& nodeUnique1, const QString& andNodeUnique2) const;
    Poly* triangleForNodeUnique(const QString& unique) const;

    // Rings of up to kSmallRing corners, all on distinct points, are clipped on arrays by a
    // copy of the general loop that leaves out what such rings never need; both give the same
    // triangles. Set before the first clipping to run the general loop alone (to compare).
    static constexpr size_t kSmallRing = 65536;
    // The triangles of a ring given by its points, as a triangulation without validation of a
    // source with these points gives them, made without one on arrays where that clipping takes
    // the ring (a source of its own runs the general loop otherwise). Points not all finite give
    // none. For callers that need no triangulation object (a cap, the bench).
    static void trianglesOfRing(const fw::Point* points, size_t n, std::vector<Corners>& triangles);
    void setUsesGeneralClippingOnly(bool only) { _generalClippingOnly = only; }
    bool clippedOnTheStack() const { return _clippedOnTheStack; }  // the last clipping

private:
    // The source's points as the clipping reads them, taken once per run.
    struct PointTable {
        std::vector<fw::Point> origins;
        std::vector<fw::Object*> objects;  // filled only where two positions share a point
        std::vector<uint64_t> firstPosition;  // position of each object's first entry
        // The next position on the same point, round to itself (an outline that touches itself
        // there); empty when no two positions share a point.
        std::vector<uint32_t> twin;
    };
    static PointTable _pointTable(const NodeStubList& stubs);
    // The corners not clipped yet, as a ring in boundary order. Its position 0 is the corner
    // that comes first in the source's list.
    struct Remaining {
        explicit Remaining(size_t n);
        Remaining(const Remaining&) = delete;  // next and previous point into links
        Remaining& operator=(const Remaining&) = delete;
        void remove(uint32_t corner);
        std::vector<uint32_t> links;  // next, then previous: one allocation for both
        uint32_t small[64];           // the same for small rings, without an allocation
        uint32_t* next;
        uint32_t* previous;
        uint32_t first = 0;
        size_t count = 0;
    };
    // What the ear test looks things up in: the turn of the outline (+1 counter-clockwise,
    // -1 clockwise, 0 for none) and the points that may block a triangle.
    struct EarTestIndex {
        EarTestIndex(const PointTable& table, bool onlyCornersThatMayBlock);
        const PointTable& table;
        int turn;
        TrianglePointTree points;
    };
    // Reads every stub's origin into `origins` (one pass: the clipping on arrays reads them
    // there); whether they and the point values are all finite.
    static bool _readPoints(const NodeStubList& stubs, std::vector<fw::Point>& origins);

    // Privates
    // origins: the source's points as _readPoints read them, all finite.
    void _triangulate(const std::vector<fw::Point>& origins);
    // The stack clipping of a small ring (Triangulation+Small.cpp); false, with no triangle
    // made, where two corners share a point or the ring cannot be covered (the general loop
    // then runs and says so).
    static bool _triangulateSmallRing(const fw::Point* points, size_t n, std::vector<Corners>& triangles);
    bool _tryToRemoveNode(uint32_t corner, Remaining& remaining, const EarTestIndex& lookup);
    // Whether the new side from -> to starts inside the outline's angle at `from`, whose
    // neighbour on the ear's side is `toward` (fromStart: from is the ear's previous corner).
    // Whether the outline, where it comes back to the ear's corner (it touches itself there),
    // stays out of the ear: no side from such a twin may run into the ear's angle.
    static bool _twinsStayOutside(uint32_t corner, const Remaining& remaining, const EarTestIndex& lookup);
    static bool _diagonalStartsInside(uint32_t from, uint32_t toward, uint32_t to, bool fromStart, const Remaining& remaining,
                                      const EarTestIndex& lookup);
    void _removeRestFromRemaining(Remaining& remaining, const PointTable& table);
    void _removeNode(uint32_t corner, Remaining& remaining, const PointTable& table);
    void _appendTriangle(uint32_t p, uint32_t c, uint32_t n, const PointTable& table);
    static void _dropRepeatedPoints(Remaining& remaining, const PointTable& table);
    // Where the outline runs back along itself at a corner (a spike of no width, as the ear
    // beside a corner the outline touches twice leaves), the corner encloses nothing: such
    // corners are left out from `corners` on, and so are those their removal makes fold.
    static bool _foldsBack(uint32_t corner, const Remaining& remaining, const PointTable& table);
    static void _dropFolds(std::vector<uint32_t>& corners, Remaining& remaining, const PointTable& table, CornerSet& untried,
                           uint32_t& position);
    static bool _remainingEnclosesNoArea(const Remaining& remaining, const PointTable& table);

    // PrServices
    bool _needsRebuildAfterGeometryChanged() const;
    // The lookups for ear tests on the outline through all points; fewer than 3 log. For
    // clipping only the corners that may block an ear are filed, for the rebuild test all.
    static EarTestIndex _polygonFromNodeStubs(const PointTable& table, bool forClipping);
    // The ear test: a corner that turns as the outline does, with no other point of the
    // source inside the triangle or on its sides.
    static bool _polyIsValid(uint64_t a, uint64_t b, uint64_t c, const EarTestIndex& lookup);

    void _clearTriangles();

    ITriangulationSource* _triangulationSource = nullptr;  // not retained: the source owns us
    std::vector<Corners> _corners;
    mutable std::vector<fw::Ref<Poly>> _polys;  // _corners as objects, once asked for
    mutable std::atomic<bool> _polysMade{false};
    mutable std::mutex _polysMutex;
    bool _doValidate = false;
    size_t _pointCountAtClipping = 0;
    bool _generalClippingOnly = false;
    bool _clippedOnTheStack = false;
};
