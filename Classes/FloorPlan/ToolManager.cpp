/*
 * Routes plan input to one of six tools, chosen by an index that is kept in the document's
 * properties rather than here. Writing the index only changes that property; the key-path observer
 * then compares it with the last index seen and hands over from the old tool to the new one. Each
 * forwarded call looks the selected tool up afresh, so a change takes effect with the next event.
 * Initialisation must fill the tool list before events arrive, and observing starts at document
 * load and ends at close or when the document is dropped.
 */
#include "Classes/FloorPlan/ToolManager.h"

#include "Classes/Base/ObjectExt.h"
#include "Classes/Building/Floor.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/FloorViewDocument.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/Window.h"

#include <algorithm>
#include <memory>

FW_DEFINE_CLASS(ToolManager, Manager, fw::NotArchivable)

ToolManager::~ToolManager()
{
    // The menu callback holds a plain pointer to this object, so the registration must not outlive
    // it.
    fw::NotificationCenter::defaultCenter().removeObserver(this);
}

Manager* ToolManager::initWithAccessor(AccessorDoc& accessor)
{
    Manager::initWithAccessor(accessor);
    _tools.clear();
    _toolInMouseDown = nullptr;
    _inMouseDown = false;
    // The tools are added in index order because a tool's position in the list is its tool index
    // everywhere else.
    for (int i = 0; i < ToolCount; ++i) {
        fw::Ref<ToolBase> tool = _makeTool(i);
        tool->initWithFloorView(_floorView);
        _tools.push_back(tool);
    }
    _observedToolIndex = toolIndex();
    return this;
}

fw::Ref<ToolBase> ToolManager::_makeTool(int index)
{
    // The stair tool is the default case, so the result is a tool for whatever index is passed.
    switch (index) {
    case DragToolIndex: return fw::make<DragTool>();
    case WallToolIndex: return fw::make<WallTool>();
    case VirtualWallToolIndex: return fw::make<VirtualWallTool>();
    case DoorToolIndex: return fw::make<DoorTool>();
    case WindowToolIndex: return fw::make<WindowTool>();
    default: return fw::make<StairTool>();
    }
}

void ToolManager::documentDidLoad(AccessorDoc&)
{
    fw::Object* owner = _document ? _document->propertiesOwner() : nullptr;
    if (!owner) {
        fw::logf("%s - %@ == NULL", "-[ToolManager documentDidLoad:]", "_document");
        return;
    }
    // Loading may be reported more than once; the flag keeps the observer registered a single time
    // and tells the closing code whether there is one to remove.
    if (!_observing) {
        owner->addObserver(this, _document->keyPathForToolIndex(), 0);
        _observing = true;
    }
    // The index may have changed since initialisation. Taking it again makes the next notification
    // compare against the tool that is really selected; no handover runs here.
    _observedToolIndex = toolIndex();
    // Our own menus opening stand for menu tracking: the plan drops back to the drag tool.
    fw::NotificationCenter::defaultCenter().removeObserver(this, fw::MenuDidBeginTrackingNotification);
    // Removing the earlier registration first means a second load still leaves one callback per
    // menu opening.
    fw::NotificationCenter::defaultCenter().addObserver(this, fw::MenuDidBeginTrackingNotification, nullptr,
                                                        [this](const fw::Notification&) { _beginMenu(); });
}

void ToolManager::documentWillClose(AccessorDoc& accessor)
{
    // The tools close under a floor accessor: the one handed in, else one on the selected floor.
    AccessorFloor* floor = IsAccessorFloor(&accessor) ? static_cast<AccessorFloor*>(&accessor) : nullptr;
    // Declared outside the branch so that an accessor opened here stays alive while every tool
    // closes under it. With no floor accessor and no selected floor, the tools are not told.
    std::unique_ptr<AccessorFloor> own;
    if (!floor)
        if (Floor* selected = _floorView ? _floorView->selectedFloor() : nullptr) {
            own = std::make_unique<AccessorFloor>(selected, AccessorReason::DocumentClose, false);
            floor = own.get();
        }
    // The loop runs over a copy of the references, so the tools stay alive and the iteration valid
    // even if closing one changes the list.
    if (floor)
        for (const auto& tool : std::vector<fw::Ref<ToolBase>>(_tools))
            tool->documentWillClose(*floor);
    fw::Object* owner = _document ? _document->propertiesOwner() : nullptr;
    if (!owner) {
        fw::logf("%s - %@ == NULL", "-[ToolManager documentWillClose:]", "_document");
    } else if (_observing) {
        owner->removeObserver(this, _document->keyPathForToolIndex());
        _observing = false;
    }
    fw::NotificationCenter::defaultCenter().removeObserver(this);
}

void ToolManager::setDocumentToNull()
{
    // The owner and the key path are both reached through the document, so the observer has to go
    // before the base class lets the document be dropped. After a normal close the flag is already
    // false and nothing is removed twice.
    if (_observing && _document && _document->propertiesOwner())
        _document->propertiesOwner()->removeObserver(this, _document->keyPathForToolIndex());
    _observing = false;
    Manager::setDocumentToNull();
}

