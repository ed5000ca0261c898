#include "Classes/FloorPlan/WallTool.h"

#include "Classes/Base/CursorFactory.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/FloorPlan/AlignManager.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/CPDesc.h"
#include "Classes/Transactions/ConnectionUtils.h"
#include "Classes/Transactions/CopyPasteManager.h"
#include "Classes/Transactions/GapGeometrics.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/SFMarker.h"
#include "Classes/Transactions/UndoFacade.h"
#include "Classes/Transactions/UpdateMap.h"

#include "Platform/Core/Log.h"
#include "Platform/UI/Event.h"

#include <algorithm>
#include <cmath>

FW_DEFINE_CLASS(WTUndoDesc, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(WTSplitDesc, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(WallTool, PlanToolBase, fw::NotArchivable)
FW_DEFINE_CLASS(VirtualWallTool, WallTool, fw::NotArchivable)

namespace {
struct AbsentWallToolSplitting : IWallToolSplitting {
    Node* performSplitWall(Wall*, fw::Point, AccessorFloor&) override
    {
        fw::logMissing("IWallToolSplitting::performSplitWall");
        return nullptr;
    }
};

const QString kWTCursorWallLabel = QStringLiteral("-[WallTool _createCursorNode:pre:accessor:]");

std::vector<fw::Ref<GraphicsBaseObject>> wtItems(Wall* wall)
{
    return {fw::Ref<GraphicsBaseObject>(wall)};
}

void wtRemove(WallList& walls, const Wall* wall)
{
    walls.erase(std::remove_if(walls.begin(), walls.end(), [&](const fw::Ref<Wall>& w) { return w.get() == wall; }),
                walls.end());
}

bool wtContains(const WallList& walls, const Wall* wall)
{
    return std::any_of(walls.begin(), walls.end(), [&](const fw::Ref<Wall>& w) { return w.get() == wall; });
}

fw::Ref<CPDesc> wtDescOf(fw::Object* item, AccessorDoc& accessor)
{
    auto* s = dynamic_cast<Selectable*>(item);
    return s ? fw::ref_cast<CPDesc>(s->cpdesc(accessor.services.get())) : fw::Ref<CPDesc>();
}
}  // namespace

IWallToolSplitting& IWallToolSplitting::absent()
{
    static AbsentWallToolSplitting instance;
    return instance;
}
FW_SEAM_NAME(IWallToolSplitting);

// ---------------------------------------------------------------------------
// The records

WTUndoDesc* WTUndoDesc::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[WTUndoDesc init]", className());
    return this;
}

WTUndoDesc* WTUndoDesc::initWithBeginHit(int hit, const fw::Ref<CPDesc>& cpdesc)
{
    if (hit == WTHitUndefined)
        fw::logf("%s - %@", "-[WTUndoDesc initWithBeginHit:cpdesc:]", "hit == WTHitUndefined");
    _beginHit = hit;
    _beginSplitWallCPDesc = cpdesc;
    return this;
}

void WTUndoDesc::setEndHit(int hit, const fw::Ref<CPDesc>& cpdesc)
{
    _endHit = hit;
    _endSplitWallCPDesc = cpdesc;
}

CPDesc* WTUndoDesc::beginSplitWallCPDesc() const
{
    if (!_beginSplitWallCPDesc)
        fw::logf("%s - %@ == NULL", "-[WTUndoDesc beginSplitWallCPDesc]", "_beginSplitWallCPDesc");
    return _beginSplitWallCPDesc.get();
}

CPDesc* WTUndoDesc::endSplitWallCPDesc() const
{
    if (!_endSplitWallCPDesc)
        fw::logf("%s - %@ == NULL", "-[WTUndoDesc endSplitWallCPDesc]", "_endSplitWallCPDesc");
    return _endSplitWallCPDesc.get();
}

QString WTUndoDesc::hitDesc(int hit)
{
    switch (hit) {
    case WTHitBackground: return QStringLiteral("WTHitBackground");
    case WTHitNode: return QStringLiteral("WTHitNode");
    case WTHitWall: return QStringLiteral("WTHitWall");
    default: return QStringLiteral("WTHitUndefined");
    }
}

WTSplitDesc* WTSplitDesc::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[WTSplitDesc init]", className());
    return this;
}

