/*
 * Parses templates from text, runs them through Instancer and checks the scene nodes that result:
 * their number, identity, transforms and bounding boxes. Run takes the parsed root, an existing
 * scene node to update or null, the arguments, and the type of the root node. The parsed root must
 * outlive the run, since scene nodes refer back to their template nodes. Installed is created
 * before Run, and variables left in the Instancer are read afterwards to check sets and counters.
 */
#include "TemplateTestSupport.h"

#include "Classes/3D/Templates/TemplateControlNodes.h"
#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace templates_test;

namespace {

// Starts from the identity, so the box is in the space outside root and includes root's own
// transform.
AABB boxOf(ObjectNode* root)
{
    AABB box;
    root->AddToAABB_Recursive(box, pilTransform3D<float>::Identity());
    return box;
}

void expectBox(const AABB& b, float x0, float y0, float z0, float x1, float y1, float z1, const char* what)
{
    const float e = 1e-3f;
    EXPECT_NEAR(b.minX, x0, e) << what;
    EXPECT_NEAR(b.minY, y0, e) << what;
    EXPECT_NEAR(b.minZ, z0, e) << what;
    EXPECT_NEAR(b.maxX, x1, e) << what;
    EXPECT_NEAR(b.maxY, y1, e) << what;
    EXPECT_NEAR(b.maxZ, z1, e) << what;
}

// Compares the sum of the three differences with the tolerance, so small errors in several
// components add up.
bool near(const Vertex3f& a, const Vertex3f& b) { return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z) < 1e-4f; }

}  // namespace

TEST(TemplateTransform, MatricesOfPositionRotationAndCentre)
{
    // The matrix is returned by value and remains usable after the parsed tree is freed at the end
    // of the lambda.
    auto make = [](const QString& attrs) {
        auto root = readTemplate(QString("<m><cube %1/></m>").arg(attrs));
        return root->GetChildren().front()->GetTransform().ComputeMatrix(nullptr);
    };
    // Rotation about a centre moves the origin round it.
    EXPECT_TRUE(near(make(R"(rotCenter="10;0;0" rot="0;90;0")").TransformPoint({0, 0, 0}), {10, 0, 10}));
    EXPECT_TRUE(near(make(R"(pos="1;2;3")").TransformPoint({1, 1, 1}), {2, 3, 4}));
    // Turns are in degrees and right-handed: 90 about x takes y to z, and 90 about z takes x to y.
    EXPECT_TRUE(near(make(R"(rot="90;0;0")").TransformPoint({0, 1, 0}), {0, 0, 1}));
    EXPECT_TRUE(near(make(R"(rot="0;0;90")").TransformPoint({1, 0, 0}), {0, 1, 0}));
    // With two turns the order matters: (1, 2, 3) ends at (3, 1, 2) if the x turn is applied first
    // and at (-2, -3, 1) if the z turn is.
    const auto xyz = make(R"(rot="90;0;90")"), zyx = make(R"(rot="90;0;90" rotOrder="zyx")");
    EXPECT_FALSE(near(xyz.TransformPoint({1, 2, 3}), zyx.TransformPoint({1, 2, 3})));
    // Upper-case letters are no rotation at all.
    EXPECT_TRUE(near(make(R"(rot="90;0;90" rotOrder="XYZ")").TransformPoint({1, 2, 3}), {1, 2, 3}));
}

