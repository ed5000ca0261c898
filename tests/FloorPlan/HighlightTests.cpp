// The item under the pointer and the clicks in the 3D view: what is highlighted and when, the
// walls told of the pointer, and the plan selection a 3D click makes with each modifier.
#include "PlanPicture.h"
#include "SnapFixture.h"

#include "Classes/Building/FloorItemFactory.h"
#include "Classes/FloorPlan/HighlightManagers.h"
#include "Classes/FloorPlan/StandardStyle.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/PlanSymbolSeams.h"
#include "Classes/Transactions/AccessorFloor.h"

#include "Platform/Graphics/AffineTransform.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Image.h"

#include <QtGui/QImage>

#include <map>
#include <set>

using fw::Point;

namespace {
// Two parallel walls 400 long, top at y 0 and bottom at y 300, leave a wide empty strip between
// them where no item lies. The tests call the view's highlight manager directly instead of sending
// window events.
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
        // The middle of the outline's bounding box falls inside the outline because a wall is a
        // straight strip. For top it lies near (200, 0), as far as possible from the nodes at x 0
        // and x 400.
        const fw::Rect r = walls.at(wall)->intersectionPath()->bounds();
        return Point(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    }
    void moveTo(Point p)
    {
        // The accessor lives only for this one movement, so whatever a test reads afterwards is
        // read with no accessor of the helper still open.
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
    // The hit shows in two places that must agree: the manager's item and the wall's own
    // under-cursor flag. Only the wall that was hit may carry the flag.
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
    // Each row sets both conditions, so no row depends on the one before. The row that turns the
    // highlight on comes last, which shows that it returns after having been refused twice.
    const Case cases[] = {
        {"switch off", false, ToolManager::DragToolIndex, false},
        {"wall tool", true, ToolManager::WallToolIndex, false},
        {"drag tool, switch on", true, ToolManager::DragToolIndex, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No mouse movement happens between the rows, so highlightsItem has to answer from the
        // switch and the tool as they are now, not as they were when the item was found.
        fw::UserDefaults::standardUserDefaults().setBool(c.switchOn, "highlightManagerIsActive");
        setToolIndex(c.tool);
        // The item is tracked either way.
        EXPECT_EQ(manager().item(), top);
        EXPECT_EQ(manager().highlightsItem(top), c.highlighted);
    }
    // (200, 150) is midway between the walls at y 0 and y 300. Moving onto empty plan must clear
    // the manager's item and also the flag on the wall just left.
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
        // Announcing the deletion of some other item must leave the highlight alone. Only the
        // announcement for the tracked wall clears it, so that the manager does not go on naming
        // an item that is going away.
        manager().itemWillBeDeleted(walls.at("top"), a);
        EXPECT_EQ(manager().item(), walls.at("bottom"));
        manager().itemWillBeDeleted(walls.at("bottom"), a);
    }
    EXPECT_EQ(manager().item(), nullptr);
    // The wall was only announced as deleted and is still in the plan, so the pointer finds it
    // again. That gives the next call a highlight to end.
    moveTo(on("bottom"));
    manager().itemMustStopBeingHighlighted();
    EXPECT_EQ(manager().item(), nullptr);
}

namespace {
// Every piece's plan sketch a dark box of its size.
struct BoxSymbols : IPlanSymbols {
    // The size is raised to at least 1 by 1, so that a request with no extent still yields an
    // image with a pixel in it. The fill has to happen between lockFocus and unlockFocus to land
    // in the image, and its dark colour is what the test later looks for on the piece.
    fw::Ref<fw::Image> furnitureSketch(const PlanSketchRequest& r) override
    {
        const fw::Size s(std::max(1.0, r.width), std::max(1.0, r.height));
        fw::Ref<fw::Image> image = fw::Image::imageWithSize(s);
        image->lockFocus();
        fw::Color::darkGrayColor().setFill();
        fw::BezierPath::fillRect(fw::Rect(fw::Point(), s));
        image->unlockFocus();
        return image;
    }
    std::vector<FlapNodeProperties> flaps(const QString&, const fw::Dictionary&, DocumentHandle*) override { return {}; }
    // Nothing has to be forgotten, as each request draws a new image and none is kept.
    void forgetSketches(const QString&) override {}
};
}  // namespace

// The piece under the pointer is drawn again casting a glow of the highlight colour around it,
// except while its values are being edited (its model reloads from them meanwhile).
TEST_F(Highlights, FurnitureUnderThePointerGlowsUnlessItsValuesAreBeingEdited)
{
    BoxSymbols symbols;
    // Declared after symbols, the scope ends before the object it points to is destroyed.
    fw::Seam<IPlanSymbols>::Scope symbolsScope{&symbols};
    Furniture* piece = nullptr;
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        piece = static_cast<Furniture*>(FloorItemFactory::createFurnitureWithIncompletePath(
            "Models:Cupboard.xml", nullptr, "Cupboard", Point(150, 120), nullptr, false, false, nullptr, nullptr, a));
        // The size is set explicitly, so the pixel counts rest on a known 100 by 60 box and not on
        // the size the model brings along.
        piece->setSize(fw::Size(100, 60));
    }
    // The box is read back from the piece after it was sized, so the test need not assume how the
    // creation point relates to the origin.
    const fw::Rect box(piece->origin(), piece->size());
    moveTo(Point(box.origin.x + 50, box.origin.y + 30));
    ASSERT_TRUE(manager().highlightsItem(piece));
    auto style = fw::make<StandardPerspective>();
    style->initWithDocument(&document, StandardPerspective::factoryPrefix(), true);
    // The picture covers y 20 to 280 and so leaves out the centre lines of the walls at y 0 and y
    // 300.
    const fw::Rect plan(0, 20, 400, 260);
    const float z = view->zoomFactor();
    // Only the highlight layer is drawn, so whatever appears on the piece comes from the highlight
    // and not from its ordinary drawing. The render context is pushed before the layer and popped
    // after it, within the life of the accessor it was given.
    const auto draw = [&] {
        return drawPlanPicture(plan, z, [&] {
            AccessorDoc a(&document, AccessorReason::AdHocRead, false);
            style->pushRenderContext(a, floor, view.get(), 1);
            style->renderHighlightLayer(plan);
            style->popRenderContext();
        });
    };
    // Blue pixels within 30 points around the piece, and dark ones on it.
    const auto count = [&](const QImage& shot, bool onPiece) {
        int n = 0;
        // A negative inset enlarges the rectangle: the 100 by 60 box becomes a 160 by 120 ring
        // area. The loops advance by 1 / z plan units, which is one pixel of the picture.
        const fw::Rect ring = fw::insetRect(box, -30, -30);
        for (double y = ring.origin.y; y < ring.maxY(); y += 1 / z)
            for (double x = ring.origin.x; x < ring.maxX(); x += 1 / z) {
                // Points in the outermost 2 units of the box count neither as piece nor as
                // surroundings, so blended edge pixels cannot tip either count.
                const bool inside = fw::pointInRect(fw::Point(x, y), fw::insetRect(box, 2, 2));
                if (inside != onPiece || (!inside && fw::pointInRect(fw::Point(x, y), box)))
                    continue;
                // Plan points become pixels by taking off the picture's origin and scaling. At a
                // zoom of 2, plan point (120, 70) is pixel (240, 100).
                const QColor c(shot.pixel(int((x - plan.origin.x) * z), int((y - plan.origin.y) * z)));
                // A neutral grey has equal red and blue, so the margin of 5 lets only a bluish
                // tint count as glow. On the piece a lightness below 100 of 255 counts as sketch.
                n += onPiece ? c.lightness() < 100 : c.blue() > c.red() + 5;
            }
        return n;
    };
    const QImage lit = draw();
    EXPECT_GT(count(lit, false), 100) << "a glow around the piece";
    EXPECT_GT(count(lit, true), 0) << "its sketch drawn over it";
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        piece->editDidBeginForKey("width", a.services.get());
    }
    // While the width is being edited the layer leaves out the sketch as well as the glow, hence
    // zero for both counts.
    const QImage editing = draw();
    EXPECT_EQ(count(editing, false), 0);
    EXPECT_EQ(count(editing, true), 0);
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        piece->editDidEndForKey("width", a.services.get());
    }
    // Ending the edit brings the glow back with no new mouse movement, so the piece stayed the
    // tracked item throughout.
    EXPECT_GT(count(draw(), false), 100);
    style->documentWillClose();
}

