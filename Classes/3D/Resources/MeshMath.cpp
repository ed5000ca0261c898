/*
 * Column-major matrix products, plus the normal and planar-projection helpers of the mesh builder.
 * Matrix4PreMultiply goes through Matrix4Multiply; FaceNormal and the texture projection share one
 * normalisation that hands zero vectors back unchanged, so a triangle without area yields a zero
 * normal instead of a division by zero.
 */
#include "Classes/3D/Resources/MeshMath.h"

void Matrix4Multiply(pilTransform3D<float>& out, const pilTransform3D<float>& a, const pilTransform3D<float>& b)
{
    float* c = out.Data();
    for (int i = 0; i < 16; ++i)
        c[i] = 0;
    const float* x = a.Data();
    const float* y = b.Data();
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k)
                c[col * 4 + row] += x[k * 4 + row] * y[col * 4 + k];
}

void Matrix4PreMultiply(pilTransform3D<float>& t, const pilTransform3D<float>& m)
{
    const pilTransform3D<float> copy = t;
    // The product clears its output before reading, so the old t has to come from a copy.
    Matrix4Multiply(t, copy, m);
}

bool IsIdentity(const pilTransform3D<float>& m)
{
    const float* d = m.Data();
    // The diagonal sits at indices 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i)
        if (d[i] != ((i % 5 == 0) ? 1.0f : 0.0f))
            return false;
    return true;
}

Vertex3f NormalizedUnlessZeroOrUnit(const Vertex3f& v)
{
    const float sq = v.Dot(v);
    if (sq == 0.0f || sq == 1.0f)
        return v;
    const float l = std::sqrt(sq);
    return {v.x / l, v.y / l, v.z / l};
}

Vertex3f FaceNormal(const Vertex3f& p0, const Vertex3f& p1, const Vertex3f& p2)
{
    return NormalizedUnlessZeroOrUnit((p1 - p0).Cross(p2 - p0));
}

void ProjectTriangleTexCoords(const Vertex3f& n, float d, const Vertex3f& p0, const Vertex3f& p1,
                              const Vertex3f& p2, TexCoord2f& t0, TexCoord2f& t1, TexCoord2f& t2)
{
    // An n close to the y axis would make the cross product with (0, -1, 0) vanish.
    const Vertex3f r = (n.y >= 0.95f || n.y <= -0.95f) ? Vertex3f(-1, 0, 0) : Vertex3f(0, -1, 0);
    const Vertex3f uRaw = n.Cross(r);
    const Vertex3f vRaw = n.Cross(uRaw);
    const Vertex3f u = NormalizedUnlessZeroOrUnit(uRaw);
    const Vertex3f v = NormalizedUnlessZeroOrUnit(vRaw);
    const Vertex3f onPlane = n * d;
    const float uo = u.Dot(onPlane), vo = v.Dot(onPlane);
    t0 = {u.Dot(p0) - uo, v.Dot(p0) - vo};
    t1 = {u.Dot(p1) - uo, v.Dot(p1) - vo};
    t2 = {u.Dot(p2) - uo, v.Dot(p2) - vo};
}
