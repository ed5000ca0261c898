// The document's camera as a plan item: its first values and limits, the motion primitives, the
// icon size at every zoom, the archive, and the road of its values into the scene's camera.
#include "ViewFixture.h"

#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Classes/3D/View/CameraTargetManager.h"
#include "Classes/Building/Building.h"
#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Archive/KeyedUnarchiver.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Platform/Core/Log.h"

#include <cmath>

using viewtest::DocumentTest;

namespace {
// The scene's active camera transform once the view thread applied the posted one.
bool sceneCameraBecomes(SceneNode* graph, const pilTransform3D<float>& expected)
{
    auto matches = [&] {
        // The view thread replaces the transform under the write lock.
        ObjectNodeReadContext reading(graph);
        ObjectNode* cam = graph->GetActiveCamera();
        if (!cam)
            return false;
        const float* a = cam->GetTransform().Data();
        const float* b = expected.Data();
        for (int i = 0; i < 16; ++i)
            if (std::fabs(a[i] - b[i]) > 1e-3f)
                return false;
        return true;
    };
    fw::RunLoop::main().runFor(3, matches);
    return matches();
}
}  // namespace

TEST_F(DocumentTest, ANewCameraStandsAtThePlanCentreAtEyeHeightLookingSlightlyDown)
{
    // The document's start view puts the camera's centre in the visible plan; the values stand.
    EXPECT_FLOAT_EQ(camera->height(), 150);
    EXPECT_FLOAT_EQ(camera->rotationX(), -8);
    EXPECT_EQ(camera->cameraSize(), CameraRep::cameraImageSize());
    EXPECT_EQ(camera->unique(), QStringLiteral("CameraRep"));
    ASSERT_NE(camera->moveManager(), nullptr);
    ASSERT_NE(camera->animationManager(), nullptr);
    ASSERT_NE(camera->targetManager(), nullptr);
    EXPECT_FALSE(camera->syncWithTargetImmediately());  // gliding after the document settled
}

TEST_F(DocumentTest, TheCameraClampsAndWrapsItsValuesAndRefusesNaN)
{
    struct Case {
        const char* what;
        void (CameraRep::*set)(float);
        float (CameraRep::*get)();
        float value, stored;
    };
    const Case cases[] = {
        {"height above the top", &CameraRep::setHeight, &CameraRep::height, 3000, 2500},
        {"height below the floor", &CameraRep::setHeight, &CameraRep::height, 5, 10},
        {"tilt past straight down", &CameraRep::setRotationX, &CameraRep::rotationX, -120, -90},
        {"tilt past straight up", &CameraRep::setRotationX, &CameraRep::rotationX, 95, 90},
        {"heading past a turn", &CameraRep::setRotation, &CameraRep::cameraRotation, 400, 40},
        {"negative heading", &CameraRep::setRotation, &CameraRep::cameraRotation, -30, 330},
    };
    for (const Case& c : cases) {
        (camera->*c.set)(c.value);
        EXPECT_FLOAT_EQ((camera->*c.get)(), c.stored) << c.what;
    }
    camera->setRotation(12);
    camera->setRotationX(-5);
    fw::LogCapture log;
    camera->setRotation(std::nanf(""));
    camera->setRotationX(std::nanf(""));
    EXPECT_FLOAT_EQ(camera->cameraRotation(), 12);
    EXPECT_FLOAT_EQ(camera->rotationX(), -5);
    EXPECT_TRUE(log.contains("-[CameraRep setRotation:] - nan-value"));
    EXPECT_TRUE(log.contains("-[CameraRep setRotationX:] - nan-value"));
}

TEST_F(DocumentTest, MotionPrimitivesMoveAlongTheHeading)
{
    struct Case {
        const char* what;
        float heading;
        void (CameraRep::*move)(float);
        float d;
        double dx, dy;
    };
    const Case cases[] = {
        {"sideways at heading 90", 90, &CameraRep::straveX, 10, 0, 10},
        {"sideways at heading 0", 0, &CameraRep::straveX, 10, 10, 0},
        {"forward at heading 0", 0, &CameraRep::straveZ, 10, 0, 10},
        {"forward at heading 90", 90, &CameraRep::straveZ, 10, -10, 0},
        {"along x whatever the heading", 45, &CameraRep::moveAlongXAxis, -7, -7, 0},
        {"along the plan's y", 45, &CameraRep::moveAlongZAxis, 3, 0, 3},
    };
    for (const Case& c : cases) {
        camera->setRotation(c.heading);
        const fw::Point before = camera->origin();
        (camera->*c.move)(c.d);
        const fw::Point after = camera->origin();
        EXPECT_NEAR(after.x - before.x, c.dx, 1e-4) << c.what;
        EXPECT_NEAR(after.y - before.y, c.dy, 1e-4) << c.what;
    }
    camera->setHeight(2490);
    camera->straveY(50);
    EXPECT_FLOAT_EQ(camera->height(), 2500);
    camera->setRotation(350);
    camera->rotateY(20);
    EXPECT_FLOAT_EQ(camera->cameraRotation(), 10);
    camera->setRotationX(80);
    camera->rotateX(20);
    EXPECT_FLOAT_EQ(camera->rotationX(), 90);
}

