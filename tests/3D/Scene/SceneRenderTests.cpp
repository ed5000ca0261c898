// Scenes drawn on real GL: lit boxes before the sky, stencil cut-outs, forced opacities, and
// the frame written as a picture.
#include "Classes/3D/Resources/MeshCreator.h"
#include "Classes/3D/Scene/EnvironmentNode.h"
#include "Classes/3D/Scene/InspectorObjectNodeSet.h"
#include "Classes/3D/Scene/MeshBatches.h"
#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Platform/GL/GL.h"
#include "SceneGLSupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

#include <array>

namespace {

int red(QRgb c) { return qRed(c); }
int green(QRgb c) { return qGreen(c); }
int blue(QRgb c) { return qBlue(c); }

// Draws its volume only into the stencil buffer: nothing while colour writes are on.
class WindowStencil : public MeshNode {
public:
    static MemoryPool<WindowStencil>& Pool()
    {
        static auto* pool = new MemoryPool<WindowStencil>;
        return *pool;
    }
    static WindowStencil* Create(MeshCreator& builder)
    {
        auto* node = new (Pool().Alloc()) WindowStencil;
        builder.WriteToMeshNode(node, 0);
        node->InvalidateOwnAABB();
        node->InvalidateAABB();
        return node;
    }
    WindowStencil() : MeshNode(2, 0, Visible | CanCastShadows) {}
    void Delete() override { DeleteInto(this, Pool()); }
    void RenderPass_Default(RenderContext& context) override
    {
        GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
        glGetBooleanv(GL_COLOR_WRITEMASK, mask);
        const uint32_t step = context.renderPass & RenderContext::StencilStepMask;
        if (!mask[0] && (step == 1 || step == 2))
            RenderPass_GeometryOnly(context);
        steps.push_back(int(step));
    }
    std::vector<int> steps;
};

class SceneRender : public SceneGL {};

}  // namespace

TEST_F(SceneRender, LitCubeStandsInFrontOfTheSky)
{
    insert(MakeBox({0, 100, 0}, {200, 200, 200}, 0.9f, 0.1f, 0.1f));
    placeCamera({0, 150, 700}, {0, 100, 0});
    const QImage image = render();
    const QRgb cube = at(image, kWidth / 2, kHeight / 2);
    EXPECT_GT(red(cube), 120) << std::hex << cube;
    EXPECT_LT(green(cube), 60) << std::hex << cube;
    // Above the cube: the day sky.
    const QRgb sky = at(image, kWidth / 2, 4);
    EXPECT_GT(blue(sky), red(sky)) << std::hex << sky;
    EXPECT_GT(blue(sky), 100) << std::hex << sky;
    // The face toward the light is brighter than the same cube lit from behind.
    sunDirection = {0, 0.2f, -1};
    const QRgb unlit = at(render(), kWidth / 2, kHeight / 2);
    EXPECT_GT(red(cube), red(unlit) + 60) << std::hex << cube << " " << unlit;
}

TEST_F(SceneRender, StencilSubNodeCutsAWindowOutOfTheWall)
{
    struct Case {
        const char* name;
        bool withStencil;
        bool holeShowsBackground;
    };
    const Case cases[] = {{"plain wall", false, false}, {"wall with window", true, true}};
    placeCamera({0, 0, 600}, {0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshNode* wallMesh = nullptr;
        ObjectRootNode* wall = MakeBox({0, 0, 0}, {400, 300, 20}, 0.1f, 0.8f, 0.1f, 0, &wallMesh);
        WindowStencil* window = nullptr;
        if (c.withStencil) {
            // The window's opening as the face the camera sees, in front of the wall.
            MeshCreator builder;
            const uint32_t a = builder.AddVertex3f(-50, -50, 30), b = builder.AddVertex3f(50, -50, 30);
            const uint32_t d = builder.AddVertex3f(50, 50, 30), e = builder.AddVertex3f(-50, 50, 30);
            builder.AddQuad(a, b, d, e);
            window = WindowStencil::Create(builder);
            wall->AddStencilSubNode(window, false);
        }
        insert(wall);
        const QImage image = render(nullptr, 2);
        const QRgb hole = at(image, kWidth / 2, kHeight / 2);
        const QRgb solid = at(image, kWidth / 2 + 35, kHeight / 2);
        EXPECT_GT(green(solid), 100) << std::hex << solid;
        EXPECT_LT(red(solid), 80) << std::hex << solid;
        if (c.holeShowsBackground) {
            EXPECT_EQ(hole, qRgba(255, 255, 255, 255)) << std::hex << hole;
            // Counted in, counted out, drawn with colour, then after the wall: in the opaque and
            // in the blended pass.
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->steps, (std::vector<int>{2, 1, 1, 3, 2, 1, 1, 3}));
        } else {
            EXPECT_GT(green(hole), 100) << std::hex << hole;
        }
        scene->DeleteNode(wall);
        settle();
    }
}

