#pragma once
// A floor with walls made as the plan editor makes them, the test library of door and window
// templates, and doors and windows made through the item factory.

#include "../Walls/WallFixture.h"

#include "GapLibrary.h"

#include "Classes/Model/DoorWindow.h"
#include "Classes/Model/FlapUtils.h"
#include "Classes/Model/XMLSelectable.h"
#include "Classes/Transactions/SFMarker.h"

namespace gaps_test {

struct GapFixture : WallFixture {
    Door* door(Wall* w, fw::Point at, bool reset = true, const QString& path = "Models:TestDoor.xml")
    {
        return static_cast<Door*>(FloorItemFactory::createDoor(at, reset, nullptr, "Door", path, nullptr, w, *accessor));
    }
    Window* window(Wall* w, fw::Point at, bool reset = true)
    {
        return static_cast<Window*>(FloorItemFactory::createWindow(at, reset, nullptr, "Window", "Models:TestWindow.xml",
                                                                   nullptr, w, *accessor));
    }
    AccessorServices* services() { return accessor->services.get(); }
    // A closed room of four walls (0, 0) to (w, h); answers the walls in order: top, right,
    // bottom, left (the top runs in +x).
    std::vector<Wall*> room(double w, double h, float width = 20)
    {
        Node* a = node(0, 0);
        Node* b = node(w, 0);
        Node* c = node(w, h);
        Node* d = node(0, h);
        return {wall(a, b, width), wall(b, c, width), wall(c, d, width), wall(d, a, width)};
    }

    Library library;
};

inline double distance(fw::Point a, fw::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace gaps_test
