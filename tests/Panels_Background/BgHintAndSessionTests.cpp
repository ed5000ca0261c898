// The editor's hint items of the selected floor's plan, drags that never snap, the fields following
// a turn in progress, and a document that closes while the editor is open.
#include "BgEditorFixture.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/FloorPlan/SnapSettings.h"
#include "Classes/Inspector/FieExactSlider.h"
#include "Classes/Inspector/GraphicsInspectorView.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Model/Wall.h"
#include "Classes/Panels/Background/BgCropPercentsController.h"
#include "Classes/Panels/Background/BgStubItem.h"
#include "Classes/Transactions/AccessorFloor.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Window.h"

#include "Platform/Core/RunLoop.h"

#include <set>

using fw::Point;
using fw::Size;

namespace {
// Gives each hint test a plan whose contents are known beforehand, so the expected set of uniques
// can be read from the floor and compared with what the editor lists. The hint mode lives in the
// standard user defaults, outside the document, which is why both SetUp and TearDown put it back
// to 0.
struct BgHints : BgEditorTest {
    void SetUp() override
    {
        BgEditorTest::SetUp();
        fw::UserDefaults::standardUserDefaults().setInteger(0, "bgHintMode");
        // One room on the ground floor: four walls, four nodes, its ceiling and group.
        Floor* ground = doc->building()->selectedFloor();
        AccessorFloor a(ground, AccessorReason::EditCommand, true);
        const Point c[4] = {{0, 0}, {400, 0}, {400, 300}, {0, 300}};
        Node* n[4];
        for (int i = 0; i < 4; ++i)
            n[i] = static_cast<Node*>(FloorItemFactory::createNode(c[i], nullptr, 250, false, a));
        // The walls need their end nodes, so the nodes are made in a loop of their own first. The
        // modulo closes the ring: the walls run 0 to 1, 1 to 2, 2 to 3 and, for i = 3, from 3 back
        // to 0.
        for (int i = 0; i < 4; ++i)
            FloorItemFactory::createWall(n[i], n[(i + 1) % 4], nullptr, false, a);
    }
    void TearDown() override
    {
        // A test that stops halfway may leave another mode behind, and the next test would then
        // start from it.
        fw::UserDefaults::standardUserDefaults().setInteger(0, "bgHintMode");
        BgEditorTest::TearDown();
    }
    // Skips null lists and entries that are not Selectable. The result is a set, so the order of
    // the lists does not matter and an item listed twice counts once.
    static std::set<QString> uniquesOf(std::initializer_list<fw::Array*> lists)
    {
        std::set<QString> out;
        for (fw::Array* list : lists)
            if (list)
                for (const fw::Value& v : *list)
                    if (auto* s = v.as<Selectable>())
                        out.insert(s->unique());
        return out;
    }
    // Reads the list from the editor's working copy on each call, so a test can change the mode or
    // the storey and simply ask again. A null list fails the test here, which keeps "no list"
    // apart from the empty list that mode 2 expects.
    std::set<QString> hintUniques()
    {
        std::set<QString> out;
        fw::Array* hints = editor()->editingContainer()->currentLayer()->storedBgStubItems();
        EXPECT_NE(hints, nullptr);
        if (hints)
            for (const fw::Value& v : *hints) {
                auto* stub = v.as<BgStubItem>();
                EXPECT_NE(stub, nullptr);
                if (stub)
                    out.insert(stub->unique());
            }
        return out;
    }
    // Null for a missing list as well as for an empty one; the caller has to check before using
    // it.
    BgStubItem* firstHint()
    {
        fw::Array* hints = editor()->editingContainer()->currentLayer()->storedBgStubItems();
        return hints && hints->count() > 0 ? hints->objectAtIndex(0).as<BgStubItem>() : nullptr;
    }
};
}  // namespace

TEST_F(BgHints, TheHintItemsStandForTheSelectedFloorsPlanByTheHintMode)
{
    Floor* ground = doc->building()->selectedFloor();
    std::set<QString> plan, templates;
    {
        // The accessor is confined to this block, so it is gone before the editor opens.
        AccessorDoc a(doc.get(), AccessorReason::EditCommand, true);
        plan = uniquesOf({ground->getWalls(a), ground->getNodes(a), ground->getCeilings(a), ground->getCeilingGroups(a)});
        templates = uniquesOf({ground->getGaps(a), ground->getFurnitures(a)});
    }
    // Guards the comparisons below: with an empty plan they could pass without a single hint being
    // made.
    ASSERT_GE(plan.size(), 9u) << "four walls, four nodes and the room";
    open();
    EXPECT_EQ(hintUniques(), plan);
    std::set<QString> all = plan;
    all.insert(templates.begin(), templates.end());
    // The order matters. Mode 0 was checked on opening, mode 1 adds gaps and furniture, mode 2
    // empties the list, and the return to 0 shows that the plan's hints come back after the list
    // was empty.
    const struct {
        int mode;
        std::set<QString> expected;
    } cases[] = {{1, all}, {2, {}}, {0, plan}};
    for (const auto& c : cases) {
        // The editor follows the default while it is open.
        fw::UserDefaults::standardUserDefaults().setInteger(c.mode, "bgHintMode");
        EXPECT_EQ(hintUniques(), c.expected) << "bgHintMode " << c.mode;
    }
    // The document's own background keeps no hint list.
    EXPECT_EQ(own()->currentLayer()->storedBgStubItems(), nullptr);
}

