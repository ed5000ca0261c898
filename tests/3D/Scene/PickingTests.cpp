// Pick rays through the camera and the ray tests of mesh nodes: a picked point on a known box is
// where the geometry says it is; a material dropped on a box names what the ray met.
#include "Classes/3D/Resources/MeshCreator.h"
#include "Classes/3D/Scene/MatDragInfo.h"
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Classes/3D/Scene/SceneModificationMessage_DragPerformed.h"
#include "Classes/Materials/Gallery/MaterialGallery.h"
#include "Platform/Core/RunLoop.h"
#include "SceneGLSupport.h"

#include <cmath>
#include <optional>

namespace {

// The mesh nodes' ray tests go through the octree walks connected at start-up.
class Picking : public SceneGL {
public:
    MeshNode* addBox(const pilVector3D<float>& centre, const pilVector3D<float>& size, int pickId = 0)
    {
        MeshNode* mesh = nullptr;
        insert(MakeBox(centre, size, 1, 1, 1, pickId, &mesh));
        return mesh;
    }
};

// The eye-space direction through a view point of a camera looking along -z.
pilVector3D<float> eyeDirection(float x, float y, float w, float h, float fovDegrees)
{
    const float t = std::tan(fovDegrees * float(M_PI) / 360);
    return {(2 * x / w - 1) * t * (w / h), (2 * y / h - 1) * t, -1};
}

}  // namespace

TEST_F(Picking, PickedPointOnTheFrontFaceIsTheAnalyticPoint)
{
    MeshNode* box = addBox({0, 0, 0}, {200, 200, 200}, 7);
    placeCamera({0, 0, 500}, {0, 0, 0});
    const pilRectangle<int> viewport(0, 0, kWidth, kHeight);
    const float fov = activeCamera()->GetFOVConfig()->GetFieldOfView(kWidth, kHeight);
    struct Point {
        float x, y;
    };
    for (const Point p : {Point{120, 90}, Point{150, 60}, Point{95, 110}}) {
        SCOPED_TRACE(::testing::Message() << p.x << "," << p.y);
        SceneMouseHit hit;
        ObjectNodeReadContext read(scene);
        const bool picked = scene->PickPoint(p.x, p.y, nullptr, viewport, false, hit);
        read.Clear();
        ASSERT_TRUE(picked);
        // The front face is the plane z = 100, 400 in front of the eye.
        const pilVector3D<float> d = eyeDirection(p.x, p.y, kWidth, kHeight, fov);
        EXPECT_EQ(hit.node, box);
        EXPECT_EQ(hit.pickId, 7);
        EXPECT_NEAR(hit.point.x, 400 * d.x, 0.05f);
        EXPECT_NEAR(hit.point.y, 400 * d.y, 0.05f);
        EXPECT_NEAR(hit.point.z, 100, 0.05f);
    }
}

TEST_F(Picking, HitPointOfATurnedAndMovedModelComesBackInWorldSpace)
{
    MeshNode* mesh = addBox({0, 0, 0}, {100, 100, 100});
    // The box's root turned a quarter about y and moved: its local +x face now faces +z.
    pilTransform3D<float> turn;
    turn.xAxis = {0, 0, -1};
    turn.zAxis = {1, 0, 0};
    turn.translation = {30, -20, 0};
    ObjectNode* root = ObjectNode::GetObjectRootNode(mesh);
    scene->SetNodeTransform(root, turn);
    settle();
    const Ray ray({40, -10, 1000}, {0, 0, -1});
    RayQuery query = RayQuery::Unlimited(ray);
    RayHitRecord hit = RayHitRecord::Unlimited();
    ObjectNodeReadContext read(scene);
    EXPECT_EQ(mesh->GetFirstRayIntersectedObjectNode(query, hit), mesh);
    read.Clear();
    EXPECT_NEAR(hit.point.x, 40, 1e-3f);
    EXPECT_NEAR(hit.point.y, -10, 1e-3f);
    EXPECT_NEAR(hit.point.z, 50, 1e-3f);
    EXPECT_NEAR(hit.distance, 950, 1e-2f);
}

