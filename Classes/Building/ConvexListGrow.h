#pragma once
// Cuts a triangulated polygon into convex pieces: pieces grow triangle by triangle up to
// 20 square metres, then neighbouring pieces fuse while their union stays convex.

#include "Classes/Building/ConvexQueue.h"
#include "Classes/Building/IConvexList.h"
#include "Platform/Core/Object.h"

class ConvexListGrow : public fw::Object, public IConvexList {
    FW_OBJECT(ConvexListGrow, fw::Object)
public:
    void init();  // not meant to be used
    // The source must answer its current triangulation.
    void initWithTriangulationSource(ITriangulationSource* source) override;
    const std::vector<fw::Ref<ConvexQueue>>& convexes() const override { return _convexes; }
    void invalidate() override;

private:
    // Reprocess
    void _reprocess();
    void _fusionTriangles();
    // RpServices
    static bool _canInsertPoly(const Poly* poly, std::vector<uint32_t>& inIndices);
    // Optimize
    bool _canOptimize();
    // OptServices
    static bool _canFusionConvex(const ConvexQueue* convex1, const ConvexQueue* andConvex, std::vector<uint32_t>* outFusion);

    ITriangulationSource* _triangulationSource = nullptr;  // not retained
    std::vector<fw::Ref<ConvexQueue>> _convexes;
};

class ConvexFacade {
public:
    static fw::Ref<ConvexListGrow> convexListForTriangulationSource(ITriangulationSource* source);
};
