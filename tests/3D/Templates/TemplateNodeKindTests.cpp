#include "TemplateTestSupport.h"

#include "Classes/3D/Resources/Material.h"
#include "Classes/3D/Templates/TemplateGeometryNodes.h"
#include "Classes/3D/Templates/TemplateIncludeNodes.h"
#include "Classes/3D/Templates/TemplateMeshBuilderNodes.h"
#include "Classes/Base/DevSwitches.h"
#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

#include <set>

using namespace templates_test;

namespace {

// The first sub-node of a one-element template's instance, kept alive with its root.
struct One {
    Installed kinds;
    std::unique_ptr<TemplateObjectRootNode> tree;
    Instancer inst;
    ObjectNode* root = nullptr;
    // A body that cannot be read leaves tree and root null instead of crashing, so tests assert on
    // node() or root before they look further.
    explicit One(const QString& body)
    {
        tree = readTemplate(inData(body));
        if (tree)
            root = inst.Run(*tree);
    }
    ~One()
    {
        if (root)
            root->Delete();
    }
    KindNode* node() const { return root ? dynamic_cast<KindNode*>(root->GetSubNodes().GetFirst()) : nullptr; }
    // The lookup uses the map's operator[], so a node without recorded flags reads as 0 and gains
    // an entry.
    uint32_t flags() { return kinds.kinds.flags[node()]; }
};

}  // namespace

// Walks a table of primitives through One and checks mesh kind and render flags. The rows that
// switch an attribute off lose just its common bit: the sphere with canCastShadows="no" lacks 32,
// the disc with useMinLuminance="false" lacks 512.
TEST(TemplateGeometry, RenderFlagsAndMeshKindsOfThePrimitives)
{
    struct Case {
        const char* body;
        int meshKind;
        uint32_t flags;
    };
    // Common bits: canReflect 2, canCastShadows 32 and useMinLuminance 512 are on by default.
    const uint32_t common = 2 | 32 | 512;
    // The expected flags are written as sums of bits to show what differs between rows. The plain
    // cube carries 1, 4 and 128 besides the common bits; naming the six sides in its sides
    // attribute takes 128 away, and texture coordinates of its own put 16 in place of 4. The
    // lightMap cylinder loses 8 against the plain one, and its canReflect="false" also drops 2, so
    // its common part is spelled out as 32 | 512.
    const Case cases[] = {
        {R"(<cube/>)", 6, 1 | 4 | 128 | common},
        {R"(<cube sides="back,front,left,right,bottom,top"/>)", 6, 1 | 4 | common},
        {R"(<cube><texCoords><front>0,0,1,0,1,1,0,1</front></texCoords></cube>)", 6, 1 | 16 | 128 | common},
        {R"(<prism size="1;1;1"/>)", 14, 1 | 4 | common},
        {R"(<roundcube size="10;10;10"/>)", 13, 1 | 4 | common},
        {R"(<plane size="10;0;10"/>)", 8, 1 | 4 | common},
        {R"(<roundcuboid size="10;10;10" radius="2"/>)", 12, 1 | 4 | 8 | 16 | common},
        {R"(<cylinder size="10;10;10"/>)", 9, 1 | 16 | 8 | common},
        {R"(<cylinder size="10;10;10" lightingType="lightMap" canReflect="false"/>)", 9, 1 | 16 | 32 | 512},
        {R"(<toroid size="100;20;60"/>)", 10, 1 | 8 | 16 | common},
        {R"(<sphere canCastShadows="no"/>)", 7, 1 | 8 | 16 | 2 | 512},
        {R"(<disc useMinLuminance="false"/>)", 15, 1 | 16 | 2 | 32},
    };
    for (const Case& c : cases) {
        One one(c.body);
        // This has to be an ASSERT because the lines below dereference the node. The body is
        // streamed into each message since the line number alone would not tell which row failed.
        ASSERT_TRUE(one.node()) << c.body;
        EXPECT_EQ(one.node()->GetType(), 5) << c.body;
        EXPECT_EQ(one.node()->kind, c.meshKind) << c.body;
        EXPECT_GT(ObjectNode::GetPolygonCount(one.node(), false), 0u) << c.body;
        EXPECT_EQ(one.flags(), c.flags) << c.body;
    }
}

