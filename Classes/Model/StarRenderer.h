#pragma once
// The corners where the walls of a group meet at their node: each pair of neighbours around
// the node is cut against each other (parallel, inverse-parallel or general case).

#include "Classes/Model/BaseRenderer.h"
#include "Classes/Model/INodeRenderer.h"
#include "Platform/Graphics/Geometry.h"

class StarRenderer : public BaseRenderer, public INodeRenderer {
    FW_OBJECT(StarRenderer, BaseRenderer)
public:
    void collectMarkPointsForNode(Node* node, const WallGroups& wallGroups, IntersectionCache* cache) override;
protected:
    void _collectMarkPointsForStar(const WallList& group, Node* node, IntersectionCache* cache);
    // Corners relative to the node's origin.
    fw::Point _parallelCaseIntersectionForLast(Wall* last, Wall* andNext, Node* node);
    fw::Point _invParallelCaseIntersectionForLast(Wall* last, Wall* andNext, Node* node);
    friend struct StarRendererTestPeer;  // the junction tests ask the default corner directly
    fw::Point _defaultCaseIntersectionForLast(Wall* last, Wall* andNext, Node* node);
};
