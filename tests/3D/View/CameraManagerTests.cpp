// The camera's managers with a clock moved by hand: the glide into the scene, the continuous
// motions of several owners, the look-at and perspectives, the fly-around.
#include "ViewFixture.h"

#include "Classes/3D/View/CameraAnimationManager.h"
#include "Classes/3D/View/CameraMoveManager.h"
#include "Classes/3D/View/CameraTargetManager.h"
#include "Classes/Model/SelectableBox.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"

#include <cmath>
#include <limits>

using viewtest::DocumentTest;
using viewtest::FakeClock;

namespace {
// Owners of motions: two objects of one class, as two navigation areas of a panel are.
class MotionOwner : public fw::Object {
    FW_OBJECT(MotionOwner, fw::Object)
};
}  // namespace
FW_DEFINE_CLASS(MotionOwner, fw::Object, fw::NotArchivable)

using viewtest::animatorOf;
using viewtest::moverOf;
using viewtest::targetOf;

TEST_F(DocumentTest, TheSceneGlidesAFifthOfTheWayPerNominalTick)
{
    FakeClock clock;
    CameraTargetManager* target = targetOf(camera);
    camera->setHeight(150);
    target->syncWithCameraRepImmediately();
    camera->setHeight(250);
    EXPECT_TRUE(target->isGliding());
    const float expected[] = {170, 186, 198.8f};
    for (float h : expected) {
        target->progressCamera();
        clock.now += 0.02;
        EXPECT_NEAR(target->cameraPosition().height, h, 1e-3);
    }
    // One tick five nominal ticks late finishes the component at once.
    clock.now += 0.08;
    target->progressCamera();
    EXPECT_FLOAT_EQ(target->cameraPosition().height, 250);
    target->progressCamera();  // nothing left: the timer goes
    EXPECT_FALSE(target->isGliding());
}

TEST_F(DocumentTest, TheHeadingGlidesTheShortWayRound)
{
    struct Case {
        float from, to;
        float first, second;
    };
    const Case cases[] = {{350, 10, 354, 357.2f}, {10, 350, 6, 2.8f}};
    for (const Case& c : cases) {
        FakeClock clock;
        CameraTargetManager* target = targetOf(camera);
        camera->setRotation(c.from);
        target->syncWithCameraRepImmediately();
        camera->setRotation(c.to);
        target->progressCamera();
        EXPECT_NEAR(target->cameraPosition().rotation, c.first, 1e-3) << c.from << " to " << c.to;
        clock.now += 0.02;
        target->progressCamera();
        EXPECT_NEAR(target->cameraPosition().rotation, c.second, 1e-3) << c.from << " to " << c.to;
        for (int i = 0; i < 200 && target->hasTargets(); ++i) {
            clock.now += 0.02;
            target->progressCamera();
        }
        EXPECT_FLOAT_EQ(target->cameraPosition().rotation, c.to);  // exactly the target on arrival
        target->syncWithCameraRepImmediately();
    }
}

TEST_F(DocumentTest, ARetargetContinuesFromTheShownValueAndTinyChangesArriveAtOnce)
{
    FakeClock clock;
    CameraTargetManager* target = targetOf(camera);
    camera->setHeight(150);
    target->syncWithCameraRepImmediately();
    camera->setHeight(250);
    target->progressCamera();  // 170
    camera->setHeight(170 - 100);
    clock.now += 0.02;
    target->progressCamera();
    EXPECT_NEAR(target->cameraPosition().height, 170 - 20, 1e-3);
    target->syncWithCameraRepImmediately();
    camera->setRotationX(camera->rotationX() + 0.005f);
    target->progressCamera();
    EXPECT_FLOAT_EQ(target->cameraPosition().rotationX, camera->rotationX());
    target->syncWithCameraRepImmediately();
}

TEST_F(DocumentTest, HeldMotionsMoveByTheTimeThatPassed)
{
    FakeClock clock;
    fw::UserDefaults::standardUserDefaults().setFloat(1.0f, QStringLiteral("cameraSensitivity"));
    CameraMoveManager* mover = moverOf(camera);
    auto keys = fw::make<MotionOwner>();
    camera->setRotation(0);
    const fw::Point start = camera->origin();
    camera->beginStraveZ_neg(-1, keys.get(), nullptr);
    ASSERT_TRUE(mover->isMoving());
    mover->handleTimer(nullptr);  // the first tick counts one nominal tick
    EXPECT_NEAR(camera->origin().y - start.y, -12, 1e-3);
    clock.now += 0.2;  // one late tick: five nominal ticks
    mover->handleTimer(nullptr);
    EXPECT_NEAR(camera->origin().y - start.y, -72, 1e-3);
    // Forward and back together stand still while the timer runs.
    camera->beginStraveZ_pos(1, keys.get(), nullptr);
    const fw::Point held = camera->origin();
    clock.now += 0.04;
    mover->handleTimer(nullptr);
    EXPECT_EQ(camera->origin(), held);
    camera->endStraveZ_neg(keys.get(), nullptr);
    camera->endStraveZ_pos(keys.get(), nullptr);
    EXPECT_FALSE(mover->isMoving());
    EXPECT_EQ(mover->ownerCount(), 0u);
}