namespace {
// A scene whose live nodes the test chooses.
struct FakeSceneSelection : IPlanSceneSelection {
    // Nodes are compared by address only and never dereferenced, so a test can use any variable's
    // address as a node.
    std::set<void*> live;
    GLViewSelectionManager* registered = nullptr;
    bool registerGLViewSelectionManager(IFloorViewDocument*, GLViewSelectionManager* m) override
    {
        registered = m;
        return true;
    }
    bool nodeIsInScene(IFloorViewDocument*, void* node, bool) override { return live.count(node) != 0; }
    fw::Object* stairOrCompositeOwnerOfNode(IFloorViewDocument*, void* node, bool) override
    {
        // An owner is named only for a node that is both listed in owners and still live. Erasing
        // a node from live therefore hides its owner without touching the owners map.
        const auto it = owners.find(node);
        return it != owners.end() && live.count(node) ? it->second : nullptr;
    }
    std::map<void*, fw::Object*> owners;  // flights of stairs and elements of composites
};

struct ViewSelection : Highlights {
    void SetUp() override
    {
        Highlights::SetUp();
        walls.at("top")->setLineContainer(&topNode);
        walls.at("bottom")->setLineContainer(&bottomNode);
        // The light's node is live as well, but no wall holds it as its container. That is the
        // whole difference between it and the walls' nodes.
        scene.live = {&topNode, &bottomNode, &lightNode};
    }
    void TearDown() override
    {
        // The containers point at members of this fixture, so the walls let go of them before the
        // plan is torn down.
        for (auto& [name, w] : walls)
            w->setLineContainer(nullptr);
        Highlights::TearDown();
    }
    GLViewSelectionManager& gl() { return *view->glViewSelectionManager(); }
    void click(void* root, unsigned flags)
    {
        // The accessor is gone when click returns, and selection() then reads the result through
        // one of its own.
        AccessorDoc a(&document, AccessorReason::SceneClick, true);
        gl().selectByObjectNode(root, root, -1, flags, a);
    }
    std::vector<fw::Object*> selection()
    {
        AccessorDoc a(&document, AccessorReason::AdHocRead, false);
        std::vector<fw::Object*> out;
        // A null selection and an empty one both come back as an empty vector, so the tests do not
        // tell them apart.
        if (a.newSelection)
            for (const fw::Value& v : *a.newSelection)
                out.push_back(v.toObject());
        return out;
    }

