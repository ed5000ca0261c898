// The light ray trees (azimuth buckets of an omni light, key order of the sun's) and the planes
// bounding a box's shadow volume from a point or along a direction.
#include "Classes/3D/Resources/RTTree.h"
#include "Classes/3D/Scene/ObjectNode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A node whose occluders are the given boxes, for any room.
class OccluderNode : public ObjectNode {
public:
    std::vector<std::pair<AABB, int>> boxes;
    void BuildSilhouettes_Omni(SilhouetteList& list, int) override
    {
        for (auto& [b, key] : boxes)
            list.push_back(new Silhouette(b, key));
    }
    void BuildSilhouettes_Directional(SilhouetteList& list, int room) override { BuildSilhouettes_Omni(list, room); }
    void Delete() override { delete this; }
};

std::vector<int> filledDegrees(const RTOmniTree& tree, const Silhouette* s)
{
    std::vector<int> out;
    for (int d = 0; d < 360; ++d) {
        const RTOmniTree::Bucket& b = tree.GetBucket(d);
        for (int i = 0; i < b.count; ++i)
            if (b.items[size_t(i)] == s)
                out.push_back(d);
    }
    return out;
}

float onPlane(const OcclusionPlane& p, const pilVector3D<float>& x) { return p.nx * x.x + p.ny * x.y + p.nz * x.z + p.d; }

}  // namespace

TEST(OmniRayTree, FilesSilhouettesByTheAzimuthsTheyCover)
{
    auto* scene = new OccluderNode;
    scene->boxes.push_back({{90, 0, -10, 110, 50, 10}, 2});                // straddles azimuth 0
    scene->boxes.push_back({{700.905f, 0, 713.245f, 700.915f, 1, 713.255f}, 2});  // within one degree (45.5)
    scene->boxes.push_back({{-10, 0, 90, 10, 50, 110}, 2});                // around 90 degrees
    RTOmniTree tree;
    for (int pass = 0; pass < 2; ++pass) {  // a rebuild empties the buckets first
        RTOmniTree::Build(&tree, scene, 1, {0, 120, 0});
        const SilhouetteList& s = tree.GetSilhouettes();
        ASSERT_EQ(s.size(), 3u);
        std::vector<int> straddle;
        for (int d = 354; d < 360; ++d)
            straddle.push_back(d);
        std::vector<int> expected{0, 1, 2, 3, 4};
        straddle.insert(straddle.begin(), expected.begin(), expected.end());
        EXPECT_EQ(filledDegrees(tree, s[0]), straddle);
        EXPECT_EQ(filledDegrees(tree, s[1]).size(), 360u);
        EXPECT_EQ(filledDegrees(tree, s[2]), (std::vector<int>{84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94}));
    }
    EXPECT_EQ(tree.GetLightX(), 0);
    // Buckets grow past their first 20 entries.
    for (int i = 0; i < 30; ++i)
        scene->boxes.push_back({{90, 0, -1, 91, 1, 1}, 2});
    RTOmniTree::Build(&tree, scene, 1, {0, 0, 0});
    EXPECT_EQ(tree.GetBucket(0).count, 32);
    tree.Clear();
    scene->Delete();
}

TEST(DirectionalRayTree, SortsSilhouettesByKey)
{
    auto* scene = new OccluderNode;
    for (int key : {5, 1, 4, 1, 3, 9, 0})
        scene->boxes.push_back({{0, 0, 0, 1, 1, 1}, key});
    RTDirectionalTree tree;
    RTDirectionalTree::Build(&tree, scene, 1);
    std::vector<int> keys;
    for (const Silhouette* s : tree.GetSilhouettes())
        keys.push_back(s->sortKey);
    EXPECT_EQ(keys, (std::vector<int>{0, 1, 1, 3, 4, 5, 9}));
    scene->Delete();
}

TEST(OcclusionPlanes, FromAPointBoundTheShadowBehindTheBox)
{
    const AABB box{-10, 100, -10, 10, 120, 10};
    std::vector<OcclusionPlane> planes;
    // Inside, and in line with a face: nothing.
    EXPECT_FALSE(GetOcclusionPlanesFromPoint(box, {0, 110, 0}, planes));
    EXPECT_FALSE(GetOcclusionPlanesFromPoint(box, {10, 110, 0}, planes));
    EXPECT_TRUE(planes.empty());

    const pilVector3D<float> light{0, 300, 0};
    ASSERT_TRUE(GetOcclusionPlanesFromPoint(box, light, planes));
    ASSERT_EQ(planes.size(), 4u);  // the four edges of the top face
    for (const OcclusionPlane& p : planes) {
        EXPECT_NEAR(onPlane(p, light), 0, 1e-3f);
        EXPECT_NEAR(std::sqrt(p.nx * p.nx + p.ny * p.ny + p.nz * p.nz), 1, 1e-5f);
        EXPECT_GE(onPlane(p, {0, 0, 0}), 0) << "the point in the shadow lies inside";
    }
    bool outside = false;
    for (const OcclusionPlane& p : planes)
        outside = outside || onPlane(p, {100, 0, 0}) < 0;
    EXPECT_TRUE(outside);

    // Seen from a corner's direction: three faces face the point, six silhouette edges.
    planes.clear();
    ASSERT_TRUE(GetOcclusionPlanesFromPoint(box, {50, 200, 50}, planes));
    EXPECT_EQ(planes.size(), 6u);
}

TEST(OcclusionPlanes, AlongAnAxisTheLitFaceAndItsFourEdges)
{
    const AABB box{0, 0, 0, 10, 20, 30};
    std::vector<OcclusionPlane> planes;
    ASSERT_TRUE(GetOcclusionPlanesFromDirection(box, {1, 0, 0}, planes));
    ASSERT_EQ(planes.size(), 5u);
    EXPECT_EQ(planes[0].nx, 1);
    EXPECT_EQ(planes[0].d, 0);
    for (size_t i = 1; i < planes.size(); ++i) {
        EXPECT_NEAR(planes[i].nx, 0, 1e-6f);  // contain the direction
        EXPECT_GE(onPlane(planes[i], {50, 10, 15}), 0) << i;  // behind the box, in its shadow
    }
    planes.clear();
    EXPECT_FALSE(GetOcclusionPlanesFromDirection(box, {0, 0, 0}, planes));
}
