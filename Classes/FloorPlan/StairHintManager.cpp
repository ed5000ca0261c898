#include "Classes/FloorPlan/StairHintManager.h"

#include "Classes/Building/LibraryModels.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/GapTools.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/IModelDocument.h"

#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>

FW_DEFINE_CLASS(StairHintManager, PendingMouseManager, fw::NotArchivable)

void StairHintManager::stairToolWillSelect(AccessorDoc& accessor)
{
    setActive(true);
    _updateCursorFromGlobalPos(accessor);
}

void StairHintManager::stairToolWillDeselect(AccessorDoc&)
{
    setActive(false);
}

void StairHintManager::setActive(bool active)
{
    if (_active == active)
        return;
    invalidateBounds();
    _active = active;
    invalidateBounds();
}

QString StairHintManager::doGetIncompletePath() const
{
    return StairTool::defaultStairModelIncompletePath();
}

fw::Size StairHintManager::itemSize(AccessorDoc& accessor)
{
    if (_sizeKnown)
        return _size;
    fw::Object* factory = accessor.document ? accessor.document->libDataFactory() : nullptr;
    ILibraryModels& models = fw::Seam<ILibraryModels>::get();
    fw::Object* libData = factory ? models.libDataForIncompletePath(factory, doGetIncompletePath()) : nullptr;
    if (!libData)
        return fw::Size();
    // The library's models do not change while a document is open.
    _size = models.sizeInEditorOf(libData);
    _sizeKnown = true;
    return _size;
}

void StairHintManager::_updateCursorFromGlobalPos(AccessorDoc& accessor)
{
    if (!_floorView)
        return;
    mouseMovedWithLocalCor(_floorView->localCor(_floorView->pointerLocationInWindow()), accessor);
}

void StairHintManager::mouseMovedWithLocalCor(fw::Point p, AccessorDoc& accessor)
{
    if (!_active)
        return;
    itemSize(accessor);
    invalidateBounds();
    _cursor = p;
    _hasCursor = true;
    invalidateBounds();
}

fw::Rect StairHintManager::bounds()
{
    if (!_active || !_hasCursor || !_sizeKnown)
        return fw::Rect();
    // Room for the outline's stroke.
    return fw::Rect(_cursor.x - _size.width / 2.0 - 2, _cursor.y - _size.height / 2.0 - 2, _size.width + 4,
                    _size.height + 4);
}

void StairHintManager::drawRect(fw::Rect, AccessorDoc&)
{
    if (!_active || !_hasCursor || !_sizeKnown || _size.width <= 0 || _size.height <= 0)
        return;
    const fw::Rect r(_cursor.x - _size.width / 2.0, _cursor.y - _size.height / 2.0, _size.width, _size.height);
    const double z = _floorView ? std::max(0.01, double(_floorView->zoomFactor())) : 1.0;
    fw::GraphicsContext::saveGraphicsState();
    fw::Ref<fw::BezierPath> outline = fw::BezierPath::bezierPathWithRect(r);
    fw::Color::calibratedRGB(0.85, 0.85, 1.0, 0.66).setFill();
    outline->fill();
    // The treads, one every 25 cm along the depth.
    fw::Ref<fw::BezierPath> lines = fw::BezierPath::bezierPath();
    for (double y = r.origin.y + 25; y < r.origin.y + r.size.height; y += 25) {
        lines->moveToPoint(fw::Point(r.origin.x, y));
        lines->lineToPoint(fw::Point(r.origin.x + r.size.width, y));
    }
    lines->appendBezierPath(*outline);
    lines->setLineWidth(1.0 / z);
    fw::Color::calibratedRGB(0.2, 0.2, 0.4, 0.66).setStroke();
    lines->stroke();
    fw::GraphicsContext::restoreGraphicsState();
}
