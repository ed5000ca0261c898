/*
 * Computes room boxes from plane heights, tests occlusion by casting a ray into the scene, and
 * draws diagnostic shapes and text in the current GL context. Both occlusion tests share one ray
 * helper and differ in target and margin. The shape drawing functions open a DebugDrawScope first,
 * which saves the GL state and restores it when they return. Labels go through the shared GLText
 * instead.
 */
#include "Classes/3D/Resources/GLUtilities.h"

#include "Classes/3D/Resources/GLStateCache.h"
#include "Classes/3D/Resources/GLText.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Platform/Core/Log.h"

#include <algorithm>
#include <cmath>

namespace {

// Height of a plan point on a plane (a, b, c, d); none on a vertical plane.
bool planeHeightAt(const float plane[4], float x, float y, float& h)
{
    // Guards the division below. For the plane (0, 1, 0, 250) the height is (0 + 0 - 250) / -1 =
    // 250 at every plan point.
    if (plane[1] == 0)
        return false;
    h = (plane[0] * x + plane[2] * y - plane[3]) / -plane[1];
    // A nearly vertical plane can overflow to infinity, which would spoil the box for all other
    // points.
    return std::isfinite(h);
}

void widenBox(AABB& box, float x, float y, float z)
{
    box.minX = std::min(box.minX, x);
    box.maxX = std::max(box.maxX, x);
    box.minY = std::min(box.minY, y);
    box.maxY = std::max(box.maxY, y);
    box.minZ = std::min(box.minZ, z);
    box.maxZ = std::max(box.maxZ, z);
}

// Whether the picking octree hits a mesh nearer than limit along the ray from the eye to the target.
bool hitBefore(SceneNode& scene, const pilVector3D<float>& eye, const pilVector3D<float>& target, float margin)
{
    const pilVector3D<float> towards = target - eye;
    const float distance = towards.Length();
    // The margin keeps surfaces at or just in front of the target from counting as occluders.
    const float limit = distance - margin;
    // Written as a negation so that a NaN distance is rejected too. It also keeps the division
    // below from a zero length; an eye within the margin counts as not occluded.
    if (!(distance > 0) || limit <= 0)
        return false;
    // The octree is brought up to date before the ray is cast into it.
    scene.UpdateMeshOctree(1);
    float hit = 0;
    ObjectNode* node = nullptr;
    int pickId = -1;
    // Scaled to unit length so that the hit can be compared with limit as a distance.
    const pilVector3D<float> direction{towards.x / distance, towards.y / distance, towards.z / distance};
    return scene.CastRay(eye, direction, false, hit, node, pickId) && hit < limit;
}

QString envModeName(GLint mode)
{
    switch (mode) {
    case GL_MODULATE: return QStringLiteral("GL_MODULATE");
    case GL_REPLACE: return QStringLiteral("GL_REPLACE");
    case GL_DECAL: return QStringLiteral("GL_DECAL");
    case GL_BLEND: return QStringLiteral("GL_BLEND");
    case GL_ADD: return QStringLiteral("GL_ADD");
    case GL_COMBINE: return QStringLiteral("GL_COMBINE");
    default: return QString::number(mode);
    }
}

// Point size, line width, the current colour and the enables the aids switch off, set back on scope end.
class DebugDrawScope {
public:
    // Must be constructed outside glBegin/glEnd, where pushing attributes is not allowed. The
    // active unit is read before unit 0 is selected, since the destructor needs the caller's
    // value.
    explicit DebugDrawScope(GLUtilities::DebugColor color)
    {
        glPushAttrib(GL_CURRENT_BIT | GL_POINT_BIT | GL_LINE_BIT | GL_POLYGON_BIT | GL_ENABLE_BIT);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
        glDisable(GL_LIGHTING);
        glActiveTexture(GL_TEXTURE0);
        glDisable(GL_TEXTURE_2D);
        OpenGL::Color4f(color.r, color.g, color.b, color.a);
    }
    ~DebugDrawScope()
    {
        glPopAttrib();
        // The pop changes GL's current colour without going through OpenGL::Color4f, so the colour
        // remembered there has to be dropped.
        OpenGL::ForgetColor();
        glActiveTexture(GLenum(activeUnit));  // not part of the pushed bits
    }
    DebugDrawScope(const DebugDrawScope&) = delete;
    DebugDrawScope& operator=(const DebugDrawScope&) = delete;

private:
    GLint activeUnit = GL_TEXTURE0;
};

}  // namespace

