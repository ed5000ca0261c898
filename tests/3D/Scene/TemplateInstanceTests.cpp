// Template instances made of the scene graph's own node kinds: the provider that is installed at
// start-up, the kinds it makes, an instance inserted under a scene root and drawn.
#include "Classes/3D/Resources/LightSourceNode.h"
#include "Classes/3D/Scene/ModelMarkerNodes.h"
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/Scene/TemplateSceneNodes.h"
#include "Classes/3D/Templates/ModelManager.h"
#include "Classes/Base/FilePathFolders.h"
#include "Platform/Core/Log.h"
#include "SceneGLSupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <typeinfo>
#include <vector>

namespace {

// A model library folder holding template files.
struct TemplateLibrary {
    // Removing the folder is left to QTemporaryDir. The members go after the destructor body has
    // run, so the model path is already reset when the folder and its files disappear.
    QTemporaryDir dir;
    TemplateLibrary()
    {
        const QString path = dir.path() + "/";
        // The lambda keeps its own copy of the path, slash included, so what the path settings
        // hold does not refer back to this object. The slash is added because
        // QTemporaryDir::path() ends without one.
        FilePathFolders::setModelPath([path] { return path; });
    }
    ~TemplateLibrary() { FilePathFolders::reset(); }
    // ASSERT_TRUE leaves only this function when the file cannot be opened; the test goes on and
    // fails later, where it looks for an instance. The file is flushed and closed when f goes out
    // of scope, so a template is complete on disk before anyone reads it.
    void Write(const QString& name, const QString& xml)
    {
        QFile f(dir.path() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml.toUtf8());
    }
};

// Direct children only, in sibling order. The tests index the result, so for a seat instance [0]
// is the material, [1] the post and [2] the anchor.
std::vector<ObjectNode*> childrenOf(ObjectNode* n)
{
    std::vector<ObjectNode*> out;
    for (ObjectNode* c = n->GetSubNodes().GetFirst(); c; c = c->GetNext())
        out.push_back(c);
    return out;
}

// Counts the node itself and everything below it. A seat instance gives 1 for the root, 2 for the
// material with its cube, 1 for the post and 1 for the anchor: 5.
int nodeCount(ObjectNode* n)
{
    int c = 1;
    for (ObjectNode* s : childrenOf(n))
        c += nodeCount(s);
    return c;
}

// The six numbers are the minimum corner x, y, z and then the maximum corner x, y, z. The caller's
// text is put on each failure, since all boxes are checked from these same lines.
void expectBox(const AABB& b, const float (&e)[6], const char* what)
{
    EXPECT_NEAR(b.minX, e[0], 1e-3f) << what;
    EXPECT_NEAR(b.minY, e[1], 1e-3f) << what;
    EXPECT_NEAR(b.minZ, e[2], 1e-3f) << what;
    EXPECT_NEAR(b.maxX, e[3], 1e-3f) << what;
    EXPECT_NEAR(b.maxY, e[4], 1e-3f) << what;
    EXPECT_NEAR(b.maxZ, e[5], 1e-3f) << what;
}

// A seat (a box under a material), a post swept up from its top and an anchor above them.
const char* const kSeat = R"(<model>
  <attributes><attribute name="width" defaultvalue="80" min="40" max="200"/></attributes>
  <data>
    <material name="Seat"><cube size="$width;50;60" pos="0-$width/2;0;0-30"/></material>
    <extruder pos="0;50;0"><vertices/><vertex pos="0;0;0"/><vertex pos="10;0;0"/><vertex pos="10;0;10"/>
      <vertex pos="0;0;10"/><path/><vertex pos="0;0;0"/><vertex pos="0;20;0"/></extruder>
    <anchor name="top" pos="0;70;0"/>
  </data></model>)";

