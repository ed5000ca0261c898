// The walls of a node sorted around it and split into groups, and the side a wall's band lies on.
#include "Classes/Model/Wall.h"

#include "Classes/Base/ObjectExt.h"
#include "Classes/Base/LineGeometry.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/PlanItemUndo.h"
#include "Classes/Model/WNCAccessorScope.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Model/ModelSeams.h"
#include "Platform/Core/Log.h"

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------
// Sorting and splitting the star

void Wall::sortStarByAngle(WallList& walls, const Node* node)
{
    // The angle is computed once per wall and kept beside a counted reference, so the comparison
    // stays cheap and the walls stay alive while the list is overwritten below.
    std::vector<std::pair<float, fw::Ref<Wall>>> keyed;
    keyed.reserve(walls.size());
    for (const auto& w : walls) {
        const Node* far = w->counterPart(node);
        keyed.emplace_back(far ? directionAngle(node->origin(), far->origin()) : 0.0f, w);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        // Larger angles come first, so 0, 270 and 90 become 270, 90, 0. The comparison is exact
        // because a tolerance could break the consistent ordering the sort relies on.
        if (a.first != b.first)
            return a.first > b.first;
        // Equal angles: the lower unique second.
        return a.second->unique().compare(b.second->unique()) > 0;
    });
    for (size_t i = 0; i < walls.size(); ++i)
        walls[i] = keyed[i].second;
}

float Wall::turnFromWall(Wall* from, Wall* into, const Node* node)
{
    const Node* a = from->counterPart(node);
    const Node* b = into->counterPart(node);
    if (!a || !b)
        return 0;
    // The turn is taken walking in along from and out along into: straight on gives about 0 or
    // 360, folding back about 180, a right-angled corner 90 or 270. The 0 returned above for a
    // missing end therefore reads as straight on.
    return ReducedAngle(directionAngle(a->origin(), node->origin()) - directionAngle(node->origin(), b->origin()));
}

bool Wall::_doSplitForDeltaLast(Wall* last, Wall* next, const Node* node)
{
    const Node* lastFar = last->counterPart(node);
    // Both sides are read in the direction of the walk, last from its far node and next from the
    // shared one, so equal answers mean that the bands lie on the same side and can stay together
    // at any turn.
    if (last->isAlignedLeftNodeDependent(lastFar) == next->isAlignedLeftNodeDependent(node))
        return false;
    const float t = turnFromWall(last, next, node);
    // Bands on different sides stay together at turns from 45 to 135 and from 225 to 315; a turn
    // of 30 or 180 splits them.
    return t < 45 || t > 315 || (t > 135 && t < 225);
}

bool Wall::_doSplitForAngleLast(Wall* last, Wall* next, const Node* node)
{
    const float t = turnFromWall(last, next, node);
    if (t > 170 && t < 190)
        return true;
    // Nearly straight on, widths of 10 and 10.5 stay together while 10 and 12 split: their side
    // lines are almost parallel but offset, so they have no usable crossing near the node.
    return (t < 10 || t > 350) && std::fabs(last->lineWidth() - next->lineWidth()) >= 1.0f;
}

bool Wall::_doSplitGroupForNext(Wall* next, const WallList& lastWalls, const Node* node)
{
    // All members of the group are tested, not just the neighbour, because the wall that conflicts
    // with next may have been added several steps earlier.
    for (const auto& last : lastWalls)
        if (_doSplitForAngleLast(last.get(), next, node))
            return true;
    return false;
}

bool Wall::_deltaGroupIsValid(const WallList& group, const Node* node)
{
    if (group.size() < 2)
        return true;
    // _splitByDelta compares neighbours in list order only. The star is closed, so the pair from
    // the last wall back to the first still has to be checked.
    return !_doSplitForDeltaLast(group.back().get(), group.front().get(), node);
}

WallGroups Wall::_splitByDelta(const WallList& group, const Node* node)
{
    if (group.size() < 2)
        return {group};
    WallGroups groups{{group.front()}};
    for (size_t i = 1; i < group.size(); ++i) {
        if (_doSplitForDeltaLast(group[i - 1].get(), group[i].get(), node))
            groups.push_back({group[i]});
        else
            groups.back().push_back(group[i]);
    }
    return groups;
}

WallGroups Wall::_splitByAngles(const WallList& group, const Node* node)
{
    if (group.size() < 2)
        return {group};
    WallGroups groups{{group.front()}};
    for (size_t i = 1; i < group.size(); ++i) {
        if (_doSplitGroupForNext(group[i].get(), groups.back(), node))
            groups.push_back({group[i]});
        else
            groups.back().push_back(group[i]);
    }
    return groups;
}

