// Offscreen pictures of a node: the sketch from above and the perspective thumbnail.
#include "Classes/3D/Resources/FramebufferObject.h"
#include "Classes/3D/Scene/NodeImage.h"
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "SceneGLSupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

namespace {

class NodeImages : public SceneGL {
public:
    void SetUp() override
    {
        SceneGL::SetUp();
        target.reset(FramebufferObject::Create(64, 48, false, false, false));
        ASSERT_NE(target, nullptr);
        ASSERT_EQ(target->GetWidth(), 64u);
        // A model whose box starts at its origin, as models are made.
        MaterialNode* material = nullptr;
        box = MakeBox({0, 0, 0}, {200, 100, 100}, 0.8f, 0.2f, 0.2f, 0, nullptr, &material);
        material->SetTransform(pilTransform3D<float>::Translation({100, 50, 50}));
    }
    void TearDown() override
    {
        if (box)
            box->Delete();
        target.reset();
        SceneGL::TearDown();
    }
    std::unique_ptr<FramebufferObject> target;
    ObjectRootNode* box = nullptr;
};

}  // namespace

TEST_F(NodeImages, TopViewIsAWhiteFillInsideABlackOutlineWithAMargin)
{
    NodeImageRequest request;
    request.topView = true;
    request.sketchMode = 2;
    const QImage image = ObjectNode::GetImage(box, request, *target);
    ASSERT_EQ(image.size(), QSize(64, 48));
    image.save(QDir(QCoreApplication::applicationDirPath()).filePath("node_top_view.png"));
    // The box in its own coordinates fills the picture but for two pixels on every side.
    EXPECT_EQ(image.pixel(32, 24), qRgba(255, 255, 255, 255));
    for (const QPoint p : {QPoint(0, 24), QPoint(63, 24), QPoint(32, 0), QPoint(32, 47)})
        EXPECT_EQ(qAlpha(image.pixel(p)), 0) << "the margin stays clear at " << p.x() << "," << p.y();
    auto outlined = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (image.pixel(x, y) == qRgba(0, 0, 0, 255))
                    return true;
        return false;
    };
    EXPECT_TRUE(outlined(1, 4, 24, 24)) << "left edge";
    EXPECT_TRUE(outlined(59, 62, 24, 24)) << "right edge";
    EXPECT_TRUE(outlined(32, 32, 1, 4)) << "one long edge";
    EXPECT_TRUE(outlined(32, 32, 43, 46)) << "the other";
}

TEST_F(NodeImages, PerspectiveThumbnailShowsTheLitBoxInTheMiddle)
{
    NodeImageRequest request;
    request.viewDirection = {0.3f, 0.4f, 1};
    const QImage image = ObjectNode::GetImage(box, request, *target);
    ASSERT_EQ(image.size(), QSize(64, 48));
    image.save(QDir(QCoreApplication::applicationDirPath()).filePath("node_thumbnail.png"));
    const QRgb middle = image.pixel(32, 24);
    EXPECT_EQ(qAlpha(middle), 255);
    EXPECT_GT(qRed(middle), qGreen(middle) + 20) << std::hex << middle;
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(63, 47)), 0);
}

// A node of the scene pictured through a read context: the same picture, drawn while the context
// keeps the graph still; a context that holds no scene draws nothing.
TEST_F(NodeImages, AReadContextPicturesANodeOfItsScene)
{
    insert(box);
    NodeImageRequest request;
    request.topView = true;
    request.sketchMode = 2;
    const QImage direct = ObjectNode::GetImage(box, request, *target);
    ObjectNodeReadContext read(scene);
    const QImage viaContext = read.GetImage(box, request, *target);
    read.Clear();
    ASSERT_EQ(viaContext.size(), QSize(64, 48));
    EXPECT_EQ(viaContext, direct);
    EXPECT_TRUE(read.GetImage(box, request, *target).isNull()) << "cleared";
    // The scene deletes it with the graph.
    box = nullptr;
}
