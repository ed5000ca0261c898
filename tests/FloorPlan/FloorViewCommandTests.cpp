// The plan's commands and the validation of the menu items that send them; the drawing order.
#include "FloorViewFixture.h"

#include "Classes/Transactions/IACBehaviour.h"

#include "Platform/Graphics/Image.h"
#include "Platform/UI/MenuItem.h"

#include <QtCore/QDir>

using fw::Point;
using Trace = std::vector<std::string>;

namespace {
// One flag answers all the questions whether a command is possible, and each command writes its
// name with the tag of its accessor. The trace thus shows both that a command ran and under which
// accessor.
class TestClipboard : public IFVCopyPaste {
public:
    bool answer = true;
    std::vector<std::string> done;
    bool canCut(AccessorDoc&) override { return answer; }
    bool canCopy(AccessorDoc&) override { return answer; }
    bool canPaste(AccessorDoc&) override { return answer; }
    bool canDelete(AccessorDoc&) override { return answer; }
    bool canDuplicate(AccessorDoc&) override { return answer; }
    void cutSelection(AccessorDoc& a) override { done.push_back("cut" + fvAccessorTag(a)); }
    void copySelection(AccessorDoc& a) override { done.push_back("copy" + fvAccessorTag(a)); }
    void pasteSelection(AccessorDoc& a) override { done.push_back("paste" + fvAccessorTag(a)); }
    void deleteSelection(AccessorDoc& a) override { done.push_back("delete" + fvAccessorTag(a)); }
    void duplicateSelection(AccessorDoc& a) override { done.push_back("duplicate" + fvAccessorTag(a)); }
};

// The document state with a clipboard, walking keys and a double-click behaviour that write what they get.
class ClipboardDocument : public FloorViewDocument {
public:
    // The clipboard is a member of the document, so the pointer is valid for as long as the
    // document lives.
    IFVCopyPaste* copyPasteManager() override { return &clipboard; }
    bool navigationKeyDown(fw::Event* e, AccessorDoc& a) override
    {
        walked.push_back(std::to_string(e->keyCode()) + fvAccessorTag(a));
        // Notes each key it is offered and claims it. A key that is missing from the trace was
        // therefore not offered by the view.
        return true;
    }
    void reactToDoubleClick(AccessorDoc& a) override { walked.push_back("doubleClick" + fvAccessorTag(a)); }
    TestClipboard clipboard;
    std::vector<std::string> walked;
};

// Shows one floor with a single room in a view whose document state records the commands it
// receives.
struct FloorViewCommands : FloorViewFixture {
    void SetUp() override
    {
        FloorViewFixture::SetUp();
        clipboardDocument = fw::make<ClipboardDocument>();
        clipboardDocument->initWithModelDocument(&document);
        // The recording document has to be in place before makeView(), so that the view is made
        // with it.
        fvDocument = clipboardDocument;
        ground = addFloor(true);
        addRoom(ground, fw::Rect(0, 0, 400, 300));
        makeView();
    }
    bool validates(const char* action)
    {
        // The item's title and action are the same string; the tests vary the action and read the
        // view's answer for it.
        auto item = fw::MenuItem::itemWithTitle(action, fw::Selector(action), "");
        return view->validateUserInterfaceItem(item.get());
    }
    fw::Ref<ClipboardDocument> clipboardDocument;
    Floor* ground = nullptr;
};
}  // namespace