TEST_F(DocumentTest, TheIconKeepsItsScreenSizeAtEveryZoomAndNeverTakesItsSizeFromAFile)
{
    FloorView* plan = dynamic_cast<FloorView*>(doc->floorView());
    ASSERT_NE(plan, nullptr);
    camera->properties()->setObject(fw::Size(32, 32), "size");
    plan->setZoomFactor(2);
    EXPECT_EQ(camera->cameraSize(), fw::Size(16, 16));
    EXPECT_EQ(camera->valueForKeyPath("properties.size").toSize(), fw::Size(16, 16));
    plan->setZoomFactor(1);

    // Archived with a strange size and other values: the values come back, the size does not.
    camera->setHeight(321);
    camera->setRotation(77);
    camera->setRotationX(-21);
    const QByteArray data = fw::KeyedArchiver::archivedDataWithRootObject(fw::Value(fw::Ref<fw::Object>(camera)));
    ASSERT_FALSE(data.isEmpty());
    const fw::Value decodedValue = fw::KeyedUnarchiver::unarchiveObjectWithData(data);
    fw::Object* decoded = decodedValue.toObject();
    auto* copy = dynamic_cast<CameraRep*>(decoded);
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->height(), 321);
    EXPECT_FLOAT_EQ(copy->cameraRotation(), 77);
    EXPECT_FLOAT_EQ(copy->rotationX(), -21);
    AccessorDoc a(doc.get(), AccessorReason::AdHocChange, true);
    copy->afterDecodingSetDocumentAndBuildingFromDocument(a.services.get());
    copy->documentDidLoadFirstTime_AccessorDoc(a.services.get());
    EXPECT_EQ(copy->cameraSize(), CameraRep::cameraImageSize());
    copy->documentWillClose(a.services.get());
}

TEST_F(DocumentTest, TheCameraReachesTheSceneAndTheSceneFollowsThePlan)
{
    // Taken over at once while syncing, then through the glide: either way the scene's camera
    // ends where the plan's camera stands.
    camera->beginSyncWithTargetImmediately();
    camera->setCenter(fw::Point(120, -40));
    camera->setHeight(170);
    camera->setRotation(30);
    camera->setRotationX(-12);
    camera->endSyncWithTargetImmediately();
    EXPECT_TRUE(sceneCameraBecomes(graph, CameraTransformFor(fw::Point(120, -40), 170, 30, -12)));

    // A drag of the icon on the plan moves the eye in 3D after the glide.
    {
        AccessorDoc a(doc.get(), AccessorReason::MouseDragged, true);
        a.services->SetSelection(camera);
        camera->beginMoveObject(a.services.get());
        const fw::Size s = camera->cameraSize();
        EXPECT_TRUE(camera->moveObjectTo(fw::Point(400 - s.width / 2, 300 - s.height / 2), fw::Point(), a.services.get()));
        camera->endMoveObject(a.services.get());
    }
    EXPECT_EQ(camera->centerPoint(), fw::Point(400, 300));
    EXPECT_TRUE(sceneCameraBecomes(graph, CameraTransformFor(fw::Point(400, 300), 170, 30, -12)));
    EXPECT_TRUE(doc->isDocumentEdited());
}

TEST(CameraTransform, LooksAlongMinusZWithAPositiveTiltLookingUp)
{
    const pilTransform3D<float> t = CameraTransformFor(fw::Point(10, 20), 150, 0, 0);
    EXPECT_EQ(t.translation, (pilVector3D<float>{10, 150, 20}));
    EXPECT_NEAR(t.zAxis.z, 1, 1e-6);  // looking along -z
    const pilTransform3D<float> up = CameraTransformFor(fw::Point(), 0, 0, 30);
    // The viewing direction is -Z: its height part is sin(tilt).
    EXPECT_NEAR(-up.zAxis.y, std::sin(30 * M_PI / 180), 1e-6);
    const pilTransform3D<float> turned = CameraTransformFor(fw::Point(), 0, 90, 0);
    EXPECT_NEAR(turned.xAxis.z, 1, 1e-6);
    EXPECT_NEAR(turned.zAxis.x, -1, 1e-6);
}
