#pragma once
// One convex piece of a room's floor as its users (the default lights) see it.

#include "Classes/Model/ITriangulationSource.h"
#include "Platform/Graphics/Geometry.h"

#include <cstdint>
#include <vector>

class Poly;

class IConvex {
public:
    virtual ITriangulationSource* triangulationSource() const = 0;
    virtual fw::Point center() const = 0;
    virtual float areaSQM() const = 0;
    // The outline as positions in the source's points, in boundary order.
    virtual const std::vector<uint32_t>& indices() const = 0;
    virtual const std::vector<fw::Ref<Poly>>& polys() const = 0;

protected:
    ~IConvex() = default;
};