TEST_F(SceneRender, ForcedOpacityAppliesOnlyToTheOwnersView)
{
    MaterialNode* material = nullptr;
    ObjectRootNode* box = MakeBox({0, 0, 0}, {300, 300, 300}, 1, 0, 0, 0, nullptr, &material);
    insert(box);
    // The other view shares the graph and shows the box.
    InspectorObjectNodeSet shown(box);
    scene->GetSceneNodeRefs().SetVisibleObjects(shown);
    scene->BeginGroupMessages();
    scene->SetProperty(material, QString("forcedOpacity"), 0.3f);
    scene->EndGroupMessages();
    settle();
    scene->SetProperty(QString("lightingMode"), 0);
    placeCamera({0, 0, 700}, {0, 0, 0});
    struct Case {
        bool owner;
        int minGreen, maxGreen;
    };
    // Over white: 30 % red leaves about 70 % of green; opaque red leaves next to none (the other
    // view lights it with its own light, whose specular adds a little).
    for (const Case& c : {Case{true, 150, 200}, Case{false, 0, 40}}) {
        SCOPED_TRACE(c.owner ? "owner" : "other");
        const QRgb p = at(render(nullptr, 2, c.owner), kWidth / 2, kHeight / 2);
        EXPECT_EQ(red(p), 255) << std::hex << p;
        EXPECT_GE(green(p), c.minGreen) << std::hex << p;
        EXPECT_LE(green(p), c.maxGreen) << std::hex << p;
    }
    scene->GetSceneNodeRefs().ClearVisibleObjects();
}

TEST_F(SceneRender, BoxesWithCameraSkyAndGroundAreWrittenAsAPicture)
{
    insert(MakeBox({0, 100, 0}, {200, 200, 200}, 0.85f, 0.2f, 0.15f));
    insert(MakeBox({-320, 60, -150}, {120, 120, 300}, 0.2f, 0.4f, 0.85f));
    insert(MakeBox({300, 40, 120}, {160, 80, 160}, 0.9f, 0.8f, 0.2f));
    placeCamera({250, 320, 900}, {0, 60, 0});
    const QImage image = render();
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath("scene_boxes.png");
    // As a window shows it: the colour without the framebuffer alpha.
    ASSERT_TRUE(image.convertToFormat(QImage::Format_RGB888).save(path)) << path.toStdString();
    // The ground below the boxes is not the sky above them.
    EXPECT_NE(at(image, 4, kHeight - 4), at(image, 4, 4));
}

// The same scene from the same camera draws the same nodes in the same order, frame after frame,
// after other cameras drew it and after a box moved away and back (the root's cull index rebuilt).
TEST_F(SceneRender, TheSameCameraDrawsTheSameNodes)
{
    std::vector<ObjectRootNode*> boxes;
    for (int i = 0; i < 24; ++i)
        for (int j = 0; j < 24; ++j) {
            boxes.push_back(MakeBox({float(i) * 60, 20, float(j) * 60}, {40, 40, 40}, 0.2f + float(i) / 40, 0.5f,
                                    0.2f + float(j) / 40));
            scene->InsertSubNode(scene, boxes.back());
        }
    settle();
    const auto frameFrom = [&](const pilVector3D<float>& eye, const pilVector3D<float>& target) {
        placeCamera(eye, target);
        std::vector<const ObjectNode*> drawn;
        drawnNodes = &drawn;
        render();
        drawnNodes = nullptr;
        return drawn;
    };
    const pilVector3D<float> outside{-300, 500, -300}, across{700, 0, 700};
    const std::vector<const ObjectNode*> first = frameFrom(outside, across);
    ASSERT_GT(first.size(), 100u);
    EXPECT_EQ(frameFrom(outside, across), first);
    // A camera inside the field sees only part of it; the first camera again sees what it saw.
    const std::vector<const ObjectNode*> inside = frameFrom({700, 30, 700}, {1400, 30, 700});
    EXPECT_LT(inside.size(), first.size());
    EXPECT_EQ(frameFrom(outside, across), first);
    // A box moves out of view and back.
    ObjectRootNode* moved = boxes[300];
    const pilTransform3D<float> was = moved->GetTransform();
    scene->SetNodeTransform(moved, pilTransform3D<float>::Translation({-5000, 0, 0}) * was);
    settle();
    const std::vector<const ObjectNode*> without = frameFrom(outside, across);
    EXPECT_LT(without.size(), first.size());
    scene->SetNodeTransform(moved, was);
    settle();
    EXPECT_EQ(frameFrom(outside, across), first);
}

