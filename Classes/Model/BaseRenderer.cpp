/*
 * Hands the intersection cache the two corner points of a wall end, taken from where the wall's
 * left and right lines start at the node.
 */
#include "Classes/Model/BaseRenderer.h"

#include "Classes/Model/IntersectionCache.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"

FW_DEFINE_CLASS(BaseRenderer, fw::Object, fw::NotArchivable)

void BaseRenderer::_collectMarkPointsForWall(Wall* wall, Node* node, IntersectionCache* cache)
{
    const float w = wall->lineWidth();
    const MLine left = wall->lLineFull(node, w), right = wall->rLineFull(node, w);
    const fw::Point o = node->origin();
    const bool atOrigin = node == wall->originNode();
    // Line points are relative to the node: a start of (0, 10) at node (200, 100) gives (200,
    // 110). The last flag is opposite for the two sides and swaps at the wall's other end.
    cache->addIntersection(fw::Point(o.x + left.start.x, o.y + left.start.y), node, wall->leftSideCeilingUnique(), wall,
                           atOrigin);
    cache->addIntersection(fw::Point(o.x + right.start.x, o.y + right.start.y), node, wall->rightSideCeilingUnique(), wall,
                           !atOrigin);
}
