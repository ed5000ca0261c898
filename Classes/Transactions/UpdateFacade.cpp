/*
 * Writes changed items and selection to the data model, re-sorts a floor's items, and hands out
 * the updaters that do so. Every full run works through the accessor it is given.
 */
#include "Classes/Transactions/UpdateFacade.h"
#include "Classes/Model/GraphicsView.h"

#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/IACBehaviour.h"
#include "Classes/Transactions/PlanItem.h"
#include "Classes/Transactions/UpdateGraphSeams.h"
#include "Classes/Transactions/ViewUpdaters.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"
#include "Platform/UI/View.h"

void ApplyItemsUpdater::fullChange(AccessorDoc& accessor, QueueContext*)
{
    // The cast holds only for a floor accessor; with another kind the run does nothing.
    if (IsAccessorFloor(&accessor))
        ApplyItemsToDataModel_Floor(static_cast<AccessorFloor&>(accessor));
}

void ApplySelectionUpdater::fullChange(AccessorDoc& accessor, QueueContext*)
{
    // A false result ends the run before editors, view and listeners are told.
    if (!ApplySelectionToDataModel_Doc(accessor))
        return;
    accessor.RebuildFieldEditors();
    // The view's managers and the document's controllers hear of the new selection.
    fw::Seam<IViewUpdaters>::get().selectionDidChange(accessor);
    if (auto* planView = accessor.floorView)
        planView->setNeedsDisplay(true);
    fw::Seam<IDocumentSelectionListeners>::get().documentSelectionDidChange(accessor);
}

void SortLevelUpdater::fullChange(AccessorDoc& accessor, QueueContext*)
{
    if (accessor.behaviour)
        accessor.behaviour->ResortItemsInFloor();
}

// A minor run sorts nothing and only records that a sort is owed.
void SortLevelUpdater::minorChange(AccessorDoc&, QueueContext*) { GetPendingMinorChanges().sortLevel = true; }

IMapUpdater* UpdateFacade::applyItemsUpdater()
{
    // Later calls return the same pointer, which ConvertUpdaterBG relies on when it compares
    // updaters by address.
    static ApplyItemsUpdater* u = new ApplyItemsUpdater;
    return u;
}

IMapUpdater* UpdateFacade::applySelectionUpdater()
{
    static ApplySelectionUpdater* u = new ApplySelectionUpdater;
    return u;
}

IMapUpdater* UpdateFacade::sortLevelUpdater()
{
    static SortLevelUpdater* u = new SortLevelUpdater;
    return u;
}
