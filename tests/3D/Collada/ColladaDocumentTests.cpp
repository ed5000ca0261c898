// The document reader: root, version, asset frame, libraries, ids, the scene's nodes with their
// transforms and instances, lights and skins, and reading files.

#include "ColladaFixture.h"
#include "Classes/3D/Importers/Collada/ConnectCollada.h"
#include "Classes/3D/Resources/ResourceSeams.h"
#include "Platform/Core/Seam.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QStringEncoder>
#include <gtest/gtest.h>

namespace {

using ColladaTest::factsOf;
using ColladaTest::meshDocument;
using ColladaTest::readText;

// One triangle with corners (0, 0, 0), (1, 0, 0) and (0, 1, 0), in that order. Tests below rely on
// it: corner 0 at the origin shows a pure translation, and corner 1 on the x axis shows rotation,
// scale and skew.
const QByteArray Triangle = ColladaTest::positions("0 0 0 1 0 0 0 1 0", 3) +
                            "<triangles count=\"1\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p>0 1 2</p></triangles>";
// Built from Triangle, so it has to stay below it: objects at namespace scope in one file are
// initialized in the order they are defined.
const QByteArray TriangleGeometry = "<library_geometries><geometry id=\"g\"><mesh>" + Triangle + "</mesh></geometry></library_geometries>";

// A document whose visual scene is the given nodes, with the triangle as geometry "g".
QByteArray sceneDocument(const QByteArray& nodes, const QByteArray& libraries = "", const QByteArray& asset = "")
{
    // The libraries text lands beside library_geometries, so it must consist of whole library
    // elements, while asset is only the inside of the asset element. The ids "g" and "s" are
    // taken; nodes and libraries refer to "#g" and must not define a second geometry of that id.
    return "<COLLADA version=\"1.4.1\"><asset>" + asset + "</asset>" + TriangleGeometry + libraries +
           "<library_visual_scenes><visual_scene id=\"s\">" + nodes +
           "</visual_scene></library_visual_scenes><scene><instance_visual_scene url=\"#s\"/></scene></COLLADA>";
}

// Goes inside a node element and adds exactly one triangle, so a scene's triangle count equals the
// number of times this line was placed.
const QByteArray Place = "<instance_geometry url=\"#g\"/>";

TEST(ColladaDocument, RootAndVersionAreChecked)
{
    // The accepted rows matter as much as the refused ones: the root name matches in another
    // letter case, and version 1.3.0 reads too. The two-scene row points at "#a" and "#b", which
    // do not exist, yet the complaint is about their number.
    struct Case {
        QByteArray xml;
        bool fails;
        QString message;
    } cases[] = {
        {"<xml version=\"1.4.1\"/>", true, "ModelImporter_Collada::BeginElement - elementName=='xml'"},
        {"<COLLADA/>", true, "Missing attribute 'version'"},
        {"<Collada version=\"1.4.1\"/>", false, ""},
        {"<COLLADA version=\"1.3.0\"/>", false, ""},
        {"<COLLADA version=\"1.5.0\"><scene><instance_visual_scene url=\"#a\"/><instance_visual_scene url=\"#b\"/></scene></COLLADA>",
         true, "More than one visual scene reference is not allowed in scene"},
        {"<COLLADA version=\"1.4.1\"><scene><instance_visual_scene url=\"other.dae#s\"/></scene></COLLADA>", true,
         "loading external data from collada files is not supported, yet"},
        {"<COLLADA version=\"1.4.1\"><library_effects><effect/></library_effects></COLLADA>", true, "Missing attribute 'id'"},
    };
    for (const Case& c : cases) {
        auto r = readText(c.xml);
        // A successful read leaves the message a null QString, which Qt compares equal to the
        // empty text in the table, so one comparison serves both kinds of row.
        EXPECT_EQ(r.failed, c.fails) << c.xml.constData();
        EXPECT_EQ(r.message, c.message) << c.xml.constData();
    }
    // Without a scene the model is empty, and no failure.
    auto empty = readText("<COLLADA version=\"1.4.1\">" + TriangleGeometry + "</COLLADA>");
    ASSERT_FALSE(empty.failed);
    // The document does hold a geometry in its library; it stays out of the tree because no scene
    // places it.
    EXPECT_EQ(empty.tree->GetChildren().GetCount(), 0);
}

TEST(ColladaDocument, UpAxisAndUnitOrientAndScaleTheSceneRoot)
{
    // Z_UP maps (x, y, z) to (x, z, -y), so (1, 2, 3) becomes (1, 3, -2), and a unit of 0.01
    // scales that to (0.01, 0.03, -0.02). X_UP maps to (-y, x, z), giving (-2, 1, 3). An unknown
    // axis reads like Y_UP, and a unit that is zero or has no meter attribute leaves the scale at
    // 1.
    struct Case {
        QByteArray asset;
        Vertex3f image;  // of the file's point (1, 2, 3)
    } cases[] = {
        {"<up_axis>Y_UP</up_axis>", {1, 2, 3}},
        {"<up_axis>Z_UP</up_axis><unit meter=\"0.01\"/>", {0.01f, 0.03f, -0.02f}},
        {"<up_axis>z_up</up_axis>", {1, 3, -2}},
        {"<up_axis>X_UP</up_axis>", {-2, 1, 3}},
        {"<up_axis>sideways</up_axis><unit meter=\"0\"/>", {1, 2, 3}},
        {"<unit name=\"inch\"/>", {1, 2, 3}},
    };
    for (const Case& c : cases) {
        auto r = readText(sceneDocument("<node><translate>1 2 3</translate>" + Place + "</node>", "", c.asset));
        ASSERT_FALSE(r.failed) << r.message.toStdString();
        const ColladaTest::Facts f = factsOf(r.tree.get());
        ASSERT_EQ(f.meshes.size(), 1u);
        // Corner 0 is the origin of the triangle, so after the node's translation it stands
        // exactly where the file's point (1, 2, 3) does.
        const Vertex3f p = f.meshes[0].corners[0];
        EXPECT_NEAR(p.x, c.image.x, 1e-6) << c.asset.constData();
        EXPECT_NEAR(p.y, c.image.y, 1e-6) << c.asset.constData();
        EXPECT_NEAR(p.z, c.image.z, 1e-6) << c.asset.constData();
    }
}

TEST(ColladaDocument, GeometryIdsAreComparedWithIdsAndMayNotRepeat)
{
    // Each geometry made here carries the same inner ids ("pos", "pa", "v"). That is no clash
    // either: a mesh's sources are looked up within the mesh, and only the id of the geometry
    // itself has to be unique.
    auto geometry = [](const QByteArray& attributes) {
        return "<geometry " + attributes + "><mesh>" + Triangle + "</mesh></geometry>";
    };
    auto document = [&](const QByteArray& geometries, const QByteArray& url) {
        return "<COLLADA version=\"1.4.1\"><library_geometries>" + geometries +
               "</library_geometries><library_visual_scenes><visual_scene id=\"s\"><node><instance_geometry url=\"" + url +
               "\"/></node></visual_scene></library_visual_scenes><scene><instance_visual_scene url=\"#s\"/></scene></COLLADA>";
    };
    // A name equal to an earlier id is no clash; a repeated id is.
    auto named = readText(document(geometry("id=\"A\" name=\"B\"") + geometry("id=\"B\"") + geometry("id=\"C\" name=\"A\""), "#C"));
    ASSERT_FALSE(named.failed) << named.message.toStdString();
    EXPECT_EQ(factsOf(named.tree.get()).Triangles(), 1u);
    auto repeated = readText(document(geometry("id=\"A\"") + geometry("id=\"A\""), "#A"));
    EXPECT_TRUE(repeated.failed);
    // The type is checked besides the text because ReadResult keeps -1 there unless a pilException
    // was caught, which proves that the importer refused the document and not the XML parser.
    EXPECT_EQ(repeated.type, pilException::DuplicateEntry);
    EXPECT_EQ(repeated.message, QStringLiteral("Duplicate geometry library entry 'A'"));
    // Geometries without ids are numbered in document order.
    auto numbered = readText(document(geometry("") + geometry(""), "#geometry_1"));
    ASSERT_FALSE(numbered.failed);
    EXPECT_EQ(factsOf(numbered.tree.get()).Triangles(), 1u);
}

TEST(ColladaNodes, TransformsComposeInDocumentOrder)
{
    // The transform written last acts on the point first. In the first row (1, 0, 0) turns to (0,
    // 1, 0) and then moves to (1, 1, 0); the other order would give (0, 2, 0). A matrix discards
    // the transforms before it: (1, 0, 0) goes to (6, 6, 7), where keeping the rotation would give
    // (-6, 6, 7). Transforms after a matrix still compose with it. The axis (0, 0, 2) is not
    // normalized, so its length doubles the result.
    struct Case {
        const char* what;
        QByteArray transforms;
        Vertex3f point;  // where the triangle's corner (1, 0, 0) lands
    } cases[] = {
        {"rotate acts first", "<translate>1 0 0</translate><rotate>0 0 1 90</rotate>", {1, 1, 0}},
        {"matrix replaces what came before", "<rotate>0 0 1 90</rotate><matrix>1 0 0 5 0 1 0 6 0 0 1 7 0 0 0 1</matrix>", {6, 6, 7}},
        {"rotate after matrix composes", "<matrix>1 0 0 5 0 1 0 6 0 0 1 7 0 0 0 1</matrix><rotate>0 0 1 90</rotate>", {5, 7, 7}},
        {"axis used as written", "<rotate>0 0 2 90</rotate>", {0, 2, 0}},
        {"scale", "<scale>2 3 4</scale>", {2, 0, 0}},
        {"lookat", "<lookat>0 0 0 0 0 -1 0 1 0</lookat>", {-1, 0, 0}},
        {"skew", "<skew>45 0 1 0 1 0 0</skew>", {1, 1, 0}},
    };
    for (const Case& c : cases) {
        auto r = readText(sceneDocument("<node>" + c.transforms + Place + "</node>"));
        ASSERT_FALSE(r.failed) << c.what << ": " << r.message.toStdString();
        // Corner 1 is used because the origin would not move under a rotation, scale or skew. The
        // at() calls throw when the mesh is absent, so a lost triangle shows as a test failure and
        // not as a read past the end.
        const Vertex3f p = factsOf(r.tree.get()).meshes.at(0).corners.at(1);
        EXPECT_NEAR(p.x, c.point.x, 1e-5) << c.what;
        EXPECT_NEAR(p.y, c.point.y, 1e-5) << c.what;
        EXPECT_NEAR(p.z, c.point.z, 1e-5) << c.what;
    }
    // These nodes place no geometry, so transforms are checked even where nothing would be drawn.
    // The skew row has the right seven numbers and is refused for its angle alone.
    struct Failure {
        QByteArray transform;
        const char* message;
    } failures[] = {
        {"<scale>1 2</scale>", "Invalid number of scale elements"},
        {"<translate>1 2 3 4</translate>", "Invalid number of translate elements"},
        {"<rotate>1 2 3</rotate>", "Invalid number of rotate elements"},
        {"<lookat>1</lookat>", "Invalid number of lookat elements"},
        {"<skew>120 0 1 0 1 0 0</skew>", "Angle too large for skew operation"},
    };
    for (const Failure& f : failures)
        EXPECT_EQ(readText(sceneDocument("<node>" + f.transform + "</node>")).message, QString::fromLatin1(f.message));
}

TEST(ColladaNodes, InstancesAreCopiedAndFoundAtAnyDepth)
{
    // Only "deeper" holds the triangle, two levels below "lib". Instancing "lib" therefore has to
    // bring its whole subtree along, and instancing "deeper" has to find a node that is not at the
    // top of the library.
    const QByteArray library = "<library_nodes><node id=\"lib\"><node id=\"deep\"><node id=\"deeper\">" + Place +
                               "</node></node></node></library_nodes>";
    // The third row counts 2 because "b" shows once where it stands and once more through the
    // instance. An unknown url gives an empty scene and no failure.
    struct Case {
        const char* what;
        QByteArray nodes;
        size_t triangles;
    } cases[] = {
        {"a library node used twice", "<node><instance_node url=\"#lib\"/><instance_node url=\"#lib\"/></node>", 2},
        {"a grandchild of a library node", "<node><instance_node url=\"#deeper\"/></node>", 1},
        {"a node three levels down in the scene",
         "<node id=\"a\"><node><node><node id=\"b\">" + Place + "</node></node></node></node><node><instance_node url=\"#b\"/></node>", 2},
        {"a missing node is passed over", "<node><instance_node url=\"#none\"/></node>", 0},
        {"nested nodes without id or name", "<node><node><node>" + Place + "</node></node></node>", 1},
    };
    for (const Case& c : cases) {
        auto r = readText(sceneDocument(c.nodes, library));
        ASSERT_FALSE(r.failed) << c.what << ": " << r.message.toStdString();
        EXPECT_EQ(factsOf(r.tree.get()).Triangles(), c.triangles) << c.what;
    }
}

TEST(ColladaNodes, ANodeInstancingItselfOrAnAncestorFails)
{
    // The first document is a node that contains itself directly, the second one that does so
    // through its child. Expanding either would never end, so both must be reported as malformed
    // data.
    for (const QByteArray& nodes : {QByteArray("<node id=\"a\"><instance_node url=\"#a\"/></node>"),
                                    QByteArray("<node id=\"a\"><node id=\"b\"><instance_node url=\"#a\"/></node></node>")}) {
        auto r = readText(sceneDocument(nodes));
        EXPECT_TRUE(r.failed) << nodes.constData();
        EXPECT_EQ(r.type, pilException::MalformedData);
    }
    // Two siblings instancing the same node is no cycle.
    auto r = readText(sceneDocument("<node id=\"a\">" + Place + "</node><node><instance_node url=\"#a\"/><instance_node url=\"#a\"/></node>"));
    ASSERT_FALSE(r.failed);
    // One triangle where "a" stands and one for each of the two instances. A check that merely
    // remembered visited nodes would wrongly refuse this; only a node still being expanded counts
    // as a cycle.
    EXPECT_EQ(factsOf(r.tree.get()).Triangles(), 3u);
}

// A small file whose nodes place each other many times would make billions of placements: the
// read stops at the limit and says which.
TEST(ColladaNodes, TheWorkOfOneFileIsBoundedAndTheErrorNamesTheLimit)
{
    // Node i places node i+1 twice: 2^40 placements of the triangle from about 4 KB.
    QByteArray library = "<library_nodes>";
    // Nodes n0 to n39 each name their successor twice, so a full expansion has 2^i copies of node
    // i. Levels 0 to 17 alone come to 262143 nodes, already past the limit, so the read has to
    // count while it expands and not afterwards.
    for (int i = 0; i < 40; ++i)
        library += QByteArray("<node id=\"n") + QByteArray::number(i) + "\"><instance_node url=\"#n" + QByteArray::number(i + 1) +
                   "\"/><instance_node url=\"#n" + QByteArray::number(i + 1) + "\"/></node>";
    library += "<node id=\"n40\">" + Place + "</node></library_nodes>";
    const QByteArray doubling = sceneDocument("<node><instance_node url=\"#n0\"/></node>", library);
    // Keeps the test honest about its premise: the refusal must come from the number of
    // placements, not from the size of the text.
    EXPECT_LT(doubling.size(), 5000);
    auto r = readText(doubling);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.message, QStringLiteral("The model places more than 200000 nodes and meshes, the most one file may place"));

