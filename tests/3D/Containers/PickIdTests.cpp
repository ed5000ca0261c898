// Pick ids of walls and room surfaces: a ray at either face of every wall of the flat, and at the
// floor and ceiling of each room, meets the mesh carrying that wall's or ceiling's id for the side;
// the ids are unique while held and go back to the registry with their item; a click in the 3D
// view reaches the selection manager with the plan surface's container and the modifier flags.
#include "WallSceneFixture.h"
#include "Classes/Building/FloorRefs.h"

#include "Classes/3D/Containers/CeilingContainer.h"
#include "Classes/3D/Containers/SceneInterfaces.h"
#include "Classes/3D/Containers/WallScene.h"
#include "Classes/3D/Scene/MeshPIDRegistry.h"
#include "Classes/3D/Scene/SceneMouseEvent.h"
#include "Classes/Application/MainWindowController.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/UndoFacade.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/UI/UndoManager.h"

#include <cmath>
#include <set>

namespace {
using W = WallContainer;
using P = PickedPlanSurface;

struct Pick {
    ObjectNode* node = nullptr;
    int pickId = -1;
    bool hit = false;
};

class PickIdFixture : public WallSceneFixture {
protected:
    // A ray in plan coordinates at a height above the floor's base, as the 3D view casts it.
    Pick cast(fw::Point from, float height, const pilVector3D<float>& direction)
    {
        graph->UpdateMeshOctree(1);
        const pilVector3D<float> origin(float(from.x), floor->stackHeightStart() + height, float(from.y));
        Pick p;
        float distance = 0;
        p.hit = graph->CastRay(origin, direction, false, distance, p.node, p.pickId);
        return p;
    }

    std::vector<Ceiling*> ceilings() const
    {
        std::vector<Ceiling*> list;
        for (const fw::Value& v : *floor->floorRefs().ceilings)
            if (auto* c = v.as<Ceiling>())
                list.push_back(c);
        return list;
    }

    // The walls of the floor as the model holds them now.
    std::vector<Wall*> floorWalls() const
    {
        std::vector<Wall*> list;
        for (const fw::Value& v : *floor->floorRefs().items)
            if (auto* w = v.as<Wall>())
                list.push_back(w);
        return list;
    }

    // Every id held by the floor's walls and ceilings.
    std::vector<int32_t> heldIds() const
    {
        std::vector<int32_t> ids;
        for (Wall* w : floorWalls())
            ids.insert(ids.end(), {w->meshPIDSet().leftId, w->meshPIDSet().rightId});
        for (Ceiling* c : ceilings())
            ids.insert(ids.end(), {c->meshPIDSet().ceilingId, c->meshPIDSet().floorId});
        return ids;
    }

    // A ray from 40 cm in front of a face of the wall, at mid height, straight at the face.
    Pick castAtFace(Wall* w, bool left)
    {
        const MLine face = left ? w->leftLine() : w->rightLine();
        const MLine other = left ? w->rightLine() : w->leftLine();
        const fw::Point mid{(face.start.x + face.end.x) / 2, (face.start.y + face.end.y) / 2};
        const fw::Point across{(other.start.x + other.end.x) / 2, (other.start.y + other.end.y) / 2};
        const double dx = mid.x - across.x, dy = mid.y - across.y, length = std::hypot(dx, dy);
        const fw::Point out{dx / length, dy / length};
        return cast({mid.x + 40 * out.x, mid.y + 40 * out.y}, 125, {float(-out.x), 0, float(-out.y)});
    }