TEST_F(FloorViewCommands, MenuValidationAnswersTheActionTable)
{
    // The rows hold for a single floor at the default zoom with a clipboard that allows
    // everything. The false rows count as well: the view must not enable actions such as print: or
    // undo: that it doesn't answer for.
    const struct {
        const char* action;
        bool atDefaultZoom;
    } table[] = {
        {"selectAll:", true},     {"deselectAll:", true},      {"cut:", true},
        {"copy:", true},          {"paste:", true},            {"delete:", true},
        {"duplicate:", true},     {"moveToHigherFloor:", false}, {"moveToLowerFloor:", false},
        {"cancelCurrentTool", true}, {"zoomIn:", true},         {"zoomOut:", true},
        {"zoomDefault:", true},   {"doShowOptions:", true},    {"doShowBlueprints:", true},
        {"requestSeparateWindow:", false}, {"requestUnSeparateWindow:", false}, {"print:", false},
        {"undo:", false},
    };
    for (const auto& row : table)
        EXPECT_EQ(validates(row.action), row.atDefaultZoom) << row.action;

    // The clipboard's answers, the zoom limits and a tool that blocks selection changes.
    clipboardDocument->clipboard.answer = false;
    for (const char* a : {"cut:", "copy:", "paste:", "delete:", "duplicate:"})
        EXPECT_FALSE(validates(a)) << a;
    // Index 6 is the upper end of the zoom and 0 the lower. At each end just the step that would
    // lead beyond it is disabled.
    setZoomIndex(6);
    EXPECT_FALSE(validates("zoomIn:"));
    EXPECT_TRUE(validates("zoomOut:"));
    setZoomIndex(0);
    EXPECT_TRUE(validates("zoomIn:"));
    EXPECT_FALSE(validates("zoomOut:"));
    // The block comes from the tool, not from the selection, so both selection commands are
    // refused together.
    recordingTool<RecTool<DragTool>>(0).blocksSelection = true;
    EXPECT_FALSE(validates("selectAll:"));
    EXPECT_FALSE(validates("deselectAll:"));
    // Validation reads under an accessor without updates, and leaves none behind.
    EXPECT_EQ(LiveAccessorCount(AccessorDoc::KindDoc), 0);
}

TEST_F(FloorViewCommands, ClipboardCommandsRunUnderAFloorAccessorOrTheLiveOne)
{
    // Sent by selector through the base class, as a menu item would send them, and with no
    // accessor open. The view then has to open its own, which gives all five the same tag.
    fw::Object* view_ = view.get();
    for (const char* action : {"cut:", "copy:", "paste:", "delete:", "duplicate:"})
        view_->performSelector(fw::Selector(action), fw::Value());
    EXPECT_EQ(clipboardDocument->clipboard.done,
              (Trace{"cut@22F", "copy@22F", "paste@22F", "delete@22F", "duplicate@22F"}));
    clipboardDocument->clipboard.done.clear();
    {
        // An accessor is already open here. The copy must run under it, as its different tag
        // shows, instead of opening a second one.
        AccessorFloor live(ground, AccessorReason::KeyDown, true);
        view->copy();
    }
    EXPECT_EQ(clipboardDocument->clipboard.done, (Trace{"copy@7F"}));
}

TEST_F(FloorViewCommands, SelectAllTakesTheFloorsItems)
{
    // The reading accessor ends with each call, so selectAll and deselectAll run with none open.
    auto selected = [this] {
        AccessorDoc a(&document, AccessorReason::AdHocRead, false);
        return a.newSelection->count();
    };
    view->selectAll();
    EXPECT_EQ(selected(), 8);  // four nodes and four walls
    view->deselectAll();
    EXPECT_EQ(selected(), 0);
}

TEST_F(FloorViewCommands, ZoomCommandsStepTheDocumentsZoom)
{
    fw::Object* target = view.get();
    target->performSelector(fw::Selector("zoomIn:"), fw::Value());
    // The default index is 3: one step in gives 4, two steps out give 2, and zoomDefault: returns
    // to 3.
    EXPECT_EQ(zoomIndex(), 4);
    target->performSelector(fw::Selector("zoomOut:"), fw::Value());
    target->performSelector(fw::Selector("zoomOut:"), fw::Value());
    EXPECT_EQ(zoomIndex(), 2);
    target->performSelector(fw::Selector("zoomDefault:"), fw::Value());
    EXPECT_EQ(zoomIndex(), 3);
}

namespace {
// The layers of the selected floor in the order they are drawn, without the surrounding push and
// pop. It is the common part of all the cases below.
const Trace kTopFloorLayers = {
    "bgBeneath", "ceilings", "ceilingGroups", "mdragCeilings", "gapFlaps", "furnitureFlaps", "wncMetrics", "wnc",
    "unselectedGaps", "unselectedFurniture", "selectedGaps", "selectedFurniture", "cameraShadow", "roomLabels", "multiMetrics",
    "furnitureMetrics", "wncMetricsUnderCursor", "bgOver", "selection", "camera", "highlight"};
}  // namespace

