// The scene's render entry points on real GL: the owner's background by clear mode, a shared
// graph's visible objects under its own camera (nothing without any), the highlight marks of
// the hovered object, the selection and the drop target, and the mirrored scene of a reflection
// plane.
#include "Classes/3D/Resources/MeshCreator.h"
#include "Classes/3D/Scene/InspectorObjectNodeSet.h"
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Classes/3D/Scene/SceneNodeRefs.h"
#include "Classes/3D/Scene/SceneRenderOwner.h"
#include "Platform/Core/Log.h"
#include "Platform/GL/GL.h"
#include "SceneGLSupport.h"
#include "tests/support/FramebufferImage.h"

#include <QtCore/QCoreApplication>

#include <cmath>
#include <functional>

namespace {

// The view a frame is drawn for, as the scene object answers it.
class TestOwner : public fw::Object, public SceneRenderOwner {
public:
    bool owner = true, groundPlane = false, highlights = false;
    int cameraCalls = 0;
    float sizeAsked = 0;
    bool IsSceneNodeOwner() const override { return owner; }
    bool IsGroundPlaneEnabled() override { return groundPlane; }
    bool WantsToHighlightHoveredObjects() override { return highlights; }
    void ApplyCameraForSize(float& size, ObjectNode*, ObjectNodeReadContext&) override
    {
        ++cameraCalls;
        sizeAsked = size;
    }
};

class SceneRenderEntry : public SceneGL {
public:
    // One frame with the context set up by the caller, into a framebuffer cleared to the colour
    // first.
    QImage frame(const std::function<void(RenderContext&)>& setUp, QRgb before = qRgba(0, 255, 0, 255),
                 const std::function<void(RenderContext&)>& draw = nullptr)
    {
        fbo->bind();
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(qRed(before) / 255.0f, qGreen(before) / 255.0f, qBlue(before) / 255.0f, qAlpha(before) / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        {
            RenderContext context(0, nullptr, nullptr, scene, "SceneRenderEntry", 1);
            context.scene = &owner;
            setSun(context);
            setUp(context);
            if (draw) {
                context.SetViewportSize(kWidth, kHeight);
                context.camera = activeCamera();
                draw(context);
            } else {
                scene->RenderScene(context, nullptr, kWidth, kHeight, nullptr);
            }
        }
        glFinish();
        QImage image = readFramebufferImage(kWidth, kHeight);
        fbo->release();
        return image;
    }
    static int countPixels(const QImage& image, const std::function<bool(QRgb)>& test)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += test(image.pixel(x, y));
        return n;
    }
    // Neither a view that does not highlight nor a print draws the marks.
    void expectNoMarksUnlessHighlighting(const std::function<bool(QRgb)>& isMark)
    {
        owner.highlights = false;
        EXPECT_EQ(countPixels(frame([](RenderContext& context) { context.backgroundMode = 1; }), isMark), 0);
        owner.highlights = true;
        EXPECT_EQ(countPixels(frame([](RenderContext& context) {
                      context.backgroundMode = 1;
                      context.drawHoverHighlights = false;
                  }),
                              isMark),
                  0);
    }
    TestOwner owner;
};

bool isRedMark(QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; }
bool isYellowMark(QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 60; }
bool isWhiteMark(QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; }

// Where a world point lands in the image of a frame drawn with the world-to-screen matrix.
QPoint onScreen(const float m[16], const pilVector3D<float>& p)
{
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    const float x = (m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12]) / w;
    const float y = (m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13]) / w;
    return {int(std::lround((x + 1) / 2 * SceneGL::kWidth)), int(std::lround((1 - y) / 2 * SceneGL::kHeight))};
}

// Whether a pixel within 3 of the point passes the test.
bool markedNear(const QImage& image, QPoint at, const std::function<bool(QRgb)>& test)
{
    for (int y = at.y() - 3; y <= at.y() + 3; ++y)
        for (int x = at.x() - 3; x <= at.x() + 3; ++x)
            if (image.rect().contains(x, y) && test(image.pixel(x, y)))
                return true;
    return false;
}

}  // namespace