namespace GLUtilities {

// Each plane is tried separately, so one vertical plane still leaves the other's heights. Points
// (0, 0) and (400, 300) with heights 0 and 250 give a box from (0, 0, 0) to (400, 250, 300).
void ComputeRoomBounds(const CeilingItemBoundsRecord& item, AABB& box)
{
    box = AABB::Empty();
    for (const pilVector3D<float>& p : item.innerPoints) {
        float h = 0;
        if (planeHeightAt(item.floorPlane, p.x, p.y, h))
            widenBox(box, p.x, h, p.y);
        if (planeHeightAt(item.ceilingPlane, p.x, p.y, h))
            widenBox(box, p.x, h, p.y);
    }
}

bool IsBoxOccluded(SceneNode& scene, const pilVector3D<float>& eye, const AABB& box)
{
    if (box.IsEmpty())
        return false;
    const pilVector3D<float> centre{(box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2, (box.minZ + box.maxZ) / 2};
    const float largest = std::max({box.maxX - box.minX, box.maxY - box.minY, box.maxZ - box.minZ});
    // For a 100 x 250 x 60 box whose centre is 1000 away, the margin is 126 and the limit 874: a
    // hit at 800 occludes it, one at 900 does not.
    return hitBefore(scene, eye, centre, largest / 2 + 1);
}

bool IsPointOccluded(SceneNode& scene, const pilVector3D<float>& eye, const pilVector3D<float>& point)
{
    return hitBefore(scene, eye, point, 1);
}

QStringList DescribeTextureState()
{
    QStringList lines;
    GLint active = GL_TEXTURE0, clientActive = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &clientActive);
    lines << QStringLiteral("GL_ACTIVE_TEXTURE : %1").arg(active - GL_TEXTURE0)
          << QStringLiteral("GL_CLIENT_ACTIVE_TEXTURE : %1").arg(clientActive - GL_TEXTURE0);
    for (int unit = 0; unit < GLStateCache::kTextureUnits; ++unit) {
        // The enable, binding and environment queries answer for the active unit, so each unit is
        // selected in turn and the caller's is selected again after the loop.
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        GLint binding = 0, mode = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
        lines << QStringLiteral("unit %1 GL_TEXTURE_2D : %2").arg(unit).arg(glIsEnabled(GL_TEXTURE_2D) ? "YES" : "NO")
              << QStringLiteral("unit %1 GL_TEXTURE_BINDING_2D : %2").arg(unit).arg(binding)
              << QStringLiteral("unit %1 GL_TEXTURE_ENV_MODE : %2").arg(unit).arg(envModeName(mode));
    }
    glActiveTexture(GLenum(active));
    GLfloat blend[4] = {0, 0, 0, 0};
    glGetFloatv(GL_BLEND_COLOR, blend);
    lines << QStringLiteral("GL_BLEND_COLOR : %1, %2, %3, %4").arg(blend[0]).arg(blend[1]).arg(blend[2]).arg(blend[3]);
    return lines;
}

// The result is in pixels from the window's lower left, with z as depth. Nothing is clipped, so a
// point may land outside the viewport. On failure window is left unchanged.
bool ProjectToView(const pilVector3D<float>& point, pilVector3D<float>& window)
{
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble x = 0, y = 0, z = 0;
    if (gluProject(point.x, point.y, point.z, model, projection, viewport, &x, &y, &z) != GL_TRUE)
        return false;
    window = {float(x), float(y), float(z)};
    return true;
}

void DrawPoints(const std::vector<pilVector3D<float>>& points, float backingScale, DebugColor color)
{
    DebugDrawScope scope(color);
    // Set before glBegin, because GL rejects size changes between glBegin and glEnd.
    glPointSize(5 * backingScale);
    glBegin(GL_POINTS);
    for (const pilVector3D<float>& p : points)
        glVertex3f(p.x, p.y, p.z);
    glEnd();
}

void DrawLines(const std::vector<pilVector3D<float>>& ends, float backingScale, DebugColor color)
{
    DebugDrawScope scope(color);
    glLineWidth(2 * backingScale);
    glBegin(GL_LINES);
    // Takes the ends in pairs, (0, 1), (2, 3) and so on; a leftover end is ignored, so five ends
    // draw two lines.
    for (size_t i = 0; i + 1 < ends.size(); i += 2) {
        glVertex3f(ends[i].x, ends[i].y, ends[i].z);
        glVertex3f(ends[i + 1].x, ends[i + 1].y, ends[i + 1].z);
    }
    glEnd();
}

void DrawFilledRect(float x, float y, float w, float h, DebugColor color)
{
    DebugDrawScope scope(color);
    glBegin(GL_QUADS);
    glVertex2f(x, y);
    glVertex2f(x + w, y);
    glVertex2f(x + w, y + h);
    glVertex2f(x, y + h);
    glEnd();
}

void DrawLabel(const QString& text, unsigned size, float x, float y, DebugColor color)
{
    GLText::Shared()->DrawStringWithColor(nullptr, text, size, x, y, color.r, color.g, color.b, color.a);
}

// The colour is written only for handled values; on false it keeps what the caller had.
bool ClassificationRGBA(int classification, DebugColor& color)
{
    switch (classification) {
    case 0: color = {1, 0, 0, 1}; return true;
    case 1: color = {0, 0, 1, 1}; return true;
    case 2: color = {0, 1, 0, 1}; return true;
    default:
        fw::logf("%s - unhandled case : %i", "GetRGBA", classification);
        return false;
    }
}

void DrawClassifiedTriangles(const std::vector<pilVector3D<float>>& corners, const std::vector<int>& classes)
{
    DebugDrawScope scope({});
    // Outlines come from the polygon mode, which the scope restores through GL_POLYGON_BIT.
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    // Stops at the shorter list: three classes with eight corners draw two triangles, as the third
    // would need corner 8. Corners are indexed from t, so a skipped class does not shift later
    // triangles.
    for (size_t t = 0; t < classes.size() && 3 * t + 2 < corners.size(); ++t) {
        DebugColor c;
        if (!ClassificationRGBA(classes[t], c))
            continue;
        OpenGL::Color4f(c.r, c.g, c.b, c.a);
        glBegin(GL_TRIANGLES);
        for (size_t k = 3 * t; k < 3 * t + 3; ++k)
            glVertex3f(corners[k].x, corners[k].y, corners[k].z);
        glEnd();
    }
}

void DrawLabelList(const QStringList& labels)
{
    // Labels start at y = 10, 40, 70 and so on; the step of 30 leaves 6 units between text cells
    // 24 high.
    for (int i = 0; i < labels.size(); ++i)
        DrawLabel(labels[i], 24, 10, 10 + 30.0f * float(i));
}

}  // namespace GLUtilities