TEST_F(DocumentTest, OneOwnerNeverStopsAnothersMotion)
{
    FakeClock clock;
    CameraMoveManager* mover = moverOf(camera);
    auto area = fw::make<MotionOwner>();
    auto keys = fw::make<MotionOwner>();
    auto stranger = fw::make<MotionOwner>();
    camera->setRotation(0);
    camera->beginRotateY_pos(1, area.get(), nullptr);
    camera->beginStraveX_pos(1, keys.get(), nullptr);
    EXPECT_EQ(mover->ownerCount(), 2u);
    // An owner that moves nothing ends nothing.
    fw::LogCapture log;
    camera->endRotateY_pos(stranger.get(), nullptr);
    EXPECT_TRUE(log.lines().isEmpty()) << "a normal end, as the arrow keys make it at every key up";
    camera->endStraveX_pos(keys.get(), nullptr);
    EXPECT_EQ(mover->ownerCount(), 1u);
    EXPECT_FLOAT_EQ(mover->intensity(area.get(), CameraMotion::RotateY_pos), 4);
    ASSERT_TRUE(mover->isMoving());
    const float heading = camera->cameraRotation();
    mover->handleTimer(nullptr);
    EXPECT_FLOAT_EQ(camera->cameraRotation(), heading + 4);
    // Leaving the application stops everything; the next begin starts from one nominal tick.
    camera->appWillResignActive(nullptr);
    EXPECT_FALSE(mover->isMoving());
    EXPECT_EQ(mover->ownerCount(), 0u);
}

TEST_F(DocumentTest, ASensitivityChangeCountsFromTheNextBegin)
{
    CameraMoveManager* mover = moverOf(camera);
    auto keys = fw::make<MotionOwner>();
    fw::UserDefaults::standardUserDefaults().setFloat(2.0f, QStringLiteral("cameraSensitivity"));
    camera->beginStraveX_pos(1, keys.get(), nullptr);
    fw::UserDefaults::standardUserDefaults().setFloat(1.0f, QStringLiteral("cameraSensitivity"));
    EXPECT_FLOAT_EQ(mover->intensity(keys.get(), CameraMotion::StraveX_pos), 24);
    camera->endStraveX_pos(keys.get(), nullptr);
}

TEST(CameraLookAt, PlacesTheEyeForAKnownBox)
{
    struct Case {
        const char* what;
        CameraBox box;
        fw::Point eye;
        float eyeHeight, floorBase;
        float x, height, z;
    };
    const Case cases[] = {
        // A 60 x 60 box (plan diagonal 85) seen from its centre's own height: the minimum 120.
        {"small box", {-30, 0, -30, 30, 150, 30}, fw::Point(500, 0), 75, 0, 120, 75, 0},
        // 100 x 100: the plan diagonal, 141.42.
        {"diagonal distance", {-50, 0, -50, 50, 150, 50}, fw::Point(500, 0), 75, 0, 141.421356f, 75, 0},
        // 3000 wide: the maximum distance 1200.
        {"wide box", {-1500, 0, -10, 1500, 100, 10}, fw::Point(0, 800), 50, 0, 0, 50, 1200},
        {"eye lowered to 200 above the floor", {-50, 0, -50, 50, 100, 50}, fw::Point(400, 0), 2000, 0, NAN, 200, NAN},
        {"eye raised to 10 above the floor", {-50, 300, -50, 50, 400, 50}, fw::Point(400, 0), 150, 300, NAN, 310, NAN},
        {"eye at the box centre stays", {-50, 0, -50, 50, 100, 50}, fw::Point(0, 0), 50, 0, 0, 50, 0},
    };
    for (const Case& c : cases) {
        CameraLookAt l;
        ASSERT_TRUE(CameraAnimationManager::cameraLookAtForAABB(c.box, c.eye, c.eyeHeight, c.floorBase, &l)) << c.what;
        if (!std::isnan(c.x)) {
            EXPECT_NEAR(l.position.x, c.x, 1e-2) << c.what;
        }
        if (!std::isnan(c.z)) {
            EXPECT_NEAR(l.position.z, c.z, 1e-2) << c.what;
        }
        EXPECT_NEAR(l.position.y, c.height, 1e-3) << c.what;
    }
    // Seen from +x at the centre's height, the camera turns to face -x and looks level.
    CameraLookAt l;
    ASSERT_TRUE(CameraAnimationManager::cameraLookAtForAABB({-50, 0, -50, 50, 150, 50}, fw::Point(500, 0), 75, 0, &l));
    EXPECT_NEAR(l.tilt, 0, 1e-3);
    const pilTransform3D<float> t = CameraTransformFor(fw::Point(l.position.x, l.position.z), l.position.y, l.heading, l.tilt);
    EXPECT_NEAR(-t.zAxis.x, -1, 1e-3);  // the viewing direction points at the box
    // Seen from above the box centre, the tilt looks down.
    ASSERT_TRUE(CameraAnimationManager::cameraLookAtForAABB({-50, 0, -50, 50, 100, 50}, fw::Point(500, 0), 170, 0, &l));
    EXPECT_LT(l.tilt, 0);

    fw::LogCapture log;
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(CameraAnimationManager::cameraLookAtForAABB({inf, inf, inf, -inf, -inf, -inf}, fw::Point(), 150, 0, &l));
    EXPECT_TRUE(log.contains("_cameraLookAt_GetForAABB - invalid aabb"));
}