    // Fewer placements of a larger mesh: the triangles in the scene are bounded too. One mesh of
    // 1000 triangles placed 2^15 times shows 32.8 million triangles.
    QByteArray indices;
    // Every triangle uses the same three vertices, which keeps the text short while the triangle
    // count is still 1000 per placement.
    for (int t = 0; t < 1000; ++t)
        indices += "0 1 2 ";
    const QByteArray big = "<library_geometries><geometry id=\"big\"><mesh>" + ColladaTest::positions("0 0 0 1 0 0 0 1 0", 3) +
                           "<triangles count=\"1000\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p>" + indices +
                           "</p></triangles></mesh></geometry></library_geometries>";
    library = "<library_nodes>";
    // Fifteen doublings are chosen to pass the triangle limit before the placement limit: 65535
    // nodes and 32768 meshes stay below 200000, while 32768 times 1000 triangles is well above
    // 20000000. More doublings would bring the other message.
    for (int i = 0; i < 15; ++i)
        library += QByteArray("<node id=\"n") + QByteArray::number(i) + "\"><instance_node url=\"#n" + QByteArray::number(i + 1) +
                   "\"/><instance_node url=\"#n" + QByteArray::number(i + 1) + "\"/></node>";
    library += "<node id=\"n15\"><instance_geometry url=\"#big\"/></node></library_nodes>";
    // The document now has two library_geometries elements, "g" from sceneDocument and "big" from
    // here, and geometries of both can be placed.
    r = readText(sceneDocument("<node><instance_node url=\"#n0\"/></node>", big + library));
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.message, QStringLiteral("The model shows more than 20000000 triangles, the most one file may show"));

    // Well below the limits a doubling file reads whole: 2^10 placements.
    library = "<library_nodes>";
    // Ten doublings make 2047 library nodes and 1024 meshes, far below both limits, so the count
    // must be exact and nothing may be cut off.
    for (int i = 0; i < 10; ++i)
        library += QByteArray("<node id=\"n") + QByteArray::number(i) + "\"><instance_node url=\"#n" + QByteArray::number(i + 1) +
                   "\"/><instance_node url=\"#n" + QByteArray::number(i + 1) + "\"/></node>";
    library += "<node id=\"n10\">" + Place + "</node></library_nodes>";
    r = readText(sceneDocument("<node><instance_node url=\"#n0\"/></node>", library));
    ASSERT_FALSE(r.failed) << r.message.toStdString();
    EXPECT_EQ(factsOf(r.tree.get()).Triangles(), 1024u);
}

