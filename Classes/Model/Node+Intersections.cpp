// The outline corners of the walls around a node: groups, corners, junction polygon.
#include "Classes/Model/Intersection.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Base/GeometryFunctions.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/BezierPath.h"

// Without a trial cache the groups are worked out once and kept in _nodeRefs until
// _releaseDerivedGeometry resets them. With tmp they are split afresh, with the last argument
// false, and neither read from nor written to the kept ones, so a trial calculation leaves the
// node's state alone.
WallGroups Node::wallsSplittedByGroups(IntersectionCache* tmp)
{
    if (tmp)
        return Wall::splitWallGroup(_walls, this, false);
    if (!_nodeRefs->wallGroups)
        _nodeRefs->wallGroups = Wall::splitWallGroup(_walls, this, true);
    return *_nodeRefs->wallGroups;
}

IntersectionList Node::intersections(IntersectionCache* tmp)
{
    // An empty list counts as kept too, so a node without corners is not worked out again at each
    // call.
    if (!tmp && _nodeRefs->intersections)
        return *_nodeRefs->intersections;
    IntersectionCache* cache = tmp ? tmp : _nodeRefs->intersectionCache.get();
    const WallGroups groups = wallsSplittedByGroups(tmp);
    // The corners come from the largest group alone; walls in the other groups add none to the
    // result.
    const WallList* largest = Wall::largestOfGroups(groups, this);
    IntersectionList result;
    if (largest && cache)
        result = cache->intersectionsFilteredByWalls(*largest, tmp);
    if (!tmp)
        _nodeRefs->intersections = result;
    return result;
}

IntersectionList Node::intersectionsForWallUnique(const QString& wallUnique, IntersectionCache* tmp)
{
    return calcIntersectionsForWallUnique(wallUnique, intersections(tmp));
}

IntersectionList Node::calcIntersectionsForWallUnique(const QString& wallUnique, const IntersectionList& corners)
{
    IntersectionList mine;
    for (const auto& c : corners)
        if (c->belongsToWallUnique(wallUnique))
            mine.push_back(c);
    return mine;
}

bool Node::hasIntersectionPath() { return intersections(nullptr).size() > 2; }

fw::BezierPath* Node::intersectionPath()
{
    if (!hasIntersectionPath())
        return nullptr;
    // The path belongs to _nodeRefs and is dropped by _releaseDerivedGeometry, so the returned
    // pointer must not be held across a change of the node or its walls.
    if (!_nodeRefs->intersectionPath) {
        std::vector<fw::Point> points;
        for (const auto& c : intersections(nullptr))
            points.push_back(c->origin());
        _nodeRefs->intersectionPath = vbpAlloc(points.data(), points.size(), "-[Node intersectionPath]");
    }
    return _nodeRefs->intersectionPath.get();
}

fw::Point Node::centerOfIntersections()
{
    const IntersectionList corners = intersections(nullptr);
    // The point returned here is the plan's zero, not the node's place: ask hasIntersectionPath
    // first.
    if (corners.size() < 3) {
        fw::logf("%s - %@", "-[Node centerOfIntersections]", "must only be called if [Node hasIntersectionPath]!");
        return fw::Point(0, 0);
    }
    double x = 0, y = 0;
    for (const auto& c : corners) {
        x += c->origin().x;
        y += c->origin().y;
    }
    // This is the mean of the corner points, not the centre of the area. Corners (0,0), (4,0),
    // (4,2), (0,2) give (2,1); a fifth corner at (2,0) pulls it to (2,0.8).
    return fw::Point(x / double(corners.size()), y / double(corners.size()));
}

const NodeStubList& Node::innerPoints()
{
    const IntersectionList corners = intersections(nullptr);
    // Equal counts are enough to keep the stubs because _releaseDerivedGeometry clears them
    // together with the corners they were made from.
    if (_nodeRefs->innerPoints.size() != corners.size()) {
        _nodeRefs->innerPoints.clear();
        for (const auto& c : corners)
            _nodeRefs->innerPoints.emplace_back(c);
    }
    return _nodeRefs->innerPoints;
}