WTSplitDesc* WTSplitDesc::initWithWall(Wall* wall, AccessorDoc& accessor)
{
    _cpdescs = fw::make<fw::Array>();
    if (!wall)
        return this;
    for (fw::Object* item : {static_cast<fw::Object*>(wall->originNode()),
                             static_cast<fw::Object*>(wall->destinationNode()), static_cast<fw::Object*>(wall)})
        if (fw::Ref<CPDesc> d = wtDescOf(item, accessor))
            _cpdescs->addObject(fw::Value(d));
    return this;
}

void WTSplitDesc::restoreStateBeforeSplit(AccessorFloor& accessor)
{
    static const char* const function = "-[WTSplitDesc restoreStateBeforeSplit:]";
    if (!_splitNode)
        fw::logf("%s - %@ == NULL", function, "_splitNode");
    else if (!_splitNode->isValid())
        fw::logf("%s - %@", function, "[_splitNode isValid]");
    else
        FloorItemFactory::deleteNode(_splitNode.get(), accessor);
    if (!_cpdescs || _cpdescs->isEmpty()) {
        fw::logf("%s - %@", function, "[_cpdescs count] == 0");
        return;
    }
    ICharacteristicCache* cache = accessor.document ? accessor.document->characteristicCache() : nullptr;
    CopyPasteManager::pasteItems(_cpdescs.get(), true, true, cache, accessor);
}

// ---------------------------------------------------------------------------
// The tool

WallTool::~WallTool()
{
    if (_cursorNode)
        fw::logf("%s - %@ != NULL", "-[WallTool dealloc]", "_cursorNode");
}

Floor* WallTool::_floorOf(AccessorDoc& accessor) const
{
    if (IsAccessorFloor(&accessor))
        return static_cast<AccessorFloor&>(accessor).floor;
    return _floorView ? _floorView->selectedFloor() : nullptr;
}

bool WallTool::_isVisible(fw::Point p) const
{
    return _floorView && fw::pointInRect(p, _floorView->visiblePartOfModelRect());
}

fw::Ref<WallSnapSuggestion> WallTool::_snap(fw::Point p, AccessorDoc& accessor)
{
    WallSnapManager* snap = _floorView ? _floorView->wallSnapManager() : nullptr;
    Floor* floor = _floorOf(accessor);
    if (!snap || !floor)
        return nullptr;
    return snap->snapForLocalCor(p, dynamic_cast<Node*>(floor->dockingNode()), _cursorWall.get(), accessor);
}

ViewRegion WallTool::optimalRectForAllViews(AccessorDoc&, GraphicsView*)
{
    return ViewRegion();
}

void WallTool::reFocusAfterOptimalRectDidChange(fw::Point modelCenter, GraphicsView* view)
{
    if (_isVisible(_currentLocalCor))
        GVTool_Default::reFocusAfterOptimalRectDidChange(modelCenter, view);
}

void WallTool::uniteWithCurrentViewPortInModelBounds(ViewRegion* region, GraphicsView* view)
{
    if (!region)
        return;
    GVTool_Default::uniteIntegralRect(*region, view ? view->doGetCurrentViewPortInModelBounds() : fw::Rect());
    GVTool_Default::uniteIntegralRect(*region, _area);
    if (region->isEmpty)
        fw::logf("%s - call forbidden! '%@'", "GetBounds", "region is empty");
    _area = fw::unionRect(_area, region->rect);
}

void WallTool::documentWillClose(AccessorFloor& accessor)
{
    if (_cursorNode)
        _deleteCursorNode(accessor);
}

void WallTool::mouseUpWithLocalCor(fw::Point p, AccessorFloor& accessor)
{
    _currentLocalCor = p;
    PlanToolBase::mouseUpWithLocalCor(p, accessor);
    accessor.MarkTrigger(UpdateMap::CAMERA_2D_GEOMETRY);
    accessor.fullUpdateRequested = true;
}

void WallTool::mouseDraggedWithLocalCor(fw::Point p, AccessorFloor& accessor)
{
    _currentLocalCor = p;
    mouseMovedWithLocalCor(p, accessor);
}

