#pragma once
// What a polygon owner hands to its triangulation. The source owns the triangulation and
// outlives it and its triangles.

#include "Classes/Model/INodeStub.h"

class Triangulation;

class ITriangulationSource {
public:
    // The polygon in boundary order, either orientation, first point not repeated.
    virtual const NodeStubList& innerPoints() = 0;
    virtual bool roomIsValid() = 0;
    // True when the inner points, though usable, enclose nothing of the source's own area (a
    // room narrower than its walls, whose side lines cross over): it is then not triangulated.
    virtual bool innerPointsEncloseNothing() { return false; }
    virtual void triangulationDidChange(Triangulation* triangulation) = 0;
    virtual void triangulationDidReload(Triangulation* triangulation) = 0;
    // The source's current triangulation; sources that feed the convex decomposition answer it.
    virtual Triangulation* triangulation() { return nullptr; }

protected:
    ~ITriangulationSource() = default;
};
