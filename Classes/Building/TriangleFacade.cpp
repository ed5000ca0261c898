#include "Building/TriangleFacade.h"

#include "Platform/Core/Log.h"

fw::Ref<Triangulation> TriangleFacade::trianglesForTriangulationSource(ITriangulationSource* source)
{
    return trianglesForTriangulationSource(source, true);
}

fw::Ref<Triangulation> TriangleFacade::trianglesForTriangulationSource(ITriangulationSource* source, bool validates)
{
    auto t = fw::make<Triangulation>();
    t->initWithTriangulationSource(source, validates);
    return t;
}

void TriangleFacade::renderTriangulation(Triangulation* triangulation, float zoomFactor)
{
    // The platform has no drawing context yet; say so once instead of drawing nothing silently.
    static bool logged = false;
    if (!logged) {
        logged = true;
        fw::logf("%s - %@", "+[TriangleFacade renderTriangulation:zoomFactor:]", QStringLiteral("no graphics context to draw into"));
    }
}
