#pragma once
// Entry point of the triangulation.

#include "Classes/Building/Triangulation.h"

class TriangleFacade {
public:
    static fw::Ref<Triangulation> trianglesForTriangulationSource(ITriangulationSource* source);
    static fw::Ref<Triangulation> trianglesForTriangulationSource(ITriangulationSource* source, bool validates);
    // Debugging aid: draws the triangles and their numbers into the current graphics context.
    static void renderTriangulation(Triangulation* triangulation, float zoomFactor);
};
