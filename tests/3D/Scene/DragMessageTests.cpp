/*
 * Checks where dropped furniture lands along a ray, and that a drag which leaves, or drops
 * something other than a gallery item, clears the hover. The drop point is computed by a static
 * function without any scene. The messages are applied directly to a scene, with the hover set
 * anew before each because the previous one cleared it.
 */
#include "Classes/3D/Scene/SceneModificationMessage_DragExited.h"
#include "Classes/3D/Scene/SceneModificationMessage_DragPerformed.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "SceneTestSupport.h"

#include <gtest/gtest.h>
#include <cmath>

TEST(DragMessages, FurnitureDropPoints)
{
    struct Case {
        pilVector3D<float> origin, direction;
        bool hit;
        float distance;
        pilVector3D<float> expected;
    };
    // Makes the slanted direction one unit long. From a height of 250 * s, about 176.8, the ray
    // sinks s per unit and meets the ground after 250.
    const float s = std::sqrt(0.5f);
    const Case cases[] = {
        {{0, 100, 0}, {0, -1, 0}, true, 40, {0, 60, 0}},           // on the hit
        {{0, 250 * s, 0}, {s, -s, 0}, false, 0, {250 * s, 0, 0}},  // the ground crossing, 250 along the ray
        {{0, 10, 0}, {0.6f, 0.8f, 0}, false, 0, {360, 0, 0}},     // upwards: 600 along, on the ground
        {{0, 2000, 0}, {0, -1, 0}, false, 0, {0, 0, 0}},          // farther than 1000: 1000 along
        {{0, -5, 0}, {0, -1, 0}, false, 0, {0, 0, 0}},            // below the ground, pointing down
    };
    for (const Case& c : cases) {
        const pilVector3D<float> p =
            SceneModificationMessage_DragPerformed::FurnitureDropPoint(c.origin, c.direction, c.hit, c.distance);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3);
        EXPECT_NEAR(p.z, c.expected.z, 1e-3);
    }
}

TEST(DragMessages, ExitAndForeignDropsClearTheHover)
{
    SceneNode* scene = SceneNode::CreateInstance(nullptr, false, nullptr);
    scene->SetRedrawDelegate(nullptr);
    TestNode* n = TestNode::Create();
    auto notAGalleryItem = fw::make<SceneTestReceiver>();
    EXPECT_FALSE(SceneModificationMessage_DragMessage::IsKindOfClassNamed(notAGalleryItem.get(), "GalleryItem"));
    EXPECT_TRUE(SceneModificationMessage_DragMessage::IsKindOfClassNamed(notAGalleryItem.get(), "SceneTestReceiver"));

    scene->SetHover(n, n);
    SceneModificationMessage_DragExited exited(scene, 1, 1, notAGalleryItem.get(), {}, nullptr, false);
    exited.Apply(scene);
    EXPECT_EQ(scene->GetHoveredNode(), nullptr);
    EXPECT_FALSE(scene->ClearHover());  // nothing left to clear

    // The hovered material node is kept separately, so the drop has two things to clear.
    scene->SetHover(n, nullptr);
    scene->SetHoveredMaterialNode(n);
    SceneModificationMessage_DragPerformed dropped(scene, 1, 1, notAGalleryItem.get(), {}, nullptr, false);
    dropped.Apply(scene);
    EXPECT_EQ(scene->GetHoveredNode(), nullptr);
    EXPECT_EQ(scene->GetHoveredMaterialNode(), nullptr);
    // This node was only hovered, never inserted, so the scene does not delete it.
    n->Delete();
    scene->Delete();
}
