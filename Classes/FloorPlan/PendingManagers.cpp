#include "Classes/FloorPlan/PendingManagers.h"

#include "Classes/FloorPlan/NodeSnapManager.h"

#include "Platform/Core/Log.h"

// The update graph's selection updater tells these by name; they keep nothing of the selection yet.
static void setupPendingManager(fw::Class& c)
{
    c.addMethod("selectionDidChange:", [](fw::Object*, const fw::Arguments&) { return fw::Value(); });
}
FW_DEFINE_CLASS_WITH(PendingManager, Manager, fw::NotArchivable, setupPendingManager)
FW_DEFINE_CLASS(PendingMouseManager, PendingManager, fw::NotArchivable)
FW_DEFINE_CLASS(PendingSnapManager, PendingManager, fw::NotArchivable)
FW_DEFINE_CLASS(PendingDropManager, PendingManager, fw::NotArchivable)
FW_DEFINE_CLASS(PendingKeyMoveManager, PendingManager, fw::NotArchivable)