TEST_F(SceneRenderEntry, OwnerBackgroundFollowsTheClearMode)
{
    struct Case {
        int mode;
        QRgb corner;
        bool logged;
    };
    for (const Case& c : {Case{0, qRgba(0, 0, 0, 0), false}, Case{1, qRgba(0, 0, 0, 255), false},
                          Case{2, qRgba(255, 255, 255, 255), false}, Case{3, qRgba(0, 0, 0, 0), true}}) {
        SCOPED_TRACE(c.mode);
        fw::LogCapture log;
        const QImage image = frame([&](RenderContext& context) { context.backgroundMode = c.mode; });
        EXPECT_EQ(image.pixel(2, 2), c.corner) << std::hex << image.pixel(2, 2);
        EXPECT_EQ(log.lines().contains("RenderForSceneNodeOwner - unhandled case : 3"), c.logged);
    }
    // The sky draws over the cleared frame in mode -1.
    const QImage sky = frame([](RenderContext& context) { context.backgroundMode = -1; });
    EXPECT_NE(sky.pixel(kWidth / 2, 2), qRgba(0, 0, 0, 0));
    // A view with the ground plane draws it instead of any background.
    owner.groundPlane = true;
    placeCamera({0, 300, 900}, {0, 0, 0});
    for (int mode : {-1, 2}) {
        SCOPED_TRACE(mode);
        const QImage ground = frame([&](RenderContext& context) { context.backgroundMode = mode; });
        EXPECT_EQ(ground.pixel(kWidth / 2, 2), qRgba(0, 0, 0, 0));  // above the horizon: the clear only
        EXPECT_NE(ground.pixel(kWidth / 2, kHeight - 3), qRgba(0, 0, 0, 0));  // the ground below it
    }
}

TEST_F(SceneRenderEntry, ASharedViewWithoutVisibleObjectsDrawsNothing)
{
    insert(MakeBox({0, 0, 0}, {300, 300, 300}, 1, 0, 0));
    placeCamera({0, 0, 700}, {0, 0, 0});
    owner.owner = false;
    const QImage image = frame([](RenderContext& context) { context.backgroundMode = 1; });
    EXPECT_EQ(image.pixel(kWidth / 2, kHeight / 2), qRgba(0, 255, 0, 255));  // not even cleared
    EXPECT_EQ(owner.cameraCalls, 0);
}

TEST_F(SceneRenderEntry, ASharedViewDrawsItsVisibleObjectsUnderItsOwnCamera)
{
    // The red box far off to the side; the blue one at the origin is not among the visible objects.
    ObjectRootNode* far = MakeBox({2000, 0, 0}, {300, 300, 300}, 1, 0, 0);
    insert(far);
    insert(MakeBox({0, 0, -600}, {300, 300, 300}, 0, 0, 1));
    placeCamera({0, 0, 700}, {0, 0, 0});
    owner.owner = false;
    InspectorObjectNodeSet one(far);
    scene->GetSceneNodeRefs().SetVisibleObjects(one);
    const QImage alone = frame([](RenderContext&) {});
    EXPECT_EQ(owner.cameraCalls, 1);
    EXPECT_EQ(owner.sizeAsked, 100.0f);
    // One object alone is drawn in its own frame, so it stands before the camera at the origin.
    const QRgb centre = alone.pixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(qRed(centre), 100) << std::hex << centre;
    EXPECT_LT(qBlue(centre), 40) << std::hex << centre;
    EXPECT_EQ(alone.pixel(2, 2), qRgba(0, 0, 0, 0));  // cleared, no sky
    EXPECT_EQ(countPixels(alone, [](QRgb p) { return qBlue(p) > 100 && qRed(p) < 40; }), 0);

    // Two are drawn where they are: the red one is out of view, the second one in front.
    ObjectRootNode* nearBox = MakeBox({0, 0, 0}, {200, 200, 200}, 0, 1, 0);
    insert(nearBox);
    InspectorObjectNodeSet two(far);
    two.AddObject(nearBox);
    scene->GetSceneNodeRefs().SetVisibleObjects(two);
    const QImage both = frame([](RenderContext&) {});
    const QRgb middle = both.pixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(qGreen(middle), 100) << std::hex << middle;
    EXPECT_LT(qRed(middle), 40) << std::hex << middle;
    scene->GetSceneNodeRefs().ClearVisibleObjects();
}

