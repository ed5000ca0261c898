// The building scene culls its containers by their boxes against the camera's frustum: from every
// camera position of the table, the culled frame is the frame drawn with nothing culled.
#include "WallSceneFixture.h"

#include "Classes/3D/Scene/RenderContext.h"

namespace {

struct CullingCamera {
    const char* name;
    pilVector3D<float> eye;
    pilVector3D<float> target;
};

struct FrustumCulling : WallSceneFixture {
    // The flat and a row of free walls far east of it.
    void buildFlatAndFarWalls()
    {
        buildFlat();
        {
            AccessorFloor a(floor, AccessorReason::EditCommand, true);
            for (int i = 0; i < 4; ++i)
                wall(a, {1500.0 + 200 * i, 0}, {1500.0 + 200 * i, 400});
        }
        settle();
        graph->SetProperty(QStringLiteral("lightingMode"), 0);
    }
};

}  // namespace

TEST_F(FrustumCulling, TheCulledFrameIsTheUnculledOneFromEveryCamera)
{
    buildFlatAndFarWalls();
    const CullingCamera cameras[] = {
        {"above the flat, everything in view", {300, 1400, 200}, {300, 0, 200}},
        {"far away, the flat and the free walls", {3000, 900, 2200}, {900, 0, 200}},
        {"in the west room, facing the inner wall", {40, 170, 200}, {300, 120, 200}},
        {"in the east room, facing the free walls", {560, 170, 200}, {1800, 120, 200}},
        {"in the east room, facing west", {560, 170, 200}, {0, 120, 200}},
        {"outside, facing away from everything", {300, 170, -800}, {300, 170, -2000}},
        {"along the north wall's outer face", {-60, 120, -30}, {700, 120, -30}},
        {"a hand's width from a wall", {150, 120, 25}, {150, 120, -10}},
        {"between the free walls, looking up", {1600, 20, 200}, {1600, 600, 190}},
        {"beyond the free walls, the flat at the edge", {2400, 150, 200}, {1300, 100, 900}},
    };
    int culledSomewhere = 0;
    for (const CullingCamera& c : cameras) {
        SCOPED_TRACE(c.name);
        int culled = 0;
        const QImage withCulling = render(c.eye, c.target, true, &culled);
        const QImage without = render(c.eye, c.target, false);
        culledSomewhere += culled;
        ASSERT_FALSE(withCulling.isNull());
        int differing = 0;
        for (int y = 0; y < withCulling.height(); ++y)
            for (int x = 0; x < withCulling.width(); ++x)
                differing += withCulling.pixel(x, y) != without.pixel(x, y);
        EXPECT_EQ(differing, 0);
    }
    // The table has cameras that leave parts of the scene out: culling had boxes to drop.
    EXPECT_GT(culledSomewhere, 0);
}
