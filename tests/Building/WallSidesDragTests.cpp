// Drag steps decide the sides of the walls at the moved corners again from the ceilings around
// them only: after every step of a seeded series, each wall's sides are those that deciding every
// wall from every ceiling gives. The plan is a row of kites (two triangles on one base) whose upper
// apexes are dragged about, across the base too, where both triangles claim one side of it and the
// later ceiling of the list keeps it; between steps kites come and go, so the floor's ceiling list
// changes under the drags.
#include "RoomPlanFixture.h"
#include "Classes/Building/FloorInternals.h"
#include "Classes/Building/GraphRoomUpdaters.h"

#include <random>
#include <string>

namespace {
struct Kite {
    Node* apex = nullptr;
    std::vector<Wall*> walls;
    double x = 0;
};

struct WallSidesDrag : RoomPlanFixture, ::testing::WithParamInterface<unsigned> {
    WallToCeilingMap* sides() const { return dynamic_cast<WallToCeilingMap*>(floor->floorRefs().wallToCeilingMap.get()); }

    Kite kite(double x)
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        Kite k;
        k.x = x;
        k.walls = {wall(a, {x, 0}, {x + 400, 0}), wall(a, {x, 0}, {x + 200, 300}), wall(a, {x + 400, 0}, {x + 200, 300}),
                   wall(a, {x, 0}, {x + 200, -300}), wall(a, {x + 400, 0}, {x + 200, -300})};
        k.apex = nodes.at({x + 200, 300});
        return k;
    }
    void remove(const Kite& k)
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        for (Wall* w : k.walls)
            FloorItemFactory::deleteWall(w, a);
    }
    // A drag step as the editor makes it, with the graph's own room work.
    void drag(Node* n, fw::Point to)
    {
        fw::Seam<IRoomUpdaters>::Scope realRooms{&buildingRoomUpdaters()};
        AccessorFloor a(floor, AccessorReason::MouseDragged, true);
        n->setValueForKeyPath(fw::Value(to), "properties.origin");
        n->triggerWNCChange();
    }
    std::string sidesText() const
    {
        std::string text;
        for (const fw::Value& v : *floor->floorInternals().walls)
            if (auto* w = v.as<Wall>())
                text += w->unique().toStdString() + ": " + sides()->leftSideCeilingUniqueForWallUnique(w->unique()).toStdString() +
                        " | " + sides()->rightSideCeilingUniqueForWallUnique(w->unique()).toStdString() + "\n";
        return text;
    }
    // Every wall decided again by every ceiling whose room has it.
    std::string decidedWhole()
    {
        AccessorFloor a(floor, AccessorReason::AdHocChange, false);
        RoomUpdater::updateMaps(a);
        return sidesText();
    }
};
}  // namespace

TEST_P(WallSidesDrag, AfterEveryDragStepTheWallSidesAreThoseOfDecidingEveryWall)
{
    std::mt19937 random(GetParam());
    auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    std::vector<Kite> kites;
    double nextX = 0;
    for (int i = 0; i < 12; ++i, nextX += 600)
        kites.push_back(kite(nextX));
    update();
    ASSERT_EQ(ceilings().size(), 2 * kites.size());
    int across = 0;
    for (int step = 1; step <= 150; ++step) {
        const int what = int(random() % 10);
        if (what == 0 && kites.size() > 4) {
            const size_t i = random() % kites.size();
            remove(kites[i]);
            kites.erase(kites.begin() + std::ptrdiff_t(i));
            update();
        } else if (what == 1) {
            kites.push_back(kite(nextX));
            nextX += 600;
            update();
        } else {
            const Kite& k = kites[random() % kites.size()];
            // Above the base, or across it inside the lower triangle.
            const bool below = random() % 3 == 0;
            const double y = below ? -uniform(20, 150) : uniform(40, 400);
            const double reach = below ? 200 * (1 + y / 300) - 10 : 150;
            drag(k.apex, fw::Point(k.x + 200 + uniform(-reach, reach), y));
            across += below;
            const std::string stepped = sidesText();
            ASSERT_EQ(stepped, decidedWhole()) << "after step " << step;
        }
        ASSERT_EQ(ceilings().size(), 2 * kites.size()) << "after step " << step;
    }
    EXPECT_GT(across, 10);
}

INSTANTIATE_TEST_SUITE_P(Seeds, WallSidesDrag, ::testing::Range(1u, 5u));