void ToolManager::_beginMenu()
{
    if (_floorView)
        _floorView->cancelCurrentTool();
}

// Without a document or a properties owner the drag tool counts as selected. Otherwise the stored
// number is forced into 0 to 5: a stored 9 reads as 5 and a stored -3 as 0.
int ToolManager::toolIndex() const
{
    fw::Object* owner = _document ? _document->propertiesOwner() : nullptr;
    if (!owner)
        return DragToolIndex;
    const qint64 stored = owner->valueForKeyPath(_document->keyPathForToolIndex()).toInt();
    return int(std::clamp<qint64>(stored, 0, ToolCount - 1));
}

// Only writes the clamped index, and does nothing without an owner. The old and new tools are
// switched by the observer, so calling this before the document is observed changes the property
// without a handover.
void ToolManager::setToolIndex(int index)
{
    fw::Object* owner = _document ? _document->propertiesOwner() : nullptr;
    if (owner)
        ObjectExt::bcPutInt(owner, std::clamp(index, 0, ToolCount - 1), _document->keyPathForToolIndex());
}

void ToolManager::observeValueForKeyPath(const QString&, fw::Object*, const fw::Dictionary&, void*)
{
    const int now = toolIndex();
    // A write that leaves the clamped index as it was, such as 5 followed by a stored 8, causes no
    // handover, yet the view below still takes the focus and redraws.
    if (now != _observedToolIndex) {
        const int before = _observedToolIndex;
        // Updated before the handover, so that a further index change made by a tool during it is
        // compared with the new index and not the old one.
        _observedToolIndex = now;
        toolIndexDidChange(before, now);
    }
    if (!_floorView)
        return;
    if (fw::Window* w = _floorView->window())
        w->makeFirstResponder(_floorView);
    _floorView->setNeedsDisplay(true);
}

void ToolManager::toolIndexDidChange(int from, int to)
{
    if (from < 0 || from >= int(_tools.size()) || to < 0 || to >= int(_tools.size()))
        return;
    ToolBase* oldTool = _tools[size_t(from)].get();
    ToolBase* newTool = _tools[size_t(to)].get();
    // With the button down, the tool being left is remembered so that the release still reaches
    // it.
    if (_inMouseDown)
        _toolInMouseDown = oldTool;
    AccessorFloor* live = GetCurrentAccessorFloor();
    std::unique_ptr<AccessorFloor> own;
    // An accessor already open on the current thread of work is reused. Otherwise one is opened on
    // the selected floor and lasts until this method returns, covering both tool calls; with no
    // floor neither tool is called.
    if (!live) {
        Floor* floor = _floorView ? _floorView->selectedFloor() : nullptr;
        if (!floor)
            return;
        own = std::make_unique<AccessorFloor>(floor, AccessorReason::AdHocChange, true);
        live = own.get();
    }
    // The old tool lets go before the new one prepares, so the two are never both set up on the
    // floor.
    oldTool->prepareDeselection(*live);
    newTool->prepareSelection(*live);
    live->services->invalidateTrigger("CURSOR");
}

ITool* ToolManager::selectedTool() const
{
    const int index = toolIndex();
    // The index cannot be negative, so the upper bound is enough. The result is null while the
    // list is still unfilled.
    return index < int(_tools.size()) ? _tools[size_t(index)].get() : nullptr;
}

ToolBase* ToolManager::_checkedTool(int index, const fw::Class& kind, const char* operation, const char* indexName) const
{
    if (index >= int(_tools.size()))
        return nullptr;
    ToolBase* tool = _tools[size_t(index)].get();
    // A tool of another class is only logged and is still returned, so a non-null result does not
    // prove the class.
    if (!tool->isKindOfClass(kind))
        fw::logf("%s - %@", operation,
                 QString("invalid class! ('%1' is wrong access index)").arg(QString::fromLatin1(indexName)));
    return tool;
}

ToolBase* ToolManager::dragTool() const
{
    return _checkedTool(DragToolIndex, DragTool::staticClass(), "-[ToolManager dragTool]", "DRAG_TOOL_INDEX");
}

ToolBase* ToolManager::wallTool() const
{
    return _checkedTool(WallToolIndex, WallTool::staticClass(), "-[ToolManager wallTool]", "WALL_TOOL_INDEX");
}

ToolBase* ToolManager::virtualWallTool() const
{
    return _checkedTool(VirtualWallToolIndex, VirtualWallTool::staticClass(), "-[ToolManager virtualWallTool]",
                        "VIRTUAL_WALL_TOOL_INDEX");
}

ToolBase* ToolManager::currentWallTool() const
{
    // Null for the drag, door, window and stair tools, so callers can use the result to ask
    // whether walls are being drawn.
    switch (toolIndex()) {
    case WallToolIndex: return wallTool();
    case VirtualWallToolIndex: return virtualWallTool();
    default: return nullptr;
    }
}

// ---------------------------------------------------------------------------
// Passing on

ViewRegion ToolManager::optimalRectForAllViews(AccessorDoc& a, GraphicsView* v)
{
    ITool* t = selectedTool();
    if (!t) {
        ViewRegion zero;
        // With no tool, the region handed back is explicitly marked as not empty.
        zero.isEmpty = false;
        return zero;
    }
    return t->optimalRectForAllViews(a, v);
}

