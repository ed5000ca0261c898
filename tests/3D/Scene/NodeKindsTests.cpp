// The node kinds' own data and operations, without drawing.
#include "Classes/3D/Resources/MeshCreator.h"
#include "Classes/3D/Resources/MeshNodeResource.h"
#include "Classes/3D/Scene/CameraNode.h"
#include "Classes/3D/Scene/EnvironmentNode.h"
#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/MeshNode.h"
#include "Classes/3D/Scene/ModelMarkerNodes.h"
#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Classes/3D/Scene/ObjectRootNode.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/3D/Scene/SceneNodeKinds.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"
#include "SceneTestSupport.h"
#include "Platform/Core/Value.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// Nodes end through Delete(), so a plain unique_ptr would destroy them the wrong way. With this
// deleter a node also goes when an ASSERT leaves the test early. Hold only the top of a tree in a
// NodePtr: deleting a node deletes its ordinary sub-nodes, and a second holder further down would
// delete them twice.
template <class T>
struct Deleter {
    void operator()(T* n) const { n->Delete(); }
};
template <class T>
using NodePtr = std::unique_ptr<T, Deleter<T>>;

// Three corners of x, y and z each: a right triangle in the plane z = 0 with legs of 10. It gives
// 3 vertices, 1 polygon and a box that ends at 10 in x and y.
const float kTriangle[9] = {0, 0, 0, 10, 0, 0, 0, 10, 0};

}  // namespace

// The tree is outer (hinge), then other (handle), then inner (hinge). The search starts with the
// asked node itself and goes down, so outer answers for "hinge" before inner is reached, while the
// same question put to other finds inner. A name that nobody carries gives null.
TEST(AnchorNodes, TheFirstAnchorOfTheNameIsFound)
{
    NodePtr<AnchorNode> outer(AnchorNode::Create());
    AnchorNode* inner = AnchorNode::Create();
    AnchorNode* other = AnchorNode::Create();
    outer->SetProperty(QString("name"), QString("hinge"));
    inner->SetProperty(QString("name"), QString("hinge"));
    other->SetProperty(QString("name"), QString("handle"));
    outer->AddSubNode(other, false);
    other->AddSubNode(inner, false);
    EXPECT_EQ(outer->GetAnchorNode("hinge"), outer.get());
    EXPECT_EQ(outer->GetAnchorNode("handle"), other);
    EXPECT_EQ(other->GetAnchorNode("hinge"), inner);
    EXPECT_EQ(outer->GetAnchorNode("knob"), nullptr);
}

TEST(FlapNodes, PropertiesAreCopiedOutAndDescribed)
{
    NodePtr<FlapNode> flap(FlapNode::Create());
    // False is no failure here: the position is stored all the same, as the description at the end
    // shows.
    EXPECT_FALSE(flap->SetProperty(QString("pos"), pilVector3D<float>(1.4f, 2.6f, -3.5f)));
    flap->SetProperty(QString("size"), pilVector3D<float>(90, 4, 200));
    flap->SetProperty(QString("direction"), 1);
    flap->SetProperty(QString("maxAngle"), 95.0f);
    // The property is a new object handed out as void*, which the caller has to free. The pointer
    // carries no type, so the cast must name the right one, and the typed null selects the pointer
    // overload of GetProperty.
    std::unique_ptr<FlapNodeProperties> copy(
        static_cast<FlapNodeProperties*>(flap->GetProperty(QString("properties"), static_cast<void*>(nullptr))));
    ASSERT_NE(copy, nullptr);
    flap->SetProperty(QString("maxAngle"), 10.0f);
    EXPECT_EQ(copy->maxAngle, 95.0f) << "the copy is independent";
    EXPECT_EQ(flap->GetProperty(QString("maxAngle"), 0.0f), 10.0f);
    // Positions and sizes are written as whole numbers, with halves rounded away from zero: 1.4
    // becomes 1, 2.6 becomes 3 and -3.5 becomes -4. The angle is the 95 from before the second
    // SetProperty.
    EXPECT_EQ(copy->Describe(), "\rpos=1;3;-4\rsize=90;4;200\rdirection=1\rmaxAngle=95.000000");
}

