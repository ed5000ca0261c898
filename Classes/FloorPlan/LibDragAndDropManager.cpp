/*
 * Handles library items dragged onto the plan, from the first hover to the created object. During
 * a drag, _wall holds the wall that would receive a door or window; updates change it and drawRect
 * highlights it. A drop creates the item and then takes the same path as leaving the view, which
 * clears the highlight. Other items have no receiving wall and so show no highlight.
 */
#include "Classes/FloorPlan/LibDragAndDropManager.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Building/LibraryModels.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/Base/PlanDragTypes.h"
#include "Classes/FloorPlan/PlanEditUndo.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/GraphicsBaseObject.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorFloor.h"

#include "Platform/Core/Log.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/DragAndDrop.h"
#include "Platform/UI/Window.h"

FW_DEFINE_CLASS(LibDragAndDropManager, PendingManager, fw::NotArchivable)

namespace {
fw::Object* lddDraggedLibData(fw::DraggingInfo* info)
{
    ILibraryDragSource* source = info ? libraryDragSource(info->draggingSource()) : nullptr;
    // The result is null both for a null info and for a source that is not a library drag source.
    return source ? source->draggedLibData() : nullptr;
}

bool lddHasCategory(const QStringList& categories, const char* lower, const char* upper)
{
    // Only these two spellings match, because the comparison is case-sensitive.
    return categories.contains(QString::fromLatin1(lower)) || categories.contains(QString::fromLatin1(upper));
}

Wall* lddReceivingWall(fw::Point p, AccessorFloor& a)
{
    // Null means that there is no floor or that the point hits no wall. The item factory is then
    // given a null wall.
    return a.floor ? dynamic_cast<Wall*>(WallWithGapDockBoundsForPoint(a, a.floor, p.x, p.y)) : nullptr;
}
}  // namespace

Manager* LibDragAndDropManager::initWithAccessor(AccessorDoc& accessor)
{
    Manager::initWithAccessor(accessor);
    _flushData();
    return this;
}

void LibDragAndDropManager::_flushData()
{
    _cor = fw::Point();
    _wall = nullptr;
}

bool LibDragAndDropManager::libDataRepresentsGap(fw::Object* libData)
{
    // These are the categories createFromLibData tests, so the highlight appears for the same
    // items that are created with a wall.
    const QStringList categories = fw::Seam<ILibraryModels>::get().categoriesOf(libData);
    return lddHasCategory(categories, "doors", "Doors") || lddHasCategory(categories, "windows", "Windows");
}

bool LibDragAndDropManager::_isDraggingLibGapItem(fw::DraggingInfo* info) const
{
    fw::Object* libData = lddDraggedLibData(info);
    return libData && libDataRepresentsGap(libData);
}

bool LibDragAndDropManager::fvdAcceptsDraggingInfo(fw::DraggingInfo* info)
{
    return info && libraryDragSource(info->draggingSource());
}

unsigned LibDragAndDropManager::fvdDraggingEntered(fw::DraggingInfo*, AccessorFloor&)
{
    _flushData();
    // _flushData asks for no repaint, so the whole view is redrawn in case an earlier highlight is
    // still visible.
    if (_floorView)
        _floorView->setNeedsDisplay(true);
    return fw::DragOperationCopy;
}

unsigned LibDragAndDropManager::fvdDraggingUpdated(fw::DraggingInfo* info, AccessorFloor& a)
{
    // This is also the way out for a null info, so the code below can use info directly.
    if (!_isDraggingLibGapItem(info)) {
        _flushData();
        return fw::DragOperationCopy;
    }
    _cor = _floorView ? _floorView->localCor(info->draggingLocation()) : fw::Point();
    Wall* wall = lddReceivingWall(_cor, a);
    // A repaint is needed only when the wall changes, and then for both the old and the new one.
    // Moving along the same wall redraws nothing.
    if (wall != _wall && _floorView) {
        for (Wall* w : {_wall, wall})
            if (w)
                _floorView->invalidateModelBounds(w->bounds(_floorView->zoomFactor()));
    }
    _wall = wall;
    return fw::DragOperationCopy;
}

void LibDragAndDropManager::fvdDraggingExited(fw::DraggingInfo*, AccessorFloor&)
{
    // This has to come before the flush, which forgets the wall whose area needs repainting.
    if (_wall && _floorView)
        _floorView->invalidateModelBounds(_wall->bounds(_floorView->zoomFactor()));
    _flushData();
}