void WallTool::mouseMovedWithLocalCor(fw::Point p, AccessorDoc& accessor)
{
    _currentLocalCor = p;
    if (!_cursorNode || !_cursorWall || !_cursorNode->isValid())
        return;
    _cursorNode->invalidateWNCInvalRect();
    fw::Ref<WallSnapSuggestion> s = _snap(p, accessor);
    if (!s)
        return;
    _cursorNode->setOrigin(s->snappedPos());
    AccessorServices* services = accessor.services.get();
    if (!_newWalls.empty()) {
        if (Node* hit = s->hitNode())
            Wall::tryToAutoAlignNewOrderedWallLine(_newWalls, hit, services);
        else
            Wall::temporaryAlignNewOrderedWallLine(_newWalls, services);
    }
    _cursorNode->triggerWNCChange();
    _cursorNode->invalidateWNCInvalRect();
}

bool WallTool::keyDown(fw::Event* event, AccessorFloor& accessor)
{
    if (!event || event->keyCode() != fw::KeyCode::Escape)
        return false;
    Floor* floor = accessor.floor;
    auto* docking = floor ? dynamic_cast<Node*>(floor->dockingNode()) : nullptr;
    if (doGetShowAlignHandles() && docking && docking->walls().size() == 1)
        _showAlignHandle(docking, docking->walls().front().get(), false);
    _proceed = WTProceedCancel;
    if (_floorView)
        _floorView->cancelCurrentTool();
    return true;
}

void WallTool::scrollWheel(fw::Point p)
{
    Floor* floor = _floorView ? _floorView->selectedFloor() : nullptr;
    if (!floor)
        return;
    AccessorFloor accessor(floor, AccessorReason::AdHocChange, true);
    mouseMovedWithLocalCor(p, accessor);
}

void WallTool::doubleClickInFloorView(AccessorDoc&)
{
    if (_floorView)
        _floorView->cancelCurrentTool();
}

bool WallTool::doAutoscrollByMouseDragged(fw::Point p)
{
    return _isDrawing() && !_isVisible(p);
}

bool WallTool::doAutoscrollByMouseMoved(fw::Point p)
{
    return _isDrawing() && !_isVisible(p);
}

// ---------------------------------------------------------------------------
// The click

void WallTool::mouseDownWithLocalCor(fw::Point p, AccessorFloor& accessor)
{
    static const char* const function = "-[WallTool mouseDownWithLocalCor:accessor:]";
    _currentLocalCor = p;
    accessor.ClearSelection();
    const bool grouped = SceneFeed::BeginGroupMessages(accessor.sfMarker);
    _proceed = WTProceedUndefined;
    bool shouldCancel = false;
    Floor* floor = accessor.floor;
    fw::Ref<WallSnapSuggestion> s = _snap(p, accessor);
    int hit = WTHitUndefined;
    fw::Ref<CPDesc> hitWallDesc;
    fw::Ref<fw::Dictionary> hitWallGaps;
    if (floor && s) {
        const fw::Point q = s->snappedPos();
        const fw::Ref<Node> hitNode(s->hitNode());
        const fw::Ref<Wall> hitWall(s->hitWall());
        if (hitWall) {
            hitWallDesc = wtDescOf(hitWall.get(), accessor);
            hitWallGaps = GapPlacement::placementsOfWallGaps(hitWall.get());
        }
        AccessorServices* services = accessor.services.get();
        // Locked, the docking node outlives the cursor node's deletion; unlocking deletes it when it
        // is left without walls.
        const fw::Ref<Node> docking(dynamic_cast<Node*>(floor->dockingNode()));
        if (hitWall && !hitNode) {
            hit = WTHitWall;
            if (docking)
                docking->lockNode(services);
            if (_cursorNode)
                _deleteCursorNode(accessor);
            if (floor->dockingNode()) {
                const bool connected = _connectToWall(hitWall.get(), q, &shouldCancel, accessor);
                if (connected)
                    _dntype = WTDockingNodeTypeIsNull;
                _proceed = connected ? WTProceedEnd : WTProceedCancel;
            } else if (_addSplitInWall(hitWall.get(), q, &shouldCancel, accessor)) {
                _dntype = WTDockingNodeTypeCreatedBySplit;
                _proceed = WTProceedContinue;
            } else {
                // No split, no chain: a wall drawn from here would claim a split its undo cannot join.
                _dntype = WTDockingNodeTypeIsNull;
                _proceed = WTProceedCancel;
                shouldCancel = true;
            }
            if (docking)
                docking->unlockNode(services);
        } else if (hitNode) {
            hit = WTHitNode;
            if (docking)
                docking->lockNode(services);
            if (_cursorNode)
                _deleteCursorNode(accessor);
            if (docking) {
                const bool connected = _connectToNode(hitNode.get(), &shouldCancel, accessor);
                if (connected)
                    _dntype = WTDockingNodeTypeIsNull;
                _proceed = connected ? WTProceedEnd : WTProceedCancel;
                docking->unlockNode(services);
            } else {
                floor->setDockingNode(hitNode.get());
                _createCursorNode(hitNode.get(), q, accessor);
                _dntype = WTDockingNodeTypeExistedBefore;
                _proceed = WTProceedContinue;
            }
        } else {
            hit = WTHitBackground;
            if (_cursorNode) {
                if (Node* fixed = _confirmCursorNode(&shouldCancel, accessor))
                    _createCursorNode(fixed, q, accessor);
            } else if (Node* first = _addNewNode(q, &shouldCancel, accessor)) {
                _createCursorNode(first, q, accessor);
            }
            _dntype = WTDockingNodeTypeCreatedByClick;
            _proceed = WTProceedContinue;
        }
    } else {
        fw::logf("%s - %@ == NULL", function, !floor ? "floor" : "suggestion");
        _proceed = WTProceedCancel;
        shouldCancel = true;
    }
    accessor.ClearSelection();
    if (grouped)
        SceneFeed::EndGroupMessages(accessor.sfMarker);
    if (_proceed == WTProceedUndefined)
        fw::logf("%s - %@", function, "_proceed == WTProceedUndefined");
    if (_dntype == WTDockingNodeTypeUndefined)
        fw::logf("%s - %@", function, "_dntype == WTDockingNodeTypeUndefined");
    _undoSupportMouseDown(hit, hitWallDesc, hitWallGaps, accessor);
    if (shouldCancel && _floorView)
        _floorView->cancelCurrentTool();
}

