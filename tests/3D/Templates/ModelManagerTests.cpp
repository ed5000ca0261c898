/*
 * Writes small template files into a temporary library and loads them through the model manager,
 * from the plain cached read up to scene objects with nested includes. A path that starts with
 * Models: is looked up in that library, so the Library object must exist before the first load.
 * Tests that build scene nodes also create Installed first, pass the manager in the request, and
 * end the built tree with Delete().
 */
#include "TemplateTestSupport.h"

#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

#include <functional>

using namespace templates_test;

// The cache key is the path text as given. Rewriting the file does not change what the first key
// returns: still the same root with one cube.
TEST(ModelManager, ReadsAPathOnceAndCachesOnlySuccess)
{
    Library lib;
    lib.Write("chair.xml", "<m><data><cube/></data></m>");
    ModelManager manager;
    TemplateObjectRootNode* a = manager.GetTemplateRootNode("Models:chair.xml", nullptr);
    ASSERT_TRUE(a);
    lib.Write("chair.xml", "<m><data><cube/><cube/></data></m>");
    EXPECT_EQ(manager.GetTemplateRootNode("Models:chair.xml", nullptr), a);
    EXPECT_EQ(a->GetChildren().size(), 1u);
    // The completed path is another key.
    TemplateObjectRootNode* b = manager.GetTemplateRootNode(lib.dir.path() + "/chair.xml", nullptr);
    ASSERT_TRUE(b);
    EXPECT_NE(b, a);
    fw::LogCapture log;
    EXPECT_FALSE(manager.GetTemplateRootNode("Models:missing.xml", nullptr));
    EXPECT_FALSE(manager.GetTemplateRootNode("Models:../outside.xml", nullptr));
    lib.Write("broken.xml", "<m><data>");
    EXPECT_FALSE(manager.GetTemplateRootNode("Models:broken.xml", nullptr));
    // Two keys for the one chair file. The three failed lookups (absent, outside the library,
    // broken XML) left no entry, so a later call may try them again.
    EXPECT_EQ(manager.CachedCount(), 2);
}

// The table sets w = 50 and passes width = 2*w = 100 in place of the leg's default 1. The leg's
// anchor "top" lies at y = 10, so the instance is shifted to 100 - 10 = 90 and its box ends at 90
// + 10 = 100. The leg returns legHeight = 10, which replaces the include's -1 and places the
// second cube.
TEST(ModelManager, IncludeWithArgumentsReturnsAndAnchor)
{
    Installed kinds;
    Library lib;
    lib.Write("leg.xml", R"(<m><attributes><attribute name="width" defaultvalue="1"/></attributes><data>
        <cube size="width;10;1"/><anchor name="top" pos="0;10;0"/><setreturn name="legHeight" value="10"/>
        </data></m>)");
    lib.Write("table.xml", R"(<m><data><set name="w" value="50"/>
        <object path="Models:leg.xml" anchor="top" pos="0;100;0"><value name="width" value="2*w"/>
            <return name="legHeight" value="-1"/><return name="other" value="w+1"/></object>
        <cube pos="0;legHeight;0"/><set name="o" value="other"/></data></m>)");
    ModelManager manager;
    ODPInstanceRequest req;
    req.manager = &manager;
    ObjectNode* node = ODPUtils::objFromIncompletePath("Models:table.xml", req);
    ASSERT_TRUE(node);
    EXPECT_TRUE(node->IsObjectRoot());
    std::vector<ObjectNode*> subs = subNodesOf(node);
    // set elements make no scene node, so the include comes first and the cube second.
    ASSERT_EQ(subs.size(), 2u);
    // The included instance: its anchor (10 up) lands on the include's position.
    ObjectNode* leg = subs[0];
    EXPECT_EQ(leg->GetType(), 4);
    EXPECT_NEAR(leg->GetTransform().translation.y, 90, 1e-4);
    AABB box;
    leg->AddToAABB_Recursive(box, pilTransform3D<float>::Identity());
    EXPECT_NEAR(box.maxX, 100, 1e-3);  // width = 2*w
    EXPECT_NEAR(box.maxY, 100, 1e-3);
    // The returned value, and the default of one the included template does not set.
    EXPECT_NEAR(subs[1]->GetTransform().translation.y, 10, 1e-4);
    // An update reuses the included instance.
    req.objectNode = node;
    EXPECT_EQ(ODPUtils::objFromIncompletePath("Models:table.xml", req), node);
    EXPECT_EQ(subNodesOf(node)[0], leg);
    node->Delete();
}