// The seat template in a library of its own, instanced through the program's entry point.
struct SeatLibrary {
    // Declared before the manager, so the model path is set before the manager is built, and the
    // folder is still there when the manager is destroyed.
    TemplateLibrary library;
    ModelManager manager;
    SeatLibrary() { library.Write("seat.xml", kSeat); }
    // Without an existing node this makes a new instance; with one, the template is applied to
    // that node and the same pointer comes back. The graph is only named in the request as the one
    // the instance is headed for; nothing is inserted here.
    ObjectNode* Instance(float width, ObjectNode* existing = nullptr, SceneNode* graph = nullptr)
    {
        // The argument's key carries the dollar sign, as in the template's expressions, while the
        // template declares the attribute as plain "width". The instance's record is keyed by the
        // plain name too.
        auto args = fw::Dictionary::create({{"$width", double(width)}});
        ODPInstanceRequest request;
        request.manager = &manager;
        // The request gets a bare pointer, so args has to stay alive until the call below returns.
        request.arguments = args.get();
        request.objectNode = existing;
        request.sceneNode = graph;
        return ODPUtils::objFromIncompletePath("Models:seat.xml", request);
    }
};

// GoogleTest names a suite after its fixture and does not let TEST and TEST_F share one. The empty
// class gives the tests that need a GL scene their own suite beside the plain TemplateSceneNodes
// tests.
class TemplateInstanceScene : public SceneGL {};

}  // namespace

TEST(TemplateSceneNodes, InstalledAtStartUp)
{
    // The building scene's kinds (furniture and composite roots too) stand on these.
    auto* installed = dynamic_cast<TemplateSceneNodes*>(&fw::Seam<ITemplateSceneNodes>::get());
    // The cast is made on a pointer, so another provider behind the interface shows up here as
    // null and not as an exception.
    ASSERT_NE(installed, nullptr);
}

