// The item under the pointer and the clicks in the 3D view: what is highlighted and when, the
// walls told of the pointer, and the plan selection a 3D click makes with each modifier.
#include "SnapFixture.h"

#include "Classes/FloorPlan/HighlightManagers.h"

#include "Platform/Graphics/BezierPath.h"

#include <set>

using fw::Point;

namespace {
struct Highlights : SnapFixture {
    void SetUp() override
    {
        SnapFixture::SetUp();
        buildPlan({{"A", Point(0, 0)}, {"B", Point(400, 0)}, {"C", Point(0, 300)}, {"D", Point(400, 300)}},
                  {{"top", "A", "B"}, {"bottom", "C", "D"}}, {0, 1, 2, 3}, {0, 1});
        makeView(makeSnapTestManager);
    }
    HighlightManager& manager() { return *view->highlightManager(); }
    // A point inside the wall's outline, away from its nodes.
    Point on(const char* wall)
    {
        const fw::Rect r = walls.at(wall)->intersectionPath()->bounds();
        return Point(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    }
    void moveTo(Point p)
    {
        AccessorDoc a(&document, AccessorReason::MouseMoved, false);
        manager().mouseMovedWithLocalCor(p, a);
    }
};
}  // namespace

TEST_F(Highlights, TheItemUnderThePointerIsHighlightedOnlyWithTheDragToolAndTheSwitchOn)
{
    Wall* top = walls.at("top");
    // Before the first movement nothing is.
    EXPECT_FALSE(manager().highlightsItem(top));
    EXPECT_FALSE(manager().isActive());
    moveTo(on("top"));
    EXPECT_EQ(manager().item(), top);
    EXPECT_TRUE(top->isUnderCursor());
    EXPECT_FALSE(walls.at("bottom")->isUnderCursor());
    EXPECT_TRUE(manager().highlightsItem(top));
    EXPECT_FALSE(manager().highlightsItem(walls.at("bottom")));

    struct Case {
        const char* name;
        bool switchOn;
        int tool;
        bool highlighted;
    };
    const Case cases[] = {
        {"switch off", false, ToolManager::DragToolIndex, false},
        {"wall tool", true, ToolManager::WallToolIndex, false},
        {"drag tool, switch on", true, ToolManager::DragToolIndex, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fw::UserDefaults::standardUserDefaults().setBool(c.switchOn, "highlightManagerIsActive");
        setToolIndex(c.tool);
        // The item is tracked either way.
        EXPECT_EQ(manager().item(), top);
        EXPECT_EQ(manager().highlightsItem(top), c.highlighted);
    }
    moveTo(Point(200, 150));
    EXPECT_EQ(manager().item(), nullptr);
    EXPECT_FALSE(top->isUnderCursor());
}

TEST_F(Highlights, ADeletedItemOrThePointerLeavingEndsTheHighlight)
{
    moveTo(on("bottom"));
    ASSERT_EQ(manager().item(), walls.at("bottom"));
    {
        AccessorDoc a(&document, AccessorReason::EditCommand, false);
        manager().itemWillBeDeleted(walls.at("top"), a);
        EXPECT_EQ(manager().item(), walls.at("bottom"));
        manager().itemWillBeDeleted(walls.at("bottom"), a);
    }
    EXPECT_EQ(manager().item(), nullptr);
    moveTo(on("bottom"));
    manager().itemMustStopBeingHighlighted();
    EXPECT_EQ(manager().item(), nullptr);
}

namespace {
// A scene whose live nodes the test chooses.
struct FakeSceneSelection : IPlanSceneSelection {
    std::set<void*> live;
    GLViewSelectionManager* registered = nullptr;
    bool registerGLViewSelectionManager(IFloorViewDocument*, GLViewSelectionManager* m) override
    {
        registered = m;
        return true;
    }
    bool nodeIsInScene(IFloorViewDocument*, void* node, bool) override { return live.count(node) != 0; }
    fw::Object* stairOrCompositeOwnerOfNode(void*, bool) override { return nullptr; }
    bool nodeIsStructureContainer(void*) override { return true; }
};

struct ViewSelection : Highlights {
    void SetUp() override
    {
        Highlights::SetUp();
        walls.at("top")->wallRefs()->lineContainer = &topNode;
        walls.at("bottom")->wallRefs()->lineContainer = &bottomNode;
        scene.live = {&topNode, &bottomNode, &lightNode};
    }
    void TearDown() override
    {
        for (auto& [name, w] : walls)
            w->wallRefs()->lineContainer = nullptr;
        Highlights::TearDown();
    }
    GLViewSelectionManager& gl() { return *view->glViewSelectionManager(); }
    void click(void* root, unsigned flags)
    {
        AccessorDoc a(&document, AccessorReason::SceneClick, true);
        gl().selectByObjectNode(root, root, -1, flags, a);
    }
    std::vector<fw::Object*> selection()
    {
        AccessorDoc a(&document, AccessorReason::AdHocRead, false);
        std::vector<fw::Object*> out;
        if (a.newSelection)
            for (const fw::Value& v : *a.newSelection)
                out.push_back(v.toObject());
        return out;
    }

    int topNode = 0, bottomNode = 0, lightNode = 0, goneNode = 0;
    FakeSceneSelection scene;
    fw::Seam<IPlanSceneSelection>::Scope sceneScope{&scene};
};
}  // namespace

TEST_F(ViewSelection, ClicksInThe3DViewSelectWithThePlansModifierRules)
{
    Wall* top = walls.at("top");
    Wall* bottom = walls.at("bottom");
    using V = std::vector<fw::Object*>;
    click(&topNode, 0);
    EXPECT_EQ(selection(), V{top});
    click(&bottomNode, GLViewSelectionManager::ShiftKeyFlag);
    EXPECT_EQ(selection(), (V{top, bottom}));
    click(&topNode, GLViewSelectionManager::CommandKeyFlag);
    EXPECT_EQ(selection(), V{bottom});
    // Option takes an item out, and leaves the selection alone when it was not in it.
    click(&topNode, GLViewSelectionManager::OptionKeyFlag);
    EXPECT_EQ(selection(), V{bottom});
    click(&bottomNode, GLViewSelectionManager::OptionKeyFlag);
    EXPECT_TRUE(selection().empty());
    EXPECT_FALSE(gl().standardLightIsSelected());
}

TEST_F(ViewSelection, AnObjectOfNoPlanItemSelectsTheLightAndANodeGoneSelectsNothing)
{
    click(&topNode, 0);
    ASSERT_FALSE(selection().empty());
    click(&lightNode, 0);
    EXPECT_TRUE(selection().empty());
    EXPECT_TRUE(gl().standardLightIsSelected());
    {
        AccessorDoc a(&document, AccessorReason::EditCommand, true);
        gl().selectionDidChange(a);
    }
    EXPECT_FALSE(gl().standardLightIsSelected());
    // A wall's node that left the scene meanwhile names no item.
    scene.live.erase(&topNode);
    click(&topNode, 0);
    EXPECT_TRUE(selection().empty());
    AccessorDoc a(&document, AccessorReason::AdHocRead, false);
    EXPECT_EQ(gl().itemForObjectNode(&topNode, a, false), nullptr);
    EXPECT_EQ(gl().itemForObjectNode(&bottomNode, a, true), walls.at("bottom"));
}

TEST_F(ViewSelection, AClickOnAnItemOfAnotherFloorSelectsThatFloor)
{
    Floor* first = floor;
    Floor* second = addFloor(false);
    Wall* upstairs = nullptr;
    {
        AccessorFloor a(second, AccessorReason::EditCommand, true);
        fw::Object* n0 = FloorItemFactory::createNode(Point(0, 0), nullptr, 250, false, a);
        fw::Object* n1 = FloorItemFactory::createNode(Point(200, 0), nullptr, 250, false, a);
        upstairs = static_cast<Wall*>(FloorItemFactory::createWall(n0, n1, nullptr, false, a));
    }
    int upstairsNode = 0;
    upstairs->wallRefs()->lineContainer = &upstairsNode;
    scene.live.insert(&upstairsNode);
    ASSERT_EQ(building->selectedFloor(), first);
    click(&upstairsNode, 0);
    EXPECT_EQ(building->selectedFloor(), second);
    EXPECT_EQ(selection(), std::vector<fw::Object*>{upstairs});
    upstairs->wallRefs()->lineContainer = nullptr;
}

TEST_F(ViewSelection, TheManagerRegistersWithTheSceneWhenTheDocumentLoads)
{
    AccessorDoc a(&document, AccessorReason::WindowDidLoad, true);
    gl().documentDidLoad(a);
    EXPECT_EQ(scene.registered, &gl());
}
