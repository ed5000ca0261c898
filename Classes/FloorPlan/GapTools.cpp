/*
 * Turns a click on the plan into a new door, window or stair. Mouse-down first looks for an item
 * of the same kind under the point and, if it finds one, cancels the tool instead of placing.
 * Otherwise it creates the item inside one message group and passes it to a shared finishing step
 * that selects it, moves the placement hint and registers the undo. Mouse-up then requests the
 * geometry update. The hint managers are reached through the floor view, and a missing view or
 * manager just skips the hint.
 */
#include "Classes/FloorPlan/GapTools.h"

#include "Classes/Base/CursorFactory.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/FCondition.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Building/LibraryModels.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/PendingManagers.h"
#include "Classes/FloorPlan/PlacementHints.h"
#include "Classes/FloorPlan/StairHintManager.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Model/ILibDataFactory.h"
#include "Classes/Transactions/SFMarker.h"
#include "Classes/Transactions/UndoFacade.h"
#include "Classes/Transactions/UpdateMap.h"

#include "Platform/Core/Log.h"
#include "Platform/UI/Event.h"

FW_DEFINE_CLASS(PlacingToolBase, PlanToolBase, fw::NotArchivable)
FW_DEFINE_CLASS(GapTool, PlacingToolBase, fw::NotArchivable)
FW_DEFINE_CLASS(DoorTool, GapTool, fw::NotArchivable)
FW_DEFINE_CLASS(WindowTool, GapTool, fw::NotArchivable)
FW_DEFINE_CLASS(StairTool, PlacingToolBase, fw::NotArchivable)

class CursorDescOperationNotAllowed : public CursorDescBase {
    FW_OBJECT(CursorDescOperationNotAllowed, CursorDescBase)
public:
    fw::Ref<fw::Cursor> cursor() override { return fw::Cursor::operationNotAllowedCursor(); }
};
FW_DEFINE_CLASS(CursorDescOperationNotAllowed, CursorDescBase, fw::NotArchivable)

namespace {
// Main thread only: each placement is one message group of the scene.
struct GroupMessages {
    // The result of the begin call is kept, so the destructor ends only a group that was really
    // opened. As a local object it also closes the group on an early return.
    explicit GroupMessages(AccessorDoc& a) : marker(a.GetSFMarker()) { open = SceneFeed::BeginGroupMessages(marker); }
    ~GroupMessages()
    {
        if (open)
            SceneFeed::EndGroupMessages(marker);
    }
    SFMarker* marker;
    bool open = false;
};

// Only puts the item on the marker's list; nothing is computed here. A null item or a null marker
// is ignored, so callers may pass a failed creation straight in.
void queueBaseHeight(fw::Object* item, AccessorDoc& a)
{
    if (SFMarker* marker = item ? a.GetSFMarker() : nullptr)
        marker->AddToList(SFMarker::cmdsChangeBaseHeight, item);
}

void markGeometry(AccessorDoc& a)
{
    a.MarkTrigger(UpdateMap::XML_2D_GEOMETRY);
    a.fullUpdateRequested = true;
}
}  // namespace

// ---------------------------------------------------------------------------

void PlacingToolBase::mouseUpWithLocalCor(fw::Point, AccessorFloor& accessor)
{
    markGeometry(accessor);
}

bool PlacingToolBase::keyDown(fw::Event* event, AccessorFloor&)
{
    // Other keys, and a null event, are reported as unhandled. Escape counts as handled even when
    // there is no floor view to cancel the tool.
    if (!event || event->keyCode() != fw::KeyCode::Escape)
        return false;
    if (_floorView)
        _floorView->cancelCurrentTool();
    return true;
}

void PlacingToolBase::_finishPlacement(fw::Object* item, fw::Point p, AccessorFloor& accessor)
{
    accessor.SetSelection(item);
    _hintFollows(p, accessor);
    // No document, no facade and a facade of another type all end as null here. The item then
    // stays placed and selected, but its creation is not registered for undo.
    auto* facade = dynamic_cast<UndoFacade*>(accessor.document ? accessor.document->undoFacade() : nullptr);
    if (!facade) {
        fw::logf("%s - %@ == NULL", "-[PlacingToolBase _finishPlacement]", "undoFacade");
        return;
    }
    facade->prepareUndoCreateXMLSelectable(item, accessor);
}

