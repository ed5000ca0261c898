// The render context's camera, frustum, light 0 cache, viewports and material stack, the field of
// view configurations and the camera registry, on real GL where GL state is the point.
#include "Classes/3D/Scene/EnvironmentNode.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/GL/GL.h"
#include "SceneGLSupport.h"
#include "SceneTestSupport.h"

#include <cmath>

namespace {

// Gives the GL cases a suite of their own; the fixture makes a context, framebuffer and scene for
// each one, while the plain TEST cases need no GL.
class RenderContextGL : public SceneGL {};

// Lets GL's projection stack do the arithmetic, so a context must be current. The result is read
// before the pop, which restores the caller's projection; the matrix mode is left at GL_MODELVIEW
// whatever it was before.
pilTransform3D<float> gluPerspectiveMatrix(double fov, double aspect, double n, double f)
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(fov, aspect, n, f);
    pilTransform3D<float> m;
    glGetFloatv(GL_PROJECTION_MATRIX, m.Data());
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    return m;
}

}  // namespace

TEST(FieldOfView, AutomaticFieldOfViewFollowsTheViewportShape)
{
    // A field of view of -1 asks for the automatic one. The expected values fit 82.5 - 17.5 * w /
    // h with a floor of 20: 800x400 gives 82.5 - 35 = 47.5, and 1000x250 would give 12.5 and so
    // becomes 20. A height of 0 counts as 1, so 1.5x0 gives 82.5 - 26.25 = 56.25.
    const FOVConfig_3D automatic(-1, 1, 10000);
    struct Case {
        float w, h, expected;
    };
    const Case cases[] = {{400, 400, 65}, {800, 400, 47.5f}, {1000, 250, 20}, {300, 900, 76.666f},
                          {1.5f, 0, 56.25f}};
    for (const Case& c : cases)
        EXPECT_NEAR(automatic.GetFieldOfView(c.w, c.h), c.expected, 1e-3f) << c.w << "x" << c.h;
    // A field of view that is given is returned as it stands, even for the wide shape that brought
    // the automatic one down to 20.
    EXPECT_EQ(FOVConfig_3D(40, 1, 100).GetFieldOfView(1000, 250), 40);
}

TEST(FieldOfView, DescriptionsAndCopies)
{
    const FOVConfig_2D flat(-1, 301);
    EXPECT_EQ(flat.Describe(), "FOVConfig_2D, near=-1.000, far=301.000");
    // The flat configuration ignores the viewport: for this tall shape the automatic 3D rule would
    // give about 82.3.
    EXPECT_EQ(flat.GetFieldOfView(10, 1000), 65);
    // The unique_ptr owns the clone. Its source is a temporary that is gone by the next line, so
    // the description has to come from the copy's own data.
    std::unique_ptr<IFOVConfig> copy(FOVConfig_3D(-1, 0.1f, 100000).Clone());
    EXPECT_EQ(copy->Describe(), "FOVConfig_3D, fov=-1.000, near=0.100, far=100000.000");
}

TEST(CameraMaths, EyePointForBoxFillsTheFieldOfView)
{
    const pilVector3D<float> eye = EyePointForBox({0, 0, 0}, {2, 2, 2}, {0, 0, 1}, 60);
    EXPECT_NEAR(eye.x, 1, 1e-5f);
    EXPECT_NEAR(eye.y, 1, 1e-5f);
    // The box's bounding sphere has radius sqrt(3), and a 60 degree view touches it at sqrt(3) /
    // sin(30) = 2 * sqrt(3) from the centre, which puts the eye at z = 1 + 3.464.
    EXPECT_NEAR(eye.z, 1 + 2 * std::sqrt(3.0f), 1e-4f);
    // A zero direction cannot be normalised; the eye is then the box's centre itself, with no NaN
    // in it.
    const pilVector3D<float> centre = EyePointForBox({0, 0, 0}, {2, 4, 6}, {0, 0, 0}, 60);
    EXPECT_EQ(centre, pilVector3D<float>(1, 2, 3));
    // A longer direction is normalised first.
    const pilVector3D<float> far = EyePointForBox({0, 0, 0}, {2, 2, 2}, {0, 0, 5}, 60);
    EXPECT_NEAR(far.z, eye.z, 1e-4f);
}

