#pragma once
// A plan of about 2,000 walls (a grid of rooms) built through the item factory, shared by the
// benchmarks of wall outlines and of plan queries.
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Model/IModelDocument.h"
#include "tests/Walls/WallTestDocument.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Graphics/BezierPath.h"

#include <map>
#include <memory>
#include <vector>

// A grid of rows x columns rooms of 300 x 250: (rows + 1) * columns + rows * (columns + 1) walls.
struct Plan {
    explicit Plan(int rows, int columns)
    {
        fw::UserDefaults::useIsolatedStore();
        {
            AccessorDoc a(&document, AccessorReason::DocumentInit, true);
            building = Building::buildingWithAccessor(a);
        }
        {
            AccessorDoc a(&document, AccessorReason::EditCommand, true);
            floor = building->createFloorAndDontSetupUndo(a, nullptr, nullptr, QString(), false, true);
        }
        accessor = std::make_unique<AccessorFloor>(floor, AccessorReason::EditCommand, true);
        std::vector<Node*> grid;
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= columns; ++c)
                grid.push_back(static_cast<Node*>(
                    FloorItemFactory::createNode(fw::Point(300.0 * c, 250.0 * r), nullptr, 250, false, *accessor)));
        auto at = [&](int r, int c) { return grid[size_t(r * (columns + 1) + c)]; };
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= columns; ++c) {
                if (c < columns)
                    walls.push_back(static_cast<Wall*>(FloorItemFactory::createWall(at(r, c), at(r, c + 1), nullptr, false, *accessor)));
                if (r < rows)
                    walls.push_back(static_cast<Wall*>(FloorItemFactory::createWall(at(r, c), at(r + 1, c), nullptr, false, *accessor)));
            }
        nodes = grid;
    }
    ~Plan()
    {
        accessor.reset();
        document.building_ = nullptr;
    }
    void dropAll()
    {
        for (Node* n : nodes)
            n->_handleWNCChangeWithoutSceneUpdates();
        for (Wall* w : walls)
            w->_handleWNCChangeWithoutSceneUpdates();
    }
    size_t outlineAll()
    {
        size_t elements = 0;
        for (Wall* w : walls)
            if (fw::BezierPath* p = w->intersectionPath())
                elements += size_t(p->elementCount());
        return elements;
    }

    fw::LogCapture quiet;
    WallTestDocument document;
    fw::Ref<Building> building;
    Floor* floor = nullptr;
    std::unique_ptr<AccessorFloor> accessor;
    std::vector<Node*> nodes;
    std::vector<Wall*> walls;
};

// A grid of side x side rooms, made once per size, whose rooms are found by a full run (as at the
// end of drawing, which makes the ceilings).
inline Plan& roomedGridPlan(int side)
{
    static std::map<int, Plan*> plans;
    Plan*& plan = plans[side];
    if (!plan) {
        plan = new Plan(side, side);
        plan->accessor.reset();
        Node* n = plan->nodes.front();
        const fw::Point home = n->origin();
        AccessorFloor a(plan->floor, AccessorReason::MouseUp, true);
        n->setValueForKeyPath(fw::Value(fw::Point(home.x + 1, home.y)), "properties.origin");
        n->setValueForKeyPath(fw::Value(home), "properties.origin");
    }
    return *plan;
}

inline Plan& plan2000()
{
    static Plan* plan = new Plan(31, 31);  // 2,048 walls
    return *plan;
}