namespace {
// A cube at its place in the root's own frame (no transform of its own), under a material node
// of one of the given materials, under a root-flagged object root.
ObjectRootNode* makePlacedBox(const pilVector3D<float>& centre, float size, const SmartPointer<Material>& material,
                              MeshNode** meshOut = nullptr, MaterialNode** materialOut = nullptr,
                              bool textureCoordinates = false)
{
    MeshCreator builder;
    // With texture coordinates the mesh hands GL other arrays than one without.
    MeshCreator::FaceTexture faces[6];
    for (MeshCreator::FaceTexture& f : faces)
        for (int i = 0; i < 8; ++i)
            f.uv[i] = float((i * 3) % 4) / 3;
    builder.AddCube(centre, {size, size, size}, textureCoordinates ? faces : nullptr, nullptr, nullptr);
    MeshNode* mesh = MeshNode::Create(1, builder, 0, 0);
    auto* node = MaterialNode::CreateInstance(MaterialNodeResource::DVT);
    node->SetMaterial(material);
    node->AddSubNode(mesh, false);
    ObjectRootNode* root = ObjectRootNode::Create();
    root->SetRootFlag(true);
    root->AddSubNode(node, false);
    if (meshOut)
        *meshOut = mesh;
    if (materialOut)
        *materialOut = node;
    return root;
}

int differingPixels(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

struct MergingOff {
    MergingOff() { MeshBatches::SetAllowed(false); }
    ~MergingOff() { MeshBatches::SetAllowed(true); }
};

// Merging on for the test, as the program runs after it.
struct MergingOn {
    MergingOn() { MeshBatches::SetAllowed(true); }
    ~MergingOn() { MeshBatches::ResetAllowed(); }
};

// Red, green and blue, each shared by many boxes.
std::array<SmartPointer<Material>, 3> threeSharedMaterials()
{
    return {SmartPointer<Material>(new Material(nullptr, 0.8f, 0.2f, 0.2f)),
            SmartPointer<Material>(new Material(nullptr, 0.2f, 0.8f, 0.2f)),
            SmartPointer<Material>(new Material(nullptr, 0.3f, 0.3f, 0.9f))};
}
}  // namespace

// A field of boxes seen from outside draws its meshes merged into a few arrays, and the picture is
// the node-by-node one to the pixel: with shared and own materials, a box under a transform,
// see-through boxes, and after a box was rebuilt elsewhere, a material changed and a box deleted.
TEST_F(SceneRender, MergedMeshesDrawTheNodeByNodePicture)
{
    MergingOn on;
    const std::array<SmartPointer<Material>, 3> shared = threeSharedMaterials();
    std::vector<MeshNode*> meshes;
    std::vector<MaterialNode*> materials;
    std::vector<ObjectRootNode*> roots;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j) {
            const int k = i * 20 + j;
            // Every seventh box has a material of its own.
            const SmartPointer<Material> m =
                k % 7 == 0 ? SmartPointer<Material>(new Material(nullptr, 0.9f, 0.9f, float(k % 5) / 5)) : shared[k % 3];
            MeshNode* mesh = nullptr;
            MaterialNode* material = nullptr;
            roots.push_back(makePlacedBox({float(i) * 70, 20, float(j) * 70}, 40, m, &mesh, &material));
            meshes.push_back(mesh);
            materials.push_back(material);
            scene->InsertSubNode(scene, roots.back());
        }
    // One box under a transform of its own and one see-through box among the merged ones.
    scene->InsertSubNode(scene, MakeBox({-100, 20, 300}, {40, 40, 40}, 0.9f, 0.6f, 0.1f));
    settle();
    // See-through boxes in a row and apart, of shared and own materials: blended in their order.
    const auto forceOpacity = [&](float opacity) {
        scene->BeginGroupMessages();
        for (int k : {45, 46, 47, 48, 70, 133})
            scene->SetProperty(materials[size_t(k)], QString("forcedOpacity"), opacity);
        scene->EndGroupMessages();
        settle();
    };
    forceOpacity(0.4f);
    placeCamera({-400, 600, -400}, {700, 0, 700});