TEST_F(BgHints, AHintItemIsNeverHitSelectedOrCopied)
{
    BackgroundEditorController* e = open();
    BgStubItem* hint = firstHint();
    ASSERT_NE(hint, nullptr);
    // An area above zero means the centre computed next really lies within the bounds, so the
    // refusals that follow come from the item and not from a degenerate rectangle.
    ASSERT_GT(hint->bounds(1).size.width * hint->bounds(1).size.height, 0) << "the bounds of the plan object it stands for";
    const Point inside(hint->bounds(1).origin.x + hint->bounds(1).size.width / 2,
                       hint->bounds(1).origin.y + hint->bounds(1).size.height / 2);
    EXPECT_FALSE(hint->checkPointInObject(inside));
    // The rectangle spans -1000 to 2000 on both axes and so encloses the whole 400 by 300 room;
    // geometry alone would count as a hit.
    EXPECT_FALSE(hint->checkObjectInRect(fw::Rect(-1000, -1000, 3000, 3000)));
    EXPECT_TRUE(hint->isBackgroundObject());
    {
        fw::LogCapture log;
        EXPECT_EQ(hint->cpdesc(), nullptr);
        EXPECT_TRUE(log.contains("must not be copied, just for highlighting"));
    }
    // A click and a rubber band over the plan meet no image, so nothing is selected.
    inEditor([&](AccessorBG& a) {
        EXPECT_EQ(BgItemsAtPoint(a, inside)->count(), 0);
        a.ClearSelection();
    });
    inEditor([&](AccessorBG& a) {
        // Copying runs with the selection cleared by the block before, so an empty clipboard shows
        // that the hints were not picked up instead of a selection.
        e->preview()->getCopyPasteManager()->copySelection(a);
        EXPECT_EQ(e->preview()->getCopyPasteManager()->clipboardCount(), 0);
    });
}

TEST_F(BgHints, SwitchingTheStoreyShowsTheHintsOfTheNewOne)
{
    {
        AccessorDoc a(doc.get(), AccessorReason::EditCommand, true);
        doc->building()->createFloorAndDontSetupUndo(a, nullptr, nullptr, QString(), false, false);
    }
    BackgroundEditorController* e = open();
    const int top = 0;  // the switch lists the top storey first
    // The last row is the lowest storey: with the two floors of this test, 2 - 1 = 1.
    const int groundRow = int(doc->building()->floors()->count()) - 1;
    e->selectFloorAtSwitchIndex(top);
    EXPECT_TRUE(hintUniques().empty()) << "the new storey has no plan";
    e->selectFloorAtSwitchIndex(groundRow);
    EXPECT_FALSE(hintUniques().empty());
}

TEST_F(BgEditorTest, DraggedImagesFollowThePointerWithEverySnappingSwitchOn)
{
    BackgroundEditorController* e = open({path("scan.png"), path("scan.png")}, Point(0, 0));
    ASSERT_NE(e, nullptr);
    BgContainer* copy = e->editingContainer();
    ASSERT_EQ(itemsOf(copy).count(), 2);
    BgItem* first = itemOf(copy, 0);
    BgItem* second = itemOf(copy, 1);
    inEditor([&](AccessorBG& a) {
        // Known starting points, set apart from each other, let the end positions of the drag be
        // worked out by hand.
        first->setOrigin(Point(10, 10));
        second->setOrigin(Point(300, 40));
    });
    // Every switch on (stored 0 means on).
    for (int i = 0; i < 6; ++i)
        fw::UserDefaults::standardUserDefaults().setInteger(0, SettingsManager::keyForOption(SettingsManager::optionNames()[i]));
    const std::vector<fw::Ref<GraphicsBaseObject>> both = {fw::Ref<GraphicsBaseObject>(first),
                                                           fw::Ref<GraphicsBaseObject>(second)};
    EXPECT_TRUE(e->preview()->multiSelectionSnapManager()->selectionIsDraggable());
    inEditor([&](AccessorBG& a) {
        // A drag is one begin, then moves, then one end. Both moves give their pointer position
        // against the same start (0, 0), so the second replaces the first instead of adding to it.
        copy->beginMoveObjects(both, Point(), Point(), a.services.get());
        copy->moveObjects(both, Point(0, 0), Point(13.7, 4.3), a.services.get());
        copy->moveObjects(both, Point(0, 0), Point(27.3, -8.9), a.services.get());
        copy->endMoveObjects(both, Point(), a.services.get());
    });
    // Expected is the start plus the last offset alone: 10 + 27.3 = 37.3 and 10 - 8.9 = 1.1. Had
    // the two moves been summed, x would be 51. The tolerance of 1e-9 leaves no room for a snapped
    // position.
    EXPECT_NEAR(first->origin().x, 37.3, 1e-9);
    EXPECT_NEAR(first->origin().y, 1.1, 1e-9);
    EXPECT_NEAR(second->origin().x, 327.3, 1e-9);
    EXPECT_NEAR(second->origin().y, 31.1, 1e-9);
}

