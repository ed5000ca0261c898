/*
 * Builds triangulations from a source and draws finished ones for inspection. Creation takes two
 * steps, allocation and then initialisation from the source, and validation is on unless the
 * caller turns it off.
 */
#include "Classes/Building/TriangleFacade.h"

#include "Classes/Base/GeometryFunctions.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/StringDrawing.h"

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
    static constexpr const char* name = "+[TriangleFacade renderTriangulation:zoomFactor:]";
    // The null test comes first, so a missing context is looked up only when there is something to
    // draw.
    if (!triangulation || !fw::GraphicsContext::currentContextOrLog(name))
        return;
    int i = 0;
    for (const auto& t : triangulation->triangles()) {
        const fw::Point corners[3] = {t->pt1(), t->pt2(), t->pt3()};
        const fw::Ref<fw::BezierPath> path = vbpAlloc(corners, 3, QString::fromLatin1(name));
        path->setLineDash({5, 2}, 0);
        fw::Color::deviceRGB(0.5, 0.1, 0.1, 0.2).setFill();
        path->fill();
        fw::Color::yellowColor().setStroke();
        // Widths are divided by the zoom to look the same at any scale: at zoom 2 the yellow line
        // is 2 wide and the black one 1. Black goes on second, leaving a yellow rim on both sides.
        // A zoom of 0 must not be passed.
        path->setLineWidth(4.0 / zoomFactor);
        path->stroke();
        fw::Color::blackColor().setStroke();
        path->setLineWidth(2.0 / zoomFactor);
        path->stroke();
        fw::StringDrawing::drawAtPoint(fw::format("%i", i), t->center(), fw::TextAttributes());
        ++i;
    }
}
