// Each primitive kind of a mesh read into mesh resources, and the faults of malformed index data.

#include "ColladaFixture.h"

#include "Classes/3D/Scene/Octrees/TriangleOctree.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using ColladaTest::factsOf;
using ColladaTest::meshDocument;
using ColladaTest::positions;
using ColladaTest::readText;

// Six points 0..5 at x = their number, on a parabola (no three on a line); a normal source of six
// normals (0, 0, number).
const QByteArray Points = positions("0 0 0 1 1 0 2 4 0 3 9 0 4 16 0 5 25 0", 6);
// Eighteen values at stride 3 make six elements, so 5 is the last index the source can serve. The
// z of a normal read back tells which index was used for it.
const QByteArray Normals =
    "<source id=\"nor\"><float_array id=\"na\" count=\"18\">0 0 0 0 0 1 0 0 2 0 0 3 0 0 4 0 0 5</float_array>"
    "<technique_common><accessor source=\"#na\" count=\"6\" stride=\"3\"><param name=\"X\" type=\"float\"/>"
    "<param name=\"Y\" type=\"float\"/><param name=\"Z\" type=\"float\"/></accessor></technique_common></source>";
// When this is the only input, each index in the list is one corner. A second input at offset 1
// makes every corner two indices wide, so that "0 0 1 1 2 2" is three corners and not six.
const QByteArray Vertex = "<input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/>";

// The corners' x, which name the points.
std::vector<float> cornerNames(const ColladaTest::Facts& f)
{
    // The corners of all meshes are joined in order, so the result does not tell how many meshes
    // they came from.
    std::vector<float> out;
    for (const auto& m : f.meshes)
        for (const Vertex3f& c : m.corners)
            out.push_back(c.x);
    return out;
}

// Corners are compared in the order they are read, so the winding of a triangle counts as much as
// its points. Seven indices give two whole triangles and the seventh is dropped, whatever count
// the element declares.
TEST(ColladaPrimitives, EachKindBecomesItsTriangles)
{
    struct Case {
        const char* what;
        QByteArray primitive;
        // Expected x of the corners. In a strip every second triangle is turned round to keep the
        // winding: 0 1 2 3 4 gives 0 1 2, then 3 2 1, then 2 3 4. A fan and a polylist polygon
        // keep their first corner: the quad 0 1 2 3 gives 0 1 2 and 0 2 3. A strip of two vertices
        // gives nothing and does not disturb the one after it. An empty list means the primitive
        // is skipped without a failure.
        std::vector<float> corners;
    } cases[] = {
        {"triangles", "<triangles count=\"2\">" + Vertex + "<p>0 1 2 3 4 5</p></triangles>", {0, 1, 2, 3, 4, 5}},
        {"triangles with more indices than their count", "<triangles count=\"1\">" + Vertex + "<p>0 1 2 3 4 5 1</p></triangles>",
         {0, 1, 2, 3, 4, 5}},
        {"strip of five", "<tristrips count=\"1\">" + Vertex + "<p>0 1 2 3 4</p></tristrips>", {0, 1, 2, 3, 2, 1, 2, 3, 4}},
        {"fan of five", "<trifans count=\"1\">" + Vertex + "<p>0 1 2 3 4</p></trifans>", {0, 1, 2, 0, 2, 3, 0, 3, 4}},
        {"strip of two, then one of three", "<tristrips count=\"2\">" + Vertex + "<p>5 4</p><p>1 2 3</p></tristrips>",
         {1, 2, 3}},
        // A count larger than the strips allow reserves nothing negative and reads what is there.
        {"strip count beyond its vertices", "<tristrips count=\"100000\">" + Vertex + "<p>0 1 2 3</p></tristrips>",
         {0, 1, 2, 3, 2, 1}},
        {"polylist", "<polylist count=\"2\">" + Vertex + "<vcount>4 3</vcount><p>0 1 2 3 4 5 0</p></polylist>",
         {0, 1, 2, 0, 2, 3, 4, 5, 0}},
        {"polygons with a hole", "<polygons count=\"2\">" + Vertex + "<p>0 1 2</p><ph><p>3 4 5</p><h>0 1 2</h></ph></polygons>",
         {0, 1, 2, 3, 4, 5}},
        {"lines are not imported", "<lines count=\"1\">" + Vertex + "<p>0 1</p></lines>", {}},
        {"an input of a second set is ignored",
         "<triangles count=\"1\">" + Vertex + "<input semantic=\"TEXCOORD\" source=\"#nor\" offset=\"1\" set=\"1\"/><p>0 0 1 1 2 2</p></triangles>",
         {0, 1, 2}},
    };
    for (const Case& c : cases) {
        // The normal source goes into each document because the row with an input of set 1 refers
        // to it; the other rows leave it unused.
        auto r = readText(meshDocument(Points + Normals + c.primitive));
        ASSERT_FALSE(r.failed) << c.what << ": " << r.message.toStdString();
        EXPECT_EQ(cornerNames(factsOf(r.tree.get())), c.corners) << c.what;
    }
}