    int topNode = 0, bottomNode = 0, lightNode = 0, goneNode = 0;
    FakeSceneSelection scene;
    // As a member it is in place before SetUp runs, so the fake already answers when the view is
    // made. It follows scene in the declaration and is therefore destroyed first.
    fw::Seam<IPlanSceneSelection>::Scope sceneScope{&scene};
};
}  // namespace

// The clicks build on one another: top, then top and bottom, then bottom alone, and finally
// nothing. Changing one click changes what the later ones must expect.
TEST_F(ViewSelection, ClicksInThe3DViewSelectWithThePlansModifierRules)
{
    Wall* top = walls.at("top");
    Wall* bottom = walls.at("bottom");
    using V = std::vector<fw::Object*>;
    click(&topNode, 0);
    EXPECT_EQ(selection(), V{top});
    click(&bottomNode, GLViewSelectionManager::ShiftKeyFlag);
    EXPECT_EQ(selection(), (V{top, bottom}));
    // Top is already selected here, so this shows Command taking an item out.
    click(&topNode, GLViewSelectionManager::CommandKeyFlag);
    EXPECT_EQ(selection(), V{bottom});
    // Option takes an item out, and leaves the selection alone when it was not in it.
    click(&topNode, GLViewSelectionManager::OptionKeyFlag);
    EXPECT_EQ(selection(), V{bottom});
    click(&bottomNode, GLViewSelectionManager::OptionKeyFlag);
    EXPECT_TRUE(selection().empty());
    // Emptying the selection item by item is not the same as picking the light, which must stay
    // unselected.
    EXPECT_FALSE(gl().standardLightIsSelected());
}