    // Every face and surface of the flat picks its own item and side.
    void expectEverySurfacePicksItsSide()
    {
        for (Wall* w : floorWalls()) {
            WallContainer* c = containerOf(w);
            ASSERT_NE(c, nullptr);
            for (bool left : {true, false}) {
                SCOPED_TRACE(::testing::Message() << w->unique().toStdString() << (left ? " left" : " right"));
                const Pick p = castAtFace(w, left);
                ASSERT_TRUE(p.hit);
                EXPECT_EQ(p.node, c->GetMesh(left ? W::LeftMesh : W::RightMesh));
                EXPECT_EQ(p.pickId, left ? w->meshPIDSet().leftId : w->meshPIDSet().rightId);
                const PickedPlanSurface s = PlanSurfaceForPick(p.node, p.pickId);
                EXPECT_EQ(s.item, w);
                EXPECT_EQ(s.side, left ? P::WallLeft : P::WallRight);
            }
        }
        for (fw::Point room : {fw::Point(150, 200), fw::Point(450, 200), fw::Point(300, 100)}) {
            Ceiling* c = ceilingAt(room);
            if (!c)
                continue;  // the middle point lies in a room only when the walls between are gone
            SCOPED_TRACE(::testing::Message() << room.x << ", " << room.y);
            const Pick down = cast(room, 125, {0, -1, 0});
            ASSERT_TRUE(down.hit);
            EXPECT_EQ(down.pickId, c->meshPIDSet().floorId);
            EXPECT_EQ(PlanSurfaceForPick(down.node, down.pickId).item, c);
            EXPECT_EQ(PlanSurfaceForPick(down.node, down.pickId).side, P::FloorSurface);
            const Pick up = cast(room, 125, {0, 1, 0});
            ASSERT_TRUE(up.hit);
            EXPECT_EQ(up.pickId, c->meshPIDSet().ceilingId);
            EXPECT_EQ(PlanSurfaceForPick(up.node, up.pickId).item, c);
            EXPECT_EQ(PlanSurfaceForPick(up.node, up.pickId).side, P::CeilingSurface);
        }
    }
};

struct RecordingSelection : IGLViewSelectionManager {
    fw::Object* selectableForObject(ObjectNode*, AccessorDoc&, bool) override { return nullptr; }
    fw::Object* itemForObjectNode(ObjectNode*, AccessorDoc&, bool) override { return nullptr; }
    void selectByObjectNode(ObjectNode* node, ObjectNode* root, int, uint64_t flags, AccessorDoc&) override
    {
        nodes.push_back(node);
        roots.push_back(root);
        this->flags.push_back(flags);
    }
    void clearSelection(AccessorDoc&) override { ++clears; }
    bool standardLightIsSelected() override { return false; }
    std::vector<ObjectNode*> nodes, roots;
    std::vector<uint64_t> flags;
    int clears = 0;
};
}  // namespace

TEST_F(PickIdFixture, EachWallFaceAndEachRoomSurfacePicksItsItemAndSide)
{
    buildFlat();
    ASSERT_EQ(floorWalls().size(), 7u);
    ASSERT_EQ(ceilings().size(), 2u);
    expectEverySurfacePicksItsSide();
    // Only the sides and the room surfaces are told apart: the wall's other meshes carry none.
    for (Wall* w : floorWalls())
        for (int m = W::OriginMesh; m < W::MeshCount; ++m)
            if (MeshNode* mesh = containerOf(w)->GetMesh(W::Mesh(m))) {  // a panel's face without area has none
                EXPECT_EQ(mesh->GetPickId(), 0) << m;
            }
    // A foreign id tells no side of the item.
    Wall* w = floorWalls().front();
    const Pick p = castAtFace(w, true);
    EXPECT_EQ(PlanSurfaceForPick(p.node, 0).item, w);
    EXPECT_EQ(PlanSurfaceForPick(p.node, 0).side, P::NoSide);
    EXPECT_EQ(PlanSurfaceForPick(p.node, ceilings().front()->meshPIDSet().floorId).side, P::NoSide);
    EXPECT_EQ(PlanSurfaceForPick(nullptr, w->meshPIDSet().leftId).item, nullptr);
}

TEST_F(PickIdFixture, IdsAreUniqueWhileHeldAndGoBackWithTheirItem)
{
    MeshPIDRegistry& registry = MeshPIDRegistry::Shared();
    const int before = registry.GetUsed();
    buildFlat();
    const std::vector<int32_t> ids = heldIds();
    ASSERT_EQ(ids.size(), 7u * 2 + 2 * 2);
    const std::set<int32_t> distinct(ids.begin(), ids.end());
    EXPECT_EQ(distinct.size(), ids.size());
    for (int32_t id : ids) {
        EXPECT_GT(id, 0);
        EXPECT_NE(registry.Entry(id), nullptr) << id;
    }
    EXPECT_EQ(registry.GetUsed(), before + int(ids.size()));

    // The inner wall goes (the two rooms become one): once nothing holds the wall its ids are
    // free, and the count is that of the items left.
    Wall* inner = walls().back();
    const int32_t left = inner->meshPIDSet().leftId, right = inner->meshPIDSet().rightId;
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        FloorItemFactory::deleteWall(inner, a);
    }
    made.pop_back();
    settle();
    ASSERT_EQ(floorWalls().size(), 6u);
    ASSERT_EQ(ceilings().size(), 1u);
    EXPECT_EQ(registry.Entry(left), nullptr);
    EXPECT_EQ(registry.Entry(right), nullptr);
    const std::vector<int32_t> left6 = heldIds();
    EXPECT_EQ(std::set<int32_t>(left6.begin(), left6.end()).size(), left6.size());
    EXPECT_EQ(registry.GetUsed(), before + int(left6.size()));
    expectEverySurfacePicksItsSide();

    // The freed ids are handed out again, the lowest first.
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        wall(a, {300, 0}, {300, 400});
    }
    settle();
    const int32_t lowest = std::min(left, right);
    const std::vector<int32_t> again = heldIds();
    EXPECT_NE(std::find(again.begin(), again.end(), lowest), again.end());
    EXPECT_EQ(std::set<int32_t>(again.begin(), again.end()).size(), again.size());
    EXPECT_EQ(registry.GetUsed(), before + int(again.size()));
    expectEverySurfacePicksItsSide();
}