void ToolManager::reFocusAfterOptimalRectDidChange(fw::Point c, GraphicsView* v)
{
    if (ITool* t = selectedTool())
        t->reFocusAfterOptimalRectDidChange(c, v);
}

void ToolManager::uniteWithCurrentViewPortInModelBounds(ViewRegion* r, GraphicsView* v)
{
    if (ITool* t = selectedTool())
        t->uniteWithCurrentViewPortInModelBounds(r, v);
}

// This floor-accessor overload reaches the selected tool alone, while the document-accessor
// overload closes all of them. The static type of the argument decides which one runs.
void ToolManager::documentWillClose(AccessorFloor& a)
{
    if (ITool* t = selectedTool())
        t->documentWillClose(a);
}

void ToolManager::mouseDownWithLocalCor(fw::Point p, AccessorFloor& a)
{
    // Set before the tool is called, so a tool change made inside its own mouse-down already
    // counts as happening during the press.
    _inMouseDown = true;
    if (ITool* t = selectedTool())
        t->mouseDownWithLocalCor(p, a);
}

void ToolManager::mouseUpWithLocalCor(fw::Point p, AccessorFloor& a)
{
    _inMouseDown = false;
    // If the index goes from 1 to 2 during a press, later drags go to tool 2 but the release goes
    // to tool 1, and tool 2 gets no mouse-up.
    if (ITool* pressed = _toolInMouseDown) {
        // Cleared before the call so that the remembered tool receives one release only, even if
        // its handler switches tools again.
        _toolInMouseDown = nullptr;
        pressed->mouseUpWithLocalCor(p, a);
        return;
    }
    if (ITool* t = selectedTool())
        t->mouseUpWithLocalCor(p, a);
}

void ToolManager::mouseDraggedWithLocalCor(fw::Point p, AccessorFloor& a)
{
    if (ITool* t = selectedTool())
        t->mouseDraggedWithLocalCor(p, a);
}

void ToolManager::mouseMovedWithLocalCor(fw::Point p, AccessorDoc& a)
{
    if (ITool* t = selectedTool())
        t->mouseMovedWithLocalCor(p, a);
}

bool ToolManager::keyDown(fw::Event* e, AccessorFloor& a)
{
    ITool* t = selectedTool();
    // False without a tool, which reports the key as not handled.
    return t && t->keyDown(e, a);
}

bool ToolManager::keyUp(fw::Event* e, AccessorFloor& a)
{
    ITool* t = selectedTool();
    return t && t->keyUp(e, a);
}

void ToolManager::flagsChanged(AccessorDoc& a)
{
    if (ITool* t = selectedTool())
        t->flagsChanged(a);
}

void ToolManager::scrollWheel(fw::Point p)
{
    if (ITool* t = selectedTool())
        t->scrollWheel(p);
}

void ToolManager::doubleClickInChooser(AccessorDoc& a)
{
    if (ITool* t = selectedTool())
        t->doubleClickInChooser(a);
}

void ToolManager::doubleClickInFloorView(AccessorDoc& a)
{
    if (ITool* t = selectedTool())
        t->doubleClickInFloorView(a);
}

fw::Ref<ICursorDesc> ToolManager::cursorDescForGlobalCor(AccessorDoc& a)
{
    ITool* t = selectedTool();
    return t ? t->cursorDescForGlobalCor(a) : nullptr;
}

fw::Ref<ICursorDesc> ToolManager::cursorDescForLocalCor(fw::Point p, AccessorDoc& a)
{
    ITool* t = selectedTool();
    return t ? t->cursorDescForLocalCor(p, a) : nullptr;
}

// In this group a missing tool answers false: nothing is blocked and no autoscrolling is asked
// for.
bool ToolManager::blocksContextMenus() { ITool* t = selectedTool(); return t && t->blocksContextMenus(); }
bool ToolManager::blocksUndo() { ITool* t = selectedTool(); return t && t->blocksUndo(); }
bool ToolManager::blocksDeleting() { ITool* t = selectedTool(); return t && t->blocksDeleting(); }
bool ToolManager::blocksSelectionChange() { ITool* t = selectedTool(); return t && t->blocksSelectionChange(); }
bool ToolManager::blocks2D3DSwitches() { ITool* t = selectedTool(); return t && t->blocks2D3DSwitches(); }
bool ToolManager::doAutoscrollByMouseDragged(fw::Point p) { ITool* t = selectedTool(); return t && t->doAutoscrollByMouseDragged(p); }
bool ToolManager::doAutoscrollByMouseMoved(fw::Point p) { ITool* t = selectedTool(); return t && t->doAutoscrollByMouseMoved(p); }

void ToolManager::itemWillBeDeleted(fw::Object* item, AccessorDoc& a)
{
    // Every tool is told, not just the selected one, since a tool left earlier may still refer to
    // the item. The copy keeps the loop valid if a tool changes the list.
    for (const auto& tool : std::vector<fw::Ref<ToolBase>>(_tools))
        tool->itemWillBeDeleted(item, a);
}