// A resolution below three is expected to give the same mesh as three, and a huge one to be cut
// with a log message instead of building a billion segments.
TEST(TemplateGeometry, ResolutionsAreBounded)
{
    // The capture has to exist before the cylinders are made, because the message is logged while
    // they are instanced.
    fw::LogCapture log;
    One small(R"(<cylinder size="10;10;10" res="2"/>)");
    One huge(R"(<cylinder size="10;10;10" res="1000000000"/>)");
    ASSERT_TRUE(small.node());
    ASSERT_TRUE(huge.node());
    One three(R"(<cylinder size="10;10;10" res="3"/>)");
    EXPECT_EQ(ObjectNode::GetPolygonCount(small.node(), false), ObjectNode::GetPolygonCount(three.node(), false));
    EXPECT_TRUE(log.contains("resolution cut to the limit"));
}

// Builds three shapes straight from their template nodes into a MeshCreator, without instancing,
// so that exact vertex and triangle counts can be compared.
TEST(TemplateMeshBuilders, ExtruderLatheAndMeshListGeometry)
{
    auto tree = readTemplate(inData(R"(
        <extruder><vertices/><vertex pos="0;0;0"/><vertex pos="10;0;0"/><vertex pos="10;0;10"/><vertex pos="0;0;10"/>
            <path/><vertex pos="0;0;0"/><vertex pos="0;10;0"/><vertex pos="0;20;0"/></extruder>
        <lathe size="1;1;1" res="12"><vertex pos="1;0;0"/><vertex pos="2;1;0"/><vertex pos="1;2;0"/></lathe>
        <extruder hasCap="false"><vertices/><vertexfunction function="x;0;x*x" start="0" step="10" stepCount="4"/>
            <path/><vertex pos="0;0;0"/><vertex pos="0;1;0"/></extruder>)"));
    ASSERT_TRUE(tree);
    auto vars = fw::Dictionary::create();
    // Gives the variable table an x of its own, the same name the vertexfunction below uses, so
    // that a function leaking its running value would be noticed at the end.
    TemplateValues::StoreNumber(*vars, "x", 77);
    TemplateInstancingLimits limits;
    auto* ex = dynamic_cast<TemplateExtruderNode*>(tree->GetChildren()[0].get());
    MeshCreator a;
    ex->Build(a, vars.get(), &limits);
    // Four outline points at three path points make 12 vertices. Four edges over two path steps
    // with two triangles each make 16, and the two caps of the square add two triangles each, 20
    // together.
    EXPECT_EQ(a.Vertices().size(), 12u);
    EXPECT_EQ(a.Triangles().size(), 16u + 2u * 2u);
    auto* lathe = dynamic_cast<TemplateLatheNode*>(tree->GetChildren()[1].get());
    MeshCreator b;
    lathe->Revolve(b, vars.get());
    // Twelve steps need thirteen columns, as the last column repeats the first position with its
    // own texture coordinate: 13 × 3 = 39 vertices. Twelve steps over two profile segments give 12
    // × 2 × 2 = 48 triangles.
    EXPECT_EQ(b.Vertices().size(), 39u);
    EXPECT_EQ(b.Triangles().size(), 48u);
    // Vertex 36 = 12 × 3 opens the closing column. It must lie on vertex 0 but have u = 1,
    // otherwise the texture would run backwards across the last step.
    EXPECT_NEAR(b.Vertices()[36].x, b.Vertices()[0].x, 1e-4);
    EXPECT_NEAR(b.Vertices()[36].z, b.Vertices()[0].z, 1e-4);
    EXPECT_EQ(b.TexCoords()[36].u, 1.0f);
    auto* fn = dynamic_cast<TemplateExtruderNode*>(tree->GetChildren()[2].get());
    MeshCreator c;
    fn->Build(c, vars.get(), &limits);
    // The function yields x = 0, 10, 20 and 30, so the fourth point is (30, 0, 30 × 30 = 900).
    // Four points at two path points make 8 vertices; the outline is closed, so four edges give 8
    // triangles, and hasCap="false" adds none.
    ASSERT_EQ(c.Vertices().size(), 8u);
    EXPECT_EQ(c.Vertices()[3], Vertex3f(30, 0, 900));
    EXPECT_EQ(c.Triangles().size(), 8u);
    // The instance's own "x" is hidden while the function runs and unchanged afterwards.
    EXPECT_EQ(varValue(*vars, "x"), 77);
}

// The path has a single point, so there are no side walls and one cap is the whole mesh. That lets
// the test count the cap's triangles directly: 5 corners need 5 − 2 = 3.
TEST(TemplateMeshBuilders, ConvexCapOfAnOddRingHasNoGap)
{
    auto tree = readTemplate(inData(R"(<extruder><vertices/><vertex pos="0;0;0"/><vertex pos="2;0;0"/>
        <vertex pos="3;0;2"/><vertex pos="1;0;3"/><vertex pos="-1;0;2"/><path/><vertex pos="0;0;0"/></extruder>)"));
    auto* ex = dynamic_cast<TemplateExtruderNode*>(tree->GetChildren()[0].get());
    MeshCreator m;
    TemplateInstancingLimits limits;
    ex->Build(m, nullptr, &limits);
    // A pentagon needs three triangles; every ring vertex is used by one.
    ASSERT_EQ(m.Triangles().size(), 3u);
    // A set drops repeated corners, so its size is the number of different ring vertices in use.
    // Five means no corner was left out, which the triangle count alone would not show.
    std::set<uint32_t> used;
    for (const auto& t : m.Triangles())
        used.insert({t.a, t.b, t.c});
    EXPECT_EQ(used.size(), 5u);
}

TEST(TemplateSceneObjects, PropertiesSetOnTheirNodes)
{
    {
        One flap("<flap direction=\"2.7\"/>");
        ASSERT_TRUE(flap.node());
        EXPECT_EQ(flap.node()->GetType(), 19);
        EXPECT_EQ(flap.node()->Property("pos").toList().at(0).toFloat(), 100);
        // The fraction is cut off and not rounded: 2.7 becomes 2. The position and the maximum
        // angle are not in the template and show the defaults.
        EXPECT_EQ(flap.node()->Property("direction").toInt(), 2);
        EXPECT_EQ(flap.node()->Property("maxAngle").toFloat(), 90);
    }
    {
        One light(R"(<light type="REctangular" height="0.7"/>)");
        ASSERT_TRUE(light.node());
        EXPECT_EQ(light.node()->GetType(), 6);
        // The light type is matched without regard to case, as the odd spelling in the template
        // still gives kind 2. Width is left out and stays 0.2, while the given height of 0.7 is
        // taken over.
        EXPECT_EQ(light.node()->kind, 2);
        EXPECT_FLOAT_EQ(light.node()->Property("width").toFloat(), 0.2f);
        EXPECT_FLOAT_EQ(light.node()->Property("height").toFloat(), 0.7f);
        EXPECT_FLOAT_EQ(light.node()->Property("handleDistance").toFloat(), 2);
        EXPECT_FLOAT_EQ(light.node()->Property("luminance").toFloat(), 0.5f);
        EXPECT_EQ(light.node()->Property("color").toList().at(1).toFloat(), 1);
        EXPECT_TRUE(light.node()->Property("hasFlare").toBool());
    }
    {
        One plane(R"(<reflectionplane normal="0;0;2" d="3"/>)");
        ASSERT_TRUE(plane.node());
        // The normal is stored as given, with length 2; it is not brought to unit length on the
        // way to the node.
        EXPECT_EQ(plane.node()->Property("normal").toList().at(2).toFloat(), 2);
        EXPECT_EQ(plane.node()->Property("d").toFloat(), 3);
    }
    {
        One anchor(R"(<anchor name="hook"><cube/></anchor>)");
        ASSERT_TRUE(anchor.node());
        EXPECT_EQ(anchor.node()->Property("name").toString(), "hook");
        // The count includes the anchor itself: one anchor plus one cube.
        EXPECT_EQ(countNodes(anchor.node()), 2);
        One stencil("<stencilmodel><cube/></stencilmodel>");
        EXPECT_EQ(stencil.node()->kind, 3);
        EXPECT_EQ(countNodes(stencil.node()), 2);
    }
}

// Checks the scale and shift that carry a model's bounding box onto a target box given by its
// minimum and its size.
TEST(TemplateImport, TheTurnedModelFillsItsBox)
{
    Installed kinds;
    // A model whose box is 2 × 1 × 4 with its minimum at (−1, 0, −2).
    KindNode model(0, 0);
    MeshCreator m;
    m.AddCube({0, 0.5f, 0}, {2, 1, 4}, nullptr, nullptr, nullptr);
    ASSERT_TRUE(m.WriteToMeshNode(&model, 1));
    const pilTransform3D<float> none;
    pilTransform3D<float> t = TemplateImportNode::FitIntoBox(&model, none, {10, 0, 0}, {100, 50, 200});
    // The scale is target size over model size: 100/2, 50/1 and 200/4, all 50. The shift then
    // moves the scaled minimum to the target's: 10 − (−1 × 50) = 60 in x, 0 in y and 0 − (−2 × 50)
    // = 100 in z.
    EXPECT_FLOAT_EQ(t.xAxis.x, 50);
    EXPECT_FLOAT_EQ(t.yAxis.y, 50);
    EXPECT_FLOAT_EQ(t.zAxis.z, 50);
    EXPECT_FLOAT_EQ(t.translation.x, 60);
    EXPECT_FLOAT_EQ(t.translation.y, 0);
    EXPECT_FLOAT_EQ(t.translation.z, 100);
    // Turned a quarter about y, the size's x applies to the model's former z extent.
    const pilTransform3D<float> quarter = TemplateValues::RotationAbout('y', float(M_PI / 2));
    // After the turn the box measures 4 in x and 2 in z, so the scales become 100/4 = 25 and 200/2
    // = 100. The corner (−1, 0, 2) turns to x = 2, z = 1 and lands at (2 + 2) × 25 = 100 and (1 +
    // 1) × 100 = 200.
    t = TemplateImportNode::FitIntoBox(&model, quarter, {0, 0, 0}, {100, 50, 200});
    // The quarter turn takes (x, z) to (z, −x): the corner (1, 1, −2) goes to the box's low x.
    const Vertex3f low = t.TransformPoint({1, 1, -2});
    EXPECT_NEAR(low.x, 0, 1e-3);
    EXPECT_NEAR(low.y, 50, 1e-3);
    EXPECT_NEAR(t.TransformPoint({-1, 0, 2}).x, 100, 1e-3);
    EXPECT_NEAR(t.TransformPoint({-1, 0, 2}).z, 200, 1e-3);
    // Without a size it collapses, with no division by a flat extent.
    t = TemplateImportNode::FitIntoBox(&model, none, {0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(t.xAxis.x, 0);
    EXPECT_TRUE(std::isfinite(t.translation.x));
}

namespace {

// A material table that records the references it is asked for and answers one configuration.
struct RecordingMaterials : IMaterialTable {
    // Retain and Release do nothing because the configuration handed out is a made-up address with
    // no object behind it.
    void Retain(MConfig*) override {}
    void Release(MConfig*) override {}
    QString ConfigID(MConfig* c) override { return c ? QStringLiteral("cfg-7") : QString(); }
    QString Ref(MConfig*) override { return {}; }
    QString DisplayName(MConfig*) override { return {}; }
    void RetainIn3DUse(MConfig*) override {}
    void ReleaseIn3DUse(MConfig*) override {}
    SmartPointer<Material> MaterialOf(MConfig*) override { return {}; }
    MaterialConfig* MaterialConfigOf(DocumentHandle*) override { return nullptr; }
    MConfig* ConfigForID(MaterialConfig*, const QString& id) override
    {
        ids.append(id);
        return config();
    }
    MConfig* ConfigForRef(MaterialConfig*, const QString& ref) override
    {
        // A null reference is written down as a visible marker, so the test can tell a lookup
        // without a ref from no lookup. Just "12" finds a configuration.
        refs.append(ref.isNull() ? QStringLiteral("<none>") : ref);
        return ref == "12" ? config() : nullptr;
    }
    void FlushColladaTemporaryConfigs(MaterialConfig*, const std::map<QString, MConfig*>&) override {}
    bool HasMaterialCache(DocumentHandle*) override { return false; }
    unsigned int TextureIdForIncompletePath(DocumentHandle*, const QString&, bool) override { return 1281; }
    QString MConfigIDMapping(LibDataMaterialMappings*, const QString& name) override
    {
        return name == "Seat" ? QStringLiteral("mapped-3") : QString();
    }
    bool MappingsContain(LibDataMaterialMappings*, const QString&) override { return false; }
    QString TranslateName(LibDataMaterialMappings*, const QString& n) override { return n; }
    int RefForTranslatedName(LibDataMaterialMappings*, const QString&) override { return 0; }
    bool HasMConfigIDMappings(LibDataMaterialMappings* m) override { return m != nullptr; }
    // A recognisable non-null pointer to compare and pass along; it must not be dereferenced.
    static MConfig* config() { return reinterpret_cast<MConfig*>(0x10); }
    QStringList refs, ids;
};

}  // namespace

// Checks which lookup a material uses, by ref or by mapped name, from the order of the calls the
// table recorded.
TEST(TemplateSceneObjects, MaterialAndDetailMapReferences)
{
    RecordingMaterials table;
    fw::Seam<IMaterialTable>::Scope scope(&table);
    fw::LogCapture log;
    {
        One plain("<material/><detailmap ref=\"12.9\"/><material name=\"Top\" ref=\"12\" forcedOpacity=\"0.5\"/>");
        ASSERT_TRUE(plain.root);
        // One entry per element in document order. The first has no ref and gets no configuration;
        // the detail map's "12.9" is reduced to "12" before the lookup.
        EXPECT_EQ(table.refs, QStringList({"<none>", "12", "12"}));
        EXPECT_TRUE(log.contains("configID == NULL"));
        std::vector<ObjectNode*> nodes = subNodesOf(plain.root);
        ASSERT_EQ(nodes.size(), 3u);
        auto* top = dynamic_cast<KindNode*>(nodes[2]);
        EXPECT_EQ(top->GetType(), 3);
        EXPECT_EQ(top->Property("name").toString(), "Top");
        EXPECT_FLOAT_EQ(top->Property("forcedOpacity").toFloat(), 0.5f);
        // Looks at the map itself because Property() would give 0 both for a missing value and for
        // a stored zero.
        EXPECT_FALSE(dynamic_cast<KindNode*>(nodes[0])->properties.contains("forcedOpacity"));
    }
    // A name the instance's mappings know takes its configuration from them, not from its ref.
    table.refs.clear();
    table.ids.clear();
    Installed kinds;
    auto tree = readTemplate(inData(R"(<material name="Seat" ref="12"/>)"));
    ModelManager manager;
    // The visitor is built by hand here because Instancer::Run offers no way to set the material
    // mappings.
    TemplateObjectNodeVisitor_UpdateInstance visitor(nullptr, nullptr, &manager, nullptr, nullptr, false, 0);
    // Another made-up address: the recording table just tests it for null, which is enough for it
    // to report mappings.
    visitor.materialMappings = reinterpret_cast<LibDataMaterialMappings*>(0x20);
    ObjectNode* n = tree->Instantiate(nullptr, nullptr, visitor);
    ASSERT_TRUE(n);
    EXPECT_TRUE(table.refs.isEmpty());
    EXPECT_EQ(table.ids, QStringList({"mapped-3"}));
    n->Delete();
}

// Runs the same two shapes with the switch off and on. Off must give no lines at all; on must give
// exactly one line per shape, 1 for the cube's default and 0 for the sphere.
TEST(TemplateGeometry, CastShadowsLoggedWhileTheDeveloperSwitchIsOn)
{
    const bool saved = DevSwitches::logCanCastShadows.load();
    for (bool on : {false, true}) {
        DevSwitches::logCanCastShadows = on;
        // A fresh capture per pass keeps the lines of one setting out of the counts of the other.
        fw::LogCapture log;
        One one(R"(<cube/><sphere canCastShadows="no"/>)");
        ASSERT_TRUE(one.node());
        EXPECT_EQ(log.count("canCastShadows : 1"), on ? 1 : 0);
        EXPECT_EQ(log.count("canCastShadows : 0"), on ? 1 : 0);
    }
    DevSwitches::logCanCastShadows = saved;
}