TEST(DetailMapNodes, DestroyedWithoutMaterialTableLogsAndFreesItsMaterial)
{
    fw::LogCapture log;
    SmartPointer<Material> detail(new Material(nullptr, 1, 1, 1));
    DetailMapNode* node = DetailMapNode::Create();
    node->SetMaterial(detail);
    // One hold is the test's own pointer and the other is the node's. The node has to drop its
    // hold even on the path that finds no material table and only logs, so the count must be back
    // at 1 after Delete().
    EXPECT_EQ(detail.GetCount(), 2);
    node->Delete();
    EXPECT_TRUE(log.contains("~DetailMapNode - missing material config"));
    EXPECT_EQ(detail.GetCount(), 1);
}

TEST(DayLightTags, OnlyTheirTypeTellsThemApart)
{
    NodePtr<DayLightTagNode> tag(DayLightTagNode::Create());
    EXPECT_EQ(tag->GetType(), 22);
    EXPECT_EQ(ObjectNode::GetTypeString(tag.get()), "DayLightTagNodeType");
}

TEST(MeshNodes, FlagPropertiesAnswerThatLightingMustBeUpdated)
{
    fw::LogCapture log;
    NodePtr<MeshNode> mesh(MeshNode::Create(0));
    EXPECT_EQ(mesh->GetMeshFlags(), uint32_t(MeshNode::Visible | MeshNode::CanCastShadows));
    struct Case {
        const char* name;
        uint32_t bit;
    };
    // Visible and CanCastShadows are already on in a new mesh, so setting them to true changes no
    // bit and must still answer true. The answer follows from which property is set, not from
    // whether its value changed.
    for (const Case& c : {Case{"visible", MeshNode::Visible}, Case{"canReflect", MeshNode::CanReflect},
                          Case{"canCastShadows", MeshNode::CanCastShadows},
                          Case{"useMinLuminance", MeshNode::UseMinLuminance},
                          Case{"usesVertexLighting", MeshNode::UsesVertexLighting}}) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(mesh->SetProperty(QString(c.name), true));
        EXPECT_NE(mesh->GetMeshFlags() & c.bit, 0u);
        EXPECT_TRUE(mesh->SetProperty(QString(c.name), false));
        EXPECT_EQ(mesh->GetMeshFlags() & c.bit, 0u);
    }
    EXPECT_TRUE(log.contains("SetProperty - usesVertexLighting : YES"));
    EXPECT_TRUE(log.contains("SetProperty - usesVertexLighting : NO"));
}

TEST(MeshNodes, VerticesMakeGeometryAndNoneRemoveIt)
{
    NodePtr<MeshNode> mesh(MeshNode::Create(3, 3, kTriangle, nullptr, 0, 0, 0));
    ASSERT_NE(mesh->GetMeshInstanceData(), nullptr);
    EXPECT_EQ(mesh->GetVertexCount(), 3u);
    EXPECT_EQ(mesh->GetPolygonCount(), 1u);
    // Making the node with vertices already counts as the first modification.
    EXPECT_EQ(mesh->GetModificationCount(), 1u);
    const AABB box = mesh->GetAABB_Recursive();
    EXPECT_EQ(box.maxX, 10);
    EXPECT_EQ(box.maxY, 10);
    mesh->SetVertexPositions(0, nullptr, 0);
    EXPECT_EQ(mesh->GetInstanceData(), nullptr);
    EXPECT_TRUE(mesh->GetAABB_Recursive().IsEmpty());
    // An empty box is never hit.
    const Ray ray({1, 1, 10}, {0, 0, -1});
    // The ray goes straight down through (1, 1), which lies inside the triangle that was there. A
    // null result therefore comes from the removed geometry and not from a ray that misses.
    RayQuery q = RayQuery::Unlimited(ray);
    EXPECT_EQ(mesh->GetAnyRayIntersectedObjectNode(q), nullptr);
}

