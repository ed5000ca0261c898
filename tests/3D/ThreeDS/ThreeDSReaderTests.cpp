// The 3DS chunk reader: values into the right slots, lists replaced, names folded, and broken or
// hostile data ending the read with an error or a smaller model, never a hang.

#include "tests/3D/ThreeDS/ThreeDSFixture.h"

#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

using namespace threeds_test;
using nxFileFormat_3DS::Scene;

namespace {

// Builds 3DS data in memory from nested chunks, reads it with readScene and compares the resulting
// Scene with values worked out by hand. The early tests cover single values: colours, amounts,
// vertices, lists, matrices and names. The later ones damage or extend the data and check where
// the read stops, and whether it then counts as a success. The table of broken data also runs the
// whole importer on the same bytes, so that reader and importer must agree on what is readable.
TEST(ThreeDSReader, MaterialValuesGoToTheSlotTheirParentNames)
{
    // The same inner chunk 0x0030 appears under several parents, so only the parent decides which
    // field it fills. Its number is divided by 32767, not by 100: 50 becomes about 0.0015 and
    // 32767 becomes 1. The byte colour is divided by 255 and needs its explicit length of 3, since
    // it contains a zero byte.
    const QByteArray bytes = file({material("M", {
        Chunk(0xA010, {Chunk(0x0010, floats({0.25f, 0.5f, 0.75f}))}),
        Chunk(0xA020, {Chunk(0x0011, QByteArray("\xFF\x80\x00", 3))}),
        Chunk(0xA050, {Chunk(0x0030, u16s({50}))}),
        Chunk(0xA053, {Chunk(0x0030, u16s({32767}))}),
        Chunk(0xA200, {Chunk(0x0030, u16s({16384})), Chunk(0xA300, cstr("TEX.PNG"))}),
        Chunk(0xA081),
        Chunk(0xA100, u16s({3})),
    })});
    Scene scene;
    ASSERT_TRUE(readScene(bytes, scene));
    ASSERT_EQ(scene.materials.size(), 1u);
    const auto& m = scene.materials[0];
    EXPECT_EQ(m.name, QStringLiteral("M"));
    EXPECT_FLOAT_EQ(m.ambient[0], 0.25f);
    EXPECT_FLOAT_EQ(m.ambient[2], 0.75f);
    EXPECT_FLOAT_EQ(m.diffuse[0], 1.0f);
    EXPECT_FLOAT_EQ(m.diffuse[1], 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(m.diffuse[2], 0.0f);
    // The specular colour had no chunk: white.
    EXPECT_FLOAT_EQ(m.specular[1], 1.0f);
    EXPECT_FLOAT_EQ(m.transparency, 50.0f / 32767.0f);
    EXPECT_FLOAT_EQ(m.reflectionBlur, 1.0f);
    EXPECT_FLOAT_EQ(m.textureMapAmount, 16384.0f / 32767.0f);
    EXPECT_EQ(m.textureFileName, QStringLiteral("TEX.PNG"));
    EXPECT_TRUE(m.twoSided);
    EXPECT_EQ(m.shading, 3);
}

TEST(ThreeDSReader, ColourAfterAnotherChunkIsDropped)
{
    // The 24-bit colour comes first, so the float colour's previous chunk is not the ambient one.
    const QByteArray bytes = file({material("M", {Chunk(0xA010, {Chunk(0x0011, QByteArray("\x00\x00\x00", 3)),
                                                                 Chunk(0x0010, floats({0.5f, 0.5f, 0.5f}))})})});
    Scene scene;
    ASSERT_TRUE(readScene(bytes, scene));
    // The 0 comes from the byte colour. A value of 0.5 would mean that the second colour had
    // overwritten it.
    EXPECT_FLOAT_EQ(scene.materials[0].ambient[0], 0.0f);
}

TEST(ThreeDSReader, VerticesTurnUpIntoHeight)
{
    const QByteArray bytes = file({object("O", {Chunk(0x4110, u16s({1}) + floats({1, 2, 3}))})});
    Scene scene;
    ASSERT_TRUE(readScene(bytes, scene));
    ASSERT_EQ(scene.objects.size(), 1u);
    ASSERT_EQ(scene.objects[0].meshes.size(), 1u);
    const Vertex3f v = scene.objects[0].meshes[0].vertices.at(0);
    // The turn is not exact: a tiny share of each of the two swapped axes leaks into the other.
    // The checks compare exactly, so the expected values must carry it. For the point (1, 2, 3)
    // the height still rounds to 3, but the depth becomes the next float above 2, about 2.0000002.
    const float e = 4.371139e-08f;
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.y, 3.0f - e * 2.0f);
    EXPECT_EQ(v.z, 2.0f + e * 3.0f);
    // A mesh without a matrix chunk of its own keeps the importer's matrix.
    EXPECT_EQ(scene.objects[0].meshes[0].matrix, nxModelImporter_3DS::ImporterMatrix());
}

TEST(ThreeDSReader, LaterListsReplaceEarlierOnesAndGroupsInsideTheFaceListJoinTheMesh)
{
    // Vertices, faces and texture coordinates each come twice with different counts, so appending
    // would show up as 4 vertices or 3 faces. A face takes four numbers, three corners and one
    // more, so the second face list holds (0, 1, 2) and (2, 1, 0). Its group is nested after those
    // numbers and names face 1.
    const QByteArray bytes = file({object("O", {
        Chunk(0x4110, u16s({1}) + floats({9, 9, 9})),
        Chunk(0x4110, u16s({3}) + floats({0, 0, 0, 1, 0, 0, 0, 1, 0})),
        Chunk(0x4120, u16s({1, 0, 1, 2, 0})),
        Chunk(0x4120, u16s({2, 0, 1, 2, 0, 2, 1, 0, 0}), {group("A", {1})}),
        Chunk(0x4140, u16s({1}) + floats({0.5f, 0.5f})),
        Chunk(0x4140, u16s({2}) + floats({0, 0, 1, 1})),
        Chunk(0x4160, floats({2, 0, 0, 0, 2, 0, 0, 0, 2, 7, 8, 9})),
    })});
    Scene scene;
    ASSERT_TRUE(readScene(bytes, scene));
    const auto& mesh = scene.objects[0].meshes[0];
    EXPECT_EQ(mesh.vertices.size(), 3u);
    ASSERT_EQ(mesh.faces.size(), 2u);
    EXPECT_EQ(mesh.faces[1].a, 2);
    ASSERT_EQ(mesh.materialGroups.size(), 1u);
    EXPECT_EQ(mesh.materialGroups[0].materialName, QStringLiteral("A"));
    EXPECT_EQ(mesh.materialGroups[0].faces, std::vector<uint16_t>{1});
    EXPECT_TRUE(mesh.hasTexCoords);
    EXPECT_EQ(mesh.texCoords.size(), 2u);
    // The twelve floats are three axes followed by the translation, so 7, 8, 9 end up there. The
    // file has no fourth column, and tw must still be 1.
    EXPECT_EQ(mesh.matrix.xAxis.x, 2.0f);
    EXPECT_EQ(mesh.matrix.translation.z, 9.0f);
    EXPECT_EQ(mesh.matrix.tw, 1.0f);
}

TEST(ThreeDSReader, MeshMatrixChangesOnlyItsOwnMesh)
{
    // The first object moves its mesh by 5 on each axis; the second has no matrix chunk and must
    // not inherit that.
    const QByteArray bytes = file({object("A", {cubeVertices(), Chunk(0x4160, floats({1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 5, 5}))}),
                                   object("B", {cubeVertices()})});
    Scene scene;
    ASSERT_TRUE(readScene(bytes, scene));
    EXPECT_EQ(scene.objects[0].meshes[0].matrix.translation.x, 5.0f);
    EXPECT_EQ(scene.objects[1].meshes[0].matrix, nxModelImporter_3DS::ImporterMatrix());
}

TEST(ThreeDSReader, NameBytesFoldIntoPrintableRange)
{
    struct Case {
        QByteArray raw;
        QString read;
    };
    // The expected characters fit a range of 94 codes, 32 to 125, into which higher codes wrap:
    // 200 - 94 = 106 is j, and 126 - 94 = 32 is a space. Code 125 is the last to stay as it is.
    const Case cases[] = {
        {QByteArray("Chair"), QStringLiteral("Chair")},
        {QByteArray("\xC8", 1), QStringLiteral("j")},  // 200
        {QByteArray("\x7E", 1), QStringLiteral(" ")},  // 126
        {QByteArray("a\x7D", 2), QStringLiteral("a}")},
    };
    for (const Case& c : cases) {
        Scene scene;
        ASSERT_TRUE(readScene(file({Chunk(0x4000, cstr(c.raw))}), scene));
        ASSERT_EQ(scene.objects.size(), 1u);
        EXPECT_EQ(scene.objects[0].name, c.read) << c.raw.toHex().constData();
    }
}

TEST(ThreeDSReader, NameWithoutZeroStopsAtItsChunkEnd)
{
    // The material name runs to its chunk's end; the material after it is still read.
    QByteArray unterminated = Chunk(0xAFFF, {Chunk(0xA000, QByteArray("LONG"))}).bytes();
    // No zero follows LONG, so a search for one that ignored the chunk's end would run into this
    // second material's header and lose its place.
    QByteArray editor = unterminated + material("Next").bytes();
    const QByteArray whole = Chunk(0x4D4D, {Chunk(0x3D3D, editor)}).bytes();
    Scene scene;
    ASSERT_TRUE(readScene(whole, scene));
    ASSERT_EQ(scene.materials.size(), 2u);
    EXPECT_EQ(scene.materials[0].name, QStringLiteral("LONG"));
    EXPECT_EQ(scene.materials[1].name, QStringLiteral("Next"));
}

TEST(ThreeDSReader, BrokenStartsAndEndsTable)
{
    const QByteArray good = file({cubeObject("C", {})});
    QByteArray shortChunk = good;
    // A chunk claiming 2 bytes after the editor data's header would step back onto itself.
    shortChunk += Chunk(0x1234).bytes();
    // The length is the last four bytes of the six-byte header, lowest byte first, so this turns 6
    // into 2.
    shortChunk[shortChunk.size() - 4] = 2;
    // The object X shows whether the read really ended: had it gone on, there would be two objects
    // instead of one.
    QByteArray shortChunkThenMore = shortChunk + Chunk(0x4000, cstr("X")).bytes();
    struct Case {
        const char* what;
        QByteArray bytes;
        bool reads;
        size_t objects;
    };
    // What matters is where the data ends. The vertex cut keeps 20 bytes from the chunk's start: 6
    // of header, 2 of count and 12 for a single vertex, so a list that promised more fails the
    // read. Fewer than 6 bytes left over at the end, or a skipped chunk that claims more than
    // there is, only end it, and the cube already read is kept.
    const Case cases[] = {
        {"empty", QByteArray(), false, 0},
        {"only a part of a header", QByteArray("\x4D\x4D\x10", 3), false, 0},
        {"another first chunk", Chunk(0x3D3D, {cubeObject("C", {})}).bytes(), false, 0},
        {"whole", good, true, 1},
        {"short chunk ends the read", shortChunkThenMore, true, 1},
        {"cut inside the vertex list", good.left(good.indexOf(QByteArray("\x10\x41", 2)) + 20), false, 0},
        {"cut inside a trailing header", good + QByteArray("\x00\xB0\x01", 3), true, 1},
        {"skipped chunk longer than the data", good + Chunk(0x7777, QByteArray(10, 'x')).bytes().left(9), true, 1},
    };
    fw::LogCapture log;
    for (const Case& c : cases) {
        Scene scene;
        QString error;
        const bool ok = readScene(c.bytes, scene, &error);
        EXPECT_EQ(ok, c.reads) << c.what;
        if (ok)
            EXPECT_EQ(scene.objects.size(), c.objects) << c.what;
        else
            EXPECT_FALSE(error.isEmpty()) << c.what;
        // The importer must refuse exactly the data that the reader refuses.
        Imported model(importBytes(c.bytes));
        EXPECT_EQ(bool(model), c.reads) << c.what;
    }
}

TEST(ThreeDSReader, KeyframerNodesAreReadPastAndUnknownNamesLogged)
{
    // A track starts with 2 + 8 bytes and a four-byte key count. Each key is then 4 bytes, a flag
    // word, one float per set flag bit and the three values. The first key thus takes 18 bytes and
    // the second, with flags 5, takes 26; a reader with a fixed key size would fall out of step.
    QByteArray track = u16s({0}) + QByteArray(8, '\0');
    Chunk::appendU32(track, 2);
    // Two keys: the second with the bits 1 and 4 set, so two floats more.
    track += QByteArray(4, '\0') + u16s({0}) + floats({1, 2, 3});
    track += QByteArray(4, '\0') + u16s({5}) + floats({0, 0}) + floats({4, 5, 6});
    const Chunk node(0xB002, {Chunk(0xB030, u16s({1})), Chunk(0xB010, cstr("Nobody") + u16s({0, 0, 0xFFFF})),
                              Chunk(0xB013, floats({0, 0, 0})), Chunk(0xB020, track)});
    // The object after the keyframer data is the probe: it is found only if the read is back on a
    // chunk boundary by then.
    const QByteArray bytes = file({cubeObject("C", {})}, {Chunk(0xB000, {Chunk(0xB008, QByteArray(8, '\0')), node}),
                                                            Chunk(0x4000, cstr("After"))});
    fw::LogCapture log;
    Scene scene;
    ASSERT_TRUE(readScene(bytes, scene));
    // A node naming an object that does not exist is logged and does not fail the read.
    EXPECT_TRUE(log.contains(QStringLiteral("didn't find keyframed object")));
    ASSERT_EQ(scene.objects.size(), 2u);
    EXPECT_EQ(scene.objects[1].name, QStringLiteral("After"));
}

}  // namespace
