/*
 * Lets tests watch a real view pass its events on, by replacing its managers and tools with
 * subclasses that note each recorded call in one shared trace. The wrapper templates build on each
 * other: Rec notes broadcasts and still runs the real code, while the ones derived from it mostly
 * replace the handlers, so that the view's routing is tested and not what a manager does with the
 * event. Public flags in the wrappers set what they answer to the view. The test document supplies
 * counters and plain pointers, and the fixture ties all this to a window and sends the events.
 */
#pragma once
// A real floor view over a building of real floors, nodes and walls, in a window, with managers
// and tools that write what they are told (and under which accessor) into one trace.

#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/FloorViewDocument.h"
#include "Classes/FloorPlan/FurnitureRotateManager.h"
#include "Classes/FloorPlan/FurnitureSnapManager.h"
#include "Classes/FloorPlan/GapSnapManager.h"
#include "Classes/FloorPlan/IPerspective.h"
#include "Classes/FloorPlan/ModifierManager.h"
#include "Classes/FloorPlan/MultiSelectionRep.h"
#include "Classes/FloorPlan/MultiSelectionSnapManager.h"
#include "Classes/FloorPlan/NodeSnapManager.h"
#include "Classes/FloorPlan/HighlightManagers.h"
#include "Classes/FloorPlan/KeyMoveManagers.h"
#include "Classes/FloorPlan/BgDragAndDropManager.h"
#include "Classes/FloorPlan/LibDragAndDropManager.h"
#include "Classes/FloorPlan/MatDragAndDropManager.h"
#include "Classes/FloorPlan/MessageManager.h"
#include "Classes/FloorPlan/MergeManager.h"
#include "Classes/FloorPlan/NodeConnectors.h"
#include "Classes/FloorPlan/SplitManager.h"
#include "Classes/FloorPlan/PendingManagers.h"
#include "Classes/FloorPlan/PlacementHints.h"
#include "Classes/FloorPlan/ShiftManager.h"
#include "Classes/FloorPlan/ContextMenuManager.h"
#include "Classes/FloorPlan/StairHintManager.h"
#include "Classes/FloorPlan/PlanHintManagers.h"
#include "Classes/FloorPlan/WallDragSnapManager.h"
#include "Classes/FloorPlan/WallSnapManager.h"
#include "Classes/FloorPlan/SelectionManagers.h"
#include "Classes/FloorPlan/SnapSettings.h"
#include "Classes/FloorPlan/AutoscrollManager.h"
#include "Classes/FloorPlan/ToolManager.h"
#include "Classes/FloorPlan/ZoomManager.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Model/IModelDocument.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ClipView.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// What the managers and tools were told, in order: "<class>.<operation>" and, where an accessor
// came with it, "@<reason><D|F>" (document or floor accessor).
std::vector<std::string>& fvTrace();
// Takes floor accessors too, and tells by the object itself which kind it was given.
std::string fvAccessorTag(AccessorDoc& a);
// The version for calls that bring no accessor; its entries have no '@' part, and tests that check
// reasons skip them.
void fvNote(const fw::Object* who, const char* operation);
void fvNote(const fw::Object* who, const char* operation, AccessorDoc& a);
// The entries of the trace that begin with a prefix.
std::vector<std::string> fvTraceOf(const std::string& prefix);

// A minimal document that answers what the building and the view ask for. Its pointers are not
// owned: the fixture or the test keeps the objects alive and the fixture's TearDown clears the
// building and the view.
class FVTestDocument : public IModelDocument {
public:
    DocumentHandle* myDocument() override { return nullptr; }
    Building* building() override { return building_; }
    void setBuilding(Building* b) override { building_ = b; }
    GraphicsView* floorView() override { return floorView_; }
    // At one half the conversion from plan to view stays exact in binary floating point: 50.5
    // becomes 25.25. Tests that measure small distances depend on this.
    float zoomFactor() override { return 0.5f; }
    // Counts up before formatting, so the first floor is "1"; each further call gives a new
    // number.
    QString nextFloorUnique() override { return fw::format("%i", ++floorCounter); }
    // The counter starts at 100, so the first node is "101" and the names of the first floors and
    // nodes do not collide.
    QString nextNodeUnique() override { return fw::format("%i", ++nodeCounter); }
    void updateChangeCount(int) override {}
    ICharacteristicCache* characteristicCache() override { return nullptr; }
    IBgContainer* bgContainer() override { return nullptr; }
    // Null unless a test sets the facade, and the same holds for the undo manager and the library
    // factory below.
    UndoFacade* undoFacade() override { return facade; }
    fw::Object* materialConfig() override { return nullptr; }
    int extWallForcedOpacity() override { return 1; }
    // Undo and the library, for the tests that place items (null by default).
    QString nextGapUnique() override { return fw::format("g%i", ++gapCounter); }
    // The letter in front keeps these apart from the gaps: the first furniture item is "f1", the
    // first gap "g1".
    QString nextFurnitureUnique() override { return fw::format("f%i", ++furnitureCounter); }
    fw::UndoManager* undoManager() override { return documentUndo; }
    ILibDataFactory* libDataFactory() override { return libFactory; }
    // These three belong to the test that sets them and must live as long as the document uses
    // them.
    UndoFacade* facade = nullptr;
    fw::UndoManager* documentUndo = nullptr;
    ILibDataFactory* libFactory = nullptr;
    int gapCounter = 0;
    int furnitureCounter = 0;