TEST(MeshNodes, RewritingTheVerticesOfAWallOrCeilingLogsNothing)
{
    // As walls and ceilings write their meshes: an empty node, then rewrites of every kind.
    const float six[18] = {0, 0, 0, 10, 0, 0, 0, 10, 0, 0, 0, 0, 0, 10, 0, 10, 10, 0};
    const float normals[18] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    NodePtr<MeshNode> mesh(MeshNode::Create(0, 7));
    fw::LogCapture log;
    // Without a scene the context can still write to nodes that stand alone.
    ObjectNodeWriteContext context(nullptr);
    context.SetVertexPositionsAndNormals(mesh.get(), 6, six, nullptr, 0);
    ASSERT_EQ(mesh->GetVertexCount(), 6u);
    context.SetVertexPositionsAndNormals(mesh.get(), 6, six, nullptr, 1);
    context.SetVertexPositionsAndNormals(mesh.get(), 3, kTriangle, nullptr, 0);
    context.SetVertexPositions(mesh.get(), 6, six, 0);
    // The writes so far passed null for the normals. The flag goes on before the two writes
    // further down that bring a normal for each corner.
    mesh->SetMeshFlags(mesh->GetMeshFlags() | MeshNode::HasNormals);
    context.SetVertexPositionsAndNormals(mesh.get(), 0, nullptr, nullptr, 0);  // gone, made again below
    context.SetVertexPositionsAndNormals(mesh.get(), 6, six, normals, 0);
    context.SetVertexPositionsAndNormals(mesh.get(), 6, six, normals, 1);
    EXPECT_EQ(mesh->GetVertexCount(), 6u);
    // Four writes with corners came before the removal and two after it, which makes 6. The
    // removal itself adds nothing, and the count is not lost with the geometry that was taken
    // away.
    EXPECT_EQ(mesh->GetModificationCount(), 6u);
    EXPECT_EQ(log.count("SetVertexPositions - HIER"), 0) << log.lines().join("\n").toStdString();

    // A builder's mesh keeps normals of its instance's own; new corners leave them stale.
    MeshCreator builder;
    builder.AddVertex({0, 0, 0});
    builder.AddVertex({10, 0, 0});
    builder.AddVertex({0, 10, 0});
    builder.AddTriangle(0, 1, 2);
    NodePtr<MeshNode> built(MeshNode::Create(1, builder, 0, 0));
    context.SetVertexPositions(built.get(), 3, kTriangle, 0);
    context.SetVertexPositions(built.get(), 3, kTriangle, 1);
    // One line for each of the two rewrites of the built mesh. The capture runs through the whole
    // test, so this count relies on the check above that the first mesh logged none.
    EXPECT_EQ(log.count("SetVertexPositions - HIER"), 2);
    // Locals are destroyed in reverse order, built before context. Clearing here lets go while
    // both nodes still live.
    context.Clear();
}

TEST(MeshNodes, TransparencyComesFromTheNearestMaterialNode)
{
    NodePtr<MaterialNode> material(MaterialNode::CreateInstance(3));
    MeshNode* mesh = MeshNode::Create(0);
    // From here the material node owns the mesh, which is why only the material node sits in a
    // NodePtr.
    material->AddSubNode(mesh, false);
    EXPECT_FALSE(mesh->IsTransparent()) << "the default material is opaque";
    SmartPointer<Material> glass(new Material(nullptr, 1, 1, 1));
    glass->opacity = 0.5f;
    material->SetMaterial(glass);
    // Nothing was set on the mesh itself. Its answer changes with the material of the node above
    // it, so it must not keep an answer from an earlier question.
    EXPECT_TRUE(mesh->IsTransparent());
    EXPECT_EQ(mesh->GetMaterialNode(), material.get());
}

