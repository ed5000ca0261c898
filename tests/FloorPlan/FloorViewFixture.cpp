/*
 * Keeps the shared trace, makes the recording managers and tools for the view, and drives that
 * view with events. An event built from plan coordinates goes through the application to the view,
 * and what the recorders hear ends up in the trace that the tests read. SetUp makes the building
 * and the view document, floors and rooms can then be added, and makeView comes after them, since
 * the sending helpers need its window and view. TearDown closes the view before the window and
 * then clears the test document's raw pointers.
 */
#include "FloorViewFixture.h"

std::vector<std::string>& fvTrace()
{
    // One list for the whole process, made on first use. It outlives the single test, which is why
    // both SetUp and TearDown empty it.
    static std::vector<std::string> trace;
    return trace;
}

std::string fvAccessorTag(AccessorDoc& a)
{
    // A floor accessor with reason 0 gives "@0F", a document accessor with reason 18 gives "@18D".
    return "@" + std::to_string(a.reason) + (IsAccessorFloor(&a) ? "F" : "D");
}

void fvNote(const fw::Object* who, const char* operation)
{
    // A drag tool noting "scroll" gives "DragTool.scroll", with no tag because no accessor came
    // with the call.
    fvTrace().push_back(who->className().toStdString() + "." + operation);
}

void fvNote(const fw::Object* who, const char* operation, AccessorDoc& a)
{
    // The same entry with the tag at the end, as in "DragTool.down@0F".
    fvTrace().push_back(who->className().toStdString() + "." + operation + fvAccessorTag(a));
}

std::vector<std::string> fvTraceOf(const std::string& prefix)
{
    // Returns copies, so the result stays valid when the trace is cleared. Only the start of an
    // entry is compared: "HintManager" does not find "GapHintManager.moved@6D", and
    // "DragTool.select" does not find "DragTool.deselect@37F".
    std::vector<std::string> out;
    for (const auto& s : fvTrace())
        if (s.rfind(prefix, 0) == 0)
            out.push_back(s);
    return out;
}

fw::Ref<ToolBase> RecToolManager::_makeTool(int index)
{
    // An index without a case of its own gets the stair tool, so a newly added tool needs its own
    // case here.
    switch (index) {
    case DragToolIndex: return fw::make<RecTool<DragTool>>();
    case WallToolIndex: return fw::make<RecTool<WallTool>>();
    case VirtualWallToolIndex: return fw::make<RecTool<VirtualWallTool>>();
    case DoorToolIndex: return fw::make<RecTool<DoorTool>>();
    case WindowToolIndex: return fw::make<RecTool<WindowTool>>();
    default: return fw::make<RecTool<StairTool>>();
    }
}

namespace {
// Gives the makers one common signature whatever class they make, which lets them stand together
// in a table of plain function pointers.
template <class T>
fw::Ref<Manager> rec()
{
    return fw::make<T>();
}
}  // namespace

fw::Ref<Manager> makeRecordingManager(int slot)
{
    using Maker = fw::Ref<Manager> (*)();
    // The position in the table is the slot, so a swapped pair would put managers where the view
    // and the casts in the tests expect others. With too few entries the last pointers would be
    // null. Each wrapper is chosen by the calls that are to be recorded for that manager.
    static const Maker makers[FloorView::ManagerCount] = {
        rec<Rec<ModifierManager>>,           rec<Rec<SyncManager>>,
        rec<Rec<SettingsManager>>,           rec<RecAlign>,
        rec<Rec<AutoscrollManager>>,         rec<RecDrop<BgDragAndDropManager>>,
        rec<RecDrop<LibDragAndDropManager>>, rec<RecDrop<MatDragAndDropManager>>,
        rec<RecSnap<CameraSnapManager>>,     rec<Rec<CursorManager>>,
        rec<RecKeyMove<KeyMoveCamManager>>,  rec<RecKeyMove<KeyMoveItemsManager>>,
        rec<RecMessage>,                     rec<Rec<MergeManager>>,
        rec<RecSnap<MultiSelectionSnapManager>>, rec<RecDraw<MultiSelectionRotateManager>>,
        rec<RecDraw<NodeDragHighlightManager>>, rec<RecContextMenu>,
        rec<Rec<DependencyManager>>,         rec<Rec<FlipManager>>,
        rec<RecSnap<FurnitureSnapManager>>,  rec<RecSnap<FurnitureRotateManager>>,
        rec<RecMouse<GapHintManager>>,       rec<RecSnap<GapSnapManager>>,
        rec<Rec<GLViewSelectionManager>>,    rec<RecMouse<HighlightManager>>,
        rec<RecMouse<HintManager>>,          rec<RecToolManager>,
        rec<RecWallSnap>,                    rec<RecSnap<WallDragSnapManager>>,
        rec<RecMouse<NodeMergeDragManager>>, rec<RecDraw<NodeSnapManager>>,
        rec<Rec<ZoomManager>>,               rec<Rec<ShiftManager>>,
        rec<Rec<SplitManager>>,              rec<RecMouse<StairHintManager>>,
    };
    // The slot is not checked; it has to lie between 0 and ManagerCount - 1.
    return makers[slot]();
}

void FloorViewFixture::SetUp()
{
    // Comes before anything is built, so that settings saved elsewhere cannot influence the test.
    fw::UserDefaults::useIsolatedStore();
    fvTrace().clear();
    AccessorDoc accessor(&document, AccessorReason::DocumentInit, true);
    building = Building::buildingWithAccessor(accessor);
    fvDocument = fw::make<FloorViewDocument>();
    fvDocument->initWithModelDocument(&document);
}