TEST(CameraFlyAround, TheOrbitPointLooksBackAtTheCentre)
{
    fw::Point p;
    float heading = 0;
    CameraAnimationManager::getCameraRepCenter(&p, &heading, fw::Point(100, 50), 350, 20, 200);
    EXPECT_NEAR(p.x, 100 + 200 * std::cos(10 * M_PI / 180), 1e-3);
    EXPECT_NEAR(p.y, 50 + 200 * std::sin(10 * M_PI / 180), 1e-3);
    EXPECT_NEAR(heading, 280, 1e-4);
}

TEST_F(DocumentTest, PerspectivesSetHeightAndTiltAndKeepTheRest)
{
    camera->setCenter(fw::Point(33, 44));
    camera->setRotation(123);
    camera->animateToBirdPerspective();
    EXPECT_FLOAT_EQ(camera->height(), 800);
    EXPECT_FLOAT_EQ(camera->rotationX(), -75);
    EXPECT_FLOAT_EQ(camera->cameraRotation(), 123);
    EXPECT_EQ(camera->centerPoint(), fw::Point(33, 44));
    camera->animateToHumanPerspective();
    EXPECT_FLOAT_EQ(camera->height(), 150);
    EXPECT_FLOAT_EQ(camera->rotationX(), -8);
    camera->setRotationX(-30);
    camera->setHeight(900);
    camera->animateToHumanPerspective_HeightOnly();
    EXPECT_FLOAT_EQ(camera->height(), 150);
    EXPECT_FLOAT_EQ(camera->rotationX(), -30);
    // The start view's heading is counted in degrees: the height range maps onto a quarter turn.
    camera->animateToCenterOnScreen();
    EXPECT_FLOAT_EQ(camera->height(), 150);
    EXPECT_FLOAT_EQ(camera->rotationX(), -8);
    EXPECT_NEAR(camera->cameraRotation(), 360 - 140.0 / 2490.0 * 90.0, 1e-3);
    EXPECT_NEAR(CameraAnimationManager::cameraHeightToHeadingDegrees(2500), -90, 1e-4);
}

TEST_F(DocumentTest, AFlightAroundKeepsItsDistanceFacesTheCentreAndEndsAfterFourSeconds)
{
    FakeClock clock;
    CameraAnimationManager* animator = animatorOf(camera);
    auto box = fw::make<SelectableBox>();
    {
        fw::LogCapture quiet;  // a box on no layer
        box->initWithGraphicsLayer(nullptr);
    }
    box->addStandardProperties();
    box->properties()->setObject(fw::Point(-50, -50), "origin");
    box->properties()->setObject(fw::Size(100, 100), "size");
    camera->setCenter(fw::Point(500, 0));
    camera->setHeight(125);
    AccessorDoc a(doc.get(), AccessorReason::MenuCommand, true);
    animator->flyAroundSelectable(box.get(), a.services.get());
    ASSERT_TRUE(camera->isAnimating());
    // The look-at put the eye the distance for the box (at least 120) from its centre first.
    EXPECT_NEAR(std::hypot(camera->centerPoint().x, camera->centerPoint().y), 120, 1e-2);
    EXPECT_EQ(animator->startAnimationCenter(), fw::Point(0, 0));
    int ticks = 0;
    while (camera->isAnimating() && ticks < 1000) {
        animator->handleTimer(nullptr);
        clock.now += 0.02;
        ++ticks;
        if (!camera->isAnimating())
            break;
        const fw::Point c = camera->centerPoint();
        EXPECT_NEAR(std::hypot(c.x, c.y), 120, 1e-2);
        // The viewing direction (-Z) points from the camera at the centre.
        const pilTransform3D<float> t = CameraTransformFor(c, 150, camera->cameraRotation(), 0);
        EXPECT_NEAR(-t.zAxis.x * -c.x + -t.zAxis.z * -c.y, 120, 1e-1);
    }
    // 360 degrees at 1.8 per nominal 1/50 s: 200 ticks (one more when the float sum falls short),
    // the last of which does not move.
    EXPECT_GE(ticks, 200);
    EXPECT_LE(ticks, 201);
    EXPECT_EQ(animator->currentAnimationAngle(), -1);
}