TEST(MaterialNodes, ForcedOpacityNeedsInstanceData)
{
    NodePtr<MaterialNode> bare(MaterialNode::CreateInstance(3));
    // The false alone proves little, as other setters return it after storing a value. The empty
    // optional on the next line shows that nothing was kept.
    EXPECT_FALSE(bare->SetProperty(QString("forcedOpacity"), 0.3f));
    EXPECT_FALSE(bare->GetForcedOpacity().has_value());
    // Setting a material gives the node its instance data, and only then is there a place for the
    // forced opacity.
    bare->SetMaterial(SmartPointer<Material>(new Material(nullptr, 1, 0, 0)));
    // An int is passed on purpose: it takes another overload than 0.3f above and must arrive as
    // the float 1.0.
    bare->SetProperty(QString("forcedOpacity"), 1);
    ASSERT_TRUE(bare->GetForcedOpacity().has_value());
    EXPECT_EQ(*bare->GetForcedOpacity(), 1.0f);
}

TEST(MaterialNodes, NamesAreFoundAndTranslated)
{
    fw::LogCapture log;
    NodePtr<ObjectNode> root(ObjectNode::Create());
    MaterialNode* a = MaterialNode::CreateInstance(3);
    MaterialNode* b = MaterialNode::CreateInstance(3);
    a->SetProperty(QString("name"), QString("wood"));
    b->SetProperty(QString("name"), QString("wood"));
    root->AddSubNode(a, false);
    a->AddSubNode(b, false);
    pilMutableArray<ObjectNode*> found;
    root->GetMaterialNodesByName("wood", found);
    // Node b lies below a, so two results mean that the search goes on beneath a match. The parent
    // comes first in the list.
    ASSERT_EQ(found.GetCount(), 2);
    EXPECT_EQ(found[0], a);
    EXPECT_EQ(found[1], b);
    // A name the library's mappings do not hold stays and is logged.
    EXPECT_EQ(MaterialNode::FindInstance(2).Translate("Oak_01", nullptr), "Oak_01");
    EXPECT_TRUE(log.contains("Translate - couldn't translate : Oak_01"));
    EXPECT_EQ(MaterialNode::FindInstance(1).Translate("Oak_01", nullptr), "Oak_01");
    // Called only for the line it logs about a number it does not handle; the result is not used.
    MaterialNode::FindInstance(9);
    EXPECT_TRUE(log.contains("FindInstance - unhandled case : 9"));
}

// A descriptor matches when both the name and the composite element agree with what is being
// drawn. While the context has no element, only the unnamed descriptor without an element fits;
// once the context is in "unit-1", wood fits and the unnamed one no longer does, although its name
// still agrees.
TEST(MaterialDescriptors, MatchByNameAndCompositeElement)
{
    RenderContext context(0, nullptr, nullptr, nullptr, "test", 1);
    const MaterialDescriptor unnamed{QString(), QString()};
    const MaterialDescriptor wood(QString("wood"), QString("unit-1"));
    EXPECT_TRUE(unnamed.Matches(QString(), context));
    EXPECT_FALSE(unnamed.Matches(QString("wood"), context));
    EXPECT_FALSE(wood.Matches(QString("wood"), context));
    context.compositeElementUnique = "unit-1";
    EXPECT_TRUE(wood.Matches(QString("wood"), context));
    EXPECT_FALSE(unnamed.Matches(QString(), context));
}