TEST_F(SceneRenderEntry, HighlightsMarkTheSelectionStillInTheSceneAndTheDropTarget)
{
    MaterialNode* material = nullptr;
    ObjectRootNode* box = MakeBox({0, 0, 0}, {200, 200, 200}, 0, 0, 1, 0, nullptr, &material);
    insert(box);
    ObjectRootNode* gone = MakeBox({0, 0, 0}, {400, 400, 400}, 0, 0, 1);  // never in the scene
    placeCamera({300, 300, 700}, {0, 0, 0});
    auto black = [](RenderContext& context) { context.backgroundMode = 1; };
    owner.highlights = true;
    EXPECT_EQ(countPixels(frame(black), isRedMark), 0);

    scene->ApplySelection(new InspectorObjectNodeSet(box));
    const QImage selected = frame(black);
    selected.save(QCoreApplication::applicationDirPath() + "/scene_highlight_marks.png");
    EXPECT_GT(countPixels(selected, isRedMark), 12);
    expectNoMarksUnlessHighlighting(isRedMark);

    scene->ApplySelection(new InspectorObjectNodeSet(gone));
    EXPECT_EQ(countPixels(frame(black), isRedMark), 0);
    scene->ApplySelection(new InspectorObjectNodeSet);
    EXPECT_EQ(countPixels(frame(black), isRedMark), 0);

    scene->SetHoveredMaterialNode(material);
    const QImage drop = frame(black);
    EXPECT_GT(countPixels(drop, isYellowMark), 12);
    EXPECT_EQ(countPixels(drop, isRedMark), 0);
    scene->SetHoveredMaterialNode(nullptr);
    scene->ApplySelection(nullptr);
    gone->Delete();
}

TEST_F(SceneRenderEntry, HoverMarksBoxTheHoveredObjectAndItsHoveredPart)
{
    // One object of two parts: a cube of 100 at the origin and one of 50 at x 150.
    MeshNode* big = nullptr;
    MaterialNode* material = nullptr;
    ObjectRootNode* object = MakeBox({0, 0, 0}, {100, 100, 100}, 0, 0, 1, 0, &big, &material);
    MeshCreator builder;
    builder.AddCube({150, 0, 0}, {50, 50, 50}, nullptr, nullptr, nullptr);
    MeshNode* small = MeshNode::Create(1, builder, 0, 0);
    material->AddSubNode(small, false);
    insert(object);
    MeshNode* goneMesh = nullptr;
    ObjectRootNode* gone = MakeBox({0, 0, 0}, {400, 400, 400}, 0, 0, 1, 0, &goneMesh);  // never in the scene
    placeCamera({62, 0, 500}, {62, 0, 0});
    owner.highlights = true;
    float matrix[16] = {};
    auto black = [](RenderContext& context) { context.backgroundMode = 1; };
    auto draw = [&](RenderContext& context) { scene->RenderScene(context, nullptr, kWidth, kHeight, matrix); };

    // Front upper corners of the boxes grown by 5: the object's right one, the small part's left
    // one and the big part's right one, none shared by another box.
    const pilVector3D<float> objectCorner{180, 55, 55}, smallCorner{120, 30, 30}, bigCorner{55, 55, 55};
    struct Case {
        const char* name;
        ObjectNode *node, *root;
        bool objectMarked, smallMarked, bigMarked;
    };
    for (const Case& c : {Case{"nothing hovered", nullptr, nullptr, false, false, false},
                          Case{"the small part", small, object, true, true, false},
                          Case{"the big part", big, object, true, false, true},
                          Case{"a part outside any object", small, nullptr, false, true, false},
                          Case{"the object itself", object, object, true, false, false},
                          Case{"nodes no longer in the scene", goneMesh, gone, false, false, false}}) {
        SCOPED_TRACE(c.name);
        scene->SetHover(c.node, c.root);
        const QImage image = frame(black, qRgba(0, 255, 0, 255), draw);
        if (c.node == small && c.root == object)
            image.save(QCoreApplication::applicationDirPath() + "/scene_hover_marks.png");
        EXPECT_EQ(markedNear(image, onScreen(matrix, objectCorner), isWhiteMark), c.objectMarked);
        EXPECT_EQ(markedNear(image, onScreen(matrix, smallCorner), isWhiteMark), c.smallMarked);
        EXPECT_EQ(markedNear(image, onScreen(matrix, bigCorner), isWhiteMark), c.bigMarked);
        if (!c.objectMarked && !c.smallMarked && !c.bigMarked) {
            EXPECT_EQ(countPixels(image, isWhiteMark), 0);
        }
    }

    // The pointer over the small part, as the view posts it: the worker records the hover.
    scene->ClearHover();
    const QPoint smallCentre = onScreen(matrix, {150, 0, 25});
    scene->OnMouseMove(SceneMouseEvent{0, float(smallCentre.x()), kHeight / 2.0f, 0}, nullptr,
                       pilRectangle<int>(0, 0, kWidth, kHeight));
    settle();
    EXPECT_EQ(scene->GetHoveredNode(), small);
    EXPECT_EQ(scene->GetHoveredObjectRootNode(), object);
    const QImage moved = frame(black, qRgba(0, 255, 0, 255), draw);
    EXPECT_TRUE(markedNear(moved, onScreen(matrix, objectCorner), isWhiteMark));
    EXPECT_TRUE(markedNear(moved, onScreen(matrix, smallCorner), isWhiteMark));

    expectNoMarksUnlessHighlighting(isWhiteMark);

    // A selected object hovered shows the selection's marks over the hover's.
    scene->ApplySelection(new InspectorObjectNodeSet(object));
    const QImage both = frame(black, qRgba(0, 255, 0, 255), draw);
    both.save(QCoreApplication::applicationDirPath() + "/scene_hover_and_selection_marks.png");
    EXPECT_TRUE(markedNear(both, onScreen(matrix, objectCorner), isRedMark));
    EXPECT_FALSE(markedNear(both, onScreen(matrix, objectCorner), isWhiteMark));
    EXPECT_TRUE(markedNear(both, onScreen(matrix, smallCorner), isWhiteMark));
    scene->ApplySelection(nullptr);
    scene->ClearHover();
    gone->Delete();
}

