#pragma once
// The one transform convention of the 3D side and the small geometry records of the mesh
// builder. A transform's sixteen floats are a column-major 4 x 4 matrix (GL's order): the images
// of the x, y and z axes, then the translation. A x B applies B first, then A.

#include "Classes/Base/pilTransform3D.h"
#include "Classes/Base/pilVector3D.h"

#include <cstdint>

using Vertex3f = pilVector3D<float>;

struct TexCoord2f {
    float u = 0, v = 0;
    bool operator==(const TexCoord2f& o) const { return u == o.u && v == o.v; }
};

// Two vertices whose smooth normals are summed (a seam that should shade round).
struct NormalMerge {
    uint32_t a = 0, b = 0;
};

template <class T>
struct Triangle {
    T a{}, b{}, c{};
    T& operator[](int k) { return k == 0 ? a : (k == 1 ? b : c); }
    const T& operator[](int k) const { return k == 0 ? a : (k == 1 ? b : c); }
};

// out = A x B. out must be a third object: it is cleared before A and B are read.
void Matrix4Multiply(pilTransform3D<float>& out, const pilTransform3D<float>& a, const pilTransform3D<float>& b);
// T = T x M in place (M acts first on a point). M must not be T.
void Matrix4PreMultiply(pilTransform3D<float>& t, const pilTransform3D<float>& m);
// All sixteen floats exactly those of the identity.
bool IsIdentity(const pilTransform3D<float>& m);

// Unit length unless the squared length is exactly 0 or exactly 1, which stay as they are.
Vertex3f NormalizedUnlessZeroOrUnit(const Vertex3f& v);
// (p1 - p0) x (p2 - p0), made unit length as above.
Vertex3f FaceNormal(const Vertex3f& p0, const Vertex3f& p1, const Vertex3f& p2);

// Planar texture coordinates of a triangle on the plane (n, d): floors and ceilings (|n.y| at
// least 0.95) are projected along -x, everything else along -y.
void ProjectTriangleTexCoords(const Vertex3f& n, float d, const Vertex3f& p0, const Vertex3f& p1,
                              const Vertex3f& p2, TexCoord2f& t0, TexCoord2f& t1, TexCoord2f& t2);