TEST(ColladaNodes, DocumentsNestedBeyondTheWalksDepthFailCleanly)
{
    // The tags are balanced and the text is well-formed XML; otherwise readText would answer "not
    // XML" and the message below would not match. The depth limit lies between the 100 levels that
    // read and the 300 that fail.
    QByteArray deep;
    for (int i = 0; i < 300; ++i)
        deep += "<node>";
    for (int i = 0; i < 300; ++i)
        deep += "</node>";
    auto r = readText(sceneDocument(deep));
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.message, QStringLiteral("elements nested too deep"));
    QByteArray fine;
    for (int i = 0; i < 100; ++i)
        fine += "<node>";
    // The triangle sits in the innermost node, so counting it proves that the walk really reached
    // the bottom.
    fine += Place;
    for (int i = 0; i < 100; ++i)
        fine += "</node>";
    auto ok = readText(sceneDocument(fine));
    ASSERT_FALSE(ok.failed) << ok.message.toStdString();
    EXPECT_EQ(factsOf(ok.tree.get()).Triangles(), 1u);
}

TEST(ColladaLightsAndSkins, LightsAreCheckedAndAddNothing)
{
    // Wraps one kind of light as light "l", which the node in this test instances next to the
    // triangle. The count of 1 below shows that the light brings no mesh of its own.
    auto lights = [](const QByteArray& technique) {
        return "<library_lights><light id=\"l\"><technique_common>" + technique + "</technique_common></light></library_lights>";
    };
    const QByteArray nodes = "<node>" + Place + "<instance_light url=\"#l\"/></node>";
    auto point = readText(sceneDocument(nodes, lights("<point><color>1 0.5 0</color><constant_attenuation>1</constant_attenuation></point>")));
    ASSERT_FALSE(point.failed);
    EXPECT_EQ(factsOf(point.tree.get()).Triangles(), 1u);
    // A point light's color of three numbers was accepted above; here a fourth number on a spot
    // light is refused.
    EXPECT_EQ(readText(sceneDocument(nodes, lights("<spot><color>1 1 1 1</color></spot>"))).message,
              QStringLiteral("Color element must have 3 components"));
    // The color of an ambient light is not checked: text that is no number at all still reads
    // without failure.
    EXPECT_FALSE(readText(sceneDocument(nodes, lights("<ambient><color>whatever</color></ambient>"))).failed);
}

