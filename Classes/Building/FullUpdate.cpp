/*
 * Walks the building's floors in list order and, for each, takes the gaps off their walls, docks
 * them again and starts an update with the whole map invalidated. The entry points differ in two
 * flags: whether room surfaces are settled first, and whether stored heights are kept. Two globals
 * carry the mode to the updaters, which ask for it while a floor's update runs.
 */
#include "Classes/Building/FullUpdate.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/RoomUpdaterMemo.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/IACBehaviour.h"
#include "Classes/Model/IModelDocument.h"

#include "Platform/Core/RunLoop.h"

#include <QtCore/QHash>

namespace {
const char* const kDelayedTag = "FullUpdate";
// A count, so that a run nested in another does not end the outer one's mode when it finishes.
int gKeepingStoredHeights = 0;
bool gDeferringBuildingWork = false;

std::vector<fw::Ref<Gap>> gapsOf(AccessorDoc& a)
{
    // Strong references in a list of its own: docking may change the floor's list while the caller
    // walks this one.
    std::vector<fw::Ref<Gap>> gaps;
    if (fw::Array* list = a.behaviour ? a.behaviour->GapsInFloor() : nullptr)
        for (const fw::Value& v : *list)
            if (Gap* g = v.as<Gap>())
                gaps.emplace_back(g);
    return gaps;
}
}  // namespace

void FullUpdate::updateWithDocument(IModelDocument* document) { _updateWithDocument(document, false, false); }

void FullUpdate::updateAfterRead(IModelDocument* document) { _updateWithDocument(document, true, true); }

bool FullUpdate::keepsStoredHeights() { return gKeepingStoredHeights > 0; }

void FullUpdate::_updateWithDocument(IModelDocument* document, bool afterRead, bool keepHeights)
{
    Building* building = document ? document->building() : nullptr;
    fw::Array* floors = building ? building->floors() : nullptr;
    if (!floors)
        return;
    // Adds 1 or 0 and takes the same amount back on leaving the scope, however that happens.
    struct Keeping {
        bool on;
        explicit Keeping(bool k) : on(k) { gKeepingStoredHeights += on; }
        ~Keeping() { gKeepingStoredHeights -= on; }
    } keeping(keepHeights);
    // A snapshot: the updates must not see floors added by what they trigger.
    const auto list = floors->values();
    // With three floors and heights kept, positions 0 and 1 defer the building's work and position
    // 2 does it; without kept heights no floor defers.
    for (size_t i = 0; i < list.size(); ++i)
        if (Floor* f = list[i].as<Floor>()) {
            if (afterRead)
                RoomUpdaterMemo::settle(f);
            // What spans the building is worked out once, with the last floor, after a read: the
            // heights stay as read, so no floor's update depends on the stack of those before it.
            gDeferringBuildingWork = keepHeights && i + 1 < list.size();
            _updateWithFloor(f);
            gDeferringBuildingWork = false;
            RoomUpdaterMemo::unsettle(f);
        }
}

bool FullUpdate::defersBuildingWork() { return gDeferringBuildingWork; }

void FullUpdate::delayedUpdateWithDocument(IModelDocument* document)
{
    // Keeps the heights but settles no surfaces. The document and tag given here are what
    // cancelDelayedUpdates matches, so both places must use the same pair.
    fw::RunLoop::main().performAfterDelay(1.0, [document] { _updateWithDocument(document, false, true); }, document,
                                          QString::fromLatin1(kDelayedTag));
}

void FullUpdate::cancelDelayedUpdates(IModelDocument* document)
{
    fw::RunLoop::main().cancelPerforms(document, QString::fromLatin1(kDelayedTag));
}

void FullUpdate::_updateWithFloor(Floor* floor)
{
    // Keyed by unique because the second accessor lists the gaps afresh; the references keep the
    // walls alive between undocking and docking.
    QHash<QString, fw::Ref<Wall>> wallOfGap;
    std::vector<fw::Ref<Gap>> gaps;
    {
        // The inner scope closes this accessor before the next one opens on the same floor.
        AccessorFloor a(floor, AccessorReason::AdHocChange, true);
        gaps = gapsOf(a);
        for (const auto& g : gaps)
            if (Wall* w = g->wall())
                wallOfGap.insert(g->unique(), fw::Ref<Wall>(w));
        for (const auto& g : gaps)
            g->undockFromWall(a.services.get());
    }
    AccessorFloor a(floor, AccessorReason::AdHocChange, true);
    // A gap that had no wall before is not in the table and stays undocked.
    for (const auto& g : gapsOf(a))
        if (const auto it = wallOfGap.constFind(g->unique()); it != wallOfGap.constEnd())
            g->dockToWall(it->get(), false, a.services.get());
    if (a.updateMap)
        a.updateMap->InvalidateAll();
    a.fullUpdateRequested = true;
    floor->stackHeightWillChange(a);
}