// The included part has two meshes, one of them below an anchor, so the setting must reach the
// whole depth of the instance. The same file is included again without the attribute, to show that
// nothing leaks from one include into the next.
TEST(ModelManager, IncludeThatCastsNoShadowsTurnsThemOffOnItsMeshes)
{
    Installed kinds;
    Library lib;
    lib.Write("part.xml", R"(<m><data><cube/><anchor><sphere/></anchor></data></m>)");
    lib.Write("off.xml", R"(<m><data><object path="Models:part.xml" canCastShadows="false"/>
        <object path="Models:part.xml"/></data></m>)");
    ModelManager manager;
    ODPInstanceRequest req;
    req.manager = &manager;
    ObjectNode* node = ODPUtils::objFromIncompletePath("Models:off.xml", req);
    ASSERT_TRUE(node);
    std::vector<ObjectNode*> parts = subNodesOf(node);
    ASSERT_EQ(parts.size(), 2u);
    int off = 0, untouched = 0;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(ObjectNode*, bool)> walk = [&](ObjectNode* n, bool first) {
        if (n->GetType() == 5) {
            auto* k = static_cast<KindNode*>(n);
            if (first && k->properties.contains("canCastShadows") && !k->Property("canCastShadows").toBool())
                ++off;
            // Tests for the key itself: the second include must leave the property unset, not set
            // it to true.
            if (!first && !k->properties.contains("canCastShadows"))
                ++untouched;
        }
        for (ObjectNode* c : subNodesOf(n))
            walk(c, first);
    };
    walk(parts[0], true);
    walk(parts[1], false);
    EXPECT_EQ(off, 2);
    EXPECT_EQ(untouched, 2);
    node->Delete();
}

TEST(ModelManager, SelfIncludesAndUnconfinedPathsFailWithALogLine)
{
    Installed kinds;
    Library lib;
    lib.Write("self.xml", R"(<m><data><cube/><object path="Models:self.xml"/></data></m>)");
    lib.Write("a.xml", R"(<m><data><object path="Models:b.xml"/></data></m>)");
    lib.Write("b.xml", R"(<m><data><cube/><object path="Models:a.xml"/></data></m>)");
    // The absolute path names an existing file, and the manager accepts such a path from a direct
    // caller. Inside a template it is refused, so only the root of abs.xml remains.
    lib.Write("abs.xml", QString(R"(<m><data><object path="%1/self.xml"/><object path="Models:../x.xml"/></data></m>)")
                             .arg(lib.dir.path()));
    ModelManager manager;
    ODPInstanceRequest req;
    req.manager = &manager;
    for (const char* path : {"Models:self.xml", "Models:a.xml"}) {
        fw::LogCapture log;
        ObjectNode* node = ODPUtils::objFromIncompletePath(path, req);
        ASSERT_TRUE(node) << path;
        EXPECT_TRUE(log.contains("template includes itself")) << path;
        EXPECT_LE(countNodes(node), 4) << path;
        node->Delete();
    }
    fw::LogCapture log;
    ObjectNode* node = ODPUtils::objFromIncompletePath("Models:abs.xml", req);
    ASSERT_TRUE(node);
    EXPECT_EQ(countNodes(node), 1);
    EXPECT_TRUE(log.contains("a template may name only library paths"));
    node->Delete();
    EXPECT_FALSE(ODPUtils::objFromIncompletePath("Models:none.xml", req));
}

TEST(ModelManager, DeepIncludeChainsStopAtTheBound)
{
    Installed kinds;
    Library lib;
    // The files name one another in a line and none repeats, so the check for self-inclusion
    // cannot end the chain; the depth bound must. The four extra files ensure that the bound is
    // met before the last one, whose include names a file that is never written.
    const int chain = TemplateInstancingLimits::MaxIncludeDepth + 4;
    for (int i = 0; i < chain; ++i)
        lib.Write(QString("n%1.xml").arg(i),
                  QString(R"(<m><data><cube/><object path="Models:n%1.xml"/></data></m>)").arg(i + 1));
    ModelManager manager;
    ODPInstanceRequest req;
    req.manager = &manager;
    fw::LogCapture log;
    ObjectNode* node = ODPUtils::objFromIncompletePath("Models:n0.xml", req);
    ASSERT_TRUE(node);
    EXPECT_TRUE(log.contains("includes nested too deep"));
    node->Delete();
}

// Uses the interface through which the model cache reads templates, with no manager involved. The
// caller owns the root from ReadDVT and gives it back through DeleteTemplateRoot. A root that was
// only read has no scene object yet, hence the null.
TEST(ModelManager, TemplateFilesOfTheModelCache)
{
    Library lib;
    lib.Write("m.xml", "<m><data><cube/></data></m>");
    ITemplateFiles& files = fw::Seam<ITemplateFiles>::get();
    TemplateObjectRootNode* root = files.ReadDVT(lib.dir.path() + "/m.xml");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Debug(), 2);
    EXPECT_EQ(files.TemplateRootSceneObject(root, nullptr), nullptr);
    files.DeleteTemplateRoot(root);
    fw::LogCapture log;
    EXPECT_FALSE(files.ReadDVT(lib.dir.path() + "/none.xml"));
}
