/*
 * Keeps the floor plan's zoom as an index into a fixed table of steps, stored in the document's
 * properties rather than in the manager. Reads go back to that property, so a change to it from
 * elsewhere is picked up on the next query. Stepping or resetting writes only the index; the view
 * takes on the matching factor when initFloorViewZoom or updateZoom runs.
 */
#include "Classes/FloorPlan/ZoomManager.h"

#include "Classes/Base/ObjectExt.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/FloorViewDocument.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Format.h"

#include <algorithm>
#include <memory>

FW_DEFINE_CLASS(ZoomManager, Manager, fw::NotArchivable)

namespace {
const QString kZoomIndexKeyPath = QStringLiteral("properties.zoomIndex");
// Ascending percentages; the index bounds and the increment and decrement tests rely on this order
// and on kZoomStepCount matching the length.
constexpr double kZoomSteps[7] = {12.5, 25, 37.5, 50, 75, 100, 200};
constexpr int kZoomStepCount = 7;
}  // namespace

const std::vector<double>& ZoomManager::buildZoomArray()
{
    static const std::vector<double> shared(std::begin(kZoomSteps), std::end(kZoomSteps));
    return shared;
}

QStringList ZoomManager::buildZoomNameArray()
{
    QStringList names;
    // Labels show twice the table value: step 37.5 reads "75 %", while its factor is 0.375.
    for (double v : kZoomSteps)
        names << fw::formatLocalized("%.0f ", 2 * v) + "%";
    return names;
}

Manager* ZoomManager::initWithAccessor(AccessorDoc& accessor)
{
    Manager::initWithAccessor(accessor);
    _zooms = buildZoomArray();
    _zoomNames = buildZoomNameArray();
    return this;
}

int ZoomManager::selectedZoomIndex() const
{
    fw::Object* owner = _document ? _document->propertiesOwner() : nullptr;
    if (!owner)
        return DefaultZoomIndex;
    const fw::Value stored = owner->valueForKeyPath(kZoomIndexKeyPath);
    if (stored.isNull())
        return DefaultZoomIndex;
    // Clamped while still 64-bit, so an oversized stored number cannot wrap when narrowed to int;
    // a stored 9 gives 6, the last step.
    return int(std::clamp<qint64>(stored.toInt(), 0, kZoomStepCount - 1));
}

float ZoomManager::zoomFactorForIndex(int index)
{
    return float(kZoomSteps[std::clamp(index, 0, kZoomStepCount - 1)] * 0.01);
}

float ZoomManager::selectedZoomFactor() const
{
    return zoomFactorForIndex(selectedZoomIndex());
}

bool ZoomManager::canIncrementZoom() const { return selectedZoomIndex() < kZoomStepCount - 1; }
bool ZoomManager::canDecrementZoom() const { return selectedZoomIndex() > 0; }

void ZoomManager::_writeZoomIndex(int index)
{
    if (fw::Object* owner = _document ? _document->propertiesOwner() : nullptr)
        ObjectExt::bcPutInt(owner, index, kZoomIndexKeyPath);
}

bool ZoomManager::incrementZoom()
{
    if (!canIncrementZoom())
        return false;
    _writeZoomIndex(selectedZoomIndex() + 1);
    return true;
}

bool ZoomManager::decrementZoom()
{
    if (!canDecrementZoom())
        return false;
    _writeZoomIndex(selectedZoomIndex() - 1);
    return true;
}

bool ZoomManager::setDefaultZoom()
{
    if (selectedZoomIndex() == DefaultZoomIndex)
        return false;
    _writeZoomIndex(DefaultZoomIndex);
    return true;
}

void ZoomManager::initFloorViewZoom()
{
    // Unlike updateZoom, this path needs no accessor: it sets the factor and asks for a redraw.
    if (!_floorView || _floorView->zoomFactor() == selectedZoomFactor())
        return;
    _floorView->setZoomFactor(selectedZoomFactor());
    _floorView->setNeedsDisplay(true);
}

void ZoomManager::updateZoom()
{
    if (!_floorView)
        return;
    const float wanted = selectedZoomFactor();
    if (_floorView->zoomFactor() == wanted)
        return;
    AccessorDoc* live = GetCurrentAccessor();
    // Declared outside the block so that an accessor created here lives until the triggers and the
    // update request below have been set on it.
    std::unique_ptr<AccessorDoc> own;
    if (!live) {
        if (!_floorView->modelDocument())
            return;
        own = std::make_unique<AccessorDoc>(_floorView->modelDocument(), AccessorReason::AdHocChange, true);
        live = own.get();
    }
    _floorView->setZoomFactor(wanted);
    _floorView->resetCursorRects();
    live->services->invalidateTrigger("CURSOR");
    live->services->invalidateTrigger("FV DID RESIZE");
    // The update's view-size updater refits the view, keeping the model point at its centre.
    live->fullUpdateRequested = true;
}