// Each corner is a pair of point and normal index, and the pairs run 0 5, 1 4 up to 5 0. A reader
// that used the point's index for the normal as well would return 0 to 5 here instead of 5 to 0.
TEST(ColladaPrimitives, NormalsFollowTheirOwnOffset)
{
    auto r = readText(meshDocument(Points + Normals + "<triangles count=\"2\">" + Vertex +
                                   "<input semantic=\"NORMAL\" source=\"#nor\" offset=\"1\"/>"
                                   "<p>0 5 1 4 2 3 3 2 4 1 5 0</p></triangles>"));
    ASSERT_FALSE(r.failed) << r.message.toStdString();
    const ColladaTest::Facts f = factsOf(r.tree.get());
    ASSERT_EQ(f.meshes.size(), 1u);
    // There is one normal for each of the six corners, in corner order, which lets the z values be
    // compared as one list.
    ASSERT_EQ(f.meshes[0].normals.size(), 6u);
    std::vector<float> z;
    for (const Vertex3f& n : f.meshes[0].normals)
        z.push_back(n.z);
    EXPECT_EQ(z, (std::vector<float>{5, 4, 3, 2, 1, 0}));
}

TEST(ColladaPrimitives, MalformedIndexDataFailsTheLoadCleanly)
{
    struct Case {
        const char* what;
        QByteArray primitive;
        // The type the failure must carry, or a negative value for a row that must load and give
        // no triangles.
        int type;
    } cases[] = {
        {"second index list", "<triangles count=\"1\">" + Vertex + "<p>0 1 2</p><p>0 1 2</p></triangles>", 8},
        {"index beyond the positions", "<triangles count=\"1\">" + Vertex + "<p>0 1 4000000000</p></triangles>", 2},
        {"vertex counts beyond the indices", "<polylist count=\"1\">" + Vertex + "<vcount>5</vcount><p>0 1 2</p></polylist>", 2},
        {"vertex count of four billion", "<polylist count=\"1\">" + Vertex + "<vcount>4294967295</vcount><p>0 1 2</p></polylist>", 2},
        {"offset far beyond the indices",
         "<triangles count=\"1\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"2147483647\"/><p>0 1 2</p></triangles>", -1},
        {"negative offset", "<triangles count=\"1\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"-3\"/><p>0 1 2</p></triangles>", 2},
        {"input without offset", "<triangles count=\"1\"><input semantic=\"VERTEX\" source=\"#v\"/><p>0 1 2</p></triangles>", 8},
        {"primitive without count", "<triangles>" + Vertex + "<p>0 1 2</p></triangles>", 8},
        {"texture coordinates of three values",
         "<triangles count=\"1\">" + Vertex + "<input semantic=\"TEXCOORD\" source=\"#nor\" offset=\"0\"/><p>0 1 2</p></triangles>", 3},
        {"external source", "<triangles count=\"1\">" + Vertex + "<input semantic=\"NORMAL\" source=\"other.dae#n\" offset=\"0\"/><p>0 1 2</p></triangles>", 6},
    };
    for (const Case& c : cases) {
        // The malformed primitive stands beside valid points and normals, so the failure can only
        // come from the primitive itself.
        auto r = readText(meshDocument(Points + Normals + c.primitive));
        if (c.type < 0) {
            // Nothing to read at that offset: an empty mesh, no failure and no read outside the list.
            EXPECT_FALSE(r.failed) << c.what;
            EXPECT_EQ(factsOf(r.tree.get()).Triangles(), 0u) << c.what;
            // The checks below expect a failure, which this row must not have.
            continue;
        }
        EXPECT_TRUE(r.failed) << c.what;
        // The rows are told apart by type and not by text. The message is printed only when the
        // types differ.
        EXPECT_EQ(r.type, c.type) << c.what << ": " << r.message.toStdString();
    }
}

