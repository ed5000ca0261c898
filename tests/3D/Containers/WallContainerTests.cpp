// Walls and junctions in the document's scene: a flat built through accessors stands there with
// its meshes, room ids and caps; moving a node rewrites the meshes of its walls; a sloped ceiling
// raises the tops under it; openings cut through stencils; the flat drawn from above and inside.
#include "WallSceneFixture.h"

#include "Classes/3D/Containers/ContainerVisibleObjectHandle.h"
#include "Classes/3D/Containers/WallContainerUpdateData.h"
#include "Classes/3D/Scene/InspectorObjectNodeSet.h"
#include "Classes/3D/Resources/MeshCreator.h"
#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/ObjectRootNode.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/Base/ObjectExt.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/TriangleFacade.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/SFMarker.h"
#include "Platform/Core/Log.h"
#include "Platform/GL/GL.h"

#include <cmath>
#include <functional>
#include <set>

namespace {
using W = WallContainer;

AABB meshBox(ObjectNode* mesh)
{
    AABB box = AABB::Empty();
    const std::vector<float> p = meshPositions(mesh);
    for (size_t i = 0; i + 2 < p.size(); i += 3)
        box.Extend({p[i], p[i + 1], p[i + 2]});
    return box;
}

uint32_t vertexCount(ObjectNode* mesh)
{
    auto* m = dynamic_cast<MeshNode*>(mesh);
    return m ? m->GetVertexCount() : 0;
}

pilVector3D<float> centreOf(const AABB& b)
{
    return {(b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2, (b.minZ + b.maxZ) / 2};
}

bool contains(const RoomIdSet& set, int id)
{
    for (int i = 0; i < set.GetCount(); ++i)
        if (set.GetAt(i) == id)
            return true;
    return false;
}

// An opening as a door's stencil is: it only counts into the stencil buffer and is never
// drawn in colour itself.
class OpeningVolume : public ObjectRootNode {
public:
    static MemoryPool<OpeningVolume>& Pool()
    {
        static auto* pool = new MemoryPool<OpeningVolume>;
        return *pool;
    }
    static OpeningVolume* Create() { return new (Pool().Alloc()) OpeningVolume; }
    void Delete() override { DeleteInto(this, Pool()); }
    void Render(RenderContext& context) override
    {
        GLboolean colour[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
        glGetBooleanv(GL_COLOR_WRITEMASK, colour);
        if (!colour[0])
            ObjectRootNode::Render(context);
    }
};

// A mesh's positions, none when its triangles cover no area.
std::vector<float> drawnPositions(ObjectNode* mesh)
{
    const std::vector<float> p = meshPositions(mesh);
    for (size_t t = 0; t + 9 <= p.size(); t += 9)
        if (triangleNormal(p, t / 9).Length() > 0)
            return p;
    return {};
}

bool floorPanelSide(int m)
{
    return m == W::FloorPanelLeftMesh || m == W::FloorPanelRightMesh || m == W::FloorPanelOriginMesh ||
           m == W::FloorPanelDestinationMesh;
}

int roomIdOf(Wall* w, bool left) { return left ? w->leftMeshNodeRoomId() : w->rightMeshNodeRoomId(); }
}  // namespace

TEST_F(WallSceneFixture, AFlatOfWallsStandsInTheSceneWithItsMeshesAndJunctionCaps)
{
    buildFlat();
    const bool floorPanel = floor->hasFloorPanel(), ceilingPanel = floor->hasCeilingPanel();
    ASSERT_EQ(walls().size(), 7u);
    for (Wall* w : walls()) {
        WallContainer* c = containerOf(w);
        ASSERT_NE(c, nullptr) << w->unique().toStdString();
        EXPECT_TRUE(graph->ContainsNode(c));
        EXPECT_EQ(c->GetType(), 9);
        EXPECT_TRUE(c->IsObjectRoot());
        EXPECT_EQ(c->GetSelectable(), w);
        // The ground's floor panel is as high as nothing where the rooms' floors lie on the
        // ground: its four sides cover no area and draw nothing (made only if they once had some),
        // its top and bottom are drawn.
        AccessorFloor a(floor, AccessorReason::AdHocChange, false);
        const WallContainerUpdateData d(w, floor, &a);
        const bool flatFloorPanel = d.bottoms == d.floorPanelBottoms;
        unsigned made = 0;
        for (int m = 0; m < W::MeshCount; ++m) {
            const bool panel = m >= W::FloorPanelLeftMesh;
            const bool flat = flatFloorPanel && floorPanelSide(m);
            const bool written = !panel || (m < W::CeilingPanelLeftMesh ? floorPanel : ceilingPanel);
            ObjectNode* mesh = c->Meshes()[m];
            if (flat)
                EXPECT_TRUE(drawnPositions(mesh).empty()) << W::kMeshNames[m];
            else
                EXPECT_EQ(vertexCount(mesh), written ? 6u : 0u) << W::kMeshNames[m];
            // Panels never cast shadows; the wall's own faces do.
            if (MeshNode* node = c->GetMesh(W::Mesh(m))) {
                EXPECT_EQ((node->GetMeshFlags() & MeshNode::CanCastShadows) != 0, !panel);
            }
            made += vertexCount(mesh) == 6 ? 1 : 0;
        }
        const unsigned panels = (floorPanel ? flatFloorPanel ? 2 : 6 : 0) + (ceilingPanel ? 6 : 0);
        EXPECT_GE(made, 6 + panels);
        EXPECT_EQ(ObjectNode::GetPolygonCount(c, true), 2 * made);
        // The left face lies on the wall's left line, at the wall's full height.
        const AABB left = meshBox(c->Meshes()[W::LeftMesh]);
        const MLine l = w->leftLine();
        EXPECT_NEAR(left.minX, std::min(l.start.x, l.end.x), 0.01);
        EXPECT_NEAR(left.maxZ, std::max(l.start.y, l.end.y), 0.01);
        EXPECT_NEAR(left.minY, floor->stackHeightStart(), 0.01);
        EXPECT_GT(left.maxY, floor->stackHeightStart() + 200);
    }
    // Every junction with an outline is capped: both windings of its top and bottom.
    int capped = 0;
    for (Node* n : nodes()) {
        NodeContainer* c = containerOf(n);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(graph->ContainsNode(c));
        // A cap's meshes are made as it is first written: a junction without an outline has
        // none, a storey without a ceiling panel no panel cap.
        if (!n->hasIntersectionPath()) {
            for (int m = 0; m < NodeContainer::MeshCount; ++m)
                EXPECT_EQ(c->GetMesh(NodeContainer::Mesh(m)), nullptr) << m;
            continue;
        }
        for (NodeContainer::Mesh m : {NodeContainer::PanelReversed, NodeContainer::Panel})
            EXPECT_EQ(c->GetMesh(m) != nullptr, ceilingPanel) << m;
        ++capped;
        const uint32_t corners = 3 * uint32_t(TriangleFacade::trianglesForTriangulationSource(n)->triangleCount());
        EXPECT_GT(corners, 0u);
        for (NodeContainer::Mesh m : {NodeContainer::TopReversed, NodeContainer::Top, NodeContainer::BottomReversed,
                                      NodeContainer::Bottom})
            EXPECT_EQ(vertexCount(c->GetMesh(m)), corners);
        const std::vector<float> top = meshPositions(c->GetMesh(NodeContainer::Top));
        const std::vector<float> flipped = meshPositions(c->GetMesh(NodeContainer::TopReversed));
        EXPECT_LT(triangleNormal(top, 0).y * triangleNormal(flipped, 0).y, 0.0f);
    }
    EXPECT_EQ(capped, 2);  // the two T junctions; the corners are mitred by their walls
}

TEST_F(WallSceneFixture, EveryFaceOfAWallBoxLooksOutOfTheBox)
{
    buildFlat();
    for (Wall* w : walls()) {
        WallContainer* c = containerOf(w);
        ASSERT_NE(c, nullptr);
        AABB all = AABB::Empty();
        for (int m = W::LeftMesh; m <= W::BottomMesh; ++m)
            all.Merge(meshBox(c->Meshes()[m]));
        const pilVector3D<float> middle = centreOf(all);
        for (int m = W::LeftMesh; m <= W::BottomMesh; ++m) {
            const std::vector<float> p = meshPositions(c->Meshes()[m]);
            ASSERT_EQ(p.size(), 18u);
            const pilVector3D<float> out = centreOf(meshBox(c->Meshes()[m])) - middle;
            for (size_t t = 0; t < 2; ++t)
                EXPECT_GT(triangleNormal(p, t).Dot(out), 0.0f) << W::kMeshNames[m] << " of " << w->unique().toStdString();
        }
    }
}

TEST_F(WallSceneFixture, WallsCarryTheRoomIdsOfTheirSidesAndOnlyOuterSidesTakeTheSun)
{
    buildFlat();
    Wall* inner = walls().back();  // the wall at x = 300
    const int left = roomIdOf(inner, true), right = roomIdOf(inner, false);
    ASSERT_GT(left, 0);
    ASSERT_GT(right, 0);
    ASSERT_NE(left, right);
    const RoomIdSet innerIds = containerOf(inner)->GetRoomIds();
    EXPECT_TRUE(contains(innerIds, left));
    EXPECT_TRUE(contains(innerIds, right));
    EXPECT_TRUE(contains(innerIds, 0));  // top and bottom keep the 0 they were made with
    SilhouetteList sun;
    containerOf(inner)->BuildSilhouettes_Directional(sun, 0);
    EXPECT_TRUE(sun.empty());

    Wall* outer = walls().front();
    const bool roomOnLeft = roomIdOf(outer, true) > 0;
    EXPECT_NE(roomOnLeft, roomIdOf(outer, false) > 0);
    outer = walls().front();
    containerOf(outer)->BuildSilhouettes_Directional(sun, 0);
    ASSERT_EQ(sun.size(), 1u);
    EXPECT_EQ(sun[0]->sortKey, SilhouetteLeaf_MeshNode::kKind);
    EXPECT_EQ(static_cast<SilhouetteLeaf_MeshNode*>(sun[0])->mesh,
              containerOf(outer)->Meshes()[roomOnLeft ? W::RightMesh : W::LeftMesh]);
    SilhouetteList lights;
    containerOf(outer)->BuildSilhouettes_Omni(lights, 0);
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_EQ(lights[0]->sortKey, SilhouetteLeaf_ObjectNode::kKind);
    for (Silhouette* s : sun)
        delete s;
    for (Silhouette* s : lights)
        delete s;
}

TEST_F(WallSceneFixture, MovingANodeRewritesTheMeshesOfItsWallsAndLeavesTheOthers)
{
    buildFlat();
    std::map<ObjectNode*, std::vector<float>> before;
    for (Wall* w : walls())
        for (int m = 0; m < W::MeshCount; ++m)
            before[containerOf(w)->Meshes()[m]] = meshPositions(containerOf(w)->Meshes()[m]);
    Node* moved = nodeAt.at({600, 400});
    {
        // As a drag step: a minor update, not the full one of a finished edit.
        AccessorFloor a(floor, AccessorReason::MouseDragged, true);
        moved->setOrigin(fw::Point(650, 450));
        moved->triggerWNCChange();
    }
    settle();
    std::set<Wall*> atNode;
    for (const auto& w : WallList(moved->walls()))
        atNode.insert(w.get());
    ASSERT_EQ(atNode.size(), 2u);
    AccessorFloor a(floor, AccessorReason::AdHocChange, false);
    for (Wall* w : walls()) {
        // What the wall's container must show now, made afresh from the model.
        WallContainer* fresh = WallContainer::Create(w, floor, &a);
        ASSERT_NE(fresh, nullptr);
        bool changed = false;
        for (int m = 0; m < W::MeshCount; ++m) {
            ObjectNode* shown = containerOf(w)->Meshes()[m];
            // A face that covers no area is drawn by no mesh as by a flat one.
            EXPECT_EQ(drawnPositions(shown), drawnPositions(fresh->Meshes()[m]))
                << W::kMeshNames[m] << " of the wall from " << w->originNodeOrigin().x << "," << w->originNodeOrigin().y;
            changed = changed || meshPositions(shown) != before[shown];
        }
        fresh->Delete();
        // The walls at the node moved; the walls on the far side of the flat, away from the
        // node and its neighbours, kept every mesh.
        if (atNode.count(w)) {
            EXPECT_TRUE(changed);
        }
        const bool farAway = (w->originNodeOrigin().x < 1 || w->destinationNodeOrigin().x < 1) &&
                             w->originNodeOrigin() != fw::Point(300, 400) && w->destinationNodeOrigin() != fw::Point(300, 400);
        if (farAway) {
            EXPECT_FALSE(changed) << w->originNodeOrigin().x << "," << w->originNodeOrigin().y;
        }
    }
    // The junction caps of the node's neighbours follow too.
    for (const fw::Point p : {fw::Point(300, 400)}) {
        Node* n = nodeAt.at({p.x, p.y});
        AccessorDoc& doc_ = a;
        NodeContainerUpdateData expected(n, floor, &doc_);
        ASSERT_TRUE(expected.hasIntersectionPath);
        const std::vector<float> top = meshPositions(containerOf(n)->GetMesh(NodeContainer::Top));
        ASSERT_EQ(top.size(), size_t(3 * expected.VertexCount()));
        for (int i = 0; i < expected.VertexCount(); ++i) {
            EXPECT_FLOAT_EQ(top[size_t(3 * i)], expected.points[size_t(2 * i)]);
            EXPECT_FLOAT_EQ(top[size_t(3 * i + 2)], expected.points[size_t(2 * i + 1)]);
        }
    }
}

TEST_F(WallSceneFixture, ASlopedCeilingRaisesTheWallTopsUnderIt)
{
    buildFlat();
    Wall* inner = walls().back();
    const bool leftIsWest = inner->leftLine().start.x < inner->rightLine().start.x;
    Ceiling* west = ceilingAt({150, 200});
    ASSERT_NE(west, nullptr);
    const float flat = slopeWestCeiling(west);
    ASSERT_NEAR(west->ceilingHeightAt(fw::Point(300, 200)), flat + 100, 0.01);
    const float base = floor->stackHeightStart();
    // The inner wall's west corners follow the slope; its east corners keep the flat room's height.
    const std::vector<float> top = meshPositions(containerOf(inner)->Meshes()[W::TopMesh]);
    ASSERT_EQ(top.size(), 18u);
    const MLine westEdge = leftIsWest ? inner->leftLine() : inner->rightLine();
    auto slope = [&](float x) { return base + flat + x / 3; };
    for (size_t i = 0; i < 6; ++i) {
        const float x = top[3 * i], h = top[3 * i + 1];
        if (std::fabs(x - float(westEdge.start.x)) < 0.01f)
            EXPECT_NEAR(h, slope(x), 0.05) << i;
        else
            EXPECT_NEAR(h, base + flat, 0.05) << i;
    }
    // The outer wall at x = 0 faces the sloped room only: its outer side takes the same plane.
    const std::vector<float> westTop = meshPositions(containerOf(walls()[5])->Meshes()[W::TopMesh]);
    ASSERT_EQ(westTop.size(), 18u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(westTop[3 * i + 1], slope(westTop[3 * i]), 0.05) << i;
    // The T junction's cap follows the rooms of its corners.
    const std::vector<float> cap = meshPositions(containerOf(nodeAt.at({300, 0}))->GetMesh(NodeContainer::Top));
    ASSERT_FALSE(cap.empty());
    float highest = 0;
    for (size_t i = 1; i < cap.size(); i += 3)
        highest = std::max(highest, cap[i]);
    EXPECT_GT(highest, base + flat + 90);
}

TEST_F(WallSceneFixture, AnOpeningCutsThroughTheWallAsAStencilAndTheFlatIsDrawnFromAboveAndInside)
{
    materials.define("1001", 0.85f, 0.2f, 0.15f);  // left faces
    materials.define("1002", 0.2f, 0.35f, 0.85f);  // right faces
    materials.define("1003", 0.75f, 0.75f, 0.7f);  // the building's exterior
    materials.define("1004", 0.2f, 0.8f, 0.25f);   // the east room's far wall, inside
    ObjectExt::bcPutString(doc->building(), "1003", "properties.mconfig_id_brickTexture");
    doc->setValueForKeyPath(fw::Value(0), "properties.extWallForcedOpacity");  // opaque outer walls
    buildFlat();
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        for (Wall* w : walls()) {
            ObjectExt::bcPutString(w, "1001", "properties.mconfig_id_leftTexture");
            ObjectExt::bcPutString(w, "1002", "properties.mconfig_id_rightTexture");
            a.GetSFMarker()->AddToList(SFMarker::cmdsUpdateLeftMaterial, w);
            a.GetSFMarker()->AddToList(SFMarker::cmdsUpdateRightMaterial, w);
        }
        ObjectExt::bcPutString(walls()[2], "1004", "properties.mconfig_id_leftTexture");
    }
    settle();
    Wall* inner = walls().back();
    for (Wall* w : walls()) {
        if (w == walls()[2])
            continue;
        EXPECT_TRUE(containerOf(w)->GetMaterialNode(W::LeftFace)->GetMaterial() == materials.MaterialOf(materials.config("1001")));
        EXPECT_TRUE(containerOf(w)->GetMaterialNode(W::RightFace)->GetMaterial() == materials.MaterialOf(materials.config("1002")));
    }
    // A door's opening in the inner wall, 100 wide and 210 high from y = 150, as the face the
    // west room sees just in front of the wall.
    MeshCreator builder;
    const MLine west = inner->leftLine();
    const float x = float(std::min(west.start.x, inner->rightLine().start.x)) - 1;
    const uint32_t a = builder.AddVertex3f(x, 0, 150), b = builder.AddVertex3f(x, 0, 250);
    const uint32_t d = builder.AddVertex3f(x, 210, 250), e = builder.AddVertex3f(x, 210, 150);
    builder.AddQuad(a, b, d, e);
    MeshNode* volume = MeshNode::Create(1, builder, 0, 0);
    OpeningVolume* door = OpeningVolume::Create();
    door->AddSubNode(volume, false);
    graph->InsertStencilSubNode(containerOf(inner), door);
    settle();
    EXPECT_FALSE(containerOf(inner)->GetStencilSubNodes().IsEmpty());

    // The faces' own colours: the rooms' bulbs would shade them.
    graph->SetProperty(QStringLiteral("lightingMode"), 0);
    const QImage above = render({300, 1400, 200}, {300, 0, 200});
    save(above, "walls_from_above.png");
    save(render({100, 500, 100}, {0, 250, 0}), "walls_corner.png");
    const QImage inside = render({80, 150, 60}, {300, 110, 200});
    save(inside, "walls_from_inside.png");
    // Through the opening the far room's wall shows; beside it the inner wall's own face.
    const QImage straight = render({40, 120, 200}, {600, 120, 200});
    save(straight, "walls_through_door.png");
    const QRgb opening = straight.pixel(kWidth / 2, kHeight / 2);
    const QRgb beside = straight.pixel(kWidth / 8, kHeight / 2);
    const QRgb above_ = straight.pixel(kWidth / 2, kHeight / 16);
    EXPECT_EQ(beside, above_);  // the inner wall's west face around the opening
    EXPECT_NE(opening, beside) << std::hex << opening << " " << beside;
    // Through it the east room's far wall, green inside; around it the inner wall's red.
    EXPECT_GT(qGreen(opening), qRed(opening) + 40) << std::hex << opening;
    EXPECT_GT(qRed(beside), qGreen(beside) + 40) << std::hex << beside;
}

TEST_F(WallSceneFixture, InTransparentModeOuterFacesFadeAndTheExteriorMaterialGoesOnTheOuterSide)
{
    materials.define("1001", 0.85f, 0.2f, 0.15f);
    materials.define("1003", 0.75f, 0.75f, 0.7f);
    ObjectExt::bcPutString(doc->building(), "1003", "properties.mconfig_id_brickTexture");
    doc->setValueForKeyPath(fw::Value(0), "properties.extWallForcedOpacity");
    buildFlat();
    Wall* outer = walls().front();
    const bool roomOnLeft = roomIdOf(outer, true) > 0;
    const W::Face inside = roomOnLeft ? W::LeftFace : W::RightFace, outside = roomOnLeft ? W::RightFace : W::LeftFace;
    for (int f = 0; f < W::FaceCount; ++f)
        EXPECT_EQ(containerOf(outer)->GetMaterialNode(W::Face(f))->GetForcedOpacity().value_or(-1), 1.0f) << f;
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        ObjectExt::bcPutString(outer, "1001", roomOnLeft ? "properties.mconfig_id_leftTexture" : "properties.mconfig_id_rightTexture");
        a.GetSFMarker()->AddToList(roomOnLeft ? SFMarker::cmdsUpdateLeftMaterial : SFMarker::cmdsUpdateRightMaterial, outer);
    }
    settle();
    ASSERT_TRUE(containerOf(outer)->GetMaterialNode(inside)->GetMaterial() == materials.MaterialOf(materials.config("1001")));
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        doc->setValueForKeyPath(fw::Value(1), "properties.extWallForcedOpacity");
        a.GetSFMarker()->SetExteriorWallMaterialDidChange(false);
    }
    settle();
    WallContainer* c = containerOf(outer);
    EXPECT_FLOAT_EQ(c->GetMaterialNode(inside)->GetForcedOpacity().value_or(-1), 1.0f);
    EXPECT_FLOAT_EQ(c->GetMaterialNode(outside)->GetForcedOpacity().value_or(-1), 0.15f);
    EXPECT_FLOAT_EQ(c->GetMaterialNode(W::TopFace)->GetForcedOpacity().value_or(-1), 0.15f);
    // The room side keeps its own material; the outer side, top and bottom take the exterior's.
    const SmartPointer<Material> brick = materials.MaterialOf(materials.config("1003"));
    EXPECT_TRUE(c->GetMaterialNode(inside)->GetMaterial() == materials.MaterialOf(materials.config("1001")));
    EXPECT_TRUE(c->GetMaterialNode(outside)->GetMaterial() == brick);
    EXPECT_TRUE(c->GetMaterialNode(W::TopFace)->GetMaterial() == brick);
    // The inner wall faces rooms on both sides: its sides stay opaque.
    EXPECT_FLOAT_EQ(containerOf(walls().back())->GetMaterialNode(W::LeftFace)->GetForcedOpacity().value_or(-1), 1.0f);
    EXPECT_FLOAT_EQ(containerOf(walls().back())->GetMaterialNode(W::RightFace)->GetForcedOpacity().value_or(-1), 1.0f);
}

