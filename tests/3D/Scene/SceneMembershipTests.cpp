// Whether a node stands below another, as the scene answers it from its record of its nodes: the
// same answers as a search of the tree for nodes in the scene, moved within it, under openings,
// taken out of it or deleted, and for trees outside any scene.
#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "SceneTestSupport.h"
#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The search the answer replaces, downwards by address.
bool membershipSearch(const ObjectNode* node, const ObjectNode* candidate)
{
    for (const pilLinkedList<ObjectNode>* list : {&node->GetSubNodes(), &node->GetStencilSubNodes()})
        for (const ObjectNode* n = list->GetFirst(); n; n = n->GetNext())
            if (n == candidate || membershipSearch(n, candidate))
                return true;
    return false;
}

}  // namespace

TEST(SceneMembership, AnswersAsASearchOfTheTreeWould)
{
    fw::LogCapture quiet;  // a scene root made without a document says so
    SceneNode* scene = SceneNode::CreateInstance(nullptr, false, nullptr);
    // top holds a (with a1 and, under an opening, s with s1), b and r; loose holds loose1 apart.
    ObjectNode* top = ObjectNode::Create();
    ObjectNode* a = ObjectNode::Create();
    ObjectNode* a1 = ObjectNode::Create();
    ObjectNode* s = ObjectNode::Create();
    ObjectNode* s1 = ObjectNode::Create();
    ObjectNode* b = ObjectNode::Create();
    ObjectNode* r = ObjectNode::Create();
    ObjectNode* d = ObjectNode::Create();
    top->AddSubNode(a, false);
    a->AddSubNode(a1, false);
    a->AddStencilSubNode(s, false);
    s->AddSubNode(s1, false);
    top->AddSubNode(b, false);
    top->AddSubNode(r, false);
    top->AddSubNode(d, false);
    ObjectNode* loose = ObjectNode::Create();
    ObjectNode* loose1 = ObjectNode::Create();
    loose->AddSubNode(loose1, false);

    ObjectNodeWriteContext w(scene);
    w.InsertSubNode(scene, top);
    w.RemoveSubNode(top, r);  // out of the scene, alive
    w.RemoveSubNode(top, d);
    const ObjectNode* deleted = d;
    d->Delete();  // its address only, from here on

    struct Case {
        const char* what;
        const ObjectNode* ancestor;
        const ObjectNode* candidate;
        bool below;
    };
    auto check = [&](const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(ObjectNode::ContainsSubNode(c.ancestor, c.candidate, true), c.below);
            if (c.candidate != deleted) {
                EXPECT_EQ(membershipSearch(c.ancestor, c.candidate) && c.ancestor != c.candidate, c.below);
            }
        }
    };
    check({
        {"the root and a node two levels down", scene, a1, true},
        {"the root and a node under an opening", scene, s1, true},
        {"a node and its grandchild under an opening", a, s1, true},
        {"a node and its child", a, a1, true},
        {"a sibling's child", b, a1, false},
        {"a child and its parent", a1, a, false},
        {"a node and itself", a, a, false},
        {"the root and itself", scene, scene, false},
        {"the root and a node taken out", scene, r, false},
        {"the root and a deleted node", scene, deleted, false},
        {"a node and a deleted one", top, deleted, false},
        {"a tree apart", loose, loose1, true},
        {"the root and a node of a tree apart", scene, loose1, false},
        {"a tree apart and a scene node", loose, a1, false},
    });
    // Moved within the scene, taken out with its subtree, put back.
    b->AddSubNode(a1, false);
    w.RemoveSubNode(a, s);
    check({
        {"a moved node under its new parent", b, a1, true},
        {"a moved node under its old parent", a, a1, false},
        {"a subtree taken out, from the root", scene, s1, false},
        {"a subtree taken out, within itself", s, s1, true},
    });
    w.InsertStencilSubNode(b, s);
    check({
        {"a subtree put back under an opening", scene, s1, true},
        {"under its new parent", b, s1, true},
        {"not under its old one", a, s1, false},
    });
    w.Clear();
    r->Delete();
    loose->Delete();
    scene->Delete();
}
