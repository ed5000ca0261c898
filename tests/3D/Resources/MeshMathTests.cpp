#include "Classes/3D/Resources/MeshCreator.h"
#include "Classes/3D/Resources/MeshMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

pilTransform3D<float> rotationY(float a)
{
    pilTransform3D<float> m;
    m.xAxis = {std::cos(a), 0, -std::sin(a)};
    m.zAxis = {std::sin(a), 0, std::cos(a)};
    return m;
}

void expectNear(const Vertex3f& a, const Vertex3f& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

}  // namespace

TEST(MeshMath, ProductsApplyTheRightFactorFirst)
{
    pilTransform3D<float> a = rotationY(0.3f);
    a.translation = {1, 2, 3};
    pilTransform3D<float> out;
    Matrix4Multiply(out, a, pilTransform3D<float>::Identity());
    EXPECT_EQ(out, a);
    Matrix4Multiply(out, pilTransform3D<float>::Identity(), a);
    EXPECT_EQ(out, a);

    // T x M: the rotation acts first, so (1, 0, 0) turns to (0, 0, -1) and then moves by 10 in x.
    const pilTransform3D<float> t = pilTransform3D<float>::Translation({10, 0, 0});
    Matrix4Multiply(out, t, rotationY(float(M_PI / 2)));
    expectNear(out.TransformPoint({1, 0, 0}), {10, 0, -1});
    pilTransform3D<float> inPlace = t;
    Matrix4PreMultiply(inPlace, rotationY(float(M_PI / 2)));
    EXPECT_EQ(inPlace, out);
    // The sixteen floats are column-major: the translation is floats 12 to 14.
    EXPECT_EQ(out.Data()[12], 10.0f);
}

TEST(MeshMath, BuilderTransformsAreRightMultiplied)
{
    MeshCreator m;
    m.RotateY(float(M_PI / 2));
    m.AddVertex({1, 0, 0});
    expectNear(m.Vertices()[0], {0, 0, -1});

    MeshCreator n;
    n.Translate(10, 0, 0);
    n.RotateZ(float(M_PI / 2));  // acts first on a vertex
    n.AddVertex({1, 0, 0});
    expectNear(n.Vertices()[0], {10, 1, 0});
    n.AddNormal({1, 0, 0});  // no translation for normals
    expectNear(n.Normals()[0], {0, 1, 0});
    n.PopTransform();  // empty stack: the identity
    EXPECT_TRUE(n.IsIdentityTransform());
}

TEST(MeshMath, IdentityFlagFollowsTheExactMatrix)
{
    struct Case {
        const char* what;
        void (*apply)(MeshCreator&);
        bool identity;
    } cases[] = {
        {"push identity", [](MeshCreator& m) { m.PushTransform(pilTransform3D<float>::Identity()); }, true},
        {"zero translation", [](MeshCreator& m) { m.Translate(0, 0, 0); }, true},
        {"small translation", [](MeshCreator& m) { m.Translate(0, 0, 0.001f); }, false},
        {"rotation", [](MeshCreator& m) { m.RotateX(0.5f); }, false},
        {"push then pop", [](MeshCreator& m) {
             m.PushTransform(pilTransform3D<float>::Translation({1, 0, 0}));
             m.PopTransform();
         }, true},
    };
    for (const Case& c : cases) {
        MeshCreator m;
        c.apply(m);
        EXPECT_EQ(m.IsIdentityTransform(), c.identity) << c.what;
    }
}

TEST(MeshMath, ProjectedTexCoordsFollowTheFacing)
{
    struct Case {
        Vertex3f normal;
        Vertex3f point;
        TexCoord2f expected;
    } cases[] = {
        {{0, 0, 1}, {3, 4, 0}, {3, 4}},       // wall facing +z: (x, y)
        {{1, 0, 0}, {0, 4, 5}, {-5, 4}},      // wall facing +x: (-z, y)
        {{0, 1, 0}, {3, 0, 5}, {5, 3}},       // floor: (z, x)
        {{0, -1, 0}, {3, 0, 5}, {-5, 3}},     // ceiling: (-z, x)
        {{0, 0.95f, std::sqrt(1 - 0.95f * 0.95f)}, {2, 0, 0}, {0, 2}},  // exactly 0.95 counts as a floor
        {{0, 0, 0}, {3, 4, 5}, {0, 0}},       // zero normal
    };
    for (const Case& c : cases) {
        TexCoord2f a, b, d;
        ProjectTriangleTexCoords(c.normal, -c.normal.Dot(c.point), c.point, c.point, c.point, a, b, d);
        EXPECT_NEAR(a.u, c.expected.u, 1e-4f) << c.normal.x << " " << c.normal.y << " " << c.normal.z;
        EXPECT_NEAR(a.v, c.expected.v, 1e-4f) << c.normal.x << " " << c.normal.y << " " << c.normal.z;
    }
}

TEST(MeshMath, CenterAveragesEveryVertex)
{
    MeshCreator m;
    m.AddVertex({0, 0, 0});
    m.AddVertex({4, 2, 0});
    m.AddVertex({2, 4, 6});
    expectNear(m.GetCenter(), {2, 2, 2});
    MeshCreator empty;
    EXPECT_TRUE(std::isnan(empty.GetCenter().x));
}

// The builder's arrays grow geometrically: a mesh of n entries moves its arrays a logarithmic
// number of times (a fixed step would move them n / step times: quadratic work).
TEST(MeshMath, BuilderArraysGrowGeometrically)
{
    MeshCreator builder;
    size_t moves = 0;
    const Vertex3f* at = nullptr;
    const Triangle<uint32_t>* triangles = nullptr;
    for (uint32_t i = 0; i < 200000; ++i) {
        builder.AddVertex({float(i), 0, 0});
        builder.AddTriangle(i, i, i);
        builder.AddTexCoord(0, 0);
        if (builder.Vertices().data() != at || builder.Triangles().data() != triangles)
            ++moves;
        at = builder.Vertices().data();
        triangles = builder.Triangles().data();
    }
    EXPECT_LT(moves, 80u);
    EXPECT_EQ(builder.Vertices().size(), 200000u);
    EXPECT_EQ(builder.Triangles().back().c, 199999u);
}