Node* WallTool::_addNewNode(fw::Point p, bool*, AccessorFloor& accessor)
{
    fw::Object* wall = nullptr;
    return dynamic_cast<Node*>(accessor.floor->appendNewNode(p, &wall, doGetProducesVirtualWalls(), accessor));
}

void WallTool::_createCursorNode(Node* start, fw::Point p, AccessorFloor& accessor)
{
    static const char* const function = "-[WallTool _createCursorNode:pre:accessor:]";
    if (_cursorNode) {
        fw::logf("%s - %@ != NULL", function, "_cursorNode");
        return;
    }
    Floor* floor = accessor.floor;
    auto* node = dynamic_cast<Node*>(FloorItemFactory::createNode(p, nullptr, floor->defaultWallHeight(), false, accessor));
    auto* wall = dynamic_cast<Wall*>(
        node ? FloorItemFactory::createWall(start, node, nullptr, doGetProducesVirtualWalls(), accessor) : nullptr);
    if (!wall) {
        fw::logf("%s - %@ == NULL", function, "pNewWall");
        if (node)
            FloorItemFactory::deleteNode(node, accessor);
        return;
    }
    accessor.services->BeginUpdateItems(wtItems(wall), kWTCursorWallLabel);
    _cursorWallInUpdate = true;
    node->setIsCursorNode(true);
    wall->setIsCursorWall(true);
    _cursorNode = fw::Ref<Node>(node);
    _cursorWall = fw::Ref<Wall>(wall);
    _newWalls.push_back(fw::Ref<Wall>(wall));
}

void WallTool::_endCursorWallUpdate(AccessorDoc& accessor)
{
    if (!_cursorWallInUpdate)
        return;
    _cursorWallInUpdate = false;
    if (_cursorWall)
        accessor.services->EndUpdateItems(wtItems(_cursorWall.get()), kWTCursorWallLabel);
}

Node* WallTool::_confirmCursorNode(bool* shouldCancel, AccessorFloor& accessor)
{
    if (!_cursorNode) {
        fw::logf("%s - %@ == NULL", "-[WallTool _confirmCursorNodeShouldCancelWallTool:accessor:]", "_cursorNode");
        return nullptr;
    }
    _endCursorWallUpdate(accessor);
    if (!_cursorWall || !_cursorWall->longEnough()) {
        // Clicking twice on the same spot ends the chain.
        _deleteCursorNode(accessor);
        *shouldCancel = true;
        return nullptr;
    }
    const fw::Ref<Node> fixed = _cursorNode;
    _undoSupportSetWall(_cursorWall.get());
    _cursorWall->setIsCursorWall(false);
    fixed->setIsCursorNode(false);
    accessor.floor->setDockingNode(fixed.get());
    _cursorNode = nullptr;
    _cursorWall = nullptr;
    if (WallSnapManager* snap = _floorView ? _floorView->wallSnapManager() : nullptr)
        snap->stopShowingHints();
    return fixed.get();
}