TEST_F(PickIdFixture, UndoAndRedoOfAWallDeletionBringBackPickableSides)
{
    buildFlat();
    doc->undoManager()->removeAllActions();
    MeshPIDRegistry& registry = MeshPIDRegistry::Shared();
    const int others = registry.GetUsed() - int(heldIds().size());
    Wall* inner = walls().back();
    const QString unique = inner->unique();
    const int32_t left = inner->meshPIDSet().leftId, right = inner->meshPIDSet().rightId;
    {
        // As the plan's delete command does it: the undo step keeps the wall's description.
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        const fw::Ref<fw::Array> items = fw::Array::create({fw::Value(inner)});
        doc->undoFacadeObject()->prepareUndoDelete(*items, a);
        FloorItemFactory::deleteItems(*items, a);
    }
    doc->undoManager()->endEventGroup();
    settle();
    ASSERT_EQ(floorWalls().size(), 6u);
    ASSERT_TRUE(doc->undoManager()->canUndo());
    // The undo step keeps a description, not the wall: its ids are back in the registry.
    made.pop_back();
    EXPECT_EQ(registry.Entry(left), nullptr);
    EXPECT_EQ(registry.Entry(right), nullptr);
    EXPECT_EQ(registry.GetUsed(), others + int(heldIds().size()));

    doc->undoManager()->undo();
    settle();
    ASSERT_EQ(floorWalls().size(), 7u);
    ASSERT_EQ(ceilings().size(), 2u);
    Wall* back = nullptr;
    for (Wall* w : floorWalls())
        if (w->unique() == unique)
            back = w;
    ASSERT_NE(back, nullptr);
    const std::vector<int32_t> ids = heldIds();
    EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()).size(), ids.size());
    EXPECT_GT(back->meshPIDSet().leftId, 0);
    EXPECT_GT(back->meshPIDSet().rightId, 0);
    EXPECT_EQ(registry.GetUsed(), others + int(ids.size()));
    expectEverySurfacePicksItsSide();

    doc->undoManager()->redo();
    settle();
    ASSERT_EQ(floorWalls().size(), 6u);
    ASSERT_EQ(ceilings().size(), 1u);
    EXPECT_EQ(registry.GetUsed(), others + int(heldIds().size()));
    expectEverySurfacePicksItsSide();
}

TEST_F(PickIdFixture, AClickOnAWallFaceReachesTheSelectionWithItsContainerAndTheModifierFlags)
{
    buildFlat();
    RecordingSelection selection;
    scene->setGLViewSelectionManager(&selection);
    Wall* w = walls().back();
    const Pick p = castAtFace(w, false);
    ASSERT_TRUE(p.hit);
    for (uint64_t flags : {uint64_t(0), uint64_t(0x20000), uint64_t(0x100000 | 0x80000)}) {
        SceneMouseHit hit;
        hit.node = p.node;
        hit.pickId = p.pickId;
        hit.event.modifierFlags = flags;
        graph->ApplyMouseClick(hit);
        fw::RunLoop::main().runFor(2, [&] { return !selection.flags.empty() && selection.flags.back() == flags; });
        ASSERT_FALSE(selection.roots.empty());
        EXPECT_EQ(selection.roots.back(), containerOf(w));
        EXPECT_EQ(selection.nodes.back(), containerOf(w)->GetMesh(W::RightMesh));
        EXPECT_EQ(selection.flags.back(), flags);
    }
    EXPECT_EQ(selection.roots.size(), 3u);
    graph->ApplyMouseClick(SceneMouseHit{});
    fw::RunLoop::main().runFor(2, [&] { return selection.clears > 0; });
    EXPECT_EQ(selection.clears, 1);
    scene->setGLViewSelectionManager(nullptr);
}

