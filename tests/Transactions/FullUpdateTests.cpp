// A full update of a document: every floor's doors and windows leave their walls and dock into
// them again, and every derived item (rooms, ceilings, groups, maps, lights) is found again as a
// load finds it.

#include "CopyPasteFixture.h"
#include "Classes/Building/FloorRefs.h"
#include "DerivedState.h"

#include "Classes/Building/FullUpdate.h"
#include "Classes/Model/Gap.h"

#include "Platform/Core/RunLoop.h"

#include <map>

using namespace derived_state;

namespace {
struct FullUpdateTest : CopyPasteFixture {
    // Where each opening stands and what daylight it lets in.
    QStringList openings(Floor* floor)
    {
        QStringList out;
        auto* daylight = dynamic_cast<GapToDaylightMap*>(floor->floorRefs().gapToDaylightMap.get());
        for (Gap* g : gapsOf(floor)) {
            const std::optional<int> d = daylight ? daylight->daylightDirectionForGapUnique(g->unique()) : std::nullopt;
            out << fw::format("%@ in %@ at %.1f %.1f angle %.1f daylight %i", g->className(),
                              g->wall() ? g->wall()->unique() : QString("no wall"), g->origin().x, g->origin().y,
                              double(g->angle()), d ? *d : 100);
        }
        out.sort();
        return out;
    }
    // The floor's walls drawn again on a floor of their own, in one action with its updates: what
    // the graph derives for them, without the uniques.
    QStringList drawnAfresh(Floor* original)
    {
        Floor* fresh = addFloor();
        const std::vector<Node*> nodes = nodesOf(original);
        const std::vector<Wall*> walls = wallsOf(original);
        {
            AccessorFloor a(fresh, AccessorReason::MouseUp, true);
            std::map<Node*, Node*> copies;
            for (Node* n : nodes)
                copies[n] = node(a, n->origin().x, n->origin().y);
            for (Wall* w : walls)
                wall(a, copies[w->originNode()], copies[w->destinationNode()]);
        }
        return shapeOf(derivedState(fresh));
    }
    // Moves a node with the updates off: the rooms and maps stay as they were.
    void moveWithoutUpdates(Floor* floor, Node* node, fw::Point to)
    {
        AccessorFloor a(floor, AccessorReason::AdHocChange, false);
        node->setValueForKeyPath(fw::Value(to), "properties.origin");
        node->triggerWNCChange();
    }
    static QStringList withoutLights(QStringList state)
    {
        return state.replaceInStrings(QRegularExpression(" bulbs.*"), "");
    }
};
}  // namespace

TEST_F(FullUpdateTest, AFullUpdateRebuildsEveryDerivedItemOfEachFloorAsALoadDoes)
{
    // The moved rooms have no openings, so their default bulbs show the rooms the graph found;
    // the room on the top floor has its door and window, which must dock again where they were.
    Floor* upper = addFloor();
    Floor* top = addFloor();
    const CPRoom downstairs = room(ground, 0, 0, false);
    room(ground, 600, 0, false);
    const CPRoom upstairs = room(upper, 0, 0, false);
    const CPRoom opened = room(top, 0, 0);
    const QStringList topOpenings = openings(top);
    const std::vector<Floor*> floors = {ground, upper};

    // The plan changes behind the graph's back: the rooms found earlier no longer fit the walls.
    moveWithoutUpdates(ground, downstairs.nodes[3], fw::Point(-100, 380));
    moveWithoutUpdates(upper, upstairs.nodes[3], fw::Point(-60, 340));
    std::vector<QStringList> stale;
    for (Floor* f : floors)
        stale.push_back(derivedState(f));

    FullUpdate::updateWithDocument(&document);
    for (size_t i = 0; i < floors.size(); ++i) {
        SCOPED_TRACE(i);
        const QStringList updated = derivedState(floors[i]);
        EXPECT_NE(updated, stale[i]);
        // The default lights as the graph gives them to the same rooms drawn afresh; rooms,
        // ceilings and maps also as a load finds them again from the walls (which leaves the
        // lights to the graph).
        EXPECT_EQ(shapeOf(updated), drawnAfresh(floors[i]));
        EXPECT_EQ(withoutLights(updated), withoutLights(rebuiltState(floors[i])));
    }
    // The openings docked into the walls they were in, where they were.
    EXPECT_EQ(openings(top), topOpenings);
    EXPECT_TRUE(opened.door->isDockedToWall());
    EXPECT_EQ(opened.window->wall(), opened.walls[1]);
}

TEST_F(FullUpdateTest, TheDelayedUpdateRunsASecondLaterUnlessCancelled)
{
    const CPRoom r = room(ground, 0, 0, false);  // lit by its bulbs
    moveWithoutUpdates(ground, r.nodes[3], fw::Point(-100, 380));
    const QStringList stale = derivedState(ground);

    FullUpdate::delayedUpdateWithDocument(&document);
    fw::RunLoop::main().runFor(0.5);
    EXPECT_EQ(derivedState(ground), stale);
    fw::RunLoop::main().runFor(2, [&] { return derivedState(ground) != stale; });
    // Read before the rebuild below, which leaves the lights to the graph.
    const QStringList updated = derivedState(ground);
    EXPECT_EQ(shapeOf(updated), drawnAfresh(ground));
    EXPECT_EQ(withoutLights(updated), withoutLights(rebuiltState(ground)));

    moveWithoutUpdates(ground, r.nodes[3], fw::Point(0, 300));
    const QStringList again = derivedState(ground);
    FullUpdate::delayedUpdateWithDocument(&document);
    FullUpdate::cancelDelayedUpdates(&document);
    fw::RunLoop::main().runFor(1.3);
    EXPECT_EQ(derivedState(ground), again);
}

// The form a read document runs with its window keeps the surfaces whose state did not change,
// and otherwise gives what the plain full update gives: also where the plan changed behind the
// graph's back since the last update.
TEST_F(FullUpdateTest, TheUpdateAfterAReadGivesWhatAFullUpdateGives)
{
    const CPRoom left = room(ground, 0, 0, false);
    const CPRoom right = room(ground, 600, 0);
    struct Case {
        const char* name;
        Node* node;
        fw::Point to;
    };
    const Case cases[] = {
        {"nothing changed", nullptr, {}},
        {"a node moved without updates", left.nodes[3], fw::Point(-100, 380)},
        {"a node of the room with openings moved", right.nodes[2], fw::Point(940, 330)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.node)
            moveWithoutUpdates(ground, c.node, c.to);
        FullUpdate::updateAfterRead(&document);
        const QStringList kept = derivedState(ground);
        FullUpdate::updateWithDocument(&document);
        EXPECT_EQ(kept, derivedState(ground));
        EXPECT_EQ(withoutLights(kept), withoutLights(rebuiltState(ground)));
    }
}
