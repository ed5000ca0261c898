/*
 * Ties a manager to the floor view and document found through an accessor, and supplies fallback
 * answers to the view's broadcasts. Drawing, bounds and item deletion merely log here that a
 * subclass has to answer them.
 */
#include "Classes/FloorPlan/Manager.h"

#include "Classes/FloorPlan/FloorView.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"

#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(Manager, fw::Object, fw::NotArchivable)

Manager* Manager::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[Manager init]", className());
    return this;
}

Manager* Manager::initWithAccessor(AccessorDoc& accessor)
{
    _floorView = FloorView::of(accessor.floorView);
    // Without a floor view the manager joins nothing and both pointers stay null; a missing
    // document is logged, but the manager still joins the view.
    if (!_floorView) {
        fw::logf("%s - %@ == NULL", "-[Manager initWithAccessor:]", "_floorView");
        return this;
    }
    _document = _floorView->floorViewDocument();
    if (!_document)
        fw::logf("%s - %@ == NULL", "-[Manager initWithAccessor:]", "_document");
    _floorView->addManager(this);
    return this;
}

void Manager::setDocumentToNull()
{
    // With the view pointer cleared, a late invalidateBounds does nothing.
    _floorView = nullptr;
    _document = nullptr;
}

void Manager::_logHasToBeOverwritten(const char* operation) const
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", operation, className());
}

void Manager::drawRect(fw::Rect, AccessorDoc&)
{
    _logHasToBeOverwritten("-[Manager drawRect:accessor:]");
}

fw::Rect Manager::bounds()
{
    _logHasToBeOverwritten("-[Manager bounds]");
    return fw::Rect();
}

void Manager::invalidateBounds()
{
    // The rectangle comes from the subclass's bounds(), in model coordinates.
    if (_floorView)
        _floorView->invalidateModelBounds(bounds());
}

void Manager::itemWillBeDeleted(fw::Object*, AccessorDoc&)
{
    _logHasToBeOverwritten("-[Manager itemWillBeDeleted:accessor:]");
}

AccessorFloor* ManagerAccessorFloor(AccessorDoc& accessor)
{
    return AsAccessorFloor(&accessor);
}
