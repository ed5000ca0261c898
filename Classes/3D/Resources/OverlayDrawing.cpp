/*
 * Sends flat coloured shapes and textured rectangles to GL in immediate mode. The vertex-list
 * calls share shape() and differ in the primitive mode they pass; GL ignores leftover vertices
 * that do not complete a primitive.
 */
#include "Classes/3D/Resources/OverlayDrawing.h"

#include "Classes/3D/Resources/OpenGL.h"

#include "Platform/GL/GL.h"

namespace overlay {

namespace {
void shape(GLenum mode, const std::vector<Vertex>& vertices)
{
    if (vertices.empty())
        return;
    glBegin(mode);
    for (const Vertex& v : vertices) {
        // The colour goes first because glVertex2f takes whichever is current; the last vertex's
        // colour stays current afterwards.
        OpenGL::Color4f(v.r, v.g, v.b, v.a);
        glVertex2f(v.x, v.y);
    }
    glEnd();
}
}  // namespace

void texturedQuad(float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1)
{
    glBegin(GL_QUADS);
    glTexCoord2f(s0, t0), glVertex2f(x0, y0);
    glTexCoord2f(s1, t0), glVertex2f(x1, y0);
    glTexCoord2f(s1, t1), glVertex2f(x1, y1);
    glTexCoord2f(s0, t1), glVertex2f(x0, y1);
    glEnd();
}

void quads(const std::vector<Vertex>& vertices) { shape(GL_QUADS, vertices); }
void triangles(const std::vector<Vertex>& vertices) { shape(GL_TRIANGLES, vertices); }
void lines(const std::vector<Vertex>& vertices) { shape(GL_LINES, vertices); }

void triangleOutlines(const std::vector<Vertex>& vertices)
{
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    shape(GL_TRIANGLES, vertices);
    // Polygon mode is lasting GL state, so later shapes would stay outlines without this.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void setLineWidth(float width) { glLineWidth(width); }

}  // namespace overlay