TEST(TemplateSceneNodes, KindsByTypeCodeAndTheAbsentOnes)
{
    TemplateSceneNodes& kinds = TemplateSceneNodes::Shared();
    // One row of the table below. The root column picks the creating method: CreateRootNode takes
    // the code alone, CreateNodeOfType the code and the kind.
    struct Case {
        const char* name;
        bool root;
        int code;
        int kind;
        const std::type_info* made;  // null: nothing made
        const char* logged;          // the line an absent kind logs once
    };
    // The kind tells nodes apart only in the rows for types 6 and 7. An unknown light kind still
    // yields a light, the omni one, whereas an unknown type or root code yields null and a log
    // line.
    const Case cases[] = {
        {"anchor", false, 2, 0, &typeid(AnchorNode), nullptr},
        {"flap", false, 19, 0, &typeid(FlapNode), nullptr},
        {"detail map", false, 21, 0, &typeid(DetailMapNode), nullptr},
        {"daylight tag", false, 22, 0, &typeid(DayLightTagNode), nullptr},
        {"omni light", false, 6, 0, &typeid(OmniLightSourceNode), nullptr},
        {"circular light", false, 6, 1, &typeid(CircularSpotLightSourceNode), nullptr},
        {"rectangular light", false, 6, 2, &typeid(RectangularSpotLightSourceNode), nullptr},
        {"light of an unknown kind", false, 6, 7, &typeid(OmniLightSourceNode), nullptr},
        {"cut-out volume", false, 7, 1, &typeid(StencilNode_Stencil), nullptr},
        {"reveal", false, 7, 2, &typeid(StencilNode_Frame), nullptr},
        {"stencil model", false, 7, 3, &typeid(StencilNode_Model), nullptr},
        {"plain stencil", false, 7, 0, &typeid(StencilNode), nullptr},
        {"unknown type", false, 9, 0, nullptr, "no such node type"},
        {"furniture container", true, 16, 0, nullptr, "FurnitureContainerNode::Create - not connected"},
        {"composite container", true, 17, 0, nullptr, "CompositeContainerNode::Create - not connected"},
        {"unknown root", true, 5, 0, nullptr, "no such root type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lines that are logged once per process may have been used up by an earlier row or test.
        // Forgetting them first lets each row count from zero.
        fw::resetLogOnce();
        fw::LogCapture log;
        // Each row asks twice, because one request could not tell a line that is logged once from
        // a line logged at every request.
        for (int i = 0; i < 2; ++i) {
            ObjectNode* n = c.root ? kinds.CreateRootNode(c.code) : kinds.CreateNodeOfType(c.code, c.kind);
            if (!c.made) {
                EXPECT_EQ(n, nullptr);
                continue;
            }
            ASSERT_NE(n, nullptr);
            // typeid demands the exact class; a dynamic_cast would also accept a class derived
            // from the expected one. The null check above has to come first, as typeid of a
            // dereferenced null pointer throws.
            EXPECT_EQ(typeid(*n), *c.made);
            EXPECT_EQ(n->GetType(), c.code);
            n->Delete();
        }
        // The ending of the line decides the expected count: "not connected" appears once for two
        // requests, "no such node type" and "no such root type" appear twice.
        if (c.logged && QString(c.logged).endsWith("not connected"))
            EXPECT_EQ(log.count(c.logged), 1);
        else if (c.logged)
            EXPECT_EQ(log.count(c.logged), 2);
        else
            EXPECT_EQ(log.count("not connected"), 0) << log.lines().join("\n").toStdString();
    }
}

TEST(TemplateSceneNodes, RootsKeepTheirRecordAndTakeTheRootFlag)
{
    TemplateSceneNodes& kinds = TemplateSceneNodes::Shared();
    // Both root codes go through the same checks; they differ in that only 18 connects rooms.
    for (int code : {4, 18}) {
        SCOPED_TRACE(code);
        ObjectNode* root = kinds.CreateRootNode(code);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->GetType(), code);
        EXPECT_EQ(root->ConnectsRooms(), code == 18);
        TemplateInstanceAttributes* record = kinds.InstanceAttributes(root);
        ASSERT_NE(record, nullptr);
        TemplateAttribute depth;
        depth.name = "depth";
        depth.defaultValue = 1;
        depth.min = 0;
        depth.max = 2;
        record->Add(depth);
        // The record is fetched a second time on purpose. Finding the attribute again shows that
        // the first pointer led to the record kept for this root and not to a copy.
        EXPECT_EQ(kinds.InstanceAttributes(root)->Find("depth")->max, 2);
        EXPECT_FALSE(root->IsObjectRoot());
        // Creating a root does not set the flag; it takes this separate call, hence the check on
        // either side of it.
        kinds.SetObjectRootFlag(root);
        EXPECT_TRUE(root->IsObjectRoot());
        root->Delete();
    }
    // Roots made elsewhere, and other kinds, keep no record.
    ObjectRootNode* plain = ObjectRootNode::Create();
    EXPECT_EQ(kinds.InstanceAttributes(plain), nullptr);
    plain->Delete();
    ObjectNode* anchor = kinds.CreateNodeOfType(2, 0);
    EXPECT_EQ(kinds.InstanceAttributes(anchor), nullptr);
    // On a node that is no root the call is accepted and changes nothing.
    kinds.SetObjectRootFlag(anchor);
    EXPECT_FALSE(anchor->IsObjectRoot());
    anchor->Delete();
    // A mirror in the plane given, with the furniture behaviour.
    auto* plane = dynamic_cast<ReflectionPlaneNode*>(kinds.CreateReflectionPlaneNode({0, 1, 0}, 3));
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->GetPlane().normal, pilVector3D<float>(0, 1, 0));
    EXPECT_EQ(plane->GetPlane().d, 3);
    EXPECT_NE(plane->GetBehaviour(), nullptr);
    plane->Delete();
}

