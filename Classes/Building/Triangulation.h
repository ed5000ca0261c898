#pragma once
// Ear clipping of a simple polygon (either orientation) into triangles that index the
// source's point list.

#include "Classes/Model/ITriangulationSource.h"
#include "Classes/Base/PlanPolygon.h"
#include "Classes/Building/Poly.h"
#include "Classes/Building/TriangulationIndex.h"
#include "Platform/Core/Object.h"

#include <vector>

class Triangulation : public fw::Object {
    FW_OBJECT(Triangulation, fw::Object)
public:
    void init();  // not meant to be used
    void initWithTriangulationSource(ITriangulationSource* source, bool validates);

    void invalidate();
    void invalidateByFlushingTriangles();

    const std::vector<fw::Ref<Poly>>& triangles() const { return _triangles; }
    size_t triangleCount() const { return _triangles.size(); }
    float areaSQCM() const;
    Poly* triangleForNodeUnique1(const QString& nodeUnique1, const QString& andNodeUnique2) const;
    Poly* triangleForNodeUnique(const QString& unique) const;

private:
    // The source's points as the clipping reads them, taken once per run.
    struct PointTable {
        std::vector<fw::Point> origins;
        std::vector<fw::Object*> objects;
        std::vector<uint64_t> firstPosition;  // position of each object's first entry
    };
    static PointTable _pointTable(const NodeStubList& stubs);
    // What the ear test looks things up in: the source's points and the outline it clips.
    struct EarTestIndex {
        EarTestIndex(const PointTable& table, const std::vector<uint64_t>& outline) : points(table.origins), remaining(table.origins, outline) {}
        TrianglePointGrid points;
        RemainingOutline remaining;
    };
    static bool _pointsAreFinite(const NodeStubList& stubs);

    // Privates
    void _triangulate();
    bool _tryToRemoveNode(int index, std::vector<uint64_t>& remaining, const PointTable& table, EarTestIndex& lookup);
    int _incrementIndex(int index, bool success, const std::vector<uint64_t>& remaining, const PointTable& table) const;
    void _removeRestFromRemaining(std::vector<uint64_t>& remaining, const PointTable& table);
    void _removeNode(int index, std::vector<uint64_t>& remaining, const PointTable& table);
    static bool _remainingEnclosesNoArea(const std::vector<uint64_t>& remaining, const PointTable& table);

    // PrServices
    bool _needsRebuildAfterGeometryChanged() const;
    // The outline through the positions, ready for ear tests; fewer than 3 log.
    static EarTestIndex _polygonFromNodeStubs(const std::vector<uint64_t>& positions, const PointTable& table);
    static bool _polyIsDegenerate(uint64_t a, uint64_t b, uint64_t c, const PointTable& table);
    // The ear test against the outline that lookup.remaining holds.
    static bool _polyIsValid(uint64_t a, uint64_t b, uint64_t c, EarTestIndex& lookup, const PointTable& table);
    static bool _triangleIsEmptyForIndex(int index, const std::vector<uint64_t>& remaining, const PointTable& table);

    ITriangulationSource* _triangulationSource = nullptr;  // not retained: the source owns us
    std::vector<fw::Ref<Poly>> _triangles;
    bool _doValidate = false;
    size_t _pointCountAtClipping = 0;
};