    Building* building_ = nullptr;
    GraphicsView* floorView_ = nullptr;
    int floorCounter = 0;
    int nodeCounter = 100;
};

// Every manager of the view writes the broadcasts it hears.
template <class T>
struct Rec : T {
    // Written before the real method runs, so whatever that method causes in turn comes later in
    // the trace.
    void documentDidLoad(AccessorDoc& a) override { fvNote(this, "didLoad", a); T::documentDidLoad(a); }
    void escWasPressed() override { fvNote(this, "esc"); T::escWasPressed(); }
    void itemWillBeDeleted(fw::Object* item, AccessorDoc& a) override
    {
        // For the tool manager this order puts its own entry ahead of those of the tools it passes
        // the deletion to.
        fvNote(this, "deleted", a);
        T::itemWillBeDeleted(item, a);
    }
};

// Notes the mouse calls and does not hand them on to the real manager, so no highlight, hint or
// message of its own follows. The broadcasts of Rec still reach the real code.
template <class T>
struct RecMouse : Rec<T> {
    void mouseDownWithLocalCor(fw::Point, AccessorFloor& a) override { fvNote(this, "down", a); }
    void mouseDraggedWithLocalCor(fw::Point, AccessorFloor& a) override { fvNote(this, "dragged", a); }
    void mouseUpWithLocalCor(fw::Point, AccessorFloor& a) override { fvNote(this, "up", a); }
    void mouseMovedWithLocalCor(fw::Point, AccessorDoc& a) override { fvNote(this, "moved", a); }
    void itemMustStopBeingHighlighted() override { fvNote(this, "stopHighlight"); }
};

// With block set, the manager claims whatever point it is asked about, which keeps a press from
// the tool.
struct RecAlign : RecMouse<AlignManager> {
    bool block = false;
    bool blockMouseAt(fw::Point) override { return block; }
    // Has no accessor to show, so the entry is plain "AlignManager.hide".
    void hideAlignHandle() override { fvNote(this, "hide"); }
};

// Claims points in the same way as RecAlign, so a test can let either of the two be the one that
// blocks.
struct RecMessage : RecMouse<MessageManager> {
    bool block = false;
    bool blockMouseAt(fw::Point) override { return block; }
};

// Replaces the reaction to modifiers, the hints and the drawing, so the entries tell who was asked
// and in what order without any snapping taking place.
template <class T>
struct RecSnap : Rec<T> {
    void flagsChanged(AccessorDoc& a) override { fvNote(this, "flags", a); }
    void stopShowingHints() override { fvNote(this, "stopHints"); }
    void drawRect(fw::Rect, AccessorDoc&) override { fvNote(this, "draw"); }
};

struct RecWallSnap : RecSnap<WallSnapManager> {
    // Noted under a name of its own, so the trace shows whether the wall snap manager was told
    // with the event or through the plain call inherited from RecSnap.
    void flagsChangedWithEvent(const GVEvent&, AccessorDoc& a) override { fvNote(this, "flagsWithEvent", a); }
};

// For managers whose drawing is to be seen in the trace but not carried out.
template <class T>
struct RecDraw : Rec<T> {
    void drawRect(fw::Rect, AccessorDoc&) override { fvNote(this, "draw"); }
};

template <class T>
struct RecKeyMove : Rec<T> {
    // The answer to both key down and key up; false says that the key was not used.
    bool takesKeys = false;
    // Set to true, the manager reports that the selection must not change at the moment.
    bool blocks = false;
    bool keyDown(fw::Event*, AccessorFloor& a) override { fvNote(this, "keyDown", a); return takesKeys; }
    bool keyUp(fw::Event*, AccessorFloor& a) override { fvNote(this, "keyUp", a); return takesKeys; }
    // Unlike the flagsChanged of RecSnap this one gets the event too, but both are noted as
    // "flags".
    void flagsChanged(fw::Event*, AccessorDoc& a) override { fvNote(this, "flags", a); }
    void floorViewWillResignFirstResponder(AccessorDoc& a) override { fvNote(this, "resign", a); }
    bool blocksSelectionChange() override { return blocks; }
};