WallGroups Wall::splitWallGroup(const WallList& walls, const Node* node, bool isolatedNonDisplayables)
{
    // Virtual walls and walls that are not long enough appear in no group, so a caller cannot
    // expect to find all its walls in the result. If none remain, the result is one empty group,
    // not an empty list.
    WallList rest;
    rest.reserve(walls.size());
    for (const auto& w : walls)
        if (!w->isVirtualWall() && w->longEnough())
            rest.push_back(w);
    sortStarByAngle(rest, node);
    if (rest.size() == 1)
        return {rest};

    // By alignment, then each group checked round the wrap.
    WallGroups byDelta = _splitByDelta(rest, node);
    // Loners wait in a list of their own, since appending to byDelta inside the loop would
    // invalidate the loop's iterators. A group that fails the check has at least two walls, so
    // taking out the first leaves it non-empty.
    WallGroups loners;
    for (auto& g : byDelta)
        if (!_deltaGroupIsValid(g, node)) {
            loners.push_back({g.front()});
            g.erase(g.begin());
        }
    byDelta.insert(byDelta.end(), loners.begin(), loners.end());

    WallGroups groups;
    for (const auto& g : byDelta) {
        WallGroups split = _splitByAngles(g, node);
        groups.insert(groups.end(), split.begin(), split.end());
    }

    if (isolatedNonDisplayables) {
        // Isolated walls are moved into groups of one at the end of the result. A group may lose
        // all its walls this way and then stays in the list empty.
        WallGroups isolated;
        for (auto& g : groups)
            for (auto it = g.begin(); it != g.end();) {
                if (wallIsIsolatedByLength(it->get())) {
                    isolated.push_back({*it});
                    it = g.erase(it);
                } else {
                    ++it;
                }
            }
        groups.insert(groups.end(), isolated.begin(), isolated.end());
    }
    return groups;
}

// The first of equally large groups wins: sizes 2, 3, 3 give the second. The pointer leads into
// the caller's list and is valid only while that list is unchanged; it is null for no groups.
const WallList* Wall::largestOfGroups(const WallGroups& groups, const Node*)
{
    const WallList* best = nullptr;
    for (const auto& g : groups)
        if (!best || g.size() > best->size())
            best = &g;
    return best;
}

bool Wall::isolatedForNode(Node* node)
{
    if (!node)
        return true;
    for (const auto& g : node->wallsSplittedByGroups(nullptr))
        for (const auto& w : g)
            if (w.get() == this)
                return g.size() < 2;
    // A wall found in no group, such as a virtual one, counts as isolated.
    return true;
}

bool Wall::getPairIntersectionsForLastWall(Wall* last, Wall* next, fw::Point* left, fw::Point* right)
{
    const Node* shared = nullptr;
    // If the walls share both nodes, the destination node of last is used, because the loop runs
    // on after a match.
    for (const Node* n : {last->originNode(), last->destinationNode()})
        if (n && (n == next->originNode() || n == next->destinationNode()))
            shared = n;
    if (!shared) {
        fw::logf("%s - %@", "+[Wall(PairIntersections) getPairIntersectionsForLastWall:nextWall:left:right:]",
                 "no shared node found!");
        return false;
    }
    // Seen along the pair: last walked into the node, next walked away from it.
    const fw::Point o = shared->origin();
    auto absolute = [o](MLine l) {
        TranslateLine(l, o);
        return l;
    };
    // The sides are named looking out from the shared node. Since last is walked towards it, its
    // left and right change places, while those of next do not.
    const MLine lastLeft = absolute(last->rLine(shared)), lastRight = absolute(last->lLine(shared));
    const MLine nextLeft = absolute(next->lLine(shared)), nextRight = absolute(next->rLine(shared));
    // The crossing is computed before ok is looked at, so right is still filled in when left has
    // failed. Either pointer may be null to skip that side.
    bool ok = true;
    if (left)
        ok = endlessesDoIntersect(lastLeft, nextLeft, left) && ok;
    if (right)
        ok = endlessesDoIntersect(lastRight, nextRight, right) && ok;
    return ok;
}

// ---------------------------------------------------------------------------
// Alignment

void Wall::alignLeft() { ObjectExt::bcPutFloat(this, 1.0f, "properties.delta"); }
void Wall::alignRight() { ObjectExt::bcPutFloat(this, -1.0f, "properties.delta"); }

// The sign of delta is stored as seen from the origin node, so from the destination it reads the
// other way: delta 1 is left from the origin and right from the destination. With delta 0 neither
// side is reported.
bool Wall::isAlignedLeftNodeDependent(const Node* node) const
{
    if (node == _originNode.get())
        return delta() > 0;
    if (node == _destinationNode.get())
        return delta() < 0;
    fw::logf("%s - %@", "-[Wall isAlignedLeftNodeDependent:]", "unknown node!");
    return false;
}