void WallTool::_deleteCursorNode(AccessorFloor& accessor)
{
    _endCursorWallUpdate(accessor);
    if (!_cursorNode) {
        fw::logf("%s - %@ == NULL", "-[WallTool _deleteCursorNode:]", "_cursorNode");
        return;
    }
    const fw::Ref<Node> node = _cursorNode;
    wtRemove(_newWalls, _cursorWall.get());
    _cursorNode = nullptr;
    _cursorWall = nullptr;
    if (node->isValid())
        FloorItemFactory::deleteNode(node.get(), accessor);
    if (WallSnapManager* snap = _floorView ? _floorView->wallSnapManager() : nullptr)
        snap->stopShowingHints();
}

void WallTool::_cleanSingleNode(Node* node, AccessorFloor& accessor)
{
    if (node && node->walls().empty())
        FloorItemFactory::deleteNode(node, accessor);
}

bool WallTool::_newWallsFormNewRoom() const
{
    return _newWalls.size() >= 3 && _newWalls.front()->originNode() == _newWalls.back()->destinationNode();
}

void WallTool::_showAlignHandle(Node* latestNode, Wall* preWall, bool ignoreMouseUpOnce)
{
    if (AlignManager* align = _floorView ? _floorView->alignManager() : nullptr)
        align->showAlignHandleForLatestNode(latestNode, preWall, _newWalls, ignoreMouseUpOnce);
}

bool WallTool::_connectToNode(Node* node, bool* shouldCancel, AccessorFloor& accessor)
{
    *shouldCancel = true;
    Floor* floor = accessor.floor;
    auto* docking = dynamic_cast<Node*>(floor->dockingNode());
    if (!docking || ConnectionUtils::directConnectionExistsBetweenNode1(node, docking))
        return false;
    if (node == docking) {
        _cleanSingleNode(docking, accessor);
        return false;
    }
    auto* wall = dynamic_cast<Wall*>(floor->connectToNode(node, doGetProducesVirtualWalls(), accessor));
    if (!wall) {
        fw::logf("%s - %@ == NULL", "-[WallTool _connectToNode:shouldCancelWallTool:accessor:]", "newWall");
        return false;
    }
    AccessorServices* services = accessor.services.get();
    _newWalls.push_back(fw::Ref<Wall>(wall));
    Wall::temporaryAlignNewOrderedWallLine(_newWalls, services);
    _undoSupportSetWall(wall);
    if (doGetShowAlignHandles() && !_newWallsFormNewRoom() && !Wall::tryToAutoAlignNewOrderedWallLine(_newWalls, services))
        _showAlignHandle(node, wall, true);
    return true;
}

bool WallTool::_connectToWall(Wall* wall, fw::Point p, bool* shouldCancel, AccessorFloor& accessor)
{
    static const char* const function = "-[WallTool _connectToWall:atPoint:shouldCancelWallTool:accessor:]";
    *shouldCancel = true;
    Floor* floor = accessor.floor;
    auto* docking = dynamic_cast<Node*>(floor->dockingNode());
    if (!docking || wtContains(docking->walls(), wall))
        return false;
    const fw::Ref<fw::Array> ceilings = CeilingsForWall(wall, accessor, floor);
    const fw::Ref<fw::Array> groups = CeilingGroupsForWall(wall, accessor, floor);
    const fw::Ref<Node> origin(wall->originNode()), destination(wall->destinationNode());
    Node* split = fw::Seam<IWallToolSplitting>::get().performSplitWall(wall, p, accessor);
    floor->setDockingNode(docking);
    if (!split) {
        fw::logf("%s - %@ == NULL", function, "splitNode");
        return false;
    }
    auto* newWall = dynamic_cast<Wall*>(floor->connectToNode(split, doGetProducesVirtualWalls(), accessor));
    if (!newWall) {
        fw::logf("%s - %@ == NULL", function, "newWall");
        return false;
    }
    _newWalls.push_back(fw::Ref<Wall>(newWall));
    Wall::temporaryAlignNewOrderedWallLine(_newWalls, accessor.services.get());
    _undoSupportSetWall(newWall);
    accessor.SetSelection(split);
    if (doGetShowAlignHandles() && !_newWallsFormNewRoom())
        _showAlignHandle(split, newWall, true);
    floor->addNode(split, ceilings ? *ceilings : fw::Array(), groups ? *groups : fw::Array(), origin.get(),
                   destination.get());
    return true;
}