// The polygon has a VERTEX input alone and the document holds no normal source, so neither normals
// nor texture coordinates can come from the file.
TEST(ColladaPrimitives, PolygonsWithoutNormalsOrTexturesAskTheMeshForThem)
{
    auto r = readText(meshDocument(Points + "<polylist count=\"1\">" + Vertex + "<vcount>3</vcount><p>0 2 4</p></polylist>"));
    ASSERT_FALSE(r.failed);
    const ColladaTest::Facts f = factsOf(r.tree.get());
    ASSERT_EQ(f.meshes.size(), 1u);
    // The whole flag value is compared, 285 in sum, so one flag more fails as surely as one flag
    // less.
    EXPECT_EQ(f.meshes[0].renderFlags, 25u + 4u + 256u);
}

// Two ways to lack positions: no element with the id "v" at all, and a vertices element whose one
// input is a NORMAL. Both must load and yield zero triangles instead of failing on the unresolved
// reference.
TEST(ColladaPrimitives, MeshesWithoutPositionsGiveNoGeometry)
{
    for (const QByteArray& body : {QByteArray("<triangles count=\"1\">" + Vertex + "<p>0 1 2</p></triangles>"),
                                   QByteArray("<vertices id=\"v\"><input semantic=\"NORMAL\" source=\"#x\"/></vertices>"
                                              "<triangles count=\"1\">" + Vertex + "<p>0 1 2</p></triangles>")}) {
        auto r = readText(meshDocument(body));
        ASSERT_FALSE(r.failed) << r.message.toStdString();
        EXPECT_EQ(factsOf(r.tree.get()).Triangles(), 0u);
    }
    // The points already bring a vertices element, so the empty one added here is the second. Its
    // different id does not make it acceptable.
    auto twice = readText(meshDocument(Points + "<vertices id=\"w\"/>"));
    EXPECT_EQ(twice.message, QStringLiteral("Mesh contains multiple 'vertices'-tags"));
}

}  // namespace

namespace {
// Collects depth first, a node before its children, so the order follows the tree. The pointers
// are borrowed and end with the tree, and the node passed in must not be null.
void colladaMeshesOf(ObjectNodeResource* node, std::vector<MeshNodeResource*>& out)
{
    if (auto* mesh = dynamic_cast<MeshNodeResource*>(node))
        out.push_back(mesh);
    // A child that is no object node is passed over together with everything below it. Meshes are
    // searched for children like other nodes.
    for (Resource* child : node->GetChildren())
        if (auto* inner = dynamic_cast<ObjectNodeResource*>(child))
            colladaMeshesOf(inner, out);
}
}  // namespace

// A read mesh builds its ray octree from its buffer when first asked; threads asking at once share
// one octree that holds every triangle.
TEST(ColladaPrimitives, TheRayOctreeIsBuiltOnceOnTheFirstAskFromAnyThread)
{
    auto r = readText(meshDocument(Points + "<triangles count=\"2\">" + Vertex + "<p>0 1 2 3 4 5</p></triangles>"));
    ASSERT_FALSE(r.failed) << r.message.toStdString();
    std::vector<MeshNodeResource*> meshes;
    colladaMeshesOf(r.tree.get(), meshes);
    ASSERT_EQ(meshes.size(), 1u);
    constexpr int kAskers = 8;
    // Sized in full before the threads start, so that no push moves the storage under them. Each
    // thread writes only the slot of its own number, which is why no lock is needed.
    std::vector<TriangleOctree*> seen(kAskers, nullptr);
    // Since a count cannot be negative, -1 marks a thread that was given no octree.
    std::vector<int> counts(kAskers, -1);
    {
        std::vector<std::thread> threads;
        // The number is captured by value because the loop changes it while earlier threads still
        // run.
        for (int i = 0; i < kAskers; ++i)
            threads.emplace_back([&, i] {
                seen[i] = meshes[0]->GetTriangleOctree();
                counts[i] = seen[i] ? seen[i]->GetTriangleCount() : -1;
            });
        // Every thread has to be joined before the results are read: the join makes its writes
        // visible here, and destroying a thread that is still joinable ends the program.
        for (std::thread& t : threads)
            t.join();
    }
    // Stops here on null, since the bounds are read through this pointer further down.
    ASSERT_NE(seen[0], nullptr);
    for (int i = 0; i < kAskers; ++i) {
        EXPECT_EQ(seen[i], seen[0]) << i;
        // Each thread counted right after it got the octree, so one that was handed a half-built
        // octree would show a count other than 2.
        EXPECT_EQ(counts[i], 2) << i;
    }
    // The box of the built octree holds the mesh: x from 0 to 5, with the octree's margin.
    EXPECT_FLOAT_EQ(seen[0]->GetBounds().minX, -0.2f);
    EXPECT_FLOAT_EQ(seen[0]->GetBounds().maxX, 5.2f);
}
