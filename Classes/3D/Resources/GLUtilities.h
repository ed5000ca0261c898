#pragma once
// GL utilities beside the context lock and the state cache: the bounds of a room's ceiling item, the
// occlusion tests the renderers may ask of a scene, and drawing aids for diagnosing the 3D views.

#include "Classes/3D/Scene/AABB.h"
#include "Classes/Base/pilVector3D.h"
#include "Platform/GL/GL.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <vector>

class SceneNode;

// What the bounds of a room need of its ceiling item: the floor and the ceiling plane (normal a, b, c
// and d, heights h = (a x + c y - d) / -b) and the item's inner points in plan coordinates.
struct CeilingItemBoundsRecord {
    float floorPlane[4] = {0, 1, 0, 0};
    float ceilingPlane[4] = {0, 1, 0, 0};
    std::vector<pilVector3D<float>> innerPoints;  // x, y in plan coordinates; z unused
};

namespace GLUtilities {

// The box over the item's inner points at their floor and ceiling heights (plan x on the first axis,
// heights on the second, plan y on the third); empty without points. A vertical plane (b = 0) gives
// no height.
void ComputeRoomBounds(const CeilingItemBoundsRecord& item, AABB& box);

// Occluded from the eye: a mesh of the scene's picking octree is hit before the box's centre, less half
// its largest extent and one unit. The caller holds the scene's read lock.
bool IsBoxOccluded(SceneNode& scene, const pilVector3D<float>& eye, const AABB& box);
// The same for a point, less one unit.
bool IsPointOccluded(SceneNode& scene, const pilVector3D<float>& eye, const pilVector3D<float>& point);

// Diagnostics of the current context: "GL_ACTIVE_TEXTURE", "GL_CLIENT_ACTIVE_TEXTURE", then per unit
// "GL_TEXTURE_2D", "GL_TEXTURE_BINDING_2D", "GL_TEXTURE_ENV_MODE", then "GL_BLEND_COLOR".
QStringList DescribeTextureState();

struct DebugColor {
    float r = 1, g = 1, b = 1, a = 1;
};

// A 3D point in window coordinates of the current viewport, through the current matrices; false when
// it cannot be projected.
bool ProjectToView(const pilVector3D<float>& point, pilVector3D<float>& window);

// Drawing aids in the current matrices; GL state they change is set back afterwards.
void DrawPoints(const std::vector<pilVector3D<float>>& points, float backingScale, DebugColor color = {});
void DrawLines(const std::vector<pilVector3D<float>>& ends, float backingScale, DebugColor color = {});
void DrawFilledRect(float x, float y, float w, float h, DebugColor color = {});
void DrawLabel(const QString& text, unsigned size, float x, float y, DebugColor color = {});
// Triangle outlines by classification: 0 red, 1 blue, 2 green; other values are logged and not drawn.
void DrawClassifiedTriangles(const std::vector<pilVector3D<float>>& corners, const std::vector<int>& classes);
// Colour of a classification; false (logged) for an unhandled one.
bool ClassificationRGBA(int classification, DebugColor& color);
// Label i at (10, 10 + 30 i) in size 24.
void DrawLabelList(const QStringList& labels);

}  // namespace GLUtilities