// A descriptor of a configuration gives its holds back to the provider it took them from, in
// copies and assignments too, even when another is installed by then.
TEST(MaterialDescriptors, GiveTheirHoldsBackToTheTableTheyTookThemFrom)
{
    // Declared before every descriptor so that the tables are destroyed last: the descriptors
    // still give holds back to them at the end of the test.
    UseCountingTable first, second;
    // A made-up address that serves only as an identity to take holds on. Nothing in the test may
    // read through it.
    auto* config = reinterpret_cast<MConfig*>(0x40);
    fw::LogCapture log;  // the tables have no materials: each descriptor says so
    // The optional lets the test end the first installation midway and put the second table in the
    // same variable.
    std::optional<fw::Seam<IMaterialTable>::Scope> installed(&first);
    auto held = std::make_unique<MaterialDescriptor>(QString("wood"), config, QString());
    auto copy = std::make_unique<MaterialDescriptor>(*held);
    EXPECT_EQ(first.held, 2);
    EXPECT_EQ(first.retained, 2);
    installed.reset();
    installed.emplace(&second);
    MaterialDescriptor assigned(QString("oak"), config, QString());  // through the second
    assigned = *copy;        // takes through the first, gives the second's back
    // Made without a configuration, so it takes no hold from either table. That is why the second
    // table's count stays at 1, from assigned alone.
    MaterialDescriptor none(QString("oak"), QString());
    none = *held;            // takes through the first
    held.reset();
    copy.reset();
    EXPECT_EQ(second.held, 1);
    EXPECT_EQ(second.let, 1);
    EXPECT_EQ(second.released, 1);
    // Two holds from held and copy, one from the assignment to assigned and one from the
    // assignment to none make 4. Resetting held and copy gives two back, so two are still out.
    EXPECT_EQ(first.held, 4);
    EXPECT_EQ(first.let, 2);
    EXPECT_EQ(first.released, 2);
    // The two left, assigned from the first's, give theirs back to it at their end.
    {
        // The second table is the installed one now, yet a copy takes its hold where its source
        // did, so the first table goes to 5.
        MaterialDescriptor last(assigned);
        EXPECT_EQ(first.held, 5);
    }
    EXPECT_EQ(first.let, 3);
    EXPECT_EQ(second.let, 1);
}

TEST(ObjectRoots, DictionariesAreCopiedOnlyForRoots)
{
    NodePtr<ObjectRootNode> root(ObjectRootNode::Create());
    // The getter gives the node's own dictionary, with or without the root flag. The property
    // below gives null until the flag is set, and then a separate copy.
    root->GetAttributeDictionary()->setObject(fw::Value(2), "width");
    EXPECT_EQ(root->GetProperty(QString("attributeDictionary"), static_cast<void*>(nullptr)), nullptr);
    root->SetRootFlag(true);
    EXPECT_TRUE(root->IsObjectRoot());
    auto* copy = static_cast<fw::Dictionary*>(root->GetProperty(QString("attributeDictionary"), static_cast<void*>(nullptr)));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, root->GetAttributeDictionary());
    EXPECT_EQ(copy->objectForKey("width").toInt(), 2);
    // The copy comes with a reference that belongs to the caller, so it has to be released here.
    copy->release();
    EXPECT_TRUE(root->SetProperty(QString("flipFaces"), true));
    EXPECT_TRUE(root->GetFlipFaces());
}

TEST(RoomConnectors, RoomsOnBothSidesAndTheRenderingRoom)
{
    NodePtr<RoomConnectorNode> door(RoomConnectorNode::Create());
    EXPECT_TRUE(door->ConnectsRooms());
    EXPECT_TRUE(door->SetProperty(QString("roomIdInPositiveZDirection"), 4));
    EXPECT_TRUE(door->SetProperty(QString("roomIdInNegativeZDirection"), 7));
    EXPECT_EQ(door->GetRoomIdForRendering1(), 4);
    EXPECT_EQ(door->GetRoomIdForRendering2(), 7);
    // A room set on the connector itself neither changes the room it renders with nor joins the
    // set below, which keeps just the two sides.
    door->SetProperty(QString("roomId"), 9);
    EXPECT_EQ(door->GetRoomIdForRendering1(), 4) << "a connector renders with its positive-Z room";
    const RoomIdSet rooms = door->GetRoomIds();
    EXPECT_EQ(rooms.GetCount(), 2);
    // The order in the set is left open: an index of 0 or more only says that the room is in it.
    EXPECT_GE(rooms.IndexOf(4), 0);
    EXPECT_GE(rooms.IndexOf(7), 0);
}

