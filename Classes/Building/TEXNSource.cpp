/*
 * Bridges plain point data and the plan's triangulation in two independent ways. TEXNSource wraps
 * an array of points as a triangulation source, while PlanPolygonTriangulation passes float pairs
 * straight to Triangulation::trianglesOfRing and returns index triples.
 */
#include "Classes/Building/TEXNSource.h"

#include "Classes/Building/Triangulation.h"

FW_DEFINE_CLASS(TEXNSourcePt, fw::Object, fw::NotArchivable)

fw::Ref<TEXNSourcePt> TEXNSourcePt::pointWithValue(const fw::Point& p)
{
    auto pt = fw::make<TEXNSourcePt>();
    pt->_point = p;
    return pt;
}

TEXNSource::TEXNSource(const fw::Point* points, size_t n)
{
    // Input order is kept, so position i in the list stands for points[i].
    _points.reserve(n);
    for (size_t i = 0; i < n; ++i)
        _points.push_back(NodeStubRef(TEXNSourcePt::pointWithValue(points[i])));
}

namespace {

class PlanPolygonTriangulation : public ITemplatePolygonTriangulation {
public:
    std::vector<std::array<int, 3>> Triangulate(const std::vector<std::pair<float, float>>& points) override
    {
        // Kept per thread: a cap needs neither a triangulation object nor buffers of its own.
        thread_local std::vector<fw::Point> ring;
        thread_local std::vector<Triangulation::Corners> corners;
        // Sized to this ring on each call, so no corner of a longer earlier ring remains.
        ring.resize(points.size());
        for (size_t i = 0; i < points.size(); ++i)
            ring[i] = fw::Point(points[i].first, points[i].second);
        // Without validation: a cap is drawn from whatever its formulas gave.
        Triangulation::trianglesOfRing(ring.data(), ring.size(), corners);
        // Copied out because the next call on this thread reuses corners.
        std::vector<std::array<int, 3>> out;
        out.reserve(corners.size());
        for (const Triangulation::Corners& tri : corners)
            out.push_back({int(tri.a), int(tri.b), int(tri.c)});
        return out;
    }
};

}  // namespace

ITemplatePolygonTriangulation& templatePolygonTriangulation()
{
    // One object can serve all threads: it has no members, and its working buffers are per thread.
    static PlanPolygonTriangulation t;
    return t;
}
