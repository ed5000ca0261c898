// The 3DS model builder: vertices once per group, normals from the group's own faces, triangles
// reversed (twice for two-sided materials), material nodes shared by name, and indices from the
// file never read outside their arrays.

#include "tests/3D/ThreeDS/ThreeDSFixture.h"

#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace threeds_test;

namespace {

float length(const Vertex3f& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Runs the same cube with a one-sided and a two-sided material. The two-sided one doubles the
// triangles from 12 to 24 but still has 8 vertices, since both directions share them.
TEST(ThreeDSBuilder, CubeInOneGroupIsReversedWithUnitNormals)
{
    struct Case {
        const char* what;
        bool twoSided;
        size_t triangles;
    };
    for (const Case& c : {Case{"one-sided", false, 12}, Case{"two-sided", true, 24}}) {
        std::vector<Chunk> extra;
        // An empty chunk is enough: its presence alone makes the material two-sided.
        if (c.twoSided)
            extra.push_back(Chunk(0xA081));
        const QByteArray bytes = file({material("M", extra), cubeObject("C", {group("M", allCubeFaces())})});
        auto report = build(bytes);
        ASSERT_EQ(report.meshes.size(), 1u) << c.what;
        const MeshCreator& b = *report.meshes[0].builder;
        EXPECT_EQ(report.meshes[0].material, 0) << c.what;
        EXPECT_EQ(b.Vertices().size(), 8u) << c.what;
        ASSERT_EQ(b.Triangles().size(), c.triangles) << c.what;
        ASSERT_EQ(b.Normals().size(), 8u) << c.what;
        for (const Vertex3f& n : b.Normals())
            EXPECT_NEAR(length(n), 1.0f, 1e-5f) << c.what;
        // Face 0 is (0, 2, 1); its corners get the new indices 0, 1, 2 in that order.
        const Triangle<uint32_t>& last = c.twoSided ? b.Triangles()[1] : b.Triangles()[0];
        EXPECT_EQ(last.a, 2u) << c.what;
        EXPECT_EQ(last.b, 1u) << c.what;
        EXPECT_EQ(last.c, 0u) << c.what;
        if (c.twoSided) {
            EXPECT_EQ(b.Triangles()[0].a, 0u);
            EXPECT_EQ(b.Triangles()[0].c, 2u);
        }
        // The cube's corner (0,0,0) sits at new index 0: its normal points away from the centre.
        const Vertex3f n0 = b.Normals()[0];
        // Faces 0, 4 and 8 meet at this corner, one from each of three cube sides, so each of them
        // pulls a different component below zero.
        EXPECT_LT(n0.x, 0);
        EXPECT_LT(n0.y, 0);
        EXPECT_LT(n0.z, 0);
    }
}

// Puts the same side face into both groups to show that the groups neither share vertices nor mix
// their normals.
TEST(ThreeDSBuilder, TwoGroupsGetTwoMaterialNodesAndTheirOwnNormals)
{
    // The bottom (faces 0, 1: file z = 0) and the top (faces 2, 3) share no vertex; the side face 4
    // shares vertices 0, 1 and 4 with both.
    const QByteArray bytes =
        file({material("Bottom"), material("Top"), cubeObject("C", {group("Bottom", {0, 1, 4}), group("Top", {2, 3, 4})})});
    auto report = build(bytes);
    ASSERT_EQ(report.meshes.size(), 2u);
    EXPECT_EQ(report.meshes[0].material, 0);
    EXPECT_EQ(report.meshes[1].material, 1);
    // Faces 0, 1 and 4 use the file's vertices 0 to 4, five in all. Faces 2, 3 and 4 use 4, 5, 6
    // and 7 and also 0 and 1, six in all.
    EXPECT_EQ(report.meshes[0].builder->Vertices().size(), 5u);
    EXPECT_EQ(report.meshes[1].builder->Vertices().size(), 6u);
    // Vertex 2 of the file is only in the bottom's faces: its normal there is straight down
    // (file z becomes height).
    const Vertex3f down = report.meshes[0].builder->Normals()[1];
    EXPECT_NEAR(down.y, -1.0f, 1e-5f);

    // The second half sends the same bytes through the complete import, to see that the two meshes
    // end up below two material nodes in the order of the file.
    Imported model(importBytes(bytes));
    ASSERT_TRUE(model);
    ASSERT_EQ(model.get()->GetChildren().GetCount(), 2);
    auto* first = dynamic_cast<MaterialNodeResource*>(model.get()->GetChildren()[0]);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetMaterialName(), QStringLiteral("Bottom"));
    EXPECT_EQ(first->GetSourceType(), int(MaterialNodeResource::ThreeDS));
    // Three faces per group; the shared side face is counted in both.
    EXPECT_EQ(triangleCount(model.get()), 6u);
}

// Four objects cover the ways a mesh finds its parent: A and B name the same material, C names one
// the file does not define, and D has no groups.
TEST(ThreeDSBuilder, MeshesNamingOneMaterialShareItsNode)
{
    const QByteArray bytes = file({material("Wood"), cubeObject("A", {group("Wood", {0, 1})}),
                                   cubeObject("B", {group("Wood", {2})}), cubeObject("C", {group("Missing", {3})}),
                                   cubeObject("D", {})});
    Imported model(importBytes(bytes));
    ASSERT_TRUE(model);
    const auto& children = model.get()->GetChildren();
    // The material node, the group whose material is not in the file, the mesh without groups.
    ASSERT_EQ(children.GetCount(), 3);
    auto* wood = dynamic_cast<MaterialNodeResource*>(children[0]);
    ASSERT_TRUE(wood);
    // One mesh from A and one from B, both below the single node for Wood.
    EXPECT_EQ(wood->GetChildren().GetCount(), 2);
    EXPECT_TRUE(dynamic_cast<MeshNodeResource*>(children[1]));
    EXPECT_TRUE(dynamic_cast<MeshNodeResource*>(children[2]));
    // With no material node to hang from, these two meshes sit directly below the root. C brings
    // its one grouped face; D has no groups, so its 12 faces are taken together.
    EXPECT_EQ(triangleCount(children[1]), 1u);
    EXPECT_EQ(triangleCount(children[2]), 12u);
}

// The mode decides where the file's coordinates go: 0 to the texture, 1 to the detail map, 2 to
// both and 3 to neither. The render flags are 29 instead of 25, a difference of 4, in the rows
// where neither list is filled.
TEST(ThreeDSBuilder, TextureCoordinateModesTable)
{
    // Vertex i gets u = i/8, so a coordinate read back tells which file vertex it came from.
    QByteArray uv = u16s({8});
    for (int i = 0; i < 8; ++i)
        uv += floats({float(i) / 8, 0.5f});
    const QByteArray withGroup = file({material("M"), object("C", {cubeVertices(), Chunk(0x4120, cubeFaceData(), {group("M", {0})}),
                                                                   Chunk(0x4140, uv)})});
    // The same face without a coordinate chunk; in mode 0 it must end up like mode 3.
    const QByteArray noUV = file({material("M"), cubeObject("C", {group("M", {0})})});
    struct Case {
        const char* what;
        QByteArray bytes;
        int mode;
        size_t tex, detail;
        uint32_t flags;
    };
    const Case cases[] = {
        {"mode 0", withGroup, 0, 3, 0, 25},
        {"mode 1", withGroup, 1, 0, 3, 25},
        {"mode 2", withGroup, 2, 3, 3, 25},
        {"mode 3", withGroup, 3, 0, 0, 29},
        {"no coordinates", noUV, 0, 0, 0, 29},
    };
    for (const Case& c : cases) {
        auto report = build(c.bytes, c.mode);
        ASSERT_EQ(report.meshes.size(), 1u) << c.what;
        // The group has one face, so three vertices and three coordinates remain of the file's
        // eight.
        EXPECT_EQ(report.meshes[0].builder->TexCoords().size(), c.tex) << c.what;
        EXPECT_EQ(report.meshes[0].builder->DetailCoords().size(), c.detail) << c.what;
        EXPECT_EQ(report.meshes[0].renderFlags, c.flags) << c.what;
    }
    // Face 0 is (0, 2, 1): the coordinates follow the new vertices.
    auto report = build(withGroup, 0);
    // New vertex 1 is the file's vertex 2, hence 2/8. A value of 1/8 would mean the coordinates
    // were not renumbered along with the vertices.
    EXPECT_FLOAT_EQ(report.meshes[0].builder->TexCoords()[1].u, 2.0f / 8);
}

// Opacity is 1 − percent/100, held between 0 and 1. A percentage of 32767 would go far below zero
// and gives 0; −100 would give 2 and is held at 1.
TEST(ThreeDSBuilder, OpacityIsOneLessTransparencyWithinRange)
{
    struct Case {
        int16_t percent;
        float opacity;
    };
    for (const Case& c : {Case{32767, 0.0f}, Case{-100, 1.0f}, Case{0, 1.0f}}) {
        // The cast keeps the bit pattern, so −100 is written as 65436 and has to be read back as a
        // signed number.
        const QByteArray bytes = file({material("M", {Chunk(0xA050, {Chunk(0x0030, u16s({uint16_t(c.percent)}))})}),
                                       cubeObject("C", {group("M", allCubeFaces())})});
        Imported model(importBytes(bytes));
        ASSERT_TRUE(model);
        auto* node = dynamic_cast<MaterialNodeResource*>(model.get()->GetChildren()[0]);
        ASSERT_TRUE(node);
        ASSERT_TRUE(node->GetMaterial());
        EXPECT_FLOAT_EQ(node->GetMaterial()->opacity, c.opacity) << c.percent;
        EXPECT_EQ(node->GetMaterial()->colorMode, 1);
        ASSERT_TRUE(node->GetMaterial()->GetDiffuseColor());
        // The material has no colour chunk, so this is the default diffuse colour.
        EXPECT_EQ(node->GetMaterial()->GetDiffuseColor()->g, 1.0f);
    }
}

// The first object has a face but no vertex chunk and must vanish without a mesh, leaving just the
// cube.
TEST(ThreeDSBuilder, MeshesWithoutVerticesGiveNothing)
{
    const QByteArray bytes = file({object("Empty", {Chunk(0x4120, u16s({1, 0, 1, 2, 0}))}), cubeObject("C", {})});
    auto report = build(bytes);
    ASSERT_EQ(report.meshes.size(), 1u);
    // A mesh without groups has no material to point to, which the report marks with −1.
    EXPECT_EQ(report.meshes[0].material, -1);
    EXPECT_EQ(report.meshes[0].builder->Vertices().size(), 8u);
    // Without groups the file's vertex numbers are kept, so the first corner is 1. In a group the
    // same face would be renumbered to (0, 1, 2) and start with 2 once reversed.
    EXPECT_EQ(report.meshes[0].builder->Triangles()[0].a, 1u);  // face (0, 2, 1) reversed
}

// Bad indices cost the faces concerned and not the whole model: the rest is still built, the loss
// is counted, and the import logs it.
TEST(ThreeDSBuilder, IndicesOutsideTheirArraysAreDroppedAndCounted)
{
    // Three faces, each followed by a zero: (0, 1, 2), (0, 1, 99) and (1, 2, 3).
    QByteArray faces = u16s({3, 0, 1, 2, 0, 0, 1, 99, 0, 1, 2, 3, 0});
    // A group names face 7 of three, and the face whose corner is vertex 99 of eight.
    const QByteArray grouped = file({material("M"), object("C", {cubeVertices(), Chunk(0x4120, faces, {group("M", {0, 1, 7, 2})}),
                                                                 Chunk(0x4140, u16s({2}) + floats({0.1f, 0.2f, 0.3f, 0.4f}))})});
    const QByteArray plain = file({object("C", {cubeVertices(), Chunk(0x4120, faces), Chunk(0x4140, u16s({2}) + floats({0, 0, 1, 1}))})});
    struct Case {
        const char* what;
        QByteArray bytes;
        int dropped;
        size_t triangles;
    };
    // In the group both the missing face 7 and the face with vertex 99 are dropped, which makes 2.
    // Without a group no face is looked up by number, so just the second face goes. Two triangles
    // remain either way.
    for (const Case& c : {Case{"grouped", grouped, 2, 2}, Case{"plain", plain, 1, 2}}) {
        auto report = build(c.bytes);
        EXPECT_EQ(report.droppedFaces, c.dropped) << c.what;
        ASSERT_EQ(report.meshes.size(), 1u) << c.what;
        const MeshCreator& b = *report.meshes[0].builder;
        EXPECT_EQ(b.Triangles().size(), c.triangles) << c.what;
        // Fewer coordinates than vertices: one per vertex all the same, so no corner reads past them.
        EXPECT_EQ(b.TexCoords().size(), b.Vertices().size()) << c.what;
        // Started after build() so that it holds the messages of the full import alone.
        fw::LogCapture log;
        Imported model(importBytes(c.bytes));
        ASSERT_TRUE(model) << c.what;
        EXPECT_EQ(triangleCount(model.get()), c.triangles) << c.what;
        EXPECT_TRUE(log.contains(QStringLiteral("out of range dropped"))) << c.what;
    }
}

// An empty group is not an error: it leaves neither a mesh nor a material node behind, and nothing
// is logged about it.
TEST(ThreeDSBuilder, GroupWithoutFacesMakesNoMeshNode)
{
    const QByteArray bytes = file({material("M"), material("N"), cubeObject("C", {group("M", {}), group("N", {0})})});
    fw::LogCapture log;
    {
        // The inner scope releases the model before the log is checked, so messages from the
        // release would be caught as well.
        Imported model(importBytes(bytes));
        ASSERT_TRUE(model);
        ASSERT_EQ(model.get()->GetChildren().GetCount(), 1);
        auto* node = dynamic_cast<MaterialNodeResource*>(model.get()->GetChildren()[0]);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->GetMaterialName(), QStringLiteral("N"));
    }
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(QLatin1Char('\n')).toStdString();
}

}  // namespace
