// The ten-room flat baked and drawn with its light maps: the tiles reach GL at the first frame,
// the floors are lit brighter under their lights than in their corners, and shadows show.
// Writes lit_flat.png beside the test binary.
#include "Classes/3D/Resources/LightMapManager.h"
#include "Classes/3D/Resources/LightingComputation.h"
#include "Classes/3D/Resources/SharedTextureContainer.h"
#include "Classes/3D/Scene/CameraNode.h"
#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/MeshBatches.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/Scene/WorkManager.h"
#include "GLFixture.h"
#include "LightingTestSupport.h"
#include "Platform/Core/RunLoop.h"
#include "bench/LightFlat.h"
#include "tests/support/FramebufferImage.h"
#include "tests/support/LookAt.h"
#include "tests/support/SceneFramebuffer.h"

#include <QtCore/QCoreApplication>
#include <QtOpenGL/QOpenGLFramebufferObject>

#include <cstring>
#include <map>
#include <tuple>
#include <memory>

namespace {

class LitFlat : public GLFixture {
public:
    static constexpr int kW = 800, kH = 420;
    void SetUp() override
    {
        GLFixture::SetUp();
        fbo = makeDepthStencilFramebuffer(kW, kH);
        ASSERT_TRUE(fbo);
        scene = SceneNode::CreateInstance(nullptr, false, nullptr);
        scene->SetRedrawDelegate(nullptr);
        scene->SetProperty("lightingMode", 2);
    }
    void TearDown() override
    {
        scene->Delete();
        fbo.reset();
        GLFixture::TearDown();
    }
    void settle() { SettleLightingScene(scene); }
    // bufferArrays: how many arrays the drawing handed from GL buffer objects; drawCalls: how many
    // draw calls its meshes made.
    QImage render(int* bufferArrays = nullptr, int* drawCalls = nullptr)
    {
        fbo->bind();
        glViewport(0, 0, kW, kH);
        {
            RenderContext context(0, nullptr, nullptr, scene, "LitFlat::render()", 1);
            context.backgroundMode = 1;
            scene->RenderScene(context, nullptr, kW, kH, nullptr);
            if (bufferArrays)
                *bufferArrays = context.bufferObjectArrays;
            if (drawCalls)
                *drawCalls = context.drawCalls;
        }
        GLint bound = -1;
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
        EXPECT_EQ(bound, 0) << "a drawing leaves no buffer bound for the client arrays of other GL code";
        glFinish();
        QImage image = readFramebufferImage(kW, kH);
        fbo->release();
        return image;
    }
    static int brightness(const QImage& image, int x, int y)
    {
        const QRgb p = image.pixel(x, y);
        return qRed(p) + qGreen(p) + qBlue(p);
    }

    std::unique_ptr<QOpenGLFramebufferObject> fbo;
    SceneNode* scene = nullptr;
};

}  // namespace

TEST_F(LitFlat, TheBakedFlatIsDrawnWithItsLightMaps)
{
    lightflat::Flat flat = lightflat::Build(5, 2);
    for (ObjectNode* n : flat.nodes)
        scene->InsertSubNode(scene, n);
    settle();
    scene->MakePermission();
    WorkManager pool(4);
    ASSERT_TRUE(RunLightMapComputation(scene, pool));
    scene->RevokePermissions();
    LightMapManager* manager = scene->GetLightMapManager();
    ASSERT_GT(manager->GetContainerCount(), 0);

    // From above and in front; the ceilings turn their backs to the camera and are culled.
    auto* camera = dynamic_cast<CameraNode*>(scene->GetActiveCamera());
    ASSERT_NE(camera, nullptr);
    scene->SetNodeTransform(camera, lookAtTransform({1000, 1500, 1450}, {1000, 0, 350}));
    settle();
    const QImage image = render();
    image.save(QCoreApplication::applicationDirPath() + QStringLiteral("/lit_flat.png"));

    // The first frame made and filled every tile's textures.
    for (int i = 0; i < manager->GetContainerCount(); ++i) {
        LightMapContainer* tile = manager->GetContainer(i);
        EXPECT_NE(tile->GetLightMapID(), LightMapContainer::kNoTexture);
        EXPECT_TRUE(tile->IsValid());
    }
    // Something lit is on screen, and not everything is one colour.
    int lit = 0, dark = 0;
    for (int y = 0; y < kH; y += 4)
        for (int x = 0; x < kW; x += 4) {
            const int b = brightness(image, x, y);
            lit += b > 300;
            dark += b < 60;
        }
    EXPECT_GT(lit, 500);
    EXPECT_GT(dark, 50);
}

namespace {
int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}
struct BufferObjectsAllowed {
    explicit BufferObjectsAllowed(bool allowed) { OpenGL::SetBufferObjectsAllowed(allowed); }
    ~BufferObjectsAllowed() { OpenGL::ResetBufferObjectsAllowed(); }
};
}  // namespace