// ---------------------------------------------------------------------------

namespace {
struct ToolGapDefaults final : IGapToolDefaults {
    QString defaultDoorModelIncompletePath() override { return GapTool::defaultDoorModelIncompletePath(); }
    QString defaultWindowModelIncompletePath() override { return GapTool::defaultWindowModelIncompletePath(); }
};
}  // namespace

IGapToolDefaults& gapToolDefaults()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static ToolGapDefaults defaults;
    return defaults;
}

QString GapTool::defaultDoorModelIncompletePath() { return QStringLiteral("Models:Doors2/Config/C_Door_Simple_1.xml"); }
QString GapTool::defaultWindowModelIncompletePath()
{
    return QStringLiteral("Models:Windows2/Config/C_Window_Simple_1.xml");
}

fw::Object* GapTool::receivingWall(fw::Point p, AccessorDoc& accessor)
{
    // The cast is valid only because the accessor's kind is tested first. A plain document
    // accessor, or a floor accessor without a floor, falls back to the building's selected floor.
    Floor* floor = IsAccessorFloor(&accessor) ? static_cast<AccessorFloor&>(accessor).floor : nullptr;
    if (!floor && accessor.building)
        floor = accessor.building->selectedFloor();
    return floor ? WallWithGapDockBoundsForPoint(accessor, floor, p.x, p.y) : nullptr;
}

fw::Ref<ICursorDesc> GapTool::cursorDescForLocalCor(fw::Point p, AccessorDoc& accessor)
{
    // Asks the same function as the mouse-down, so the cursor and the click agree on whether a
    // wall takes the gap.
    if (receivingWall(p, accessor))
        return CursorFactory::cursorDescCrosshair();
    static fw::Ref<ICursorDesc> notAllowed = fw::make<CursorDescOperationNotAllowed>();
    return notAllowed;
}

void GapTool::mouseDownWithLocalCor(fw::Point p, AccessorFloor& accessor)
{
    if (!accessor.floor)
        return;
    // Must come before the wall test: a point on an existing gap can also lie within its wall's
    // dock bounds, and the click would then create a second gap there.
    if (GapForPoint(accessor, accessor.floor, p.x, p.y)) {
        if (_floorView)
            _floorView->cancelCurrentTool();
        return;
    }
    fw::Object* wall = receivingWall(p, accessor);
    if (!wall) {
        // An opening belongs in a wall: the cursor showed that none takes it here.
        fw::logf("%s - %@", "-[GapTool mouseDownWithLocalCor:accessor:]", "no wall under the point");
        return;
    }
    // Opened only after the refusals above, so a rejected click sends no group. It spans both
    // creation and finishing.
    GroupMessages group(accessor);
    fw::Object* gap = doCreateGap(p, accessor, wall);
    if (!gap)
        return;
    _finishPlacement(gap, p, accessor);
}

void GapTool::_hintFollows(fw::Point p, AccessorFloor& accessor)
{
    if (GapHintManager* hint = _floorView ? _floorView->gapHintManager() : nullptr)
        hint->mouseMovedWithLocalCor(p, accessor);
}

fw::Object* GapTool::doCreateGap(fw::Point, AccessorFloor&, fw::Object*)
{
    _logHasToBeOverwritten("-[GapTool doCreateGap:accessor:wall:]");
    return nullptr;
}

fw::Object* DoorTool::doCreateGap(fw::Point p, AccessorFloor& accessor, fw::Object* wall)
{
    // A null door needs no test here: the queueing ignores it and the mouse-down stops before
    // finishing.
    fw::Object* door = FloorItemFactory::createDoor(p, true, wall, accessor);
    // Its base height is computed when the accessor ends.
    queueBaseHeight(door, accessor);
    return door;
}

