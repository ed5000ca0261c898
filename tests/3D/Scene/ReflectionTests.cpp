// The reflection pass: a mirror floor whose capture was shown gets the scene drawn into its
// capture mirrored in the floor (what stands below the floor cut away), and the next frame shows
// the mirrored box on the floor under it. Writes reflection_capture.png and reflection_frame.png.
#include "Classes/3D/Resources/FramebufferObject.h"
#include "Classes/3D/Resources/MeshCreator.h"
#include "Classes/3D/Scene/MeshBatches.h"
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "SceneGLSupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

#include <vector>

namespace {

class Reflections : public SceneGL {
public:
    void SetUp() override
    {
        SceneGL::SetUp();
        if (HasFatalFailure())
            return;
        // The floor: a grey slab whose top is the mirror plane y = 0, in tiles of two greys.
        plane = ReflectionPlaneNode::Create(0, nullptr, pilPlane<float>({0, 1, 0}, 0));
        SmartPointer<Material> greys[2] = {SmartPointer<Material>(new Material(nullptr, 0.5f, 0.5f, 0.5f)),
                                           SmartPointer<Material>(new Material(nullptr, 0.6f, 0.6f, 0.6f))};
        for (auto& grey : greys)
            grey->reflectiveness = 0.7f;
        const int side = tilesASide();
        const float tile = 600.0f / float(side);
        for (int i = 0; i < side; ++i)
            for (int j = 0; j < side; ++j) {
                MeshCreator builder;
                builder.AddCube({(float(i) + 0.5f) * tile - 300, -5, (float(j) + 0.5f) * tile - 300}, {tile, 10, tile},
                                nullptr, nullptr, nullptr);
                MeshNode* slab = MeshNode::Create(1, builder, 0, 0);
                auto* material = MaterialNode::CreateInstance(MaterialNodeResource::DVT);
                material->SetMaterial(greys[(i + j) % 2]);
                material->AddSubNode(slab, false);
                plane->AddSubNode(material, false);
                tiles.push_back(material);
            }
        ObjectRootNode* floor = ObjectRootNode::Create();
        floor->SetRootFlag(true);
        floor->AddSubNode(plane, false);
        insert(floor);
        insert(MakeBox({0, 40, 0}, {60, 80, 60}, 1, 0, 0));         // red, standing on the floor
        insert(MakeBox({0, -120, 0}, {80, 80, 80}, 0, 1, 0));       // green, under the floor
        placeCamera({0, 160, 420}, {0, 0, 0});
    }

    // The reflection pass of a frame, as the owner's frame runs it before it draws the scene.
    void captureReflections()
    {
        fbo->bind();
        glViewport(0, 0, kWidth, kHeight);
        {
            RenderContext context(0, nullptr, nullptr, scene, "Reflections", 1);
            setSun(context);
            context.SetViewportSize(kWidth, kHeight);
            context.camera = activeCamera();
            context.sceneNode = scene;
            ObjectNodeReadContext read(scene, true);
            context.ApplyCamera();
            scene->RenderReflections(context, read);
            read.Clear();
        }
        glFinish();
        fbo->release();
    }

    // The capture's pixels, top row first.
    QImage capture() const
    {
        FramebufferObject* target = plane->GetCapture().get();
        if (!target)
            return {};
        const int w = int(target->GetWidth()), h = int(target->GetHeight());
        std::vector<uint8_t> rows(size_t(w) * size_t(h) * 4);
        target->ReadRGBA(rows.data(), uint32_t(w), uint32_t(h));
        QImage image(w, h, QImage::Format_RGBA8888);
        for (int y = 0; y < h; ++y)
            std::memcpy(image.scanLine(h - 1 - y), rows.data() + size_t(y) * size_t(w) * 4, size_t(w) * 4);
        return image;
    }

    virtual int tilesASide() const { return 1; }

    ReflectionPlaneNode* plane = nullptr;
    std::vector<MaterialNode*> tiles;
};

// A mirror floor of 6 x 6 tiles: a sub-node list long enough to be drawn merged.
class TiledReflections : public Reflections {
    int tilesASide() const override { return 6; }
};

int differingTilePixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

bool reddish(QRgb p) { return qRed(p) > qGreen(p) + 60 && qRed(p) > qBlue(p) + 60; }
bool greenish(QRgb p) { return qGreen(p) > qRed(p) + 60 && qGreen(p) > qBlue(p) + 60; }

// The rows (top first) that hold reddish pixels, and how many there are.
struct RedRows {
    int count = 0, top = 1 << 30, bottom = -1;
};
RedRows redRows(const QImage& image, int x0, int x1)
{
    RedRows r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = x0; x < x1; ++x)
            if (reddish(image.pixel(x, y))) {
                ++r.count;
                r.top = std::min(r.top, y);
                r.bottom = std::max(r.bottom, y);
            }
    return r;
}

