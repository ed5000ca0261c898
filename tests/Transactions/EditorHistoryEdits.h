#pragma once
// The seeded plan edits of the long history tests: a small plan of two rooms with openings and
// furniture, and edits drawn at random (moves, resizes, turns, splits, joins, drawn walls, new and
// deleted items), each through the editor's commands and registering its undo step.
#include "EditorFixture.h"

#include "Classes/Transactions/ConnectionUtils.h"

#include <cstdlib>
#include <optional>
#include <random>

namespace editor_test {
struct EditorHistory : EditorWorld, ::testing::WithParamInterface<unsigned> {
    std::mt19937 random{GetParam()};

    int pick(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); }
    // Whole centimetres: a move and its negation then meet exactly.
    fw::Point smallVector() { return fw::Point(pick(41) - 20, pick(41) - 20); }
    template <class T>
    T* any(const std::vector<T*>& list)
    {
        return list.empty() ? nullptr : list[size_t(pick(int(list.size())))];
    }

    void plan()
    {
        build([&](AccessorFloor& a) {
            std::vector<Wall*> left = room(a, 0, 0, 400, 300);
            Node* q = left[0]->destinationNode();
            Node* r = left[1]->destinationNode();
            Node* q2 = node(a, 900, 0);
            Node* r2 = node(a, 900, 300);
            std::vector<Wall*> right = {wall(a, q, q2), wall(a, q2, r2), wall(a, r2, r)};
            window(a, left[0], {150, 0});
            door(a, left[1], {400, 150});
            window(a, right[0], {650, 0});
            window(a, right[1], {900, 150});
            cupboard(a, {150, 150});
            cupboard(a, {650, 150});
        });
    }