// A drop manager that accepts when told to and answers the copy operation.
template <class T>
struct RecDrop : RecDraw<T> {
    // Off by default, so drags are refused until a test turns one or more managers on.
    bool accepts = false;
    // Decides only what the perform step answers; the call is noted either way.
    bool performs = true;
    // The question mark marks a question to the manager, which lets tests filter these entries
    // away from the real phases.
    bool fvdAcceptsDraggingInfo(fw::DraggingInfo*) override { fvNote(this, "accepts?"); return accepts; }
    // The 1 is what the view has to return to its caller, so a test can see that the manager's
    // answer was passed through.
    unsigned fvdDraggingEntered(fw::DraggingInfo*, AccessorFloor& a) override { fvNote(this, "entered", a); return 1; }
    void fvdDraggingExited(fw::DraggingInfo*, AccessorFloor& a) override { fvNote(this, "exited", a); }
    unsigned fvdDraggingUpdated(fw::DraggingInfo*, AccessorFloor& a) override { fvNote(this, "updated", a); return 1; }
    bool fvdPerformDragOperation(fw::DraggingInfo*, AccessorFloor& a) override { fvNote(this, "perform", a); return performs; }
};

struct RecContextMenu : Rec<ContextMenuManager> {
    // Notes the call and shows no menu, so a test does not have to close one.
    void handleControlClick(fw::Point, fw::Event*, fw::View*, AccessorDoc& a) override { fvNote(this, "controlClick", a); }
};

// A tool that writes what reaches it; its answers are set by the test.
template <class T>
struct RecTool : T {
    // With all four answers at false the tool asks for no scrolling, leaves keys to others and
    // lets the selection change.
    bool autoscrollDragged = false;
    bool autoscrollMoved = false;
    bool blocksSelection = false;
    bool takesKeys = false;
    // The mouse and key handlers stop here and do not reach the real tool, so a drag in a test
    // moves no items.
    void mouseDownWithLocalCor(fw::Point, AccessorFloor& a) override { fvNote(this, "down", a); }
    void mouseDraggedWithLocalCor(fw::Point, AccessorFloor& a) override { fvNote(this, "dragged", a); }
    void mouseUpWithLocalCor(fw::Point, AccessorFloor& a) override { fvNote(this, "up", a); }
    void mouseMovedWithLocalCor(fw::Point, AccessorDoc& a) override { fvNote(this, "moved", a); }
    bool keyDown(fw::Event*, AccessorFloor& a) override { fvNote(this, "keyDown", a); return takesKeys; }
    bool keyUp(fw::Event*, AccessorFloor& a) override { fvNote(this, "keyUp", a); return takesKeys; }
    void flagsChanged(AccessorDoc& a) override { fvNote(this, "flags", a); }
    void scrollWheel(fw::Point) override { fvNote(this, "scroll"); }
    void doubleClickInFloorView(AccessorDoc& a) override { fvNote(this, "doubleClick", a); }
    // Selecting and deselecting, unlike the mouse calls, do go on to the real tool, so it still
    // prepares and cleans up its own state.
    void prepareSelection(AccessorFloor& a) override { fvNote(this, "select", a); T::prepareSelection(a); }
    void prepareDeselection(AccessorFloor& a) override { fvNote(this, "deselect", a); T::prepareDeselection(a); }
    bool blocksSelectionChange() override { return blocksSelection; }
    // The question is noted because tests count how often it is asked during a drag.
    bool doAutoscrollByMouseDragged(fw::Point) override { fvNote(this, "autoscrollDragged?"); return autoscrollDragged; }
    // This one leaves no entry, so the lists expected for forwarded moves do not contain it.
    bool doAutoscrollByMouseMoved(fw::Point) override { return autoscrollMoved; }
    // The deletion is only noted; the real tool does not hear of it.
    void itemWillBeDeleted(fw::Object*, AccessorDoc& a) override { fvNote(this, "deleted", a); }
};

// Hears broadcasts like the other managers and replaces the making of the tools, so the real tool
// manager switches between recording tools.
struct RecToolManager : Rec<ToolManager> {
    fw::Ref<ToolBase> _makeTool(int index) override;
};

// The manager of each slot, recording.
fw::Ref<Manager> makeRecordingManager(int slot);