TEST_F(ViewSelection, AnObjectOfNoPlanItemSelectsTheLightAndANodeGoneSelectsNothing)
{
    click(&topNode, 0);
    ASSERT_FALSE(selection().empty());
    // The node is in the scene, but no wall holds it and the fake names no owner, so the click
    // falls to the light and clears the plan selection.
    click(&lightNode, 0);
    EXPECT_TRUE(selection().empty());
    EXPECT_TRUE(gl().standardLightIsSelected());
    {
        AccessorDoc a(&document, AccessorReason::EditCommand, true);
        // A change of the plan selection ends the light's selection, so the two do not stay
        // selected together.
        gl().selectionDidChange(a);
    }
    EXPECT_FALSE(gl().standardLightIsSelected());
    // A wall's node that left the scene meanwhile names no item.
    scene.live.erase(&topNode);
    // The wall still holds topNode as its container, so it is the scene's answer that rejects the
    // click.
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
        // Both nodes have to exist before the wall that joins them can be created.
        fw::Object* n0 = FloorItemFactory::createNode(Point(0, 0), nullptr, 250, false, a);
        fw::Object* n1 = FloorItemFactory::createNode(Point(200, 0), nullptr, 250, false, a);
        upstairs = static_cast<Wall*>(FloorItemFactory::createWall(n0, n1, nullptr, false, a));
    }
    int upstairsNode = 0;
    upstairs->setLineContainer(&upstairsNode);
    scene.live.insert(&upstairsNode);
    // Adding the second floor has not selected it, so the switch seen below comes from the click.
    ASSERT_EQ(building->selectedFloor(), first);
    click(&upstairsNode, 0);
    EXPECT_EQ(building->selectedFloor(), second);
    EXPECT_EQ(selection(), std::vector<fw::Object*>{upstairs});
    // This wall is not in the walls map that TearDown goes through, and its node is a local
    // variable, so the pointer is cleared here.
    upstairs->setLineContainer(nullptr);
}

TEST_F(ViewSelection, TheManagerRegistersWithTheSceneWhenTheDocumentLoads)
{
    AccessorDoc a(&document, AccessorReason::WindowDidLoad, true);
    gl().documentDidLoad(a);
    EXPECT_EQ(scene.registered, &gl());
}

// A stair's flight and a composite's element are containers of no plan item of their own: the
// scene names their owner, and the click selects it, unless the node left the scene meanwhile.
TEST_F(ViewSelection, AFlightOrACompositeElementSelectsTheItemTheSceneNamesAsItsOwner)
{
    Wall* bottom = walls.at("bottom");  // any plan item stands for the stair or the piece here
    int flightNode = 0, elementNode = 0;
    scene.owners = {{&flightNode, bottom}, {&elementNode, bottom}};
    scene.live.insert({&flightNode, &elementNode});
    for (int* node : {&flightNode, &elementNode}) {
        // Selecting top first makes each pass meaningful: without it, bottom would still be
        // selected from the first pass when the second node is clicked.
        click(&topNode, 0);
        click(node, 0);
        EXPECT_EQ(selection(), std::vector<fw::Object*>{bottom});
        EXPECT_FALSE(gl().standardLightIsSelected());
    }
    AccessorDoc a(&document, AccessorReason::AdHocRead, false);
    // selectableForObject accepts the owner the scene names, while itemForObjectNode looks only
    // for an item that holds the node itself. The same node therefore gives bottom for one and
    // null for the other.
    EXPECT_EQ(gl().selectableForObject(&elementNode, a, true), bottom);
    EXPECT_EQ(gl().itemForObjectNode(&elementNode, a, false), nullptr) << "no plan item holds the node itself";
    // The flight is still listed in owners, so the null that follows comes from its having left
    // the scene.
    scene.live.erase(&flightNode);
    EXPECT_EQ(gl().selectableForObject(&flightNode, a, false), nullptr);
}