TEST_F(TemplateInstanceScene, InstanceOfSceneKindsStandsInTheSceneAndIsDrawn)
{
    SeatLibrary seats;
    ObjectNode* instance = seats.Instance(80);
    ASSERT_NE(instance, nullptr);

    // root → material → cube mesh; extruder mesh; anchor.
    auto* root = dynamic_cast<ObjectRootNode*>(instance);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->IsObjectRoot());
    // Checked before the single nodes, so a stray or missing node anywhere in the tree fails even
    // if the casts below would succeed.
    EXPECT_EQ(nodeCount(root), 5);
    const std::vector<ObjectNode*> top = childrenOf(root);
    ASSERT_EQ(top.size(), 3u);
    auto* material = dynamic_cast<MaterialNode*>(top[0]);
    auto* post = dynamic_cast<MeshNode*>(top[1]);
    auto* anchor = dynamic_cast<AnchorNode*>(top[2]);
    ASSERT_TRUE(material && post && anchor);
    EXPECT_EQ(material->GetName(), "Seat");
    ASSERT_EQ(childrenOf(material).size(), 1u);
    auto* seat = dynamic_cast<MeshNode*>(childrenOf(material)[0]);
    ASSERT_NE(seat, nullptr);
    EXPECT_EQ(seat->GetMeshTag(), 6);
    EXPECT_EQ(post->GetMeshTag(), 17);
    // Six faces of two triangles each. The post arrives at the same number by another way: 4 sides
    // × 2 plus 2 caps × 2.
    EXPECT_EQ(seat->GetPolygonCount(), 12u);
    EXPECT_EQ(post->GetPolygonCount(), 12u);  // four sides and two caps
    EXPECT_TRUE(seat->GetMeshFlags() & MeshNode::Visible);
    EXPECT_EQ(seat->GetMaterialNode(), material);
    EXPECT_EQ(anchor->GetName(), "top");
    // The root finds the anchor by its name, and it is the very node that hangs below it.
    EXPECT_EQ(root->GetAnchorNode("top"), anchor);

    // The instance's record of its template's attributes.
    TemplateInstanceAttributes* record = fw::Seam<ITemplateSceneNodes>::get().InstanceAttributes(root);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->Find("width"), nullptr);
    EXPECT_EQ(record->Find("width")->defaultValue, 80);
    EXPECT_EQ(record->Find("width")->max, 200);

    // Placed in the scene 100 to the right.
    root->SetTransform(pilTransform3D<float>::Translation({100, 0, 0}));
    insert(root);
    // The seat sits two levels below the root and the anchor one, so the graph has to be passed on
    // through the whole subtree.
    EXPECT_EQ(seat->GetSceneNode(), scene);
    EXPECT_EQ(anchor->GetSceneNode(), scene);
    const pilVector3D<float> anchorAt = anchor->GetWorldTransform().translation;
    // The anchor's own position (0, 70, 0) plus the root's shift (100, 0, 0).
    EXPECT_NEAR(anchorAt.x, 100, 1e-4);
    EXPECT_NEAR(anchorAt.y, 70, 1e-4);
    // With width 80 the cube runs from 0 - 80/2 = -40 to 40 in x, and the shift of 100 makes that
    // 60 to 140. In z it starts at 0 - 30 and is 60 deep.
    expectBox(seat->GetAABB(), {60, 0, -30, 140, 50, 30}, "seat");
    // The outline is 10 by 10 from the origin and is swept 20 upwards from y = 50, which gives 50
    // to 70; x is shifted by 100.
    expectBox(post->GetAABB(), {100, 50, 0, 110, 70, 10}, "post");
    // The union of the two: the seat gives the extent in x and z, the post raises the top from 50
    // to 70.
    expectBox(root->GetAABB_Recursive(), {60, 0, -30, 140, 70, 30}, "instance");

    // Drawn: the seat in its material's colour, nothing beside it.
    material->SetMaterial(SmartPointer<Material>(new Material(nullptr, 0.1f, 0.2f, 0.9f)));
    // The camera looks straight at the middle of the seat: x is (60 + 140) / 2 = 100 and y is (0 +
    // 50) / 2 = 25. The centre pixel therefore falls on its front face.
    placeCamera({100, 25, 400}, {100, 25, 0});
    const QImage image = render();
    // Saved before the colours are checked, so the picture is there to look at when they fail.
    image.save(QCoreApplication::applicationDirPath() + "/template_instance.png");
    const QRgb centre = at(image, kWidth / 2, kHeight / 2);
    // The material is 0.9 blue and 0.1 red, about 230 and 26 of 255. The limits stay well away
    // from both, because lighting changes the exact values.
    EXPECT_GT(qBlue(centre), 120) << std::hex << centre;
    EXPECT_LT(qRed(centre), 80) << std::hex << centre;
    const QRgb beside = at(image, 4, kHeight / 2);
    EXPECT_NE(beside, centre);
}

