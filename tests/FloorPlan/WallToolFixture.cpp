/*
 * Builds a document with one floor, shows it in a floor view inside a window, and drives that view
 * with made-up events. SetUp connects undo, building, cache, floor and view in order of
 * dependency, and TearDown takes them apart while the view is still alive. Points are given in
 * plan coordinates and converted to window coordinates for the events. Moves are handed straight
 * to the view, while buttons and keys pass through the application. Results are read back from the
 * floor's own lists, either as pointers or as sorted text that can be compared before and after an
 * undo.
 */
#include "WallToolFixture.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/FloorInternals.h"

#include "Classes/FloorPlan/SplitManager.h"

#include "Classes/Base/LineGeometry.h"
#include "Classes/Transactions/CPDesc.h"
#include "Classes/Transactions/CopyPasteManager.h"

#include <algorithm>
#include <cmath>

// Counts the splits and makes them with the split manager, as the running program does.
Node* WTTestSplitting::performSplitWall(Wall* wall, fw::Point point, AccessorFloor& accessor)
{
    // Counted before the split is made, so a split that yields no node counts too.
    ++calls;
    // Asks the split manager directly instead of going through the seam, which SetUp has pointed
    // at this object.
    return SplitManager::wallToolSplitting().performSplitWall(wall, point, accessor);
}

void WallToolFixture::SetUp()
{
    fw::UserDefaults::useIsolatedStore();
    fvTrace().clear();
    // Installed before the view and its tools are made, so that a split requested at any later
    // moment is counted.
    splittingScope = std::make_unique<fw::Seam<IWallToolSplitting>::Scope>(&splitting);
    facade->initWithUndoManager(undoManager.get());
    document.facade = facade.get();
    document.undo = undoManager.get();
    {
        // The braces end this accessor before the next one is opened for a different reason; the
        // blocks below do the same.
        AccessorDoc a(&document, AccessorReason::DocumentInit, true);
        building = Building::buildingWithAccessor(a);
    }
    cache = fw::make<CharacteristicCache>();
    cache->setBuilding(building.get());
    document.cache = cache.get();
    {
        AccessorDoc a(&document, AccessorReason::EditCommand, true);
        floor = building->createFloorAndDontSetupUndo(a, nullptr, nullptr, QString(), false, true);
    }
    fvDocument = fw::make<FloorViewDocument>();
    fvDocument->initWithModelDocument(&document);
    window = fw::Window::create(fw::Rect(100, 100, 800, 600), fw::WindowStyleTitled);
    scrollView = fw::View::create<fw::ScrollView>(fw::Rect(0, 0, 800, 600));
    scrollView->setHasVerticalScroller(false);
    scrollView->setHasHorizontalScroller(false);
    window->setContentView(scrollView);
    {
        AccessorDoc a(&document, AccessorReason::DocumentInit, true);
        view = fw::make<FloorView>();
        // The document learns of the view before the view is initialised, so that code running
        // during the initialisation can reach it through the document.
        document.floorView_ = view.get();
        view->initWithAccessor(a, fvDocument.get());
    }
    scrollView->setDocumentView(view);
    window->makeKeyAndOrderFront(nullptr);
    AccessorDoc a(&document, AccessorReason::WindowDidLoad, true);
    view->documentDidLoad(a);
    const fw::Rect visible = view->visiblePartOfModelRect();
    // Rounding gives whole plan coordinates for the tests to compare with, and the 100 keeps at(0,
    // 0) inside the visible part. A visible origin of (-312.4, 87.6) gives the corner (-212, 188).
    corner = fw::Point(std::round(visible.origin.x) + 100, std::round(visible.origin.y) + 100);
}

void WallToolFixture::TearDown()
{
    // Leaves the wall tool while view, document and undo manager are all still working, since
    // changing the tool runs code in them.
    selectTool(ToolManager::DragToolIndex);
    undoManager->removeAllActions();
    {
        AccessorDoc a(&document, AccessorReason::DocumentClose, true);
        view->documentWillClose(a);
    }
    window->close();
    // Ceilings and ceiling groups give up their observations while the building still exists.
    // Entries that are not selectable are skipped.
    for (const fw::Value& f : *building->floors())
        for (fw::Array* list : {f.as<Floor>()->floorRefs().ceilings.get(), f.as<Floor>()->floorRefs().ceilingGroups.get()})
            for (const fw::Value& s : *list)
                if (auto* surface = s.as<CSelectable>())
                    surface->unregisterItemKVO();
    // Members are destroyed in reverse order of declaration, so the document outlives the view and
    // the building and must not keep pointers to them.
    document.floorView_ = nullptr;
    document.building_ = nullptr;
    splittingScope.reset();
    fvTrace().clear();
}

Node* WallToolFixture::addNode(fw::Point p)
{
    AccessorFloor a(floor, AccessorReason::EditCommand, true);
    return static_cast<Node*>(FloorItemFactory::createNode(p, nullptr, 250, false, a));
}