TEST_F(Picking, RayFiltersOfMeshNodes)
{
    MeshNode* mesh = addBox({0, 0, 0}, {100, 100, 100}, 7);
    const Ray ray({0, 0, 1000}, {0, 0, -1});
    pilMutableArray<int> excluded;
    struct Case {
        const char* name;
        bool visible;
        int excludedId;
        float maxDistance;
        bool firstHits, anyHits;
    };
    const Case cases[] = {
        {"plain", true, -1, 1e9f, true, true},
        {"its pick id excluded", true, 7, 1e9f, false, false},
        {"another pick id excluded", true, 8, 1e9f, true, true},
        {"invisible but casting shadows", false, -1, 1e9f, false, true},
        {"box beyond the limit", true, -1, 900, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mesh->SetProperty(QString("visible"), c.visible);
        excluded.RemoveAll();
        if (c.excludedId >= 0)
            excluded.Add(c.excludedId);
        RayQuery q = RayQuery::Unlimited(ray);
        q.excludedPickIds = &excluded;
        q.maxDistance = c.maxDistance;
        q.maxDistanceSquared = c.maxDistance * c.maxDistance;
        RayHitRecord hit = RayHitRecord::Unlimited();
        ObjectNodeReadContext read(scene);
        EXPECT_EQ(mesh->GetFirstRayIntersectedObjectNode(q, hit) == mesh, c.firstHits);
        EXPECT_EQ(mesh->GetAnyRayIntersectedObjectNode(q) == mesh, c.anyHits);
        read.Clear();
    }
}

TEST_F(Picking, MissingTheGeometryFallsToTheGroundWhenAsked)
{
    placeCamera({0, 300, 500}, {0, 0, 0});
    const pilRectangle<int> viewport(0, 0, kWidth, kHeight);
    ObjectNodeReadContext read(scene);
    SceneMouseHit hit;
    // Looking down through the centre: the ground point the camera looks at.
    EXPECT_TRUE(scene->PickPoint(kWidth / 2.0f, kHeight / 2.0f, nullptr, viewport, true, hit));
    EXPECT_EQ(hit.node, nullptr);
    EXPECT_NEAR(hit.point.x, 0, 0.05f);
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    EXPECT_NEAR(hit.point.z, 0, 0.05f);
    // Without the ground nothing is found.
    EXPECT_FALSE(scene->PickPoint(kWidth / 2.0f, kHeight / 2.0f, nullptr, viewport, false, hit));
    read.Clear();
    // Looking up, not even the ground.
    placeCamera({0, 300, 500}, {0, 600, 0});
    ObjectNodeReadContext again(scene);
    EXPECT_FALSE(scene->PickPoint(kWidth / 2.0f, kHeight / 2.0f, nullptr, viewport, true, hit));
    again.Clear();
}

namespace {
// A material gallery cell of a material the test names, in a drag onto the view.
class TestMaterialItem : public MaterialItem {
    FW_OBJECT(TestMaterialItem, MaterialItem)
public:
    fw::Value valueForKey(const QString& key) override
    {
        return key == "configID" ? fw::Value(QStringLiteral("oak-17")) : MaterialItem::valueForKey(key);
    }
};

// The scene's owner, told on the main thread what a material drop hit.
class DropOwner : public fw::Object, public ISceneGraphOwner {
    FW_OBJECT(DropOwner, fw::Object)
public:
    void onMaterialDropped(const fw::Ref<MatDragInfo>& info) override
    {
        onMainThread = onMainThread && fw::RunLoop::isMainThread();
        dropped = info;
    }
    fw::Ref<MatDragInfo> dropped;
    bool onMainThread = true;
};
}  // namespace

FW_DEFINE_CLASS(TestMaterialItem, MaterialItem, fw::NotArchivable)
FW_DEFINE_CLASS(DropOwner, fw::Object, fw::NotArchivable)

// A material dropped on a model names the model's root, the material slot the ray met under the
// pointer and the dropped configuration, and reaches the owner on the main thread; dropped
// beside every model it names nothing.
TEST_F(Picking, AMaterialDroppedOnAModelNamesItsRootAndTheSlotUnderThePointer)
{
    auto owner = fw::make<DropOwner>();
    scene->Delete();
    scene = SceneNode::CreateInstance(owner.get(), false, nullptr);
    settle();
    MeshNode* mesh = nullptr;
    MaterialNode* slot = nullptr;
    ObjectRootNode* root = MakeBox({0, 0, 0}, {200, 200, 200}, 1, 1, 1, 3, &mesh, &slot);
    slot->SetProperty(QStringLiteral("name"), QStringLiteral("Top"));
    insert(root);
    placeCamera({0, 0, 500}, {0, 0, 0});
    auto item = fw::make<TestMaterialItem>();
    const pilRectangle<int> viewport(0, 0, kWidth, kHeight);
    scene->SetHover(mesh, root);

    struct Drop {
        float x, y;
        bool hits;
    };
    for (const Drop d : {Drop{kWidth / 2.0f, kHeight / 2.0f, true}, Drop{5, 5, false}}) {
        SCOPED_TRACE(d.hits);
        owner->dropped = nullptr;
        SceneModificationMessage_DragPerformed drop(scene, d.x, d.y, item.get(), viewport, nullptr, false);
        {
            ObjectNodeReadContext read(scene);
            drop.Apply(scene);
            read.Clear();
        }
        EXPECT_EQ(scene->GetHoveredNode(), nullptr) << "the drop clears the hover";
        fw::RunLoop::main().runFor(d.hits ? 2 : 0.3, [&] { return bool(owner->dropped); });
        if (!d.hits) {
            EXPECT_FALSE(owner->dropped);
            continue;
        }
        ASSERT_TRUE(owner->dropped);
        EXPECT_TRUE(owner->onMainThread);
        EXPECT_EQ(owner->dropped->intersectedContainerNode(), root);
        EXPECT_EQ(owner->dropped->materialConfigId(), "oak-17");
        EXPECT_EQ(owner->dropped->intersectedMaterialNodeName(), "Top");
    }
}