void FloorViewFixture::TearDown()
{
    // A test may never have called makeView, so both the view and the window can be null here.
    if (view) {
        AccessorDoc a(&document, AccessorReason::DocumentClose, true);
        view->documentWillClose(a);
    }
    if (window)
        window->close();
    // The document holds plain pointers to objects that the fixture owns. They are cleared before
    // the members go, since the document is the last of these to be destroyed.
    document.floorView_ = nullptr;
    document.building_ = nullptr;
    fvTrace().clear();
}

Floor* FloorViewFixture::addFloor(bool select)
{
    // The accessor lasts until the new floor has been returned, so the floor is made and, if asked
    // for, selected within one edit.
    AccessorDoc accessor(&document, AccessorReason::EditCommand, true);
    return building->createFloorAndDontSetupUndo(accessor, nullptr, nullptr, QString(), false, select);
}

void FloorViewFixture::addRoom(Floor* floor, fw::Rect r)
{
    AccessorFloor a(floor, AccessorReason::EditCommand, true);
    // The corners go round the rectangle: for (0, 0, 400, 300) they are (0, 0), (400, 0), (400,
    // 300) and (0, 300).
    const fw::Point corners[4] = {r.origin, fw::Point(r.origin.x + r.size.width, r.origin.y),
                                  fw::Point(r.origin.x + r.size.width, r.origin.y + r.size.height),
                                  fw::Point(r.origin.x, r.origin.y + r.size.height)};
    fw::Object* nodes[4];
    for (int i = 0; i < 4; ++i)
        nodes[i] = FloorItemFactory::createNode(corners[i], nullptr, 250, false, a);
    // A wall needs both of its nodes, so this loop runs after all four exist. The remainder closes
    // the ring: for i = 3 the wall runs from corner 3 back to corner 0.
    for (int i = 0; i < 4; ++i)
        FloorItemFactory::createWall(nodes[i], nodes[(i + 1) % 4], nullptr, false, a);
}

void FloorViewFixture::makeView(const FloorView::ManagerMaker& maker)
{
    window = fw::Window::create(fw::Rect(100, 100, 800, 600), fw::WindowStyleTitled);
    scrollView = fw::View::create<fw::ScrollView>(fw::Rect(0, 0, 800, 600));
    // Without scrollers the full 800 by 600 area is left for the plan.
    scrollView->setHasVerticalScroller(false);
    scrollView->setHasHorizontalScroller(false);
    window->setContentView(scrollView);
    {
        AccessorDoc a(&document, AccessorReason::DocumentInit, true);
        view = fw::make<FloorView>();
        // The document gets the view before it is initialized, so a manager that asks the document
        // for its view while being made finds this one instead of null.
        document.floorView_ = view.get();
        view->initWithAccessor(a, fvDocument.get(), maker);
    }
    scrollView->setDocumentView(view);
    window->makeKeyAndOrderFront(nullptr);
    // A second accessor with its own reason; the one for the initialization ended with the block
    // above, before the view went into the scroll view.
    AccessorDoc a(&document, AccessorReason::WindowDidLoad, true);
    view->documentDidLoad(a);
}

fw::Point FloorViewFixture::windowPoint(fw::Point model) const
{
    // Goes from plan to view coordinates first and from there to those of the window, which mouse
    // events carry.
    return view->convertPointToView(view->modelPointToViewPoint(model), nullptr);
}

void FloorViewFixture::send(fw::EventType type, fw::Point model, unsigned flags, int clicks)
{
    auto e = fw::Event::mouseEvent(type, windowPoint(model), flags, 0, window.get(), clicks);
    // Going through the application lets the event find its way to the view as a real one would,
    // instead of calling a handler directly.
    fw::Application::sharedApplication()->sendEvent(e.get());
}

void FloorViewFixture::sendKey(fw::EventType type, unsigned short keyCode, unsigned flags)
{
    // The characters are "x" for any key, so the key code alone tells Escape from an arrow.
    auto e = fw::Event::keyEvent(type, windowPoint(fw::Point(0, 0)), flags, 0, window.get(), "x", "x", false, keyCode);
    fw::Application::sharedApplication()->sendEvent(e.get());
}

void FloorViewFixture::sendFlags(unsigned flags)
{
    // The key code is Shift whichever modifier changes; the difference lies in the flags, which
    // must hold everything still pressed.
    auto e = fw::Event::keyEvent(fw::EventType::FlagsChanged, windowPoint(fw::Point(0, 0)), flags, 0, window.get(), "",
                                 "", false, fw::KeyCode::Shift);
    fw::Application::sharedApplication()->sendEvent(e.get());
}

int FloorViewFixture::zoomIndex() const
{
    return int(fvDocument->properties()->objectForKey("zoomIndex").toInt());
}

void FloorViewFixture::setZoomIndex(int index)
{
    // Writes the property through its key path on the view document and does not call the zoom
    // manager.
    fvDocument->setValueForKeyPath(fw::Value(index), "properties.zoomIndex");
}

void FloorViewFixture::setToolIndex(int index)
{
    // The tool is changed the same way, so the view has to notice the new value by itself and
    // deselect and select its tools.
    fvDocument->setValueForKeyPath(fw::Value(index), "properties.toolIndex");
}