TEST_F(WallSceneFixture, AVirtualWallShowsOnlyTheStepsBetweenItsRoomsAndJoinsThem)
{
    buildHallWithVirtualDivider();
    Wall* divider = walls().back();
    ASSERT_TRUE(divider->isVirtualWall());
    auto* c = dynamic_cast<VirtualWallContainer*>(static_cast<ObjectNode*>(divider->lineContainer()));
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(graph->ContainsNode(c));
    EXPECT_EQ(c->GetType(), 10);
    using V = VirtualWallContainer;
    // The strips carry the model's room ids of their sides; the upper ones also tell the connector.
    EXPECT_EQ(c->GetMesh(V::UpperLeft)->GetRoomId(), roomIdOf(divider, true));
    EXPECT_EQ(c->GetMesh(V::LowerRight)->GetRoomId(), roomIdOf(divider, false));
    graph->BeginGroupMessages();
    graph->SetProperty(c, QStringLiteral("_upperLeftMeshNode.roomId"), 7);
    graph->SetProperty(c, QStringLiteral("_upperRightMeshNode.roomId"), 8);
    graph->SetProperty(c, QStringLiteral("_lowerLeftMeshNode.roomId"), 9);
    graph->EndGroupMessages();
    settle();
    EXPECT_EQ(c->GetRoomConnector()->GetProperty(QStringLiteral("roomIdInPositiveZDirection"), -9), 7);
    EXPECT_EQ(c->GetRoomConnector()->GetProperty(QStringLiteral("roomIdInNegativeZDirection"), -9), 8);
    EXPECT_EQ(c->GetMesh(V::LowerLeft)->GetRoomId(), 9);
    const RoomIdSet ids = c->GetRoomIds();
    for (int id : {7, 8, 9})
        EXPECT_TRUE(contains(ids, id)) << id;
    SilhouetteList lights;
    c->BuildSilhouettes_Omni(lights, 0);
    c->BuildSilhouettes_Directional(lights, 0);
    EXPECT_TRUE(lights.empty());  // virtual walls cast no shadows

    // The step between a left ceiling at 260 and a right one at 240: seen only from the left.
    VirtualWallContainerUpdateData d;
    d.origin = fw::Point(300, 0);
    d.destination = fw::Point(300, 400);
    d.strips[V::UpperLeft] = {true, 260, 260, 240, 240};
    d.strips[V::UpperRight] = {false, 260, 260, 240, 240};
    d.strips[V::LowerLeft] = {true, 10, 10, 0, 0};
    d.strips[V::LowerRight] = {true, 10, 10, 0, 0};
    auto* first = new VirtualWallContainerUpdateData(d);
    first->strips[V::UpperRight].visible = true;
    graph->BeginGroupMessages();
    queueLineContainerUpdate(graph, c, QStringLiteral("UpdateVertices"), first);
    queueLineContainerUpdate(graph, c, QStringLiteral("UpdateVertices"), new VirtualWallContainerUpdateData(d));
    graph->EndGroupMessages();
    settle();
    ASSERT_EQ(vertexCount(c->GetMesh(V::UpperLeft)), 6u);
    EXPECT_EQ(vertexCount(c->GetMesh(V::UpperRight)), 0u);  // emptied once it is not seen
    const AABB step = meshBox(c->GetMesh(V::UpperLeft));
    EXPECT_FLOAT_EQ(step.minY, 240);
    EXPECT_FLOAT_EQ(step.maxY, 260);
    // The left strip faces the left side, the right strips the other way.
    const pilVector3D<float> leftNormal = triangleNormal(meshPositions(c->GetMesh(V::UpperLeft)), 0);
    const pilVector3D<float> rightNormal = triangleNormal(meshPositions(c->GetMesh(V::LowerRight)), 0);
    EXPECT_LT(leftNormal.x * rightNormal.x, 0.0f);
}