TEST_F(SceneRenderEntry, TheReflectionSceneDrawsTheNodesOverTheSkyAndNeverTheGroundPlane)
{
    insert(MakeBox({0, 0, 0}, {300, 300, 300}, 1, 0, 0));
    placeCamera({0, 300, 700}, {0, 0, 0});
    auto reflection = [&](RenderContext& context) {
        ObjectNodeReadContext readContext(scene, true);
        scene->RenderReflectionScene(context, readContext);
        readContext.Clear();
        EXPECT_EQ(context.renderPassFunction, RenderContext::PassFunction::Default);
    };
    const QImage withSky = frame([](RenderContext&) {}, qRgba(0, 255, 0, 255), reflection);
    const QRgb centre = withSky.pixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(qRed(centre), 100) << std::hex << centre;
    EXPECT_NE(withSky.pixel(kWidth / 2, 2), qRgba(0, 0, 0, 0));  // the sky
    EXPECT_NE(withSky.pixel(kWidth / 2, 2), qRgba(0, 255, 0, 255));

    owner.groundPlane = true;
    const QImage plain = frame([](RenderContext&) {}, qRgba(0, 255, 0, 255), reflection);
    EXPECT_EQ(plain.pixel(kWidth / 2, 2), qRgba(0, 0, 0, 0));  // neither sky nor ground plane
    EXPECT_EQ(plain.pixel(kWidth / 2, kHeight - 3), qRgba(0, 0, 0, 0));
    EXPECT_GT(qRed(plain.pixel(kWidth / 2, kHeight / 2)), 100);
}

TEST_F(SceneRenderEntry, WorldTransformLockedReadsUnderItsOwnContext)
{
    ObjectRootNode* box = MakeBox({10, 20, 30}, {1, 1, 1}, 1, 1, 1);
    insert(box);
    const pilTransform3D<float> t = SceneNode::GetWorldTransformLocked(box, scene);
    EXPECT_EQ(t.translation, (pilVector3D<float>{10, 20, 30}));
    EXPECT_FALSE(ObjectNodeReadContext::IsThreadRegistered());
}
