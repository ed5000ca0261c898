/*
 * Builds small floor plans in memory that the room search reads through its node and wall
 * interfaces. A Plan holds the counted references; the nodes' wall lists, the walls' ends and the
 * lookup by number are plain pointers, valid only while those references keep the objects alive.
 * Nodes must be made before the walls that name them. Angles and default wall uniques are worked
 * out from the ends at each call, so a later change to a node shows in its walls at once.
 */
#pragma once
// Plans of nodes and walls built in code for the room finder tests.

#include "Classes/Building/Room.h"
#include "Classes/Model/RoomGraph.h"
#include "Classes/Base/GeometryFunctions.h"
#include "Platform/Core/Object.h"

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

class TestWall;

class TestNode : public fw::Object, public IRoomNode {
public:
    TestNode(QString u, fw::Point p) : unique_(std::move(u)), origin_(p) {}
    size_t roomWallCount() const override { return walls.size(); }
    IRoomWall* roomWallAt(size_t i) const override;
    QString unique() const override { return unique_; }
    fw::Point origin() const override { return origin_; }
    std::vector<TestWall*> walls;  // owned by the plan
    QString unique_;
    fw::Point origin_;
};

class TestWall : public fw::Object, public IRoomWall {
public:
    TestWall(TestNode* o, TestNode* d, bool isVirtual) : o_(o), d_(d), virtual_(isVirtual) {}
    IRoomNode* roomOriginNode() const override { return o_; }
    IRoomNode* roomDestinationNode() const override { return d_; }
    float angle() const override { return float(AngleFromPointToPoint(o_->origin(), d_->origin())); }
    QString unique() const override { return unique_.isEmpty() ? o_->unique() + "->" + d_->unique() : unique_; }
    bool isVirtualWall() const override { return virtual_; }
    bool isCursorWall() const override { return cursor; }
    TestNode* o_;
    TestNode* d_;
    bool virtual_;
    bool cursor = false;
    QString unique_;  // else made of the ends' uniques
};

// Defined here because turning a TestWall pointer into an IRoomWall pointer needs the full class.
// The index must be below roomWallCount().
inline IRoomWall* TestNode::roomWallAt(size_t i) const { return walls[i]; }

class Plan {
public:
    // A number used twice keeps both nodes in nodeRefs, but walls made afterwards attach to the
    // newer one.
    TestNode* node(int unique, double x, double y)
    {
        auto n = fw::make<TestNode>(QString::number(unique), fw::Point(x, y));
        nodeRefs.push_back(n);
        byUnique[unique] = n.get();
        return n.get();
    }
    // A table of nodes: unique, x, y.
    void nodes(std::initializer_list<std::tuple<int, double, double>> table)
    {
        for (const auto& [u, x, y] : table)
            node(u, x, y);
    }
    // Throws if an end has no node yet. A wall from a node to itself lands in that node's list
    // twice.
    TestWall* wall(int from, int to, bool isVirtual = false)
    {
        auto w = fw::make<TestWall>(byUnique.at(from), byUnique.at(to), isVirtual);
        wallRefs.push_back(w);
        byUnique.at(from)->walls.push_back(w.get());
        byUnique.at(to)->walls.push_back(w.get());
        return w.get();
    }
    // A closed chain of walls through the given nodes.
    void loop(const std::vector<int>& uniques)
    {
        for (size_t i = 0; i < uniques.size(); ++i)
            wall(uniques[i], uniques[(i + 1) % uniques.size()]);
    }
    // A block of rows x columns rooms of w x h; node uniques from 1000, row by row.
    void grid(int rows, int columns, double w, double h)
    {
        // With 7 columns a row has 8 nodes, so row 1 begins at 1008.
        auto id = [&](int r, int c) { return 1000 + r * (columns + 1) + c; };
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= columns; ++c)
                node(id(r, c), w * c, h * r);
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= columns; ++c) {
                // The last column has no wall onward and the last row none down: 6 x 7 rooms get
                // 49 + 48 walls.
                if (c < columns)
                    wall(id(r, c), id(r, c + 1));
                if (r < rows)
                    wall(id(r, c), id(r + 1, c));
            }
    }
    std::vector<IRoomNode*> nodes() const
    {
        std::vector<IRoomNode*> r;
        for (const auto& n : nodeRefs)
            r.push_back(n.get());
        return r;
    }
    std::vector<IRoomWall*> walls(bool withVirtual = true) const
    {
        std::vector<IRoomWall*> r;
        for (const auto& w : wallRefs) {
            // A virtual wall left out here still stands in its nodes' lists, so a search must
            // check those lists against this one.
            if (withVirtual || !w->isVirtualWall())
                r.push_back(w.get());
        }
        return r;
    }
    std::vector<fw::Ref<TestNode>> nodeRefs;
    std::vector<fw::Ref<TestWall>> wallRefs;
    std::map<int, TestNode*> byUnique;
};

// The area enclosed by a room's outline, in square centimetres.
inline double roomArea(const Room& room)
{
    const PlanPolygon outline = room.outline();
    const auto& p = outline.points();
    double a = 0;
    // The cross products sum to twice the area, signed by the outline's direction: 300 x 400 gives
    // 240000 or -240000, and so 120000. An empty outline gives 0.
    for (size_t i = 0; i < p.size(); ++i)
        a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    return std::fabs(a) / 2;
}