TEST(WallMeshUpdate, AFreeWallTakesItsExplicitHeightsAndThePanelThickness)
{
    struct Case {
        float origin, destination, originOffset, destinationOffset, thickness;
    };
    for (const Case& c : {Case{100, 50, 0, 0, 20}, Case{250, 250, 10, 30, 0}}) {
        WallContainerUpdateData d(nullptr, nullptr, c.origin, c.destination, c.originOffset, c.destinationOffset);
        // Without a floor the panel thickness is 0; the thickness of a case is added by hand.
        const WallContainerUpdateData::Heights tops{c.origin, c.destination, c.origin, c.destination};
        const WallContainerUpdateData::Heights bottoms{c.originOffset, c.destinationOffset, c.originOffset,
                                                       c.destinationOffset};
        EXPECT_EQ(d.tops, tops);
        EXPECT_EQ(d.bottoms, bottoms);
        EXPECT_EQ(d.floorPanelBottoms, (WallContainerUpdateData::Heights{0.1f, 0.1f, 0.1f, 0.1f}));
        for (size_t i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(d.ceilingPanelTops[i], tops[i] - 0.2f);
    }
}

TEST(WallMeshUpdate, SideAndCapPatternsPutTheCornersWhereTheTableSays)
{
    float v[18];
    WallSideFace(v, fw::Point(0, 0), fw::Point(100, 0), 1, 2, 250, 240, 300);
    // (Q, bQ), (P, tP), (P, bP), (Q, bQ), (Q, tQ), (P, tP) as (x, base + h, y).
    const float side[18] = {100, 302, 0, 0, 550, 0, 0, 301, 0, 100, 302, 0, 100, 540, 0, 0, 550, 0};
    for (int i = 0; i < 18; ++i)
        EXPECT_FLOAT_EQ(v[i], side[i]) << i;
    WallCapFace(v, MLine(0, 0, 100, 0), MLine(0, 20, 100, 20), {10, 11, 12, 13}, 0);
    // (Lo, Ld, Rd), (Lo, Rd, Ro).
    const float cap[18] = {0, 10, 0, 100, 11, 0, 100, 13, 20, 0, 10, 0, 100, 13, 20, 0, 12, 20};
    for (int i = 0; i < 18; ++i)
        EXPECT_FLOAT_EQ(v[i], cap[i]) << i;
}

TEST(WallMeshUpdate, OnlyAChangeOfTheFloorsStructureEmptiesAPanelThatWentAway)
{
    WallContainer* c = WallContainer::Create(nullptr, nullptr, nullptr);
    ASSERT_NE(c, nullptr);
    auto data = [](bool ceilingPanel) {
        auto* d = new WallContainerUpdateData;
        d->leftEdge = MLine(0, 0, 300, 0);
        d->rightEdge = MLine(0, 20, 300, 20);
        d->originEdge = MLine(0, 0, 0, 20);
        d->destinationEdge = MLine(300, 0, 300, 20);
        d->insetLeftEdge = MLine(0, 0.5, 300, 0.5);
        d->insetRightEdge = MLine(0, 19.5, 300, 19.5);
        d->tops = {250, 250, 250, 250};
        d->ceilingPanelTops = {280, 280, 280, 280};
        d->floorPanelBottoms = {-20, -20, -20, -20};
        d->hasFloorPanel = true;
        d->hasCeilingPanel = ceilingPanel;
        return d;
    };
    // No panel mesh before a panel has something to draw.
    for (int m = W::FloorPanelLeftMesh; m < W::MeshCount; ++m)
        EXPECT_EQ(c->Meshes()[m], nullptr) << W::kMeshNames[m];
    EXPECT_TRUE(c->InvokeFunction(QStringLiteral("ChangeFloorOrder"), data(true)));
    EXPECT_TRUE(c->HasCeilingPanel());
    for (int m = W::CeilingPanelLeftMesh; m < W::MeshCount; ++m)
        EXPECT_EQ(vertexCount(c->Meshes()[m]), 6u) << W::kMeshNames[m];
    // Vertices alone leave the panel as it was ...
    EXPECT_TRUE(c->InvokeFunction(QStringLiteral("UpdateVertices"), data(false)));
    EXPECT_EQ(vertexCount(c->Meshes()[W::CeilingPanelTopMesh]), 6u);
    EXPECT_TRUE(c->HasCeilingPanel());
    // ... the floor's structure without a ceiling panel empties it.
    EXPECT_TRUE(c->InvokeFunction(QStringLiteral("ChangeFloorOrder"), data(false)));
    EXPECT_FALSE(c->HasCeilingPanel());
    for (int m = W::CeilingPanelLeftMesh; m < W::MeshCount; ++m)
        EXPECT_EQ(vertexCount(c->Meshes()[m]), 0u) << W::kMeshNames[m];
    for (int m = W::FloorPanelLeftMesh; m < W::CeilingPanelLeftMesh; ++m)
        EXPECT_EQ(vertexCount(c->Meshes()[m]), 6u) << W::kMeshNames[m];
    // A panel's side as high as nothing covers no area: it is written as it is once made, and
    // left unmade before.
    WallContainer* flat = WallContainer::Create(nullptr, nullptr, nullptr);
    ASSERT_NE(flat, nullptr);
    auto* flatPanel = data(false);
    flatPanel->floorPanelBottoms = flatPanel->bottoms;
    EXPECT_TRUE(flat->InvokeFunction(QStringLiteral("ChangeFloorOrder"), flatPanel));
    for (int m : {W::FloorPanelLeftMesh, W::FloorPanelRightMesh, W::FloorPanelOriginMesh, W::FloorPanelDestinationMesh})
        EXPECT_EQ(flat->Meshes()[m], nullptr) << W::kMeshNames[m];
    for (int m : {W::FloorPanelTopMesh, W::FloorPanelBottomMesh})
        EXPECT_EQ(vertexCount(flat->Meshes()[m]), 6u) << W::kMeshNames[m];
    EXPECT_TRUE(flat->InvokeFunction(QStringLiteral("UpdateVertices"), data(false)));
    for (int m = W::FloorPanelLeftMesh; m < W::CeilingPanelLeftMesh; ++m)
        EXPECT_EQ(vertexCount(flat->Meshes()[m]), 6u) << W::kMeshNames[m];
    // Under their material in the order of the mesh table, whichever was made first.
    const std::vector<ObjectNode*> order(flat->Meshes() + W::FloorPanelLeftMesh, flat->Meshes() + W::CeilingPanelLeftMesh);
    std::vector<ObjectNode*> children;
    for (ObjectNode* n = flat->GetMaterialNode(W::PanelFace)->GetSubNodes().GetFirst(); n; n = n->GetNext())
        children.push_back(n);
    EXPECT_EQ(children, order);
    flat->Delete();
    // Exterior materials never relight and leave their argument; unknown names are the base's.
    auto update = fw::make<ExteriorMaterialUpdate>();
    EXPECT_FALSE(c->InvokeFunction(QStringLiteral("UpdateExteriorMaterials"), static_cast<fw::Object*>(update.get())));
    EXPECT_EQ(update->retainCount(), 1);
    {
        fw::LogCapture log;
        EXPECT_FALSE(c->InvokeFunction(QStringLiteral("updateVertices"), nullptr));
    }
    // The panel's forced opacity is reached by name though the constructor never sets it.
    EXPECT_FALSE(c->SetProperty(QStringLiteral("_floorCeilingPanelMaterialNode.forcedOpacity"), 0.4f));
    EXPECT_FLOAT_EQ(c->GetMaterialNode(W::PanelFace)->GetForcedOpacity().value_or(-1), 0.4f);
    EXPECT_TRUE(c->SetProperty(QStringLiteral("_topMeshNode.roomId"), 7));
    EXPECT_EQ(c->Meshes()[W::TopMesh]->GetRoomId(), 7);
    c->Delete();
}

TEST_F(WallSceneFixture, AVisibleObjectHandleShowsChosenFacesAndOutlivesItsContainerSafely)
{
    buildFlat();
    Wall* inner = walls().back();
    WallContainer* c = containerOf(inner);
    struct Case {
        int mask;
        std::vector<W::Face> faces;
    };
    for (const Case& k : {Case{1, {W::LeftFace}}, Case{2 | 16, {W::RightFace, W::TopFace}}, Case{63, {W::LeftFace, W::RightFace,
                           W::OriginFace, W::DestinationFace, W::TopFace, W::BottomFace}}}) {
        WallContainerVisibleObjectHandle handle(c, k.mask);
        EXPECT_TRUE(handle.IsVisibleObjectHandle());
        EXPECT_EQ(handle.GetOwnerNode(), c);
        AABB expected = AABB::Empty();
        for (W::Face f : k.faces)
            expected.Merge(c->GetMaterialNode(f)->GetAABB_Recursive());
        const AABB box = handle.GetAABB_Recursive();
        EXPECT_FLOAT_EQ(box.minX, expected.minX) << k.mask;
        EXPECT_FLOAT_EQ(box.maxX, expected.maxX) << k.mask;
        EXPECT_FLOAT_EQ(box.maxY, expected.maxY) << k.mask;
    }
    // The preview's set owns the handle; the building scene deletes the container first.
    auto* set = new InspectorObjectNodeSet;
    auto* handle = new WallContainerVisibleObjectHandle(c, 63);
    set->AddObject(handle);
    EXPECT_EQ(set->GetOwnedHandleCount(), 1);
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        FloorItemFactory::deleteWall(inner, a);
    }
    settle();
    EXPECT_FALSE(graph->ContainsNode(c));
    EXPECT_EQ(handle->GetContainer(), nullptr);
    EXPECT_EQ(handle->GetOwnerNode(), nullptr);
    EXPECT_TRUE(handle->GetAABB_Recursive().IsEmpty());
    render({300, 1400, 200}, {300, 0, 200});  // the graph draws on without the wall
    delete set;
}

