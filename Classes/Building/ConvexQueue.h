/*
 * Keeps an outline beside the triangles it encloses and leaves the two independent: changing one
 * does not adjust the other.
 */
#pragma once
// One convex piece: its outline (positions in the source's points) and its triangles.

#include "Classes/Building/IConvex.h"
#include "Classes/Building/Poly.h"
#include "Platform/Core/Object.h"

class ConvexQueue : public fw::Object, public IConvex {
    FW_OBJECT(ConvexQueue, fw::Object)
public:
    static fw::Ref<ConvexQueue> convexWithPoly(Poly* poly, ITriangulationSource* source);

    void init();  // not meant to be used
    void initWithPoly(Poly* poly, ITriangulationSource* source);

    ITriangulationSource* triangulationSource() const override { return _triangulationSource; }
    const std::vector<uint32_t>& indices() const override { return _indices; }
    const std::vector<fw::Ref<Poly>>& polys() const override { return _polys; }
    // Replaces the whole outline without testing it for convexity, so that test belongs before the
    // call.
    void setIndices(const std::vector<uint32_t>& indices) { _indices = indices; }
    void addPoly(Poly* poly);
    void addPolys(const std::vector<fw::Ref<Poly>>& polys);

    float areaSQM() const override;
    fw::Point center() const override;

private:
    ITriangulationSource* _triangulationSource = nullptr;  // not retained
    // Starts as the three corners of the first triangle.
    std::vector<uint32_t> _indices;
    // Area and centre are summed from these alone, so a triangle added twice counts twice.
    std::vector<fw::Ref<Poly>> _polys;
};