// The meshes drawn from GL buffer objects give the pixels of the client arrays, before the bake
// and after it rewrote the buffers (colours and light-map coordinates, copied to GL again).
TEST_F(LitFlat, BufferObjectsDrawTheSamePixelsAsClientArrays)
{
    ASSERT_TRUE(OpenGL::SupportsBufferObjects());
    lightflat::Flat flat = lightflat::Build(5, 2);
    for (ObjectNode* n : flat.nodes)
        scene->InsertSubNode(scene, n);
    settle();
    auto* camera = dynamic_cast<CameraNode*>(scene->GetActiveCamera());
    ASSERT_NE(camera, nullptr);
    scene->SetNodeTransform(camera, lookAtTransform({1000, 1500, 1450}, {1000, 0, 350}));
    settle();

    const auto both = [&](const char* when) {
        int fromBuffers = 0, fromClient = -1;
        QImage buffered;
        {
            // On llvmpipe the program itself would hand client arrays.
            BufferObjectsAllowed on(true);
            buffered = render(&fromBuffers);
        }
        QImage client;
        {
            BufferObjectsAllowed off(false);
            client = render(&fromClient);
        }
        EXPECT_GT(fromBuffers, 0) << when;
        EXPECT_EQ(fromClient, 0) << when;
        EXPECT_EQ(differingPixels(buffered, client), 0) << when;
        return buffered;
    };
    const QImage unlit = both("before the bake");

    scene->MakePermission();
    WorkManager pool(4);
    ASSERT_TRUE(RunLightMapComputation(scene, pool));
    scene->RevokePermissions();
    settle();
    const QImage lit = both("after the bake");
    EXPECT_GT(differingPixels(unlit, lit), 1000) << "the bake changed what is drawn";
}

// The baked flat drawn with its meshes merged gives the node-by-node pixels but where coplanar faces
// meet: light maps, their tiles and the vertex colours come through the merged arrays.
TEST_F(LitFlat, MergedMeshesDrawTheLightMapsOfTheNodeByNodePicture)
{
    struct Restore {
        ~Restore() { MeshBatches::ResetAllowed(); }
    } restore;
    lightflat::Flat flat = lightflat::Build(5, 2);
    // The pieces of one colour share one material, as a plan's surfaces of one finish do.
    std::map<std::tuple<float, float, float>, SmartPointer<Material>> shared;
    for (ObjectNode* n : flat.nodes) {
        auto* material = n->GetSubNodes().GetFirst() ? dynamic_cast<MaterialNode*>(n->GetSubNodes().GetFirst()) : nullptr;
        const MaterialColor* c = material && material->GetMaterial() ? material->GetMaterial()->GetDiffuseColor() : nullptr;
        if (!c)
            continue;
        SmartPointer<Material>& m = shared[{c->r, c->g, c->b}];
        if (!m)
            m = material->GetMaterial();
        material->SetMaterial(m);
    }
    ASSERT_LT(shared.size(), 12u);
    for (ObjectNode* n : flat.nodes)
        scene->InsertSubNode(scene, n);
    settle();
    scene->MakePermission();
    WorkManager pool(4);
    ASSERT_TRUE(RunLightMapComputation(scene, pool));
    scene->RevokePermissions();
    settle();
    auto* camera = dynamic_cast<CameraNode*>(scene->GetActiveCamera());
    ASSERT_NE(camera, nullptr);
    scene->SetNodeTransform(camera, lookAtTransform({1000, 1500, 1450}, {1000, 0, 350}));
    settle();
    int mergedCalls = 0, nodeCalls = 0;
    MeshBatches::SetAllowed(true);
    const QImage merged = render(nullptr, &mergedCalls);
    MeshBatches::SetAllowed(false);
    const QImage nodeByNode = render(nullptr, &nodeCalls);
    // Where two crossing walls' tops lie in one plane at one depth, the one drawn last shows; the
    // merged arrays draw some of them in another order, and their light maps differ there: a few
    // dozen pixels of the 336,000 at most.
    const int differing = differingPixels(merged, nodeByNode);
    EXPECT_GE(differing, 0);
    EXPECT_LT(differing, 60);
    merged.save(QCoreApplication::applicationDirPath() + QStringLiteral("/lit_flat_merged.png"));
    EXPECT_LT(mergedCalls * 2, nodeCalls) << mergedCalls << " merged against " << nodeCalls;
    // Lit: not one colour.
    int lit = 0;
    for (int y = 0; y < kH; y += 4)
        for (int x = 0; x < kW; x += 4)
            lit += brightness(merged, x, y) > 300;
    EXPECT_GT(lit, 500);
}