TEST_F(WallSceneFixture, AVirtualWallsStepsFollowTheCeilingsOnItsSides)
{
    buildHallWithVirtualDivider();
    Wall* divider = walls().back();
    ASSERT_TRUE(divider->isVirtualWall());
    // The virtual wall parts two rooms: it has a ceiling on each side.
    EXPECT_TRUE(divider->hasLeftSideCeiling());
    EXPECT_TRUE(divider->hasRightSideCeiling());
    Ceiling* west = ceilingAt({150, 200});
    ASSERT_NE(west, nullptr);
    const float flat = slopeWestCeiling(west);
    auto* c = dynamic_cast<VirtualWallContainer*>(static_cast<ObjectNode*>(divider->lineContainer()));
    ASSERT_NE(c, nullptr);
    using V = VirtualWallContainer;
    const float base = floor->stackHeightStart();
    // The step between the raised west ceiling and the flat east one, seen from the west.
    const V::Strip fromWest = divider->leftSideCeilingUnique() == west->unique() ? V::UpperLeft : V::UpperRight;
    ASSERT_EQ(vertexCount(c->GetMesh(fromWest)), 6u);
    const AABB step = meshBox(c->GetMesh(fromWest));
    EXPECT_NEAR(step.maxY, base + flat + 100, 0.05);
    EXPECT_NEAR(step.minY, base + flat, 0.05);
}

