#pragma once
// Flat shapes of a view's orthographic overlay pass, in its pixels: textured and coloured quads,
// coloured triangles, their outlines and lines, each vertex with its own colour. The overlays of
// the panels draw through these instead of issuing GL's immediate-mode calls themselves.

#include <vector>

namespace overlay {

struct Vertex {
    float x = 0, y = 0;
    float r = 1, g = 1, b = 1, a = 1;
};

// The bound texture over the rectangle, its coordinates (s0, t0) at (x0, y0) and (s1, t1) at (x1, y1),
// in the current colour.
void texturedQuad(float x0, float y0, float x1, float y1, float s0 = 0, float t0 = 0, float s1 = 1, float t1 = 1);
// Every four vertices one quad; every three one triangle; every two one line.
void quads(const std::vector<Vertex>& vertices);
void triangles(const std::vector<Vertex>& vertices);
void lines(const std::vector<Vertex>& vertices);
// The triangles' edges only (both faces), in the current line width.
void triangleOutlines(const std::vector<Vertex>& vertices);
void setLineWidth(float width);

}  // namespace overlay
