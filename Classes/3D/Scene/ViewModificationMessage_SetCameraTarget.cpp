/*
 * Turns a position with pitch and yaw into a full camera transform and applies it under the base
 * class's lock trade.
 */
#include "Classes/3D/Scene/ViewModificationMessage_SetCameraTarget.h"

#include "Classes/3D/Scene/SceneNode.h"

#include <cmath>

pilTransform3D<float> ViewModificationMessage_SetCameraTarget::TransformFor(const pilVector3D<float>& position,
                                                                            float p, float y)
{
    pilTransform3D<float> t;
    // Angles are in radians. Zero for both gives the identity axes; a yaw of pi/2 without pitch
    // gives x (0, 0, 1) and z (-1, 0, 0).
    t.xAxis = {std::cos(y), 0.0f, std::sin(y)};
    t.yAxis = {-std::sin(p) * std::sin(y), std::cos(p), std::sin(p) * std::cos(y)};
    t.zAxis = {-std::sin(y) * std::cos(p), -std::sin(p), std::cos(y) * std::cos(p)};
    t.translation = position;
    return t;
}

void ViewModificationMessage_SetCameraTarget::Apply(SceneNode* scene)
{
    ObjectNode* c = cameraFor(scene);
    if (!c)
        return;
    replaceCameraTransform(scene, c, TransformFor(position, angles.x, angles.y));
}