bool LibDragAndDropManager::fvdPerformDragOperation(fw::DraggingInfo* info, AccessorFloor& a)
{
    fw::Object* libData = lddDraggedLibData(info);
    if (!libData)
        return false;
    const fw::Point p = _floorView ? _floorView->localCor(info->draggingLocation()) : fw::Point();
    createFromLibData(libData, nullptr, p, a);
    // The item now exists, so the highlight is repainted away and the wall forgotten.
    fvdDraggingExited(info, a);
    return true;
}

void LibDragAndDropManager::drawRect(fw::Rect, AccessorDoc&)
{
    fw::BezierPath* outline = _wall ? _wall->intersectionPath() : nullptr;
    if (!outline || outline->isEmpty())
        return;
    const double z = _floorView ? _floorView->zoomFactor() : 1.0;
    fw::GraphicsContext::saveGraphicsState();
    // The fill is partly transparent, so the wall's own drawing shows through.
    fw::Color::calibratedRGB(0.85, 0.85, 1.0, 0.75).setFill();
    outline->fill();
    fw::Color::blackColor().setStroke();
    // The wall's own path keeps its line width: stroke a copy.
    fw::Ref<fw::BezierPath> path = fw::BezierPath::bezierPath();
    path->appendBezierPath(*outline);
    path->setLineWidth(1.0 / z);
    path->stroke();
    fw::GraphicsContext::restoreGraphicsState();
}

void LibDragAndDropManager::itemWillBeDeleted(fw::Object* item, AccessorDoc&)
{
    // The wall is dropped before it goes away, or drawRect would use a deleted object.
    if (item && item == _wall)
        _flushData();
}

fw::Object* LibDragAndDropManager::createFromLibData(fw::Object* libData, DocumentHandle*, fw::Point p, AccessorFloor& a)
{
    if (!libData || !a.floor) {
        fw::logf("%s - %@ == NULL", "+[LibDragAndDropManager createFromLibData:inDocument:atPos:accessor:]",
                 QString::fromLatin1(!libData ? "libData" : "floor"));
        return nullptr;
    }
    ILibraryModels& models = fw::Seam<ILibraryModels>::get();
    const QStringList categories = models.categoriesOf(libData);
    fw::Object* item = nullptr;
    // Doors are tested first, so an item in both categories becomes a door. The wall is looked up
    // from the drop point instead of taken from _wall, so this works without a preceding hover.
    if (lddHasCategory(categories, "doors", "Doors")) {
        item = FloorItemFactory::createDoor(p, true, libData, lddReceivingWall(p, a), a);
    } else if (lddHasCategory(categories, "windows", "Windows")) {
        item = FloorItemFactory::createWindow(p, true, libData, lddReceivingWall(p, a), a);
    } else {
        // Centred on the drop point.
        const fw::Size size = models.sizeInEditorOf(libData);
        // An item of size 80 by 60 dropped at (200, 100) gets its corner at (160, 70).
        item = FloorItemFactory::createFurnitureWithLibData(
            libData, fw::Point(p.x - size.width / 2.0, p.y - size.height / 2.0), nullptr, nullptr, a);
    }
    auto* created = dynamic_cast<GraphicsBaseObject*>(item);
    // A failed creation returns here, before an update is opened that would need closing.
    if (!created)
        return nullptr;
    auto* view = FloorView::of(a.floorView);
    const std::vector<fw::Ref<GraphicsBaseObject>> updated{fw::Ref<GraphicsBaseObject>(created)};
    // The EndUpdateItems below takes the same list and name. An early return between the two would
    // leave the update open.
    a.services->BeginUpdateItems(updated, QStringLiteral("LibDragAndDropManager"));
    if (view) {
        if (AlignManager* align = view->alignManager())
            align->hideAlignHandle();
        // The running tool is cancelled before the selection changes to the new item.
        view->cancelCurrentTool();
    }
    fw::Seam<IPlanEditUndo>::get().prepareUndoCreateXMLSelectable(item, a);
    a.SetSelection(item);
    a.services->invalidateTrigger(QStringLiteral("CURSOR"));
    a.services->setCursorLocation(p);
    a.services->setFullUpdateRequested();
    a.services->EndUpdateItems(updated, QStringLiteral("LibDragAndDropManager"));
    // The drag may have begun in another view, so the plan takes the keyboard focus and the next
    // keys go to the new item.
    if (view)
        if (fw::Window* w = view->window())
            w->makeFirstResponder(view);
    return item;
}
