/*
 * Tells how many processors the process may use and shows geometry to a developer, as text on
 * standard output or as lines and quads in the current GL context. The corner marks are computed
 * apart from their drawing, so AABBCornerSegments works without a context. Both draw functions
 * first ask haveContext, which logs a missing context through LogAbsentOnce, and then draw in
 * immediate mode under whatever matrices are current.
 */
#include "Classes/3D/Scene/DebugAids.h"

#include "Classes/3D/Scene/AbsentService.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Platform/Core/Log.h"

#include <QtGui/QOpenGLContext>
#include <GL/gl.h>
#include <cstdio>
#include <mutex>
#include <sched.h>
#include <thread>
#include <unistd.h>

void DebugBreak()
{
    // Kept out of line and observable so that the optimiser leaves a place to stop.
    asm volatile("" ::: "memory");
}

int GetProcessorCount()
{
    // The processors this process may run on: a process held to a few cores gets no more
    // workers than it has cores.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        return CPU_COUNT(&allowed);
    // Reached when the mask cannot be read, for instance when the kernel's mask is larger than
    // cpu_set_t. hardware_concurrency may itself answer 0, hence the final 1.
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    if (n <= 0)
        n = long(std::thread::hardware_concurrency());
    return n > 0 ? int(n) : 1;
}

void PrintVector(const char* label, const pilVector3D<float>& p)
{
    std::printf("%s (%5.2f, %5.2f, %5.2f)\n", label, double(p.x), double(p.y), double(p.z));
    // Flushed so that the text is out even if the process stops right after.
    std::fflush(stdout);
}

// One line per axis with its fourth component last, so the lines are the matrix's columns as GL
// sees it, not its rows.
void PrintTransform(const char* label, const pilTransform3D<float>& t)
{
    std::printf("%s:\n", label);
    std::printf("x: %5.2f; %5.2f; %5.2f; %5.2f\n", double(t.xAxis.x), double(t.xAxis.y), double(t.xAxis.z), double(t.xw));
    std::printf("y: %5.2f; %5.2f; %5.2f; %5.2f\n", double(t.yAxis.x), double(t.yAxis.y), double(t.yAxis.z), double(t.yw));
    std::printf("z: %5.2f; %5.2f; %5.2f; %5.2f\n", double(t.zAxis.x), double(t.zAxis.y), double(t.zAxis.z), double(t.zw));
    std::printf("p: %5.2f; %5.2f; %5.2f; %5.2f\n", double(t.translation.x), double(t.translation.y),
                double(t.translation.z), double(t.tw));
    std::fflush(stdout);
}

void PrintAABB(const char* label, const AABB& b)
{
    std::printf("%s:\n", label);
    std::printf("%5.2f, %5.2f (%5.2f);  %5.2f, %5.2f (%5.2f);  %5.2f, %5.2f (%5.2f)\n", double(b.minX),
                double(b.maxX), double(b.maxX - b.minX), double(b.minY), double(b.maxY), double(b.maxY - b.minY),
                double(b.minZ), double(b.maxZ), double(b.maxZ - b.minZ));
    std::fflush(stdout);
}

std::vector<pilVector3D<float>> AABBCornerSegments(const AABB& box, float m, float l)
{
    const float lo[3] = {box.minX - m, box.minY - m, box.minZ - m};
    const float hi[3] = {box.maxX + m, box.maxY + m, box.maxZ + m};
    std::vector<pilVector3D<float>> v;
    v.reserve(48);
    for (int corner = 0; corner < 8; ++corner) {
        float c[3];
        float inward[3];
        for (int a = 0; a < 3; ++a) {
            // Bits 0, 1 and 2 of the corner number pick the upper x, y and z: corner 5 (binary
            // 101) is upper x, lower y, upper z.
            const bool upper = (corner >> a) & 1;
            c[a] = upper ? hi[a] : lo[a];
            inward[a] = upper ? -l : l;
        }
        for (int a = 0; a < 3; ++a) {
            float e[3] = {c[0], c[1], c[2]};
            // For a box from 0 to 10, margin 1 and length 2, corner 0 is (-1, -1, -1) and its x
            // mark ends at (1, -1, -1).
            e[a] += inward[a];
            v.push_back({c[0], c[1], c[2]});
            v.push_back({e[0], e[1], e[2]});
        }
    }
    return v;
}

namespace {
bool haveContext(const char* operation)
{
    if (QOpenGLContext::currentContext())
        return true;
    LogAbsentOnce(operation, "current GL context");
    return false;
}
}  // namespace

void DrawAABBCorners(const AABB& box, float margin, float length)
{
    if (!haveContext("DrawAABBCorners"))
        return;
    const std::vector<pilVector3D<float>> v = AABBCornerSegments(box, margin, length);
    glBegin(GL_LINES);
    for (const auto& p : v)
        glVertex3f(p.x, p.y, p.z);
    glEnd();
}

void DrawAABBQuads(const AABB& b, int red, int green, int blue)
{
    if (!haveContext("DrawAABBQuads"))
        return;
    GLfloat saved[4];
    // Read ahead of glBegin, since GL allows no glGet between glBegin and glEnd.
    glGetFloatv(GL_CURRENT_COLOR, saved);
    // The components are 0-255: scaled to GL's 0-1 rather than clamped to 1.
    OpenGL::Color4f(float(red) / 255.0f, float(green) / 255.0f, float(blue) / 255.0f, 1.0f);
    const float x0 = b.minX, y0 = b.minY, z0 = b.minZ, x1 = b.maxX, y1 = b.maxY, z1 = b.maxZ;
    // The corners run counter-clockwise as seen from inside the box, so with GL's default winding
    // and back-face culling the walls show from within.
    const float q[6][4][3] = {
        {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}}, {{x0, y0, z1}, {x0, y1, z1}, {x1, y1, z1}, {x1, y0, z1}},
        {{x0, y0, z0}, {x0, y1, z0}, {x0, y1, z1}, {x0, y0, z1}}, {{x1, y0, z0}, {x1, y0, z1}, {x1, y1, z1}, {x1, y1, z0}},
        {{x0, y0, z0}, {x0, y0, z1}, {x1, y0, z1}, {x1, y0, z0}}, {{x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}},
    };
    glBegin(GL_QUADS);
    for (const auto& face : q)
        for (const auto& p : face)
            glVertex3f(p[0], p[1], p[2]);
    glEnd();
    OpenGL::Color4fv(saved);
}