// A skin over geometry "g" whose joint accessor counts the given number of names (two are written).
QByteArray skinLibrary(int jointCount)
{
    // The bind-shape matrix is written row by row, so the fourth number moves the mesh by 10 along
    // x. No vertex has weights, which leaves that matrix as the only thing that places the skin. A
    // jointCount of 2 matches the names "root arm", and 3 asks for one more than there is.
    return "<library_controllers><controller id=\"c\"><skin source=\"#g\"><bind_shape_matrix>1 0 0 10 0 1 0 0 0 0 1 0 0 0 0 1"
           "</bind_shape_matrix><source id=\"j\"><Name_array id=\"ja\" count=\"2\">root arm</Name_array><technique_common>"
           "<accessor source=\"#ja\" count=\"" + QByteArray::number(jointCount) + "\"><param name=\"JOINT\" type=\"name\"/>"
           "</accessor></technique_common></source><joints><input semantic=\"JOINT\" source=\"#j\"/></joints>"
           "<vertex_weights count=\"0\"><vcount/><v/></vertex_weights></skin></controller></library_controllers>";
}

TEST(ColladaLightsAndSkins, SkinnedMeshesShowInTheirBindPose)
{
    // The empty node "root" is there only so that the skeleton reference has something to point
    // at.
    const QByteArray nodes = "<node id=\"root\"/><node><instance_controller url=\"#c\"><skeleton>#root</skeleton></instance_controller></node>";
    auto r = readText(sceneDocument(nodes, skinLibrary(2)));
    ASSERT_FALSE(r.failed) << r.message.toStdString();
    const ColladaTest::Facts f = factsOf(r.tree.get());
    ASSERT_EQ(f.Triangles(), 1u);
    // Corner 0 is (0, 0, 0) in the file, and 0 plus 10 is exact in float, so no tolerance is
    // needed.
    EXPECT_EQ(f.meshes[0].corners[0].x, 10.0f);  // placed by the bind-shape matrix
    // Joint names beyond the array fail only where a skeleton brings the controller into the scene.
    EXPECT_TRUE(readText(sceneDocument(nodes, skinLibrary(3))).failed);
    EXPECT_FALSE(readText(sceneDocument("<node><instance_controller url=\"#c\"/></node>", skinLibrary(3))).failed);
    // Here the scene is empty and the read still fails: a skin without its source attribute is
    // refused while the library is read, unlike the joint count above, which is looked at only on
    // use.
    EXPECT_EQ(readText(sceneDocument("", "<library_controllers><controller id=\"c\"><skin/></controller></library_controllers>")).message,
              QStringLiteral("Attribute missing in controller element"));
}