// The building's items answer what the containers read of them with their own answers, so the
// building's scene is built as it was before the containers read through that.
TEST_F(WallSceneFixture, TheBuildingsItemsShowThemselvesToTheContainers)
{
    buildFlat();
    Wall* sloped = nullptr;
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        auto* low = static_cast<Node*>(FloorItemFactory::createNode(fw::Point(800, 0), nullptr, 230, false, a));
        auto* high = static_cast<Node*>(FloorItemFactory::createNode(fw::Point(900, 100), nullptr, 290, false, a));
        sloped = static_cast<Wall*>(FloorItemFactory::createWall(low, high, nullptr, false, a));
    }
    settle();
    ASSERT_NE(sloped, nullptr);
    AccessorFloor a(floor, AccessorReason::AdHocChange, false);
    AccessorServices* services = a.services.get();
    using Numbers = std::vector<double>;
    auto line = [](const MLine& l) { return Numbers{l.start.x, l.start.y, l.end.x, l.end.y}; };
    const struct {
        const char* what;
        std::function<Numbers(Wall*)> shown, own;
    } wallCases[] = {
        {"left line", [&](Wall* w) { return line(w->displayedLeftLine()); }, [&](Wall* w) { return line(w->leftLine()); }},
        {"right line", [&](Wall* w) { return line(w->displayedRightLine()); }, [&](Wall* w) { return line(w->rightLine()); }},
        {"end lines", [&](Wall* w) { Numbers n = line(w->displayedOriginLine()); for (double v : line(w->displayedDestinationLine())) n.push_back(v); return n; },
         [&](Wall* w) { Numbers n = line(w->originLine()); for (double v : line(w->destinationLine())) n.push_back(v); return n; }},
        {"inset lines", [&](Wall* w) { Numbers n = line(w->displayedLeftLineWithInset()); for (double v : line(w->displayedRightLineWithInset())) n.push_back(v); return n; },
         [&](Wall* w) { Numbers n = line(w->leftLineWithInset()); for (double v : line(w->rightLineWithInset())) n.push_back(v); return n; }},
        {"normals", [&](Wall* w) { return Numbers{w->displayedSideNormal(true).x, w->displayedSideNormal(true).y, w->displayedSideNormal(false).x, w->displayedSideNormal(false).y}; },
         [&](Wall* w) { return Numbers{w->leftLineNormal().x, w->leftLineNormal().y, w->rightLineNormal().x, w->rightLineNormal().y}; }},
        {"end heights", [&](Wall* w) { return Numbers{w->displayedEndHeight(true, false), w->displayedEndHeight(false, false), w->displayedEndHeight(true, true), w->displayedEndHeight(false, true)}; },
         [&](Wall* w) { return Numbers{w->originHeight(), w->destinationHeight(), w->originOffsetToFloor(), w->destinationOffsetToFloor()}; }},
        {"end origins", [&](Wall* w) { return Numbers{w->displayedEndOrigin(true).x, w->displayedEndOrigin(true).y, w->displayedEndOrigin(false).x, w->displayedEndOrigin(false).y}; },
         [&](Wall* w) { return Numbers{w->originNodeOrigin().x, w->originNodeOrigin().y, w->destinationNodeOrigin().x, w->destinationNodeOrigin().y}; }},
        {"kind and pick ids", [&](Wall* w) { return Numbers{double(w->displayedIsVirtualWall()), double(w->displayedIsFreeWall()), double(w->displayedPickId(true)), double(w->displayedPickId(false))}; },
         [&](Wall* w) { return Numbers{double(w->isVirtualWall()), double(w->isFreeWall()), double(w->meshPIDSet().leftId), double(w->meshPIDSet().rightId)}; }},
    };
    std::vector<Wall*> all = walls();
    all.push_back(sloped);
    for (Wall* w : all) {
        SCOPED_TRACE(w->unique().toStdString());
        for (const auto& c : wallCases)
            EXPECT_EQ(c.shown(w), c.own(w)) << c.what;
        EXPECT_EQ(w->displayedObject(), w);
        EXPECT_EQ(w->displayedFloorUnique(), floor->unique());
        EXPECT_EQ(w->displayedEndNode(true), static_cast<IDisplayedNode*>(w->originNode()));
        EXPECT_EQ(w->displayedEndNode(false), static_cast<IDisplayedNode*>(w->destinationNode()));
        for (bool left : {true, false}) {
            fw::Object* side = left ? w->leftSideCeiling(services) : w->rightSideCeiling(services);
            EXPECT_EQ(w->displayedSideCeiling(left, services), dynamic_cast<IDisplayedCeiling*>(side));
            EXPECT_EQ(side != nullptr, left ? w->hasLeftSideCeiling() : w->hasRightSideCeiling());
        }
    }
    EXPECT_NE(sloped->displayedEndHeight(true, false), sloped->displayedEndHeight(false, false)) << "the ends differ";

    for (Node* n : nodes()) {
        EXPECT_EQ(n->displayedOrigin(), n->origin());
        EXPECT_FLOAT_EQ(n->displayedHeight(), n->height());
        EXPECT_FLOAT_EQ(n->displayedOffsetToFloor(), n->offsetToFloor());
        EXPECT_EQ(n->displayedHasIntersectionPath(), n->hasIntersectionPath());
        EXPECT_EQ(n->displayedTriangulationSource(), static_cast<ITriangulationSource*>(n));
    }
    for (fw::Point p : {fw::Point(150, 200), fw::Point(450, 200)}) {
        Ceiling* c = ceilingAt(p);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->displayedFloorPlane(), c->floorPlaneDesc());
        EXPECT_EQ(c->displayedCeilingPlane(), c->ceilingPlaneDesc());
        EXPECT_EQ(c->displayedTriangulation(), c->triangulation());
        EXPECT_EQ(c->displayedPickId(true), c->meshPIDSet().floorId);
        EXPECT_EQ(c->displayedPickId(false), c->meshPIDSet().ceilingId);
        EXPECT_NE(c->displayedPickId(true), c->displayedPickId(false));
        EXPECT_EQ(c->displayedFloorConfigID(), c->floorConfigID());
        EXPECT_EQ(c->displayedCeilingConfigID(), c->ceilingConfigID());
        EXPECT_EQ(c->displayedFloorPartIsVisible(), c->floorPartIsVisibleInScene());
        EXPECT_EQ(c->displayedCeilingPartIsVisible(), c->ceilingPartIsVisibleInScene());
        EXPECT_TRUE(c->displayedContainsPoint(p));
        EXPECT_EQ(c->displayedFloorUnique(), floor->unique());
    }
}