TEST(Cameras, CopiesCloneTheConfiguration)
{
    NodePtr<CameraNode> camera(CameraNode::CreateInstance(new FOVConfig_3D(30, 2, 500), false));
    camera->SetTransform(pilTransform3D<float>::Translation({1, 2, 3}));
    NodePtr<CameraNode> copy(CameraNode::CreateCopy(*camera));
    // The two cameras must not share one configuration object, so the pointers differ while the
    // described contents are the same.
    EXPECT_NE(copy->GetFOVConfig(), camera->GetFOVConfig());
    EXPECT_EQ(copy->GetFOVConfig()->Describe(), camera->GetFOVConfig()->Describe());
    EXPECT_EQ(copy->GetTransform().translation, pilVector3D<float>(1, 2, 3));
    EXPECT_EQ(copy->GetRoomIdForRendering1(), -3);
}

TEST(SceneNodeKindsSeam, ResourcesMakeVisibleMeshNodesOfTheirGeometry)
{
    MeshCreator builder;
    builder.AddCube({0, 0, 0}, {10, 10, 10}, nullptr, nullptr, nullptr);
    auto* resource = new MeshNodeResource(builder, 2, 0);
    // The test's own hold keeps the resource alive until the Release() at the end, whatever the
    // node does with its own.
    resource->Acquire();
    NodePtr<ObjectNode> node(SceneNodeKinds::Shared().CreateMeshNode(2, resource, 0));
    auto* mesh = dynamic_cast<MeshNode*>(node.get());
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetMeshFlags() & (MeshNode::Visible | MeshNode::CanCastShadows),
              uint32_t(MeshNode::Visible | MeshNode::CanCastShadows));
    // A cube has 6 faces of 2 triangles with 3 corners each: 36 vertices, with none shared between
    // triangles.
    EXPECT_EQ(mesh->GetVertexCount(), 36u);
    SceneNodeKinds::Shared().SetMeshRenderFlags(mesh, MeshNode::UsesVertexLighting);
    // Setting render flags adds to those already there: Visible and CanCastShadows stay on beside
    // the new one.
    EXPECT_EQ(SceneNodeKinds::Shared().GetMeshRenderFlags(mesh),
              uint32_t(MeshNode::Visible | MeshNode::CanCastShadows | MeshNode::UsesVertexLighting));
    // The node goes first, while the resource it was made from is still held.
    node.reset();
    resource->Release();
}

TEST(Environment, SkyBlendStopsExactlyAtOne)
{
    NodePtr<EnvironmentNode> environment(EnvironmentNode::Create(nullptr));
    // True means that the blend has further to go, false that it has arrived.
    EXPECT_TRUE(SceneNodeKinds::Shared().AdvanceSkyBoxBlend(environment.get(), nullptr, 0.6f));
    EXPECT_FLOAT_EQ(environment->GetSkyBoxBlend(), 0.6f);
    // 0.6 + 0.7 would be 1.3. The blend is cut to 1, which is why the next check can ask for
    // exactly 1.0.
    EXPECT_FALSE(SceneNodeKinds::Shared().AdvanceSkyBoxBlend(environment.get(), nullptr, 0.7f));
    EXPECT_EQ(environment->GetSkyBoxBlend(), 1.0f);
    EXPECT_TRUE(environment->SetProperty(QString("globalLightIntensity"), 1.5f));
    EXPECT_EQ(environment->GetGlobalLightIntensity(), 1.5f);
}