bool WallTool::_addSplitInWall(Wall* wall, fw::Point p, bool*, AccessorFloor& accessor)
{
    _splitDesc = fw::make<WTSplitDesc>();
    _splitDesc->initWithWall(wall, accessor);
    Node* split = fw::Seam<IWallToolSplitting>::get().performSplitWall(wall, p, accessor);
    if (!split) {
        fw::logf("%s - %@ == NULL", "-[WallTool _addSplitInWall:atPoint:shouldCancelWallTool:accessor:]", "splitNode");
        _splitDesc = nullptr;
        return false;
    }
    accessor.SetSelection(split);
    accessor.floor->setDockingNode(split);
    _splitDesc->setSplitNode(split);
    _createCursorNode(split, p, accessor);
    return true;
}

// ---------------------------------------------------------------------------
// Undo bookkeeping

void WallTool::_undoSupportSetWall(Wall* wall)
{
    if (_undoDesc)
        _undoDesc->setWall(wall);
}

void WallTool::_undoSupportMouseDown(int hit, const fw::Ref<CPDesc>& hitWallCPDesc,
                                     const fw::Ref<fw::Dictionary>& hitWallGaps, AccessorFloor& accessor)
{
    bool didHandle = false;
    if ((_proceed == WTProceedEnd || _proceed == WTProceedContinue) && _undoDesc) {
        _undoDesc->setEndHit(hit, hitWallCPDesc);
        if (hit == WTHitWall)
            _undoDesc->addSplitWallGaps(hitWallGaps);
        _setupUndoCmd(accessor);
        _undoDesc = nullptr;
        didHandle = true;
    }
    if (_proceed == WTProceedCancel) {
        _undoDesc = nullptr;
        didHandle = true;
    }
    if (_proceed == WTProceedContinue && !_undoDesc) {
        _undoDesc = fw::make<WTUndoDesc>();
        _undoDesc->initWithBeginHit(hit, hitWallCPDesc);
        if (hit == WTHitWall)
            _undoDesc->addSplitWallGaps(hitWallGaps);
        didHandle = true;
    }
    if (!didHandle)
        fw::logf("%s - %@", "-[WallTool _undoSupportMouseDown:hitWallCPDesc:accessor:]", "didHandle");
}

void WallTool::_setupUndoCmd(AccessorFloor& accessor)
{
    if (!_undoDesc) {
        fw::logf("%s - %@ == NULL", "-[WallTool _setupUndoCmd:]", "_undoDesc");
        return;
    }
    Wall* wall = _undoDesc->wall();
    if (!wall || !wall->isValid())
        return;
    auto* facade = dynamic_cast<UndoFacade*>(accessor.document ? accessor.document->undoFacade() : nullptr);
    if (!facade) {
        fw::logf("%s - %@ == NULL", "-[WallTool _setupUndoCmd:]", "undoFacade");
        return;
    }
    const bool atOrigin = _undoDesc->beginHit() == WTHitWall;
    const bool atDestination = _undoDesc->endHit() == WTHitWall;
    facade->prepareUndoWTNewWall(wall, atOrigin, atDestination, atOrigin ? _undoDesc->beginSplitWallCPDesc() : nullptr,
                                 atDestination ? _undoDesc->endSplitWallCPDesc() : nullptr, accessor,
                                 _undoDesc->splitWallGaps());
}

// ---------------------------------------------------------------------------
// Selection and deselection

void WallTool::prepareSelection(AccessorFloor&)
{
    _proceed = WTProceedCancel;
    _dntype = WTDockingNodeTypeIsNull;
    _undoDesc = nullptr;
    _area = _floorView ? _floorView->modelRect() : fw::Rect();
}

void WallTool::prepareDeselection(AccessorFloor& accessor)
{
    static const char* const function = "-[WallTool prepareDeselection:]";
    switch (_proceed) {
    case WTProceedUndefined: fw::logf("%s - %@", function, "wrong proceed type 'WTProceedUndefined'"); break;
    case WTProceedEnd: _endTool(accessor); break;
    case WTProceedContinue:
    case WTProceedCancel: _cancelTool(accessor); break;
    default: fw::logf("%s - %@ : %i", function, fw::format("wrong proceed type %i", _proceed), _proceed); break;
    }
    if (accessor.floor)
        accessor.floor->setDockingNode(nullptr);
    _newWalls.clear();
    _splitDesc = nullptr;
    if (_cursorNode)
        fw::logf("%s - %@", function, "_cursorNode still exists!");
}

