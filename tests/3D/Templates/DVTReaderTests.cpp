/*
 * Feeds short XML strings to the template reader and inspects the node tree that comes back,
 * before any scene object is built. inData wraps a fragment so that it is read inside a data
 * section, where elements take more than their transform. Formulas are evaluated with a null
 * variable set, so the expected numbers follow from the text alone. The returned root owns the
 * tree, and raw child pointers are valid only while that root is in scope.
 */
#include "TemplateTestSupport.h"

#include "Classes/3D/Templates/TemplateControlNodes.h"
#include "Classes/3D/Templates/TemplateGeometryNodes.h"
#include "Classes/3D/Templates/TemplateIncludeNodes.h"
#include "Classes/3D/Templates/TemplateMeshBuilderNodes.h"
#include "Classes/3D/Templates/TemplateSceneObjectNodes.h"
#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

using namespace templates_test;

namespace {

// Null for a root without children, so a test can assert on it; the root keeps ownership.
TemplateObjectNode* firstChild(TemplateObjectRootNode& root)
{
    return root.GetChildren().empty() ? nullptr : root.GetChildren().front().get();
}

}  // namespace

TEST(DVTReader, RegistersEveryElementWithItsClassAndTemplateType)
{
    struct Case {
        const char* name;
        const char* typeName;
        int templateType;
    };
    // Type names are compared exactly, so the trailing blank in "IncludeNode " belongs to the
    // expected value. Several names share one class and number: the eight if... elements all give
    // ConditionalNode and 4.
    const Case cases[] = {
        {"material", "MaterialNode", 2},         {"editor", "EditorNode", 1},
        {"attributes", "AttributesNode", 8},     {"ifequal", "ConditionalNode", 4},
        {"ifnequal", "ConditionalNode", 4},      {"ifgreater", "ConditionalNode", 4},
        {"ifgreaterorequal", "ConditionalNode", 4}, {"ifless", "ConditionalNode", 4},
        {"iflessorequal", "ConditionalNode", 4}, {"ifodd", "ConditionalNode", 4},
        {"ifeven", "ConditionalNode", 4},        {"object", "IncludeNode ", 9},
        {"set", "SetNode", 10},                  {"setround", "SetNode", 10},
        {"setmin", "SetNode", 10},               {"setmax", "SetNode", 10},
        {"settovectorlength", "SetNode", 10},    {"settoanglebetweenvectors", "SetNode", 10},
        {"setreturn", "SetNode", 10},            {"meshlist", "MeshListNode", 14},
        {"cube", "GeometryNode_Cube", 11},       {"roundcube", "GeometryNode_RoundCube", 11},
        {"sphere", "GeometryNode_Sphere", 11},   {"plane", "GeometryNode_Plane", 11},
        {"toroid", "GeometryNode_Toroid", 11},   {"cuboid", "GeometryNode_Cuboid", 11},
        {"roundcuboid", "GeometryNode_RoundCuboid", 11}, {"cylinder", "GeometryNode_Cylinder", 11},
        {"disc", "GeometryNode_Disc", 11},       {"prism", "GeometryNode_Prism", 11},
        {"reflectionplane", "ReflectionPlaneNode", 5}, {"repeater", "RepeaterNode", 6},
        {"poly3ds", "ImportNode", 13},           {"collada", "ImportNode", 13},
        {"lathe", "LatheNode", 16},              {"extruder", "ExtruderNode", 17},
        {"daylighttag", "DaylightTagNode", 18},  {"stencil", "StencilNode", 19},
        {"frame", "StencilNode", 19},            {"stencilmodel", "StencilNode", 19},
        {"anchor", "AnchorNode", 0},             {"detailmap", "DetailMapNode", 20},
        {"light", "LightSourceNode", 21},        {"flap", "FlapNode", 12},
        {"print", "PrintNode", 22},
    };
    // The table's names are distinct and each must yield a node below, so equal counts mean that
    // no registered element is left out. A new element needs a row and both numbers raised.
    EXPECT_EQ(ModelImporter_DVT::RegisteredElementNames().size(), 45);
    EXPECT_EQ(int(std::size(cases)), 45);
    ModelImporter_DVT reader;
    for (const Case& c : cases) {
        std::unique_ptr<TemplateObjectNode> node(reader.CreateElementObject(QString::fromLatin1(c.name)));
        ASSERT_TRUE(node) << c.name;
        EXPECT_EQ(node->GetTypeName(), QString::fromLatin1(c.typeName)) << c.name;
        EXPECT_EQ(node->GetTemplateType(), c.templateType) << c.name;
    }
    // data opens a section and vertex adds an entry to a mesh builder; neither has a node class,
    // so the result is null.
    EXPECT_EQ(reader.CreateElementObject("data"), nullptr);
    EXPECT_EQ(reader.CreateElementObject("vertex"), nullptr);
}