void save(const QImage& image, const char* name)
{
    image.save(QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name)));
}

}  // namespace

TEST_F(Reflections, AShownMirrorCapturesTheSceneMirroredAndTheNextFrameShowsIt)
{
    // The first frame shows the floor without a capture, and marks the plane as shown.
    const QImage before = render(nullptr, 1);
    EXPECT_GT(plane->GetUseCount(), 0u);
    const RedRows box = redRows(before, 0, kWidth);
    ASSERT_GT(box.count, 50) << "the red box in view";

    captureReflections();
    EXPECT_EQ(plane->GetUseCount(), 0u) << "captured";
    const QImage captured = capture();
    ASSERT_EQ(captured.width(), kWidth);
    ASSERT_EQ(captured.height(), kHeight);
    save(captured, "reflection_capture.png");
    // The box seen in the mirror: on the screen below the box itself, where the floor shows it.
    const RedRows mirrored = redRows(captured, 0, kWidth);
    ASSERT_GT(mirrored.count, 50);
    EXPECT_GT(mirrored.top, box.top + 10);
    EXPECT_GT(mirrored.bottom, box.bottom);
    // What lies under the floor is cut away.
    int green = 0;
    for (int y = 0; y < captured.height(); ++y)
        for (int x = 0; x < captured.width(); ++x)
            green += greenish(captured.pixel(x, y));
    EXPECT_EQ(green, 0);

    // The next frame lays the capture over the floor: red shows under the box.
    const QImage after = render(nullptr, 1);
    save(after, "reflection_frame.png");
    const RedRows shown = redRows(after, 0, kWidth);
    EXPECT_GT(shown.bottom, box.bottom + 5);
    EXPECT_GT(shown.count, box.count + 20);
}

// Seen from under the mirror there is nothing to capture; a plane nobody showed is left alone.
TEST_F(Reflections, NoCaptureFromBehindTheMirrorOrOfAPlaneNotShown)
{
    captureReflections();
    EXPECT_FALSE(plane->GetCapture()) << "not shown yet: nothing drawn";
    render(nullptr, 1);
    ASSERT_GT(plane->GetUseCount(), 0u);
    placeCamera({0, -60, 420}, {0, -60, 0});
    captureReflections();
    EXPECT_EQ(plane->GetUseCount(), 0u);
    EXPECT_FALSE(plane->GetCapture()) << "the eye is behind the mirror";
}

TEST_F(TiledReflections, MergedMirrorTilesDrawTheNodeByNodePictureWithTheOverlay)
{
    struct Restore {
        ~Restore() { MeshBatches::ResetAllowed(); }
    } restore;
    MeshBatches::SetAllowed(true);
    const QImage before = render(nullptr, 1);
    const RedRows box = redRows(before, 0, kWidth);
    ASSERT_GT(box.count, 50) << "the red box in view";
    captureReflections();
    const auto compare = [&](const char* step) {
        SCOPED_TRACE(step);
        MeshBatches::SetAllowed(true);
        const QImage merged = render(nullptr, 1);
        const int mergedCalls = drawCalls;
        MeshBatches::SetAllowed(false);
        const QImage nodeByNode = render(nullptr, 1);
        const int nodeByNodeCalls = drawCalls;
        MeshBatches::SetAllowed(true);
        // Alike but where two tiles' edges meet at one depth (a few pixels of the seams): there
        // each overlay follows its own tile node by node, and both the merged tiles.
        EXPECT_LE(differingTilePixels(merged, nodeByNode), 4);
        // 36 tiles, each with its overlay, node by node; two greys merged.
        EXPECT_LT(mergedCalls * 4, nodeByNodeCalls) << mergedCalls << " merged against " << nodeByNodeCalls;
        return merged;
    };
    const QImage mirrored = compare("as built");
    save(mirrored, "reflection_tiles_merged.png");
    // The capture shows on the merged tiles: red under the box.
    const RedRows shown = redRows(mirrored, 0, kWidth);
    EXPECT_GT(shown.bottom, box.bottom + 5);
    EXPECT_GT(shown.count, box.count + 20);
    {
        // The tiles stop reflecting: the next frame shows no mirrored box.
        ObjectNodeWriteContext w(scene);
        const SmartPointer<Material> matte(new Material(nullptr, 0.5f, 0.5f, 0.5f));
        for (MaterialNode* tile : tiles)
            tile->SetMaterial(matte);
    }
    const QImage plain = compare("the mirror taken away");
    EXPECT_LT(redRows(plain, 0, kWidth).count, shown.count - 20);
}