// The document's own floor view registers its 3D-view selection manager with the scene: a click
// on a wall face selects the wall in the plan, a shift-click takes it out again, a click on a
// room's floor selects that room's ceiling item.
TEST_F(PickIdFixture, ClicksOnAWallFaceAndARoomFloorSelectThemInThePlan)
{
    doc->mainWindowController()->showWindow();  // the plan starts with its managers
    buildFlat();
    ASSERT_NE(scene->glViewSelectionManager(), nullptr);
    auto selection = [&] {
        AccessorDoc a(doc.get(), AccessorReason::AdHocRead, false);
        std::vector<fw::Object*> out;
        if (a.newSelection)
            for (const fw::Value& v : *a.newSelection)
                out.push_back(v.toObject());
        return out;
    };
    auto click = [&](const Pick& p, uint64_t flags, const std::vector<fw::Object*>& expected) {
        SceneMouseHit hit;
        hit.node = p.node;
        hit.pickId = p.pickId;
        hit.event.modifierFlags = flags;
        graph->ApplyMouseClick(hit);
        fw::RunLoop::main().runFor(2, [&] { return selection() == expected; });
        EXPECT_EQ(selection(), expected) << flags;
    };
    Wall* inner = walls().back();
    const Pick face = castAtFace(inner, true);
    ASSERT_TRUE(face.hit);
    click(face, 0, {inner});
    click(face, 0x20000, {});  // shift: out of the selection again
    Ceiling* west = ceilingAt({150, 200});
    ASSERT_NE(west, nullptr);
    const Pick down = cast({150, 200}, 125, {0, -1, 0});
    ASSERT_TRUE(down.hit);
    click(down, 0, {west});
    click(face, 0x100000, {west, inner});  // command: joins
}

TEST_F(PickIdFixture, TheSurfacesOfARoomAreLinkedSoThatTheBakersPassTheirNeighbours)
{
    buildFlat();
    Wall* inner = walls().back();
    Ceiling* west = ceilingAt({150, 200});
    Ceiling* east = ceilingAt({450, 200});
    ASSERT_TRUE(west && east);
    const int westRoom = inner->leftSideCeilingUnique() == west->unique() ? inner->leftMeshNodeRoomId() : inner->rightMeshNodeRoomId();
    const int32_t westFace = inner->meshPIDSet().IdFacingRoom(westRoom, inner->leftMeshNodeRoomId(), inner->rightMeshNodeRoomId());
    const int32_t eastFace = westFace == inner->meshPIDSet().leftId ? inner->meshPIDSet().rightId : inner->meshPIDSet().leftId;
    ASSERT_GT(westFace, 0);
    const auto entry = MeshPIDRegistry::AcquireEntry(westFace);
    ASSERT_TRUE(entry);
    // The face is linked with its own room's floor and ceiling, not with the other room's.
    EXPECT_TRUE(entry->HasNeighbour(west->meshPIDSet().floorId));
    EXPECT_TRUE(entry->HasNeighbour(west->meshPIDSet().ceilingId));
    EXPECT_FALSE(entry->HasNeighbour(east->meshPIDSet().floorId));
    EXPECT_FALSE(entry->HasNeighbour(eastFace));
    // And with the faces of the outer walls it meets in the west room.
    int wallNeighbours = 0;
    for (Wall* w : walls())
        for (int32_t id : {w->meshPIDSet().leftId, w->meshPIDSet().rightId})
            wallNeighbours += w != inner && entry->HasNeighbour(id);
    EXPECT_EQ(wallNeighbours, 2);

    // The face's mesh hands the bakers those neighbours, the same array while nothing changes.
    ObjectNode* mesh = nullptr;
    for (int m : {W::LeftMesh, W::RightMesh})
        if (auto* n = dynamic_cast<MeshNode*>(containerOf(inner)->Meshes()[m]); n && n->GetPickId() == westFace)
            mesh = n;
    ASSERT_TRUE(mesh);
    const auto ids = mesh->GetMeshPIDEntry();
    ASSERT_TRUE(ids);
    EXPECT_EQ(ids->GetCount(), entry->GetNeighbourCount());
    EXPECT_NE(std::find(ids->begin(), ids->end(), west->meshPIDSet().floorId), ids->end());
    EXPECT_EQ(mesh->GetMeshPIDEntry(), ids);
    // A change hands out a new array; the one a baker may still hold stays readable.
    const int before = ids->GetCount();
    const int32_t extra = MeshPIDRegistry::ReserveMeshPID();
    MeshPIDRegistry::Link(westFace, extra);
    const auto changed = mesh->GetMeshPIDEntry();
    ASSERT_TRUE(changed);
    EXPECT_NE(changed, ids);
    EXPECT_EQ(changed->GetCount(), before + 1);
    EXPECT_EQ(ids->GetCount(), before);
    MeshPIDRegistry::UnreserveMeshPID(extra);
    // A mesh without pick id has none.
    EXPECT_EQ(containerOf(inner)->Meshes()[W::TopMesh]->GetMeshPIDEntry(), nullptr);
}