TEST(CameraMaths, RigidInverseUndoesTheTransform)
{
    // LookAt yields only a rotation and a translation, which is what a rigid inverse relies on; a
    // scaled transform would not come back as the identity.
    const pilTransform3D<float> camera = LookAt({3, 4, 5}, {0, 1, 0});
    const pilTransform3D<float> product = RigidInverse(camera) * camera;
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product.Data()[i], pilTransform3D<float>::Identity().Data()[i], 1e-5f) << i;
}

TEST_F(RenderContextGL, PerspectiveTransformIsTheSymmetricFrustum)
{
    for (float fov : {20.0f, 65.0f, 85.0f}) {
        const pilTransform3D<float> ours = PerspectiveTransform(fov, 1.5f, 1, 10000);
        const pilTransform3D<float> reference = gluPerspectiveMatrix(fov, 1.5, 1, 10000);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(ours.Data()[i], reference.Data()[i], 1e-4f * std::max(1.0f, std::fabs(reference.Data()[i])))
                << fov << " " << i;
    }
}

TEST_F(RenderContextGL, ApplyCameraSetsMatricesAndFrustum)
{
    placeCamera({0, 0, 500}, {0, 0, 0});
    RenderContext context(0, nullptr, nullptr, scene, "test", 1);
    context.camera = activeCamera();
    // A viewport without height has no aspect ratio, so applying the camera must leave the frustum
    // invalid and the projection at identity.
    context.SetViewportSize(kWidth, 0);
    context.ApplyCamera();
    EXPECT_FALSE(context.frustumValid);
    EXPECT_EQ(context.projectionTransform, pilTransform3D<float>::Identity());

    context.SetViewportSize(kWidth, kHeight);
    context.ApplyCamera();
    ASSERT_TRUE(context.frustumValid);
    EXPECT_TRUE(context.isCameraTransformApplied);
    pilTransform3D<float> modelView;
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView.Data());
    EXPECT_EQ(modelView, context.cameraViewTransform);
    // cameraTransform is the camera's placement in the scene, so it holds the eye;
    // cameraViewTransform is the matrix that GL gets.
    EXPECT_NEAR(context.cameraTransform.translation.z, 500, 1e-3f);
    // Planes point inward: the camera's target is inside all six.
    for (const pilPlane<float>& p : context.frustum.planes) {
        EXPECT_GT(p.normal.Dot({0, 0, 0}) + p.d, 0);
        // With unit normals the plane equation gives a true distance.
        EXPECT_NEAR(p.normal.Length(), 1, 1e-5f);
    }
    struct Case {
        const char* name;
        AABB box;
        bool culled;
    };
    // The eye is at z = 500 looking towards -z, so z 600 to 700 lies behind it. The straddling box
    // has its corners outside the frustum and still must be drawn: a test that only looked for
    // corners inside would cull it.
    const Case cases[] = {
        {"around the target", AABB::FromCorners({-10, -10, -10}, {10, 10, 10}), false},
        {"behind the camera", AABB::FromCorners({-10, -10, 600}, {10, 10, 700}), true},
        {"far to the left", AABB::FromCorners({-5000, -10, -10}, {-4000, 10, 10}), true},
        {"straddling every plane", AABB::FromCorners({-1e5f, -1e5f, -1e5f}, {1e5f, 1e5f, 1e5f}), false},
        {"beyond the far plane", AABB::FromCorners({-10, -10, -200000}, {10, 10, -150000}), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(context.IsCulled(c.box), c.culled) << c.name;
}

TEST_F(RenderContextGL, LightStateReachesGLOnlyInsideAccess)
{
    RenderContext context(0, nullptr, nullptr, nullptr, "test", 1);
    // Put into GL directly, past the context, so that a later read of 0.1 proves the context wrote
    // nothing.
    const float before[4] = {0.1f, 0.2f, 0.3f, 1};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, before);
    const float diffuse[4] = {0.5f, 0.6f, 0.7f, 1};
    context.SetLightDiffuse(diffuse);
    float read[4] = {};
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, read);
    EXPECT_EQ(read[0], 0.1f) << "written outside access";
    // The outermost access writes the values requested before it.
    context.BeginGLAccess();
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, read);
    EXPECT_EQ(read[0], 0.5f);
    EXPECT_EQ(read[2], 0.7f);
    // A nested access writes nothing again: GL changed behind it keeps its value.
    glLightfv(GL_LIGHT0, GL_DIFFUSE, before);
    context.BeginGLAccess();
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, read);
    EXPECT_EQ(read[0], 0.1f);
    context.EndGLAccess();
    // Inside access a changed request is written at once; an equal one is not.
    const float ambient[4] = {0.3f, 0.3f, 0.3f, 1};
    context.SetLightAmbient(ambient);
    glGetLightfv(GL_LIGHT0, GL_AMBIENT, read);
    EXPECT_EQ(read[0], 0.3f);
    // The request equals the one the context already holds, so it is dropped although GL itself
    // now has 0.1: the comparison is with the context's record, not with GL.
    context.SetLightDiffuse(diffuse);
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, read);
    EXPECT_EQ(read[0], 0.1f) << "an unchanged value is not written";
    context.EndGLAccess();
    EXPECT_EQ(context.glAccessCount, 0u);
}