    const auto compare = [&](const char* step) {
        SCOPED_TRACE(step);
        const QImage merged = render();
        const int mergedCalls = drawCalls;
        QImage nodeByNode;
        int nodeByNodeCalls = 0;
        {
            MergingOff off;
            nodeByNode = render();
            nodeByNodeCalls = drawCalls;
        }
        EXPECT_EQ(differingPixels(merged, nodeByNode), 0);
        EXPECT_GT(nodeByNodeCalls, 390);
        // The boxes of a shared material in a run of sub-nodes draw in one call.
        EXPECT_LT(mergedCalls * 3, nodeByNodeCalls) << mergedCalls << " merged against " << nodeByNodeCalls;
        return merged;
    };
    const QImage first = compare("as built");
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath("scene_merged_boxes.png");
    EXPECT_TRUE(first.convertToFormat(QImage::Format_RGB888).save(path)) << path.toStdString();
    // The field fills the picture: a run of boxes in view, not the sky alone.
    EXPECT_NE(at(first, kWidth / 2, kHeight / 2), at(first, kWidth / 2, 2));
    {
        // The first box's mesh moves in place (new geometry, the same nodes): it shows at once.
        ObjectNodeWriteContext w(scene);
        MeshCreator builder;
        builder.AddCube({300, 200, 300}, {120, 120, 120}, nullptr, nullptr, nullptr);
        meshes[0]->UpdateMesh(builder, 0);
        roots[0]->InvalidateAABB();
    }
    const QImage moved = compare("a mesh rebuilt elsewhere");
    EXPECT_GT(differingPixels(first, moved), 100);
    {
        ObjectNodeWriteContext w(scene);
        materials[200]->SetMaterial(SmartPointer<Material>(new Material(nullptr, 1, 1, 0)));
    }
    const QImage recoloured = compare("a material changed");
    EXPECT_GT(differingPixels(moved, recoloured), 0);
    scene->DeleteNode(roots[210]);
    settle();
    compare("a box deleted");
    forceOpacity(1.0f);
    compare("the see-through box opaque again");
}

// Boxes whose meshes hand GL different arrays (with and without texture coordinates) share a run
// and draw merged, each kind from a buffer of its own, and see-through boxes of one material with
// one of another between them that the frustum leaves out draw in one call: the picture is the
// node-by-node one to the pixel, in a field where the see-through boxes' order shows (drawn the
// other way round the picture differs).
TEST_F(SceneRender, MergedGroupsOfMixedArraysAndSkippedStepsDrawTheNodeByNodePicture)
{
    MergingOn on;
    const std::array<SmartPointer<Material>, 3> shared = threeSharedMaterials();
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j) {
            const int k = i * 12 + j;
            scene->InsertSubNode(scene, makePlacedBox({float(i) * 70, 20, float(j) * 70}, 40, shared[size_t(k % 3)],
                                                      nullptr, nullptr, k % 2 == 1));
        }
    settle();
    placeCamera({-400, 600, -400}, {500, 0, 500});
    // A row of see-through boxes across the line of sight, overlapping in the picture: red and
    // blue in turn, then red, blue far behind the camera, red.
    const SmartPointer<Material> red(new Material(nullptr, 0.9f, 0.1f, 0.1f));
    const SmartPointer<Material> blue(new Material(nullptr, 0.1f, 0.2f, 0.9f));
    const auto seeThroughRow = [&](bool reversed, bool withHidden) {
        std::vector<std::pair<pilVector3D<float>, SmartPointer<Material>>> row;
        for (int n = 0; n < 6; ++n)
            row.push_back({{float(100 + 40 * n), 60, float(300 - 40 * n)}, n % 2 ? blue : red});
        row.push_back({{260, 80, 260}, red});
        if (withHidden)
            row.push_back({{-3000, 60, -3000}, blue});  // behind the camera
        row.push_back({{300, 80, 300}, red});
        if (reversed)
            std::reverse(row.begin(), row.end());
        std::vector<ObjectRootNode*> roots;
        scene->BeginGroupMessages();
        for (const auto& [centre, material] : row) {
            MaterialNode* node = nullptr;
            roots.push_back(makePlacedBox(centre, 60, material, nullptr, &node));
            scene->InsertSubNode(scene, roots.back());
            scene->SetProperty(node, QString("forcedOpacity"), 0.5f);
        }
        scene->EndGroupMessages();
        settle();
        return roots;
    };
    const auto frames = [&] {
        const QImage merged = render();
        const int calls = drawCalls;
        MergingOff off;
        const QImage nodeByNode = render();
        EXPECT_EQ(differingPixels(merged, nodeByNode), 0);
        EXPECT_LT(calls * 3, drawCalls) << calls << " merged against " << drawCalls;
        return std::make_pair(merged, calls);
    };
    const auto removeAll = [&](const std::vector<ObjectRootNode*>& roots) {
        for (ObjectRootNode* r : roots)
            scene->DeleteNode(r);
        settle();
    };
    std::vector<ObjectRootNode*> row = seeThroughRow(false, true);
    const auto [inOrder, callsWithHidden] = frames();
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath("scene_merged_mixed.png");
    EXPECT_TRUE(inOrder.convertToFormat(QImage::Format_RGB888).save(path)) << path.toStdString();
    removeAll(row);
    row = seeThroughRow(false, false);
    const auto [withoutHidden, callsWithoutHidden] = frames();
    // The box out of view draws nothing, and the two reds either side of it take one call, as
    // when they follow one another.
    EXPECT_EQ(differingPixels(inOrder, withoutHidden), 0);
    EXPECT_EQ(callsWithHidden, callsWithoutHidden);
    removeAll(row);
    row = seeThroughRow(true, true);
    const QImage reversed = frames().first;
    EXPECT_GT(differingPixels(inOrder, reversed), 50);
}