TEST(TemplateInstancing, SmallTemplatesGiveTheirNodesTransformsAndBoxes)
{
    struct Case {
        const char* name;
        const char* body;
        int nodes;  // scene nodes, the root included
        float box[6];
    };
    // Each body runs with $w = 4. The formula cube has size (4, 8, 1) at y = 4/2 = 2 and so spans
    // y from 2 to 10. The repeater makes cubes at x = 0, 10 and 20 and no node of its own: three
    // cubes and the root are 4. An anchor does count as a node. The mesh list is one node for its
    // four boxes, the last from y = 90 to 92.
    const Case cases[] = {
        {"cube default size", "<cube/>", 2, {0, 0, 0, 1, 1, 1}},
        {"cube at pos", R"(<cube size="10;20;30" pos="5;0;0"/>)", 2, {5, 0, 0, 15, 20, 30}},
        {"formula vector", R"(<cube size="$w;2*$w;1" pos="0;$w/2;0"/>)", 2, {0, 2, 0, 4, 10, 1}},
        {"nested transform", R"(<anchor pos="100;0;0"><cube size="1;1;1" pos="0;0;5"/></anchor>)", 3,
         {100, 0, 5, 101, 1, 6}},
        {"turned cube", R"(<cube size="10;1;1" rot="0;0;90"/>)", 2, {-1, 0, 0, 0, 10, 1}},
        {"conditional true", R"(<ifgreater value1="$w" value2="1"><cube/></ifgreater>)", 2, {0, 0, 0, 1, 1, 1}},
        {"conditional false", R"(<ifless value1="$w" value2="1"><cube/></ifless><cube pos="2;0;0"/>)", 2,
         {2, 0, 0, 3, 1, 1}},
        {"repeater", R"(<repeater counter="i" from="0" to="2"><cube pos="i*10;0;0"/></repeater>)", 4,
         {0, 0, 0, 21, 1, 1}},
        {"set then use", R"(<set name="h" value="$w*3"/><cube size="1;h;1"/>)", 2, {0, 0, 0, 1, 12, 1}},
        {"cuboid makes nothing", "<cuboid/>", 1, {0, 0, 0, 0, 0, 0}},
        {"sphere", R"(<sphere radius="2"/>)", 2, {-2, -2, -2, 2, 2, 2}},
        {"meshlist", R"(<meshlist><repeated_cube_entry pos="0;0;0" size="10;2;40" count="4" step="0;30;0"/></meshlist>)",
         2, {0, 0, 0, 10, 92, 40}},
        {"daylight, stencil, flap, light", "<daylighttag/><stencil/><flap/><light/>", 5, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Installed kinds;
        auto root = readTemplate(inData(c.body));
        ASSERT_TRUE(root) << c.name;
        Instancer inst;
        auto args = fw::Dictionary::create({{"$w", 4}});
        ObjectNode* node = inst.Run(*root, nullptr, args.get());
        ASSERT_TRUE(node) << c.name;
        EXPECT_EQ(countNodes(node), c.nodes) << c.name;
        // A row of zeros stands for an empty box. The test looks at the x and y extents only, so
        // an expected box must have a size in one of them.
        if (c.box[3] > c.box[0] || c.box[4] > c.box[1])
            expectBox(boxOf(node), c.box[0], c.box[1], c.box[2], c.box[3], c.box[4], c.box[5], c.name);
        else
            EXPECT_TRUE(boxOf(node).IsEmpty()) << c.name;
        node->Delete();
    }
}

TEST(TemplateInstancing, SetKindsAndConditionalOperations)
{
    struct SetCase {
        const char* element;
        float expected;
    };
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. Lists may be separated by commas
    // or semicolons. The angle is in degrees and does not depend on the vectors' lengths; a
    // missing vector2 also gives 90, and a set without value stores 0.
    const SetCase sets[] = {
        {R"(<setmin name="r" value="3,1,2"/>)", 1},
        {R"(<setmax name="r" value="3;1;2"/>)", 3},
        {R"(<setround name="r" value="2.5"/>)", 3},
        {R"(<setround name="r" value="0-2.5"/>)", -3},
        {R"(<settovectorlength name="r" vector="3;4;0"/>)", 5},
        {R"(<settoanglebetweenvectors name="r" vector1="1;0;0" vector2="0;2;0"/>)", 90},
        {R"(<settoanglebetweenvectors name="r" vector1="1;0;0"/>)", 90},
        {R"(<set name="r"/>)", 0},
    };
    for (const SetCase& c : sets) {
        Installed kinds;
        auto root = readTemplate(inData(c.element));
        Instancer inst;
        ObjectNode* n = inst.Run(*root);
        EXPECT_NEAR(varValue(*inst.variables, "r"), c.expected, 1e-4) << c.element;
        n->Delete();
    }
    struct IfCase {
        const char* element;
        bool holds;
    };
    // A missing value2 counts as 0, so value1="1" is greater and not less. Odd and even look at
    // the whole part, cut towards zero: 3.7 is odd as 3, 2.9 even as 2, and -0.5 even as 0, where
    // rounding down would give the odd -1.
    const IfCase ifs[] = {
        {R"(ifodd value="0-3")", true},    {R"(ifodd value="3.7")", true},   {R"(ifeven value="2.9")", true},
        {R"(ifeven value="0-0.5")", true}, {R"(ifequal value1="0")", true},  {R"(ifnequal value1="1")", true},
        {R"(ifgreater value1="1")", true}, {R"(ifless value1="1")", false},  {R"(ifgreaterorequal value1="0")", true},
        {R"(iflessorequal value1="1")", false}, {R"(ifodd value="4")", false},
    };
    for (const IfCase& c : ifs) {
        Installed kinds;
        // The closing tag needs the bare element name, which is the text before the first blank.
        const QString name = QString(c.element).section(' ', 0, 0);
        auto root = readTemplate(inData(QString("<%1><cube/></%2>").arg(c.element, name)));
        Instancer inst;
        ObjectNode* n = inst.Run(*root);
        EXPECT_EQ(countNodes(n), c.holds ? 2 : 1) << c.element;
        n->Delete();
    }
}

TEST(TemplateInstancing, RepeaterPassesAndCounterRestore)
{
    struct Case {
        const char* attrs;
        int passes;
        float counterAfter;  // -12345: absent
    };
    // Both limits are inclusive, cut towards zero, and 0 when missing. From 0.9 to 0 is thus one
    // pass, and from -1.5 to 0 runs -1 and 0. A counter that was not defined before keeps its last
    // value; with no pass it is never set.
    const Case cases[] = {
        {R"(from="1" to="3")", 3, 3}, {R"(from="3" to="1")", 0, -12345}, {R"(from="0.9" to="0")", 1, 0},
        {R"(from="0-1.5" to="0")", 2, 0}, {"", 1, 0},
    };
    for (const Case& c : cases) {
        Installed kinds;
        auto root = readTemplate(inData(QString("<repeater counter=\"k\" %1><cube/></repeater>").arg(c.attrs)));
        Instancer inst;
        ObjectNode* n = inst.Run(*root);
        EXPECT_EQ(countNodes(n) - 1, c.passes) << c.attrs;
        EXPECT_EQ(varValue(*inst.variables, "k"), c.counterAfter) << c.attrs;
        n->Delete();
    }
    // Here the counter's name already has a value, so the repeater puts 42 back after its passes
    // instead of leaving 2.
    Installed kinds;
    auto root = readTemplate(inData(R"(<set name="k" value="42"/><repeater counter="k" to="2"><cube/></repeater>)"));
    Instancer inst;
    ObjectNode* n = inst.Run(*root);
    EXPECT_EQ(varValue(*inst.variables, "k"), 42);
    n->Delete();
}

// Runs one template repeatedly on the same scene node. Existing children are matched to template
// nodes in order, and a match keeps the scene node, so pointers held elsewhere stay valid across
// an update. The comparisons of pointers check exactly this.
TEST(TemplateInstancing, UpdatesReuseUnchangedNodesInPlace)
{
    Installed kinds;
    auto root = readTemplate(inData(R"(
        <cube pos="$x;0;0"/>
        <ifequal value1="$on" value2="1"><cube name="a" pos="0;1;0"/></ifequal>
        <cube size="1;$h;1"/>
        <anchor name="tail"/>)"));
    ASSERT_TRUE(root);
    Instancer inst;
    auto args = fw::Dictionary::create({{"$x", 1}, {"$on", 1}, {"$h", 2}});
    ObjectNode* first = inst.Run(*root, nullptr, args.get(), 4);
    ASSERT_TRUE(first);
    const std::vector<ObjectNode*> before = subNodesOf(first);
    ASSERT_EQ(before.size(), 4u);

    // Unchanged arguments: the same nodes in the same order, their transforms set again.
    ObjectNode* again = inst.Run(*root, first, args.get(), 4);
    EXPECT_EQ(again, first);
    EXPECT_EQ(subNodesOf(first), before);

    // A changed value updates in place.
    args->setObject(7, "$x");
    args->setObject(5, "$h");
    inst.Run(*root, first, args.get(), 4);
    EXPECT_EQ(subNodesOf(first), before);
    EXPECT_NEAR(before[0]->GetTransform().translation.x, 7, 1e-5);
    expectBox(boxOf(before[2]), 0, 0, 0, 1, 5, 1, "updated cube");

    // The conditional turns false: its node goes; the nodes after it cannot be matched past the
    // stale one, so they are made anew and the stale ones removed.
    args->setObject(0, "$on");
    inst.Run(*root, first, args.get(), 4);
    std::vector<ObjectNode*> off = subNodesOf(first);
    ASSERT_EQ(off.size(), 3u);
    EXPECT_EQ(off[0], before[0]);
    // before[2] has left the tree by now, so its address is compared and nothing is read through
    // it. The new node is identified by its template node, the third child of the parsed root.
    EXPECT_NE(off[1], before[2]);
    EXPECT_EQ(off[1]->GetTemplateNode(), root->GetChildren()[2].get());
    EXPECT_EQ(off[2]->GetType(), 2);

    // True again: a fresh node for it, the following ones reused.
    args->setObject(1, "$on");
    inst.Run(*root, first, args.get(), 4);
    std::vector<ObjectNode*> on = subNodesOf(first);
    ASSERT_EQ(on.size(), 4u);
    EXPECT_EQ(on[0], off[0]);
    EXPECT_EQ(on[2], off[1]);
    EXPECT_EQ(on[3], off[2]);

    // An existing node of another root type is not reused.
    ObjectNode* other = inst.Run(*root, first, args.get(), 16);
    // Asking for root type 16 makes a separate tree and leaves the old one of type 4 alone, so
    // both have to be deleted.
    EXPECT_NE(other, first);
    EXPECT_EQ(other->GetType(), 16);
    other->Delete();
    first->Delete();
}

// Declared attributes act twice: as variables for the formulas and as a record on the built root.
// The argument "120" replaces the default 80 for the size, while the record keeps the declared
// default and limits. depth gets its default 999 although its max is 2.
TEST(TemplateInstancing, AttributesBecomeVariablesAndTheRootsRecord)
{
    Installed kinds;
    auto root = readTemplate(R"(<m><attributes><attribute name="width" defaultvalue="80" min="40" max="200" editor="slider"/>
        <attribute name="depth" defaultvalue="999" min="1" max="2"/></attributes><editor><Slider step="5"/></editor>
        <data><cube size="width;depth;1"/></data></m>)");
    ASSERT_TRUE(root);
    Instancer inst;
    auto args = fw::Dictionary::create({{"width", "120"}});
    auto* node = dynamic_cast<KindNode*>(inst.Run(*root, nullptr, args.get()));
    ASSERT_TRUE(node);
    // The argument is taken unchanged, the default even outside its limits.
    expectBox(boxOf(node), 0, 0, 0, 120, 999, 1, "attributes");
    const TemplateAttribute* w = node->attributes.Find("width");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->min, 40);
    EXPECT_EQ(w->max, 200);
    EXPECT_EQ(w->defaultValue, 80);
    EXPECT_EQ(w->editor, "slider");
    // Declaration order, not alphabetical order, which would put depth first.
    EXPECT_EQ(node->attributes.SortedKeys(), QStringList({"width", "depth"}));
    ASSERT_TRUE(node->attributes.EditorEntry("Slider"));
    EXPECT_EQ(node->attributes.EditorEntry("Slider")->objectForKey("step").toString(), "5");
    // An update lists each attribute once.
    inst.Run(*root, node, args.get());
    EXPECT_EQ(node->attributes.SortedKeys().size(), 2);
    node->Delete();
}

// Text that is a formula is stored as its value, so "2*3" becomes 6, while a word such as "Chair"
// is left out. For name it is the value that decides, not the key: the same key with the number 3
// is taken by the second call, which adds to the same target.
TEST(TemplateInstancing, PlainValuesBecomeFormulaVariables)
{
    auto source = fw::Dictionary::create({{"w", "2*3"}, {"n", 2.5}, {"name", "Chair"}, {"compositeString", "x"},
                                          {"flag", true}});
    auto target = fw::Dictionary::create();
    AddFormulaVariablesFromDictionary(*source, *target);
    EXPECT_EQ(varValue(*target, "w"), 6);
    EXPECT_EQ(varValue(*target, "n"), 2.5);
    EXPECT_FALSE(target->containsKey("name"));
    EXPECT_FALSE(target->containsKey("compositeString"));
    auto numbered = fw::Dictionary::create({{"name", 3}});
    AddFormulaVariablesFromDictionary(*numbered, *target);
    EXPECT_EQ(varValue(*target, "name"), 3);
}

// The budget belongs to the whole instance and not to a single loop. The nested repeaters ask for
// only 1000 passes each but together for 1000 * 1000 cubes, and repeated mesh entries ask for a
// billion boxes in a single node. Going over it is logged, and Run still returns a node.
TEST(TemplateInstancing, HostileRepeatIsRefused)
{
    Installed kinds;
    fw::LogCapture log;
    auto root = readTemplate(inData(R"(<repeater from="1" to="1000000000"><cube/></repeater>
        <repeater counter="a" to="999"><repeater counter="b" to="999"><cube/></repeater></repeater>
        <meshlist><repeated_cube_entry pos="0;0;0" size="1;1;1" count="1000000000"/></meshlist>)"));
    ASSERT_TRUE(root);
    Instancer inst;
    ObjectNode* n = inst.Run(*root);
    ASSERT_TRUE(n);
    EXPECT_TRUE(log.contains("repeat budget of the instance exceeded"));
    // At most one cube for each repeat allowed, plus the root and the mesh list.
    EXPECT_LE(countNodes(n), int(TemplateInstancingLimits::MaxRepeats) + 2);
    n->Delete();
}