TEST_F(RenderContextGL, ViewportStackScalesAndPopsToZero)
{
    RenderContext context(0, nullptr, nullptr, nullptr, "test", 2);
    context.PushViewport({0, 0, 100, 50});
    // The fractions are cut off before the scale of 2 is applied: 10.7 becomes 10 and then 20, and
    // 30.9 becomes 30 and then 60. Scaling first would give 21 and 61.
    context.PushViewport({10.7f, 5.2f, 30.9f, 20.5f});
    GLint vp[4] = {};
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(std::vector<GLint>(vp, vp + 4), (std::vector<GLint>{20, 10, 60, 40}));
    EXPECT_EQ(context.viewport, pilRectangle<int>(10, 5, 30, 20));
    context.PopViewport();
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(std::vector<GLint>(vp, vp + 4), (std::vector<GLint>{0, 0, 200, 100}));
    // A marker that no push made, so any GL call by the last pop would show.
    glViewport(1, 2, 3, 4);
    context.PopViewport();
    EXPECT_EQ(context.viewport, pilRectangle<int>());
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(std::vector<GLint>(vp, vp + 4), (std::vector<GLint>{1, 2, 3, 4})) << "the last pop leaves GL alone";
    // One pop more than there were pushes: the viewport stays zero.
    context.PopViewport();
    EXPECT_EQ(context.viewport, pilRectangle<int>());
}

TEST_F(RenderContextGL, MaterialStackAppliesTopAndFallsBackToTheDefault)
{
    RenderContext context(0, nullptr, nullptr, nullptr, "test", 1);
    SmartPointer<Material> red(new Material(nullptr, 1, 0, 0));
    SmartPointer<Material> seeThrough(new Material(nullptr, 0, 1, 0));
    seeThrough->opacity = 0.4f;
    auto currentColour = [] {
        std::vector<float> c(4);
        glGetFloatv(GL_CURRENT_COLOR, c.data());
        return c;
    };
    context.PushMaterial(red);
    EXPECT_EQ(currentColour(), (std::vector<float>{1, 0, 0, 1}));
    EXPECT_FALSE(context.skipGeometryNodes);
    context.PushMaterial(seeThrough);
    EXPECT_TRUE(context.skipGeometryNodes) << "see-through geometry waits for the blended pass";
    EXPECT_EQ(context.appliedMaterial, seeThrough);
    // The pop applies the material below again, so GL's colour returns to red without another
    // push.
    context.PopMaterial();
    EXPECT_EQ(currentColour(), (std::vector<float>{1, 0, 0, 1}));
    EXPECT_EQ(context.appliedMaterial, red);
    context.PopMaterial();
    EXPECT_EQ(context.appliedMaterial, Material::GetDefaultMaterial());
    EXPECT_EQ(context.MaterialStackDepth(), 0u);
    context.PopMaterial();  // an empty stack stays empty
    EXPECT_EQ(context.MaterialStackDepth(), 0u);
    // The blended pass skips what is opaque.
    context.renderPass = RenderContext::TransparentPass;
    context.PushMaterial(red);
    EXPECT_TRUE(context.skipGeometryNodes);
    context.PopMaterial();
}