// rotorder is not taken for rotOrder, so the order stays at its default xyz although the tag says
// zyx. pos, spelled correctly in the same tag, is read.
TEST(DVTReader, ElementNamesIgnoreCaseAndAttributeNamesDoNot)
{
    for (const char* name : {"CUBE", "Cube", "cube"}) {
        auto root = readTemplate(QString("<m><%1 rotorder=\"zyx\" pos=\"1;2;3\"/></m>").arg(name));
        ASSERT_TRUE(root);
        ASSERT_EQ(root->GetChildren().size(), 1u) << name;
        TemplateObjectNode* n = firstChild(*root);
        EXPECT_TRUE(dynamic_cast<TemplateGeometryNode_Cube*>(n)) << name;
        EXPECT_EQ(n->GetTransform().rotOrder, "xyz");
        EXPECT_EQ(n->GetTransform().pos.Evaluate(nullptr), Vertex3f(1, 2, 3));
    }
}

// A vector needs three parts separated by semicolons. pos="1;2" has two, so it is logged and
// center supplies the position. Blanks round a part are accepted and each part is a formula: " 4 ;
// 2*3;$w " gives 4, 6 and, with $w undefined, 0.
TEST(DVTReader, VectorFormsAndThePositionFallback)
{
    fw::LogCapture log;
    auto root = readTemplate(R"(<m><cube pos="1;2" center="0;5;0"/><cube pos=" 4 ; 2*3;$w "/></m>)");
    ASSERT_TRUE(root);
    EXPECT_TRUE(log.contains("Invalid Vector (pos = '1;2')"));
    EXPECT_EQ(root->GetChildren()[0]->GetTransform().pos.Evaluate(nullptr), Vertex3f(0, 5, 0));
    EXPECT_EQ(root->GetChildren()[1]->GetTransform().pos.Evaluate(nullptr), Vertex3f(4, 6, 0));
}

TEST(DVTReader, FaceMasksAndBooleans)
{
    struct Case {
        const char* attrs;
        int sides;
        bool invert, canReflect;
    };
    // sides is a bit mask: front is 2 and top 32, so "front,top" gives 34. In "FRONT, TOP" the
    // blank after the comma keeps the second word from matching, and 2 remains. An empty list
    // means no face, 0, while a missing attribute leaves -1. "True" and "TRUE" count as true,
    // "yes" as false.
    const Case cases[] = {
        {R"(sides="front,top")", 34, false, true},
        {R"(sides="FRONT, TOP")", 2, false, true},
        {R"(sides="")", 0, false, true},
        {"", -1, false, true},
        {R"(invert="True" canReflect="yes")", -1, true, false},
        {R"(sides="back,left,right,bottom,hull" invert="TRUE" canReflect="true")", 1 + 4 + 8 + 16 + 64, true, true},
    };
    for (const Case& c : cases) {
        auto root = readTemplate(inData(QString("<cube %1/>").arg(c.attrs)));
        ASSERT_TRUE(root) << c.attrs;
        auto* g = dynamic_cast<TemplateGeometryNode*>(firstChild(*root));
        ASSERT_TRUE(g);
        EXPECT_EQ(g->sides, c.sides) << c.attrs;
        EXPECT_EQ(g->invert, c.invert) << c.attrs;
        EXPECT_EQ(g->canReflect, c.canReflect) << c.attrs;
    }
    // Outside a data section only the transform is read: the constructor's defaults stay.
    auto outside = readTemplate(R"(<m><cube canReflect="true" sides="top"/></m>)");
    // The default of canReflect depends on the place: false from the constructor, as here, but
    // true for a cube read inside a data section without the attribute.
    auto* g = dynamic_cast<TemplateGeometryNode*>(firstChild(*outside));
    EXPECT_FALSE(g->canReflect);
    EXPECT_FALSE(g->useMinLuminance);
    EXPECT_EQ(g->sides, -1);
}