TEST(TemplateSceneNodes, UpdateRewritesTheSameNodes)
{
    SeatLibrary seats;
    ObjectNode* root = seats.Instance(80);
    ASSERT_NE(root, nullptr);
    ObjectNode* material = childrenOf(root)[0];
    ObjectNode* seat = childrenOf(material)[0];
    // An update must keep the node pointers valid, for others may hold them. The root, the
    // material and the mesh are each compared with the pointers taken before it.
    EXPECT_EQ(seats.Instance(120, root), root);
    EXPECT_EQ(childrenOf(root)[0], material);
    EXPECT_EQ(childrenOf(material)[0], seat);
    EXPECT_EQ(nodeCount(root), 5);
    // 0 - 120/2 = -60, and 120 further on is 60. The root was never moved, so the box lies about
    // the origin.
    expectBox(seat->GetAABB(), {-60, 0, -30, 60, 50, 30}, "wider seat");
    // Declared once, though instanced twice.
    EXPECT_EQ(fw::Seam<ITemplateSceneNodes>::get().InstanceAttributes(root)->SortedKeys(), QStringList{"width"});
    root->Delete();
}

// An instance whose insertion is still a queued message is not in its graph yet, though the
// graph's threads may walk it the moment the message is applied: its update holds the write
// lock of the graph it is headed for, and so waits for that graph's readers.
TEST(TemplateSceneNodes, AnUpdateOfAnInstanceHeadedForAGraphWaitsForItsReaders)
{
    SeatLibrary seats;
    ObjectNode* root = seats.Instance(80);
    ASSERT_NE(root, nullptr);
    SceneNode* scene = SceneNode::CreateInstance(nullptr, false, nullptr);
    scene->SetRedrawDelegate(nullptr);
    // Two signals between the threads: the reader sets reading once it holds its context, and the
    // test sets release to let it go.
    std::atomic<bool> reading{false}, release{false};
    std::thread reader([&] {
        ObjectNodeReadContext context(scene);
        reading = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    // Without this wait the updates could run before the reader has entered the graph, and the
    // second one would then have nothing to wait for.
    while (!reading)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Of no graph, it does not wait.
    auto own = std::async(std::launch::async, [&] { return seats.Instance(100, root); });
    // The long limit matters only on failure. The reader is still inside the graph at this point,
    // so finishing at all shows that this update did not need it.
    EXPECT_EQ(own.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(own.get(), root);
    auto headed = std::async(std::launch::async, [&] { return seats.Instance(120, root, scene); });
    // A timeout is the expected result: the update has to be still waiting, since the reader has
    // not been released.
    EXPECT_EQ(headed.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    // The release has to come before both the join and the get, as the reader loops until it sees
    // the flag and the update waits for the reader.
    release = true;
    reader.join();
    EXPECT_EQ(headed.get(), root);
    // The update that had to wait was carried out in full: the mesh has the box for width 120, not
    // the one for the 100 set before it.
    expectBox(childrenOf(childrenOf(root)[0])[0]->GetAABB(), {-60, 0, -30, 60, 50, 30}, "wider seat");
    // The root never entered the graph, which was only named in the request, so the two are
    // deleted separately.
    root->Delete();
    scene->Delete();
}

// A lamp: a shade and the light hanging in it, placed by the template within the model; a spot
// beside it with its shape among the light's attributes.
const char* const kLamp = R"(<model>
  <attributes><attribute name="height" defaultvalue="70" min="30" max="150"/></attributes>
  <data>
    <material name="Shade"><cylinder pos="-20;0;-20" size="40;20;40" res="12"/></material>
    <light type="omni" pos="0;height*0.1-10;0" color="1;0.5;0.25" intensity="0.6" hasFlare="no"/>
    <light type="Rectangular" pos="30;height;0" width="0.4" luminance="2"/>
  </data></model>)";

TEST_F(TemplateInstanceScene, TheLightsOfAnInstanceShineFromTheirPlaceInItsRoomUntilItGoes)
{
    TemplateLibrary library;
    library.Write("lamp.xml", kLamp);
    ModelManager manager;
    ODPInstanceRequest request;
    request.manager = &manager;
    // No arguments are passed, so height takes its default of 70, on which the light positions
    // below rest.
    ObjectNode* lamp = ODPUtils::objFromIncompletePath("Models:lamp.xml", request);
    ASSERT_NE(lamp, nullptr);
    // The furniture's room is its root's; the model hangs under a ceiling at (100, 250, 50).
    lamp->SetProperty(QStringLiteral("roomId"), 7);
    lamp->SetTransform(pilTransform3D<float>::Translation({100, 250, 50}));
    // The scene may have lights of its own; the later counts are compared with this number and not
    // with zero.
    const size_t before = scene->GetLightSources().size();
    insert(lamp);

    // A light belongs to the lamp if the lamp is met on the way up its parents. Each light is
    // added at most once, as a node occurs only once among its own ancestors.
    std::vector<const LightSourceNode*> mine;
    for (const LightSourceNode* l : scene->GetLightSources())
        for (const ObjectNode* n = l; n; n = n->GetParent())
            if (n == lamp)
                mine.push_back(l);
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(scene->GetLightSources().size(), before + 2);
    const OmniLightSourceNode* omni = nullptr;
    const RectangularSpotLightSourceNode* spot = nullptr;
    // The lights are told apart by class, so the order in which the scene lists them does not
    // matter.
    for (const LightSourceNode* l : mine) {
        if (auto* o = dynamic_cast<const OmniLightSourceNode*>(l))
            omni = o;
        if (auto* r = dynamic_cast<const RectangularSpotLightSourceNode*>(l))
            spot = r;
    }
    ASSERT_TRUE(omni && spot);
    const pilVector3D<float> at = omni->GetLightPosition();
    EXPECT_NEAR(at.x, 100, 1e-3);
    EXPECT_NEAR(at.y, 250 - 3, 1e-3);  // 70 * 0.1 - 10 from the model's origin
    EXPECT_NEAR(at.z, 50, 1e-3);
    EXPECT_NEAR(omni->GetLuminance(), 0.6f, 1e-5);
    EXPECT_NEAR(omni->GetColor().g, 0.5f, 1e-5);
    EXPECT_NEAR(omni->GetColor().b, 0.25f, 1e-5);
    EXPECT_FALSE(omni->GetHasFlare());
    // The room was set on the root alone, before the insertion; both lights report it from there.
    EXPECT_EQ(omni->GetLightRoomId(), 7);
    // 100 + 30 in x and, on the next line, 250 + 70 in y: the root's place plus the light's place
    // in the model.
    EXPECT_NEAR(spot->GetLightPosition().x, 130, 1e-3);
    EXPECT_NEAR(spot->GetLightPosition().y, 320, 1e-3);
    EXPECT_NEAR(spot->GetLuminance(), 2, 1e-5);
    EXPECT_NEAR(spot->width, 0.4f, 1e-5);
    // The light in the template states a width but no height, so 0.2 does not come from its text.
    // The template's own attribute called height, 70, must not end up here.
    EXPECT_NEAR(spot->height, 0.2f, 1e-5);
    EXPECT_EQ(spot->GetLightRoomId(), 7);

    // Moved with the model.
    scene->SetNodeTransform(lamp, pilTransform3D<float>::Translation({-40, 250, 0}));
    settle();
    EXPECT_NEAR(omni->GetLightPosition().x, -40, 1e-3);
    EXPECT_NEAR(omni->GetLightPosition().z, 0, 1e-3);

    // Gone with the model.
    scene->DeleteNode(lamp);
    settle();
    // Both lights have left the scene's list with their model. From the deletion on, lamp, omni
    // and spot must not be used, so only the count is compared.
    EXPECT_EQ(scene->GetLightSources().size(), before);
}
