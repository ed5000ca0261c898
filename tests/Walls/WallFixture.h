#pragma once
// A building with one floor whose nodes and walls are made through a floor accessor and the
// item factory, as the plan editor makes them. The floor accessor stays open for the test.

#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Model/Intersection.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/VirtualWall.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "WallTestDocument.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"

#include <gtest/gtest.h>
#include <memory>


struct WallFixture : ::testing::Test {
    void SetUp() override
    {
        fw::UserDefaults::useIsolatedStore();
        {
            AccessorDoc accessor(&document, AccessorReason::DocumentInit, true);
            building = Building::buildingWithAccessor(accessor);
        }
        {
            AccessorDoc accessor(&document, AccessorReason::EditCommand, true);
            floor = building->createFloorAndDontSetupUndo(accessor, nullptr, nullptr, QString(), false, true);
        }
        open();
    }
    void TearDown() override
    {
        accessor.reset();
        document.building_ = nullptr;
    }
    // Ends the floor accessor (its staged lists go into the floor) and opens a new one.
    void open() { accessor = std::make_unique<AccessorFloor>(floor, AccessorReason::EditCommand, true); }
    void commit()
    {
        accessor.reset();
        open();
    }

    Node* node(double x, double y)
    {
        return static_cast<Node*>(FloorItemFactory::createNode(fw::Point(x, y), nullptr, 250, false, *accessor));
    }
    Wall* wall(Node* a, Node* b, float width = 20, float delta = 1, bool isVirtual = false)
    {
        auto* w = static_cast<Wall*>(FloorItemFactory::createWall(a, b, nullptr, isVirtual, *accessor));
        if (w && !isVirtual) {
            w->setLineWidth(width);
            w->setDelta(delta);
        }
        return w;
    }
    SFMarker* marker() { return accessor->GetSFMarker(); }

    WallTestDocument document;
    fw::Ref<Building> building;
    Floor* floor = nullptr;
    std::unique_ptr<AccessorFloor> accessor;
    fw::LogCapture quiet;
};

// Corners compared as points within a tolerance, in any order.
inline bool samePoints(std::vector<fw::Point> actual, std::vector<fw::Point> expected, double tolerance = 1e-3)
{
    if (actual.size() != expected.size())
        return false;
    for (const fw::Point& e : expected) {
        auto it = std::find_if(actual.begin(), actual.end(), [&](const fw::Point& a) {
            return std::fabs(a.x - e.x) <= tolerance && std::fabs(a.y - e.y) <= tolerance;
        });
        if (it == actual.end())
            return false;
        actual.erase(it);
    }
    return true;
}

inline std::vector<fw::Point> points(const IntersectionList& corners)
{
    std::vector<fw::Point> p;
    for (const auto& c : corners)
        p.push_back(c->origin());
    return p;
}

// Signed area of the polygon through the points in order (shoelace).
inline double polygonArea(const std::vector<fw::Point>& p)
{
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const fw::Point& u = p[i];
        const fw::Point& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a / 2;
}

inline std::string describe(const std::vector<fw::Point>& p)
{
    std::string s;
    for (const auto& q : p)
        s += "(" + std::to_string(q.x) + ", " + std::to_string(q.y) + ") ";
    return s;
}