TEST_F(RenderContextGL, ReflectionPlaneAddedDuringAFrameAsksForAnotherFrame)
{
    fw::LogCapture log;
    fw::Ref<SceneTestReceiver> receiver = fw::make<SceneTestReceiver>();
    scene->SetRedrawDelegate(receiver.get());
    auto* plane = ReflectionPlaneNode::Create(1, nullptr, pilPlane<float>({0, 1, 0}, 0));
    int before = 0;
    {
        // The context compares the scene's plane count at its end with the one it started from, so
        // the plane has to arrive within this scope.
        RenderContext context(0, nullptr, nullptr, scene, "test", 1);
        insert(plane);
        // The request the insertion made is handed on first.
        fw::RunLoop::main().runFor(0.3);
        // Taken once the insertion's own request has been delivered; a later rise therefore comes
        // from the context's destructor.
        before = receiver->redraws.load();
    }
    EXPECT_TRUE(log.contains("~RenderContext - reflection plane count did change during rendering"));
    // Redraw requests arrive through the run loop, so it has to run; the wait ends early once the
    // count rises.
    fw::RunLoop::main().runFor(2, [&] { return receiver->redraws.load() > before; });
    EXPECT_GT(receiver->redraws.load(), before);
    // The receiver is a local of this case, while the scene lives on until TearDown.
    scene->SetRedrawDelegate(nullptr);
    log.clear();
    {
        // The plane is still in the scene, but the count does not change during this context's
        // life, so nothing is logged.
        RenderContext context(0, nullptr, nullptr, scene, "test", 1);
    }
    EXPECT_FALSE(log.contains("reflection plane count"));
}

TEST_F(RenderContextGL, RemovingTheActiveCameraHandsOverToTheFirstRemaining)
{
    // A scene whose owner hears of its active camera.
    fw::Ref<SceneTestReceiver> owner = fw::make<SceneTestReceiver>();
    scene->Delete();
    // Stored in the fixture's member, so the other helpers use this scene and TearDown deletes it.
    scene = SceneNode::CreateInstance(owner.get(), false, nullptr);
    scene->SetRedrawDelegate(nullptr);
    settle();
    fw::RunLoop::main().runFor(2, [&] { return owner->cameraChanges.load() > 0; });
    EXPECT_EQ(owner->cameraChanges.load(), 1) << "the default camera became active";
    CameraNode* first = activeCamera();
    CameraNode* second = CameraNode::CreateInstance(new FOVConfig_3D(-1, 1, 10000), false);
    insert(second);
    // A camera that joins later does not take over from the active one.
    EXPECT_EQ(activeCamera(), first);
    EXPECT_EQ(scene->GetCameras().size(), 2u);
    scene->DeleteNode(first);
    settle();
    EXPECT_EQ(activeCamera(), second);
    fw::RunLoop::main().runFor(2, [&] { return owner->cameraChanges.load() > 1; });
    // The wait above ends at the second notice; this extra time lets a surplus third one arrive
    // and fail the exact count.
    fw::RunLoop::main().runFor(0.1);
    EXPECT_EQ(owner->cameraChanges.load(), 2) << "told once of the hand-over";
    scene->DeleteNode(second);
    settle();
    EXPECT_EQ(scene->GetActiveCamera(), nullptr);
}

TEST(EnvironmentMaths, FogRangeFollowsTheCameraHeight)
{
    float start = 0, end = 0;
    // Both distances grow with the height, the start faster: from 0 to 2500 it gains 3375 and the
    // end 1125, so the fog band narrows from 3937.5 to 1687.5.
    EnvironmentNode::FogRange(2500, start, end);
    EXPECT_FLOAT_EQ(start, 7875);
    EXPECT_FLOAT_EQ(end, 9562.5f);
    EnvironmentNode::FogRange(0, start, end);
    EXPECT_FLOAT_EQ(start, 4500);
    EXPECT_FLOAT_EQ(end, 8437.5f);
}
