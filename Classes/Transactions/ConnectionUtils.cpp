/*
 * Answers whether nodes and walls touch directly or across one intermediate wall, by walking the
 * wall lists of the nodes. Nothing is changed or cached, and a null argument gives false.
 */
#include "Classes/Transactions/ConnectionUtils.h"

#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"

#include <algorithm>

namespace {
bool cuHasWall(const Node* n, const Wall* w)
{
    const WallList& walls = n->walls();
    return std::any_of(walls.begin(), walls.end(), [w](const fw::Ref<Wall>& x) { return x.get() == w; });
}
}  // namespace

bool ConnectionUtils::directConnectionExistsBetweenNode1(const Node* a, const Node* b)
{
    if (!a || !b)
        return false;
    for (const fw::Ref<Wall>& w : a->walls())
        if (w->counterPart(a) == b)
            return true;
    return false;
}

bool ConnectionUtils::level2ConnectionExistsBetweenNode1(const Node* a, const Node* b)
{
    if (!a || !b)
        return false;
    for (const fw::Ref<Wall>& first : a->walls()) {
        const Node* m = first->counterPart(a);
        if (!m)
            continue;
        // Skipping the first wall stops a step back along it from counting: with a single wall
        // between a and m, asking about a and a gives false.
        for (const fw::Ref<Wall>& second : m->walls())
            if (second.get() != first.get() && second->counterPart(m) == b)
                return true;
    }
    return false;
}

bool ConnectionUtils::directConnectionExistsBetweenNode(const Node* n, const Wall* w)
{
    if (!n || !w)
        return false;
    // Either side of the link suffices, so the answer is also true when just the wall or just the
    // node knows of the other.
    return w->originNode() == n || w->destinationNode() == n || cuHasWall(n, w);
}

bool ConnectionUtils::level2ConnectionExistsBetweenNode(const Node* n, const Wall* w)
{
    if (!n || !w)
        return false;
    for (const fw::Ref<Wall>& x : n->walls())
        if (const Node* other = x->counterPart(n); other && cuHasWall(other, w))
            return true;
    return false;
}