// The tables map a face's mask bit to its formulas: key 2 is front, key 1 back. front has eight
// parts, the last kept as the formula $u, which Print gives back. The empty top gets no key, so
// two entries remain.
TEST(DVTReader, FaceCoordinateTables)
{
    auto root = readTemplate(inData(R"(<cube><TexCoords><front>0, 1,2,3,4,5,6,$u</front><top></top>
        <BACK>9</BACK></TexCoords></cube><cube><detailcoords><top/></detailcoords></cube>)"));
    ASSERT_TRUE(root);
    auto* g = dynamic_cast<TemplateGeometryNode*>(root->GetChildren()[0].get());
    ASSERT_TRUE(g->GetTexCoords());
    const FaceCoordTable& t = *g->GetTexCoords();
    EXPECT_EQ(t.size(), 2u);
    ASSERT_EQ(t.at(2).size(), 8u);
    EXPECT_EQ(t.at(2)[7].Print(), "$u");
    EXPECT_EQ(t.at(1).size(), 1u);
    EXPECT_FALSE(g->GetDetailCoords());
    // A table without any face that carries text counts as absent.
    EXPECT_FALSE(dynamic_cast<TemplateGeometryNode*>(root->GetChildren()[1].get())->GetDetailCoords());
}

// Sections are not counted: the end of the inner data already closes the outer one. The cube after
// it is still a child of the root but is read as outside data, so its canReflect attribute has no
// effect.
TEST(DVTReader, NestedDataEndsTheSectionAtItsOwnEnd)
{
    auto root = readTemplate(R"(<m><data><data/><cube canReflect="true"/></data></m>)");
    ASSERT_TRUE(root);
    auto* g = dynamic_cast<TemplateGeometryNode*>(firstChild(*root));
    ASSERT_TRUE(g);
    EXPECT_FALSE(g->canReflect);
}

TEST(DVTReader, SectionsChildrenAndEntries)
{
    fw::LogCapture log;
    auto root = readTemplate(R"(<m>
        <attributes><attribute name="width" defaultvalue="80" min="40" max="200" editor="slider"/><nameless min="1"/>
            <attribute name="depth" defaultValue="60"/></attributes>
        <editor><Slider a="1"/><slider b="2"/></editor>
        <data><object path="Models:part.xml" anchor="hook"><value name="w" value="2*w"/><return name="r" value="7"/>
            <value value="1"/></object></data>
        </m>)");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->GetChildren().size(), 3u);
    auto attrs = root->DeclaredAttributes();
    // The entry without a name is dropped. depth is kept although it spells its key defaultValue;
    // its 60 is read and the spelling draws the warning checked below.
    ASSERT_EQ(attrs.size(), 2u);
    EXPECT_EQ(attrs[0].name, "width");
    EXPECT_EQ(attrs[0].defaultvalue, 80);
    EXPECT_EQ(attrs[0].min, 40);
    EXPECT_EQ(attrs[0].max, 200);
    EXPECT_EQ(attrs[0].editor, "slider");
    EXPECT_EQ(attrs[1].defaultvalue, 60);
    EXPECT_TRUE(log.contains("WARNING: incorrect syntax for 'defaultvalue'"));
    auto editors = root->DeclaredEditorEntries();
    ASSERT_EQ(editors.size(), 2u);
    EXPECT_EQ(editors[0].first, "Slider");
    EXPECT_EQ(editors[1].second->objectForKey("b").toString(), "2");
    auto* inc = dynamic_cast<TemplateIncludeNode*>(root->GetChildren()[2].get());
    ASSERT_TRUE(inc);
    EXPECT_EQ(inc->path, "Models:part.xml");
    EXPECT_EQ(inc->anchor, "hook");
    // value children become arguments, return children the defaults of returned values. The second
    // value has no name to be stored under, so one argument remains.
    EXPECT_EQ(inc->arguments->count(), 1);
    EXPECT_EQ(inc->returnDefaults->count(), 1);
}

// Entry elements do not become children of the root; they attach to a mesh builder. The
// self-closed meshlist still collects the cube entries that follow it, whereas the vertex after
// the extruder's end reaches neither the extruder nor the lathe.
TEST(DVTReader, MeshBuilderTargetsAndEntries)
{
    auto root = readTemplate(inData(R"(
        <meshlist canReflect="true"/>
        <cube_entry pos="0;0;0" size="1;1;1"/><cube_entry pos="0;0;0"/><conditional_cube_entry pos="0;0;0" size="1;1;1"/>
        <repeated_cube_entry pos="0;0;0" size="1;1;1" count="3"/>
        <extruder><vertex pos="9;9;9"/><vertices/><vertex pos="0;0;0"/><vertex pos="1;0;0"/>
            <path/><vertexfunction function="0;x;0" start="0" step="10" stepCount="4"/></extruder>
        <vertex pos="5;5;5"/>
        <lathe rotCenter="1;0;0" res="6"><vertex pos="1;0;0"/><vertex pos="1;1;0"/></lathe>)"));
    ASSERT_TRUE(root);
    ASSERT_EQ(root->GetChildren().size(), 3u);
    auto* ml = dynamic_cast<TemplateMeshListNode*>(root->GetChildren()[0].get());
    ASSERT_TRUE(ml);
    // Two of the four entries are kept: the second cube_entry lacks size and the conditional one
    // names no condition. The repeated entry counts once, whatever its count.
    EXPECT_EQ(ml->entries.size(), 2u);
    auto* ex = dynamic_cast<TemplateExtruderNode*>(root->GetChildren()[1].get());
    ASSERT_TRUE(ex);
    // vertices and path choose the list for the elements after them. The vertex ahead of both,
    // 9;9;9, reaches no list, and the vertexfunction is a single path entry that stands for
    // stepCount = 4 points.
    EXPECT_EQ(ex->vertexEntries.size(), 2u);
    EXPECT_EQ(ex->pathEntries.size(), 1u);
    EXPECT_EQ(ex->pathEntries[0]->GetPointCount(nullptr), 4);
    auto* la = dynamic_cast<TemplateLatheNode*>(root->GetChildren()[2].get());
    ASSERT_TRUE(la);
    EXPECT_EQ(la->profile.size(), 2u);
    EXPECT_TRUE(la->GetTransform().rotCenterSet);
}

TEST(DVTReader, ElementKindAttributes)
{
    auto root = readTemplate(inData(R"(
        <light type="RecTangular" intensity="3" color="1;0.5;0" width="40"/>
        <light luminance=""/>
        <flap/>
        <collada scaleMode="circular" size="1;1"/>
        <collada path="Models:a.dae" scaleMode="circular" size="100;50;200" texCoordImportMode="both">
            <mapmaterial originalID="wood" mappedID=" +12x"/></collada>
        <poly3ds path="Models:b.3ds" scaleMode="circular"/>
        <toroid innerOffset="1;1;1" outerTopOffset="2;2;2"/>
        <setmin name="a" value="3,1,2"/><set name="b"/>
        <stencilmodel/><ifeven/>)"));
    ASSERT_TRUE(root);
    const auto& c = root->GetChildren();
    ASSERT_EQ(c.size(), 11u);
    auto* rect = dynamic_cast<TemplateLightSourceNode*>(c[0].get());
    // The type word is matched without regard to case. intensity sets luminance and also stays in
    // parameters, while color is kept out of them.
    EXPECT_EQ(rect->kind, 2);
    EXPECT_EQ(rect->luminance.Evaluate(nullptr), 3);
    EXPECT_TRUE(rect->parameters->containsKey("width"));
    EXPECT_TRUE(rect->parameters->containsKey("intensity"));
    EXPECT_FALSE(rect->parameters->containsKey("color"));
    EXPECT_EQ(dynamic_cast<TemplateLightSourceNode*>(c[1].get())->luminance.Evaluate(nullptr), 0.5f);
    auto* flap = dynamic_cast<TemplateFlapNode*>(c[2].get());
    EXPECT_EQ(flap->size.Evaluate(nullptr), Vertex3f(100, 100, 100));
    EXPECT_EQ(flap->maxAngle.Evaluate(nullptr), 90);
    auto* noPath = dynamic_cast<TemplateImportNode*>(c[3].get());
    // The format is settled only when there is a path: -1 without one, otherwise 1 for collada and
    // 0 for poly3ds.
    EXPECT_EQ(noPath->format, -1);
    auto* dae = dynamic_cast<TemplateImportNode*>(c[4].get());
    EXPECT_EQ(dae->format, 1);
    // The same word circular gives 2 here, where size is present, and 1 on the poly3ds below,
    // which has none.
    EXPECT_EQ(dae->scaleMode, 2);
    EXPECT_EQ(dae->texCoordImportMode, 2);
    ASSERT_EQ(dae->materialMappings.size(), 1u);
    // Reading skips the blank and the plus sign and stops at the x, so " +12x" is 12.
    EXPECT_EQ(dae->materialMappings[0].mappedID, 12);
    auto* tds = dynamic_cast<TemplateImportNode*>(c[5].get());
    EXPECT_EQ(tds->format, 0);
    EXPECT_EQ(tds->scaleMode, 1);
    auto* tor = dynamic_cast<TemplateGeometryNode_Toroid*>(c[6].get());
    EXPECT_EQ(tor->innerOffset.Evaluate(nullptr), Vertex3f(1, 1, 1));
    EXPECT_EQ(tor->outerTopOffset.Evaluate(nullptr), Vertex3f(2, 2, 2));
    EXPECT_EQ(dynamic_cast<TemplateSetNode*>(c[7].get())->kind, 2);
    auto* unset = dynamic_cast<TemplateSetNode*>(c[8].get());
    EXPECT_EQ(unset->name, "b");
    EXPECT_EQ(unset->kind, 0);
    EXPECT_EQ(dynamic_cast<TemplateStencilNode*>(c[9].get())->kind, 3);
    // A conditional without value attributes has no operands at all, so evaluation must not count
    // on finding one.
    EXPECT_TRUE(dynamic_cast<TemplateConditionalNode*>(c[10].get())->operands.empty());
}

// A refused document gives a null root, and the nodes made before the error must be gone too. The
// live count is taken first and compared last, so a node left by one of the three reads shows up.
TEST(DVTReader, HostileDocumentsFailCleanly)
{
    fw::LogCapture log;
    const int before = TemplateObjectNode::LiveNodeCount();
    // Malformed XML, an editor inside an editor section (its end pops the outer editor), and a
    // nesting deeper than the reader's bound.
    EXPECT_FALSE(readTemplate("<m><cube></m>"));
    EXPECT_FALSE(readTemplate("<m><editor><editor/></editor><cube/></m>"));
    // The tags are balanced, so the XML is well formed and only the depth bound can refuse it. The
    // length follows MaxElementDepth and stays right when that constant changes.
    QString deep;
    for (int i = 0; i < ModelImporter_DVT::MaxElementDepth + 5; ++i)
        deep += "<g>";
    for (int i = 0; i < ModelImporter_DVT::MaxElementDepth + 5; ++i)
        deep += "</g>";
    EXPECT_FALSE(readTemplate(deep));
    EXPECT_TRUE(log.contains("element nesting broken"));
    EXPECT_TRUE(log.contains("elements nested too deep"));
    EXPECT_EQ(TemplateObjectNode::LiveNodeCount(), before);
}