TEST_F(FloorViewCommands, TheFloorBelowIsDrawnFaintlyAndWithoutFeedback)
{
    // The rows are ordered: the one with a single floor must come first, because the second floor,
    // once added, stays for the rest. Each expected trace is put together by a lambda called on
    // the spot.
    const struct {
        bool twoFloors;
        int footprint, interior;
        Trace expected;
    } cases[] = {
        // A single floor draws itself at full opacity.
        {false, 1, 0, [] { Trace t{"push 1.0"}; t.insert(t.end(), kTopFloorLayers.begin(), kTopFloorLayers.end()); t.push_back("pop"); return t; }()},
        // The floor below: its footprint by default, not its furniture; never the selected floor's extras.
        {true, 1, 0, [] {
             // The lower floor is drawn first, at 0.2, so the selected one comes to lie over it.
             // Furniture, selection, camera and highlight layers are missing from this pass.
             Trace t{"push 0.2", "ceilings", "ceilingGroups", "gapFlaps", "wncMetrics", "wnc", "unselectedGaps",
                     "selectedGaps", "roomLabels", "wncMetricsUnderCursor", "pop", "push 1.0"};
             t.insert(t.end(), kTopFloorLayers.begin(), kTopFloorLayers.end());
             t.push_back("pop");
             return t;
         }()},
        {true, 0, 0, [] {
             // With both settings off the faint pass is still opened and closed, but nothing is
             // drawn inside it.
             Trace t{"push 0.2", "pop", "push 1.0"};
             t.insert(t.end(), kTopFloorLayers.begin(), kTopFloorLayers.end());
             t.push_back("pop");
             return t;
         }()},
    };
    auto style = std::make_unique<RecPerspective>();
    // Keeps a plain pointer before ownership goes to the document. It is good for the whole test
    // because the style isn't replaced.
    RecPerspective* rec = style.get();
    clipboardDocument->setPerspective(std::move(style));
    for (const auto& c : cases) {
        // Adds the second floor once: the last case finds two floors already and goes on with
        // them.
        if (c.twoFloors && building->floors()->count() == 1)
            addFloor(false);
        // The lowest floor has none below it.
        fw::Array* floors = building->floors();
        // The last floor in the list is selected when there are two, so that the other one becomes
        // the floor below.
        building->selectFloor(floors->objectAtIndex(c.twoFloors ? floors->count() - 1 : 0).as<Floor>());
        ASSERT_EQ(building->selectedUnderlyingFloor() != nullptr, c.twoFloors);
        fw::UserDefaults::standardUserDefaults().setInteger(c.footprint, "showUnderlayingFootprint");
        fw::UserDefaults::standardUserDefaults().setInteger(c.interior, "showUnderlayingInterior");
        // Both traces are cleared after the setup, so what is compared stems from the one drawing
        // call below.
        rec->calls.clear();
        fvTrace().clear();
        auto image = fw::Image::imageWithSize(fw::Size(200, 200));
        // Gives the drawing an image to go to, so _drawRect can be called directly, without
        // waiting for the window to draw.
        image->lockFocus();
        {
            AccessorDoc a(&document, AccessorReason::AdHocRead, false);
            view->_drawRect(fw::Rect(0, 0, 200, 200), a);
        }
        image->unlockFocus();
        EXPECT_EQ(rec->calls, c.expected) << c.twoFloors << c.footprint << c.interior;
        // Manager feedback, once, for the selected floor, in its two groups.
        EXPECT_EQ(fvTraceOf("WallDragSnapManager.draw").size(), 1u);
        // Keeps the entries that end in ".draw" and cuts off those five characters, so
        // "NodeSnapManager.draw" becomes "NodeSnapManager". The length test keeps the subtraction
        // from running below zero.
        const Trace drawn = [] {
            Trace t;
            for (const auto& s : fvTrace())
                if (s.size() > 5 && s.compare(s.size() - 5, 5, ".draw") == 0)
                    t.push_back(s.substr(0, s.size() - 5));
            return t;
        }();
        // Compared as a list, so the order counts too. It is the same with one floor and with two:
        // the floor below adds no feedback.
        EXPECT_EQ(drawn, (Trace{"WallDragSnapManager", "NodeSnapManager", "WallSnapManager", "FurnitureSnapManager",
                                "GapSnapManager", "CameraSnapManager", "MultiSelectionSnapManager",
                                "MultiSelectionRotateManager", "LibDragAndDropManager", "MatDragAndDropManager",
                                "BgDragAndDropManager", "NodeDragHighlightManager", "FurnitureRotateManager"}));
    }
}