// A frame after one that changed nothing finds the merged runs unchanged without walking them (but
// the few it audits in turn); a write, a material's opacity changed in place and a mesh hidden
// without a lock each show as the node-by-node drawing shows them.
TEST_F(SceneRender, MergedRunsAreWalkedAgainOnlyAfterAChange)
{
    MergingOn on;
    const std::array<SmartPointer<Material>, 3> shared = threeSharedMaterials();
    constexpr int kSide = 40;  // 1,600 boxes: 50 runs
    std::vector<MeshNode*> meshes;
    std::vector<MaterialNode*> materials;
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kSide; ++j) {
            MeshNode* mesh = nullptr;
            MaterialNode* material = nullptr;
            scene->InsertSubNode(scene, makePlacedBox({float(i) * 50, 15, float(j) * 50}, 30, shared[(i + j) % 3],
                                                      &mesh, &material));
            meshes.push_back(mesh);
            materials.push_back(material);
        }
    settle();
    // A row of see-through boxes whose materials alternate: drawn one after another in their order.
    scene->BeginGroupMessages();
    for (int k = 400; k < 420; ++k)
        scene->SetProperty(materials[size_t(k)], QString("forcedOpacity"), 0.4f);
    scene->EndGroupMessages();
    settle();
    placeCamera({-300, 500, -300}, {1000, 0, 1000});
    const auto matchesNodeByNode = [&](const QImage& merged) {
        MergingOff off;
        return differingPixels(merged, render());
    };
    const QImage first = render();
    EXPECT_EQ(matchesNodeByNode(first), 0);
    const auto walksOfAFrame = [&] {
        const uint64_t before = MeshBatches::WalkCount();
        render();
        return MeshBatches::WalkCount() - before;
    };
    EXPECT_LE(walksOfAFrame(), uint64_t(MeshBatches::kAuditedRunsPerFrame));
    EXPECT_LE(walksOfAFrame(), uint64_t(MeshBatches::kAuditedRunsPerFrame));
    // A write session (here one that changes nothing): every run in view is walked again.
    { ObjectNodeWriteContext w(scene); }
    EXPECT_GT(walksOfAFrame(), uint64_t(2 * MeshBatches::kAuditedRunsPerFrame));
    // A material edited in place, as the palette's edits reach the scene: the next frame shows it.
    shared[1]->opacity = 0.5f;
    const QImage edited = render();
    EXPECT_GT(differingPixels(first, edited), 100);
    EXPECT_EQ(matchesNodeByNode(edited), 0);
    // A mesh hidden with nothing written under the lock: found by the audit within one round of runs.
    meshes[kSide * kSide / 2 + kSide / 2]->SetMeshFlags(0);
    QImage hidden;
    for (int frame = 0; frame * MeshBatches::kAuditedRunsPerFrame < kSide * kSide / MeshBatches::kRunLength + 8; ++frame)
        hidden = render();
    EXPECT_GT(differingPixels(edited, hidden), 0);
    EXPECT_EQ(matchesNodeByNode(hidden), 0);
}
