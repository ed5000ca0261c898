// Occlusion of boxes and points seen from an eye, through the scene's picking octree.
#include "Classes/3D/Resources/GLUtilities.h"
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "SceneGLSupport.h"

namespace {

class SceneOcclusion : public SceneGL {};

AABB boxAround(const pilVector3D<float>& centre, float half)
{
    return AABB::FromCorners({centre.x - half, centre.y - half, centre.z - half},
                             {centre.x + half, centre.y + half, centre.z + half});
}

}  // namespace

TEST_F(SceneOcclusion, AWallBetweenTheEyeAndTheTargetOccludesIt)
{
    // A 200 x 200 wall, 10 thick, across the z axis at z = 0; the eye at z = 300.
    insert(MakeBox({0, 0, 0}, {200, 200, 10}, 1, 1, 1, 1));
    const pilVector3D<float> eye{0, 0, 300};
    ObjectNodeReadContext read(scene);

    struct Case {
        const char* what;
        pilVector3D<float> target;
        float half;  // box half size; 0 tests the point
        bool occluded;
    };
    const Case cases[] = {
        {"point behind the wall", {0, 0, -100}, 0, true},
        {"point before the wall", {0, 0, 100}, 0, false},
        {"point beside the wall", {400, 0, -100}, 0, false},
        // The hit (at 295) must lie before the centre's distance less one unit.
        {"point just behind the front face", {0, 0, 4.5f}, 0, false},
        {"point two units behind the front face", {0, 0, 3}, 0, true},
        {"box behind the wall", {0, 0, -100}, 20, true},
        {"box before the wall", {0, 0, 100}, 20, false},
        // Half the box's extent and one unit are taken off: a box reaching through the wall is seen.
        {"box reaching through the wall", {0, 0, -40}, 60, false},
        {"box beside the wall", {400, 0, -100}, 20, false},
    };
    for (const Case& c : cases) {
        const bool got = c.half > 0 ? GLUtilities::IsBoxOccluded(*scene, eye, boxAround(c.target, c.half))
                                    : GLUtilities::IsPointOccluded(*scene, eye, c.target);
        EXPECT_EQ(got, c.occluded) << c.what;
    }
    EXPECT_FALSE(GLUtilities::IsBoxOccluded(*scene, eye, AABB::Empty()));
    EXPECT_FALSE(GLUtilities::IsPointOccluded(*scene, eye, eye));
    read.Clear();
}