// A render style that writes its layers.
class RecPerspective : public IPerspective {
public:
    bool shadows = false;
    // Each style has its own list, separate from the shared trace, so the order of the layers can
    // be compared without the managers' entries in between.
    std::vector<std::string> calls;
    void note(const char* layer) { calls.emplace_back(layer); }
    // Keeps the opacity with one decimal, so 0.5 gives "push 0.5". The floor and the view are not
    // noted.
    void pushRenderContext(AccessorDoc&, Floor*, FloorView*, float opacity) override
    {
        calls.push_back(fw::format("push %.1f", opacity).toStdString());
    }
    void popRenderContext() override { note("pop"); }
    bool showShadows() override { return shadows; }
    // Only the layer's name is kept, not the area or the other arguments; this holds for the
    // layers below as well.
    void renderBgLayerBeneathItems(fw::Rect, fw::Object*, bool) override { note("bgBeneath"); }
    void renderCeilingItemsLayer(fw::Rect, const fw::AffineTransform&) override { note("ceilings"); }
    void renderCeilingGroupItemsLayer(fw::Rect, const fw::AffineTransform&) override { note("ceilingGroups"); }
    void renderMDragCeilingItemsLayer(fw::Rect, const fw::AffineTransform&) override { note("mdragCeilings"); }
    void renderGapFlapsLayer(fw::Rect) override { note("gapFlaps"); }
    void renderFurnitureFlapsLayer(fw::Rect) override { note("furnitureFlaps"); }
    void renderWNCMetricsLayer(fw::Rect) override { note("wncMetrics"); }
    void renderWNCItemsLayer(fw::Rect, const fw::AffineTransform&) override { note("wnc"); }
    void renderUnselectedGapItemsLayer(fw::Rect) override { note("unselectedGaps"); }
    void renderUnselectedFurnitureItemsLayer(fw::Rect) override { note("unselectedFurniture"); }
    void renderSelectedGapItemsLayer(fw::Rect) override { note("selectedGaps"); }
    void renderSelectedFurnitureItemsLayer(fw::Rect) override { note("selectedFurniture"); }
    void renderCameraRepShadowLayer(fw::Rect) override { note("cameraShadow"); }
    void renderRoomLabelsLayer(fw::Rect) override { note("roomLabels"); }
    void renderMultiSelectionRepMetricsLayer(fw::Rect) override { note("multiMetrics"); }
    void renderFurnitureMetricsLayer(fw::Rect) override { note("furnitureMetrics"); }
    void renderWNCMetricsUnderCursorLayer(fw::Rect) override { note("wncMetricsUnderCursor"); }
    void renderBgLayerOverItems(fw::Rect, fw::Object*, bool) override { note("bgOver"); }
    void renderSelectionLayer(fw::Rect) override { note("selection"); }
    void renderCameraRepLayer(fw::Rect) override { note("camera"); }
    void renderHighlightLayer(fw::Rect) override { note("highlight"); }
};

// A building of floors; the view over it in a window, its document loaded.
struct FloorViewFixture : ::testing::Test {
    // Stops short of making the view, so a test can add floors and rooms first.
    void SetUp() override;
    void TearDown() override;

    // Returns a plain pointer; the building made in SetUp has to exist by then.
    Floor* addFloor(bool select);
    // Real nodes at the corners of a rectangle and the walls between them, on a floor.
    void addRoom(Floor* floor, fw::Rect r);
    // A test may pass its own maker, but the casts to recording types then hold only for the slots
    // where that maker returns them.
    void makeView(const FloorView::ManagerMaker& maker = makeRecordingManager);

    // Needs the view, so it can be used only after makeView; the same is true of the three send
    // helpers.
    fw::Point windowPoint(fw::Point model) const;
    // The point is in plan units and converted on the way; a click count of 2 makes the press a
    // double click.
    void send(fw::EventType type, fw::Point model, unsigned flags = 0, int clicks = 1);
    void sendKey(fw::EventType type, unsigned short keyCode, unsigned flags = 0);
    void sendFlags(unsigned flags);
    int zoomIndex() const;
    void setZoomIndex(int index);
    void setToolIndex(int index);

    template <class T>
    T& recordingTool(int index)
    {
        // at() throws for an index outside the tools, and T has to be the recording type that
        // RecToolManager makes for that index.
        return *dynamic_cast<T*>(view->toolManager()->tools().at(size_t(index)).get());
    }

    // Members are destroyed from the bottom up, so the view goes before its window, the building
    // and this document, which the others may still refer to.
    FVTestDocument document;
    fw::Ref<FloorViewDocument> fvDocument;
    fw::Ref<Building> building;
    fw::Ref<fw::Window> window;
    fw::Ref<fw::ScrollView> scrollView;
    fw::Ref<FloorView> view;
    // Holds the log output from before SetUp until the members are destroyed. Tests that look for
    // a message make a capture of their own inside this one.
    fw::LogCapture quiet;
};
