#pragma once
// A real floor view with its standard managers over plans of real nodes and walls, whose wall
// tools show the snapping a wall being drawn, as the wall tool does.

#include "FloorViewFixture.h"

#include "Classes/FloorPlan/WallParallelRules.h"

#include <map>
#include <string>

template <class T>
struct SnapTestWallTool : T {
    Wall* cursorWall() const override { return wall; }
    Node* cursorNode() const override { return node; }
    Wall* wall = nullptr;
    Node* node = nullptr;
};

struct SnapTestToolManager : ToolManager {
    fw::Ref<ToolBase> _makeTool(int index) override;
};

// A plan of named points, walls between them, and the views's snapping managers.
struct SnapFixture : FloorViewFixture {
    struct WallSpec {
        std::string name, from, to;
    };

    void SetUp() override;
    // Makes the named points' nodes and the walls in the given orders (indexes into the lists).
    void buildPlan(const std::map<std::string, fw::Point>& points, const std::vector<WallSpec>& walls,
                   const std::vector<size_t>& nodeOrder, const std::vector<size_t>& wallOrder);
    // The wall from "start" to "end" is the one being drawn (its end the cursor node).
    void drawFrom(const std::string& wallName);
    SnapTestWallTool<WallTool>& wallTool();
    void setModifiers(unsigned flags);
    std::string nameOf(const fw::Object* item) const;

    Floor* floor = nullptr;
    std::map<std::string, Node*> nodes;
    std::map<std::string, Wall*> walls;
};

// The floor view's manager maker with the snapping wall tools.
fw::Ref<Manager> makeSnapTestManager(int slot);

inline fw::Point polar(fw::Point from, double length, double degrees)
{
    const double r = degrees * M_PI / 180.0;
    return fw::Point(from.x + length * std::cos(r), from.y + length * std::sin(r));
}