bool Wall::isAlignedRightNodeDependent(const Node* node) const
{
    if (node == _originNode.get())
        return delta() < 0;
    if (node == _destinationNode.get())
        return delta() > 0;
    fw::logf("%s - %@", "-[Wall isAlignedRightNodeDependent:]", "unknown node!");
    return false;
}

void Wall::flipDelta()
{
    WNCAccessorScope scope(floor(), AccessorReason::AdHocChange);
    _flipDelta(scope.services());
}

void Wall::_flipDelta(AccessorServices* accessor)
{
    // Undo is prepared while delta still has its old sign. Without an accessor or an undo facade
    // the flip goes ahead all the same.
    if (accessor && accessor->modelDocument()) {
        if (IPlanItemUndo* facade = fw::Seam<IDocumentServices>::get().undoFacade(accessor->document()))
            facade->prepareUndoFlipWallOrientation(this, accessor);
        else
            fw::logAbsentOnce("-[Wall _flipDelta:]", "undoFacade");
    }
    if (delta() > 0)
        alignRight();
    else
        alignLeft();
    if (accessor)
        accessor->RebuildFieldEditors();
}

namespace {
bool contains(const WallList& line, const Wall* w)
{
    return std::any_of(line.begin(), line.end(), [w](const auto& x) { return x.get() == w; });
}
Wall* otherWall(const Node* node, const WallList& line)
{
    const WallList& walls = node->walls();
    if (walls.empty())
        return nullptr;
    // With two walls at the node this gives the one outside the line. A node with a single wall
    // gives that wall, even if it belongs to the line.
    return contains(line, walls.front().get()) && walls.size() > 1 ? walls[1].get() : walls.front().get();
}
void alignAll(const WallList& line, bool left)
{
    for (const auto& w : line)
        left ? w->alignLeft() : w->alignRight();
}
}  // namespace

bool Wall::tryToAutoAlignNewOrderedWallLine(const WallList& line, AccessorServices*)
{
    if (line.empty()) {
        fw::logf("%s - %@", "+[Wall(AlignAuto) tryToAutoAlignNewOrderedWallLine:accessor:]", "[pLine count] <= 0)");
        return false;
    }
    Node* s = line.front()->originNode();
    Node* e = line.back()->destinationNode();
    // Two walls at an end mean one of the line and one neighbour. With more, there would be no
    // single neighbour to follow.
    if (!s || !e || s->walls().size() != 2 || e->walls().size() != 2)
        return false;
    Wall* a = otherWall(s, line);
    Wall* b = otherWall(e, line);
    // a is read from its far end and b from the node e, so both sides are seen in the direction of
    // the line. If the neighbours disagree, the line is left unchanged.
    const bool aLeft = a->isAlignedLeftNodeDependent(a->counterPart(s));
    if (aLeft != b->isAlignedLeftNodeDependent(e))
        return false;
    alignAll(line, aLeft);
    return true;
}

bool Wall::tryToAutoAlignNewWall(Wall* wall, AccessorServices* accessor)
{
    return tryToAutoAlignNewOrderedWallLine(WallList{fw::Ref<Wall>(wall)}, accessor);
}

bool Wall::tryToAutoAlignNewOrderedWallLine(const WallList& line, Node* n, AccessorServices*)
{
    if (line.empty()) {
        fw::logf("%s - %@", "+[Wall(AlignAuto) tryToAutoAlignNewOrderedWallLine:withNode:accessor:]",
                 "[pLine count] <= 0)");
        return false;
    }
    Node* s = line.front()->originNode();
    // n is expected to hold just the wall being joined, which is why its count is 1 where the
    // variant above asks for 2.
    if (!s || !n || s->walls().size() != 2 || n->walls().size() != 1)
        return false;
    Wall* a = otherWall(s, line);
    Wall* b = n->walls().front().get();
    const bool aLeft = a->isAlignedLeftNodeDependent(a->counterPart(s));
    if (aLeft != b->isAlignedLeftNodeDependent(n))
        return false;
    alignAll(line, aLeft);
    return true;
}

float Wall::_angleSum(const WallList& line)
{
    if (line.size() < 2)
        return 0;
    float sum = 0;
    for (size_t i = 1; i < line.size(); ++i) {
        // Brings the difference into the range from -180 to 180: from 350 to 10 degrees it is
        // -340, which becomes a turn of 20.
        float term = line[i]->angle() - line[i - 1]->angle();
        if (term > 180)
            term -= 360;
        else if (term < -180)
            term += 360;
        sum += term;
    }
    return sum;
}

void Wall::temporaryAlignNewOrderedWallLine(const WallList& line, AccessorServices*)
{
    if (line.empty())
        return;
    if (line.size() == 1) {
        line.front()->setDelta(1);
        return;
    }
    // The line goes left for a positive sum of turns. A sum of 0, as with turns of 90 and -90,
    // goes right.
    alignAll(line, _angleSum(line) > 0);
}
