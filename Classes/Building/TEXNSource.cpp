#include "Classes/Building/TEXNSource.h"

#include "Classes/Building/TriangleFacade.h"
#include "Classes/Building/Triangulation.h"

FW_DEFINE_CLASS(TEXNSourcePt, fw::Object, fw::NotArchivable)

fw::Ref<TEXNSourcePt> TEXNSourcePt::pointWithValue(const fw::Point& p)
{
    auto pt = fw::make<TEXNSourcePt>();
    pt->_point = p;
    return pt;
}

TEXNSource::TEXNSource(const std::vector<std::pair<float, float>>& points)
{
    _points.reserve(points.size());
    for (const auto& [x, z] : points)
        _points.push_back(NodeStubRef(TEXNSourcePt::pointWithValue(fw::Point(x, z))));
}

namespace {

class PlanPolygonTriangulation : public ITemplatePolygonTriangulation {
public:
    std::vector<std::array<int, 3>> Triangulate(const std::vector<std::pair<float, float>>& points) override
    {
        TEXNSource source(points);
        // Without validation: a cap is drawn from whatever its formulas gave.
        const fw::Ref<Triangulation> t = TriangleFacade::trianglesForTriangulationSource(&source, false);
        std::vector<std::array<int, 3>> out;
        out.reserve(t->triangleCorners().size());
        for (const Triangulation::Corners& tri : t->triangleCorners())
            out.push_back({int(tri.a), int(tri.b), int(tri.c)});
        return out;
    }
};

}  // namespace

ITemplatePolygonTriangulation& templatePolygonTriangulation()
{
    static PlanPolygonTriangulation t;
    return t;
}