void WallTool::_endTool(AccessorFloor& accessor)
{
    static const char* const function = "-[WallTool _endTool:]";
    const bool hasDocking = accessor.floor && accessor.floor->dockingNode();
    switch (_dntype) {
    case WTDockingNodeTypeIsNull:
        if (hasDocking)
            fw::logf("%s - %@", function, "WTDockingNodeTypeIsNull : [floor dockingNode] != NULL");
        break;
    case WTDockingNodeTypeExistedBefore:
        fw::logf("%s - %@", function, "only valid _dntype is WTDockingNodeTypeIsNull (but is WTDockingNodeTypeExistedBefore)");
        break;
    case WTDockingNodeTypeCreatedByClick:
        fw::logf("%s - %@", function, "only valid _dntype is WTDockingNodeTypeIsNull (but is WTDockingNodeTypeCreatedByClick)");
        break;
    case WTDockingNodeTypeCreatedBySplit:
        fw::logf("%s - %@", function, "only valid _dntype is WTDockingNodeTypeIsNull (but is WTDockingNodeTypeCreatedBySplit)");
        break;
    default: fw::logf("%s - %@ : %i", function, "unknown _dntype", _dntype); break;
    }
}

void WallTool::_cancelTool(AccessorFloor& accessor)
{
    static const char* const function = "-[WallTool _cancelTool:]";
    switch (_dntype) {
    case WTDockingNodeTypeExistedBefore:
    case WTDockingNodeTypeCreatedByClick:
        if (_cursorNode)
            _deleteCursorNode(accessor);
        break;
    case WTDockingNodeTypeCreatedBySplit: {
        const fw::Ref<Node> oldDocking(accessor.floor ? dynamic_cast<Node*>(accessor.floor->dockingNode()) : nullptr);
        if (_cursorNode)
            _deleteCursorNode(accessor);
        if (!oldDocking)
            fw::logf("%s - %@ == NULL", function, "oldDockingNode");
        else if (!oldDocking->isValid())
            fw::logf("%s - %@", function, "![oldDockingNode isValid]");
        else if (!_splitDesc)
            fw::logf("%s - %@ == NULL", function, "_splitDesc");
        else
            _splitDesc->restoreStateBeforeSplit(accessor);
        break;
    }
    case WTDockingNodeTypeIsNull:
        if (accessor.floor && accessor.floor->dockingNode())
            fw::logf("%s - %@", function, "WTDockingNodeTypeIsNull : [floor dockingNode] != NULL");
        break;
    default: fw::logf("%s - %@ : %i", function, "unknown _dntype", _dntype); break;
    }
}

// ---------------------------------------------------------------------------
// Items deleted under the tool

void WallTool::itemWillBeDeleted(fw::Object* item, AccessorDoc& accessor)
{
    if (auto* wall = dynamic_cast<Wall*>(item)) {
        if (wall == _cursorWall.get()) {
            _endCursorWallUpdate(accessor);
            _cursorWall = nullptr;
        }
        wtRemove(_newWalls, wall);
        return;
    }
    auto* node = dynamic_cast<Node*>(item);
    if (!node)
        return;
    const bool endsChainWall = std::any_of(_newWalls.begin(), _newWalls.end(), [&](const fw::Ref<Wall>& w) {
        return w->originNode() == node || w->destinationNode() == node;
    });
    if (endsChainWall) {
        fw::logf("%s - %@", "-[WallTool itemWillBeDeleted:accessor:]",
                 "NODE ALREADY DELETED! -> remove should avoid crash (did it work?)");
        for (const fw::Ref<Wall>& w : WallList(_newWalls))
            if (w->originNode() == node || w->destinationNode() == node) {
                if (w.get() == _cursorWall.get()) {
                    _endCursorWallUpdate(accessor);
                    _cursorWall = nullptr;
                }
                wtRemove(_newWalls, w.get());
            }
    }
    if (node == _cursorNode.get()) {
        _cursorNode = nullptr;
        _cursorWall = nullptr;
    }
}
