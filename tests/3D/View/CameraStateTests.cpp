// The previews' orbit cameras: the clamps of turning and zooming, the orbit places, the fitted
// distances of the edit and focus states, and the descriptions' validity.
#include "Classes/3D/Containers/ImportScene.h"
#include "Classes/3D/Scene/CameraNode.h"
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Classes/3D/View/CameraStates.h"
#include "Platform/Core/Log.h"

#include <gtest/gtest.h>
#include <cmath>

// Each row starts from a fresh state, so the expected values count from angles 0 and 0. Turning
// sideways wraps: 190 becomes 190 - 360 = -170. Turning vertically takes half of the input and
// then clamps it: -60 gives -30, while 300 gives 150 and stops at 90.
TEST(CameraState, TurnsAndZoomsWithinTheirRanges)
{
    struct Case {
        const char* what;
        void (CameraState::*op)(float);
        float d;
        float (CameraState::*read)() const;
        float expected;
    };
    const Case cases[] = {
        {"past half a turn", &CameraState::rotateHorizontal, 190, &CameraState::horizontal, -170},
        {"past half a turn back", &CameraState::rotateHorizontal, -190, &CameraState::horizontal, 170},
        {"half the vertical, clamped", &CameraState::rotateVertical, 300, &CameraState::vertical, 90},
        {"half the vertical", &CameraState::rotateVertical, -60, &CameraState::vertical, -30},
        {"zoom in to the nearest", &CameraState::zoom, 100, &CameraState::zoomFactor, 0.4f},
        {"zoom out to the farthest", &CameraState::zoom, -500, &CameraState::zoomFactor, 4},
    };
    for (const Case& c : cases) {
        auto s = fw::make<EditCameraState>();
        // No camera node is needed, because turning and zooming change only the state's own
        // values.
        s->initWithCameraNode(nullptr);
        // Without the reset the zoom factor would still be 0 and not a start value within the
        // range.
        s->reset();
        (s.get()->*c.op)(c.d);
        EXPECT_FLOAT_EQ((s.get()->*c.read)(), c.expected) << c.what;
    }
}

// At h = 0 and v = 0 the eye stands on +z. A heading of 90 carries it to -x, and v = 30 lifts it
// to 100 * sin 30 = 50 and leaves 100 * cos 30 = 86.6025 on z.
TEST(CameraState, TheOrbitStandsOnTheAnglesAroundTheCentre)
{
    struct Case {
        float h, v;
        pilVector3D<float> eye;
    };
    const Case cases[] = {{0, 0, {0, 0, 100}}, {90, 0, {-100, 0, 0}}, {0, 30, {0, 50, 86.6025f}}};
    for (const Case& c : cases) {
        const pilTransform3D<float> t = CameraState::orbitTransform(c.h, c.v, {0, 0, 0}, 100);
        EXPECT_NEAR(t.translation.x, c.eye.x, 1e-3) << c.h << "/" << c.v;
        EXPECT_NEAR(t.translation.y, c.eye.y, 1e-3) << c.h << "/" << c.v;
        EXPECT_NEAR(t.translation.z, c.eye.z, 1e-3) << c.h << "/" << c.v;
        // Looking along -Z, at the centre.
        EXPECT_NEAR(t.translation.x - 100 * t.zAxis.x, 0, 1e-3);
        // The z axis points from the centre back to the eye, so stepping 100 against it must end
        // at the centre. At h = 90 the axis is (-1, 0, 0), and -100 - 100 * -1 = 0.
        EXPECT_NEAR(t.translation.z - 100 * t.zAxis.z, 0, 1e-3);
    }
}

TEST(CameraState, TheFittedDistanceOfAFocusBox)
{
    // A cube of edge 100 that stands on y = 0, so its centre is not the origin. Its corners lie
    // about 86.6 from that centre, well inside the expected distance.
    AABB box{-50, 0, -50, 50, 100, 50};
    EXPECT_NEAR(CameraState::fittedDistance(box), 161.18, 1e-2);
}

TEST(CameraState, AFocusStateFitsTheScenesBoxAndSetsNoCameraForAnEmptyOne)
{
    auto scene = fw::make<ImportScene>();
    {
        fw::LogCapture quiet;
        scene->initWithDocument(nullptr);
    }
    // The node is a raw pointer, deleted by hand at the end of the test.
    CameraNode* node = CameraNode::CreateInstance(nullptr, false);
    auto state = fw::make<FocusCameraState>();
    state->initWithCameraNode(node);
    state->reset();
    state->setScene(scene.get());
    // Kept for the comparison below, which holds whatever transform a new node starts with.
    const pilTransform3D<float> before = node->GetTransform();
    float size = 100;
    {
        fw::LogCapture log;
        ObjectNodeReadContext context(nullptr);
        state->applyForSize_context(size, context);  // the scene holds no objects
        EXPECT_FALSE(log.contains("sceneNode"));
    }
    // The size goes in as a variable and is read back: with nothing to fit it keeps its 100.
    EXPECT_FLOAT_EQ(size, 100);
    EXPECT_FALSE(state->hasCachedAABB());
    EXPECT_EQ(node->GetTransform(), before);

    auto desc = fw::ref_cast<CameraStateDesc>(state->cameraStateDesc());
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->debugString(), QStringLiteral("h=0.00, v=0.00, z=1.00"));
    node->Delete();
    scene->documentWillClose(nullptr);
}

// The limits themselves are valid, as 180, -180, -90 and 0.4 show, and values just past them are
// not. The initializer stores what it gets, and isValid judges it afterwards.
TEST(CameraStateDesc, IsValidWithinTheStatesRanges)
{
    struct Case {
        float h, v, z;
        bool valid;
    };
    const Case cases[] = {{180, 0, 1, true}, {-180, -90, 0.4f, true}, {0, 0, 0.39f, false},
                          {181, 0, 1, false}, {0, 91, 1, false},    {0, 0, 4.01f, false}};
    for (const Case& c : cases) {
        auto d = fw::make<CameraStateDesc>();
        d->initWithHorizontal(c.h, c.v, c.z);
        EXPECT_EQ(d->isValid(), c.valid) << c.h << " " << c.v << " " << c.z;
    }
    fw::LogCapture log;
    auto plain = fw::make<CameraStateDesc>();
    plain->init();
    EXPECT_TRUE(log.contains("-[CameraStateDesc init] - invalid initializer! ('CameraStateDesc')"));
    // The plain init logs but leaves an object whose zoom of 0 lies below the smallest valid 0.4.
    EXPECT_FLOAT_EQ(plain->zoom(), 0);
}

// There is no reset here, so the zoom of 0 shrinks the orbit's distance to nothing and the eye
// falls on the centre.
TEST(CameraState, AFreshEditStateLooksFromItsCentre)
{
    CameraNode* node = CameraNode::CreateInstance(nullptr, false);
    auto state = fw::make<EditCameraState>();
    state->initWithCameraNode(node);
    float size = 100;
    ObjectNodeReadContext context(nullptr);
    {
        fw::LogCapture log;  // no scene yet: logged, still applied
        state->applyForSize_context(size, context);
        EXPECT_TRUE(log.contains("-[EditCameraState applyForSize:cameraNode:context:] - _scene == NULL"));
    }
    EXPECT_EQ(node->GetTransform().translation, (pilVector3D<float>{0, 0, 0}));  // zoom 0 before reset
    node->Delete();
}