Wall* WallToolFixture::addWall(Node* from, Node* to)
{
    AccessorFloor a(floor, AccessorReason::EditCommand, true);
    return static_cast<Wall*>(FloorItemFactory::createWall(from, to, nullptr, false, a));
}

// Goes from plan to view to window; the null target view stands for the window itself. The result
// depends on the current zoom and scroll position, so it has to be worked out anew for each event.
fw::Point WallToolFixture::windowPoint(fw::Point model) const
{
    return view->convertPointToView(view->modelPointToViewPoint(model), nullptr);
}

// Skips the application and the window and calls the view's handler under an accessor opened here,
// unlike the button events below.
void WallToolFixture::move(fw::Point p)
{
    auto e = fw::Event::mouseEvent(fw::EventType::MouseMoved, windowPoint(p), 0, 0, window.get(), 0);
    AccessorDoc a(&document, AccessorReason::MouseMoved, true);
    view->forwardMouseMovedInWindow(e.get(), a);
}

namespace {
// Sends the event the way real input arrives, through the application to the window. No accessor
// is opened here, so the handlers have to open their own.
void wtSend(WallToolFixture& f, fw::EventType type, fw::Point p, int clicks = 1)
{
    auto e = fw::Event::mouseEvent(type, f.windowPoint(p), 0, 0, f.window.get(), clicks);
    fw::Application::sharedApplication()->sendEvent(e.get());
}
}  // namespace

void WallToolFixture::press(fw::Point p) { wtSend(*this, fw::EventType::LeftMouseDown, p); }
void WallToolFixture::release(fw::Point p) { wtSend(*this, fw::EventType::LeftMouseUp, p); }
void WallToolFixture::drag(fw::Point p) { wtSend(*this, fw::EventType::LeftMouseDragged, p); }

void WallToolFixture::click(fw::Point p)
{
    move(p);
    press(p);
    release(p);
}

void WallToolFixture::key(unsigned short keyCode)
{
    auto e = fw::Event::keyEvent(fw::EventType::KeyDown, windowPoint(fw::Point(0, 0)), 0, 0, window.get(), "", "",
                                 false, keyCode);
    fw::Application::sharedApplication()->sendEvent(e.get());
}

// Sets the document's property instead of calling the tool manager. toolIndex() reads from the
// manager, so it shows whether the change got through.
void WallToolFixture::selectTool(int index)
{
    fvDocument->setValueForKeyPath(fw::Value(index), "properties.toolIndex");
}

int WallToolFixture::toolIndex() const
{
    return view->toolManager()->toolIndex();
}

WallTool& WallToolFixture::wallTool()
{
    // The cast is unchecked: it relies on the list of tools being ordered by tool index, with a
    // WallTool at this position.
    return *static_cast<WallTool*>(view->toolManager()->tools().at(ToolManager::WallToolIndex).get());
}

namespace {
// Leaves out entries of another type. The pointers do not keep the items alive, so fetch the list
// again after anything that may delete some.
template <class T>
std::vector<T*> wtItemsOf(fw::Array* list)
{
    std::vector<T*> out;
    for (const fw::Value& v : *list)
        if (T* t = v.as<T>())
            out.push_back(t);
    return out;
}

std::string wtNum(double v)
{
    // Values that round to zero are made exactly zero, or -0.03 would print as "-0.0" and differ
    // from "0.0" in a comparison.
    return fw::format("%.1f", std::fabs(v) < 0.05 ? 0.0 : v).toStdString();
}
}  // namespace

std::vector<Wall*> WallToolFixture::walls() const { return wtItemsOf<Wall>(floor->floorInternals().walls.get()); }
std::vector<Node*> WallToolFixture::nodes() const { return wtItemsOf<Node>(floor->floorInternals().nodes.get()); }
std::vector<Ceiling*> WallToolFixture::rooms() const { return wtItemsOf<Ceiling>(floor->floorRefs().ceilings.get()); }

// Cursor nodes and walls are left out, also from the wall counts, because they come and go with
// the mouse. Unique names are included, so an undo has to bring back the same items and not just
// the same shapes; rooms are told apart by area alone.
std::string WallToolFixture::snapshot() const
{
    std::vector<std::string> lines;
    for (Node* n : nodes())
        if (!n->isCursorNode())
            lines.push_back("node " + n->unique().toStdString() + " (" + wtNum(n->origin().x) + "," + wtNum(n->origin().y) +
                        ") walls " +
                          std::to_string(std::count_if(n->walls().begin(), n->walls().end(),
                                                       [](const fw::Ref<Wall>& w) { return !w->isCursorWall(); })));
    for (Wall* w : walls())
        if (!w->isCursorWall())
            lines.push_back("wall " + w->unique().toStdString() + " " + w->originNode()->unique().toStdString() + "->" +
                        w->destinationNode()->unique().toStdString() + (w->isVirtualWall() ? " virtual" : ""));
    for (Ceiling* c : rooms())
        lines.push_back("room area " + wtNum(c->area()));
    // Undo may put an item back at another place in its list; sorting keeps that from showing up
    // as a difference.
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}
