#pragma once
// Computes the outline corners of a node's wall groups into a cache.

#include "Classes/Model/WNCTypes.h"

class Node;
class IntersectionCache;

class INodeRenderer {
public:
    virtual ~INodeRenderer() = default;
    virtual void collectMarkPointsForNode(Node* node, const WallGroups& wallGroups, IntersectionCache* cache) = 0;
};