    // Whole centimetres along an upright or level wall, away from its ends; null for a slanted or
    // short wall, where a point on it would leave the grid.
    std::optional<fw::Point> pointOn(Wall* w)
    {
        const fw::Point p = w->originNodeOrigin(), d = w->destinationNodeOrigin();
        if ((p.x != d.x && p.y != d.y) || std::hypot(d.x - p.x, d.y - p.y) < 40)
            return std::nullopt;
        const double t = 0.25 + 0.125 * pick(5);
        return fw::Point(std::round(p.x + t * (d.x - p.x)), std::round(p.y + t * (d.y - p.y)));
    }
    std::vector<Wall*> gridWalls()
    {
        std::vector<Wall*> out;
        for (Wall* w : walls()) {
            const fw::Point p = w->originNodeOrigin(), d = w->destinationNodeOrigin();
            if ((p.x == d.x || p.y == d.y) && std::hypot(d.x - p.x, d.y - p.y) >= 40)
                out.push_back(w);
        }
        return out;
    }
    std::vector<Node*> looseEnds()
    {
        std::vector<Node*> out;
        for (Node* n : nodes())
            if (n->walls().size() == 1)
                out.push_back(n);
        return out;
    }
    static double distance(fw::Point a, fw::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
    bool nodeNear(fw::Point p) const
    {
        for (Node* n : nodes())
            if (distance(n->origin(), p) < 20)
                return true;
        return false;
    }
    // Whether a wall from a to b would cross a wall or pass by a node on its way (the wall tool
    // cuts walls where it crosses them; these edits keep to plans without crossings).
    // Ends are the nodes the new wall joins (walls there meet it only there) and the nodes it
    // replaces; cut is the wall it ends inside.
    bool crosses(fw::Point a, fw::Point b, std::initializer_list<const Node*> ends, const Wall* cut = nullptr) const
    {
        auto side = [](fw::Point p, fw::Point q, fw::Point r) {
            const double c = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
            return c > 0 ? 1 : c < 0 ? -1 : 0;
        };
        auto isEnd = [&](const Node* n) { return std::find(ends.begin(), ends.end(), n) != ends.end(); };
        const double length = distance(a, b);
        for (Node* n : nodes()) {
            if (isEnd(n))
                continue;
            const fw::Point p = n->origin();
            const double t = ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / (length * length);
            const fw::Point c(a.x + std::clamp(t, 0.0, 1.0) * (b.x - a.x), a.y + std::clamp(t, 0.0, 1.0) * (b.y - a.y));
            if (distance(p, c) < 20)
                return true;
        }
        for (Wall* w : walls()) {
            if (w == cut || isEnd(w->originNode()) || isEnd(w->destinationNode()))
                continue;
            const fw::Point p = w->originNodeOrigin(), q = w->destinationNodeOrigin();
            if (side(a, b, p) * side(a, b, q) <= 0 && side(p, q, a) * side(p, q, b) <= 0)
                return true;
        }
        return false;
    }
    // Whether moving these nodes by a vector keeps the plan free of crossing walls, of walls
    // shorter than 20 cm and of nodes nearer than 20 cm to a wall they do not end.
    bool movesTidily(const std::vector<Node*>& moved, fw::Point by) const
    {
        auto isMoved = [&](const Node* n) { return std::find(moved.begin(), moved.end(), n) != moved.end(); };
        auto at = [&](const Node* n) {
            const fw::Point o = n->origin();
            return isMoved(n) ? fw::Point(o.x + by.x, o.y + by.y) : o;
        };
        auto side = [](fw::Point p, fw::Point q, fw::Point r) {
            const double c = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
            return c > 0 ? 1 : c < 0 ? -1 : 0;
        };
        auto near = [](fw::Point p, fw::Point a, fw::Point b) {
            const double l2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
            const double t = l2 > 0 ? std::clamp(((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / l2, 0.0, 1.0) : 0;
            return distance(p, fw::Point(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y))) < 20;
        };
        const std::vector<Wall*> all = walls();
        for (Wall* w : all) {
            Node *o = w->originNode(), *d = w->destinationNode();
            const bool touched = isMoved(o) || isMoved(d);
            if (touched && distance(at(o), at(d)) < 20)
                return false;
            for (Node* n : nodes())
                if (n != o && n != d && (touched || isMoved(n)) && near(at(n), at(o), at(d)))
                    return false;
            for (Wall* v : all) {
                Node *p = v->originNode(), *q = v->destinationNode();
                if (v == w || p == o || p == d || q == o || q == d || !(touched || isMoved(p) || isMoved(q)))
                    continue;
                if (side(at(o), at(d), at(p)) * side(at(o), at(d), at(q)) <= 0 &&
                    side(at(p), at(q), at(o)) * side(at(p), at(q), at(d)) <= 0)
                    return false;
            }
        }
        return true;
    }
    // The nodes a loose end may join: not itself, and not one wall or two away (merge rules).
    std::vector<Node*> anchorsFor(Node* end)
    {
        std::vector<Node*> out;
        for (Node* n : nodes())
            if (MergeManager::mergableCanJoinAnchor(end, n))
                out.push_back(n);
        return out;
    }
    // The walls a loose end may be dropped on (the node-to-wall connector's rule).
    std::vector<Wall*> anchorWallsFor(Node* end)
    {
        std::vector<Wall*> out;
        for (Wall* w : gridWalls())
            if (!ConnectionUtils::directConnectionExistsBetweenNode(end, w) &&
                !ConnectionUtils::level2ConnectionExistsBetweenNode(end, w))
                out.push_back(w);
        return out;
    }
    // Nodes of exactly two walls whose far ends are apart and not joined yet, straight ones first.
    std::vector<Node*> joinableNodes(bool straight)
    {
        std::vector<Node*> out;
        for (Node* n : nodes()) {
            if (n->walls().size() != 2)
                continue;
            Node* p = n->walls()[0]->counterPart(n);
            Node* q = n->walls()[1]->counterPart(n);
            if (!p || !q || p == q || ConnectionUtils::directConnectionExistsBetweenNode1(p, q))
                continue;
            const fw::Point a = p->origin(), b = n->origin(), c = q->origin();
            const bool collinear = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) == 0;
            if (collinear || !straight)
                out.push_back(n);
        }
        return out;
    }

    // One of the items a delete may take; walls and nodes only while the plan keeps a few walls.
    fw::Object* deletable()
    {
        const bool structure = walls().size() > 8;
        switch (pick(4)) {
        case 0:
            return structure ? any(walls()) : nullptr;
        case 1:
            return structure ? any(nodes()) : nullptr;
        case 2:
            return any(furnitures());
        default:
            return any(gaps());
        }
    }

    // One edit of a kind drawn at random; false when the kind does not apply now.
    std::vector<int> kinds;
    bool edit()
    {
        const int kind = pick(14);
        kinds.push_back(kind);
        switch (kind) {
        case 0: {  // a node dragged alone
            Node* n = any(nodes());
            const fw::Point by = smallVector();
            if (!n || !movesTidily({n}, by))
                return false;
            dragNode(n, by);
            return true;
        }
        case 1: {  // a wall dragged
            Wall* w = any(walls());
            const fw::Point by = smallVector();
            if (!w || !movesTidily({w->originNode(), w->destinationNode()}, by))
                return false;
            dragWall(w, by);
            return true;
        }
        case 2: {  // furniture dragged and turned
            Furniture* f = any(furnitures());
            const fw::Point by = smallVector();
            if (!f)
                return false;
            dragFurniture(f, by, float(pick(8) * 45));
            return true;
        }
        case 3: {  // an opening docked into a wall, moved along it or left free
            Gap* g = any(gaps());
            if (!g)
                return false;
            Wall* into = pick(4) == 0 ? nullptr : any(walls());
            fw::Point to(pick(900), 400 + pick(200));
            if (into) {
                const fw::Point p = into->originNodeOrigin(), d = into->destinationNodeOrigin();
                const double t = 0.25 + 0.125 * pick(5);
                to = fw::Point(std::round(p.x + t * (d.x - p.x)), std::round(p.y + t * (d.y - p.y)));
            }
            dragGap(g, to, into);
            return true;
        }
        case 4: {  // a selection of a node and a piece of furniture dragged together
            Furniture* f = any(furnitures());
            Node* n = any(nodes());
            const fw::Point by = smallVector();
            if (!f || !n || !movesTidily({n}, by))
                return false;
            dragSelection({f, n}, by);
            return true;
        }
        case 5: {  // furniture or an opening resized
            XMLSelectable* item = pick(2) ? static_cast<XMLSelectable*>(any(furnitures())) : any(gaps());
            if (!item)
                return false;
            const fw::Size size = item->size();
            act([&](AccessorFloor& a) {
                facade->prepareUndoResizeXMLSelectable(item, a);
                item->setSize(fw::Size(std::max(40.0, size.width + pick(21) - 10), size.height));
                item->setValueForKeyPath(fw::Value(float(100 + pick(100))), "properties.height");
            });
            return true;
        }
        case 6: {  // a wall split with the split manager
            Wall* w = any(gridWalls());
            const std::optional<fw::Point> at = w ? pointOn(w) : std::nullopt;
            return at && !nodeNear(*at) && splitSelected(w, *at);
        }
        case 7: {  // a loose end merged into a node: from the menu, or dragged onto it
            Node* end = any(looseEnds());
            Node* anchor = end ? any(anchorsFor(end)) : nullptr;
            Node* farEnd = anchor ? end->walls().front()->counterPart(end) : nullptr;
            if (!anchor || crosses(farEnd->origin(), anchor->origin(), {end, farEnd, anchor}))
                return false;
            if (pick(2))
                act([&](AccessorFloor& a) { ASSERT_TRUE(MergeManager::performMergeFromMergable(end, anchor, true, a)); });
            else
                dragOntoNode(end, anchor);
            return true;
        }
        case 8: {  // a loose end dragged onto a wall, which it cuts
            Node* end = any(looseEnds());
            Wall* w = end ? any(anchorWallsFor(end)) : nullptr;
            const std::optional<fw::Point> at = w ? pointOn(w) : std::nullopt;
            Node* farEnd = at ? end->walls().front()->counterPart(end) : nullptr;
            if (!at || nodeNear(*at) ||
                crosses(farEnd->origin(), *at, {end, farEnd}, w))
                return false;
            dragOntoWall(end, w, *at);
            return true;
        }
        case 9: {  // a wall drawn from a node to another node, to a free point or into a wall
            Node* from = any(nodes());
            if (!from)
                return false;
            End to;
            switch (pick(3)) {
            case 0: {
                std::vector<Node*> others;
                for (Node* n : nodes())
                    if (n != from && !ConnectionUtils::directConnectionExistsBetweenNode1(from, n) &&
                        distance(n->origin(), from->origin()) >= 20 && distance(n->origin(), from->origin()) <= 400)
                        others.push_back(n);
                to.node = any(others);
                if (!to.node)
                    return false;
                break;
            }
            case 1:
                to.at = fw::Point(from->origin().x + 5 * (pick(81) - 40), from->origin().y + 5 * (pick(81) - 40));
                if (nodeNear(to.at))
                    return false;
                break;
            default: {
                std::vector<Wall*> into;
                for (Wall* w : gridWalls())
                    if (!ConnectionUtils::directConnectionExistsBetweenNode(from, w))
                        into.push_back(w);
                to.split = any(into);
                const std::optional<fw::Point> at = to.split ? pointOn(to.split) : std::nullopt;
                if (!at || nodeNear(*at))
                    return false;
                to.at = *at;
            }
            }
            if (to.node ? crosses(from->origin(), to.node->origin(), {from, to.node})
                        : crosses(from->origin(), to.at, {from}, to.split))
                return false;
            End start;
            start.node = from;
            return draw(start, to) != nullptr;
        }
        case 10: {  // two walls at a node joined into one, straight ones mostly
            std::vector<Node*> straight = joinableNodes(true);
            Node* n = any(straight.empty() || pick(4) == 0 ? joinableNodes(false) : straight);
            Node* p = n ? n->walls()[0]->counterPart(n) : nullptr;
            Node* q = n ? n->walls()[1]->counterPart(n) : nullptr;
            if (!n || crosses(p->origin(), q->origin(), {n, p, q}))
                return false;
            act([&](AccessorFloor& a) { ASSERT_TRUE(MergeManager::performMergeNode(n, a)); });
            return true;
        }
        case 11: {  // furniture turned with its handle
            Furniture* f = any(furnitures());
            if (!f)
                return false;
            act([&](AccessorFloor& a) {
                facade->prepareUndoRotateSelectable(f, a);
                f->setValueForKeyPath(fw::Value(float(pick(360))), "properties.rotation");
            });
            return true;
        }
        case 12: {  // a cupboard placed, or a window or a door put into a wall
            Wall* w = gaps().size() < 8 && (pick(3) || furnitures().size() >= 6) ? any(gridWalls()) : nullptr;
            const std::optional<fw::Point> at = w ? pointOn(w) : std::nullopt;
            if (!at && furnitures().size() >= 6)
                return false;
            act([&](AccessorFloor& a) {
                fw::Object* made = nullptr;
                if (!at)
                    made = cupboard(a, fw::Point(pick(91) * 10, pick(31) * 10));
                else if (pick(2))
                    made = window(a, w, *at);
                else
                    made = door(a, w, *at);
                facade->prepareUndoCreateXMLSelectable(made, a);
            });
            return true;
        }
        default: {  // a wall, a node with its walls, furniture, an opening or a mix deleted
            auto selection = fw::make<fw::Array>();
            for (int count = pick(3) == 0 ? 2 + pick(3) : 1; count > 0; --count)
                if (fw::Object* item = deletable(); item && selection->indexOfObjectIdenticalTo(fw::Value(item)) == fw::Array::NotFound)
                    selection->addObject(fw::Value(item));
            if (selection->isEmpty())
                return false;
            deleteSelected(*selection);
            return true;
        }
        }
    }
};

// The last seed a history test runs: HISTORY_SEEDS=N runs seeds 1 to N instead (a longer search
// than every run can afford).
inline unsigned historyLastSeed(unsigned usual)
{
    const char* wanted = std::getenv("HISTORY_SEEDS");
    const unsigned n = wanted ? unsigned(std::strtoul(wanted, nullptr, 10)) : 0;
    return n > 0 ? n : usual;
}
}  // namespace editor_test