void DoorTool::prepareSelection(AccessorFloor& accessor)
{
    if (GapHintManager* hint = _floorView ? _floorView->gapHintManager() : nullptr)
        hint->doorToolWillSelect(accessor);
}

void DoorTool::prepareDeselection(AccessorFloor& accessor)
{
    if (GapHintManager* hint = _floorView ? _floorView->gapHintManager() : nullptr)
        hint->doorToolWillDeselect(accessor);
}

// Unlike a door, a window is not queued for a base height change.
fw::Object* WindowTool::doCreateGap(fw::Point p, AccessorFloor& accessor, fw::Object* wall)
{
    return FloorItemFactory::createWindow(p, true, wall, accessor);
}

void WindowTool::prepareSelection(AccessorFloor& accessor)
{
    if (GapHintManager* hint = _floorView ? _floorView->gapHintManager() : nullptr)
        hint->windowToolWillSelect(accessor);
}

void WindowTool::prepareDeselection(AccessorFloor& accessor)
{
    if (GapHintManager* hint = _floorView ? _floorView->gapHintManager() : nullptr)
        hint->windowToolWillDeselect(accessor);
}

// ---------------------------------------------------------------------------

QString StairTool::defaultStairModelIncompletePath() { return QStringLiteral("Models:Stairs/Config/C_Stair_Simple_1.xml"); }

void StairTool::mouseDownWithLocalCor(fw::Point p, AccessorFloor& accessor)
{
    if (!accessor.floor)
        return;
    // The condition accepts everything, so any stair found under the point cancels the tool.
    if (StairForPoint(accessor, accessor.floor, AcceptEverythingFCondition::Instance(), p.x, p.y)) {
        if (_floorView)
            _floorView->cancelCurrentTool();
        return;
    }
    GroupMessages group(accessor);
    StairHintManager* hint = _floorView ? _floorView->stairHintManager() : nullptr;
    // Without a hint manager the size is zero, and the click then becomes the stair's corner
    // instead of its centre.
    const fw::Size size = hint ? hint->itemSize(accessor) : fw::Size();
    // The click is the stair's centre.
    fw::Object* stair = doCreateStair(fw::Point(p.x - size.width / 2.0, p.y - size.height / 2.0), accessor);
    if (!stair)
        return;
    // Requested here as well as on mouse-up, so the update does not wait for the button's release.
    markGeometry(accessor);
    // Passes the click itself, not the shifted corner, because the hint treats the point as a
    // pointer position. With a size of 100 by 260, a click at (500, 400) puts the corner at (450,
    // 270), while the hint still gets (500, 400).
    _finishPlacement(stair, p, accessor);
}

void StairTool::_hintFollows(fw::Point p, AccessorFloor& accessor)
{
    if (StairHintManager* hint = _floorView ? _floorView->stairHintManager() : nullptr)
        hint->mouseMovedWithLocalCor(p, accessor);
}

fw::Object* StairTool::doCreateStair(fw::Point p, AccessorFloor& accessor)
{
    // A missing document, factory or model all lead to the one null test below, so the log line
    // does not tell which was absent.
    ILibDataFactory* factory = accessor.document ? accessor.document->libDataFactory() : nullptr;
    fw::Object* libData = factory ? factory->libDataObjectForIncompletePath(defaultStairModelIncompletePath()) : nullptr;
    if (!libData) {
        fw::logf("%s - %@ == NULL ( %@ )", "-[StairTool doCreateStair:accessor:]", "libData",
                 defaultStairModelIncompletePath());
        return nullptr;
    }
    fw::Object* stair = FloorItemFactory::createFurnitureWithLibData(libData, p, nullptr, nullptr, accessor);
    queueBaseHeight(stair, accessor);
    return stair;
}

void StairTool::prepareSelection(AccessorFloor& accessor)
{
    if (StairHintManager* hint = _floorView ? _floorView->stairHintManager() : nullptr)
        hint->stairToolWillSelect(accessor);
}

void StairTool::prepareDeselection(AccessorFloor& accessor)
{
    if (StairHintManager* hint = _floorView ? _floorView->stairHintManager() : nullptr)
        hint->stairToolWillDeselect(accessor);
}