// Writes a file and reads it through the model readers' seam, as a library model is loaded.
struct FileFixture {
    // The directory and its files are deleted with the fixture, so paths from Write are good only
    // while it lives.
    QTemporaryDir dir;
    // The local QFile closes as the method returns, which flushes the bytes before the caller
    // opens the path for reading.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Answers size_t(-1) when the reader returns no tree, so that case cannot be mistaken for a
    // model that read well and has 0 triangles. The returned pointer is owned here and deleted
    // once counted.
    size_t TrianglesOf(const QString& path)
    {
        std::map<QString, MConfig*> configs;
        bool noDocument = false;
        std::unique_ptr<ObjectRootResource, ColladaTest::ResourceDelete> root(
            fw::Seam<IModelReaders>::get().ReadCollada(path, nullptr, configs, noDocument));
        return root ? factsOf(root.get()).Triangles() : size_t(-1);
    }
};

TEST(ColladaFiles, EncodingsAndExtensionsOfRealFilesRead)
{
    connectColladaServices();
    FileFixture files;
    const QByteArray text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + sceneDocument("<node name=\"日本語\">" + Place + "</node>");
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    // The declaration is changed to utf-16 along with the bytes, so header and byte order mark
    // agree. The Japanese node name makes sure that characters beyond ASCII pass through each
    // encoding.
    QByteArray wide = utf16(QString::fromUtf8(text).replace("utf-8", "utf-16"));
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"plain.dae", text},
        {"bom.dae", "\xef\xbb\xbf" + text},
        {"wide.dae", wide},
        {"UPPER.DAE", text},
    };
    for (const Case& c : cases)
        EXPECT_EQ(files.TrianglesOf(files.Write(c.name, c.bytes)), 1u) << c.name;
    // A file that is not XML has no document.
    std::map<QString, MConfig*> configs;
    bool noDocument = false;
    // An unfinished tag never becomes a document, so the reader returns null and raises the flag.
    // TrianglesOf is not used because it drops that flag.
    EXPECT_EQ(fw::Seam<IModelReaders>::get().ReadCollada(files.Write("bad.dae", "<COLLADA"), nullptr, configs, noDocument), nullptr);
    EXPECT_TRUE(noDocument);
}

}  // namespace
