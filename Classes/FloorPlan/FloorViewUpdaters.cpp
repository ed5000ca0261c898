#include "Classes/FloorPlan/FloorViewUpdaters.h"

#include "Classes/Building/FullUpdate.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/HighlightManagers.h"
#include "Classes/FloorPlan/KeyMoveManagers.h"
#include "Classes/FloorPlan/ModifierManager.h"
#include "Classes/FloorPlan/MultiSelectionRep.h"
#include "Classes/FloorPlan/SelectionManagers.h"
#include "Classes/FloorPlan/ToolManager.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/UpdateGraphSeams.h"
#include "Classes/Transactions/UpdateMap.h"

#include "Platform/Core/Log.h"

namespace {
FloorView* floorViewOf(AccessorDoc& accessor)
{
    return accessor.document ? dynamic_cast<FloorView*>(accessor.document->floorView()) : nullptr;
}

struct FloorViewUpdaters final : IViewUpdaters {
    bool updateOptimalFloorViewSize(AccessorDoc& accessor, QueueContext*, bool, bool background) override
    {
        // The background editor's preview sizes itself.
        if (background) {
            fw::logMissing("BgOptimalFloorViewSizeUpdater::fullChange");
            return true;
        }
        // The plan's size spans every floor: after a read, the last floor's update sets it.
        if (FullUpdate::defersBuildingWork())
            return true;
        FloorView* view = floorViewOf(accessor);
        return view ? view->optimalRectDidChange(accessor.services.get()) : true;
    }
    void updateCursor(AccessorDoc& accessor, QueueContext* queueContext, bool background) override
    {
        // The background editor's canvas sets its own cursor.
        if (background)
            return;
        FloorView* view = floorViewOf(accessor);
        if (!view || !view->toolManager() || !view->cursorManager())
            return;
        const fw::Point at = MouseLocationForQueueContext(queueContext, view);
        view->cursorManager()->setCursorDesc(view->toolManager()->cursorDescForLocalCor(at, accessor));
    }
    // The document's inspector is the fields view (the application joins it to these updaters); the
    // background editor's accessor reaches its own inspector directly.
    void updateFieldsView(AccessorDoc&, QueueContext*, bool) override {}
    void selectionDidChange(AccessorDoc& accessor) override
    {
        auto* view = FloorView::of(accessor.floorView);
        if (!view)
            return;
        if (DependencyManager* m = view->dependencyManager())
            m->selectionDidChange(accessor);
        if (GLViewSelectionManager* m = view->glViewSelectionManager())
            m->selectionDidChange(accessor);
        if (KeyMoveCamManager* m = view->keyMoveCamManager())
            m->selectionDidChange(accessor);
        if (MultiSelectionRotateManager* m = view->multiSelectionRotateManager())
            m->selectionDidChange(accessor);
    }
};
}  // namespace

IViewUpdaters& floorViewUpdaters()
{
    static FloorViewUpdaters updaters;
    return updaters;
}
