/*
 * Works out how much of the model a graphics view should cover and supplies fallback answers for
 * plan tools. Rectangles are gathered into a ViewRegion, whose isEmpty flag separates "nothing
 * yet" from a real rectangle. The current view port is added to that region only while a file-wide
 * suspend counter is zero, so begin and end calls have to be balanced. Tools keep plain pointers
 * to their floor view and its document, set once by the init method. The base answers log a
 * message and return false or null, which subclasses replace by overriding.
 */
#include "Classes/FloorPlan/PlanTools.h"

#include "Classes/Base/CursorFactory.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/Model/GraphicsView.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Log.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Window.h"

#include <cmath>

FW_DEFINE_CLASS(GVTool_Default, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(ToolBase, GVTool_Default, fw::NotArchivable)
FW_DEFINE_CLASS(PlanToolBase, ToolBase, fw::NotArchivable)

namespace {
// Shared by every view and tool. Suspensions nest: after two begins and one end it is 1, and
// uniting stays off.
int gShared_GVTool_Default_suspendCounter = 0;

void uniteIntegralFVRect(ViewRegion& region, const fw::Rect& r)
{
    if (region.isEmpty) {
        region.isEmpty = false;
        // The first rectangle is stored unrounded, so fractional edges remain until a second one
        // is united.
        region.rect = r;
        return;
    }
    const double minX = std::floor(std::min(region.rect.origin.x, r.origin.x));
    const double minY = std::floor(std::min(region.rect.origin.y, r.origin.y));
    const double maxX = std::ceil(std::max(region.rect.origin.x + region.rect.size.width, r.origin.x + r.size.width));
    const double maxY = std::ceil(std::max(region.rect.origin.y + region.rect.size.height, r.origin.y + r.size.height));
    region.rect = fw::Rect(minX, minY, maxX - minX, maxY - minY);
}
}  // namespace

fw::Ref<GVTool_Default> GVTool_Default::tool()
{
    auto t = fw::make<GVTool_Default>();
    fw::Application::releaseAtEndOfEvent(t);
    return t;
}

void GVTool_Default::beginSuspend(bool on)
{
    if (on)
        ++gShared_GVTool_Default_suspendCounter;
}

void GVTool_Default::endSuspend(bool on)
{
    // Pass the same flag as to beginSuspend: a false begin added nothing, so its end must subtract
    // nothing.
    if (!on)
        return;
    --gShared_GVTool_Default_suspendCounter;
    if (gShared_GVTool_Default_suspendCounter < 0) {
        fw::logf("%s - %@ : %i", "+[GVTool_Default endSuspend:]", "gShared_GVTool_Default_suspendCounter",
                 gShared_GVTool_Default_suspendCounter);
        // An end without a begin must not switch the uniting off for good.
        gShared_GVTool_Default_suspendCounter = 0;
    }
}

int GVTool_Default::suspendCounter()
{
    return gShared_GVTool_Default_suspendCounter;
}

void GVTool_Default::uniteIntegralRect(ViewRegion& region, const fw::Rect& r)
{
    uniteIntegralFVRect(region, r);
}

ViewRegion GVTool_Default::optimalRectForAllViews(AccessorDoc& accessor, GraphicsView* view)
{
    // A floor view takes the whole accessor, other views just its services. A null view fails the
    // cast too and ends with a default region.
    if (auto* floorView = dynamic_cast<FloorView*>(view))
        return floorView->optimalRectForAllObjectsInCurrentLayer(accessor);
    return view ? view->optimalRectForAllObjectsInCurrentLayer(accessor.services.get()) : ViewRegion();
}

void GVTool_Default::reFocusAfterOptimalRectDidChange(fw::Point modelCenter, GraphicsView* view)
{
    if (view)
        view->focusModelPoint(modelCenter, false);
}

void GVTool_Default::uniteWithCurrentViewPortInModelBounds(ViewRegion* region, GraphicsView* view)
{
    if (gShared_GVTool_Default_suspendCounter != 0 || !region || !view)
        return;
    uniteIntegralFVRect(*region, view->doGetCurrentViewPortInModelBounds());
}

// ---------------------------------------------------------------------------

ToolBase* ToolBase::initWithFloorView(FloorView* floorView)
{
    // A null view also leaves the document null, so both messages are logged and the tool is still
    // returned.
    _floorView = floorView;
    _document = floorView ? floorView->floorViewDocument() : nullptr;
    if (!_document)
        fw::logf("%s - %@ == NULL", "-[ToolBase initWithFloorView:]", "_document");
    if (!_floorView)
        fw::logf("%s - %@ == NULL", "-[ToolBase initWithFloorView:]", "_floorView");
    return this;
}

void ToolBase::_logHasToBeOverwritten(const char* operation) const
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", operation, className());
}

fw::Ref<ICursorDesc> ToolBase::cursorDescForGlobalCor(AccessorDoc& accessor)
{
    if (!_floorView)
        return nullptr;
    // The call is virtual, so a subclass that overrides only the local variant also determines the
    // cursor here.
    return cursorDescForLocalCor(_floorView->localCor(_floorView->pointerLocationInWindow()), accessor);
}

fw::Ref<ICursorDesc> ToolBase::cursorDescForLocalCor(fw::Point, AccessorDoc&)
{
    _logHasToBeOverwritten("-[ToolBase cursorDescForLocalCor:accessor:]");
    return nullptr;
}

// False means "not blocked", so a tool lacking an override lets the operation proceed and leaves a
// log line.
bool ToolBase::blocksContextMenus() { _logHasToBeOverwritten("-[ToolBase blocksContextMenus]"); return false; }
bool ToolBase::blocksUndo() { _logHasToBeOverwritten("-[ToolBase blocksUndo]"); return false; }
bool ToolBase::blocksDeleting() { _logHasToBeOverwritten("-[ToolBase blocksDeleting]"); return false; }
bool ToolBase::blocksSelectionChange() { _logHasToBeOverwritten("-[ToolBase blocksSelectionChange]"); return false; }
bool ToolBase::blocks2D3DSwitches() { _logHasToBeOverwritten("-[ToolBase blocks2D3DSwitches]"); return false; }

bool ToolBase::doAutoscrollByMouseDragged(fw::Point)
{
    _logHasToBeOverwritten("-[ToolBase doAutoscrollByMouseDragged:]");
    return false;
}

bool ToolBase::doAutoscrollByMouseMoved(fw::Point)
{
    _logHasToBeOverwritten("-[ToolBase doAutoscrollByMouseMoved:]");
    return false;
}

void ToolBase::itemWillBeDeleted(fw::Object*, AccessorDoc&)
{
    _logHasToBeOverwritten("-[ToolBase itemWillBeDeleted:accessor:]");
}

// ---------------------------------------------------------------------------

fw::Ref<ICursorDesc> PlanToolBase::cursorDescForLocalCor(fw::Point, AccessorDoc&)
{
    // Both arguments are ignored: the crosshair shows everywhere unless a tool overrides this.
    return CursorFactory::cursorDescCrosshair();
}