TEST_F(FloorViewCommands, ShadowsWrapTheItemLayersAndBalance)
{
    auto style = std::make_unique<RecPerspective>();
    style->shadows = true;
    clipboardDocument->setPerspective(std::move(style));
    auto image = fw::Image::imageWithSize(fw::Size(100, 100));
    image->lockFocus();
    fw::LogCapture log;
    view->display();
    image->unlockFocus();
    // The counter has to be back at 0 after a complete display. A shadow layer opened and not
    // closed would leave it above.
    EXPECT_EQ(view->inShadowLayers(), 0);
    EXPECT_FALSE(log.contains("_inShadowLayers"));
}

TEST_F(FloorViewCommands, WithoutARenderStyleNothingIsDrawn)
{
    // A document may have no render style. Drawing then has to stop before the managers are asked,
    // so their trace stays empty as well.
    clipboardDocument->setPerspective(nullptr);
    fvTrace().clear();
    auto image = fw::Image::imageWithSize(fw::Size(100, 100));
    image->lockFocus();
    {
        AccessorDoc a(&document, AccessorReason::AdHocRead, false);
        view->_drawRect(fw::Rect(0, 0, 100, 100), a);
    }
    image->unlockFocus();
    EXPECT_TRUE(fvTraceOf("WallSnapManager.draw").empty());
}

TEST_F(FloorViewCommands, LetterKeysWalkDeleteKeysDeleteThroughTheClipboard)
{
    // Each key carries the same character "x", so the view can tell them apart by key code alone.
    // The events go through the application and take the normal way to the view.
    auto key = [this](unsigned short code) {
        auto e = fw::Event::keyEvent(fw::EventType::KeyDown, windowPoint(Point(0, 0)), 0, 0, window.get(), "x", "x",
                                     false, code);
        fw::Application::sharedApplication()->sendEvent(e.get());
    };
    for (unsigned short code : {fw::KeyCode::A, fw::KeyCode::S, fw::KeyCode::D, fw::KeyCode::W, fw::KeyCode::K})
        key(code);
    // Five keys were sent and four arrived. K doesn't walk and isn't passed to the document.
    EXPECT_EQ(clipboardDocument->walked, (Trace{"0@7F", "1@7F", "2@7F", "13@7F"}));
    key(fw::KeyCode::Delete);
    key(fw::KeyCode::ForwardDelete);
    EXPECT_EQ(clipboardDocument->clipboard.done, (Trace{"delete@7F", "delete@7F"}));
    clipboardDocument->clipboard.answer = false;
    key(fw::KeyCode::Delete);
    // The count stays at two, so the view asks whether deleting is allowed before it deletes.
    EXPECT_EQ(clipboardDocument->clipboard.done.size(), 2u);
    // A double click tells the document's switch behaviour.
    clipboardDocument->walked.clear();
    // The last argument is the click count. With 2 the press is taken as a double click and passed
    // to the document once.
    auto click = fw::Event::mouseEvent(fw::EventType::LeftMouseDown, windowPoint(Point(50, 50)), 0, 0, window.get(), 2);
    fw::Application::sharedApplication()->sendEvent(click.get());
    EXPECT_EQ(clipboardDocument->walked, (Trace{"doubleClick@0F"}));
}

TEST_F(FloorViewCommands, ResigningActiveEndsAPressAndResetsTheTool)
{
    auto down = fw::Event::mouseEvent(fw::EventType::LeftMouseDown, windowPoint(Point(50, 50)), 0, 0, window.get(), 1);
    fw::Application::sharedApplication()->sendEvent(down.get());
    ASSERT_TRUE(view->inMouseDown_());
    // The press has already left entries from the tool, so they are cleared and the trace begins
    // with the loss of focus.
    fvTrace().clear();
    {
        AccessorDoc a(&document, AccessorReason::ResignActive, true);
        view->appWillResignActive(a);
    }
    EXPECT_FALSE(view->inMouseDown_());
    EXPECT_EQ(view->localCorAtMouseDown(), Point(0, 0));
    // The tool is reset by being deselected and selected again, in this order and under the
    // accessor passed in.
    EXPECT_EQ(fvTraceOf("DragTool"), (Trace{"DragTool.deselect@37F", "DragTool.select@37F"}));
    // The button comes up after the press was already ended. This late release must pass without a
    // press to belong to.
    auto up = fw::Event::mouseEvent(fw::EventType::LeftMouseUp, windowPoint(Point(50, 50)), 0, 0, window.get(), 1);
    fw::Application::sharedApplication()->sendEvent(up.get());
}
