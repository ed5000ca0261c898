#pragma once
// The outline corners of one node, rebuilt from scratch on every computation. Every node owns
// one; a temporary one computes corners without touching the node's caches.

#include "Classes/Model/Intersection.h"
#include "Classes/Model/WNCTypes.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QString>

class Node;

class IntersectionCache : public fw::Object {
    FW_OBJECT(IntersectionCache, fw::Object)
public:
    static fw::Ref<IntersectionCache> cacheWithNode(Node* node);
    IntersectionCache* init();  // logs: not the initialiser to use
    IntersectionCache* initWithNode(Node* node);

    void addIntersection(fw::Point point, Node* node, const QString& ceilingUnique, Wall* wall1, Wall* wall2, bool left1,
                         bool left2);
    void addIntersection(fw::Point point, Node* node, const QString& ceilingUnique, Wall* wall, bool left);
    // The sorted corners of the node that belong to the given walls (the node's largest group).
    IntersectionList intersectionsFilteredByWalls(const WallList& walls, IntersectionCache* tmpIntersectionCache);
protected:
    static IntersectionList _filteredIntersections(const IntersectionList& intersections, const WallList& inWalls);
public:
    void prepareDelete() { _intersections.clear(); }

    Node* node() const { return _node; }
    const IntersectionList& intersections() const { return _intersections; }

private:
    Node* _node = nullptr;  // not retained
    IntersectionList _intersections;
};

// Temporary caches for the origin and the destination node of one wall.
struct IntersectionCacheCombination {
    IntersectionCache* originCache = nullptr;
    IntersectionCache* destinationCache = nullptr;
};