TEST_F(BgEditorTest, TheRotationFieldFollowsATurnByTheHandle)
{
    BackgroundEditorController* e = open({path("scan.png")}, Point(0, 0));
    ASSERT_NE(e, nullptr);
    undo().endEventGroup();
    BgItem* item = itemOf(e->editingContainer(), 0);
    auto* fields = dynamic_cast<GraphicsInspectorView*>(e->inspectorView());
    ASSERT_NE(fields, nullptr);
    FieExactSlider* rotation = nullptr;
    // The field is found by its key. If none has that key, or its editor is of another type, the
    // pointer stays null and the assertion below stops the test.
    for (const auto& f : fields->fieldEditors())
        if (f->key() == "rotation")
            rotation = dynamic_cast<FieExactSlider*>(f.get());
    ASSERT_NE(rotation, nullptr);
    ASSERT_NE(rotation->slider(), nullptr);
    EXPECT_FLOAT_EQ(rotation->slider()->floatValue(), 0);
    BgPreview* canvas = e->preview();
    fw::Window* window = canvas->window();
    ASSERT_NE(window, nullptr);
    const float zoom = canvas->zoomFactor();
    const Point handleOffset = item->rotateHandlePositions(zoom)[0];
    // The handle positions are offsets from the item's origin and depend on the zoom, so the
    // origin is added to get a point in the model.
    const Point handle(item->origin().x + handleOffset.x, item->origin().y + handleOffset.y);
    const Point centre(item->origin().x + item->size().width / 2, item->origin().y + item->size().height / 2);
    auto at = [&](Point model) { return canvas->convertPointToView(canvas->modelPointToViewPoint(model), nullptr); };
    // Calls the canvas's mouse handlers directly with a made event. Any type other than down or
    // dragged is delivered as a mouse up.
    auto send = [&](fw::EventType type, Point model) {
        auto ev = fw::Event::mouseEvent(type, at(model), 0, 0, window, 1);
        if (type == fw::EventType::LeftMouseDown)
            canvas->mouseDown(ev.get());
        else if (type == fw::EventType::LeftMouseDragged)
            canvas->mouseDragged(ev.get());
        else
            canvas->mouseUp(ev.get());
    };
    send(fw::EventType::LeftMouseDown, handle);
    // A first drag that stays on the handle, so the first real movement of the turn is the first
    // point of the loop.
    send(fw::EventType::LeftMouseDragged, handle);
    // A quarter turn with steps on the way: the field shows every step, not only the end.
    const Point path[] = {{centre.x + 60, centre.y - 120}, {centre.x + 120, centre.y - 60}, {centre.x + 200, centre.y}};
    for (Point p : path) {
        send(fw::EventType::LeftMouseDragged, p);
        // Without this check a turn that did nothing would pass, since field and item would both
        // still read 0.
        ASSERT_NE(item->rotation(), 0.0f) << "the handle turns the image";
        EXPECT_NEAR(rotation->slider()->floatValue(), item->rotation(), 0.01);
    }
    send(fw::EventType::LeftMouseUp, path[2]);
    EXPECT_NEAR(rotation->slider()->floatValue(), item->rotation(), 0.01);
}

TEST_F(BgEditorTest, ClosingTheDocumentWithTheEditorOpenShutsItDownAndWritesNothing)
{
    const struct {
        const char* what;
        bool cropSheet;
    } cases[] = {{"editor", false}, {"editor with its crop sheet", true}};
    for (const auto& c : cases) {
        // The end of each pass drops the document, so every pass after the first needs a new one.
        if (!doc)
            doc = makeNewDocument();
        // Taken before the editor opens, as the state the document's own background must still
        // have after the close.
        const QByteArray before = bytesOf(own());
        BackgroundEditorController* e = open({path("scan.png")}, Point(20, 20));
        ASSERT_NE(e, nullptr) << c.what;
        if (c.cropSheet) {
            itemOf(e->editingContainer(), 0)->performSelector(fw::Selector("editCropPercents:"), fw::Value());
            ASSERT_NE(e->cropPercentsController(), nullptr);
        }
        // Closing may release the controller and the container. These references keep both alive
        // so they can still be questioned afterwards.
        fw::Ref<BackgroundEditorController> kept(e);
        BgContainer* ownContainer = own();
        fw::Ref<BgContainer> keptOwn(ownContainer);
        doc->close();
        // Lets the main run loop turn briefly, so that work put off by the close has a chance to
        // run before the checks.
        fw::RunLoop::main().runFor(0.05);
        EXPECT_EQ(BackgroundEditorController::openEditorOfDocument(doc.get()), nullptr) << c.what;
        EXPECT_EQ(bytesOf(keptOwn.get()), before) << c.what << ": nothing written back";
        EXPECT_EQ(kept->editingContainer()->backgroundEditorController(), nullptr) << c.what;
        // The controller is let go before the document, and the next pass starts with neither.
        kept = nullptr;
        doc = nullptr;
    }
}
