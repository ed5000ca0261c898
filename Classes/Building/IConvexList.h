/*
 * Lets users set a triangulation source, read its convex pieces and invalidate them, but not
 * delete the list through this interface.
 */
#pragma once
// The convex pieces of one triangulated polygon.

#include "Classes/Model/ITriangulationSource.h"

#include <vector>

class ConvexQueue;

class IConvexList {
public:
    virtual void initWithTriangulationSource(ITriangulationSource* source) = 0;
    virtual const std::vector<fw::Ref<ConvexQueue>>& convexes() const = 0;
    virtual void invalidate() = 0;

protected:
    ~IConvexList() = default;
};
